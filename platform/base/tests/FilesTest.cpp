/*
 * Drives the file layer against real files: stored Windows-style paths are resolved without regard
 * to case or through drive letters, then opened, saved atomically, renamed, listed and removed.
 * Most tests share a fixture that writes and inspects files with plain standard streams, so the
 * library's results are checked from outside it. Drive mappings and sync counters outlive a single
 * test, so the first are cleared at teardown and the second are compared as differences. Tests for
 * rounding, environment expansion and error text close the file.
 */
#include <gtest/gtest.h>

#include "platform/base/FileSystem.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <optional>

#include "platform/base/AtomicSaveFile.h"
#include "platform/base/DiskSync.h"
#include "platform/base/File.h"
#include "platform/base/Helpers.h"
#include "platform/base/Paths.h"
#include "platform/base/SaveFaults.h"
#include "testing/ScopedTempDir.h"
#include "testing/ScopedEnv.h"

using namespace vesk;
namespace fs = std::filesystem;

namespace {

class FilesTest : public ::testing::Test {
protected:
    // Drive letters are registered through free functions, not in the fixture, so a mapping left
    // here would leak into the next test.
    void TearDown() override { ClearDriveFolders(); }
    void touch(const fs::path& p, const std::string& content = "x")
    {
        // An output stream does not create folders, and without them it would fail silently and
        // leave no file.
        fs::create_directories(p.parent_path());
        // The temporary stream closes at the end of this statement, so the bytes can be read back
        // as soon as touch returns.
        std::ofstream(p, std::ios::binary) << content;
    }
    // Returns the raw bytes. A file that cannot be opened gives an empty string, so a comparison
    // with expected content also proves that the file exists.
    static std::string slurp(const fs::path& p)
    {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // The folder as a stored Windows-style path, backslashes and all.
    CString windows(const fs::path& p) const
    {
        std::string s = p.string();
        std::replace(s.begin(), s.end(), '/', '\\');
        // The path on disk is UTF-8, while a CString holds one Windows-1252 byte per letter.
        return CString::FromUtf8(s);
    }
    // Must stay above root_: members are initialised in declaration order, and root_ takes its
    // value from this one.
    const vesk::test::ScopedTempDir scratch_{"files"};
    const fs::path root_ = scratch_.path();
};

using vesk::test::ScopedEnv;

}  // namespace

TEST_F(FilesTest, WindowsPathsResolveWithoutRegardToCase)
{
    // The name on disk holds é as the UTF-8 bytes C3 A9, while the cases below ask for it as É or
    // as the single byte E9. A match therefore needs both conversion and case folding.
    touch(root_ / "Bladen" / "Set \xC3\xA9\xC3\xA9n" / "Blad.K01");
    SetDriveFolder('a', root_ / "floppy");
    touch(root_ / "floppy" / "Les.IDVESK");

    struct Case {
        CString stored;
        fs::path expected;
    };
    // Components are matched one by one. Where nothing on disk matches, as with Geen\Map\x.txt,
    // the text is kept as written and resolving still succeeds, so that new files can be named.
    const Case cases[] = {
        // Existing components take their real case; Dutch letters fold too.
        {windows(root_) + CString::FromUtf8("\\BLADEN\\SET ÉÉN\\blad.k01"), root_ / "Bladen" / "Set \xC3\xA9\xC3\xA9n" / "Blad.K01"},
        // A new file keeps the case it is given; the folders above it are matched.
        {windows(root_) + "\\bladen\\Nieuw.K02", root_ / "Bladen" / "Nieuw.K02"},
        {windows(root_) + "\\Geen\\Map\\x.txt", root_ / "Geen" / "Map" / "x.txt"},
        // Drive letters map through the table, either case, with or without a separator.
        {"A:\\LES.idvesk", root_ / "floppy" / "Les.IDVESK"},
        {"a:les.IDVESK", root_ / "floppy" / "Les.IDVESK"},
        // Mixed separators and redundant parts.
        {windows(root_) + "/bladen\\\\.\\set \xE9\xE9n/", root_ / "Bladen" / "Set \xC3\xA9\xC3\xA9n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.ToUtf8());
        auto r = ResolvePath(c.stored);
        ASSERT_TRUE(r.ok()) << r.error().describe();
        EXPECT_EQ(*r, c.expected);
    }

    // An unmapped drive letter, an empty path and a network share each fail with a kind of their
    // own, so callers can tell them apart.
    EXPECT_EQ(ResolvePath("q:\\x").error().kind, ErrorKind::NotFound);
    EXPECT_EQ(ResolvePath("").error().kind, ErrorKind::BadArgument);
    EXPECT_EQ(ResolvePath("\\\\server\\share\\x").error().kind, ErrorKind::Unsupported);

    EXPECT_TRUE(IsOnDrive("a:\\les.idvesk", 'A'));
    // The stored path names the real folder, not the letter, and x.K01 does not exist; the answer
    // comes from the folder mapped to the drive.
    EXPECT_TRUE(IsOnDrive(ToStoredPath(root_ / "floppy" / "x.K01"), 'a'));
    // The name floppyx begins with floppy, so comparing the paths as plain text prefixes would
    // wrongly put this file on the drive.
    EXPECT_FALSE(IsOnDrive(ToStoredPath(root_ / "floppyx" / "x.K01"), 'a'));
    EXPECT_FALSE(IsOnDrive("c:\\x", 'a'));

    // Opening goes through the same resolution.
    CFile f;
    ASSERT_TRUE(f.Open(windows(root_) + CString::FromUtf8("\\bladen\\set ÉÉN\\BLAD.K01"), CFile::modeRead));
    char ch = 0;
    EXPECT_EQ(f.Read(&ch, 1), 1u);
    EXPECT_EQ(ch, 'x');
}

// Stored paths split at their last separator, whichever kind it is.
TEST(StoredPathParts, FolderAndNameSplitAtTheLastSeparator)
{
    // The folder keeps its trailing separator, so folder plus name gives the path back. The
    // extension word is upper-cased, has no dot and comes from the last dot of the name alone:
    // kat.tar.Gif gives GIF, while map.v2/kat gives nothing because its dot belongs to a folder.
    const struct {
        const char* path;
        const char* folder;
        const char* name;
        const char* extensionWord;
    } cases[] = {
        {"C:\\Bladen\\Set1.K01", "C:\\Bladen\\", "Set1.K01", "K01"},
        {"/home/x/plaatjes/kat.bmp", "/home/x/plaatjes/", "kat.bmp", "BMP"},
        {"a:\\sub/mixed\\naam.wmf", "a:\\sub/mixed\\", "naam.wmf", "WMF"},
        {"kat.bmp", "", "kat.bmp", "BMP"},
        {"/home/x/map.v2/kat", "/home/x/map.v2/", "kat", ""},
        {"/home/x/kat.tar.Gif", "/home/x/", "kat.tar.Gif", "GIF"},
        {"C:\\Bladen\\", "C:\\Bladen\\", "", ""},
        {"", "", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FolderOfPath(c.path), c.folder) << c.path;
        EXPECT_EQ(NameOfPath(c.path), c.name) << c.path;
        EXPECT_EQ(ExtensionWordOfPath(c.path), c.extensionWord) << c.path;
    }
}

TEST_F(FilesTest, ProgramAndCurrentFolders)
{
    // Depends on the name of the test program; renaming that build target means changing this
    // string.
    EXPECT_TRUE(fs::exists(ExecutableFolder() / "vesk_base_tests"));
    EXPECT_EQ(CurrentFolder(), fs::current_path());
}

// TMPDIR is tried first, then TMP, then /tmp. A value that is empty or names a folder that does
// not exist is passed over, not returned.
TEST_F(FilesTest, TemporaryFolderFallsBackInOrder)
{
    const std::string tmpdir = (root_ / "tmpdir").string();
    const std::string tmp = (root_ / "tmp").string();
    fs::create_directories(tmpdir);
    fs::create_directories(tmp);
    const std::string missing = (root_ / "missing").string();
    struct Case {
        const char* tmpdirValue;
        const char* tmpValue;
        std::string expected;
    };
    // The table holds only pointers into the strings above, so those must stay alive and unchanged
    // while the loop runs.
    const Case cases[] = {
        {tmpdir.c_str(), tmp.c_str(), tmpdir},
        {nullptr, tmp.c_str(), tmp},
        {missing.c_str(), tmp.c_str(), tmp},
        {"", nullptr, "/tmp"},
    };
    for (const Case& c : cases) {
        ScopedEnv a("TMPDIR", c.tmpdirValue);
        ScopedEnv b("TMP", c.tmpValue);
        EXPECT_EQ(TempFolder().string(), c.expected);
        // This form ends in a separator, so a file name can be appended directly; TempFolder has
        // none.
        EXPECT_EQ(GetTempPath(), CString(c.expected + "/"));
    }
}

TEST_F(FilesTest, FileReadWriteSeekAndErrorCauses)
{
    const CString path = ToStoredPath(root_ / "data.bin");
    {
        CFile f(path, CFile::modeCreate | CFile::modeReadWrite | CFile::shareExclusive);
        f.Write("abcdef", 6);
        EXPECT_EQ(f.GetLength(), 6u);
        EXPECT_EQ(f.Seek(2, CFile::begin), 2u);
        // Zeroed so that the four bytes read below end in a zero byte, which the string comparison
        // needs.
        char buf[8] = {};
        EXPECT_EQ(f.Read(buf, 8), 4u);  // fewer at the end of the file
        EXPECT_STREQ(buf, "cdef");
        // Cuts "abcdef" to "abc"; the reopening with modeNoTruncate further down relies on this
        // length of 3.
        f.SetLength(3);
        EXPECT_EQ(f.SeekToEnd(), 3u);
        f.Close();
    }
    CFileException e;
    CFile g;
    // With modeCreateNew an existing file is refused, and the cause is accessDenied. The next two
    // opens separate a missing file in a known folder from a drive letter without a mapping, which
    // is a bad path.
    EXPECT_FALSE(g.Open(path, CFile::modeCreate | CFile::modeCreateNew | CFile::modeWrite, &e));
    EXPECT_EQ(e.m_cause, CFileException::accessDenied);
    EXPECT_FALSE(g.Open(ToStoredPath(root_ / "nope.bin"), CFile::modeRead, &e));
    EXPECT_EQ(e.m_cause, CFileException::fileNotFound);
    EXPECT_FALSE(g.Open("z:\\nope.bin", CFile::modeRead, &e));
    EXPECT_EQ(e.m_cause, CFileException::badPath);
    // Without modeNoTruncate, create empties the file.
    ASSERT_TRUE(g.Open(path, CFile::modeCreate | CFile::modeNoTruncate | CFile::modeRead));
    EXPECT_EQ(g.GetLength(), 3u);

    // A full medium is told apart from other failures, also through a Status.
    CFile full;
    // On Linux this device opens normally and then fails each write with ENOSPC, which gives a
    // full disk without filling one.
    ASSERT_TRUE(full.OpenPath("/dev/full", CFile::modeWrite));
    try {
        full.Write("x", 1);
        FAIL() << "write to a full device succeeded";
    } catch (const CFileException& ex) {
        EXPECT_EQ(ex.m_cause, CFileException::diskFull);
        EXPECT_EQ(ex.m_lOsError, ENOSPC);
    }
    // The same failure as a Status: the exception must not escape, and its errno must come
    // through, since the kind alone says only OsFailure.
    const Status s = CaptureExceptions([&] { full.Write("x", 1); });
    ASSERT_FALSE(s.ok());
    EXPECT_EQ(s.error().kind, ErrorKind::OsFailure);
    EXPECT_EQ(s.error().errnoValue, ENOSPC);
}

TEST_F(FilesTest, AtomicSaveReplacesOnlyOnClose)
{
    const fs::path target = root_ / "Blad.K01";
    touch(target, "old");
    // Mode 0640 differs from the 0644 that a new file gets under the common umask of 022, so the
    // check after the save shows that the old file's permissions were carried over.
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    // Lower case on purpose: the save has to replace Blad.K01, not add a blad.k01 beside it. The
    // count of one directory entry below would show the difference.
    const CString stored = windows(root_) + "\\blad.k01";

    {
        CAtomicSaveFile f;
        ASSERT_TRUE(f.Open(stored, CFile::modeCreate | CFile::modeWrite));
        f.Write("half", 4);
        // Destroyed without Close: a failed save.
    }
    EXPECT_EQ(slurp(target), "old");
    {
        CAtomicSaveFile f;
        ASSERT_TRUE(f.Open(stored, CFile::modeCreate | CFile::modeWrite));
        f.Write("new!", 4);
        // The written bytes are not visible under the target's name until Close, so a reader sees
        // either the whole old file or the whole new one.
        EXPECT_EQ(slurp(target), "old");
        f.Close();
    }
    EXPECT_EQ(slurp(target), "new!");
    EXPECT_EQ(fs::status(target).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    // Nothing else is left in the folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(root_), fs::directory_iterator()), 1);

    CAtomicSaveFile g;
    CFileException e;
    EXPECT_FALSE(g.Open(stored, CFile::modeCreate | CFile::modeCreateNew | CFile::modeWrite, &e));
    EXPECT_EQ(e.m_cause, CFileException::accessDenied);
}

TEST_F(FilesTest, WholeFileWritesReplaceOrLeaveTheOldFile)
{
    const fs::path target = root_ / "user.reg";
    // The first call has no file to replace and creates it; the second replaces it.
    ASSERT_TRUE(WriteFileAtomic(target, "eerste").ok());
    ASSERT_TRUE(WriteFileAtomic(target, "tweede").ok());
    auto back = ReadWholeFile(target);
    ASSERT_TRUE(back.ok());
    EXPECT_EQ(*back, "tweede");
    // Only user.reg remains, so neither write left a helper file behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(root_), fs::directory_iterator()), 1);

    // A folder that does not exist: an error, and nothing written anywhere.
    const Status missing = WriteFileAtomic(root_ / "geen" / "map" / "x", "y");
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(missing.error().kind, ErrorKind::OsFailure);
    EXPECT_EQ(ReadWholeFile(root_ / "ontbreekt").error().kind, ErrorKind::NotFound);
}

// A save of one file syncs it and its folder; a batch of saves syncs each
// file once and each folder once, at its end, after every rename is done.
TEST_F(FilesTest, SavesSyncEachFileOnceAndEachFolderOncePerBatch)
{
    // The counters are running totals, so only the difference from an earlier snapshot says
    // something about the steps in between.
    auto since = [](const SyncCounts& before) {
        const SyncCounts now = CountedSyncs();
        return std::pair<std::uint64_t, std::uint64_t>{now.files - before.files, now.folders - before.folders};
    };
    using Pair = std::pair<std::uint64_t, std::uint64_t>;
    fs::create_directories(root_ / "a");
    fs::create_directories(root_ / "b");

    SyncCounts start = CountedSyncs();
    ASSERT_TRUE(WriteFileAtomic(root_ / "a" / "los", "x").ok());
    // Outside a batch a save syncs its folder at once.
    EXPECT_EQ(since(start), (Pair{1, 1}));

    start = CountedSyncs();
    {
        FolderSyncBatch batch;
        for (const char* name : {"blad.K01", "blad.K02", "blad.K03"})
            ASSERT_TRUE(WriteFileAtomic(root_ / "a" / name, name).ok());
        ASSERT_TRUE(WriteFileAtomic(root_ / "b" / "blad.ir", "ir").ok());
        // A file written in place, twice, in a folder already counted.
        touch(root_ / "a" / "blad.IDVESK", "1A");
        // The file was written with a plain stream, which does not sync, so it must be handed to
        // the batch. Registering it twice may count only once.
        batch.SyncAtEnd(root_ / "a" / "blad.IDVESK");
        batch.SyncAtEnd(root_ / "a" / "blad.IDVESK");
        // Every new file is in place before the folders are synced.
        EXPECT_EQ(slurp(root_ / "a" / "blad.K03"), "blad.K03");
        // The four atomic saves have each synced their file already; the file written in place and
        // both folders still wait for Commit.
        EXPECT_EQ(since(start), (Pair{4, 0}));
        EXPECT_EQ(batch.Commit(), 0);
        // Commit adds the one registered file, making five, and one sync each for folders a and b,
        // although a received several files.
        EXPECT_EQ(since(start), (Pair{5, 2}));
        // Nothing is pending after the first commit, so a second one succeeds without syncing
        // again, and so does the end of the scope.
        EXPECT_EQ(batch.Commit(), 0);
        EXPECT_EQ(since(start), (Pair{5, 2}));
    }
    EXPECT_EQ(since(start), (Pair{5, 2}));
    EXPECT_EQ(FolderSyncBatch::Current(), nullptr);

    // A batch left without Commit (a save that stopped) still syncs its folder.
    start = CountedSyncs();
    {
        FolderSyncBatch batch;
        // The file itself is synced during the save; the folder's sync is left to the batch's
        // destructor.
        ASSERT_TRUE(WriteFileAtomic(root_ / "a" / "blad.K01", "weer").ok());
    }
    EXPECT_EQ(since(start), (Pair{1, 1}));

    // A folder that cannot be synced fails the commit with its error.
    struct FailFolders : SaveFaults {
        // The returned errno makes that step fail and zero lets it go on, so only folder syncs are
        // hit.
        int Before(SaveStep step) override { return step == SaveStep::SyncFolder ? EIO : 0; }
    } faults;
    FolderSyncBatch batch;
    // Saved before the faults are installed, so that the commit is the first step they can touch.
    ASSERT_TRUE(WriteFileAtomic(root_ / "b" / "blad.ir", "nieuw").ok());
    // Declared after the batch and so destroyed before it: the faults are gone when the batch's
    // own destructor runs.
    ScopedSaveFaults installed(faults);
    EXPECT_EQ(batch.Commit(), EIO);
    // The rename was already done, so a failed commit does not bring the old content back. It
    // reports that the folder's sync failed.
    EXPECT_EQ(slurp(root_ / "b" / "blad.ir"), "nieuw");
}

TEST_F(FilesTest, ExistsRemoveAndRename)
{
    touch(root_ / "A.txt", "a");
    touch(root_ / "B.txt", "b");
    const CString dir = windows(root_) + "\\";
    EXPECT_TRUE(FileExists(dir + "a.TXT"));
    EXPECT_FALSE(FileExists(dir + "c.txt"));

    // Windows refused to rename onto an existing file; that stays the default.
    const Status refused = RenameFile(dir + "a.txt", dir + "b.txt");
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().errnoValue, EEXIST);
    EXPECT_EQ(slurp(root_ / "B.txt"), "b");
    // Replace moves the content of A.txt onto the existing B.txt, which is found under its real
    // case; reading B.txt then gives "a".
    EXPECT_TRUE(RenameFile(dir + "a.txt", dir + "b.txt", RenameMode::Replace).ok());
    EXPECT_EQ(slurp(root_ / "B.txt"), "a");
    // No file matches C.txt in any case, so the new name keeps its capital.
    EXPECT_TRUE(RenameFile(dir + "b.txt", dir + "C.txt").ok());
    EXPECT_TRUE(fs::exists(root_ / "C.txt"));

    EXPECT_TRUE(RemoveFile(dir + "c.TXT").ok());
    EXPECT_EQ(RemoveFile(dir + "c.txt").error().kind, ErrorKind::NotFound);
    // The same missing file through the throwing interface: the cause must agree with the NotFound
    // of the Status version.
    try {
        CFile::Remove(dir + "c.txt");
        FAIL();
    } catch (const CFileException& e) {
        EXPECT_EQ(e.m_cause, CFileException::fileNotFound);
    }
}

TEST_F(FilesTest, FolderListingByPatternAndReadOnlyFiles)
{
    // Names that differ in the case of their extension, and one called just zvl, which has no dot
    // and so must not match *.zvl.
    for (const char* name : {"Dieren.zvl", "eten.ZVL", "Auto.Zvl", "notities.txt", "zvl", "Set.K01", "Set.K12"})
        touch(root_ / "Bib" / name);
    fs::create_directories(root_ / "Bib" / "map.zvl");  // a folder is no file
    SetDriveFolder('c', root_);

    // The result is sorted, not in the order of creation, and gives names without their folder in
    // their real case.
    EXPECT_EQ(FindFiles("C:\\bib\\*.ZVL"), (std::vector<CString>{"Auto.Zvl", "Dieren.zvl", "eten.ZVL"}));
    EXPECT_EQ(FindFiles("c:\\BIB\\set.k0?"), (std::vector<CString>{"Set.K01"}));
    // Needs an e with an n after it before the dot. In notities.txt the only n comes before the e,
    // so it stays out.
    EXPECT_EQ(FindFiles("c:\\Bib\\*e*n.*"), (std::vector<CString>{"Dieren.zvl", "eten.ZVL"}));
    EXPECT_TRUE(FindFiles("c:\\Geen\\*.zvl").empty());

    struct Match {
        const char* name;
        const char* pattern;
        bool matches;
    };
    // "abcb" against "*b" needs the star to be retried: stopping at the first b would leave "cb"
    // unmatched.
    const Match matches[] = {
        {"abc", "*", true}, {"abc", "a?c", true}, {"abc", "a??c", false}, {"", "*", true},
        {"a.b.c", "*.c", true}, {"\xE9t\xE9", "\xC9T\xC9", true}, {"abc", "*b", false}, {"abcb", "*b", true},
    };
    for (const Match& m : matches)
        EXPECT_EQ(MatchesPattern(m.name, m.pattern), m.matches) << m.name << " ~ " << m.pattern;

    const fs::path sheet = root_ / "Bib" / "Set.K01";
    EXPECT_FALSE(IsReadOnly("c:\\bib\\set.k01"));
    fs::permissions(sheet, fs::perms::owner_read | fs::perms::group_read);
    EXPECT_TRUE(IsReadOnly("c:\\bib\\set.k01"));
    // A missing file counts as not read-only instead of giving an error.
    EXPECT_FALSE(IsReadOnly("c:\\bib\\missing.k01"));
}

TEST(Helpers, MulDivRoundsLikeThePlatform)
{
    struct Case {
        int a, b, c, expected;
    };
    // The result is a times b divided by c, with halves rounded away from zero: 10 * 1 / 4 = 2.5
    // gives 3, and -2.5 gives -3. Both a zero divisor and a result beyond int give -1, so a caller
    // cannot tell these from a true -1.
    const Case cases[] = {
        {10, 1, 4, 3},      // 2.5 rounds away from zero
        {-10, 1, 4, -3},
        {10, 1, -4, -3},
        {9, 1, 4, 2},       // 2.25
        {11, 1, 4, 3},      // 2.75
        {1, 1, 0, -1},      // division by zero
        {INT_MAX, INT_MAX, INT_MAX, INT_MAX},  // the 64-bit intermediate
        {INT_MAX, 2, 1, -1},                  // result too large
        {2540, 1000, 2540, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.a << "*" << c.b << "/" << c.c);
        EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.expected);
    }
}

TEST(Helpers, EnvironmentExpansionAndErrorText)
{
    ScopedEnv home("VESK_TEST_DIR", "/home/j.doe");
    // With both variables cleared, %TMP% still expands, to the /tmp fallback.
    ScopedEnv tmp("TMP", nullptr);
    ScopedEnv tmpdir("TMPDIR", nullptr);
    EXPECT_EQ(ExpandEnvironmentStrings("%VESK_TEST_DIR%\\log"), "/home/j.doe\\log");
    EXPECT_EQ(ExpandEnvironmentStrings("%TMP%\\Zav.log"), "/tmp\\Zav.log");
    // An unknown name stays in the text with its percent signs, and so does a percent sign without
    // a partner.
    EXPECT_EQ(ExpandEnvironmentStrings("%GEEN_VAR_HIER%x%"), "%GEEN_VAR_HIER%x%");
    EXPECT_EQ(ExpandEnvironmentStrings("100%"), "100%");
    EXPECT_FALSE(ErrorText(ENOSPC).IsEmpty());
    EXPECT_TRUE(ErrorText(0).IsEmpty());
}
