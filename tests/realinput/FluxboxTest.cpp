// The editor under fluxbox, a window manager that places new windows its own
// way: the sheet-check report at start-up and the close question open over
// the middle of the main window, menus work by the mouse with the pointer
// free afterwards, and the result is in the saved sheet.

#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/realinput/UiSession.h"

using namespace realinput;

namespace {


struct FluxboxGroup {
    static constexpr const char* kName = "fluxbox";
    static constexpr const char* kWindowManager = "fluxbox";
    // Only the first sheet: its links to sheets 2 and 3 are reported at start-up.
    static void Prepare(const std::filesystem::path&, const std::filesystem::path& set)
    {
        std::filesystem::remove(set / "set.K02");
        std::filesystem::remove(set / "set.K03");
    }
};

class RealInputFluxbox : public UiGroup<FluxboxGroup> {
protected:
    static void SetUpTestSuite()
    {
        if (std::system("command -v fluxbox > /dev/null 2>&1") != 0)
            return;
        UiGroup<FluxboxGroup>::SetUpTestSuite();
    }
    void SetUp() override
    {
        if (!session_)
            GTEST_SKIP() << "fluxbox is not installed";
        UiGroup<FluxboxGroup>::SetUp();
    }

    // The main window: the largest window of the editor's main title.
    Item MainWindow()
    {
        Item main;
        for (const Item& i : P().FindAll(All({Kind('W'), TitleStarts("Vesk Color")})))
            if (i.w * i.h > main.w * main.h)
                main = i;
        return main;
    }
    // The box is centred on the main window, give or take the frames a window manager adds.
    ::testing::AssertionResult CentredOnMain(const Item& box)
    {
        const Item main = MainWindow();
        if (!main)
            return ::testing::AssertionFailure() << "no main window";
        const int dx = std::abs(box.CentreX() - main.CentreX()), dy = std::abs(box.CentreY() - main.CentreY());
        if (dx <= 30 && dy <= 30)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "box centre " << box.CentreX() << "," << box.CentreY() << ", main window centre "
                                             << main.CentreX() << "," << main.CentreY();
    }
    // The message box comes to rest centred on the main window: the window
    // manager places it first, and the program centres it when it can.
    ::testing::AssertionResult BecomesCentred()
    {
        ::testing::AssertionResult last = ::testing::AssertionFailure() << "no message box";
        WaitUntil([&] {
            const Item box = P().Find(OfClass("QMessageBox"));
            last = box ? CentredOnMain(box) : ::testing::AssertionFailure() << "no message box";
            return static_cast<bool>(last);
        });
        return last;
    }
};

TEST_F(RealInputFluxbox, StartupReportOpensCentredAndAnswersEnter)
{
    // The report shows once, as the editor comes up.
    ASSERT_NO_FATAL_FAILURE(Fresh());
    const Item box = P().WaitFor(OfClass("QMessageBox"), "the sheet-check report at start-up");
    ASSERT_TRUE(box);
    // The main window is maximised by then.
    ASSERT_TRUE(WaitUntil([&] { return MainWindow().w > D().Width() * 3 / 4; })) << "the main window is maximised";
    ASSERT_TRUE(P().WaitFor(All({OfClass("QMessageBox"), Flagged('a')}), "the report with the keyboard"));
    // The box follows the main window as the window manager maximises it.
    EXPECT_TRUE(BecomesCentred());
    EXPECT_TRUE(P().Find(All({OfClass("QLabel"), [](const Item& i) { return i.text.find("Ernstige fouten") != std::string::npos; }})))
        << "the report names the faults";
    D().Key("Return");
    EXPECT_TRUE(P().WaitGone(OfClass("QMessageBox"), "the report after Enter"));
}

TEST_F(RealInputFluxbox, MenuByMouseAndTheCloseQuestionCentred)
{
    // The sample's first cell as the fixture has it, behind the start-up report, answered.
    ASSERT_NO_FATAL_FAILURE(Fresh());
    ASSERT_TRUE(P().WaitFor(All({OfClass("QMessageBox"), Flagged('a')}), "the sheet-check report at start-up"));
    D().Key("Return");
    ASSERT_TRUE(P().WaitGone(OfClass("QMessageBox"), "the report after Enter"));
    ASSERT_EQ(S().ObjectsIn(1, 1, 0), 1);
    S().ClickCell(1, 1, 0);
    EXPECT_TRUE(S().PointerFree("a click on a cell"));
    MenuCommand(D(), P(), "Be&werken", kClearSelection);
    // The window manager keeps windows of its own that count as popups: the menu's entries are asked for.
    EXPECT_TRUE(P().WaitGone(All({Kind('A'), Titled("Be&werken")}), "the menu Bewerken"));
    EXPECT_TRUE(S().PointerFree("a command chosen from the menu bar"));
    S().Save();
    EXPECT_EQ(S().ObjectsIn(1, 1, 0), 0);

    MenuCommand(D(), P(), "&Bestand", kExit);
    ASSERT_TRUE(P().WaitFor(OfClass("QMessageBox"), "the close question"));
    EXPECT_TRUE(BecomesCentred());
    ASSERT_TRUE(P().WaitFor(All({OfClass("QMessageBox"), Flagged('a')}), "the close question with the keyboard"));
    D().Key("Escape");
    EXPECT_TRUE(P().WaitGone(OfClass("QMessageBox"), "the close question after Escape"));
    EXPECT_TRUE(P().Running());
    EXPECT_TRUE(S().PointerFree("the close question"));
}

}  // namespace
