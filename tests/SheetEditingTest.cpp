// Editing sheets the way a user does it: every change goes through a command
// of the running editor (menu, toolbar, accelerator, context menu or mouse),
// is saved with "Opslaan" and is judged after the set was closed and opened
// again.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "editor/document/CDrawText.h"
#include "editor/document/CellType.h"
#include "editor/document/SheetSet.h"
#include "editor/shell/EditorIds.h"
#include "editor/adapters/BlissDialogTemplates.h"
#include "editor/views/CSoortVakDlg.h"
#include "editor/views/CVeskView.h"
#include "editor/views/SheetGeometry.h"
#include "editor/views/SheetImage.h"
#include "editor/views/SmallDialogTemplates.h"
#include "editor/views/ViewStrings.h"
#include "platform/base/StringTable.h"
#include "platform/ui/ColorDialog.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/FontDialog.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/PopupMenu.h"
#include "platform/ui/PropertyPage.h"
#include "platform/ui/PropertySheet.h"
#include "platform/ui/Resources.h"
#include "testing/PointerInput.h"
#include "tests/E2eFixture.h"

using namespace vesk;
using namespace editor_ids;
namespace fs = std::filesystem;

namespace {

constexpr UINT IDS_OPSLAAN_VRAAG = 61325;

class SheetEditing : public E2eFixture {
protected:
    // Saves with "Opslaan", closes with "Sluiten" and opens the set again.
    void SaveCloseReopen(int expected)
    {
        ASSERT_TRUE(Command(ID_FILE_SAVE));
        ASSERT_TRUE(Command(ID_FILE_CLOSE));
        ASSERT_EQ(app_.Sheet().m_nAantalBladen, 0);
        OpenSet(expected);
    }
    // Puts a text into the selected cell of the active sheet through "Invoegen tekst...".
    void InsertText(const char* text)
    {
        runner_.OnDialog(IDD_TEKST, [text](CDialog& d) {
            UserTypes(d, IDC_TEKST, CString::FromUtf8(text));
            UserClicks(d, IDOK);
        });
        ASSERT_TRUE(Command(ID_MENU_INSERT_TEXT));
    }
    // The sample set with two sheets added by "Nieuw" (8 by 8 cells), saved.
    void OpenRoomy()
    {
        OpenSet();
        ASSERT_TRUE(Command(ID_FILE_NEW));
        ASSERT_TRUE(Command(ID_FILE_NEW));
        ASSERT_TRUE(Command(ID_FILE_SAVE));
        ASSERT_EQ(app_.Sheet().m_nAantalBladen, 5);
    }
    // The roomy set shown whole, with "Auto" in cell (2, 2) of sheet 4 and
    // "Fiets" in (5, 5) of sheet 5, the two sheets side by side, each whole.
    void TwoFilledSheetsSideBySide()
    {
        ASSERT_NO_FATAL_FAILURE(OpenRoomy());
        ASSERT_TRUE(Command(IDC_TOON_ALLES));
        Activate(4);
        Click(4, 2, 2);
        InsertText("Auto");
        Activate(5);
        Click(5, 5, 5);
        InsertText("Fiets");
        Activate(4);
        app_.MainFrame()->MoveWindow(0, 0, 800, 600);
        ViewOf(4)->GetParentFrame()->MoveWindow(0, 0, 395, 480);
        ViewOf(5)->GetParentFrame()->MoveWindow(400, 0, 395, 480);
        Settle();
    }
    static CString TextOf(const CVeskDoc& doc, int cell)
    {
        for (CDrawObj* obj : doc.m_objects[static_cast<size_t>(cell)])
            if (auto* t = dynamic_cast<CDrawText*>(obj))
                return t->m_captionText;
        return {};
    }
};

// Sheets made with "Nieuw" and with "Aantal bladen instellen..." are unsaved
// work: closing asks, "Opslaan" writes them, and they are there after reopening.
TEST_F(SheetEditing, AddedSheetsAreSavedAndAskedAbout)
{
    OpenSet();
    ASSERT_TRUE(Command(ID_FILE_NEW));
    ASSERT_EQ(app_.Sheet().m_nAantalBladen, 4);
    runner_.OnDialog(IDD_AANTAL_BLADEN, [](CDialog& d) {
        UserTypes(d, IDC_AANTAL, "6");
        UserClicks(d, IDOK);
    });
    ASSERT_TRUE(Command(ID_AANTAL_BLADEN));
    ASSERT_EQ(app_.Sheet().m_nAantalBladen, 6);
    EXPECT_TRUE(Sheet(4)->IsModified());
    EXPECT_TRUE(Sheet(6)->IsModified());

    // Closing asks; "Annuleren" keeps every sheet.
    boxes_.Answer(IDCANCEL);
    Command(ID_FILE_CLOSE);
    EXPECT_EQ(boxes_.lastText(), LoadString(IDS_OPSLAAN_VRAAG));
    EXPECT_EQ(app_.Sheet().m_nAantalBladen, 6);
    EXPECT_FALSE(fs::exists(File(4)));

    SaveCloseReopen(6);
    for (int n = 4; n <= 6; ++n) {
        EXPECT_TRUE(fs::exists(File(n))) << n;
        // A later sheet starts as a link back to sheet 1.
        EXPECT_EQ(Sheet(n)->m_vak[0].m_nType, ToRaw(CellType::SheetReference)) << n;
        EXPECT_EQ(TextOf(*Sheet(n), 0), LoadString(61329)) << n;
    }
    EXPECT_TRUE(runner_.problems().empty());
}

// "Afsluiten" says that the sheets are saved; then they are.
TEST_F(SheetEditing, ExitSavesAnAddedSheet)
{
    OpenSet();
    ASSERT_TRUE(Command(ID_FILE_NEW));
    boxes_.Answer(IDOK);
    app_.MainFrame()->OnClose();
    EXPECT_EQ(boxes_.lastText(), LoadString(IDS_CLOSE_PROGRAM));
    ASSERT_TRUE(fs::exists(File(4)));

    E2eApp again;
    ASSERT_TRUE(again.InitInstance());
    if (CSplashWnd* splash = CSplashWnd::Current())
        splash->Hide();
    ASSERT_TRUE(again.OpenBladen(Base()));
    EXPECT_EQ(again.Sheet().m_nAantalBladen, 4);
    for (CDocument* doc : again.AllDocuments())
        doc->SetModifiedFlag(FALSE);
    again.CloseAllDocuments(TRUE);
    if (again.m_pMainWnd)
        again.m_pMainWnd->DestroyWindow();
}

// The cell commands of the "Vak" menu and the toolbar, each on a selected
// cell, end in the sheet file.
TEST_F(SheetEditing, CellCommandsFromMenuAndToolbarReachTheFile)
{
    OpenRoomy();
    Activate(4);
    // Without a selected cell the cell commands are greyed.
    Sheet(4)->m_nSelectionState = 0;
    Settle();
    for (UINT id : {ID_SOORT_VAK, ID_MENU_INSERT_TEXT, ID_INSERT_TEXT, ID_KLEUR_VAK, ID_MENU_INSERT_PICTURE})
        EXPECT_FALSE(Enabled(id)) << id;

    // "Invoegen tekst..." from the menu.
    Click(4, 5, 5);
    InsertText("Appel");
    // "Tekst" on the toolbar, into another cell.
    Click(4, 6, 5);
    runner_.OnDialog(IDD_TEKST, [](CDialog& d) {
        UserTypes(d, IDC_TEKST, CString::FromUtf8("Peer"));
        UserClicks(d, IDOK);
    });
    ASSERT_TRUE(Command(ID_INSERT_TEXT));
    // "Kleur vak..." then "Reset kleur vak" on a third cell; "Kleur vak..." on a fourth.
    Click(4, 7, 5);
    EXPECT_FALSE(Enabled(ID_RESET_KLEUR_VAK)) << "no own colour yet";
    runner_.OnColorDialog([](CColorDialog& d) {
        d.m_cc.rgbResult = 0x00FF00;
        return IDOK;
    });
    ASSERT_TRUE(Command(ID_KLEUR_VAK));
    EXPECT_TRUE(Enabled(ID_RESET_KLEUR_VAK));
    ASSERT_TRUE(Command(ID_RESET_KLEUR_VAK));
    Click(4, 4, 5);
    runner_.OnColorDialog([](CColorDialog& d) {
        d.m_cc.rgbResult = 0x0000FF;
        return IDOK;
    });
    ASSERT_TRUE(Command(ID_KLEUR_VAK));

    SaveCloseReopen(5);
    EXPECT_EQ(TextOf(*Sheet(4), 5 + 16 * 5).ToUtf8(), "Appel");
    EXPECT_EQ(TextOf(*Sheet(4), 6 + 16 * 5).ToUtf8(), "Peer");
    EXPECT_FALSE(Sheet(4)->m_kleur[7 + 16 * 5].HasOwnColour());
    EXPECT_EQ(Sheet(4)->m_kleur[4 + 16 * 5].m_crColour, 0x0000FFu);
    EXPECT_TRUE(runner_.problems().empty());
}

// Copy and paste within a sheet and between sheets, with all data off (only
// the objects travel) and on (function and colour too); cut empties the cell.
TEST_F(SheetEditing, CutCopyPasteWithAllDataOffAndOn)
{
    OpenRoomy();
    Activate(4);
    Click(4, 3, 3);
    InsertText("Melk");
    Sheet(4)->SetVakSpecial(3 + 16 * 3, ToRaw(CellType::SheetReference), 3, CString());
    Sheet(4)->m_kleur[3 + 16 * 3].m_crColour = 0x00FF00;
    ASSERT_FALSE(sheetViewState().m_bAllData);

    // All data off: Ctrl+C, then Ctrl+V into an empty cell of the same sheet.
    const AcceleratorTable* keys = app_.MainFrame()->MDIGetActive()->CurrentAccelerators();
    ASSERT_NE(keys, nullptr);
    EXPECT_EQ(FindAccelerator(*keys, 'C', FCONTROL), ID_EDIT_COPY);
    EXPECT_EQ(FindAccelerator(*keys, 'V', FCONTROL), ID_EDIT_PASTE);
    EXPECT_EQ(FindAccelerator(*keys, 'X', FCONTROL), ID_EDIT_CUT);
    EXPECT_EQ(FindAccelerator(*keys, VK_DELETE, 0), ID_EDIT_CLEAR);
    ASSERT_TRUE(Command(ID_EDIT_COPY));
    Click(4, 4, 3);
    ASSERT_TRUE(Command(ID_EDIT_PASTE));
    EXPECT_EQ(TextOf(*Sheet(4), 4 + 16 * 3).ToUtf8(), "Melk");
    EXPECT_EQ(Sheet(4)->m_vak[4 + 16 * 3].m_nType, 0);
    // Into a cell that is not empty: "Nee" stops, "Ja" adds the objects.
    const size_t asked = boxes_.shown().size();
    boxes_.Answer(IDNO);
    ASSERT_TRUE(Command(ID_EDIT_PASTE));
    EXPECT_EQ(boxes_.shown().size(), asked + 1);
    EXPECT_EQ(Sheet(4)->m_objects[4 + 16 * 3].GetCount(), 1);
    boxes_.Answer(IDYES);
    ASSERT_TRUE(Command(ID_EDIT_PASTE));
    EXPECT_EQ(Sheet(4)->m_objects[4 + 16 * 3].GetCount(), 2);
    ASSERT_TRUE(Command(ID_EDIT_CLEAR));
    ASSERT_TRUE(Command(ID_EDIT_PASTE));

    // All data on: copy again and paste into a filled cell of sheet 3; "Ja" replaces it.
    ASSERT_TRUE(Command(ID_ALLE_GEGEVENS));
    ASSERT_TRUE(sheetViewState().m_bAllData);
    Click(4, 3, 3);
    ASSERT_TRUE(Command(ID_EDIT_COPY));
    Activate(5);
    Click(5, 2, 2);
    InsertText("Brood");
    boxes_.Answer(IDYES);
    ASSERT_TRUE(Command(ID_EDIT_PASTE));
    EXPECT_EQ(TextOf(*Sheet(5), 2 + 16 * 2).ToUtf8(), "Melk");
    EXPECT_EQ(Sheet(5)->m_objects[2 + 16 * 2].GetCount(), 1);
    // "Nee" adds the objects and keeps the target's function and colour.
    Click(5, 1, 2);
    InsertText("Kaas");
    boxes_.Answer(IDNO);
    ASSERT_TRUE(Command(ID_EDIT_PASTE));
    EXPECT_EQ(Sheet(5)->m_objects[1 + 16 * 2].GetCount(), 2);
    // An infrared cell pasted with all data takes the function; clearing it takes it away.
    Activate(4);
    Click(4, 6, 6);
    Sheet(4)->SetVakSpecial(6 + 16 * 6, ToRaw(CellType::LibraryCode), 0x010203, CString());
    ASSERT_TRUE(Command(ID_EDIT_COPY));
    Click(4, 7, 6);
    ASSERT_TRUE(Command(ID_EDIT_PASTE));
    EXPECT_EQ(Sheet(4)->m_vak[7 + 16 * 6].m_nType, ToRaw(CellType::LibraryCode));
    EXPECT_EQ(Sheet(4)->m_vak[7 + 16 * 6].m_nValue, 0x010203);
    ASSERT_TRUE(Command(ID_EDIT_CLEAR));
    EXPECT_EQ(Sheet(4)->m_vak[7 + 16 * 6].m_nType, 0);
    Sheet(4)->SetVakSpecial(6 + 16 * 6, 0, 32, CString());
    // Cut takes the cell's content and, with all data, its function and colour.
    Activate(4);
    Click(4, 3, 3);
    ASSERT_TRUE(Command(ID_EDIT_CUT));
    EXPECT_TRUE(Sheet(4)->m_objects[3 + 16 * 3].IsEmpty());
    EXPECT_EQ(Sheet(4)->m_vak[3 + 16 * 3].m_nType, 0);

    SaveCloseReopen(5);
    const int target = 2 + 16 * 2;
    EXPECT_EQ(TextOf(*Sheet(5), target).ToUtf8(), "Melk");
    EXPECT_EQ(Sheet(5)->m_vak[target].m_nType, ToRaw(CellType::SheetReference));
    EXPECT_EQ(Sheet(5)->m_vak[target].m_nValue, 3);
    EXPECT_EQ(Sheet(5)->m_kleur[target].m_crColour, 0x00FF00u);
    EXPECT_EQ(Sheet(5)->m_vak[1 + 16 * 2].m_nType, 0);
    EXPECT_FALSE(Sheet(5)->m_kleur[1 + 16 * 2].HasOwnColour());
    EXPECT_EQ(Sheet(5)->m_objects[1 + 16 * 2].GetCount(), 2);
    EXPECT_TRUE(Sheet(4)->m_objects[3 + 16 * 3].IsEmpty());
    EXPECT_EQ(TextOf(*Sheet(4), 4 + 16 * 3).ToUtf8(), "Melk");
    EXPECT_TRUE(runner_.problems().empty());
}

// A "VESK drawing" record that is truncated, foreign, or written with the
// other all-data setting is refused with a message and the cell stays as it was.
TEST_F(SheetEditing, BrokenClipboardRecordsAreRefusedWhole)
{
    OpenRoomy();
    Activate(4);
    Click(4, 3, 3);
    InsertText("Water");
    ASSERT_TRUE(Command(ID_EDIT_COPY));
    COleDataObject data;
    const std::string good = data.GetData(CVeskView::ClipboardFormat()).value_or("");
    ASSERT_GT(good.size(), 8u);

    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"truncated", good.substr(0, good.size() - 3)},
        {"trailing bytes", good + std::string(6, '\0')},
        {"huge count", std::string("\xFF\xFF\xFF\xFF\xFF\x7F", 6)},
        {"unknown class", std::string("\x01\x00\xFF\xFF\x00\x00\x05\x00" "Bogus", 13)},
    };
    Click(4, 7, 3);
    const int before = app_.Sheet().m_nPictureCount;
    for (const auto& c : cases) {
        COleDataSource src;
        src.CacheGlobalData(CVeskView::ClipboardFormat(), c.bytes);
        src.SetClipboard();
        const size_t shown = boxes_.shown().size();
        ASSERT_TRUE(Command(ID_EDIT_PASTE)) << c.what;
        EXPECT_EQ(boxes_.shown().size(), shown + 1) << c.what;
        EXPECT_EQ(boxes_.lastText(), LoadString(IDS_KLEMBORD_ONLEESBAAR)) << c.what;
        EXPECT_TRUE(Sheet(4)->m_objects[7 + 16 * 3].IsEmpty()) << c.what;
    }
    EXPECT_EQ(app_.Sheet().m_nPictureCount, before);

    // Copied with all data off, pasted with it on: the layouts differ.
    COleDataSource src;
    src.CacheGlobalData(CVeskView::ClipboardFormat(), good);
    src.SetClipboard();
    ASSERT_TRUE(Command(ID_ALLE_GEGEVENS));
    EXPECT_FALSE(CVeskView::CanPaste()) << "switching all data withdraws the editor's own offer";
    src.SetClipboard();
    ASSERT_TRUE(Command(ID_EDIT_PASTE));
    EXPECT_EQ(boxes_.lastText(), LoadString(IDS_KLEMBORD_ONLEESBAAR));
    EXPECT_TRUE(Sheet(4)->m_objects[7 + 16 * 3].IsEmpty());
}

