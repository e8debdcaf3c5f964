#include "devicelink/CProgress.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPixmap>
#include <QWidget>

#include "platform/gfx/RasterSurface.h"
#include "platform/ui/WinApp.h"

namespace {

using namespace vesk::gfx;

// A 200 x 20 control painted into a raster surface on every repaint.
class CProgressTest : public ::testing::Test {
protected:
    CProgressTest()
    {
        bar.SetClientRect({0, 0, 200, 20});
        bar.SetRepaint([this] { bar.Paint(dc); });
        bar.Init();
    }
    RasterSurface surface{200, 20, RGB(1, 2, 3)};
    RasterBackend backend{surface};
    DeviceContext dc{backend};
    CProgress bar;
};

TEST_F(CProgressTest, InitPaintsAnEmptyFramedBar)
{
    EXPECT_EQ(bar.repaints(), 1);
    EXPECT_EQ(bar.percentage(), 0);
    EXPECT_EQ(bar.barColour(), 0x800000u);
    EXPECT_EQ(bar.textRect().right, 240);
    EXPECT_EQ(surface.getPixel(0, 5), RGB(128, 128, 128));   // grey left edge
    EXPECT_EQ(surface.getPixel(100, 0), RGB(128, 128, 128)); // grey top edge
    EXPECT_EQ(surface.getPixel(199, 5), RGB(255, 255, 255)); // white right edge
    EXPECT_EQ(surface.getPixel(100, 19), RGB(255, 255, 255));
    EXPECT_EQ(surface.getPixel(100, 10), RGB(1, 2, 3));      // nothing filled yet
}

TEST_F(CProgressTest, ControlRepaintsOnlyOnAChangedPercentage)
{
    const COLORREF blue = RGB(0, 0, 255);
    bar.Control(50, 100, blue);
    EXPECT_EQ(bar.repaints(), 2);
    EXPECT_EQ(bar.barRect().right, 2 + 196 / 2);
    EXPECT_EQ(surface.getPixel(50, 10), blue);
    EXPECT_EQ(surface.getPixel(150, 10), RGB(1, 2, 3));

    bar.Control(50, 100, RGB(255, 0, 0));
    EXPECT_EQ(bar.repaints(), 2);                   // same percentage
    EXPECT_EQ(bar.barColour(), RGB(255, 0, 0));     // but the colour is kept
    EXPECT_EQ(surface.getPixel(50, 10), blue);
}

TEST_F(CProgressTest, PercentageRules)
{
    struct Case {
        int position, range, percentage;
    };
    const Case cases[] = {
        {150, 100, 100}, {-1, 100, 100}, {1, 3, 33}, {5, 0, 100}, {5, -4, 100},
        {30'000'000, 60'000'000, 50},  // would overflow in 32 bits
        {0, 100, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.position) + "/" + std::to_string(c.range));
        bar.Control(c.position, c.range, 0);
        EXPECT_EQ(bar.percentage(), c.percentage);
    }
}

TEST_F(CProgressTest, ResetFillsTheFaceColourAndLeavesZero)
{
    bar.Control(30, 100, RGB(0, 0, 255));
    int before = bar.repaints();
    bar.Reset();
    EXPECT_EQ(bar.repaints(), before + 1);
    EXPECT_EQ(bar.percentage(), 0);
    EXPECT_EQ(surface.getPixel(150, 10), CProgress::ButtonFace());
    bar.Control(0, 100, RGB(0, 0, 255));
    EXPECT_EQ(bar.repaints(), before + 1);  // 0 again: no repaint
}

// As a real control on a widget: it takes the widget's size and paints it.
TEST(CProgressWindowTest, PaintsItsWidget)
{
    vesk::EnsureUiApplication();
    QWidget widget;
    widget.resize(120, 16);
    CProgress bar;
    bar.Attach(&widget);
    bar.Init();
    EXPECT_EQ(bar.barRect().bottom, 14);
    bar.Control(75, 100, RGB(0, 128, 0));
    EXPECT_EQ(bar.barRect().right, 2 + 116 * 3 / 4);
    QImage image = widget.grab().toImage();
    EXPECT_EQ(image.pixelColor(40, 8), QColor(0, 128, 0));
    EXPECT_EQ(image.pixelColor(0, 8), QColor(128, 128, 128));
    EXPECT_EQ(image.pixelColor(119, 8), QColor(255, 255, 255));
    bar.Detach();
}

// Height in pixels of the black ink in a surface (the text of the bar).
int InkHeight(const RasterSurface& s)
{
    int top = -1, bottom = -1;
    for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x)
            if (s.getPixel(x, y) == RGB(0, 0, 0)) {
                if (top < 0)
                    top = y;
                bottom = y;
            }
    return top < 0 ? 0 : bottom - top + 1;
}

// On a window the percentage is written in the window's own font: a large
// font on the control gives tall text, a small one short text.
TEST(CProgressWindowTest, TextTakesTheWindowsFont)
{
    vesk::EnsureUiApplication();
    auto inkWithFont = [](int height) {
        QWidget widget;
        widget.resize(200, 40);
        CProgress bar;
        bar.Attach(&widget);
        vesk::gfx::LOGFONT lf;
        lf.lfHeight = -height;
        lf.lfFaceName = "Arial";
        bar.SetFont(lf);
        bar.Init();
        bar.Control(100, 100, RGB(255, 255, 255));
        // The text ends 40 pixels right of the control, so paint it wider.
        RasterSurface surface{260, 40, RGB(255, 255, 255)};
        RasterBackend backend{surface};
        DeviceContext dc{backend};
        bar.Paint(dc);
        bar.Detach();
        return InkHeight(surface);
    };
    const int small = inkWithFont(8);
    const int large = inkWithFont(30);
    EXPECT_GT(small, 0);
    EXPECT_LE(small, 9);
    EXPECT_GE(large, 18);
}

}  // namespace
