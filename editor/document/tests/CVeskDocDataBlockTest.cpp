// The sheet's data block for the device: golden bytes of both headers and of
// the cell records the device reads specially, the font codes by firmware,
// the infrared slots and the word-form records.
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "editor/document/CVeskDoc.h"
#include "editor/document/CellType.h"
#include "editor/document/NeighbourDoubles.h"
#include "editor/document/SheetApp.h"

namespace {

using Block = std::vector<std::uint8_t>;

class DataBlockTest : public ::testing::Test {
protected:
    Block fill(int deviceType, int firmware = 200)
    {
        app->m_nDeviceType = deviceType;
        app->m_nFirmware = firmware;
        Block b(CVeskDoc::kDataBlockSize, 0x11);
        doc.VulBladData(b.data());
        return b;
    }
    static Block slice(const Block& b, std::size_t at, std::size_t n) { return Block(b.begin() + at, b.begin() + at + n); }
    static std::size_t cell(int i) { return 32 + static_cast<std::size_t>(i) * 100; }
    static std::size_t wordForm(int i) { return 0x6420 + static_cast<std::size_t>(i) * 200; }
    // Every byte of [from, to) is 0xFF.
    static bool allFF(const Block& b, std::size_t from, std::size_t to)
    {
        for (std::size_t i = from; i < to; ++i)
            if (b[i] != 0xFF)
                return false;
        return true;
    }