// Delete (and "Verwijder de selectie") with all data on frees a type-10 place
// and leaves a plain cell.
TEST_F(SheetEditing, ClearWithAllDataFreesThePlace)
{
    OpenRoomy();
    Activate(4);
    Click(4, 1, 1);
    InsertText("Lamp");
    Sheet(4)->SetVakSpecial(1 + 16, ToRaw(CellType::LearnedCode), 5, CString("x"));
    EXPECT_EQ(app_.Sheet().m_strPlaceState[5], LoadString(107));
    ASSERT_TRUE(Command(ID_ALLE_GEGEVENS));
    Click(4, 1, 1);
    ASSERT_TRUE(Command(ID_EDIT_CLEAR));
    EXPECT_EQ(app_.Sheet().m_strPlaceState[5], LoadString(106));
    SaveCloseReopen(5);
    EXPECT_TRUE(Sheet(4)->m_objects[1 + 16].IsEmpty());
    EXPECT_EQ(Sheet(4)->m_vak[1 + 16].m_nType, 0);
    EXPECT_EQ(Sheet(4)->m_vak[1 + 16].m_nValue, 32);
}

// The context menu of a selected cell greys what cannot be done now.
TEST_F(SheetEditing, ContextMenuGreysByTheCell)
{
    OpenRoomy();
    Activate(4);
    const int empty = 6 + 16 * 4;
    Click(4, empty % 16, empty / 16);
    ASSERT_TRUE(Sheet(4)->m_objects[empty].IsEmpty());
    EmptyClipboard();
    auto stateOf = [this](UINT id) {
        const auto states = ViewOf(4)->ContextMenuStates();
        const auto it = std::find_if(states.begin(), states.end(), [id](const PopupItemState& s) { return s.id == id; });
        EXPECT_NE(it, states.end()) << id;
        return it != states.end() && it->enabled;
    };
    // An empty plain cell with nothing on the clipboard.
    for (UINT id : {ID_RESET_KLEUR_VAK, ID_MENU_INSERT_BLISS, ID_MENU_INSERT_GLARVIN, ID_EDIT_CUT, ID_EDIT_COPY,
                    ID_EDIT_PASTE, ID_EDIT_CLEAR})
        EXPECT_FALSE(stateOf(id)) << id;
    for (UINT id : {ID_SOORT_VAK, ID_KLEUR_VAK, ID_KLEUR_BLISSVAK, ID_MENU_INSERT_PICTURE, ID_MENU_INSERT_TEXT,
                    ID_TEKENING_BEWERKEN})
        EXPECT_TRUE(stateOf(id)) << id;
    // Its own colour: reset and clear come alive; then text and a copy: the rest.
    Sheet(4)->m_kleur[empty].m_crColour = 0x123456;
    EXPECT_TRUE(stateOf(ID_RESET_KLEUR_VAK));
    EXPECT_TRUE(stateOf(ID_EDIT_CLEAR));
    EXPECT_FALSE(stateOf(ID_EDIT_COPY));
    InsertText("Stoel");
    EXPECT_TRUE(stateOf(ID_EDIT_COPY));
    EXPECT_TRUE(stateOf(ID_EDIT_CUT));
    ASSERT_TRUE(Command(ID_EDIT_COPY));
    EXPECT_TRUE(stateOf(ID_EDIT_PASTE));

    // The menu as the user sees it runs the chosen item: "Reset kleur vak".
    runner_.OnPopupMenu([](const std::vector<PopupItemState>&) { return ID_RESET_KLEUR_VAK; });
    ViewOf(4)->OnContextMenu({10, 10});
    EXPECT_FALSE(Sheet(4)->m_kleur[empty].HasOwnColour());
    // Paste is greyed in selection state 2 even with data on the clipboard.
    Sheet(4)->m_nSelectionState = 2;
    Settle();
    EXPECT_FALSE(Enabled(ID_EDIT_PASTE));
    Sheet(4)->m_nSelectionState = 1;
}

