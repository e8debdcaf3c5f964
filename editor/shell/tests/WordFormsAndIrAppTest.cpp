// The word forms and the infrared library in the running editor: switched on
// and edited through the menu commands, an infrared function chosen in the
// three linked boxes, both kept in a saved and reopened sheet set, and both
// giving what the sheet's data block and the transfer take from them.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "editor/adapters/IrCellChoice.h"
#include "editor/adapters/LumioIrTable.h"
#include "editor/document/CVeskDoc.h"
#include "editor/document/CellType.h"
#include "editor/document/NeighbourServices.h"
#include "editor/document/SheetSet.h"
#include "editor/shell/EditorIds.h"
#include "editor/shell/tests/AppFixture.h"
#include "editor/shell/tests/CloseEditor.h"
#include "platform/base/Paths.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/DialogRunner.h"
#include "platform/ui/PropertySheet.h"
#include "platform/ui/DocTemplate.h"
#include "testing/ScopedTempDir.h"
#include "wordforms/VennikResources.h"
#include "wordforms/tests/WordFormFixture.h"

using namespace vesk;
using namespace editor_ids;

namespace {

// Answers the start-up questions about the machine with fixed values, so the tests run the same on
// any computer: no USB device, 24 bits per pixel and no usable serial port. DetermineComPort still
// fills in port 1 while it returns false, so the caller's variable holds a defined number.
class IrWordApp : public CVeskApp {
public:
    bool InitOle() override { return true; }
    int ProbeUsb() override { return 0; }
    int ScreenBitsPerPixel() override { return 24; }
    bool DetermineComPort(unsigned& port) override
    {
        port = 1;
        return false;
    }
};

constexpr UINT kIrTemplate = 9302;
constexpr int kBrand = 1201, kGroup = 1202, kFunction = 1203;

// A small host for IrCellChoice. The brand and group boxes report their changes to it; the
// function box needs no handler, because its selection is only read when OK is pressed.
class IrDialog : public CDialog {
public:
    IrDialog() : CDialog(kIrTemplate) {}
    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        choice.Attach(GetComboBox(kBrand), GetComboBox(kGroup), GetComboBox(kFunction));
        MapNotify(kBrand, CBN_SELCHANGE, [this] { choice.OnBrandChanged(); });
        MapNotify(kGroup, CBN_SELCHANGE, [this] { choice.OnGroupChanged(); });
        return TRUE;
    }
    void OnOK() override
    {
        // Read before the base class ends the dialog, while the boxes still hold their selection.
        // Without an OK, id stays -1 and chosen stays false.
        chosen = choice.ChosenId(&id);
        CDialog::OnOK();
    }
    IrCellChoice choice;
    int id = -1;
    bool chosen = false;
};

class WordFormsAndIrApp : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsureUiApplication();
        startup_timer::Reset();
        CSplashWnd::Enable(false);
        // The folders must exist before Write runs, since an output stream creates a file but no
        // folder. "set" stays empty until the first test saves into it.
        for (const char* d : {"set", "vennik", "lumiolib"})
            std::filesystem::create_directories(root_ / d);
        (void)Profile(Profile::kEditorProfileName).DeleteProfileSection("WoordVv");
        (void)Profile("vennik").WriteProfileString("file", "path", ToStoredPath(root_ / "vennik"));
        (void)Profile("lumio").WriteProfileString("ir", "path", ToStoredPath(root_ / "lumiolib"));
        // The first line stays plain and the rest is scrambled as one text. Each record has its
        // type letter first and its forms between percent signs: W for the verb "lopen", Z for the
        // noun "kat".
        Write("vennik/vvMain.vennikinfo", "00004098\r\n" + wordform_test::Scramble("000002\r\n"
                                                                                 "W!%loop%loopt%loopt%lopen%liep%liepen%gelopen%Z%\r\n"
                                                                                 "Z!%kat%katten%katje%%%%%%\r\n"));
        // The order counts: Zav stands at index 1, which is the entry the first test picks in the
        // brand box.
        Write("lumiolib/main.zavlibinfo", "2\r\n%0~Sony:sony.lumio\r\n%1~Zav:zav.lumio\r\n");
        Write("lumiolib/sony.lumio", "1\r\n>0~Televisie:tv.dat\r\n%0~Aan:0\r\n%1~Uit:1\r\n%\r\n");
        // For Gordijn the number after the colon differs from the position in the list: "Open" is
        // function 0 but record 1. A mix-up of the two would therefore show in the bytes sent.
        Write("lumiolib/zav.lumio", "2\r\n>0~Licht:licht.dat\r\n%0~Aan:0\r\n%\r\n>1~Gordijn:gordijn.dat\r\n%0~Open:1\r\n%1~Dicht:0\r\n");
        Write("lumiolib/tv.dat", std::string(2048, '\x21'));
        Write("lumiolib/licht.dat", std::string(1024, '\x31'));
        // Two records of 1024 bytes, each filled with its own value, so a single byte tells which
        // file and which record was taken.
        Write("lumiolib/gordijn.dat", std::string(1024, '\x41') + std::string(1024, '\x42'));
        DialogTemplate t;
        t.caption = "Infrarood";
        t.cx = 200;
        t.cy = 90;
        // The three box numbers are consecutive, so kBrand + i gives 1201, 1202 and 1203, at
        // heights 10, 30 and 50.
        for (int i = 0; i < 3; ++i)
            t.controls.push_back({kBrand + i, ControlKind::ComboBox, "", 10, 10 + 20 * i, 120, 80, WS_TABSTOP | CBS_DROPDOWNLIST});
        t.controls.push_back({IDOK, ControlKind::DefPushButton, "OK", 140, 10, 50, 14});
        AppResources().AddDialog(kIrTemplate, t);
    }
    void TearDown() override { CloseEditor(app); }
    // The temporary stream closes at the end of the statement, so the bytes are in the file on
    // return. Binary mode keeps the \r\n pairs as written.
    void Write(const char* name, const std::string& bytes) { std::ofstream(root_ / name, std::ios::binary) << bytes; }
    // Sheets count from 1 here and documents from 0. A number outside the open sheets makes at()
    // throw; a document of another class gives null.
    CVeskDoc* Sheet(int n) { return dynamic_cast<CVeskDoc*>(app.SheetTemplate()->Documents().at(static_cast<size_t>(n - 1))); }
    bool Has(const std::vector<CString>& list, const char* text) { return std::find(list.begin(), list.end(), CString(text)) != list.end(); }

    // Declared first because root_ is built from it, and destroyed last, so the folder outlives
    // the application that uses it.
    const vesk::test::ScopedTempDir scratch_{"vesk-irwf"};
    const std::filesystem::path root_ = scratch_.path();
    IrWordApp app;
    ScriptedMessageBoxes boxes;
};

