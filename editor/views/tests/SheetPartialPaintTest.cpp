// A paint of part of the sheet view (a menu closing over it): the same
// pixels inside the region as a full paint, also where an object of one cell
// draws over a cell drawn before it, and far fewer objects drawn.
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "editor/document/CDrawPoly.h"
#include "editor/document/CDrawRect.h"
#include "editor/document/CDrawText.h"
#include "editor/document/CVeskDoc.h"
#include "editor/document/DrawObjHost.h"
#include "editor/document/SheetApp.h"
#include "editor/document/SheetDrawObjHost.h"
#include "editor/views/CVeskView.h"
#include "editor/views/SheetImage.h"
#include "editor/views/SheetViewState.h"
#include "platform/base/MessageBox.h"
#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/RasterSurface.h"
#include "platform/gfx/Region.h"
#include "platform/ui/View.h"
#include "platform/ui/WinApp.h"

using vesk::gfx::Rect;
using vesk::gfx::Region;

namespace {

// A rectangle object that counts how often it is drawn.
class CountedRect : public CDrawRect {
public:
    explicit CountedRect(const Rect& position, int& draws) : CDrawRect(position), draws_(draws) {}
    void Draw(vesk::gfx::DeviceContext& dc) override
    {
        ++draws_;
        CDrawRect::Draw(dc);
    }

private:
    int& draws_;
};

constexpr std::uint32_t kOverflowPen = 0x0000C0;  // dark red, in COLORREF order
constexpr std::uint32_t kCaptionColour = 0x008000;

class SheetPartialPaintTest : public ::testing::Test {
protected:
    // The sheet of the benchmark: 16 x 16 cells with the band of 2 rows below,
    // 17 units a pixel, so a cell of 640 x 480 units is about 38 x 28 pixels;
    // every cell coloured and holding a rectangle.
    void SetUp() override
    {
        vesk::EnsureUiApplication();
        app->m_bCornerMarks = true;
        app->m_bCellInfo = true;
        doc.m_bAutoDelete = FALSE;
        view = new CVeskView;
        view->CreateView(nullptr, &doc);
        doc.m_blad.columns = 16;
        doc.m_blad.rows = 16;
        doc.m_blad.displayRows = 2;
        for (int row = 0; row < 14; ++row)
            for (int col = 0; col < 16; ++col) {
                const int cell = col + row * CVeskDoc::kMaxGrid;
                doc.m_kleur[cell].m_crColour = static_cast<std::uint32_t>(cell * 0x010203) & 0xFFFFFF;
                doc.m_vak[cell].m_nType = cell % 3 == 0 ? ToRaw(CellType::SheetReference) : ToRaw(CellType::Speak);
                doc.m_objects[cell].AddTail(new CountedRect(Rect{-200, 150, 200, -150}, draws));
                ++cells;
            }
        doc.m_windowExt = {680, 510};
        doc.m_viewportExt = {640, 480};
    }
    void TearDown() override { view->DestroyWindow(); }

    // Cell (6, 1) (pixels 226..263 by 28..56) holds a thick line running
    // left over the cells (3, 1) to (5, 1), which are drawn before it.
    void AddOverflowingLine()
    {
        auto* line = new CDrawRect(Rect{-2000, 0, 200, 0});
        line->m_nShape = CDrawRect::line;
        line->m_logpen = {vesk::gfx::PS_SOLID, {60, 60}, kOverflowPen};
        doc.m_objects[6 + 1 * CVeskDoc::kMaxGrid].AddTail(line);
    }
    // Cell (8, 4) (pixels 301..339 by 113..141) holds a polygon with a corner
    // in the cell above and to the left, and a caption placed below its
    // object, which lays it out above the position's top edge.
    void AddObjectsReachingOut()
    {
        const int cell = 8 + 4 * CVeskDoc::kMaxGrid;
        auto* poly = new CDrawPoly(Rect{-100, 100, 100, -100});
        poly->AddPoint({-100, -100});
        poly->AddPoint({-900, 700});
        poly->AddPoint({100, 100});
        poly->m_bBrush = true;
        poly->m_logbrush = {vesk::gfx::BS_SOLID, kOverflowPen, 0};
        doc.m_objects[cell].AddTail(poly);
        auto* text = new CDrawText(Rect{-300, 20, 300, -220});
        text->m_nTextPlace = TextPlaceBelow;
        text->m_captionText = "WWWW\nWWWW\nWWWW\nWWWW";
        text->m_textColor = kCaptionColour;
        text->m_logfont.lfHeight = -120;
        doc.m_objects[cell].AddTail(text);
    }