// A cell dragged onto another cell of the same sheet, and onto a cell of
// another sheet, changes place with it; releasing on the source cell does nothing.
TEST_F(SheetEditing, DraggingACellSwapsItBetweenSheetViews)
{
    ASSERT_NO_FATAL_FAILURE(TwoFilledSheetsSideBySide());
    // The press itself selects the cell that is dragged.
    Click(4, 0, 3);
    CVeskView* two = ViewOf(4);
    CVeskView* three = ViewOf(5);
    ASSERT_TRUE(two->IsWindowVisible());
    ASSERT_TRUE(three->IsWindowVisible());
    auto centreOf = [](CVeskView* v, int c, int r) { return PointOf(v, c, r); };
    // A point of view `to` in the client coordinates of view `from`.
    auto across = [](CVeskView* from, CVeskView* to, gfx::Point p) {
        to->ClientToScreen(&p);
        from->ScreenToClient(&p);
        return p;
    };

    // Down on a cell of the first sheet, over to cell (5, 5) of the second, up there.
    const gfx::Point down = centreOf(two, 2, 2);
    two->OnLButtonDown(MK_LBUTTON, down);
    const gfx::Point over = across(two, three, centreOf(three, 5, 5));
    two->OnMouseMove(MK_LBUTTON, over);
    EXPECT_TRUE(three->IsCaretShown()) << "the grey marker follows the mouse over the other sheet";
    two->OnLButtonUp(0, over);
    EXPECT_FALSE(three->IsCaretShown());
    EXPECT_EQ(TextOf(*Sheet(5), 5 + 16 * 5).ToUtf8(), "Auto");
    EXPECT_EQ(TextOf(*Sheet(4), 2 + 16 * 2).ToUtf8(), "Fiets");

    // Within one sheet: a release on the source cell, then (5, 5) onto (6, 5).
    Activate(5);
    Click(5, 0, 3);
    three->OnLButtonDown(MK_LBUTTON, centreOf(three, 5, 5));
    three->OnMouseMove(MK_LBUTTON, centreOf(three, 5, 5));
    EXPECT_FALSE(three->IsCaretShown()) << "over its own cell the marker hides";
    three->OnLButtonUp(0, centreOf(three, 5, 5));
    EXPECT_EQ(TextOf(*Sheet(5), 5 + 16 * 5).ToUtf8(), "Auto");
    Click(5, 0, 3);
    three->OnLButtonDown(MK_LBUTTON, centreOf(three, 5, 5));
    three->OnMouseMove(MK_LBUTTON, centreOf(three, 6, 5));
    three->OnLButtonUp(0, centreOf(three, 6, 5));
    EXPECT_TRUE(Sheet(5)->m_objects[5 + 16 * 5].IsEmpty());
    EXPECT_EQ(TextOf(*Sheet(5), 6 + 16 * 5).ToUtf8(), "Auto");

    SaveCloseReopen(5);
    EXPECT_EQ(TextOf(*Sheet(5), 6 + 16 * 5).ToUtf8(), "Auto");
    EXPECT_EQ(TextOf(*Sheet(4), 2 + 16 * 2).ToUtf8(), "Fiets");
}

