// The sample set's sheets painted in parts, as when a menu or a dialog closes
// over them: inside each part the same pixels as the whole sheet painted.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/app/tests/SampleSetApp.h"
#include "platform/gfx/RasterSurface.h"
#include "platform/gfx/Region.h"
#include "platform/ui/DocTemplate.h"
#include "platform/ui/Document.h"
#include "platform/ui/View.h"

using namespace vesk;

namespace {

int DifferencesInside(const gfx::RasterSurface& full, const gfx::RasterSurface& part, const gfx::Region& clip)
{
    int n = 0;
    for (int y = 0; y < full.height(); ++y)
        for (int x = 0; x < full.width(); ++x)
            if (clip.PtInRegion(x, y) && full.getPixel(x, y) != part.getPixel(x, y))
                ++n;
    return n;
}

class SamplePartialPaint : public SampleSetApp {};

TEST_F(SamplePartialPaint, EveryPartOfEverySheetMatchesTheWholeSheet)
{
    ASSERT_NO_FATAL_FAILURE(Start(sample.base(), Window::Placed, Idle::Settled));

    // A menu at the top left, one across cells, two pieces at once, and the
    // sheet in tiles.
    std::vector<std::pair<std::string, gfx::Region>> parts;
    parts.emplace_back("menu", gfx::Region::FromRect({0, 0, 200, 250}));
    parts.emplace_back("across cells", gfx::Region::FromRect({150, 100, 330, 290}));
    parts.emplace_back("two pieces", gfx::Region::Combine(gfx::Region::FromRect({10, 300, 90, 420}),
                                                          gfx::Region::FromRect({500, 20, 630, 60}), gfx::RGN_OR));
    for (int y = 0; y < 480; y += 120)
        for (int x = 0; x < 640; x += 160)
            parts.emplace_back("tile " + std::to_string(x) + "," + std::to_string(y),
                               gfx::Region::FromRect({x, y, x + 160, y + 120}));

    const auto& sheets = app.SheetTemplate()->Documents();
    ASSERT_EQ(sheets.size(), 3u);
    for (std::size_t s = 0; s < sheets.size(); ++s) {
        CView& view = *sheets[s]->GetFirstView();
        gfx::RasterSurface full(640, 480);
        RenderView(view, full, nullptr);
        for (const auto& [what, clip] : parts) {
            gfx::RasterSurface part(640, 480);
            RenderView(view, part, &clip);
            EXPECT_EQ(DifferencesInside(full, part, clip), 0) << "sheet " << s + 1 << ", " << what;
        }
    }
}

}  // namespace
