// Saving a set on floppy disks: the removable drive is a temporary folder,
// the disk a medium with a capacity and a write-protect switch, and the
// prompt for the next disk moves the full disk's files aside.
#include <gtest/gtest.h>

#include "editor/document/CVeskDoc.h"
#include "editor/document/DocumentStrings.h"
#include "editor/document/SaveMedium.h"
#include "editor/document/SheetPaths.h"
#include "editor/document/tests/SheetFixture.h"
#include "platform/base/AtomicSaveFile.h"
#include "platform/base/DiskSync.h"
#include "platform/base/SaveFaults.h"
#include "platform/base/Paths.h"
#include "platform/base/StringTable.h"

using namespace sheetfixture;
using vesk::CString;
namespace fs = std::filesystem;

namespace {

// Adds up the regular files directly in the folder; subfolders and what they hold count for
// nothing. SimulatedDisk takes this sum as the space already used.
std::uintmax_t folderBytes(const fs::path& folder)
{
    std::uintmax_t n = 0;
    for (const auto& e : fs::directory_iterator(folder))
        if (e.is_regular_file())
            n += e.file_size();
    return n;
}

// A disk of a given capacity over a folder.
class SimulatedDisk : public SaveMedium {
public:
    // The folder's real contents are the disk's state: nothing is stored about used space, so when
    // DiskChanger moves the files away the same object acts as an empty disk of the same capacity.
    SimulatedDisk(fs::path folder, std::uintmax_t capacity) : capacity(capacity), folder_(std::move(folder)) {}

    std::unique_ptr<vesk::CFile> OpenForSave(const CString& path, vesk::CFileException* err) override
    {
        if (writeProtected)
            return refuse(path, err);
        // Measured before the new file is opened, so an older file of the same name still takes up
        // room while its replacement is written.
        const std::uintmax_t used = folderBytes(folder_);
        // The comparison keeps the unsigned subtraction from wrapping: with capacity 100 and 120
        // bytes used the room is 0, not a huge number.
        auto file = std::make_unique<Limited>(capacity > used ? capacity - used : 0);
        if (!file->Open(path, vesk::CFile::modeWrite, err))
            return nullptr;
        return file;
    }
    // Only write protection is simulated on this route; the override sets no limit from the
    // capacity.
    std::unique_ptr<vesk::CFile> OpenInPlace(const CString& path, unsigned flags, vesk::CFileException* err) override
    {
        if (writeProtected)
            return refuse(path, err);
        return SaveMedium::OpenInPlace(path, flags, err);
    }
    vesk::Status Remove(const CString& path) override
    {
        if (writeProtected)
            return vesk::Error::os("unlink", EROFS);
        return SaveMedium::Remove(path);
    }

    std::uintmax_t capacity;
    bool writeProtected = false;

private:
    // A save file with a byte budget fixed when it is opened. The budget goes down with each write
    // and is not measured again, so it does not see other files that grow in the meantime.
    class Limited : public vesk::CAtomicSaveFile {
    public:
        explicit Limited(std::uintmax_t room) : left_(room) {}
        void Write(const void* data, unsigned count) override
        {
            // The check comes before any byte is passed on, so a refused write leaves both the
            // file and the budget as they were. A write of exactly the remaining room still fits.
            if (count > left_)
                throw vesk::CFileException(vesk::CFileException::diskFull, ENOSPC, GetFilePath());
            left_ -= count;
            vesk::CAtomicSaveFile::Write(data, count);
        }