// The same swap between two sheet views as a pointer makes it, every event
// delivered through the window: the moves and the release over the other
// sheet reach the view the button went down in, and nothing keeps the pointer.
TEST_F(SheetEditing, ACellDraggedByThePointerSwapsBetweenSheetViews)
{
    ASSERT_NO_FATAL_FAILURE(TwoFilledSheetsSideBySide());
    Click(4, 0, 3);
    CVeskView* two = ViewOf(4);
    CVeskView* three = ViewOf(5);
    const gfx::Point down = PointOf(two, 2, 2);
    gfx::Point over = PointOf(three, 5, 5);
    three->ClientToScreen(&over);
    two->ScreenToClient(&over);

    vesk::testing::Pointer mouse(two->GetWidget());
    mouse.Press({down.x, down.y});
    mouse.Move({(down.x + over.x) / 2, (down.y + over.y) / 2});
    mouse.Move({over.x, over.y});
    EXPECT_TRUE(three->IsCaretShown()) << "the grey marker follows the pointer over the other sheet";
    mouse.Release({over.x, over.y});
    Settle();
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    EXPECT_FALSE(three->IsCaretShown());
    EXPECT_EQ(TextOf(*Sheet(5), 5 + 16 * 5).ToUtf8(), "Auto");
    EXPECT_EQ(TextOf(*Sheet(4), 2 + 16 * 2).ToUtf8(), "Fiets");
    Activate(4);
    SaveCloseReopen(5);
    EXPECT_EQ(TextOf(*Sheet(5), 5 + 16 * 5).ToUtf8(), "Auto");
}

