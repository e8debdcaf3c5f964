// The sample set's sheets painted in parts, as when a menu or a dialog closes
// over them: inside each part the same pixels as the whole sheet painted.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <filesystem>
#include <string>
#include <vector>

#include "editor/shell/CMainFrame.h"
#include "editor/shell/CSplashWnd.h"
#include "editor/shell/CVeskApp.h"
#include "editor/shell/StartupTimer.h"
#include "editor/shell/tests/CloseEditor.h"
#include "platform/base/MessageBox.h"
#include "platform/gfx/RasterSurface.h"
#include "platform/gfx/Region.h"
#include "platform/ui/DocTemplate.h"
#include "platform/ui/Document.h"
#include "platform/ui/View.h"

using namespace vesk;

namespace {

class SampleApp : public CVeskApp {
public:
    int ProbeUsb() override { return 0; }
    bool DetermineComPort(unsigned& port) override
    {
        port = 1;
        return false;
    }
};

int DifferencesInside(const gfx::RasterSurface& full, const gfx::RasterSurface& part, const gfx::Region& clip)
{
    int n = 0;
    for (int y = 0; y < full.height(); ++y)
        for (int x = 0; x < full.width(); ++x)
            if (clip.PtInRegion(x, y) && full.getPixel(x, y) != part.getPixel(x, y))
                ++n;
    return n;
}

TEST(SamplePartialPaint, EveryPartOfEverySheetMatchesTheWholeSheet)
{
    const std::string base = VESK_SAMPLE_SET;
    ASSERT_TRUE(std::filesystem::exists(base + ".K01")) << "the build writes the sample set first";
    EnsureUiApplication();
    startup_timer::Reset();
    CSplashWnd::Enable(false);
    ScriptedMessageBoxes boxes;
    SampleApp app;
    app.SetCommandLine({base});
    ASSERT_TRUE(app.InitInstance());
    if (CSplashWnd* splash = CSplashWnd::Current())
        splash->Hide();
    CMainFrame& main = *app.MainFrame();
    main.MoveWindow(0, 0, 1024, 768);
    for (int i = 0; i < 3; ++i) {
        app.OnIdle(0);
        main.OnIdleUpdateCmdUI();
        QCoreApplication::processEvents();
    }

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
    CloseEditor(app);
}

}  // namespace
