/*
 * Checks what the editor does from its start to its first work: the order of the steps, stored
 * settings, failures, status panes, command states, idle work, dropped files, the command line and
 * the library list. The StartupTest cases set arguments, profile entries or fields of the test
 * application first, call Start(), and then drive the application and main frame directly.
 * StartupSteps() is the log many of them share; it goes on growing after the start, so its last
 * entries also tell what a later drop or choice did. The CommandLine cases use the parser alone
 * and start nothing.
 */
#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QImage>
#include <QLineEdit>
#include <QMainWindow>
#include <QTest>
#include <QWidget>
#include <algorithm>
#include <filesystem>
#include <fstream>

#include "editor/shell/CCommandline.h"
#include "editor/shell/EditorIds.h"
#include "editor/shell/tests/AppFixture.h"
#include "platform/base/Clock.h"
#include "platform/base/StringTable.h"
#include "platform/ui/ControlBars.h"
#include "platform/ui/DocTemplate.h"
#include "testing/ScopedTempDir.h"

using namespace vesk;
using namespace editor_ids;

namespace {

// Gives the index of the first equal step, or -1 when there is none, since 0 is a valid place.
std::ptrdiff_t Position(const std::vector<std::string>& steps, const std::string& step)
{
    auto it = std::find(steps.begin(), steps.end(), step);
    return it == steps.end() ? -1 : it - steps.begin();
}

// Adds nothing to AppFixture; it gives these tests a suite name of their own.
class StartupTest : public AppFixture {};

TEST_F(StartupTest, StartsInItsFixedOrder)
{
    // Both values must be set before Start(). The path adds the steps that open a set, and the
    // depth of 8 brings up the monitor message, which starts with other depths do not show.
    args = {"/tmp/bladen/Mijn set"};
    app.depth = 8;
    ASSERT_TRUE(Start());
    const std::vector<std::string>& steps = app.StartupSteps();
    // The fixed steps, in order.
    std::vector<std::string> fixed;
    // rfind with position 0 looks only at the beginning of the string. Steps whose text varies,
    // such as a buffer size or a path, are left out here, so that the rest can be compared with
    // one fixed list.
    for (const std::string& s : steps)
        if (s.rfind("alloc", 0) != 0 && s.rfind("open set", 0) != 0 && s.rfind("not yet", 0) != 0)
            fixed.push_back(s);
    // A message box is logged as "box " and the first 20 characters of its text, which is why "De
    // monitor staat ing" breaks off inside a word. A new fixed step in the start has to be added
    // here at its place.
    const std::vector<std::string> order = {
        "common controls", "ole", "ole init", "control container", "registry key", "recent files", "splash enabled",
        "library folder", "templates", "main frame", "dropped files", "command line", "shell open", "idle pass", "main frame shown",
        "font", "start values", "ir check", "settings", "box De monitor staat ing", "screen depth", "usb probe", "usb",
        "transfer buffers", "command-line set",
    };
    EXPECT_EQ(fixed, order);
    // The buffers in the order 1, 2, 4, 5, 3; the named set opens last.
    const std::ptrdiff_t first = Position(steps, "alloc " + std::to_string(CVeskApp::kImageBufferSize));
    // Position gives -1 for a missing step; stopping here keeps the offsets below from being
    // counted from a false place.
    ASSERT_GE(first, 0);
    EXPECT_EQ(steps[static_cast<size_t>(first + 1)], "alloc " + std::to_string(CVeskApp::kDataBufferSize));
    // Buffer 3 is the last of the five, so it stands four places after buffer 1.
    EXPECT_EQ(steps[static_cast<size_t>(first + 4)], "alloc " + std::to_string(CVeskApp::kBuffer3Size));
    EXPECT_EQ(steps.back(), "command-line set");
    EXPECT_EQ(steps[steps.size() - 2], "open set /tmp/bladen/Mijn set");
    EXPECT_EQ(app.Sheet().m_strBaseName, "/tmp/bladen/Mijn set");

    // Start values.
    EXPECT_EQ(app.m_nMaxBladen, 120);
    EXPECT_EQ(app.Sheet().m_nWriteVersion, 7);
    EXPECT_TRUE(app.m_bNoLibraryRect);
    EXPECT_EQ(app.m_nSheetShowCmd, SW_SHOW);
    EXPECT_TRUE(app.m_bSelectFollowsActivation);
    EXPECT_EQ(app.m_embeddedSize.cx, 40);
    EXPECT_EQ(app.Sheet().m_strPlaceState[122], " is vrij");
    // Maximised whatever the program was started with.
    EXPECT_TRUE(Main().IsZoomed());
    // The default font was written at this first start and read back.
    EXPECT_EQ(app.Sheet().m_lfFont.lfHeight, -107);
    EXPECT_EQ(app.Sheet().m_lfFont.lfFaceName, "Arial");
}

TEST_F(StartupTest, StoredSettingsTakeEffectAtStartAndNothingIsWrittenAtExit)
{
    // The entries are written before Start(), because the start is what reads them.
    Profile p(Profile::kEditorProfileName);
    ASSERT_TRUE(p.WriteProfileString("Toontoolbar", "allesweergeven", "YES").ok());
    // Case counts: "YES" above turns its setting on, while "yes" here leaves side by side off.
    ASSERT_TRUE(p.WriteProfileString("Toontoolbar", "naastweergeven", "yes").ok());
    ASSERT_TRUE(p.WriteProfileString("flags", "info", "Y").ok());
    ASSERT_TRUE(p.WriteProfileString("flags", "allegegevens", "YES").ok());
    ASSERT_TRUE(p.WriteProfileString("tekst", "plaatsen", "BOTTOM").ok());
    ASSERT_TRUE(p.WriteProfileString("tekst", "schalen", "YES").ok());
    ASSERT_TRUE(p.WriteProfileString("Default", "savepath", "/tmp/bladen").ok());
    ASSERT_TRUE(p.WriteProfileInt("Font", "Height", -60).ok());
    ASSERT_TRUE(p.WriteProfileString("Font", "FaceName", "Liberation Mono").ok());
    ASSERT_TRUE(p.WriteProfileInt("Font", "FontColor", 0xFF).ok());
    ASSERT_TRUE(Start());
    EXPECT_TRUE(app.m_bShowAll);
    EXPECT_TRUE(Main().m_wndDisplayBar.IsChecked(IDC_TOON_ALLES));
    EXPECT_FALSE(app.m_bSideBySide);
    EXPECT_FALSE(Main().m_wndDisplayBar.IsChecked(IDC_TOON_NAAST));
    EXPECT_TRUE(app.Sheet().m_bCellInfo);
    EXPECT_FALSE(app.ViewState().m_bAllData);  // "flags" takes "Y" only
    EXPECT_EQ(app.Sheet().m_nTextPlace, 0x40);
    EXPECT_TRUE(app.Sheet().m_bScaleText);
    EXPECT_EQ(app.m_strDialogFolder, "/tmp/bladen");
    EXPECT_EQ(app.Sheet().m_lfFont.lfHeight, -60);
    EXPECT_EQ(app.Sheet().m_lfFont.lfFaceName, "Liberation Mono");
    EXPECT_EQ(app.Sheet().m_crFontColour, 0xFFu);

    // Changed state is not written back at exit.
    app.m_bShowAll = false;
    // Two values now differ from the profile: if the exit wrote them, the height would read -99
    // instead of -60, and the entry for showing all would no longer be "YES".
    app.Sheet().m_lfFont.lfHeight = -99;
    // Called by hand, so that the profile and the buffers can be looked at after the exit but
    // within the test.
    app.ExitInstance();
    EXPECT_EQ(p.GetProfileString("Toontoolbar", "allesweergeven"), "YES");
    EXPECT_EQ(p.GetProfileInt("Font", "Height", 0), -60);
    // The exit gives up the transfer buffers, so asking for one afterwards gives null.
    EXPECT_EQ(app.TransferBuffer(1), nullptr);
}

TEST_F(StartupTest, FailedOleEndsTheStartWithItsMessage)
{
    // OLE comes early in the order of the start, long before the main frame, so a failure here
    // must leave MainFrame() null.
    app.oleOk = false;
    EXPECT_FALSE(Start());
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.lastText(), "OLE 2.0 initialisatie mislukt.");
    EXPECT_EQ(app.MainFrame(), nullptr);
}