// "Tekst instellingen" with "Toepassen op alle vakken" gives every text of
// every sheet the chosen place; the sheets are written with it.
TEST_F(SheetEditing, TextSettingsToAllSheets)
{
    OpenRoomy();
    Activate(4);
    Click(4, 1, 1);
    InsertText("Boven");
    boxes_.Answer(IDYES);
    runner_.OnDialog(IDD_TEKST, [](CDialog& d) {
        if (!d.IsDlgButtonChecked(IDC_TEKST_ONDER))
            UserClicks(d, IDC_TEKST_ONDER);
        UserClicks(d, IDC_ALLE_VAKKEN);
        UserClicks(d, IDOK);
    });
    ASSERT_TRUE(Command(ID_TEKST_INSTELLINGEN));
    EXPECT_EQ(app_.Sheet().m_nTextPlace, 0x40);
    SaveCloseReopen(5);
    int texts = 0;
    for (int n = 1; n <= 5; ++n)
        for (const auto& list : Sheet(n)->m_objects)
            for (CDrawObj* obj : list)
                if (auto* t = dynamic_cast<CDrawText*>(obj)) {
                    ++texts;
                    EXPECT_EQ(t->m_nTextPlace & 0xC0, 0x40) << "sheet " << n;
                }
    EXPECT_GE(texts, 3);
}

