// Sheet sets in temporary folders: opening (gaps, long numbers, any case of
// the extensions, old sets), saving, closing, the number of sheets, swapping,
// library sheets and the recent-file hook.
#include <filesystem>

#include <gtest/gtest.h>

#include "editor/document/tests/SheetSetTestSupport.h"
#include "platform/base/DiskSync.h"
#include "platform/base/FileSystem.h"
#include "platform/base/Paths.h"
#include "platform/base/SaveFaults.h"
#include "platform/ui/CommonDialogs.h"

using namespace sheetsetfixture;
using vesk::CString;
namespace fs = std::filesystem;

namespace {

// An unreadable file gives a marker text instead of ending the test, so comparing it with real
// content fails and shows why. Two unreadable files compare equal, so one side has to be known
// content.
std::string bytes(const fs::path& p)
{
    auto r = vesk::ReadWholeFile(p);
    return r ? r.value() : std::string("<missing>");
}

TEST_F(SheetSetTest, OpensUpToTheFirstMissingNumberInAnyCase)
{
    // In "gap" number 3 is missing, so set.K04 is left out although it exists. In "tenth" the
    // sheet after K09 is K10, and set.K010 is not taken for a sheet.
    const struct {
        const char* what;
        std::vector<std::string> files;
        std::vector<std::string> want;
    } cases[] = {
        {"gap", {"set.K01", "set.K02", "set.K04"}, {"set.K01", "set.K02"}},
        {"tenth", {"set.K01", "set.K02", "set.K03", "set.K04", "set.K05", "set.K06", "set.K07", "set.K08", "set.K09",
                   "set.K10", "set.K010"},
         {"set.K01", "set.K02", "set.K03", "set.K04", "set.K05", "set.K06", "set.K07", "set.K08", "set.K09", "set.K10"}},
        {"mixed case", {"set.k01", "set.K02", "set.k03"}, {"set.k01", "set.K02", "set.k03"}},
    };
    // The same set object serves all cases, so each starts with an emptied folder and recent list
    // and must end with a successful close.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir);
        fs::create_directories(dir);
        for (const std::string& f : c.files)
            writeSheet(file(f), f);
        host.recent.clear();
        ASSERT_TRUE(set.OpenBladen(base() + ".K01"));
        EXPECT_EQ(labels(), c.want);
        EXPECT_EQ(set.Count(), static_cast<int>(c.want.size()));
        EXPECT_EQ(set.BaseName(), base());
        // Only the first sheet shows; the first sheet's name is the recent entry.
        EXPECT_EQ(host.ShownSheets(), 1);
        EXPECT_EQ(host.recent, std::vector<CString>{base()});
        // Saving keeps each file's own name: no second file differing in case.
        for (auto& d : host.docs)
            d->Changed();
        // All sheets are marked changed first, because an unchanged sheet is not written. If a
        // save wrote set.K01 for a sheet read from set.k01, a case-sensitive folder would hold one
        // file too many. For "gap" the count is 3 + 1 = 4, with the unopened K04 included.
        ASSERT_TRUE(set.SaveBladen());
        // The sheet files and the open set's lock.
        EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()),
                  static_cast<long>(c.files.size()) + 1);
        EXPECT_TRUE(fs::exists(dir / "set.Locked"));
        ASSERT_TRUE(set.CloseBladen());
    }
    EXPECT_EQ(boxes.count(), 0u);
}

TEST_F(SheetSetTest, HundredTwentySheetsAndANameWithoutFiles)
{
    writeSet(120);
    ASSERT_TRUE(set.OpenBladen(base()));
    ASSERT_EQ(set.Count(), 120);
    EXPECT_EQ(labelOf(*host.docs[119]), "120");
    EXPECT_EQ(host.opened.back(), base() + ".K120");
    EXPECT_FALSE(set.IsCommandEnabled(57600));
    // Called directly at the maximum of 120, the handler itself has to refuse: the count stays
    // 120.
    set.OnFileNew();
    EXPECT_EQ(set.Count(), 120);
    ASSERT_TRUE(set.CloseBladen());

    host.recent.clear();
    // A name without files is no error: the open succeeds with an empty set and without a message,
    // but such a name does not enter the recent list.
    EXPECT_TRUE(set.OpenBladen(base("leeg")));
    EXPECT_EQ(set.Count(), 0);
    EXPECT_TRUE(host.recent.empty());
    EXPECT_EQ(boxes.count(), 0u);
}

