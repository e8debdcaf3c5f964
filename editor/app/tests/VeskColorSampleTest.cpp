#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QWidget>
#include <filesystem>
#include <string>

#include "editor/app/tests/SampleSetApp.h"
#include "editor/document/CVeskDoc.h"
#include "platform/ui/DocTemplate.h"
#include "platform/ui/View.h"
#include "testing/EventLoopWait.h"

using namespace vesk;

namespace {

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

class VeskColorSample : public SampleSetApp {};

TEST_F(VeskColorSample, StartsOnTheSampleSetAndShowsItsFirstSheet)
{
    ASSERT_NO_FATAL_FAILURE(Start(sample.base(), Window::Placed, Idle::Settled));
    CMainFrame& main = *app.MainFrame();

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
    auto shown = [&](int n) { return sheets[static_cast<size_t>(n - 1)]->GetFirstView()->IsWindowVisible() != FALSE; };
    vesk::test::ProcessEventsUntil([&] { return shown(2) && !shown(1); });
    EXPECT_TRUE(shown(2));
    EXPECT_FALSE(shown(1));
}

}  // namespace