// Pixels of one colour in a cell of the sheet as the device gets it.
int PixelsOfColourInCell(CVeskView& view, int column, int row, COLORREF colour)
{
    SheetApp& app = sheetApp();
    const int state = app.m_nTransferState;
    app.m_nTransferState = 3;
    std::vector<std::uint8_t> image(sheet_image::ImageBytes(99));
    const bool drawn = sheet_image::Render(view, image.data(), image.size(), 99);
    app.m_nTransferState = state;
    if (!drawn)
        return -1;
    const unsigned r = colour & 0xFF, g = (colour >> 8) & 0xFF, b = (colour >> 16) & 0xFF;
    const unsigned want = ((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3);
    const gfx::Rect cell = CellRect(view.Grid(), column, row);
    int n = 0;
    for (int y = cell.top; y < cell.bottom; ++y)
        for (int x = cell.left; x < cell.right; ++x) {
            const std::size_t i = 2 * (static_cast<std::size_t>(y) * sheet_image::kWidth + static_cast<std::size_t>(x));
            n += static_cast<unsigned>(image[i] | image[i + 1] << 8) == want ? 1 : 0;
        }
    return n;
}

// The colour picked in "Lettertype" of the text dialog is the text's colour:
// in the sheet file and in the drawing. "Tekst instellingen" makes a picked
// colour the program's text colour, for every text with "Toepassen op alle
// vakken" and for the texts made after it.
TEST_F(SheetEditing, TextColourFromTheFontDialogReachesTheFileAndTheDrawing)
{
    const COLORREF paars = gfx::RGB(128, 0, 128), groenblauw = gfx::RGB(0, 128, 128);
    OpenRoomy();
    Activate(4);
    ASSERT_EQ(PixelsOfColourInCell(*ViewOf(4), 1, 1, paars), 0);
    Click(4, 1, 1);
    COLORREF offered = 0xFFFFFFFF;
    runner_.OnFontDialog([&](CFontDialog& f) {
        offered = f.m_cf.rgbColors;
        f.m_cf.rgbColors = paars;
        return IDOK;
    });
    runner_.OnDialog(IDD_TEKST, [](CDialog& d) {
        UserTypes(d, IDC_TEKST, "Pruim");
        UserClicks(d, IDC_LETTERTYPE);
        UserClicks(d, IDOK);
    });
    ASSERT_TRUE(Command(ID_MENU_INSERT_TEXT));
    EXPECT_EQ(offered, gfx::RGB(0, 0, 0)) << "the font dialog starts at the program's text colour";
    SaveCloseReopen(5);
    ASSERT_EQ(TextOf(*Sheet(4), 1 + 16 * 1).ToUtf8(), "Pruim");
    for (CDrawObj* obj : Sheet(4)->m_objects[1 + 16 * 1])
        EXPECT_EQ(obj->m_textColor, paars);
    Activate(4);
    EXPECT_GT(PixelsOfColourInCell(*ViewOf(4), 1, 1, paars), 10) << "the text is drawn in its colour";

    // "Tekst instellingen", to every text of every sheet.
    boxes_.Answer(IDYES);
    runner_.OnFontDialog([&](CFontDialog& f) {
        offered = f.m_cf.rgbColors;
        f.m_cf.rgbColors = groenblauw;
        return IDOK;
    });
    runner_.OnDialog(IDD_TEKST, [](CDialog& d) {
        UserClicks(d, IDC_LETTERTYPE);
        UserClicks(d, IDC_ALLE_VAKKEN);
        UserClicks(d, IDOK);
    });
    ASSERT_TRUE(Command(ID_TEKST_INSTELLINGEN));
    EXPECT_EQ(offered, gfx::RGB(0, 0, 0));
    // A text made afterwards takes the new colour unless the user picks another.
    Activate(4);
    Click(4, 2, 1);
    runner_.OnFontDialog([&](CFontDialog& f) {
        offered = f.m_cf.rgbColors;
        return IDOK;
    });
    runner_.OnDialog(IDD_TEKST, [](CDialog& d) {
        UserTypes(d, IDC_TEKST, "Kiwi");
        UserClicks(d, IDC_LETTERTYPE);
        UserClicks(d, IDOK);
    });
    ASSERT_TRUE(Command(ID_MENU_INSERT_TEXT));
    EXPECT_EQ(offered, groenblauw) << "the font dialog starts at the colour set for the texts";
    SaveCloseReopen(5);
    int texts = 0;
    for (int n = 1; n <= 5; ++n)
        for (const auto& list : Sheet(n)->m_objects)
            for (CDrawObj* obj : list)
                if (dynamic_cast<CDrawText*>(obj)) {
                    ++texts;
                    EXPECT_EQ(obj->m_textColor, groenblauw) << "sheet " << n;
                }
    EXPECT_GE(texts, 4);
    EXPECT_EQ(TextOf(*Sheet(4), 2 + 16 * 1).ToUtf8(), "Kiwi");
    EXPECT_EQ(app_.Sheet().m_crFontColour, groenblauw);
    Activate(4);
    EXPECT_EQ(PixelsOfColourInCell(*ViewOf(4), 1, 1, paars), 0);
    EXPECT_GT(PixelsOfColourInCell(*ViewOf(4), 1, 1, groenblauw), 10);
    EXPECT_TRUE(runner_.problems().empty());
}

}  // namespace

