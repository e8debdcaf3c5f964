// The symbol-database commands end to end: the built library and the sample
// symbol databases beside the programs, reached through the editor's menus,
// with the concept dialog answered through its own controls.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDialog>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QWidget>
#include <filesystem>
#include <fstream>

#include "editor/adapters/CGlarvin.h"
#include "editor/adapters/GlarvinDialogTemplates.h"
#include "editor/document/CDrawGlarvin.h"
#include "editor/document/CVeskDoc.h"
#include "editor/document/SheetSet.h"
#include "editor/document/SymbolObjectServices.h"
#include "editor/shell/CMainFrame.h"
#include "editor/shell/CSplashWnd.h"
#include "editor/shell/CVeskApp.h"
#include "editor/shell/EditorIds.h"
#include "editor/shell/tests/ConceptDialogUser.h"
#include "editor/shell/tests/EditorAppTest.h"
#include "editor/shell/StartupTimer.h"
#include "platform/base/MessageBox.h"
#include "platform/base/Paths.h"
#include "platform/components/Form.h"
#include "platform/settings/Profile.h"
#include "platform/settings/RegKey.h"
#include "platform/ui/View.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/DialogRunner.h"
#include "platform/ui/DocTemplate.h"
#include "platform/ui/WinApp.h"
#include "testing/SheetSetCopy.h"

using namespace vesk;
using namespace editor_ids;