    ScopedSheetApp app;
    CVeskDoc doc;
};

TEST_F(DataBlockTest, DefaultHeadersForBothDeviceKinds)
{
    doc.m_blad.changeCounter = 0x1234;
    const Block b99 = fill(99);
    EXPECT_EQ(slice(b99, 0, 20), (Block{0x08, 0x08, 0x00, 0x00, 0x00, 0x00, 0x00, 0x04, 0x00, 0x0F, 0x12, 0x34, 0xFF,
                                        0xFF, 0x00, 0x00, 0xF8, 0x00, 0xFF, 0xFF}));
    const Block bC = fill('C');
    EXPECT_EQ(slice(bC, 0, 17), (Block{0x08, 0x08, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFF, 0x00, 0x04, 0x00, 0x0F, 0xE0,
                                       0x12, 0x34, 0xFF, 0xFF}));
    // Nothing but the header and the cell records is written by default.
    EXPECT_TRUE(allFF(bC, 32 + 256 * 100, CVeskDoc::kDataBlockSize));
}

TEST_F(DataBlockTest, HeaderFieldsAndFontCodesByFirmware)
{
    doc.m_blad.displayType = 2;
    doc.m_blad.displayRows = 0x102;  // only the low byte counts
    doc.m_blad.selectionPlace = {1, 0, 0, 1};  // bottom and right
    doc.m_blad.displayColour = 0x00FF00;
    const struct {
        int size, type, firmware;
        std::uint8_t want;
    } fonts[] = {
        {0, 99, 200, 0x20}, {1, 99, 200, 0x00}, {2, 99, 200, 0x80}, {3, 99, 200, 0x40}, {4, 99, 102, 0x40},
        {5, 99, 102, 0x40}, {5, 99, 103, 0x42}, {4, 99, 103, 0x41}, {5, 'C', 279, 0x40}, {5, 'C', 280, 0x42},
        {4, 0, 999, 0x40},  {9, 99, 200, 0x00},
    };
    for (const auto& f : fonts) {
        doc.m_blad.displayFontSize = f.size;
        const Block b = fill(f.type, f.firmware);
        EXPECT_EQ(b[4], f.want) << "size " << f.size << " type " << f.type << " firmware " << f.firmware;
        EXPECT_EQ(b[2], 0x02);
        EXPECT_EQ(b[3], 0x20);
        if (f.type == 99) {
            EXPECT_EQ(b[9], 0x0A);
            EXPECT_EQ(b[12], 0x07);  // green in RGB565, high byte first
            EXPECT_EQ(b[13], 0xE0);
        } else {
            EXPECT_EQ(b[11], 0x0A);
            EXPECT_EQ(b[7], 0x1C);  // green in RGB332
        }
    }
}

TEST_F(DataBlockTest, CellRecordsOfTypes0_26And29)
{
    FakeIrTable ir;
    app->m_pIrTable = &ir;
    doc.m_vak[0].m_nType = 0;  // cleared: value 0x20, no text
    doc.SetVakSpecial(1, 26, 0x00010203, "tv aan");
    doc.SetVakSpecial(2, 29, static_cast<std::int32_t>(0xA1B2C3D4), "");
    doc.SetVakSpecial(3, 5, 0x141, std::string(100, 'x').c_str());
    const Block b = fill(99);

    EXPECT_EQ(b[cell(0)], 0x00);
    EXPECT_EQ(b[cell(0) + 1], 0x20);
    EXPECT_TRUE(allFF(b, cell(0) + 2, cell(1)));

    Block ir1 = slice(b, cell(1), 78);
    EXPECT_EQ(ir1[0], 26);
    EXPECT_EQ(ir1[1], 1) << "first slot of the infrared table";
    EXPECT_EQ(std::string(ir1.begin() + 2, ir1.begin() + 8), "tv aan");
    EXPECT_EQ(ir1[8], 0x00);
    EXPECT_EQ(slice(ir1, 73, 5), (Block{0x00, 0x01, 0x02, 0x03, 0xFF}));
    EXPECT_EQ(ir.slots[0], 0x00010203u);

    EXPECT_EQ(b[cell(2)], 29);
    EXPECT_EQ(b[cell(2) + 1], 0xD4);
    EXPECT_EQ(slice(b, cell(2) + 73, 4), (Block{0xA1, 0xB2, 0xC3, 0xFF}));
    EXPECT_EQ(b[cell(2) + 77], 0xFF);

    // A long text is cut at 70 bytes and ended inside the record.
    EXPECT_EQ(b[cell(3) + 1], 0x41);
    EXPECT_EQ(b[cell(3) + 71], 'x');
    EXPECT_EQ(b[cell(3) + 72], 0x00);
    EXPECT_EQ(b[cell(3) + 73], 0xFF);
    EXPECT_FALSE(app->m_bIrError);
}

TEST_F(DataBlockTest, RefusedInfraredCodesSetTheFlagAndNeverShareASlot)
{
    FakeIrTable ir;
    ir.slots.assign(128, 0x000100u);  // full, but none holds the codes below
    ir.slots[127] = 0xFFFFFFFFu;       // one free slot
    app->m_pIrTable = &ir;
    doc.SetVakSpecial(0, 26, -1, "");         // the free-slot marker is no code
    doc.SetVakSpecial(1, 26, 0x020304, "");   // takes the last slot
    doc.SetVakSpecial(2, 26, 0x020305, "");   // table full
    Block b = fill(99);
    EXPECT_EQ(b[cell(0) + 1], 0xFF);
    EXPECT_EQ(b[cell(1) + 1], 128);
    EXPECT_EQ(b[cell(2) + 1], 0xFF);
    EXPECT_TRUE(app->m_bIrError);
    EXPECT_EQ(ir.slots[127], 0x020304u) << "the marker did not take the free slot";

    // Outside a transfer there is no table: the flag is set, nothing called.
    app->m_pIrTable = nullptr;
    app->m_bIrError = false;
    b = fill(99);
    EXPECT_EQ(b[cell(1) + 1], 0xFF);
    EXPECT_TRUE(app->m_bIrError);
}

TEST_F(DataBlockTest, WordFormRecords)
{
    FakeWordFormLibrary lib;
    app->m_pWordForms = &lib;
    app->m_bWordFormsInUse = true;
    const std::string sep(1, TextSeparator);
    lib.forms["lopen"] = "W!%loop%loopt%";
    lib.forms["lang"] = std::string(250, 'L').c_str();
    doc.SetVakSpecial(0, 27, 0, ("W!lopen(ww)  " + sep + "zin").c_str());
    doc.SetVakSpecial(1, 27, 0, "zonder scheiding");
    doc.SetVakSpecial(2, 27, 0, ("geen uitroep" + sep).c_str());
    doc.SetVakSpecial(3, 27, 0, ("B!lang" + sep).c_str());
    doc.SetVakSpecial(4, 5, 0, ("W!lopen" + sep).c_str());  // not a word-form cell
    Block b = fill(99);
    EXPECT_EQ(lib.asked, (std::vector<std::string>{"W!lopen", "B!lang"}));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[wordForm(0)])), "W!%loop%loopt%");
    EXPECT_EQ(b[wordForm(1)], 0x00);
    EXPECT_TRUE(allFF(b, wordForm(1) + 1, wordForm(2)));
    EXPECT_EQ(b[wordForm(2)], 0x00);
    // A long form is cut so that its terminator stays in its own record.
    EXPECT_EQ(b[wordForm(3) + 198], 'L');
    EXPECT_EQ(b[wordForm(3) + 199], 0x00);
    EXPECT_EQ(b[wordForm(4)], 0xFF);
    EXPECT_FALSE(lib.isOpen) << "closed after the block";

    lib.opens = false;
    b = fill(99);
    EXPECT_TRUE(allFF(b, 0x6420, CVeskDoc::kDataBlockSize));
}

TEST(DeviceColour, PacksBothFormats)
{
    EXPECT_EQ(CVeskDoc::ToDeviceColor(0xFFFFFF, 99), 0xFFFFu);
    EXPECT_EQ(CVeskDoc::ToDeviceColor(0x0000FF, 99), 0xF800u);
    EXPECT_EQ(CVeskDoc::ToDeviceColor(0xFF0000, 99), 0x001Fu);
    EXPECT_EQ(CVeskDoc::ToDeviceColor(0x0000FF, 'C'), 0xE0u);
    EXPECT_EQ(CVeskDoc::ToDeviceColor(0xFF0000, 'C'), 0x03u);
    EXPECT_EQ(CVeskDoc::ToDeviceColor(0xFFFFFF, 0), 0xFFu);
}

}  // namespace