    private:
        std::uintmax_t left_;
    };
    // Both open routes fail the same way: a null file, with the reason in err if the caller gave
    // one.
    static std::unique_ptr<vesk::CFile> refuse(const CString& path, vesk::CFileException* err)
    {
        if (err)
            *err = vesk::CFileException(vesk::CFileException::accessDenied, EROFS, path);
        return nullptr;
    }
    fs::path folder_;
};

// Answers every box with OK unless told otherwise; at the prompt for the next
// disk it takes the full disk out (its files move to disk<N>).
class DiskChanger : public vesk::MessageBoxService {
public:
    // Registers itself for its own lifetime and puts the former service back at the end, so
    // changers must be destroyed in reverse order of creation. previous_ is the last member, so
    // the others are ready when the object is registered.
    DiskChanger(fs::path drive, fs::path shelf) : drive_(std::move(drive)), shelf_(std::move(shelf)), previous_(vesk::setMessageBoxService(this)) {}
    ~DiskChanger() override { vesk::setMessageBoxService(previous_); }
    int Show(const CString& text, const CString&, unsigned) override
    {
        // Stored before the answer is chosen, so the size of texts is the 1-based number of the
        // current box, which is what cancelAt is compared with.
        texts.push_back(text);
        if (text.view().starts_with("Verwijder de floppy")) {
            // The first change fills disk1, the second disk2. The files are moved before the call
            // returns, so the caller finds an empty drive when it goes on.
            const fs::path disk = shelf_ / ("disk" + std::to_string(++changes));
            fs::create_directories(disk);
            for (const auto& e : fs::directory_iterator(drive_))
                fs::rename(e.path(), disk / e.path().filename());
        }
        return cancelAt == static_cast<int>(texts.size()) ? vesk::IDCANCEL : vesk::IDOK;
    }
    std::vector<CString> texts;
    int changes = 0;
    int cancelAt = 0;  // the box (1-based) answered with Cancel

private:
    fs::path drive_, shelf_;
    vesk::MessageBoxService* previous_;
};

std::string idRecord(const fs::path& p) { return readFile(p); }

// The expected identification file, 10 bytes long: disk digit, letter, continuation mark and seven
// zero bytes. The tests expect the letter to be 'A' plus the number of sheets on that disk, so two
// sheets give 'C', and '*' when another disk follows, otherwise a space.
std::string record(char disk, char count, char more) { return std::string{disk, count, more, '\0'} + std::string(6, '\0'); }

class CVeskDocFloppyTest : public SheetTest {
protected:
    void SetUp() override
    {
        SheetTest::SetUp();
        drive = dir / "floppy";
        fs::create_directories(drive);
        vesk::SetDriveFolder('A', drive);
        // The sheets start unmodified, yet the floppy tests expect all three files: on this drive
        // the modified flag does not decide what is saved.
        for (int i = 0; i < 3; ++i) {
            sheets[i].m_blad.sheetNumber = i;
            sheets[i].SetBladPath("A:\\set");
            sheets[i].SetModifiedFlag(false);
        }
        sheets[2].m_vak[5].m_strText = std::string(400, 'x');  // the third is the largest
    }
    void TearDown() override
    {
        // The drive mapping is not part of the fixture object, so it has to be undone here or it
        // would still point at this test's folder afterwards.
        vesk::ClearDriveFolders();
        SheetTest::TearDown();
    }
    // Measures a sheet by really saving it. Call it before a ScopedMedium is installed, as the
    // tests do, so that the simulated disk does not limit the probe.
    std::uintmax_t sheetSize(int i)
    {
        const fs::path probe = dir / "probe";
        EXPECT_TRUE(sheets[i].OnSaveDocument(stored(probe)));
        const std::uintmax_t n = fs::file_size(probe);
        fs::remove(probe);
        return n;
    }
    // The set's save: every sheet in order, stopping at the first failure.
    bool saveAll()
    {
        // The disk state is kept in the application and outlasts a single SaveModified call;
        // setting it to 0 makes each set start a new sequence.
        app->m_nDiskState = 0;
        for (CVeskDoc& doc : sheets)
            if (!doc.SaveModified())
                return false;
        return true;
    }
    std::vector<std::string> names(const fs::path& folder)
    {
        std::vector<std::string> n;
        for (const auto& e : fs::directory_iterator(folder))
            n.push_back(e.path().filename().string());
        // Directory order is unspecified, so the names are sorted before they are compared.
        std::sort(n.begin(), n.end());
        return n;
    }