namespace {

// The editor app with one seam: the library path the commands ask for. While the path is empty the
// editor's own lookup runs, so a test can start as normal and redirect the commands later just by
// assigning it.
class GlarvinApp : public StandInApp {
public:
    std::filesystem::path GlarvinLibraryIn(const CString& folder) const override
    {
        return library.empty() ? CVeskApp::GlarvinLibraryIn(folder) : library;
    }
    std::filesystem::path library;
};

// With a start position of 0, rfind can only match at the very beginning, so text further on never
// counts. It suits messages that end in a folder name, which differs per machine.
bool StartsWith(const CString& text, const char* start)
{
    return text.str().rfind(start, 0) == 0;
}

class GlarvinCommandsTest : public EditorAppTest<GlarvinApp> {
protected:
    GlarvinCommandsTest() : EditorAppTest("vesk-glarvin-set") {}
    void ClearSettings() override
    {
        (void)Profile(Profile::kEditorProfileName).DeleteProfileSection("glarvin");
        // The outcome of both deletions is dropped, so settings that cannot be removed do not fail
        // a test by themselves.
        RegKey::DeleteTree(RegRoot::CurrentUser, "SOFTWARE\\Tolvanic").ok();
    }
    // Gives the first symbol in the cell, passing over objects of other types, or null when there
    // is none. The cell indexes m_objects without a range check, so pass a value such as
    // CurrentCell() returns. The document keeps the object.
    CDrawGlarvin* SymbolIn(CVeskDoc* doc, int cell)
    {
        for (CDrawObj* obj : doc->m_objects[static_cast<std::size_t>(cell)])
            if (auto* g = dynamic_cast<CDrawGlarvin*>(obj))
                return g;
        return nullptr;
    }
    // The sheet view alone: toolbars change with the selection, the sheet does not.
    QImage ViewShot(CVeskDoc* doc)
    {
        (void)Shot(doc, "glarvin-sheet-view.png");
        return doc->GetFirstView()->GetWidget()->grab().toImage();
    }
    // Counts by brightness, not by colour: qGray weighs red, green and blue as 11, 16 and 5 parts
    // of 32. Pure blue gives 39 and counts as dark, pure red gives 87 and does not.
    static int DarkPixels(const QImage& shot)
    {
        int dark = 0;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                dark += qGray(shot.pixel(x, y)) < 60 ? 1 : 0;
        return dark;
    }

};

TEST_F(GlarvinCommandsTest, ChooseByTypingSeeItDrawnSaveAndReopen)
{
    Start();
    const MenuResource* menu = AppResources().FindMenu(IDR_SHEETTYPE);
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(MenuHolds(menu->items, ID_GLARVIN_GEBRUIKEN, "Glarvin &gebruiken"));
    EXPECT_TRUE(MenuHolds(menu->items, ID_INVOEGEN_GLARVIN, "Invoegen Glarvin symbool..."));
    EXPECT_TRUE(MenuHolds(menu->items, ID_GLARVIN_INFORMATIE, "Glarvin &informatie"));

    ASSERT_TRUE(app.MainFrame()->ExecuteCommand(ID_FILE_NEW));
    CVeskDoc* doc = Sheet(1);
    doc->m_nCurCol = 1;
    doc->m_nCurRow = 1;
    doc->m_nSelectionState = 1;
    // Kept as a plain index because it must find the same cell again in the reopened sheet. It
    // equals column + 16 * row, so column 1, row 1 gives 17.
    const int cell = doc->CurrentCell();
    // A cell is already selected here, so the command is off only because the library is not in
    // use. The same check after switching on then shows the effect of the switch alone.
    EXPECT_FALSE(Enabled(ID_INVOEGEN_GLARVIN));

    ASSERT_TRUE(app.MainFrame()->ExecuteCommand(ID_GLARVIN_GEBRUIKEN));
    // A refusal is reported in a message box, so its text is added to the failure output.
    ASSERT_TRUE(app.Sheet().m_bGlarvinInUse) << boxes.lastText().ToUtf8();
    EXPECT_EQ(boxes.count(), 0u);
    EXPECT_EQ(app.MainFrame()->QueryCommandState(ID_GLARVIN_GEBRUIKEN).m_nCheck, 1);
    EXPECT_EQ(app.Profile().GetProfileString("glarvin", "activeCW", ""), "YES");
    ASSERT_NE(app.GlarvinHolder(), nullptr);
    EXPECT_EQ(app.GlarvinHolder()->Count(), 17);  // the sample databases of every kind
    EXPECT_NE(app.m_strGlarvinVersion, "0.0.0.0");
    EXPECT_TRUE(Enabled(ID_INVOEGEN_GLARVIN));

    const int darkBefore = DarkPixels(Shot(doc, "glarvin-sheet-before.png"));
    {
        // The script has to be registered before the command runs, because the dialog is answered
        // while ExecuteCommand is still busy.
        TFormRunner runner;
        runner.OnForm("DlgChooseConcept", TypeAndChoose("peer"));
        ASSERT_TRUE(app.MainFrame()->ExecuteCommand(ID_INVOEGEN_GLARVIN));
        EXPECT_TRUE(runner.problems().empty());
        EXPECT_EQ(runner.ran(), std::vector<std::string>{"DlgChooseConcept"});
    }
    CDrawGlarvin* symbol = SymbolIn(doc, cell);
    ASSERT_NE(symbol, nullptr);
    EXPECT_EQ(symbol->m_nDatabaseId, 2004120801);
    EXPECT_EQ(symbol->m_nConceptCode, 2);  // "peer" in the sample
    EXPECT_EQ(symbol->m_nSynonym, 1);
    EXPECT_EQ(symbol->m_strFirstText, "peer");
    EXPECT_EQ(app.Sheet().m_nSymbolCount, 1);
    EXPECT_GT(DarkPixels(Shot(doc, "glarvin-sheet-with-symbol.png")), darkBefore + 50);
    // A second baseline, of the sheet view alone. The full shots above also hold the toolbars and
    // cannot be compared with the reopened sheet.
    const int darkWithSymbol = DarkPixels(ViewShot(doc));

    {
        // This dialog comes from a resource template and is matched by its id, whereas the concept
        // dialog is a form matched by its name.
        DialogRunner runner;
        runner.OnDialog(IDD_GLARVIN_INFO, [](CDialog& d) {
            EXPECT_EQ(d.GetDlgItemText(IDC_GLARVIN_INFO_GROEP), "Glarvin PLV actief");
            EXPECT_EQ(d.GetDlgItemText(IDC_GLARVIN_INFO_AANTAL), "1");
            EXPECT_EQ(d.GetDlgItemText(IDC_GLARVIN_INFO_KLEUR), "Nee");
            // Names, categories and the fallback languages are the library's own: the symbol databases
            // show, the pictograms first and open.
            CComboBox* list = d.GetComboBox(IDC_GLARVIN_INFO_DATABASES);
            ASSERT_NE(list, nullptr);
            // Four fewer than the 17 databases the holder counts.
            ASSERT_EQ(list->GetCount(), 13);
            EXPECT_EQ(list->GetLBText(0), "Voorbeeld pictogrammen");
            EXPECT_EQ(d.GetDlgItemText(IDC_GLARVIN_INFO_STAAT), "Open");
            UserClicks(d, IDOK);
        });
        ASSERT_TRUE(app.MainFrame()->ExecuteCommand(ID_GLARVIN_INFORMATIE));
        // Proves the script ran. Had the dialog never opened, the expectations inside it would
        // have been skipped without a failure.
        EXPECT_EQ(runner.ranTemplates(), std::vector<UINT>{IDD_GLARVIN_INFO});
    }

    // Not off while a sheet holds a symbol of it.
    ASSERT_TRUE(app.MainFrame()->ExecuteCommand(ID_GLARVIN_GEBRUIKEN));
    // ExecuteCommand returns true for a refused switch as well, so only the flag and the message
    // tell the outcome.
    EXPECT_TRUE(app.Sheet().m_bGlarvinInUse);
    EXPECT_EQ(boxes.lastText(), CString("Glarvin gebruik kan niet worden uitgezet.\n\nGlarvin wordt gebruikt !"));

    // The name without extension: saving adds .K01, opening takes the bare base.
    const CString base = ToStoredPath(folder_ / "glarvin");
    ASSERT_TRUE(app.Bladen().SaveBladenAs(base + ".K01"));
    ASSERT_TRUE(app.CloseBladen());
    ASSERT_TRUE(app.OpenBladen(base));
    CVeskDoc* again = Sheet(1);
    CDrawGlarvin* reopened = SymbolIn(again, cell);
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->m_nConceptCode, 2);
    EXPECT_EQ(reopened->m_nDatabaseId, 2004120801);
    EXPECT_EQ(reopened->m_strFirstText, "peer");
    // Reopened, the cell looks as it did: the symbol is drawn from the library again.
    again->m_nCurCol = 1;  // the same selection as before, so only the symbol can differ
    again->m_nCurRow = 1;
    again->m_nSelectionState = 1;
    (void)Shot(again, "glarvin-sheet-reopened.png");
    // The margin of 20 is narrower than the gain of more than 50 asked for after inserting, so a
    // cell that came back empty should fall outside it.
    EXPECT_NEAR(DarkPixels(ViewShot(again)), darkWithSymbol, 20);
}