// The first two sheets are sound and the third holds only five bytes of text. Its failure must
// also undo the two sheets before it, so no document stays open or shown.
TEST_F(SheetSetTest, ABrokenSheetClosesTheWholeSet)
{
    writeSet(2);
    std::ofstream(file("set.K03"), std::ios::binary) << "kapot";
    EXPECT_FALSE(set.OpenBladen(base()));
    EXPECT_EQ(set.Count(), 0);
    EXPECT_TRUE(host.docs.empty());
    EXPECT_EQ(host.ShownSheets(), 0);
    EXPECT_EQ(boxes.lastText(), "Dit bestand bevat geen geldige blad informatie.");
    // The framework's box shows its icon for a box with OK alone.
    EXPECT_EQ(boxes.shown().back().type, vesk::MB_OK | vesk::MB_ICONEXCLAMATION);
}

// Eleven sheets take the old naming past the digits: indexes 0 to 8 give '1' to '9', index 9 gives
// 'A' and index 10 gives 'B', so the last file is set.ZVB.
TEST_F(SheetSetTest, OldSetConvertedWithYesAndLeftAloneWithNo)
{
    for (int i = 0; i < 11; ++i)
        writeOldSheet(file("set.ZV" + std::string(1, SheetSetNames::GetBladNrChar(i))), "oud " + std::to_string(i + 1));
    const std::string oldFirst = bytes(file("set.ZV1"));

    // No: nothing opens, nothing is written, no second message.
    boxes.Answer(vesk::IDNO);
    EXPECT_FALSE(set.OpenBladen(base()));
    EXPECT_EQ(set.Count(), 0);
    EXPECT_EQ(boxes.count(), 1u);
    EXPECT_FALSE(exists("set.K01"));

    // Yes: asked once, eleven sheets, written under the current names.
    boxes.Answer(vesk::IDYES);
    ASSERT_TRUE(set.OpenBladen(base()));
    EXPECT_EQ(boxes.count(), 2u);
    // The second button is the default, which in a Yes/No box is No, so pressing Enter without
    // reading does not convert the set.
    EXPECT_EQ(boxes.shown()[1].type, vesk::MB_YESNO | vesk::MB_ICONSTOP | vesk::MB_DEFBUTTON2);
    ASSERT_EQ(set.Count(), 11);
    EXPECT_EQ(labelOf(*host.docs[10]), "oud 11");
    for (int n = 1; n <= 11; ++n)
        EXPECT_TRUE(exists(SheetSetNames::StripFolder(SheetSetNames::SheetFile("set", n)).str())) << n;
    EXPECT_FALSE(exists("set.K12"));
    // Conversion writes new files beside the old ones. The first old file is compared with the
    // bytes taken before either answer, and the last must still exist.
    EXPECT_TRUE(sheetfixture::SameBytes(bytes(file("set.ZV1")), oldFirst));
    EXPECT_TRUE(exists("set.ZVB"));
    // The sheets were already written during the open, so they must not count as changed, or the
    // close below would ask about saving.
    EXPECT_FALSE(set.AnyBladModified());
    ASSERT_TRUE(set.CloseBladen());

    // Reopened: the current names win, nothing is asked.
    ASSERT_TRUE(set.OpenBladen(base()));
    EXPECT_EQ(set.Count(), 11);
    EXPECT_EQ(boxes.count(), 2u);
}

