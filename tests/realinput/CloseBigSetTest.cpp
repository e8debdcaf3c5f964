// A set of 120 sheets closed by the keyboard and by the mouse: the command
// destroys every sheet window while the key or the click that gave it is
// still on its way (a key's release comes after the windows went). The
// editor goes on running, takes input and opens the set again. The same for a
// library window closed by Ctrl+W; and "Afsluiten" ends the editor cleanly.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "tests/realinput/UiSession.h"

using namespace realinput;

namespace {

constexpr int kBigSetSheets = 120;
constexpr int kClose = 57602;   // "Sluiten"
constexpr int kRecent = 57616;  // the first recent set

std::string SheetFile(int n) { return n < 10 ? "set.K0" + std::to_string(n) : "set.K" + std::to_string(n); }
std::string SheetTitle(int n) { return "Vesk Color - Blad: " + std::to_string(n); }

// The sample's three sheets over and over, opened with "Toon alles" on, and
// a library made of the first.
struct BigSet {
    static constexpr const char* kName = "bigset";
    static constexpr const char* kWindowManager = "openbox";
    static void Prepare(const std::filesystem::path& home, const std::filesystem::path& set)
    {
        for (int n = 4; n <= kBigSetSheets; ++n)
            std::filesystem::copy_file(set / SheetFile((n - 1) % 3 + 1), set / SheetFile(n),
                                       std::filesystem::copy_options::overwrite_existing);
        WriteEditorProfile(home, "Toontoolbar", "allesweergeven", "YES");
        const std::filesystem::path library = set.parent_path() / "bibliotheek";
        std::filesystem::create_directories(library);
        SavedSheet first(set / "set.K01");
        ASSERT_TRUE(first.Opened());
        ASSERT_TRUE(first.Doc().SaveAsLibrary(vesk::CString((library / "Voorbeeld.zvl").string())).ok());
        WriteEditorProfile(home, "Default", "libpathCW", library.string() + "/");
    }
};

class CloseBigSet : public UiGroup<BigSet> {
protected:
    bool Checked(int id) { return P().WaitFor(All({OfClass("QCheckBox"), WithId(id)}), "a check box of the display bar").Has('c'); }
    void Check(int id, bool on)
    {
        const Match box = All({OfClass("QCheckBox"), WithId(id)});
        if (Checked(id) != on) {
            ASSERT_TRUE(P().ClickOn(box, "the check box " + std::to_string(id)));
        }
        ASSERT_TRUE(WaitUntil([&] { return Checked(id) == on; }));
    }
    // The set is open: the first sheet has its window, and so has the last
    // one while "Toon alles" is on.
    ::testing::AssertionResult SetOpen()
    {
        if (!P().WaitFor(All({OfView("CVeskView"), Titled(SheetTitle(1))}), "the first sheet"))
            return ::testing::AssertionFailure() << "the set is not open";
        if (Checked(kShowAll) && !P().WaitFor(All({OfView("CVeskView"), Titled(SheetTitle(kBigSetSheets))}), "the last sheet"))
            return ::testing::AssertionFailure() << "the set is open without its last sheet";
        return ::testing::AssertionSuccess();
    }
    // A click in a view: its window is the active one and the view has the keyboard.
    void ClickInto(const Match& view, const std::string& what)
    {
        EXPECT_TRUE(S().InputFree("the step before a click into " + what));
        ASSERT_TRUE(P().ClickOn(OnClientOf(view), what));
        ASSERT_TRUE(WaitUntil([&] { return static_cast<bool>(P().Find(All({view, Flagged('f')}))); })) << what << " has no keyboard";
        EXPECT_TRUE(S().InputFree("a click into " + what));
    }
    // The editor still runs once the windows have gone, and it takes input.
    void ExpectRunning(const std::string& after, const Match& gone)
    {
        ASSERT_TRUE(WaitUntil([&] { return !P().Running() || !P().Find(gone); })) << "the windows stay after " << after;
        P().Settle();
        ASSERT_TRUE(P().Running()) << "the editor ended after " << after;
        EXPECT_TRUE(S().InputFree(after));
    }
    // A library chosen in the main window's box opens its window.
    void OpenLibrary()
    {
        ASSERT_TRUE(P().ClickOn(All({OfClass("QComboBox"), WithId(kLibraryBox)}), "the library box"));
        ASSERT_TRUE(P().ClickOn(All({Kind('I'), WithText("Voorbeeld")}), "the library Voorbeeld in the list"));
        ASSERT_TRUE(P().WaitFor(LibraryView(), "the library window"));
    }
    static Match LibraryView() { return All({OfView("CVeskVlib"), TitleStarts("Bibliotheek: ")}); }
    Editor& editor() { return S().E(); }
};

// Each way closes the whole set while the key or click that asked for it is
// still being handled; after each, the Bestand menu's first recent set, chosen
// by the mouse, opens it again.
TEST_F(CloseBigSet, EveryWayOfClosingTheSetLeavesTheEditorRunning)
{
    ASSERT_TRUE(SetOpen());
    const auto byMenuKeys = [&] {
        D().Key("alt+b");
        ASSERT_TRUE(S().PopupShows(true)) << "Alt+B opens Bestand";
        ASSERT_TRUE(P().WaitFor(All({Kind('A'), Titled("&Bestand"), WithId(kClose)}), "Sluiten in the menu"));
        // S held until the menu has gone and its command runs, as a person
        // lets go of the key: the release comes while the windows go.
        D().KeyDown("s");
        EXPECT_TRUE(S().PopupShows(false));
        D().KeyUp("s");
    };
    // A drawing window opened leaves the set changed: closing asks whether to
    // save first, and the close goes on once "Nee" is pressed. That key too is
    // let go only after the question has gone.
    const auto byMenuKeysNotSaving = [&] {
        ASSERT_NO_FATAL_FAILURE(byMenuKeys());
        ASSERT_TRUE(P().WaitFor(All({OfClass("QMessageBox"), Flagged('a')}), "the question whether to save"));
        D().KeyDown("n");
        EXPECT_TRUE(P().WaitGone(OfClass("QMessageBox"), "the question after Nee"));
        D().KeyUp("n");
    };
    const struct {
        const char* what;
        bool showAll, sideBySide;
        int sheet;     // the sheet clicked into first
        bool drawing;  // then its first cell's drawing window opened and clicked into
        std::function<void()> close;
    } ways[] = {
        {"Alt+B, S with Toon alles", true, false, kBigSetSheets, false, byMenuKeys},
        {"Alt+B, S with Toon alles and Toon naast elkaar", true, true, kBigSetSheets, false, byMenuKeys},
        {"Alt+B, S in the drawing window", true, false, kBigSetSheets, true, byMenuKeysNotSaving},
        {"Bestand, Sluiten by the mouse", true, false, kBigSetSheets, false, [&] { MenuCommand(D(), P(), "&Bestand", kClose); }},
        // Without "Toon alles" one sheet is shown: closing its window closes the set.
        {"Ctrl+W in the one sheet shown", false, false, 1, false, [&] { D().Key("ctrl+w"); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.what);
        ASSERT_NO_FATAL_FAILURE(Check(kShowAll, way.showAll));
        ASSERT_NO_FATAL_FAILURE(Check(kShowSideBySide, way.sideBySide));
        ASSERT_TRUE(SetOpen());
        const Match sheet = All({OfView("CVeskView"), Titled(SheetTitle(way.sheet))});
        ASSERT_NO_FATAL_FAILURE(ClickInto(sheet, "sheet " + std::to_string(way.sheet)));
        if (way.drawing) {
            // A double click on a cell opens its drawing window.
            const Item view = P().WaitFor(sheet, "the sheet");
            const Point cell = CellCentre(P().ClientOf(view), SavedSheet(editor().folder / SheetFile(way.sheet)).Layout(), 0, 0);
            D().DoubleClick(cell.x, cell.y);
            ASSERT_NO_FATAL_FAILURE(ClickInto(All({OfView("CVeskVtek"), Titled("Tekening Bewerken")}), "the drawing window"));
        }
        ASSERT_NO_FATAL_FAILURE(way.close());
        ASSERT_NO_FATAL_FAILURE(ExpectRunning(way.what, [](const Item& i) { return i.view == "CVeskView" || i.view == "CVeskVtek"; }));
        MenuCommand(D(), P(), "&Bestand", kRecent);
        EXPECT_TRUE(SetOpen()) << "opened again after " << way.what;
        EXPECT_TRUE(S().PopupShows(false));
    }
}

// Ctrl+W in a library window closes it with its view while the key is on its way.
TEST_F(CloseBigSet, ALibraryWindowClosedByTheKeyboardLeavesTheEditorRunning)
{
    ASSERT_TRUE(SetOpen());
    ASSERT_NO_FATAL_FAILURE(OpenLibrary());
    ASSERT_NO_FATAL_FAILURE(ClickInto(LibraryView(), "the library window"));
    D().Key("ctrl+w");
    ASSERT_NO_FATAL_FAILURE(ExpectRunning("Ctrl+W in the library window", LibraryView()));
    EXPECT_TRUE(SetOpen()) << "the set stays";
    ASSERT_NO_FATAL_FAILURE(OpenLibrary()) << "the library opens again";
}

// The program ends by its own command, not by a crash (a case after this one
// starts the editor again).
TEST_F(CloseBigSet, AfsluitenEndsTheEditorCleanly)
{
    ASSERT_TRUE(SetOpen());
    D().Key("alt+b");
    ASSERT_TRUE(S().PopupShows(true));
    ASSERT_TRUE(P().WaitFor(All({Kind('A'), Titled("&Bestand"), WithId(kExit)}), "Afsluiten in the menu"));
    D().Key("f");
    ASSERT_TRUE(P().WaitFor(All({OfClass("QMessageBox"), Flagged('a')}), "the close question"));
    D().Key("Return");
    ASSERT_TRUE(WaitUntil([&] { return !P().Running(); })) << "the editor ends";
    // Not by a signal, and (in a build with the address checker) without a
    // report of memory used after it was freed. The leaks the checker may
    // note at the exit, of the system's libraries, are no matter here.
    EXPECT_LT(P().ExitCode(), 128) << "the editor " << P().HowItEnded();
    std::ifstream log(D().OutputDir() / "editor.log");
    const std::string output((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    EXPECT_EQ(output.find("ERROR: AddressSanitizer"), std::string::npos) << output;
}

}  // namespace
