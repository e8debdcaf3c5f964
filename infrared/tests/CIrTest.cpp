/*
 * Checks that the table built from library codes gives each id one slot, fills the slot with the
 * right 1024-byte record and reports failures by result code. Each test starts from the library
 * files the fixture writes, sometimes replaces or removes some, then drives a fresh table through
 * Write and looks at the slot number, the count and the raw bytes. Records carry a tag in their
 * first two bytes, so a test can tell which data file and record a slot was filled from.
 */
#include "infrared/CIr.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

#include "IrLibraryFixture.h"
#include "platform/base/MessageBox.h"

namespace {

class IrTable : public ir_test::IrLibrary {
protected:
    // Slots count from 1, so slot 3 starts at byte 2048. The tag is little-endian: bytes 05 02
    // give 0x205.
    static int Tag(const CIr& t, int slot)
    {
        const std::uint8_t* r = t.Table() + (slot - 1) * CIr::kRecordSize;
        return r[0] | (r[1] << 8);
    }
    vesk::ScriptedMessageBoxes boxes_;
};

TEST_F(IrTable, IdsTakeSlotsInOrderAndKeepThem)
{
    CIr t;
    EXPECT_EQ(t.Count(), 0);
    int slot = 0;
    // The id is brand, group and function, one byte each: 0x000101 is brand 0, group 1, function
    // 1, which the group file maps to record 5 of philips_vid.dat, tagged 0x205.
    EXPECT_EQ(t.Write(0x000101, &slot), IrSuccess);
    EXPECT_EQ(slot, 1);
    EXPECT_EQ(Tag(t, 1), 0x205);
    EXPECT_EQ(t.Write(0x000100, &slot), IrSuccess);
    EXPECT_EQ(slot, 2);
    EXPECT_EQ(t.Write(0x000101, &slot), IrSuccess);  // again: same slot, nothing read
    EXPECT_EQ(slot, 1);
    EXPECT_EQ(t.DataFileOpens(), 1);  // two codes from one data file: one open
    EXPECT_EQ(t.Write(0x010000, &slot), IrSuccess);
    EXPECT_EQ(Tag(t, 3), 0x303);
    EXPECT_EQ(t.Write(0x000000, &slot), IrSuccess);
    // The third open is philips_tv.dat, after philips_vid.dat and sony.dat.
    EXPECT_EQ(t.DataFileOpens(), 3);
    // The empty record, and an id the library does not know, still take slots.
    EXPECT_EQ(t.Write(0x000002, &slot), IrRecordEmpty);
    EXPECT_EQ(slot, 5);
    EXPECT_EQ(t.Write(0x090909, &slot), IrNotInLibrary);
    EXPECT_EQ(slot, 6);
    // The failure is reported once; after that the id has its slot and counts as known.
    EXPECT_EQ(t.Write(0x090909, &slot), IrSuccess);
    EXPECT_EQ(t.Count(), 6);
    // No id at all takes no slot.
    slot = 77;
    EXPECT_EQ(t.Write(-1, &slot), IrNotInLibrary);
    EXPECT_EQ(t.Write(0x01000000, &slot), IrNotInLibrary);
    EXPECT_EQ(slot, 77);
    EXPECT_EQ(t.Count(), 6);

    // Starts as zeros, so the 0xFF bytes checked below must come from Copy.
    std::vector<std::uint8_t> copy(CIr::kTableSize, 0);
    t.Copy(copy.data());
    EXPECT_EQ(copy[0], 0x05);
    // Unused slots go to the device as empty records.
    EXPECT_EQ(copy[6 * 1024], 0xFF);
    EXPECT_EQ(copy.back(), 0xFF);
}

TEST_F(IrTable, RecordsThatAreEmptyOrMissingAreReported)
{
    std::string data = ir_test::Record(0x500) + std::string(1024, '\xFF');
    std::string oneByte(1024, '\xFF');
    // A single byte other than 0xFF, even the last, makes a record count as filled, so the
    // emptiness check has to cover all 1024 bytes.
    oneByte[1023] = 0;
    data += oneByte + "\x01\x02";  // record 3 is cut short
    Write("philips_tv.dat", data);
    Write("philips.txt", "1\r\n>0~Televisie:philips_tv.dat\r\n%0~A:0\r\n%1~B:1\r\n%2~C:2\r\n%3~D:3\r\n%4~E:4\r\n");
    CIr t;
    const struct {
        int id;
        eIrError result;
    } cases[] = {{0x000000, IrSuccess}, {0x000001, IrRecordEmpty}, {0x000002, IrSuccess}, {0x000003, IrSuccess}, {0x000004, IrRecordEmpty}};
    int slot = 0;
    for (const auto& k : cases)
        EXPECT_EQ(t.Write(k.id, &slot), k.result) << k.id;
    // The short record is what the file holds, then empty bytes.
    const std::uint8_t* r = t.Table() + 3 * CIr::kRecordSize;
    EXPECT_EQ(r[0], 1);
    EXPECT_EQ(r[1], 2);
    EXPECT_EQ(r[2], 0xFF);

    // The group file still names sony.dat, so the id resolves and only opening the data fails.
    std::filesystem::remove(folder_ / "sony.dat");
    EXPECT_EQ(t.Write(0x010000, &slot), IrFileError);
}

TEST_F(IrTable, The129thIdFindsTheTableFull)
{
    CIr t;
    int slot = 0;
    for (int i = 0; i < CIr::kSlots; ++i)
        t.Write(0x030000 + i, &slot);  // unknown ids, each in a slot
    EXPECT_EQ(t.Count(), 128);
    slot = 5;
    // This id is in the library, so only the lack of a slot can refuse it; the caller's slot
    // variable keeps its 5.
    EXPECT_EQ(t.Write(0x000000, &slot), IrTableFull);
    EXPECT_EQ(slot, 5);
    EXPECT_EQ(t.Count(), 128);
}

TEST_F(IrTable, TheTemporaryFileIsTheTableAndGoesWithIt)
{
    vesk::CString path;
    {
        // The inner scope ends the table's life before the last check, which expects the file to
        // be gone with it.
        CIr t;
        int slot = 0;
        t.Write(0x000101, &slot);
        path = t.ArrayToFile();
        ASSERT_FALSE(path.IsEmpty());
        EXPECT_NE(path.Find("zavtemp.ir"), -1);
        std::ifstream in(path.str(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), {});
        // Must stop the test on a mismatch, since the comparison below uses the file's size as its
        // length.
        ASSERT_EQ(bytes.size(), static_cast<size_t>(CIr::kTableSize));
        EXPECT_EQ(std::memcmp(bytes.data(), t.Table(), bytes.size()), 0);
    }
    EXPECT_FALSE(std::filesystem::exists(path.str()));
}

}  // namespace