namespace {

// "Soort vak..." for each family of cell types: what the user does in the
// dialog ends as the cell's function in the sheet file.
TEST_F(SheetEditing, CellTypeDialogForEveryFamily)
{
    OpenRoomy();
    Activate(4);
    const CString sep(std::string(1, '\xFE'));
    const struct Case {
        const char* what;
        std::function<void(CDialog&)> act;
        std::int32_t type;
        std::int32_t value;
        const char* firstPart;
    } cases[] = {
        {"plain: Spreek keeps the value", [](CDialog& d) { UserClicks(d, 403); }, 4, 32, ""},
        {"table row: Tekst functies", [](CDialog& d) { UserClicks(d, 410); UserPicks(d, 142, 5); }, 8, 5, ""},
        {"table row: Omgeving leer", [](CDialog& d) { UserClicks(d, 413); UserPicks(d, 144, 7); }, 10, 7, ""},
        {"table row: GSM", [](CDialog& d) { UserClicks(d, 443); UserPicks(d, 150, 2); }, 30, 2, ""},
        {"table row: Speciaal", [](CDialog& d) { UserClicks(d, 420); UserPicks(d, 153, 1); }, 31, 1, ""},
        {"sheet link", [](CDialog& d) { UserClicks(d, 408); UserTypes(d, 132, "3"); }, 6, 3, ""},
        {"sheet link beyond the set", [](CDialog& d) { UserClicks(d, 408); UserTypes(d, 132, "9"); }, 6, 1, ""},
        {"character group", [](CDialog& d) { UserClicks(d, 407); UserTypes(d, 136, "ijs"); }, 7, 201, ""},
        {"memory out of range", [](CDialog& d) { UserClicks(d, 416); UserTypes(d, 434, "31"); }, 20, 1, ""},
        {"relay", [](CDialog& d) { UserClicks(d, 436); UserPicks(d, 155, 2); UserPicks(d, 156, 1); }, 25, (1 << 6) | 2, ""},
        {"module command",
         [](CDialog& d) {
             UserClicks(d, 422);
             UserTypes(d, 441, "224");
             UserTypes(d, 439, "1000");
             UserPicks(d, 152, 4);
             UserPicks(d, 151, 2);
         },
         29, static_cast<std::int32_t>((224u << 24) | (1000u << 8) | (4u << 4) | 2u), ""},
        {"synthesizer text", [](CDialog& d) { UserClicks(d, 435); UserTypes(d, 268, "Goedemorgen"); }, 14, 32, "Goedemorgen"},
        {"word forms off fall back", [](CDialog& d) { UserClicks(d, 437); }, 0, 32, ""},
    };
    int cell = 1;
    for (const Case& c : cases) {
        Click(4, cell % 8, cell / 8);
        runner_.OnDialog(IDD_SOORT_VAK, [&c](CDialog& d) {
            c.act(d);
            UserTypes(d, 269, "algemeen");
            UserClicks(d, IDOK);
        });
        ASSERT_TRUE(Command(ID_SOORT_VAK)) << c.what;
        ++cell;
    }
    // Cancel changes nothing; the infrared choice is offered from the installed library.
    Click(4, cell % 8, cell / 8);
    runner_.OnDialog(IDD_SOORT_VAK, [](CDialog& d) {
        EXPECT_TRUE(d.GetDlgItem(414)->IsWindowEnabled()) << "the sample infrared library beside the program";
        UserClicks(d, 410);
        UserClicks(d, IDCANCEL);
    });
    ASSERT_TRUE(Command(ID_SOORT_VAK));
    EXPECT_EQ(Sheet(4)->m_vak[static_cast<size_t>(cell % 8 + 16 * (cell / 8))].m_nType, 0);
    EXPECT_EQ(app_.Sheet().m_strPlaceState[7], LoadString(107));

    // Closing the set frees its places; reading it marks them again.
    ASSERT_TRUE(Command(ID_FILE_SAVE));
    ASSERT_TRUE(Command(ID_FILE_CLOSE));
    EXPECT_EQ(app_.Sheet().m_strPlaceState[7], LoadString(106));
    OpenSet(5);
    cell = 1;
    for (const Case& c : cases) {
        const CVakSpecial& vak = Sheet(4)->m_vak[static_cast<size_t>(cell % 8 + 16 * (cell / 8))];
        ++cell;
        EXPECT_EQ(vak.m_nType, c.type) << c.what;
        EXPECT_EQ(vak.m_nValue, c.value) << c.what;
        EXPECT_EQ(vak.m_strText, CString::FromUtf8(c.firstPart) + sep + "algemeen") << c.what;
    }
    EXPECT_EQ(app_.Sheet().m_strPlaceState[7], LoadString(107)) << "read back from the file";
    EXPECT_TRUE(runner_.problems().empty());
}

// "Soort vak..." with the infrared library installed beside the program: the
// cell sends the chosen code (Sony, Televisie, Aan/Uit), also after reopening.
TEST_F(SheetEditing, InfraredCodeFromTheInstalledLibrary)
{
    OpenRoomy();
    Activate(4);
    Click(4, 2, 1);
    runner_.OnDialog(IDD_SOORT_VAK, [](CDialog& d) {
        ASSERT_TRUE(d.GetDlgItem(414)->IsWindowEnabled());
        UserClicks(d, 414);
        UserPicks(d, 145, 0);  // brand, device group, function
        UserPicks(d, 146, 0);
        UserPicks(d, 147, 0);
        UserClicks(d, IDOK);
    });
    ASSERT_TRUE(Command(ID_SOORT_VAK));
    SaveCloseReopen(5);
    const CVakSpecial& vak = Sheet(4)->m_vak[2 + 16];
    EXPECT_EQ(vak.m_nType, static_cast<int>(CellType::LibraryCode));
    EXPECT_EQ(vak.m_nValue, 0x000000);
}

// "Kleur Blissvak..." gives the cell one of the Bliss colours.
TEST_F(SheetEditing, BlissCellColour)
{
    OpenRoomy();
    Activate(4);
    Click(4, 3, 1);
    runner_.OnDialog(IDD_BLISS_KLEUR, [](CDialog& d) {
        UserClicks(d, IDC_BLISS_GROEN);
        UserClicks(d, IDOK);
    });
    ASSERT_TRUE(Command(ID_KLEUR_BLISSVAK));
    SaveCloseReopen(5);
    EXPECT_EQ(Sheet(4)->m_kleur[3 + 16].m_crColour, 0x00F279u);
}

}  // namespace

