#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QWidget>
#include <filesystem>
#include <string>

#include "editor/document/CVeskDoc.h"
#include "editor/shell/CMainFrame.h"
#include "editor/shell/CSplashWnd.h"
#include "editor/shell/CVeskApp.h"
#include "editor/shell/StartupTimer.h"
#include "editor/shell/tests/CloseEditor.h"
#include "platform/base/MessageBox.h"
#include "platform/ui/DocTemplate.h"
#include "platform/ui/View.h"

using namespace vesk;

namespace {

// The editor as the run command starts it, without a device to look for.
class SampleApp : public CVeskApp {
public:
    int ProbeUsb() override { return 0; }
    bool DetermineComPort(unsigned& port) override
    {
        port = 1;
        return false;
    }
};

// The pixels within `tolerance` of a colour in each channel.
int CountNear(const QImage& image, QRgb colour, int tolerance = 6)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (std::abs(qRed(p) - qRed(colour)) <= tolerance && std::abs(qGreen(p) - qGreen(colour)) <= tolerance &&
                std::abs(qBlue(p) - qBlue(colour)) <= tolerance)
                ++n;
        }
    return n;
}

TEST(VeskColorSample, StartsOnTheSampleSetAndShowsItsFirstSheet)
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

    // The whole set is open, only sheet 1 shown, and the start said nothing.
    EXPECT_EQ(app.Sheet().m_nAantalBladen, 3);
    EXPECT_EQ(app.m_nShownSheets, 1);
    EXPECT_EQ(main.m_wndDisplayBar.Field(1)->GetWindowText(), "1");
    // The sample passes its own sheet checks, so opening it says nothing.
    for (const auto& b : boxes.shown())
        ADD_FAILURE() << b.text.ToUtf8();
    const auto& sheets = app.SheetTemplate()->Documents();
    ASSERT_EQ(sheets.size(), 3u);
    EXPECT_TRUE(sheets[0]->GetFirstView()->IsWindowVisible());
    EXPECT_FALSE(sheets[1]->GetFirstView()->IsWindowVisible());

    const QImage shot = main.GetWidget()->grab().toImage();
    ASSERT_FALSE(shot.isNull());
    std::filesystem::create_directories(VESK_ARTEFACT_DIR);
    EXPECT_TRUE(shot.save(VESK_ARTEFACT_DIR "/veskcolor-sample-set.png", "PNG"));
    // Sheet 1's pale yellow "Hallo" cell and its red rectangle are on screen.
    EXPECT_GT(CountNear(shot, qRgb(255, 255, 192)), 400);
    EXPECT_GT(CountNear(shot, qRgb(230, 60, 60)), 100);

    // Next shows sheet 2 with its own pale blue sheet colour.
    app.OnNextSheet();
    QCoreApplication::processEvents();
    EXPECT_TRUE(sheets[1]->GetFirstView()->IsWindowVisible());
    EXPECT_FALSE(sheets[0]->GetFirstView()->IsWindowVisible());

    CloseEditor(app);
}

}  // namespace