TEST_F(GlarvinCommandsTest, TheSampleSetShowsItsSymbols)
{
    Start();
    ASSERT_TRUE(app.MainFrame()->ExecuteCommand(ID_GLARVIN_GEBRUIKEN));
    ASSERT_TRUE(app.Sheet().m_bGlarvinInUse);
    const test::SheetSetCopy sample(VESK_SAMPLE_SET);
    ASSERT_TRUE(app.OpenBladen(CString::FromUtf8(sample.base())));
    EXPECT_EQ(app.Sheet().m_nSymbolCount, 4);
    Shot(Sheet(1), "glarvin-sample-set.png");
    // Painting opened the picture database through the library, once, for all four.
    int open = 0;
    // Painting must come first, as a slot's handle shows whether its database is open. Four
    // symbols with one open slot means they share a handle.
    for (const GlarvinSlot& slot : symbolObjectState().slots)
        open += slot.handle != nullptr;
    EXPECT_EQ(open, 1);
    EXPECT_EQ(symbolObjectState().slots[0].id, 2004120801);
}

TEST_F(GlarvinCommandsTest, CancelledChoiceAddsNothingAndOffAndOnKeepsTheHolder)
{
    Start();
    ASSERT_TRUE(app.MainFrame()->ExecuteCommand(ID_FILE_NEW));
    CVeskDoc* doc = Sheet(1);
    doc->m_nSelectionState = 1;
    ASSERT_TRUE(app.MainFrame()->ExecuteCommand(ID_GLARVIN_GEBRUIKEN));
    ASSERT_TRUE(app.Sheet().m_bGlarvinInUse);
    {
        TFormRunner runner;
        runner.OnForm("DlgChooseConcept", [](TForm& form) {
            for (QPushButton* b : form.Dialog()->findChildren<QPushButton*>())
                if (b->text() == "Annuleren")
                    b->click();
        });
        ASSERT_TRUE(app.MainFrame()->ExecuteCommand(ID_INVOEGEN_GLARVIN));
    }
    // Cancelling still lets the command return true, so the empty cell and the zero count are what
    // show that nothing was added.
    EXPECT_EQ(SymbolIn(doc, doc->CurrentCell()), nullptr);
    EXPECT_EQ(app.Sheet().m_nSymbolCount, 0);
    CGlarvin* holder = app.GlarvinHolder();
    // Switching off is allowed here because the sheet holds no symbol, unlike in the first test.
    ASSERT_TRUE(app.MainFrame()->ExecuteCommand(ID_GLARVIN_GEBRUIKEN));
    EXPECT_FALSE(app.Sheet().m_bGlarvinInUse);
    EXPECT_EQ(app.Profile().GetProfileString("glarvin", "activeCW", ""), "NO");
    EXPECT_FALSE(Enabled(ID_INVOEGEN_GLARVIN));
    ASSERT_TRUE(app.MainFrame()->ExecuteCommand(ID_GLARVIN_GEBRUIKEN));
    EXPECT_TRUE(app.Sheet().m_bGlarvinInUse);
    // The same pointer as before switching off: the holder outlives the off state and is not built
    // anew.
    EXPECT_EQ(app.GlarvinHolder(), holder);
}