namespace {

// "Eigenschappen van het blad instellen...": the three pages change the one
// sheet; with "Toepassen op alle bladen" every sheet of the set.
TEST_F(SheetEditing, SheetPropertyPagesToOneSheetAndToAll)
{
    OpenRoomy();
    Activate(4);
    const BladInstellingen before5 = Sheet(5)->m_blad;
    runner_.OnColorDialog([](CColorDialog& d) {
        d.SetCurrentColor(0x00FFFF);
        return IDOK;
    });
    runner_.OnSheet([](CPropertySheet& s) {
        auto* layout = s.GetPage(0);
        UserClicks(*layout, 156);  // rows 8 -> 10
        UserClicks(*layout, 602);  // text display
        EXPECT_EQ(layout->GetDlgItemInt(113), 9u) << "visible rows";
        s.SetActivePage(1);
        auto* colour = s.GetPage(1);
        UserClicks(*colour, 411);  // sheet colour
        UserClicks(*colour, 182);  // thick grid
        s.SetActivePage(2);
        auto* selection = s.GetPage(2);
        UserClicks(*selection, 178);  // point
        UserClicks(*selection, 446);  // bottom-left
        UserClicks(*selection, 193);  // thickest
        s.PressButton(PSBTN_OK);
    });
    ASSERT_TRUE(Command(ID_BLAD_EIGENSCHAPPEN));
    const BladInstellingen& b = Sheet(4)->m_blad;
    EXPECT_EQ(b.columns, 10);
    EXPECT_EQ(b.rows, 10);
    EXPECT_EQ(b.displayType, 2);
    EXPECT_EQ(b.displayRows, 1);
    EXPECT_EQ(b.sheetColour, 0x00FFFFu);
    EXPECT_EQ(b.gridWidth, 3);
    EXPECT_EQ(b.selectionKind, 1);
    EXPECT_EQ(b.selectionPlace, (std::array<std::int32_t, 4>{0, 0, 0, 1}));
    EXPECT_EQ(b.selectionThickness, 32);
    EXPECT_EQ(Sheet(5)->m_blad.columns, before5.columns) << "the other sheets keep theirs";
    EXPECT_EQ(Sheet(5)->m_blad.sheetColour, before5.sheetColour);

    // Shown again, the point reads back as "Links onder". Now the colours
    // and the layout go to every sheet; "Nee" to the selection keeps it here.
    Activate(4);
    runner_.OnColorDialog([](CColorDialog& d) {
        d.SetCurrentColor(0xC0FFC0);
        return IDOK;
    });
    boxes_.Answer(IDYES).Answer(IDNO).Answer(IDYES);
    runner_.OnSheet([](CPropertySheet& s) {
        s.SetActivePage(2);
        auto* selection = s.GetPage(2);
        EXPECT_EQ(selection->IsDlgButtonChecked(446), 1u);
        s.SetActivePage(1);
        auto* colour = s.GetPage(1);
        UserClicks(*colour, 411);
        UserClicks(*colour, 552);  // to all: yes
        s.SetActivePage(2);
        UserClicks(*s.GetPage(2), 551);  // to all: no
        EXPECT_EQ(s.GetPage(2)->IsDlgButtonChecked(551), 0u);
        s.SetActivePage(0);
        UserClicks(*s.GetPage(0), 158);  // rows 10 -> 8
        UserClicks(*s.GetPage(0), 550);  // to all: yes
        s.PressButton(PSBTN_OK);
    });
    ASSERT_TRUE(Command(ID_BLAD_EIGENSCHAPPEN));

    SaveCloseReopen(5);
    for (int n = 1; n <= 5; ++n) {
        EXPECT_EQ(Sheet(n)->m_blad.sheetColour, 0xC0FFC0u) << n;
        EXPECT_EQ(Sheet(n)->m_blad.columns, 8) << n;
        EXPECT_EQ(Sheet(n)->m_blad.rows, 8) << n;
        EXPECT_EQ(Sheet(n)->m_blad.displayType, 2) << n;
    }
    EXPECT_EQ(Sheet(4)->m_blad.selectionKind, 1);
    EXPECT_EQ(Sheet(5)->m_blad.selectionKind, before5.selectionKind);
    EXPECT_TRUE(runner_.problems().empty());
}

}  // namespace

namespace {

// A 2 by 2 pixel 24-bit BMP file.
void WriteBmp(const fs::path& file)
{
    const unsigned char bmp[] = {
        'B', 'M', 70, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0,  // file header
        40, 0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0, 1, 0, 24, 0, 0, 0, 0, 0, 16, 0, 0, 0,
        0x13, 0x0B, 0, 0, 0x13, 0x0B, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  // info header
        0, 0, 255, 0, 255, 0, 0, 0,  // bottom row and padding
        255, 0, 0, 255, 255, 255, 0, 0,
    };
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bmp), sizeof bmp);
}

// "Invoegen Afbeelding vanuit bestand..." puts the chosen picture into the
// cell; "Opslaan als bibliotheek blad..." writes the sheet as a library
// sheet, which "Openen van bibliotheek blad..." adds to the set again.
TEST_F(SheetEditing, PictureFromFileAndLibrarySheetRoundTrip)
{
    OpenRoomy();
    Activate(4);
    Click(4, 2, 3);
    const fs::path picture = folder_ / "zon.bmp";
    WriteBmp(picture);
    runner_.OnFileDialog([&](CFileDialog& d) {
        d.SetChosenPath(ToStoredPath(picture));
        return IDOK;
    });
    const int pictures = app_.Sheet().m_nPictureCount;
    ASSERT_TRUE(Command(ID_MENU_INSERT_PICTURE));
    ASSERT_EQ(Sheet(4)->m_objects[2 + 16 * 3].GetCount(), 1);
    EXPECT_EQ(app_.Sheet().m_nPictureCount, pictures + 1);

    const fs::path library = folder_ / "mijnblad.zvl";
    runner_.OnFileDialog([&](CFileDialog& d) {
        d.SetChosenPath(ToStoredPath(library));
        return IDOK;
    });
    ASSERT_TRUE(Command(ID_SAVE_AS_LIBRARY));
    const fs::path written = folder_ / "mijnblad.ZVL";
    ASSERT_TRUE(fs::exists(written));

    runner_.OnFileDialog([&](CFileDialog& d) {
        d.SetChosenPath(ToStoredPath(written));
        return IDOK;
    });
    ASSERT_TRUE(Command(ID_OPEN_BIBLIOTHEEK));
    ASSERT_EQ(app_.Sheet().m_nAantalBladen, 6);
    SaveCloseReopen(6);
    EXPECT_EQ(Sheet(4)->m_objects[2 + 16 * 3].GetCount(), 1);
    EXPECT_EQ(Sheet(6)->m_objects[2 + 16 * 3].GetCount(), 1) << "the library sheet came back as sheet 6";
    EXPECT_TRUE(runner_.problems().empty());
}

}  // namespace