// set.K05 alone does not make a current set, since number 1 is missing, so the old set is still
// offered for conversion. The file is in the way of the new names, though, and brings up a second
// question, which is answered with Cancel. The open succeeds all the same, with both sheets loaded
// and nothing written.
TEST_F(SheetSetTest, ConversionStoppedByCancelDeletesNothing)
{
    writeOldSheet(file("set.ZV1"), "oud");
    writeOldSheet(file("set.ZV2"), "oud 2");
    writeSheet(file("set.K05"), "ander");
    boxes.Answer(vesk::IDYES).Answer(vesk::IDCANCEL);
    ASSERT_TRUE(set.OpenBladen(base()));
    EXPECT_EQ(boxes.lastText(), "Bestand " + base() + " reeds aanwezig, wordt gewist.");
    EXPECT_EQ(labelOf(*host.docs[0]), "oud");
    EXPECT_EQ(labelOf(*host.docs[1]), "oud 2");
    EXPECT_TRUE(exists("set.K05"));
    EXPECT_FALSE(exists("set.K01"));
    // The sheets are kept but unnamed: a save asks where instead of writing
    // over the old files.
    EXPECT_EQ(set.BaseName(), "nieuw");
}

TEST_F(SheetSetTest, OpenChangeSaveCloseReopenKeepsTheSheets)
{
    // A new set of three sheets, saved under a name.
    for (int i = 0; i < 3; ++i)
        set.OnFileNew();
    ASSERT_EQ(set.Count(), 3);
    EXPECT_EQ(set.BaseName(), "nieuw");
    // Changed() is not called here. The labels read back after reopening show that SaveBladenAs
    // writes these texts all the same.
    for (int i = 0; i < 3; ++i)
        host.docs[i]->m_vak[1].m_strText = "blad " + std::to_string(i + 1);
    ASSERT_TRUE(set.SaveBladenAs(base() + ".K01"));
    ASSERT_TRUE(set.CloseBladen());

    ASSERT_TRUE(set.OpenBladen(base()));
    ASSERT_EQ(set.Count(), 3);
    // The change goes into another cell than the one that holds the label, so the labels compared
    // below stay "blad 1" to "blad 3".
    host.docs[1]->m_vak[7].m_strText = "veranderd";
    host.docs[1]->Changed();
    ASSERT_TRUE(set.SaveBladen());
    std::vector<std::string> saved;
    for (int n = 1; n <= 3; ++n)
        saved.push_back(bytes(file("set.K0" + std::to_string(n))));
    ASSERT_TRUE(set.CloseBladen());
    EXPECT_EQ(boxes.count(), 0u);

    // Reopened and written again unchanged: the same files, byte for byte.
    ASSERT_TRUE(set.OpenBladen(base()));
    EXPECT_EQ(labels(), (std::vector<std::string>{"blad 1", "blad 2", "blad 3"}));
    EXPECT_EQ(host.docs[1]->m_vak[7].m_strText, "veranderd");
    // Sets only the flag, to force every sheet through the writer with its content as it was read.
    // Without it the save would skip the sheets and the byte comparison would prove nothing.
    for (auto& d : host.docs)
        d->SetModifiedFlag(true);
    ASSERT_TRUE(set.SaveBladen());
    for (int n = 1; n <= 3; ++n)
        EXPECT_TRUE(sheetfixture::SameBytes(bytes(file("set.K0" + std::to_string(n))), saved[static_cast<std::size_t>(n - 1)])) << n;
}