TEST_F(StartupTest, ABufferThatCannotBeHadIsReportedAndStaysEmpty)
{
    // Allocations of the sizes listed here fail. Only buffer 3 has this size, so the start goes on
    // and the other buffers checked below are there.
    app.failSizes = {CVeskApp::kBuffer3Size};
    ASSERT_TRUE(Start());
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.lastText(), "Fout bij het reserven geheugen voor het tekenen!");
    // The type also carries the choice of buttons, so the icon is masked out before it is
    // compared.
    EXPECT_EQ(boxes.shown()[0].type & MB_ICONMASK, unsigned(MB_ICONHAND));
    EXPECT_NE(app.TransferBuffer(1), nullptr);
    EXPECT_NE(app.TransferBuffer(2), nullptr);
    EXPECT_EQ(app.TransferBuffer(3), nullptr);
    EXPECT_NE(app.TransferBuffer(5), nullptr);
    // Buffers are numbered from 1 to 5; a number just outside that range gives null.
    EXPECT_EQ(app.TransferBuffer(0), nullptr);
    EXPECT_EQ(app.TransferBuffer(6), nullptr);
}

TEST_F(StartupTest, UsbFoundAtStartShowsInThePortPaneForTheWholeRun)
{
    app.usbDevices = 1;
    ASSERT_TRUE(Start());
    // Counted after the start, so that the last check covers only the idle passes: with a USB
    // device found, no pass probes the com port, not even during transfer state 3.
    const int probesAtStart = app.comProbes;
    EXPECT_EQ(app.m_nLinkKind, 1);
    Main().OnIdleUpdateCmdUI();
    CStatusBar& bar = Main().m_wndStatusBar;
    EXPECT_EQ(bar.GetPaneText(bar.CommandToIndex(ID_PANE_PORT)), "Usb   ");
    app.Sheet().m_nTransferState = 3;
    Main().OnIdleUpdateCmdUI();
    EXPECT_EQ(bar.GetPaneText(bar.CommandToIndex(ID_PANE_PORT)), "Usb   ");
    app.Sheet().m_nTransferState = 0;
    EXPECT_EQ(app.comProbes, probesAtStart);
}