// One long run in which each part builds on the one before: the edited word list and the chosen
// infrared id are looked up again after the set was closed and reopened.
TEST_F(WordFormsAndIrApp, WordFormsAndAnInfraredCellGoFromTheMenusIntoTheSavedSet)
{
    ASSERT_TRUE(app.InitInstance());
    if (CSplashWnd* splash = CSplashWnd::Current())
        splash->Hide();
    EXPECT_EQ(boxes.count(), 0u);  // the infrared library was found at start
    CMainFrame& frame = *app.MainFrame();

    // "Woordvervoeging gebruiken": the list is read and the choice kept.
    EXPECT_TRUE(frame.ExecuteCommand(ID_WOORDVV_GEBRUIKEN));
    ASSERT_TRUE(app.Sheet().m_bWordFormsInUse);
    // The file has "lopen" before "kat", so this also checks the sorting. The verb is listed by
    // its fourth form, not by "loop", which comes first.
    EXPECT_EQ(app.Sheet().m_pWordList->Entries(), (std::vector<CString>{"kat", "lopen"}));
    // SetUp deleted this section, so the value can only come from the command above.
    EXPECT_EQ(Profile(Profile::kEditorProfileName).GetProfileString("WoordVv", "active"), "YES");

    // "Woordvervoeging bewerken": a new noun and a changed one.
    DialogRunner runner;
    // Only registers the script; it runs when the command below opens the sheet. A failed ASSERT
    // inside leaves the lambda, not the test.
    runner.OnSheet([&](CPropertySheet& s) {
        ASSERT_TRUE(s.SetActivePage(2));
        UserTypes(*s.GetPage(2), vennik_ids::IDC_ZN_ENKELVOUD, "Bal");
        UserTypes(*s.GetPage(2), vennik_ids::IDC_ZN_MEERVOUD, "ballen");
        // OK here takes the noun in and leaves the sheet open, as the script goes on with it.
        UserClicks(s, IDOK);
        // Index 1 depends on the noun just added: the list is now bal, kat, lopen. Without "bal"
        // this would open "lopen".
        UserDoubleClicks(s, vennik_ids::IDC_WOORDLIJST, 1);  // "kat"
        UserTypes(*s.GetPage(2), vennik_ids::IDC_ZN_VERKLEIN, "katertje");
        UserClicks(s, ID_APPLY_NOW);
        // Cancel only leaves the sheet; what was entered before it is kept, as the checks below
        // expect.
        UserClicks(s, IDCANCEL);
    });
    EXPECT_TRUE(frame.ExecuteCommand(ID_WOORDVV_BEWERKEN));
    EXPECT_EQ(runner.problems().size(), 0u);
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.lastText(), "De Woordvervoeging lijst wordt opnieuw ingelezen!");
    // "Bal" was typed with a capital and comes back in lower case, in its sorted place.
    EXPECT_EQ(app.Sheet().m_pWordList->Entries(), (std::vector<CString>{"bal", "kat", "lopen"}));
    EXPECT_TRUE(std::filesystem::exists(root_ / "vennik/vvUser.vennikinfo"));

    // A sheet with an infrared cell chosen in the three boxes and a word-form cell.
    EXPECT_TRUE(frame.ExecuteCommand(ID_FILE_NEW));
    // The picks must go from brand to function: only Zav has a second group, so group 1 could not
    // be chosen under Sony.
    runner.OnDialog(kIrTemplate, [&](CDialog& d) {
        UserPicks(d, kBrand, 1);     // Zav: two groups, the user picks one
        UserPicks(d, kGroup, 1);     // Gordijn
        UserPicks(d, kFunction, 0);  // Open
        UserClicks(d, IDOK);
    });
    IrDialog ir;
    ASSERT_EQ(ir.DoModal(), IDOK);
    ASSERT_TRUE(ir.chosen);
    // One byte for each pick, with the function lowest: brand 1, group 1, function 0 give 0x01,
    // 0x01, 0x00.
    EXPECT_EQ(ir.id, 0x010100);
    Sheet(1)->SetVakSpecial(3, ToRaw(CellType::LibraryCode), ir.id, "Zav Gordijn Open");
    // A word-form cell: the type and word, then the cell's general text.
    const CString wordCell = CString("Z!kat") + TextSeparator + "kat";
    Sheet(1)->SetVakSpecial(4, ToRaw(CellType::WordFormText), 0, wordCell);
    Sheet(1)->SetModifiedFlag(TRUE);
    // The path has no extension: saving names the first file with ".K01", while opening takes the
    // bare base.
    const CString base = ToStoredPath(root_ / "set" / "proef");
    ASSERT_TRUE(app.Bladen().SaveBladenAs(base + ".K01"));
    EXPECT_TRUE(app.CloseBladen());

    ASSERT_TRUE(app.OpenBladen(base));
    // Fetched anew after the reopening, since the document filled above went with the closed set.
    CVeskDoc& doc = *Sheet(1);
    EXPECT_EQ(doc.m_vak[3].m_nType, ToRaw(CellType::LibraryCode));
    EXPECT_EQ(doc.m_vak[3].m_nValue, 0x010100);
    EXPECT_EQ(doc.m_vak[4].m_strText, wordCell);

    // What the data block and the transfer take from the two libraries.
    IWordFormLibrary& forms = *app.Sheet().m_pWordForms;
    // The lookups stand between this opening and the closing below, and a failed opening ends the
    // test before them.
    ASSERT_TRUE(forms.AutovvOpenDatabase(1));
    EXPECT_EQ(forms.AutovvGetString('Z', "kat"), "Z!%kat%katten%katertje%%%%%%");
    // No diminutive was typed for "bal", yet its empty field keeps its place between the
    // separators.
    EXPECT_EQ(forms.AutovvGetString('Z', "bal"), "Z!%bal%ballen%%%%%%%");
    EXPECT_TRUE(forms.AutovvCloseDatabase());
    LumioIrTable table;
    int slot = 0;
    EXPECT_EQ(table.Write(doc.m_vak[3].m_nValue, &slot), 0);
    // Slots count from 1: slot 1 begins at byte 0 of the copied table.
    EXPECT_EQ(slot, 1);
    std::vector<std::uint8_t> bytes(CIr::kTableSize);
    table.Copy(bytes.data());
    EXPECT_EQ(bytes[0], 0x42);  // "Open" is record 1 of the curtain's own file
    // The second record starts at 1024 and was never written, so it reads 0xFF.
    EXPECT_EQ(bytes[1024], 0xFF);
    // Still the one box from the word list: saving, reopening and both lookups raised no message.
    EXPECT_EQ(boxes.count(), 1u);
}