// The changed sheet is the second and the read-only file belongs to the first. The save is refused
// even so: one read-only file stops the whole set, not just its own sheet.
TEST_F(SheetSetTest, CloseAnswers)
{
    writeSet(2);
    fs::permissions(file("set.K01"), fs::perms::owner_read);
    const struct {
        int answer;
        bool closed;
        // Yes shows two boxes, the question and then the report of the refused save. Cancel and No
        // show the question alone.
        std::size_t boxes;
    } cases[] = {
        {vesk::IDCANCEL, false, 1},
        // The save fails on the read-only file: the sheets stay open.
        {vesk::IDYES, false, 2},
        {vesk::IDNO, true, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        // The local boxes take the place of the fixture's, so answers and counts start afresh for
        // each case.
        vesk::ScriptedMessageBoxes local;
        ASSERT_TRUE(set.OpenBladen(base()));
        host.remembered = true;
        host.docs[1]->Changed();
        local.Answer(c.answer);
        EXPECT_EQ(set.CloseBladen(), c.closed);
        EXPECT_EQ(local.count(), c.boxes);
        EXPECT_EQ(local.shown()[0].text, "Alle bladen worden nu gesloten, wilt u de wijzigingen nu opslaan?");
        EXPECT_EQ(set.Count(), c.closed ? 0 : 2);
        EXPECT_EQ(host.docs.size(), c.closed ? 0u : 2u);
        // A stopped close shows the remembered sheet again, once.
        EXPECT_EQ(host.ShownSheets(), c.closed ? 0 : 2);
        if (!c.closed) {
            EXPECT_FALSE(host.remembered);
            // Dropping the change lets the set close without a question, so that the next case can
            // open it again.
            host.docs[1]->SetModifiedFlag(false);
            ASSERT_TRUE(set.CloseBladen());
        }
    }
}

// Only sheet 1 is changed while set.K02 is the read-only file, so the check must cover the files
// of the whole set before anything is written.
TEST_F(SheetSetTest, ReadOnlySheetFilesAreRefused)
{
    writeSet(2);
    writeSet(2, "doel");
    fs::permissions(file("set.K02"), fs::perms::owner_read);
    fs::permissions(file("doel.K01"), fs::perms::owner_read);
    const std::string before = bytes(file("doel.K02"));
    ASSERT_TRUE(set.OpenBladen(base()));
    host.docs[0]->Changed();

    EXPECT_FALSE(set.SaveBladen());
    EXPECT_EQ(boxes.lastText(), CString("Het bestand kan niet worden opgeslagen.\nHet bestand bestaat en is gemarkeerd als "
                                        "Alleen-lezen.\nSla het bestand op onder een andere bestandsnaam of op een "
                                        "andere lokatie."));
    EXPECT_EQ(boxes.shown().back().type, vesk::MB_OK | vesk::MB_ICONEXCLAMATION);
    // The target's first file is read-only. There is one box more, the refusal, and no question
    // about overwriting. The bytes of doel.K02, the base name and the changed flag show that the
    // refusal left both target and set as they were.
    EXPECT_FALSE(set.SaveBladenAs(base("doel")));
    EXPECT_EQ(boxes.count(), 2u);
    EXPECT_EQ(set.BaseName(), base());
    EXPECT_TRUE(sheetfixture::SameBytes(bytes(file("doel.K02")), before));
    EXPECT_TRUE(host.docs[0]->IsModified());
}

// Saving waits for the disk once per sheet written and once for the folder,
// however many sheets changed; the files are all there, whole, when it ends.
TEST_F(SheetSetTest, ASaveSyncsEachSheetWrittenOnceAndTheFolderOnce)
{
    // The expected file count follows the list of changed sheets, and the folder is synced once as
    // soon as there is at least one. With an empty list the save touches the disk not at all, so
    // both are 0.
    const struct {
        const char* what;
        std::vector<int> changed;  // 1-based sheet numbers
        std::uint64_t files, folders;
    } cases[] = {
        {"every sheet changed", {1, 2, 3, 4, 5, 6}, 6, 1},
        {"two sheets changed", {2, 5}, 2, 1},
        {"nothing changed", {}, 0, 0},
    };
    writeSet(6);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(set.OpenBladen(base()));
        for (int n : c.changed) {
            host.docs[static_cast<std::size_t>(n - 1)]->m_vak[7].m_strText = c.what;
            host.docs[static_cast<std::size_t>(n - 1)]->Changed();
        }
        // The counters keep running over all tests, so only the difference around the save tells
        // something.
        const vesk::SyncCounts before = vesk::CountedSyncs();
        ASSERT_TRUE(set.SaveBladen());
        const vesk::SyncCounts after = vesk::CountedSyncs();
        EXPECT_EQ(after.files - before.files, c.files);
        EXPECT_EQ(after.folders - before.folders, c.folders);
        EXPECT_FALSE(set.AnyBladModified());
        ASSERT_TRUE(set.CloseBladen());
        // The texts are read back from a fresh open, so they come from the files and not from the
        // documents that were saved.
        ASSERT_TRUE(set.OpenBladen(base()));
        for (int n : c.changed)
            EXPECT_EQ(host.docs[static_cast<std::size_t>(n - 1)]->m_vak[7].m_strText, c.what) << n;
        ASSERT_TRUE(set.CloseBladen());
    }
    // Only the sheet files: no new file is left beside them.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 6);
    EXPECT_EQ(boxes.count(), 0u);
}

