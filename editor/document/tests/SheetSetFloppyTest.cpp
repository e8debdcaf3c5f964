// Opening a set that spans floppy disks: the removable drive is a temporary
// folder, and the prompt for the next disk puts the next disk's files in it.
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "editor/document/tests/SheetSetTestSupport.h"
#include "platform/base/DiskSync.h"
#include "platform/base/MessageBox.h"
#include "platform/base/Paths.h"

using namespace sheetsetfixture;
using vesk::CString;
namespace fs = std::filesystem;

namespace {

// Answers OK; at "Verwijder de floppy" the drive takes the next disk's files.
class DiskSwapper : public vesk::MessageBoxService {
public:
    DiskSwapper(fs::path drive, std::vector<fs::path> disks)
        : drive_(std::move(drive)), disks_(std::move(disks)), previous_(vesk::setMessageBoxService(this))
    {
    }
    ~DiskSwapper() override { vesk::setMessageBoxService(previous_); }
    int Show(const CString& text, const CString&, unsigned) override
    {
        texts.push_back(text);
        if (text.view().starts_with("Verwijder de floppy") && next_ < disks_.size()) {
            for (const auto& e : fs::directory_iterator(drive_))
                fs::remove_all(e.path());
            for (const auto& e : fs::directory_iterator(disks_[next_]))
                fs::copy(e.path(), drive_ / e.path().filename());
            ++next_;
        }
        return vesk::IDOK;
    }
    std::vector<CString> texts;

private:
    fs::path drive_;
    std::vector<fs::path> disks_;
    std::size_t next_ = 0;
    vesk::MessageBoxService* previous_;
};

class SheetSetFloppyTest : public SheetSetTest {
protected:
    void SetUp() override
    {
        SheetSetTest::SetUp();
        drive = dir / "drive";
        fs::create_directories(drive);
        vesk::SetDriveFolder('A', drive);
    }
    void TearDown() override
    {
        vesk::ClearDriveFolders();
        SheetSetTest::TearDown();
    }
    // A disk folder with sheets first..last and its record.
    fs::path disk(const std::string& name, int first, int last, std::string record)
    {
        const fs::path d = dir / name;
        fs::create_directories(d);
        for (int n = first; n <= last; ++n)
            writeSheet(d / SheetSetNames::StripFolder(SheetSetNames::SheetFile("set", n)).str(), std::to_string(n));
        if (!record.empty()) {
            record.resize(10, '\0');
            std::ofstream(d / "set.IDVESK", std::ios::binary) << record;
        }
        return d;
    }
    void insert(const fs::path& d)
    {
        for (const auto& e : fs::directory_iterator(d))
            fs::copy(e.path(), drive / e.path().filename());
    }
    fs::path drive;
};

TEST_F(SheetSetFloppyTest, TwoDisksAreReadInOrder)
{
    insert(disk("d1", 1, 3, std::string("1D*", 3)));
    // The second disk's record ends the set after its two sheets, though a
    // third file is there.
    DiskSwapper swapper(drive, {disk("d2", 4, 6, std::string("2C ", 3))});
    ASSERT_TRUE(set.OpenBladen("A:\\set.K01"));
    EXPECT_EQ(labels(), (std::vector<std::string>{"1", "2", "3", "4", "5"}));
    ASSERT_EQ(swapper.texts.size(), 1u);
    EXPECT_EQ(swapper.texts[0], "Verwijder de floppy en plaats floppy nummer: 2  in de drive.");
}

TEST_F(SheetSetFloppyTest, WrongDiskStopsTheOpen)
{
    insert(disk("d1", 1, 3, std::string("1D*", 3)));
    DiskSwapper swapper(drive, {disk("d3", 4, 4, std::string("3B ", 3))});
    EXPECT_FALSE(set.OpenBladen("A:\\set"));
    EXPECT_EQ(set.Count(), 0);
    ASSERT_EQ(swapper.texts.size(), 2u);
    EXPECT_EQ(swapper.texts[1], "Verkeerde disk volgorde, dit is disk: 3, plaats disk nummer: 2");
}

TEST_F(SheetSetFloppyTest, AFirstDiskWithoutSheetsIsPassedBy)
{
    // The first sheet did not fit on disk 1: its record counts none and says more follow.
    insert(disk("d1", 1, 0, std::string("1A*", 3)));
    DiskSwapper swapper(drive, {disk("d2", 1, 2, std::string("2C ", 3))});
    ASSERT_TRUE(set.OpenBladen("A:\\set"));
    EXPECT_EQ(labels(), (std::vector<std::string>{"1", "2"}));
}

TEST_F(SheetSetFloppyTest, WriteProtectedOrRecordlessDisksAreReadWhole)
{
    // A write-protected record is still read: both disks are asked for.
    insert(disk("d1", 1, 2, std::string("1C*", 3)));
    fs::permissions(drive / "set.IDVESK", fs::perms::owner_read);
    {
        DiskSwapper swapper(drive, {disk("d2", 3, 3, std::string("2B ", 3))});
        ASSERT_TRUE(set.OpenBladen("A:\\set"));
        EXPECT_EQ(set.Count(), 3);
    }
    ASSERT_TRUE(set.CloseBladen());

    // Without a record the disk is read like a folder.
    for (const auto& e : fs::directory_iterator(drive))
        fs::remove_all(e.path());
    insert(disk("d4", 1, 4, ""));
    ASSERT_TRUE(set.OpenBladen("A:\\set"));
    EXPECT_EQ(set.Count(), 4);
    EXPECT_EQ(boxes.count(), 0u);
}

TEST_F(SheetSetFloppyTest, ADiskShortOfItsRecordIsAnError)
{
    // The record counts three sheets and more disks, but only two are there.
    insert(disk("d1", 1, 2, std::string("1D*", 3)));
    EXPECT_FALSE(set.OpenBladen("A:\\set"));
    EXPECT_EQ(set.Count(), 0);
    EXPECT_EQ(boxes.lastText(), "Dit bestand bevat geen geldige blad informatie.");
}

// On the floppy every sheet is written, and the identification record is
// rewritten after each; the record is synced once, with the folder, at the end.
TEST_F(SheetSetFloppyTest, ASaveSyncsEachSheetAndTheRecordOnceAndTheDiskOnce)
{
    insert(disk("d1", 1, 3, std::string("1D ", 3)));
    ASSERT_TRUE(set.OpenBladen("A:\\set"));
    ASSERT_EQ(set.Count(), 3);
    host.docs[1]->Changed();
    const vesk::SyncCounts before = vesk::CountedSyncs();
    ASSERT_TRUE(set.SaveBladen());
    const vesk::SyncCounts after = vesk::CountedSyncs();
    EXPECT_EQ(after.files - before.files, 4u);
    EXPECT_EQ(after.folders - before.folders, 1u);
    std::ifstream in(drive / "set.IDVESK", std::ios::binary);
    const std::string record(std::istreambuf_iterator<char>(in), {});
    EXPECT_EQ(record, std::string("1D \0\0\0\0\0\0\0", 10));
    EXPECT_EQ(boxes.lastText(), "De bladen worden nu op floppy bewaard, plaats de eerste floppy in de drive.");
}

}  // namespace