TEST_F(GlarvinCommandsTest, AMissingLibraryOrNoDatabasesLeaveTheCommandsOff)
{
    Start();
    ASSERT_TRUE(app.MainFrame()->ExecuteCommand(ID_FILE_NEW));
    Sheet(1)->m_nSelectionState = 1;

    app.library = folder_ / "libGlarvin32.so";  // not there
    ASSERT_TRUE(app.MainFrame()->ExecuteCommand(ID_GLARVIN_GEBRUIKEN));
    EXPECT_FALSE(app.Sheet().m_bGlarvinInUse);
    EXPECT_TRUE(StartsWith(boxes.lastText(), "Geen (of verkeerde) Glarvin bestanden gevonden in map:\n"));
    // The default passed is empty, so NO must really have been written by the failed attempt.
    EXPECT_EQ(app.Profile().GetProfileString("glarvin", "activeCW", ""), "NO");
    EXPECT_FALSE(Enabled(ID_INVOEGEN_GLARVIN));
    EXPECT_FALSE(Enabled(ID_GLARVIN_INFORMATIE));

    // A library that loads but knows no database.
    app.library = SHELL_EMPTY_GLARVIN;
    ASSERT_TRUE(app.MainFrame()->ExecuteCommand(ID_GLARVIN_GEBRUIKEN));
    EXPECT_FALSE(app.Sheet().m_bGlarvinInUse);
    // This text has "database" before "bestanden" where the earlier one does not, so neither
    // prefix can match the other failure's message.
    EXPECT_TRUE(StartsWith(boxes.lastText(), "Geen (of verkeerde) Glarvin database bestanden gevonden in map:\n"));
    EXPECT_EQ(app.Profile().GetProfileString("glarvin", "activeCW", ""), "NO");
    EXPECT_FALSE(Enabled(ID_INVOEGEN_GLARVIN));
    // A failed start leaves no holder behind, whereas switching off after a good start keeps it.
    EXPECT_EQ(app.GlarvinHolder(), nullptr);
}

}  // namespace