// A folder that cannot be synced fails the save: it is reported and the
// sheets stay changed, so that closing asks again.
TEST_F(SheetSetTest, AFolderThatCannotBeSyncedFailsTheSave)
{
    // Only the folder step gets an error; the steps for the sheet files return 0 and go on. The
    // object is declared outside the inner block because it must outlive its installation there.
    struct FailFolders : vesk::SaveFaults {
        int Before(vesk::SaveStep step) override { return step == vesk::SaveStep::SyncFolder ? EIO : 0; }
    } faults;
    writeSet(3);
    ASSERT_TRUE(set.OpenBladen(base()));
    host.docs[0]->Changed();
    host.docs[2]->Changed();
    {
        vesk::ScopedSaveFaults installed(faults);
        EXPECT_FALSE(set.SaveBladen());
    }
    EXPECT_EQ(boxes.count(), 1u);
    // Sheets 1 and 3 keep their changed flag although the failure comes after the writing of their
    // files, since a flag may only be cleared once the whole save has succeeded. Sheet 2 was never
    // changed and stays so.
    EXPECT_TRUE(host.docs[0]->IsModified());
    EXPECT_FALSE(host.docs[1]->IsModified());
    EXPECT_TRUE(host.docs[2]->IsModified());
    // The fault went with the inner block, so the same save can now be repeated, and it clears the
    // flags that were kept.
    ASSERT_TRUE(set.SaveBladen());
    EXPECT_FALSE(set.AnyBladModified());
}

// The target has three sheets and the source two. One question covers all existing files. After OK
// doel.K03 must be gone, because a later open reads on to the first missing number and would
// otherwise add a foreign third sheet.
TEST_F(SheetSetTest, SaveAsAskedOnceCancelKeepsTheTarget)
{
    writeSet(2);
    writeSet(3, "doel");
    std::ofstream(file("set.ir"), std::ios::binary) << "ir-codes";
    ASSERT_TRUE(set.OpenBladen(base()));

    boxes.Answer(vesk::IDCANCEL);
    EXPECT_FALSE(set.SaveBladenAs(base("doel")));
    EXPECT_EQ(boxes.count(), 1u);
    EXPECT_TRUE(exists("doel.K03"));
    EXPECT_EQ(set.BaseName(), base());

    boxes.Answer(vesk::IDOK);
    ASSERT_TRUE(set.SaveBladenAs(base("doel") + ".K01"));
    EXPECT_EQ(boxes.count(), 2u);
    EXPECT_EQ(set.BaseName(), base("doel"));
    EXPECT_FALSE(exists("doel.K03"));
    // The infrared file belongs to the set and is copied along under the new base name.
    EXPECT_EQ(bytes(file("doel.ir")), "ir-codes");
    ASSERT_TRUE(set.CloseBladen());
    ASSERT_TRUE(set.OpenBladen(base("doel")));
    EXPECT_EQ(labels(), (std::vector<std::string>{"1", "2"}));
}