TEST_F(StartupTest, StatusPanesStartWithTheirTextsAndFollowTheirHandlers)
{
    // The port pane keeps its probe answer for a time, so the clock must stand still until the
    // test moves it.
    FakeClock clock;
    ScopedClock scoped(clock);
    ASSERT_TRUE(Start());
    CStatusBar& bar = Main().m_wndStatusBar;
    ASSERT_EQ(bar.GetCount(), 8);
    EXPECT_EQ(bar.GetItemID(0), ID_SEPARATOR);
    EXPECT_EQ(bar.GetPaneText(2), "            ");
    Main().OnIdleUpdateCmdUI();
    EXPECT_EQ(bar.GetPaneText(1), LoadString(ID_PANE_STATUS));
    EXPECT_EQ(bar.GetPaneText(3), "0  ");
    EXPECT_EQ(bar.GetPaneText(4), "Com 4 ");
    EXPECT_EQ(app.m_nComPort, 4u);
    app.portFree = false;
    app.m_nShownSheets = 2;
    // The clock does not move during these passes, so the port pane keeps its old answer although
    // the port is now taken. The count of sheets is not held back in this way and changes at once.
    for (int i = 0; i < 20; ++i)
        Main().OnIdleUpdateCmdUI();
    // The probe answer is kept for a second.
    EXPECT_EQ(bar.GetPaneText(4), "Com 4 ");
    EXPECT_EQ(bar.GetPaneText(3), "2 ");
    clock.advanceMs(1000);
    Main().OnIdleUpdateCmdUI();
    EXPECT_EQ(bar.GetPaneText(4), "Geen  ");
    // There were 22 passes in all, 1 and 20 and 1, yet at most 3 probes: asking the port on each
    // pass would show here.
    EXPECT_LE(app.comProbes, 3);

    // The text is in the pane as soon as the call returns, without an idle pass in between.
    app.ShowStatusText("Bladen worden opgeslagen");
    EXPECT_EQ(bar.GetPaneText(1), "Bladen worden opgeslagen");
    app.ShowStatusText("");
    EXPECT_EQ(bar.GetPaneText(1), "");
}