    fs::path drive;
    CVeskDoc sheets[3];
};

TEST_F(CVeskDocFloppyTest, ASetThatFitsGoesOnOneDisk)
{
    SimulatedDisk disk(drive, 1'000'000);
    ScopedMedium medium(disk);
    DiskChanger changer(drive, dir);
    ASSERT_TRUE(saveAll());
    EXPECT_EQ(names(drive), (std::vector<std::string>{"set.IDVESK", "set.K01", "set.K02", "set.K03"}));
    EXPECT_EQ(idRecord(drive / "set.IDVESK"), record('1', 'D', ' '));
    ASSERT_EQ(changer.texts.size(), 1u);
    EXPECT_EQ(changer.texts[0], vesk::LoadString(IDS_EERSTE_FLOPPY));
    EXPECT_EQ(app->m_strStatusText, "Bewaar nu blad: 3");
}

TEST_F(CVeskDocFloppyTest, ASheetThatDoesNotFitGoesOnTheNextDisk)
{
    // Room for two sheets, the 10-byte record and half of the third sheet, so the third save runs
    // out of space and must move to a new disk.
    SimulatedDisk disk(drive, sheetSize(0) + sheetSize(1) + 10 + sheetSize(2) / 2);
    ScopedMedium medium(disk);
    DiskChanger changer(drive, dir);
    ASSERT_TRUE(saveAll());
    EXPECT_EQ(changer.changes, 1);
    EXPECT_EQ(names(dir / "disk1"), (std::vector<std::string>{"set.IDVESK", "set.K01", "set.K02"}));
    EXPECT_EQ(idRecord(dir / "disk1" / "set.IDVESK"), record('1', 'C', '*'));
    EXPECT_EQ(names(drive), (std::vector<std::string>{"set.IDVESK", "set.K03"}));
    EXPECT_EQ(idRecord(drive / "set.IDVESK"), record('2', 'B', ' '));
    ASSERT_EQ(changer.texts.size(), 2u);
    EXPECT_EQ(changer.texts[1], "Verwijder de floppy en plaats floppy nummer: 2  in de drive.");
    // The third sheet reads back whole from the second disk.
    CVeskDoc back;
    ASSERT_TRUE(back.OnOpenDocument(stored(drive / "set.K03")));
    EXPECT_EQ(back.m_vak[5].m_strText.GetLength(), 400);
}

// In a set's save each disk, its identification file included, is synced
// before the next one is asked for; a disk that cannot be synced stops the
// save there.
TEST_F(CVeskDocFloppyTest, EachDiskIsSyncedBeforeItIsTakenOut)
{
    // The boxes shown when each folder sync comes; EIO for every one when failing.
    struct Watch : vesk::SaveFaults {
        explicit Watch(const DiskChanger& c) : changer(c) {}
        int Before(vesk::SaveStep step) override
        {
            // Other steps pass untouched. For a folder sync, a nonzero result is the error the
            // step fails with.
            if (step != vesk::SaveStep::SyncFolder)
                return 0;
            boxesAtSync.push_back(changer.texts.size());
            return fail ? EIO : 0;
        }
        const DiskChanger& changer;
        std::vector<std::size_t> boxesAtSync;
        bool fail = false;
    };
    for (const bool fail : {false, true}) {
        SCOPED_TRACE(fail ? "failing" : "syncing");
        for (const auto& e : fs::directory_iterator(dir))
            if (e.path() != drive)
                fs::remove_all(e.path());
        // The drive folder itself stays because drive A is mapped to it. Files left from the first
        // pass would count as used space in the second.
        for (const auto& e : fs::directory_iterator(drive))
            fs::remove_all(e.path());
        SimulatedDisk disk(drive, sheetSize(0) + sheetSize(1) + 10 + sheetSize(2) / 2);
        ScopedMedium medium(disk);
        DiskChanger changer(drive, dir);
        Watch watch(changer);
        watch.fail = fail;
        // Taken after sheetSize has saved its probes, so their syncs do not enter the differences.
        const vesk::SyncCounts before = vesk::CountedSyncs();
        bool saved = false;
        {
            vesk::ScopedSaveFaults installed(watch);
            vesk::FolderSyncBatch batch;
            saved = saveAll();
            if (!fail) {
                // Commit runs while the watch is still installed and before the second count, so a
                // folder sync left to the batch is seen by both.
                EXPECT_EQ(batch.Commit(), 0);
            }
        }
        const vesk::SyncCounts after = vesk::CountedSyncs();
        if (!fail) {
            EXPECT_TRUE(saved);
            // Three sheets and the two disks' records; the drive's folder once per disk.
            EXPECT_EQ(after.files - before.files, 5u);
            EXPECT_EQ(after.folders - before.folders, 2u);
            // Disk 1 was synced when only the first prompt had been shown.
            EXPECT_EQ(watch.boxesAtSync, (std::vector<std::size_t>{1, 2}));
        } else {
            EXPECT_FALSE(saved);
            // Never asked for disk 2: the error is shown instead.
            EXPECT_EQ(changer.changes, 0);
            ASSERT_EQ(changer.texts.size(), 2u);
            EXPECT_NE(changer.texts[1].Find("set.IDVESK"), -1) << changer.texts[1].str();
        }
    }
}

TEST_F(CVeskDocFloppyTest, TheFirstSheetClearsAnOlderSetOfTheSameName)
{
    // Numbers up to 15 go well past the three sheets of this set, so leftovers of a longer old set
    // must go too, while the file of another name stays.
    for (int n = 1; n <= 15; ++n)
        writeFile(drive, BladFileName("set", n).str(), Bytes{}.raw("oud"));
    writeFile(drive, "set.IDVESK", Bytes{}.raw("oud"));
    writeFile(drive, "ander.K01", Bytes{}.raw("blijft"));
    SimulatedDisk disk(drive, 1'000'000);
    ScopedMedium medium(disk);
    DiskChanger changer(drive, dir);
    ASSERT_TRUE(sheets[0].SaveModified());
    EXPECT_EQ(names(drive), (std::vector<std::string>{"ander.K01", "set.IDVESK", "set.K01"}));
    EXPECT_EQ(idRecord(drive / "set.IDVESK"), record('1', 'B', ' '));
}

TEST_F(CVeskDocFloppyTest, ASheetThatFitsOnNoDiskFails)
{
    // The 10-byte record fits but no sheet does. One change of disk is tried; when the empty
    // second disk is also too small, the third box reports it.
    SimulatedDisk disk(drive, 100);
    ScopedMedium medium(disk);
    DiskChanger changer(drive, dir);
    EXPECT_FALSE(saveAll());
    ASSERT_EQ(changer.texts.size(), 3u);
    EXPECT_EQ(changer.texts[2], vesk::LoadString(IDS_FLOPPY_VOL));
    EXPECT_EQ(idRecord(dir / "disk1" / "set.IDVESK"), record('1', 'A', '*'));
    // The second disk claims no sheet it does not hold.
    EXPECT_EQ(names(drive), (std::vector<std::string>{"set.IDVESK"}));
    EXPECT_EQ(idRecord(drive / "set.IDVESK"), record('2', 'A', ' '));
}

TEST_F(CVeskDocFloppyTest, AWriteProtectedDiskOrCancelStopsTheSave)
{
    // An old sheet that must survive both attempts: neither a protected disk nor a cancelled first
    // prompt may lead to the old set being cleared.
    writeFile(drive, "set.K01", Bytes{}.raw("oud"));
    SimulatedDisk disk(drive, 1'000'000);
    disk.writeProtected = true;
    ScopedMedium medium(disk);
    {
        DiskChanger changer(drive, dir);
        EXPECT_FALSE(saveAll());
        ASSERT_EQ(changer.texts.size(), 2u);
        EXPECT_EQ(changer.texts[1], vesk::LoadString(IDS_FLOPPY_BEVEILIGD));
    }
    disk.writeProtected = false;
    {
        DiskChanger changer(drive, dir);
        changer.cancelAt = 1;
        EXPECT_FALSE(saveAll());
        EXPECT_EQ(changer.texts.size(), 1u);
    }
    EXPECT_EQ(names(drive), (std::vector<std::string>{"set.K01"}));
}

TEST_F(CVeskDocFloppyTest, OtherDrivesSaveOnlyChangedSheetsWithoutAsking)
{
    // With no folder mapped and full paths set, the sheets no longer lie on the floppy drive. Only
    // the second is marked modified, so only set.K02 may appear.
    vesk::ClearDriveFolders();
    for (CVeskDoc& doc : sheets)
        doc.SetPathName(stored(dir / "set.K0") + CString::Format("%d", doc.m_blad.sheetNumber + 1));
    sheets[1].SetModifiedFlag();
    ASSERT_TRUE(saveAll());
    EXPECT_EQ(boxes.count(), 0u);
    EXPECT_EQ(names(dir), (std::vector<std::string>{"floppy", "set.K02"}));
    EXPECT_FALSE(sheets[1].IsModified());
}

// A full hard disk is not a floppy sequence: the user is told.
TEST_F(CVeskDocFloppyTest, AFullHardDiskIsReported)
{
    // The empty floppy folder counts for nothing, so exactly 10 bytes are free, too few for a
    // sheet.
    SimulatedDisk disk(dir, 10);
    ScopedMedium medium(disk);
    sheets[0].SetPathName(stored(dir / "set.K01"));
    sheets[0].SetModifiedFlag();
    app->m_nDiskState = 0;
    EXPECT_FALSE(sheets[0].SaveModified());
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_NE(boxes.lastText().Find(stored(dir / "set.K01").view()), -1);
    EXPECT_EQ(app->m_nDiskState, 0);
}

}  // namespace