// The name with .K01 must be recognised as the set's own. Treated as a foreign target, its files
// would bring up the overwrite question, and the infrared file would be copied onto itself.
TEST_F(SheetSetTest, SaveAsOwnNameKeepsItsFilesAndInfraredFile)
{
    writeSet(3);
    std::ofstream(file("set.ir"), std::ios::binary) << "ir-codes";
    ASSERT_TRUE(set.OpenBladen(base()));
    ASSERT_TRUE(set.SaveBladenAs(base() + ".K01"));
    EXPECT_EQ(boxes.count(), 0u);
    EXPECT_EQ(bytes(file("set.ir")), "ir-codes");
    EXPECT_EQ(set.Count(), 3);
    for (const char* f : {"set.K01", "set.K02", "set.K03"})
        EXPECT_TRUE(exists(f)) << f;
}

// The folder in the way is itself not empty, so a plain remove cannot clear it either. The sheets
// count for more than the infrared file: the save still succeeds, and a single message names the
// file that stayed behind.
TEST_F(SheetSetTest, SaveAsSaysSoWhenTheInfraredFileCannotComeAlong)
{
    writeSet(2);
    std::ofstream(file("set.ir"), std::ios::binary) << "ir-codes";
    // A folder in the way of the new infrared file.
    std::filesystem::create_directories(file("doel.ir") / "bezet");
    ASSERT_TRUE(set.OpenBladen(base()));
    ASSERT_TRUE(set.SaveBladenAs(base("doel") + ".K01"));
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_NE(boxes.lastText().Find("infraroodcodes"), -1);
    EXPECT_NE(boxes.lastText().Find("doel.ir"), -1);
    EXPECT_TRUE(exists("doel.K02"));
}

TEST_F(SheetSetTest, LoweringTheCountDeletesTheHigherSheets)
{
    writeSet(12);
    // Cancel comes first because it must leave all 12 files for the second case. OK then deletes
    // 10, 11 and 12 both from the open set and from the folder, and keeps 9.
    const struct {
        int answer;
        int left;
    } cases[] = {{vesk::IDCANCEL, 12}, {vesk::IDOK, 9}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        vesk::ScriptedMessageBoxes local;
        ASSERT_TRUE(set.OpenBladen(base()));
        local.Answer(c.answer);
        host.count = 9;
        set.OnAantalBladen();
        ASSERT_EQ(local.count(), 1u);
        EXPECT_EQ(local.lastText(), "Blad(en) 10 en hoger verwijderen ?");
        EXPECT_EQ(set.Count(), c.left);
        EXPECT_EQ(exists("set.K10"), c.left == 12);
        EXPECT_EQ(exists("set.K12"), c.left == 12);
        EXPECT_TRUE(exists("set.K09"));
        ASSERT_TRUE(set.CloseBladen());
    }
    // Raising the count adds new sheets to the open set.
    ASSERT_TRUE(set.OpenBladen(base()));
    host.count = 11;
    // From 9 to 11 sheets two new ones are added. The sheet number inside the document counts from
    // 0, so the eleventh sheet has 10.
    set.OnAantalBladen();
    EXPECT_EQ(set.Count(), 11);
    EXPECT_EQ(host.docs[10]->m_blad.sheetNumber, 10);
}

// The pair counts sheets from 1. The exchange goes by way of set.K&&, which must not be left
// behind, since an existing swap file makes a later swap refuse.
TEST_F(SheetSetTest, SwapExchangesTwoFiles)
{
    writeSet(6);
    ASSERT_TRUE(set.OpenBladen(base()));
    host.swap = std::pair{2, 5};
    set.OnBladenVerwisselen();
    EXPECT_EQ(labels(), (std::vector<std::string>{"1", "5", "3", "4", "2", "6"}));
    EXPECT_FALSE(exists("set.K&&"));
    EXPECT_EQ(boxes.count(), 0u);
}