TEST_F(StartupTest, CommandsFollowTheirUpdateHandlers)
{
    ASSERT_TRUE(Start());
    EXPECT_TRUE(Main().QueryCommandState(ID_FILE_OPEN).m_bEnabled);
    EXPECT_TRUE(Main().QueryCommandState(ID_APP_ABOUT).m_bEnabled);
    EXPECT_FALSE(Main().QueryCommandState(IDC_TOON).m_bEnabled);
    // Only the count is set, with no sheet behind it; the update handlers asked below go by this
    // number.
    app.Sheet().m_nAantalBladen = 2;
    EXPECT_FALSE(Main().QueryCommandState(ID_FILE_OPEN).m_bEnabled);
    EXPECT_FALSE(Main().QueryCommandState(ID_FILE_MRU_FILE1).m_bEnabled);
    EXPECT_TRUE(Main().QueryCommandState(ID_FILE_NEW).m_bEnabled);
    EXPECT_TRUE(Main().QueryCommandState(IDC_TOON).m_bEnabled);
    app.m_bShowAll = true;
    EXPECT_FALSE(Main().QueryCommandState(ID_NEXT_SHEET).m_bEnabled);
    // A disabled command does not run.
    EXPECT_FALSE(Main().ExecuteCommand(ID_FILE_OPEN));
    // Back to 0, since no sheets were really opened.
    app.Sheet().m_nAantalBladen = 0;

    // Word forms: a check mark while on; editing only while on.
    EXPECT_EQ(Main().QueryCommandState(ID_WOORDVV_GEBRUIKEN).m_nCheck, 0);
    EXPECT_FALSE(Main().QueryCommandState(ID_WOORDVV_BEWERKEN).m_bEnabled);
    app.Sheet().m_bWordFormsInUse = true;
    EXPECT_EQ(Main().QueryCommandState(ID_WOORDVV_GEBRUIKEN).m_nCheck, 1);
    EXPECT_TRUE(Main().QueryCommandState(ID_WOORDVV_BEWERKEN).m_bEnabled);

    // Ctrl+P's command switches the version that saving writes.
    EXPECT_TRUE(Main().ExecuteCommand(ID_SWITCH_VERSION));
    // The start sets 7, so the first run gives 6 and the second gives 7 again.
    EXPECT_EQ(app.Sheet().m_nWriteVersion, 6);
    EXPECT_TRUE(Main().ExecuteCommand(ID_SWITCH_VERSION));
    EXPECT_EQ(app.Sheet().m_nWriteVersion, 7);


    // The display bar comes and goes with its command, which is checked while it shows.
    Main().ShowWindow(SW_SHOW);
    // The window had to be shown first: a bar inside a hidden window does not count as visible,
    // and the check mark follows what is visible.
    EXPECT_EQ(Main().QueryCommandState(ID_TOGGLE_DISPLAYBAR).m_nCheck, 1);
    EXPECT_TRUE(Main().ExecuteCommand(ID_TOGGLE_DISPLAYBAR));
    EXPECT_FALSE(Main().m_wndDisplayBar.IsWindowVisible());
    EXPECT_EQ(Main().QueryCommandState(ID_TOGGLE_DISPLAYBAR).m_nCheck, 0);
    EXPECT_TRUE(Main().m_wndToolBar.IsWindowVisible());
}

TEST_F(StartupTest, IdleStepsTheTransferButAStatusReportDoesNot)
{
    ASSERT_TRUE(Start());
    app.OnIdle(0);
    EXPECT_EQ(app.steps, 0);  // state 0 is idle
    app.Sheet().m_nTransferState = 1;
    // The third step ends the transfer. Two are made by the counts 0 and 5, the two calls after
    // them make none, and OnIdle(1) makes the third, which brings the state back to 0.
    app.stepsToFinish = 3;
    EXPECT_TRUE(app.OnIdle(0));
    EXPECT_TRUE(app.OnIdle(5));
    EXPECT_EQ(app.steps, 2);
    // A negative count is the framework's own pass, and so is a status report
    // made from inside a transfer step.
    app.OnIdle(-1);
    app.ShowStatusText("Blad 1 wordt verzonden");
    EXPECT_EQ(app.steps, 2);
    app.OnIdle(1);
    EXPECT_EQ(app.Sheet().m_nTransferState, 0);
    // With the transfer over, false tells the caller that no further idle pass is wanted.
    EXPECT_FALSE(app.OnIdle(1));
}