// The files go before InitInstance, because the library check is part of the start. The list of
// makers and the .dat files stay, so it is the missing .lumio files that count.
TEST_F(WordFormsAndIrApp, WithoutALibraryTheStartSaysSoAndWordFormsStayOff)
{
    // The start-up looks for the makers' library files, as the command does.
    for (const auto& e : std::filesystem::directory_iterator(root_ / "lumiolib"))
        if (e.path().extension() == ".lumio")
            std::filesystem::remove(e.path());
    std::filesystem::remove(root_ / "vennik/vvMain.vennikinfo");
    ASSERT_TRUE(app.InitInstance());
    if (CSplashWnd* splash = CSplashWnd::Current())
        splash->Hide();
    // An ASSERT, as front() below needs at least one box.
    ASSERT_GE(boxes.count(), 1u);
    EXPECT_EQ(boxes.shown().front().text, "IR bibliotheek niet goed ge\xEFnstalleerd!");
    // The command counts as carried out even though it switches nothing on; the refusal shows in
    // the flag and the message.
    EXPECT_TRUE(app.MainFrame()->ExecuteCommand(ID_WOORDVV_GEBRUIKEN));
    EXPECT_FALSE(app.Sheet().m_bWordFormsInUse);
    EXPECT_EQ(boxes.lastText(), "Woordvervoeging niet ge\xEFnstalleerd!");
}

}  // namespace