TEST_F(SheetSetTest, FailedSwapIsRolledBackAndReported)
{
    writeSet(6);
    const std::vector<std::string> original{"1", "2", "3", "4", "5", "6"};
    // Each of the three renames fails once; a stale swap file refuses at once.
    for (int failAt : {0, 1, 2, 3}) {
        SCOPED_TRACE(failAt);
        vesk::ScriptedMessageBoxes local;
        int calls = 0;
        // The counter reaches 1 at the first rename, so failAt 0 never fails a call and leaves the
        // refusal to the stale file. Otherwise just one call fails and the later ones really
        // rename, so that the undoing can succeed. The counter is held by reference, so each round
        // installs its own function.
        set.m_renameFile = [&](const CString& from, const CString& to) {
            if (++calls == failAt)
                return vesk::Status(vesk::Error::os("rename", EIO));
            return vesk::RenameFile(from, to);
        };
        if (failAt == 0)
            std::ofstream(file("set.K&&")) << "oud";
        ASSERT_TRUE(set.OpenBladen(base()));
        set.SwapBladen(2, 5);
        EXPECT_EQ(labels(), original);
        ASSERT_EQ(local.count(), 1u);
        EXPECT_NE(local.lastText().Find("niet worden verwisseld"), -1);
        // A swap file that was there beforehand is not the set's to delete, so it survives the
        // refusal. After a failed rename none may remain. The next line clears it for the
        // following round; removing a missing file is no error.
        EXPECT_EQ(exists("set.K&&"), failAt == 0);
        fs::remove(file("set.K&&"));
        ASSERT_TRUE(set.CloseBladen());
    }
}

// A swap renames files, and sheets that were never saved have none. The request therefore ends in
// a message and both sheets stay open.
TEST_F(SheetSetTest, SwapInANewSetAsksToSaveFirst)
{
    set.OnFileNew();
    set.OnFileNew();
    EXPECT_TRUE(set.IsCommandEnabled(32816));
    host.swap = std::pair{1, 2};
    set.OnBladenVerwisselen();
    EXPECT_EQ(boxes.lastText(), "Sla eerst de bladen op.");
    EXPECT_EQ(set.Count(), 2);
}

TEST_F(SheetSetTest, LibrarySheetStartsANewSetAndIsRefusedAtTheMaximum)
{
    writeSheet(file("dieren.zvl"), "bibliotheek");
    ASSERT_TRUE(set.AddLibrarySheet(CString(file("dieren.zvl").string())));
    EXPECT_EQ(set.Count(), 1);
    EXPECT_EQ(set.BaseName(), "nieuw");
    // The sheet gets the path of its place in the set, not that of the library file, so that a
    // later save does not write into the library.
    EXPECT_EQ(host.docs[0]->GetPathName(), "nieuw.K01");
    EXPECT_TRUE(host.recent.empty());

    writeSet(2);
    // An added library sheet counts as changed, so closing asks about saving. No throws it away,
    // and the set can then be opened from its files.
    boxes.Answer(vesk::IDNO);
    ASSERT_TRUE(set.CloseBladen());
    ASSERT_TRUE(set.OpenBladen(base()));
    ASSERT_TRUE(set.AddLibrarySheet(CString(file("dieren.zvl").string())));
    EXPECT_EQ(labels(), (std::vector<std::string>{"1", "2", "bibliotheek"}));
    EXPECT_EQ(host.docs[2]->GetPathName(), base() + ".K03");
    EXPECT_TRUE(host.docs[2]->IsModified());

    // "Openen van bibliotheek blad..." is otherwise always on, but it adds a
    // sheet: at 120 a 121st would have no file name, so it is off there.
    app->m_nAantalBladen = SheetSet::kMaxBladen;
    EXPECT_FALSE(set.IsCommandEnabled(32815));
    // Only the count was raised to the maximum; three documents are really open. The refusal is
    // therefore read from host.docs, which must not grow to four.
    EXPECT_FALSE(set.AddLibrarySheet(CString(file("dieren.zvl").string())));
    EXPECT_EQ(host.docs.size(), 3u);
}

