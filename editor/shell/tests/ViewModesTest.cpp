/*
 * Checks how sheets are chosen for display, how outside tools are found and run, and how the
 * commands around them behave in a running editor. Tables of field texts go straight through the
 * view_modes functions, and the tool search works on scratch folders. The other tests start an
 * application, open sheets where they need them, send menu commands and read the result back from
 * window visibility, field texts, the stored profile and the message boxes. The profile sections
 * must be cleared before the application starts, and a tool folder must be set before a tool is
 * asked for.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "editor/document/CVeskDoc.h"
#include "editor/document/CellType.h"
#include "editor/document/NeighbourDoubles.h"
#include "editor/shell/EditorIds.h"
#include "editor/shell/ViewModes.h"
#include "editor/shell/tests/AppFixture.h"
#include "editor/shell/tests/CloseEditor.h"
#include "platform/base/StringTable.h"
#include "platform/ui/DocTemplate.h"
#include "platform/ui/View.h"
#include "testing/ScopedTempDir.h"

using namespace vesk;
using namespace editor_ids;
using view_modes::FieldTexts;

namespace {

// --- the pure functions -------------------------------------------------------

TEST(SelectionFields, StepAndReadAsATable)
{
    struct Case {
        const char* what;
        FieldTexts before;
        bool direct;
        int count;
        int step;  // 1 next, -1 previous, 0 read only
        FieldTexts after;
    };
    // A number that moves into field 1 by a step trades places with the field that held it: from
    // "2", "3" the next sheet gives "3", "2". On reading, a field that repeats an earlier one is
    // emptied, so "2", "2", "2", "1" leaves "2", "", "", "1". With direct on, field 2 is exempt
    // from both and may equal field 1.
    const Case cases[] = {
        {"next at the last sheet stays", {"3", "", "", ""}, false, 3, 1, {"3", "", "", ""}},
        {"previous at sheet 1 stays", {"1", "2", "", ""}, false, 3, -1, {"1", "2", "", ""}},
        {"next swaps with field 2", {"2", "3", "", ""}, false, 3, 1, {"3", "2", "", ""}},
        {"previous swaps with field 4", {"3", "", "", "2"}, false, 4, -1, {"2", "", "", "3"}},
        {"direct: field 2 keeps the number", {"2", "3", "", ""}, true, 3, 1, {"3", "3", "", ""}},
        {"next from an empty field 1", {"", "", "", ""}, false, 2, 1, {"1", "", "", ""}},
        {"no sheets: nothing moves", {"", "", "", ""}, false, 0, 1, {"", "", "", ""}},
        {"direct lets field 2 equal field 1", {"2", "2", "", ""}, true, 3, 0, {"2", "2", "", ""}},
        {"later repeats give way", {"2", "2", "2", "1"}, false, 3, 0, {"2", "", "", "1"}},
        {"field 4 repeats field 3", {"1", "", "3", "3"}, false, 4, 0, {"1", "", "3", ""}},
        {"out of range gets the old value back", {"9", "0", "", ""}, false, 3, 0, {"1", "2", "", ""}},
        {"an overlong number is out of range", {"99999999999999999999", "", "", ""}, false, 3, 0, {"1", "", "", ""}},
        {"leading digits count", {" 2x", "", "", ""}, false, 3, 0, {" 2x", "", "", ""}},
    };
    // Each row starts from the selection 1, 2, 0, 0. That is where "9", "0" gets its "1", "2"
    // from: with three sheets both are out of range, and each field falls back on its own old
    // number. Only the texts are compared here; the selection itself is checked in the next test.
    for (const Case& c : cases) {
        FieldTexts texts = c.before;
        view_modes::Selection selected{1, 2, 0, 0};  // what was selected before
        if (c.step != 0)
            view_modes::StepSelectedSheet(texts, c.direct, c.count, c.step > 0);
        else
            view_modes::ReadSelectionFields(texts, selected, c.direct, c.count);
        EXPECT_EQ(texts, c.after) << c.what;
    }
}

TEST(SelectionFields, ReadSetsTheSelection)
{
    // With five sheets, 3 and 2 are taken over, the empty field becomes 0, and 7 is out of range,
    // so field 3 goes back to its old 4 in both the selection and the text.
    FieldTexts texts{"3", "", "7", "2"};
    view_modes::Selection selected{1, 1, 4, 1};
    view_modes::ReadSelectionFields(texts, selected, false, 5);
    EXPECT_EQ(selected, (view_modes::Selection{3, 0, 4, 2}));
    EXPECT_EQ(texts, (FieldTexts{"3", "", "4", "2"}));
    // Twenty digits do not fit in 64 bits with a sign. Both texts must give one and the same value
    // above 120, so a long number cannot wrap round to that of an existing sheet.
    EXPECT_EQ(view_modes::ParseSheetNumber("12345678901234567890"), view_modes::ParseSheetNumber("1234567"));
    EXPECT_GT(view_modes::ParseSheetNumber("1234567"), 120);
}

// --- the tools ------------------------------------------------------------------

// A tool that writes its arguments, lingers a moment and then notes its end.
void WriteStubTool(const std::filesystem::path& file, const std::filesystem::path& record)
{
    {
        // The inner block closes the stream before the tool is run. This writes out the buffer,
        // and Linux refuses to run a file that is still open for writing.
        std::ofstream out(file);
        // The single > empties the record on each run, also when there are no arguments, and "end"
        // is added 0.2 s later. A record without "end" therefore means that the caller did not
        // wait. The brackets show where each argument begins and ends.
        out << "#!/bin/sh\n"
            << "for a in \"$@\"; do printf '[%s]' \"$a\"; done > '" << record.string() << "'\n"
            << "sleep 0.2\n"
            << "echo end >> '" << record.string() << "'\n";
    }
    // A newly written file has no right to be run, so the script could not start without this.
    std::filesystem::permissions(file, std::filesystem::perms::owner_all);
}

std::string ReadText(const std::filesystem::path& p)
{
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(Tools, FoundBesideTheProgramFirstThenInTheCurrentFolder)
{
    const vesk::test::ScopedTempDir program("vesk-tools-program"), current("vesk-tools-current");
    // The unnamed stream is closed at the end of the statement, so the file exists when FindTool
    // looks. It gets no right to be run and is found all the same: that it can be started is not
    // part of the search.
    std::ofstream(current.path() / "Parvex") << "x";
    EXPECT_EQ(view_modes::FindTool(program.path(), current.path(), "Parvex"), current.path() / "Parvex");
    std::ofstream(program.path() / "Parvex") << "x";
    EXPECT_EQ(view_modes::FindTool(program.path(), current.path(), "Parvex"), program.path() / "Parvex");
    EXPECT_TRUE(view_modes::FindTool(program.path(), current.path(), "Tramlo").empty());
    // A folder name far beyond the old 260 bytes.
    const std::filesystem::path deep = program.path() / std::string(200, 'd') / std::string(200, 'e');
    // Each folder name has 200 letters, within the usual limit of 255 for one name, while the
    // whole path is over 400.
    std::filesystem::create_directories(deep);
    std::ofstream(deep / "Tramlo") << "x";
    EXPECT_EQ(view_modes::FindTool(deep, {}, "Tramlo"), deep / "Tramlo");
}

// --- through the application --------------------------------------------------

class ToolApp : public TracingApp {
public:
    // Returns the member at the moment of asking, so a test can choose the folder after the
    // application has started.
    std::filesystem::path ToolFolder() override { return toolFolder; }
    std::filesystem::path toolFolder;
};

class ViewModesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsureUiApplication();
        startup_timer::Reset();
        CSplashWnd::Enable(false);
        // Settings left by an earlier test would otherwise be read when the application starts and
        // change the first state of the display bar. The result is ignored, since a section that
        // does not exist is fine too.
        Profile profile(Profile::kEditorProfileName);
        for (const char* section : {"Toontoolbar", "WoordVv"})
            (void)profile.DeleteProfileSection(section);
        ASSERT_TRUE(app.InitInstance());
        if (CSplashWnd* splash = CSplashWnd::Current())
            splash->Hide();
        // A child window normally counts as visible only while its parents are shown, and Shown
        // asks the views for just that.
        Main().ShowWindow(SW_SHOW);
    }
    void TearDown() override
    {
        CloseEditor(app);
    }
    // Expects an editor without sheets, because the total is compared with count. The ASSERT
    // leaves this helper but not the test that called it.
    void OpenSheets(int count)
    {
        for (int i = 0; i < count; ++i)
            app.OnFileNew();
        ASSERT_EQ(app.Sheet().m_nAantalBladen, count);
    }
    CMainFrame& Main() { return *app.MainFrame(); }
    // n counts from 1 and the documents from 0. at() throws for a number without a document
    // instead of reading past the end.
    bool Shown(int n)
    {
        return app.SheetTemplate()->Documents().at(static_cast<size_t>(n - 1))->GetFirstView()->IsWindowVisible();
    }
    std::vector<int> ShownSheets()
    {
        std::vector<int> out;
        for (int n = 1; n <= app.Sheet().m_nAantalBladen; ++n)
            if (Shown(n))
                out.push_back(n);
        return out;
    }
    // Makes a new Profile for each question, so the tests see what was stored and not just what
    // the application holds in its members.
    CString Stored(const char* section, const char* entry)
    {
        return Profile(Profile::kEditorProfileName).GetProfileString(section, entry);
    }

    ToolApp app;
    ScriptedMessageBoxes boxes;
};

TEST_F(ViewModesTest, ToolStartsBesideTheEditorAndTheEditorWaitsForIt)
{
    const vesk::test::ScopedTempDir folder("vesk-tools-run");
    app.toolFolder = folder.path();
    const std::filesystem::path record = folder.path() / "argv.txt";
    WriteStubTool(folder.path() / "Tramlo", record);
    // The stub writes "[Vesk]" for its one argument and "end" after its pause. StartTool with no
    // arguments leaves just "end", as the next step shows.
    EXPECT_TRUE(Main().ExecuteCommand(ID_START_TRAMLO));
    // The record is complete: the command returned only after the tool ended.
    EXPECT_EQ(ReadText(record), "[Vesk]end\n");

    WriteStubTool(folder.path() / "Parvex", record);
    EXPECT_TRUE(app.StartTool("Parvex", {}));
    EXPECT_EQ(ReadText(record), "end\n");

    // A tool that is not there: nothing is shown, the log says so.
    std::filesystem::remove(folder.path() / "Parvex");
    EXPECT_FALSE(app.StartTool("Parvex", {}));
    EXPECT_EQ(boxes.count(), 0u);
    // A file that cannot be run is logged as well.
    std::ofstream(folder.path() / "Parvex") << "not a program";
    // Only the right to read is left, so the tool is found but cannot be started. The log has its
    // own text for this: "niet gestart", against "niet gevonden" for a missing file.
    std::filesystem::permissions(folder.path() / "Parvex", std::filesystem::perms::owner_read);
    EXPECT_FALSE(app.StartTool("Parvex", {}));
    const CString log = app.Log().GetLogPath(CLogFile::kEvent);
    const std::string text = ReadText(log.str());
    EXPECT_NE(text.find("Parvex niet gevonden"), std::string::npos);
    EXPECT_NE(text.find("Parvex niet gestart"), std::string::npos);
}

TEST_F(ViewModesTest, ToolsWaitWhileATransferRuns)
{
    const vesk::test::ScopedTempDir folder("vesk-tools-busy");
    app.toolFolder = folder.path();
    const std::filesystem::path record = folder.path() / "argv.txt";
    WriteStubTool(folder.path() / "Tramlo", record);
    // Any step of a transfer is stood in for by 2 here; at 0 the tools are available again. The
    // commands look at the state when asked, so setting the member is enough.
    app.Sheet().m_nTransferState = 2;
    EXPECT_FALSE(Main().QueryCommandState(ID_START_TRAMLO).m_bEnabled);
    EXPECT_FALSE(Main().QueryCommandState(ID_START_PARVEX).m_bEnabled);
    app.OnIdle(-1);  // keeps the transfer from stepping in this test
    EXPECT_FALSE(Main().ExecuteCommand(ID_START_TRAMLO));
    EXPECT_FALSE(std::filesystem::exists(record));
    app.Sheet().m_nTransferState = 0;
    EXPECT_TRUE(Main().QueryCommandState(ID_START_TRAMLO).m_bEnabled);
}

TEST_F(ViewModesTest, CtrlPSwitchesTheFileVersionWithItsMessage)
{
    EXPECT_TRUE(Main().ExecuteCommand(ID_SWITCH_VERSION));
    EXPECT_EQ(app.Sheet().m_nWriteVersion, 6);
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.lastText().ToUtf8(), "De versie van de bladen is nu voor\n\nV4.10 - V5.27");
    // The mask keeps the bits for the icon and drops those for the buttons, so the check does not
    // depend on which buttons the box has.
    EXPECT_EQ(boxes.shown().back().type & 0xF0u, static_cast<unsigned>(MB_ICONINFORMATION));
    EXPECT_TRUE(Main().ExecuteCommand(ID_SWITCH_VERSION));
    EXPECT_EQ(app.Sheet().m_nWriteVersion, 7);
    EXPECT_EQ(boxes.lastText().ToUtf8(), "De versie van de bladen is nu voor\n\nV5.30 -");
}

TEST_F(ViewModesTest, WordFormsSwitchThroughTheWordList)
{
    FakeWoordVvLijst list;
    // The sheet holds a plain pointer to a local object. It is set back to null at the end of the
    // test, because TearDown closes the editor after the list is gone. The checks in between are
    // EXPECTs, which do not leave the test early.
    app.Sheet().m_pWordList = &list;

    // No files: message 54 and "NO".
    list.filesFound = false;
    EXPECT_TRUE(Main().ExecuteCommand(ID_WOORDVV_GEBRUIKEN));
    EXPECT_FALSE(app.Sheet().m_bWordFormsInUse);
    EXPECT_EQ(boxes.lastText().ToUtf8(), "Woordvervoeging niet geïnstalleerd!");
    EXPECT_EQ(Stored("WoordVv", "active"), "NO");

    // Files but an empty list: the same.
    list.filesFound = true;
    EXPECT_TRUE(Main().ExecuteCommand(ID_WOORDVV_GEBRUIKEN));
    EXPECT_FALSE(app.Sheet().m_bWordFormsInUse);
    EXPECT_EQ(boxes.count(), 2u);

    // Words: on, "YES", and editing opens the list's editor.
    list.words = {{"lopen", "w"}};
    EXPECT_TRUE(Main().ExecuteCommand(ID_WOORDVV_GEBRUIKEN));
    EXPECT_TRUE(app.Sheet().m_bWordFormsInUse);
    EXPECT_EQ(Stored("WoordVv", "active"), "YES");
    // Still the two boxes of the refusals: switching on says nothing.
    EXPECT_EQ(boxes.count(), 2u);
    EXPECT_EQ(list.Entries().size(), 1u);
    EXPECT_TRUE(Main().ExecuteCommand(ID_WOORDVV_BEWERKEN));
    EXPECT_EQ(list.edits, 1);

    // Off again: the list is emptied.
    EXPECT_TRUE(Main().ExecuteCommand(ID_WOORDVV_GEBRUIKEN));
    EXPECT_FALSE(app.Sheet().m_bWordFormsInUse);
    EXPECT_EQ(Stored("WoordVv", "active"), "NO");
    EXPECT_TRUE(list.Entries().empty());
    // Editing is refused while the word forms are off, although the list is still attached.
    EXPECT_FALSE(Main().ExecuteCommand(ID_WOORDVV_BEWERKEN));
    app.Sheet().m_pWordList = nullptr;
}

TEST_F(ViewModesTest, ShowAllAndDirectExcludeEachOtherAndAreStored)
{
    OpenSheets(3);
    CDisplayBar& bar = Main().m_wndDisplayBar;
    EXPECT_TRUE(Main().ExecuteCommand(IDC_TOON_DIRECT));
    EXPECT_TRUE(app.m_bDirect);
    EXPECT_TRUE(app.ViewState().m_bDirect);  // one value for the view and the application
    EXPECT_EQ(Stored("Toontoolbar", "directweergeven"), "YES");
    // Direct works with fields 1 and 2, so field 3 is switched off while field 2 stays available.
    EXPECT_FALSE(Main().QueryCommandState(IDC_SELECT3).m_bEnabled);
    EXPECT_TRUE(Main().QueryCommandState(IDC_SELECT2).m_bEnabled);

    // Switching on "show all" also switches direct off, in the member, on the bar and in the
    // profile.
    EXPECT_TRUE(Main().ExecuteCommand(IDC_TOON_ALLES));
    EXPECT_TRUE(app.m_bShowAll);
    EXPECT_TRUE(app.Sheet().m_bShowAll);
    EXPECT_FALSE(app.m_bDirect);
    EXPECT_TRUE(bar.IsChecked(IDC_TOON_ALLES));
    EXPECT_FALSE(bar.IsChecked(IDC_TOON_DIRECT));
    EXPECT_EQ(Stored("Toontoolbar", "allesweergeven"), "YES");
    EXPECT_EQ(Stored("Toontoolbar", "directweergeven"), "NO");
    EXPECT_EQ(ShownSheets(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(app.m_nShownSheets, 3);
    // With all sheets on show there is nothing to choose or step through.
    for (UINT id : {IDC_SELECT1, IDC_TOON, ID_PREV_SHEET, ID_NEXT_SHEET})
        EXPECT_FALSE(Main().QueryCommandState(id).m_bEnabled) << id;

    // Off with three sheets: "1" in field 1 and only sheet 1 shown.
    EXPECT_TRUE(Main().ExecuteCommand(IDC_TOON_ALLES));
    EXPECT_FALSE(app.m_bShowAll);
    EXPECT_EQ(Stored("Toontoolbar", "allesweergeven"), "NO");
    EXPECT_EQ(bar.Field(1)->GetWindowText(), "1");
    EXPECT_EQ(ShownSheets(), (std::vector<int>{1}));
    EXPECT_EQ(app.m_nShownSheets, 1);

    // Twice in a row is on and off again, so the stored value must end as "NO".
    EXPECT_TRUE(Main().ExecuteCommand(IDC_TOON_DIRECT));
    EXPECT_TRUE(Main().ExecuteCommand(IDC_TOON_DIRECT));
    EXPECT_FALSE(app.m_bDirect);
    EXPECT_EQ(Stored("Toontoolbar", "directweergeven"), "NO");

    EXPECT_TRUE(Main().ExecuteCommand(IDC_TOON_NAAST));
    EXPECT_TRUE(app.m_bSideBySide);
    EXPECT_TRUE(bar.IsChecked(IDC_TOON_NAAST));
    EXPECT_EQ(Stored("Toontoolbar", "naastweergeven"), "YES");
}

TEST_F(ViewModesTest, FieldsPickTheFramesAndStepThroughTheSheets)
{
    OpenSheets(4);
    CDisplayBar& bar = Main().m_wndDisplayBar;
    // With four sheets 3 and 1 are valid and 9 is not. ShownSheets counts upwards and gives 1, 3,
    // while m_nSelected keeps the order of the fields: 3, 1, 0, 0.
    bar.Field(1)->SetWindowText("3");
    bar.Field(2)->SetWindowText("1");
    bar.Field(3)->SetWindowText("9");
    EXPECT_TRUE(Main().ExecuteCommand(IDC_TOON));
    EXPECT_EQ(ShownSheets(), (std::vector<int>{1, 3}));
    EXPECT_EQ(app.m_nShownSheets, 2);
    EXPECT_EQ(bar.Field(3)->GetWindowText(), "");  // refused, nothing was there before
    EXPECT_EQ(app.m_nSelected, (std::array<int, 4>{3, 1, 0, 0}));
    // Selection 1 is shown last, so its frame is the active one.
    CMDIChildWnd* active = Main().MDIGetActive();
    ASSERT_NE(active, nullptr);
    // Index 2 is sheet 3, the number in field 1.
    EXPECT_EQ(active->GetActiveDocument(), app.SheetTemplate()->Documents().at(2));

    EXPECT_TRUE(Main().ExecuteCommand(ID_NEXT_SHEET));
    EXPECT_EQ(bar.Field(1)->GetWindowText(), "4");
    EXPECT_EQ(ShownSheets(), (std::vector<int>{1, 4}));
    // Field 1 already holds the last sheet, so a further step changes nothing.
    EXPECT_TRUE(Main().ExecuteCommand(ID_NEXT_SHEET));
    EXPECT_EQ(bar.Field(1)->GetWindowText(), "4");
    EXPECT_TRUE(app.m_bSelectFollowsActivation);

    // The sheet view moves the selection itself; the fields follow it.
    app.ViewState().m_fields = {2, 0, 0, 0};
    app.ViewState().m_applyViewMode();
    EXPECT_EQ(bar.Field(1)->GetWindowText(), "2");
    EXPECT_EQ(bar.Field(2)->GetWindowText(), "");
    EXPECT_EQ(ShownSheets(), (std::vector<int>{2}));

    // Printing a range shows exactly its frames and empties the fields.
    app.ArrangeForPrint(2, 3);
    EXPECT_EQ(ShownSheets(), (std::vector<int>{2, 3}));
    EXPECT_EQ(app.m_nShownSheets, 2);
    EXPECT_EQ(bar.Field(1)->GetWindowText(), "");
}

}  // namespace

namespace {

TEST_F(ViewModesTest, StatusBladenReportsAlsoWhenAllSheetsPass)
{
    OpenSheets(2);
    EXPECT_TRUE(Main().ExecuteCommand(ID_STATUS_BLADEN));
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.lastText(), "De bladen bevatten geen fouten.");
    // A sheet link to a sheet that is not there is an error in the report.
    auto* sheet = dynamic_cast<CVeskDoc*>(app.SheetTemplate()->Documents().at(0));
    // Makes the first cell a link to sheet 9 while two sheets are open. The cell is filled in
    // directly, past the editing commands.
    sheet->m_vak[0].m_nType = ToRaw(CellType::SheetReference);
    sheet->m_vak[0].m_nValue = 9;
    EXPECT_TRUE(Main().ExecuteCommand(ID_STATUS_BLADEN));
    ASSERT_EQ(boxes.count(), 2u);
    // The wording of the error report is left open; it just has to differ from the one without
    // errors.
    EXPECT_NE(boxes.shown()[0].text, boxes.shown()[1].text);
}

}  // namespace
