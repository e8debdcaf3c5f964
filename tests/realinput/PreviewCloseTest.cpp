// The print preview ended every way it can end: by a print that the queue
// keeps waiting (a stopped printer, told in a message box), by "Sluiten", by
// Escape and by the window manager's close. Each time the editor's window is
// the active one afterwards and takes the keys: the next preview and the
// next print are started by keys alone, and every print reaches the queue.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "testing/PrivateCupsServer.h"
#include "tests/realinput/UiSession.h"

using namespace realinput;

namespace {

constexpr const char* kStopped = "kantoor";
constexpr const char* kWaitingNotice = "De afdrukopdracht wacht in de wachtrij van printer \"kantoor\"";

struct PreviewCloseGroup {
    static constexpr const char* kName = "preview-close";
    static constexpr const char* kWindowManager = "openbox";
    static void Prepare(const std::filesystem::path&, const std::filesystem::path&) {}
};

Match ActivePrintDialog() { return All({Kind('W'), OfClass("QPrintDialog"), Titled("Afdrukken"), Flagged('a')}); }
Match StartsWith(const std::string& text)
{
    return [text](const Item& i) { return i.text.rfind(text, 0) == 0; };
}
// The editor's main window has the keyboard: the window manager says so, and
// so does the editor.
Match ActiveMainWindow() { return All({Kind('W'), OfClass("QMainWindow"), TitleStarts("Vesk Color"), Flagged('a')}); }

// The server lives as long as the group's editor, which prints to it; its
// one printer, the default, is stopped, so that every job waits in its queue.
class RealInputPreviewClose : public UiGroup<PreviewCloseGroup> {
protected:
    static void SetUpTestSuite()
    {
        cups_ = new vesk::test::PrivateCupsServer;
        setUp_ = cups_->Error();
        if (setUp_.empty())
            setUp_ = cups_->AddQueue(kStopped);
        if (setUp_.empty())
            setUp_ = cups_->SetDefault(kStopped);
        if (setUp_.empty())
            setUp_ = cups_->StopPrinter(kStopped, "papier vast");
        UiGroup<PreviewCloseGroup>::SetUpTestSuite();
    }
    static void TearDownTestSuite()
    {
        UiGroup<PreviewCloseGroup>::TearDownTestSuite();
        delete cups_;
        cups_ = nullptr;
    }
    void SetUp() override
    {
        ASSERT_EQ(setUp_, "") << "the print server (cupsd) must start, with a stopped printer, for this test";
        UiGroup<PreviewCloseGroup>::SetUp();
    }

    ::testing::AssertionResult EditorTakesKeys(const std::string& after)
    {
        if (!P().WaitGone(InPreview(), "the preview after " + after))
            return ::testing::AssertionFailure() << "the preview stays after " << after;
        if (!WaitUntil([&] { return D().ActiveWindowTitle().rfind("Vesk Color", 0) == 0 && P().Find(ActiveMainWindow()); }))
            return ::testing::AssertionFailure() << "after " << after << " the active window is \"" << D().ActiveWindowTitle()
                                                 << "\", not the editor's";
        return S().InputFree(after);
    }
    // "Afdrukvoorbeeld" from the menu "Bestand" by Alt+B and its letter.
    void OpenPreviewByKeys()
    {
        D().Key("alt+b");
        ASSERT_TRUE(S().PopupShows(true)) << "Alt+B opened no menu";
        D().Key("k");
        ASSERT_TRUE(P().WaitFor(ActivePreview(), "the preview by Alt+B, K"));
    }
    // Alt+A, then Enter in the print dialog, proposed on the stopped printer,
    // and Enter on the box that tells the job waits.
    void PrintByKeys()
    {
        D().Key("alt+a");
        ASSERT_TRUE(P().WaitFor(ActivePrintDialog(), "the print dialog by Alt+A"));
        D().Key("Return");
        ASSERT_TRUE(P().WaitGone(OfClass("QPrintDialog"), "the print dialog after Enter"));
        ASSERT_TRUE(P().WaitFor(All({OfClass("QLabel"), StartsWith(kWaitingNotice)}), "the notice that the job waits"));
        ASSERT_TRUE(P().WaitFor(ActiveBox(), "the notice with the keyboard"));
        D().Key("Return");
        ASSERT_TRUE(P().WaitGone(Box(), "the notice after Enter"));
    }

    static inline vesk::test::PrivateCupsServer* cups_ = nullptr;
    static inline std::string setUp_;
};

TEST_F(RealInputPreviewClose, APrintToAStoppedPrinterLeavesTheKeysWithTheEditorTenTimesOver)
{
    const int before = cups_->QueuedJobs(kStopped);
    for (int round = 1; round <= 10; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        ASSERT_NO_FATAL_FAILURE(OpenPreviewByKeys());
        ASSERT_NO_FATAL_FAILURE(PrintByKeys());
        ASSERT_TRUE(EditorTakesKeys("a print that waits in the queue"));
        EXPECT_TRUE(WaitUntil([&] { return cups_->QueuedJobs(kStopped) == before + round; }))
            << cups_->QueuedJobs(kStopped) - before << " jobs in the queue";
    }
    // For people to look at: the editor active again after the last print.
    D().Screenshot("preview-closed-after-print");
    ASSERT_TRUE(P().Running()) << "the editor ended";
}

TEST_F(RealInputPreviewClose, EveryOtherWayOfClosingLeavesTheKeysWithTheEditor)
{
    const struct {
        const char* how;
        std::function<void(Display&)> close;
    } ways[] = {
        {"Sluiten by Alt+S", [](Display& d) { d.Key("alt+s"); }},
        {"Escape", [](Display& d) { d.Key("Escape"); }},
        {"the window manager's close", [](Display& d) { ASSERT_TRUE(d.CloseWindow("Afdrukvoorbeeld")); }},
    };
    for (int round = 0; round < 2; ++round)
        for (const auto& w : ways) {
            SCOPED_TRACE(std::string(w.how) + ", round " + std::to_string(round));
            ASSERT_NO_FATAL_FAILURE(OpenPreviewByKeys());
            ASSERT_NO_FATAL_FAILURE(w.close(D()));
            ASSERT_TRUE(EditorTakesKeys(w.how));
        }
    // And a print after them all still goes by keys.
    const int before = cups_->QueuedJobs(kStopped);
    ASSERT_NO_FATAL_FAILURE(OpenPreviewByKeys());
    ASSERT_NO_FATAL_FAILURE(PrintByKeys());
    ASSERT_TRUE(EditorTakesKeys("a print that waits in the queue"));
    EXPECT_TRUE(WaitUntil([&] { return cups_->QueuedJobs(kStopped) == before + 1; }));
}

}  // namespace
