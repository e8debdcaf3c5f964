// The drawing exports' frame: device units, a normalised rectangle, flags to
// modifiers, and the context handed back as it came.

#include <gtest/gtest.h>

#include "platform/gfx/RasterSurface.h"
#include "symboldb/framework/DrawExport.h"

using namespace vesk;
using namespace vesk::glarvin;

TEST(DrawExport, LometricRectangleIsDrawnInDeviceUnitsAndTheContextComesBack)
{
    gfx::RasterSurface surface(400, 300);
    gfx::RasterBackend backend(surface);
    gfx::DeviceContext dc(backend);
    dc.SetMapMode(gfx::MM_LOMETRIC);
    dc.SetWindowOrg(10, 20);
    const int depth = dc.SaveDepth();

    gfx::Point expected[2] = {{100, -100}, {500, -300}};
    dc.LPtoDP(expected, 2);
    TRect seen;
    int modeInside = 0;
    // Given right to left and bottom to top: drawn as its normal form.
    const auto result = DrawInDeviceUnits(dc, 500, -300, 100, -100, true, [&](TCanvas& canvas, const TRect& r) {
        seen = r;
        modeInside = canvas.Handle().GetMapMode();
        return true;
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(modeInside, gfx::MM_TEXT);
    EXPECT_EQ(seen, (TRect{std::min(expected[0].x, expected[1].x), std::min(expected[0].y, expected[1].y),
                           std::max(expected[0].x, expected[1].x), std::max(expected[0].y, expected[1].y)}));
    EXPECT_EQ(dc.GetMapMode(), gfx::MM_LOMETRIC);
    EXPECT_EQ(dc.SaveDepth(), depth);
    gfx::Point origin{0, 0};
    dc.DPtoLP(&origin, 1);
    EXPECT_EQ(origin.x, 10);

    // Nothing drawn answers 1; a drawing that raises still hands the context back.
    EXPECT_EQ(DrawInDeviceUnits(dc, 0, 0, 10, 10, false, [](TCanvas&, const TRect&) { return false; }), 1);
    EXPECT_THROW(DrawInDeviceUnits(dc, 0, 0, 10, 10, true, [](TCanvas&, const TRect&) -> bool { throw std::runtime_error("x"); }),
                 std::runtime_error);
    EXPECT_EQ(dc.GetMapMode(), gfx::MM_LOMETRIC);
    EXPECT_EQ(dc.SaveDepth(), depth);
}

TEST(DrawExport, FlagsChooseModifiers)
{
    const TModifiers both = ModifiersOfFlags(3 | 8);
    EXPECT_TRUE(both.Has(5));
    EXPECT_TRUE(both.Has(7));
    EXPECT_FALSE(both.Has(3));
    EXPECT_TRUE(ModifiersOfFlags(0).Empty());
}

TEST(DrawExport, DataTypesAsTheExportReportsThem)
{
    const int expected[] = {0, 0, 1, 2, 3, 4, 5, 6, 0, 0};
    for (int kind = 0; kind < 10; ++kind)
        EXPECT_EQ(ExportedDataType(static_cast<std::uint8_t>(kind)), expected[kind]) << kind;
    EXPECT_EQ(ExportedDataType(255), 0);
}
