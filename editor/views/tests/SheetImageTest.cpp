// The device image of a fixture sheet, probed at pixels in both packed
// formats: white cells, a black margin, the band over the full width, only
// the inner grid lines and no cell captions.
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "editor/document/CVeskDoc.h"
#include "editor/document/CellType.h"
#include "editor/document/SheetApp.h"
#include "editor/document/SheetDrawObjHost.h"
#include "editor/views/CVeskView.h"
#include "editor/views/SheetImage.h"
#include "editor/views/SheetViewState.h"
#include "platform/base/MessageBox.h"
#include "platform/gfx/RasterSurface.h"
#include "platform/ui/WinApp.h"

namespace {

// Builds a small sheet whose every area has its own colour, so that one pixel tells which part was
// drawn there. The document is a member while the view is made with new, and the view is destroyed
// in TearDown, before gtest destroys the fixture and the document with it.
class SheetImageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        vesk::EnsureUiApplication();
        // The document is not on the heap, so nothing may delete it when its view goes.
        doc.m_bAutoDelete = FALSE;
        view = new CVeskView;
        view->CreateView(nullptr, &doc);
        doc.m_windowExt = {640, 480};
        doc.m_viewportExt = {640, 480};
        // 3 columns of 213 (one pixel left over), 4 rows with the band below.
        doc.m_blad.columns = 3;
        // Each row is 480 / 4 = 120 pixels high, so the cells fill y 0 to 359 and the one display
        // row fills 360 to 479.
        doc.m_blad.rows = 4;
        doc.m_blad.displayRows = 1;
        doc.m_blad.sheetColour = 0xFFFFFF;
        doc.m_blad.displayColour = 0x00FF00;
        doc.m_blad.gridColour = 0x0000FF;
        // Cells are stored 16 to a row whatever the sheet's column count, so index 16 is column 0
        // of row 1, the cell probed at (100, 180).
        doc.m_vak[16].m_nType = ToRaw(CellType::Speak);
        doc.m_vak[16].m_strText = "captions stay off";
        doc.m_kleur[16].m_crColour = 0x800000;
        // Captions are switched on here so that their absence from the image proves something.
        app->m_bCellInfo = true;
        app->m_nTransferState = 3;
    }
    void TearDown() override { view->DestroyWindow(); }

    ScopedSheetApp app;
    ScopedSheetViewState state;
    SheetDrawObjHost host;
    // Declared after host, which it refers to, and before doc, so the host is still installed
    // while the document is destroyed.
    ScopedDrawObjHost installHost{host};
    vesk::ScriptedMessageBoxes boxes;
    CVeskDoc doc;
    CVeskView* view = nullptr;
};

TEST_F(SheetImageTest, PixelsInBothFormats)
{
    const struct {
        int x, y;
        std::uint16_t rgb565;
        std::uint8_t rgb332;
        const char* what;
    } probes[] = {
        {100, 60, 0xFFFF, 0xFF, "white cell"},
        {639, 60, 0x0000, 0x00, "black margin beside the cells"},
        {0, 60, 0xFFFF, 0xFF, "no line on the left edge"},
        {100, 0, 0xFFFF, 0xFF, "no line on the top edge"},
        {213, 60, 0xF800, 0xE0, "inner line between columns"},
        {100, 120, 0xF800, 0xE0, "inner line between rows"},
        {100, 360, 0xF800, 0xE0, "line between cells and band"},
        {639, 420, 0x07E0, 0x1C, "band over the full width"},
        {100, 180, 0x0010, 0x02, "a coloured cell"},
    };
    // 0x96000 is 640 * 480 * 2 bytes, the size of a two-byte image. The 0xAB fill shows afterwards
    // which bytes were left untouched.
    std::vector<std::uint8_t> c565(0x96000, 0xAB), c332(0x96000, 0xAB);
    ASSERT_TRUE(sheet_image::Render(*view, c565.data(), c565.size(), 99));
    ASSERT_TRUE(sheet_image::Render(*view, c332.data(), c332.size(), 'C'));
    for (const auto& p : probes) {
        const std::size_t i = static_cast<std::size_t>(p.y) * 640 + static_cast<std::size_t>(p.x);
        // The two-byte format stores its low byte first.
        EXPECT_EQ(c565[2 * i] | c565[2 * i + 1] << 8, p.rgb565) << p.what;
        EXPECT_EQ(c332[i], p.rgb332) << p.what;
    }
    // Only the one-byte image is written for a 'C' device.
    EXPECT_EQ(c332[307200], 0xAB);
    EXPECT_EQ(c332[0x96000 - 1], 0xAB);
    // Cell captions never reach the device: the same image without them.
    std::vector<std::uint8_t> again(0x96000, 0xAB);
    app->m_bCellInfo = false;
    ASSERT_TRUE(sheet_image::Render(*view, again.data(), again.size(), 99));
    EXPECT_EQ(again, c565);
}

TEST_F(SheetImageTest, TooSmallABufferIsRefusedAndZeroed)
{
    std::vector<std::uint8_t> small(1000, 0xAB);
    EXPECT_FALSE(sheet_image::Render(*view, small.data(), small.size(), 99));
    // A refused buffer is cleared over its full given length, so no old image stays in it.
    EXPECT_EQ(small, std::vector<std::uint8_t>(1000, 0));
}

TEST(SheetImagePack, ChannelsOfBothFormats)
{
    // COLORREF keeps red in the low byte, while both packed formats put red in the top bits. For
    // 0x808080 the 565 value is 16 << 11 | 32 << 5 | 16 = 0x8410, and the 332 value is 4 << 5 | 4
    // << 2 | 2 = 0x92.
    const struct {
        vesk::gfx::COLORREF colour;
        std::uint16_t rgb565;
        std::uint8_t rgb332;
    } rows[] = {
        {0xFFFFFF, 0xFFFF, 0xFF}, {0x000000, 0, 0}, {0x0000FF, 0xF800, 0xE0},
        {0x00FF00, 0x07E0, 0x1C}, {0xFF0000, 0x001F, 0x03}, {0x808080, 0x8410, 0x92},
    };
    for (const auto& r : rows) {
        vesk::gfx::RasterSurface s(640, 480, r.colour);
        std::vector<std::uint8_t> a(614400), b(307200);
        sheet_image::Pack(s, a.data(), 99);
        sheet_image::Pack(s, b.data(), 'C');
        // Bytes 1000 and 1001 are pixel 500, the same pixel that b[500] holds in one byte.
        EXPECT_EQ(a[1000] | a[1001] << 8, r.rgb565) << std::hex << r.colour;
        EXPECT_EQ(b[500], r.rgb332) << std::hex << r.colour;
    }
}

}  // namespace