TEST_F(StartupTest, DroppedFilesOpenAsASetOnlyWhenNoneIsOpen)
{
    ASSERT_TRUE(Start());
    // Each dropped file is judged in turn, none skipped.
    Main().OnDropFiles({GivenFile{"/tmp/a/Eerste"}, GivenFile{"/tmp/b/Tweede"}});
    const std::vector<std::string>& steps = app.StartupSteps();
    // Needed before the subtraction below: size() is unsigned, and size() - 2 on a shorter log
    // would wrap round to a huge index.
    ASSERT_GE(steps.size(), 2u);
    EXPECT_EQ(steps[steps.size() - 2], "open set /tmp/a/Eerste");
    EXPECT_EQ(steps.back(), "open set /tmp/b/Tweede");
    EXPECT_EQ(app.Sheet().m_strBaseName, "/tmp/b/Tweede");
    // Stands for an open set of three sheets; the next drop has to be refused because of it.
    app.Sheet().m_nAantalBladen = 3;
    const size_t before = app.StartupSteps().size();
    // The answer is laid ready first, because the message comes up inside the OnDropFiles call.
    boxes.Answer(IDOK);
    Main().OnDropFiles({GivenFile{"/tmp/c/Derde"}});
    // Not opened, and the user is told why.
    ASSERT_EQ(app.StartupSteps().size(), before + 1);
    // The log keeps 20 characters of the text, so the path breaks off after "/tmp/c/D"; the full
    // text is checked on the box itself.
    EXPECT_EQ(app.StartupSteps().back(), "box Het bestand /tmp/c/D");
    EXPECT_EQ(boxes.lastText(), "Het bestand /tmp/c/Derde is niet geopend.\n\nEr zijn al bladen geopend. Sluit eerst de "
                                "geopende bladen en open het bestand daarna opnieuw.");
    EXPECT_EQ(app.Sheet().m_strBaseName, "/tmp/b/Tweede");
    app.Sheet().m_nAantalBladen = 0;
}

// Each case is parsed twice, once from whole arguments and once parameter by parameter, and both
// ways must give the same name. A later plain argument replaces an earlier one, while a flag
// neither gives a name nor clears one.
TEST(CommandLine, TheLastPlainArgumentNamesTheSet)
{
    struct Case {
        std::vector<std::pair<const char*, bool>> params;  // text, flag
        const char* file;
    };
    const Case cases[] = {
        {{{"a.zv1", false}, {"b.zv1", false}}, "b.zv1"},
        {{{"C", true}}, ""},
        {{{"c", true}, {"set", false}}, "set"},
        {{{"set", false}, {"x", true}}, "set"},
        {{}, ""},
    };
    for (const Case& c : cases) {
        CCommandline cmd;
        std::vector<std::string> args;
        // Puts the slash back that marks a flag: {"c", true} becomes "/c", while {"set", false}
        // stays "set".
        for (const auto& [text, flag] : c.params)
            args.push_back((flag ? "/" : "") + std::string(text));
        CCommandline parsed;
        parsed.ParseArguments(args);
        EXPECT_EQ(parsed.m_strFileName, c.file);
        // The third argument is true for the last parameter only: with two parameters, i = 1 gives
        // 1 + 1 == 2.
        for (size_t i = 0; i < c.params.size(); ++i)
            cmd.ParseParam(c.params[i].first, c.params[i].second, i + 1 == c.params.size());
        EXPECT_EQ(cmd.m_strFileName, c.file);
    }
}

// A Unix path begins with the same slash as the flag "/C", so the slash alone cannot decide. The
// flag after the path must leave the name as it is.
TEST(CommandLine, AnAbsolutePathIsNotAFlag)
{
    CCommandline cmd;
    cmd.ParseArguments({"/C", "/home/gebruiker/bladen/School", "-c"});
    EXPECT_EQ(cmd.m_strFileName, "/home/gebruiker/bladen/School");
}

TEST(CommandLine, APathComesInUtf8AndIsKeptInTheEditorsCodePage)
{
    CCommandline cmd;
    // Each \xc3\xa9 pair is one letter in UTF-8 and becomes the single byte \xe9. A hex escape
    // takes in every hex digit that follows it, so a letter from a to f right after one would
    // change the byte.
    cmd.ParseArguments({"/home/gebruiker/\xc3\xa9\xc3\xa9n/caf\xc3\xa9.K01"});
    EXPECT_EQ(cmd.m_strFileName, "/home/gebruiker/\xe9\xe9n/caf\xe9.K01");
}

TEST_F(StartupTest, ACommandLineFlagAloneOpensNothing)
{
    args = {"/C"};
    ASSERT_TRUE(Start());
    EXPECT_EQ(boxes.count(), 0u);
    // With no set named, the log stops at the buffers and has no "command-line set" step.
    EXPECT_EQ(app.StartupSteps().back(), "transfer buffers");
}