// The entry is the base name without extension. The old extension counts only when the file
// version set in the application is an old one: set.ZV1 is taken at version 3 and passed over at
// 7. ".K01" has no base name to add.
TEST_F(SheetSetTest, RecentFileHookTakesOnlyTheFirstSheet)
{
    const struct {
        int version;
        const char* name;
        const char* added;
    } cases[] = {
        {7, "/b/set.K01", "/b/set"},   {7, "/b/set.k01", "/b/set"}, {7, "/b/set.K02", nullptr},
        {7, ".K01", nullptr},          {7, "/b/set.ZV1", nullptr},  {3, "/b/set.ZV1", "/b/set"},
        {7, "/b/j.doe/set.K01", "/b/j.doe/set"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        host.recent.clear();
        app->m_nFileVersion = c.version;
        set.AddToRecentFileList(c.name);
        if (c.added)
            EXPECT_EQ(host.recent, std::vector<CString>{c.added});
        else
            EXPECT_TRUE(host.recent.empty());
    }
}

}  // namespace

namespace {

// Each OnFileDialog call scripts one dialog, and its function runs inside the command that
// follows. At the end no script may be left unused and no problem reported, so every expected
// dialog appeared and no other did.
TEST_F(SheetSetTest, CommandsGoThroughTheirFileDialogs)
{
    writeSet(2);
    writeSheet(file("dieren.zvl"), "bibliotheek");
    std::vector<CString> firstFilters;
    dialogs.OnFileDialog([&](vesk::CFileDialog& d) {
        EXPECT_TRUE(d.IsOpenDialog());
        for (const auto& f : d.Filters())
            firstFilters.push_back(f.text);
        d.SetChosenPath(base() + ".K01");
        return vesk::IDOK;
    });
    set.OnFileOpen();
    EXPECT_EQ(set.Count(), 2);
    EXPECT_EQ(firstFilters, (std::vector<CString>{"*.k0? Vesk Color bestand(en)", "*.zv? Zwart/wit bestand(en)",
                                                  "Alle Vesk bestanden"}));
    // With a set open, Open is not offered and does nothing.
    EXPECT_FALSE(set.IsCommandEnabled(57601));
    // No dialog is scripted for this call, so one that opened anyway would show up among the
    // problems.
    set.OnFileOpen();
    EXPECT_TRUE(dialogs.problems().empty());

    // The library sheet's dialog: its title, and the pattern itself chosen adds nothing.
    dialogs.OnFileDialog([&](vesk::CFileDialog& d) {
        EXPECT_EQ(d.m_ofn.lpstrTitle, "Openen van bibliotheek blad");
        d.SetChosenPath(CString((dir / "*.zvl").string()));
        return vesk::IDOK;
    });
    set.OnOpenBibliotheekBlad();
    EXPECT_EQ(set.Count(), 2);
    dialogs.OnFileDialog([&](vesk::CFileDialog& d) {
        d.SetChosenPath(CString(file("dieren.zvl").string()));
        return vesk::IDOK;
    });
    set.OnOpenBibliotheekBlad();
    EXPECT_EQ(set.Count(), 3);
    boxes.Answer(vesk::IDNO);
    ASSERT_TRUE(set.CloseBladen());

    // A new set asks for its name when saved; Cancel saves nothing.
    set.OnFileNew();
    dialogs.OnFileDialog([](vesk::CFileDialog& d) {
        EXPECT_FALSE(d.IsOpenDialog());
        return vesk::IDCANCEL;
    });
    // The changed flag makes the save go as far as asking for a name. After Cancel the set is
    // still called "nieuw" and still changed, so the second save asks again and then writes
    // eigen.K01.
    host.docs[0]->Changed();
    EXPECT_FALSE(set.SaveBladen());
    EXPECT_EQ(set.BaseName(), "nieuw");
    dialogs.OnFileDialog([&](vesk::CFileDialog& d) {
        d.SetChosenPath(base("eigen") + ".K01");
        return vesk::IDOK;
    });
    EXPECT_TRUE(set.SaveBladen());
    EXPECT_TRUE(exists("eigen.K01"));
    EXPECT_FALSE(set.AnyBladModified());
    EXPECT_EQ(dialogs.unusedScripts(), 0u);
    EXPECT_TRUE(dialogs.problems().empty());
}

}  // namespace