    vesk::gfx::RasterSurface paint(const Region* clip)
    {
        vesk::gfx::RasterSurface surface(640, 480, 0xFFFFFF);
        vesk::RenderView(*view, surface, clip);
        return surface;
    }

    ScopedSheetApp app;
    ScopedSheetViewState state;
    SheetDrawObjHost host;
    ScopedDrawObjHost installHost{host};
    vesk::ScriptedMessageBoxes boxes;
    CVeskDoc doc;
    CVeskView* view = nullptr;
    int draws = 0;
    int cells = 0;
};

// The pixels of `part` that differ from `full` inside `clip`.
int DifferencesInside(const vesk::gfx::RasterSurface& full, const vesk::gfx::RasterSurface& part, const Region& clip)
{
    int n = 0;
    for (int y = 0; y < full.height(); ++y)
        for (int x = 0; x < full.width(); ++x)
            if (clip.PtInRegion(x, y) && full.getPixel(x, y) != part.getPixel(x, y))
                ++n;
    return n;
}

bool HasColour(const vesk::gfx::RasterSurface& s, const Rect& r, std::uint32_t colour)
{
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            if (s.getPixel(x, y) == colour)
                return true;
    return false;
}

TEST_F(SheetPartialPaintTest, RegionGetsTheFullPaintsPixels)
{
    AddOverflowingLine();
    AddObjectsReachingOut();
    const vesk::gfx::RasterSurface full = paint(nullptr);
    // The fixture shows what it is for: the line and the caption over the
    // cells drawn before theirs, the polygon's corner up to cell (7, 3).
    ASSERT_TRUE(HasColour(full, {130, 35, 215, 55}, kOverflowPen));
    ASSERT_TRUE(HasColour(full, {320, 90, 360, 108}, kCaptionColour));
    ASSERT_TRUE(HasColour(full, {285, 75, 315, 108}, kOverflowPen));

    const struct {
        const char* what;
        std::vector<Rect> rects;
    } cases[] = {
        {"a menu at the top left", {{0, 0, 200, 250}}},
        {"across four cells and the grid", {{50, 40, 130, 100}}},
        {"the line's overflow only", {{130, 35, 215, 55}}},
        {"the caption's and the polygon's overflow", {{285, 75, 360, 108}}},
        {"the band and the last cell row", {{300, 400, 500, 480}}},
        {"two pieces", {{0, 0, 30, 20}, {600, 440, 640, 480}}},
        {"one pixel", {{241, 31, 242, 32}}},
    };
    for (const auto& c : cases) {
        Region clip;
        for (const Rect& r : c.rects)
            clip = Region::Combine(clip, Region::FromRect(r), vesk::gfx::RGN_OR);
        const vesk::gfx::RasterSurface part = paint(&clip);
        EXPECT_EQ(DifferencesInside(full, part, clip), 0) << c.what;
    }
}

TEST_F(SheetPartialPaintTest, MenuSizedRegionDrawsOnlyTheCellsNearIt)
{
    (void)paint(nullptr);
    EXPECT_EQ(draws, cells);

    // 200 x 250 pixels over cells of 38 x 28: 6 columns and 9 rows under it,
    // and a neighbour each way whose objects might reach over.
    draws = 0;
    const Region menu = Region::FromRect({0, 0, 200, 250});
    (void)paint(&menu);
    EXPECT_GE(draws, 6 * 9);
    EXPECT_LE(draws, 7 * 10);

    // A cell's objects reaching out keep it drawn.
    AddOverflowingLine();
    draws = 0;
    const Region overflow = Region::FromRect({130, 35, 215, 55});
    const vesk::gfx::RasterSurface full = paint(nullptr);
    const vesk::gfx::RasterSurface part = paint(&overflow);
    EXPECT_EQ(DifferencesInside(full, part, overflow), 0);
}

TEST_F(SheetPartialPaintTest, WithoutAClipEveryCellIsDrawn)
{
    // Also the cells the mapping puts off the surface: what records the
    // drawing (a metafile, a print job) has no surface edge.
    vesk::gfx::RasterSurface small(100, 100, 0xFFFFFF);
    vesk::RenderView(*view, small, nullptr);
    EXPECT_EQ(draws, cells);

    // The image rendered for the device.
    draws = 0;
    std::vector<std::uint8_t> image(sheet_image::ImageBytes(0));
    ASSERT_TRUE(sheet_image::Render(*view, image.data(), image.size(), 0));
    EXPECT_EQ(draws, cells);
}

}  // namespace