TEST_F(StartupTest, LibraryComboListsTheLibrarySheetsUnderItsTitle)
{
    const vesk::test::ScopedTempDir scratch("vesk-bib-test");
    const std::filesystem::path& folder = scratch.path();
    // The extension counts in either case and is cut off in the list: two names and the title make
    // three entries, and the text file is left out.
    for (const char* name : {"Dieren.ZVL", "eten.zvl", "notities.txt"})
        std::ofstream(folder / name) << "x";
    // Stored without a closing separator.
    Profile(Profile::kEditorProfileName).WriteProfileString("Default", "libpathCW", folder.string()).ok();
    ASSERT_TRUE(Start());
    CComboBox* combo = Main().m_wndToolBar.Combo();
    ASSERT_NE(combo, nullptr);
    ASSERT_EQ(combo->GetCount(), 3);
    EXPECT_EQ(combo->GetLBText(0), "= Bibliotheek =");
    EXPECT_EQ(combo->GetCurSel(), 0);
    EXPECT_EQ(combo->GetLBText(1), "Dieren");
    EXPECT_EQ(combo->GetLBText(2), "eten");

    // Picking one as the list closes opens it from the idle handler (the box
    // serves open sheets), and the box shows it; this one is no sheet file
    // at all, which is said in a box.
    app.OnFileNew();
    combo->ShowDropDown(TRUE);
    app.OnIdle(1);
    combo->SetCurSel(combo->FindStringExact(-1, "eten"));
    combo->ShowDropDown(FALSE);
    app.OnIdle(1);
    // The step begins with "box ", so the file, which holds just an "x", ended in a message; the
    // step's text is printed if the check fails.
    EXPECT_EQ(app.StartupSteps().back().rfind("box ", 0), 0u) << app.StartupSteps().back();
    EXPECT_TRUE(app.LibraryTemplate()->Documents().empty());
    EXPECT_EQ(combo->GetLBText(combo->GetCurSel()), "eten");
    EXPECT_FALSE(app.Sheet().m_bLibrarySwitch);

    // An empty folder setting leaves only the title.
    app.Sheet().m_strLibraryFolder.Empty();
    // Filling and setting the title are separate calls, made here one after the other by hand.
    app.FillLibraryCombo();
    app.SetLibraryComboTitle();
    EXPECT_EQ(combo->GetCount(), 1);
    (void)Profile(Profile::kEditorProfileName).DeleteProfileEntry("Default", "libpathCW");
}

// Each selection field shows the highest sheet number, "120", whole in the
// bar's font: with the cursor after its last digit the field has not scrolled
// its first digit out of sight (".20").
TEST_F(StartupTest, SelectionFieldsShowAThreeDigitSheetNumberWhole)
{
    ASSERT_TRUE(Start());
    for (int n = 1; n <= 4; ++n) {
        SCOPED_TRACE(n);
        auto* field = qobject_cast<QLineEdit*>(Main().m_wndDisplayBar.Field(n)->GetWidget());
        ASSERT_NE(field, nullptr);
        field->setText("120");
        // The field works out how far it scrolls its text as it paints.
        field->setCursorPosition(0);
        (void)field->grab();
        // The cursor's place at position 0, and further on at position 3, serves to measure the
        // text as it is drawn.
        const int first = field->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x();
        field->setCursorPosition(3);
        (void)field->grab();
        const int last = field->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x();
        // Unscrolled, the two places lie the width of "120" apart. If the text had shifted left
        // for the last digit, the distance would be smaller. The 1.5 pixels allow for cursor
        // places rounded to whole pixels.
        EXPECT_NEAR(last - first, QFontMetricsF(field->font()).horizontalAdvance("120"), 1.5) << "the text is scrolled";
        EXPECT_LT(last, field->width());
        field->clear();
    }
}

TEST_F(StartupTest, ScreenshotOfTheStartedEditor)
{
    ASSERT_TRUE(Start());
    app.OnFileNew();
    app.OnFileNew();
    Main().OnIdleUpdateCmdUI();
    // Layout and paint events can set off new ones, so several rounds are run before the picture
    // is taken.
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents();
    const QImage shot = Main().GetWidget()->grab().toImage();
    ASSERT_FALSE(shot.isNull());
    EXPECT_GT(shot.width(), 500);
    std::filesystem::create_directories(VESK_ARTEFACT_DIR);
    const std::string path = std::string(VESK_ARTEFACT_DIR) + "/veskcolor-main-frame.png";
    EXPECT_TRUE(shot.save(QString::fromStdString(path), "PNG"));
    // Both bars and the status bar are shown.
    EXPECT_TRUE(Main().m_wndToolBar.IsWindowVisible());
    EXPECT_TRUE(Main().m_wndDisplayBar.IsWindowVisible());
    EXPECT_TRUE(Main().m_wndStatusBar.IsWindowVisible());
    // One for each of the two OnFileNew calls above.
    EXPECT_EQ(app.m_nShownSheets, 2);
}

}  // namespace
