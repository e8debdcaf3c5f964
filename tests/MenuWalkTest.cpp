// Every command of the main frame and of a sheet frame, from the menus, the
// toolbars and the context menu: each one is either greyed by its update
// rule, or does something a user can see (a dialog, a message, a change of
// the sheets, the windows or the settings). None is enabled and silent.

#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "editor/shell/EditorIds.h"
#include "editor/views/DrawTool.h"
#include "platform/components/Form.h"
#include "platform/ui/ControlBars.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/Resources.h"
#include "tests/E2eFixture.h"

using namespace vesk;
using namespace editor_ids;
namespace fs = std::filesystem;

namespace {

void collect(const std::vector<MenuItem>& items, std::vector<UINT>& ids)
{
    for (const MenuItem& item : items) {
        if (item.kind == MenuItem::Kind::Popup)
            collect(item.items, ids);
        else if (item.kind == MenuItem::Kind::Command && item.id != 0)
            ids.push_back(item.id);
    }
}

class MenuWalk : public E2eFixture {
protected:
    // Everything a command could change that a user would notice.
    std::string Fingerprint()
    {
        std::ostringstream s;
        const SheetApp& a = app_.Sheet();
        s << a.m_nAantalBladen << '|' << app_.m_nShownSheets << '|' << a.m_strBaseName.str() << '|' << a.m_bCellInfo
          << a.m_bCornerMarks << a.m_nTextPlace << a.m_bScaleText << a.m_nWriteVersion << '|' << app_.m_bShowAll
          << app_.m_bDirect << app_.m_bSideBySide << '|' << a.m_bBlissInUse << a.m_bGlarvinInUse
          << a.m_bWordFormsInUse << '|';
        const SheetViewState& v = sheetViewState();
        s << v.m_bAllData << v.m_bTextWithSymbol << v.m_bSymbolColour << '|' << CVeskView::CanPaste() << '|';
        // The drawing tool chosen shows as the radio mark of its menu entry.
        s << drawToolState().currentShape << '|';
        for (CDocument* doc : app_.AllDocuments()) {
            s << doc->IsModified();
            if (auto* sheet = dynamic_cast<CVeskDoc*>(doc)) {
                const int cell = sheet->CurrentCell();
                s << sheet->m_blad.changeCounter << ',' << sheet->m_nSelectionState << ',' << cell;
                if (CVeskDoc::IsCell(cell))
                    s << ',' << sheet->m_objects[static_cast<size_t>(cell)].GetCount() << ','
                      << sheet->m_vak[static_cast<size_t>(cell)].m_nType << ','
                      << sheet->m_kleur[static_cast<size_t>(cell)].m_crColour;
            }
            if (CView* view = doc->GetFirstView()) {
                int x = 0, y = 0, w = 0, h = 0;
                if (CFrameWnd* frame = view->GetParentFrame())
                    frame->GetWindowPlacement(x, y, w, h);
                s << '@' << view->IsWindowVisible() << x << ',' << y << ',' << w << ',' << h;
            }
            s << ';';
        }
        for (const CString& f : app_.FieldTexts())
            s << f.str() << ',';
        CMainFrame& main = *app_.MainFrame();
        for (CControlBar* bar : main.ControlBars())
            s << bar->IsWindowVisible();
        s << (main.MDIGetActive() ? 1 : 0) << '|' << main.m_strStatusText.str();
        return s.str();
    }
    size_t Shown()
    {
        return boxes_.shown().size() + runner_.ranTemplates().size() + runner_.problems().size() + forms_.ran().size();
    }
    // The symbol library's forms (the concept dialog) are closed as cancelled.
    TFormRunner forms_;

    // Runs every command of the list that is enabled now and names those
    // that showed and changed nothing.
    std::vector<std::string> Walk(const std::vector<UINT>& ids, const std::set<UINT>& notRun, int& ran)
    {
        std::vector<std::string> silent;
        std::set<UINT> done;
        for (UINT id : ids) {
            if (!done.insert(id).second || notRun.count(id))
                continue;
            if (!Enabled(id))
                continue;
            const std::string before = Fingerprint();
            const size_t shown = Shown();
            EXPECT_TRUE(Command(id)) << id;
            ++ran;
            if (Shown() == shown && Fingerprint() == before)
                silent.push_back(std::to_string(id));
        }
        return silent;
    }
    std::vector<UINT> MenuIds(UINT menu)
    {
        std::vector<UINT> ids;
        if (const MenuResource* m = FindMenuResource(menu))
            collect(m->items, ids);
        return ids;
    }
    std::vector<UINT> ToolbarIds()
    {
        std::vector<UINT> ids;
        for (UINT bar : {IDR_MAINTOOLBAR, IDR_DISPLAYBAR})
            if (const ToolBarResource* t = FindToolBarResource(bar))
                for (UINT id : t->buttons)
                    if (id != ID_SEPARATOR)
                        ids.push_back(id);
        for (UINT id : {IDC_TOON_ALLES, IDC_TOON_DIRECT, IDC_TOON_NAAST, IDC_TOON})
            ids.push_back(id);
        return ids;
    }
};

TEST_F(MenuWalk, NoCommandIsEnabledAndSilent)
{
    // The main frame alone: its menus and toolbars.
    std::vector<UINT> ids = MenuIds(IDR_MAINFRAME);
    for (UINT id : ToolbarIds())
        ids.push_back(id);
    int ran = 0;
    // Leaving the program and opening a set from the list are walked apart.
    // "Toon" shows what the fields name: it is walked with a changed field below.
    // Commands that talk to the device, start the transfer programs or reach
    // the network are walked in their own tests, against the simulated device,
    // the built programs and a loopback server. "Selecteer" while the select
    // tool is the chosen one is a radio entry chosen again: it changes nothing
    // (the tools are walked in DrawingWindow). "Naast elkaar" changes nothing
    // while the frames lie side by side already, as a command of the walk
    // may leave them (a tile left as it was follows the area's size): it is
    // walked with a frame out of the tile below.
    const std::set<UINT> notRun = {ID_APP_EXIT,      ID_FILE_MRU_FILE1, ID_FILE_NEW,       ID_FILE_CLOSE,
                                   IDC_TOON,         ID_ZEND_BLADEN,    ID_ZEND_SELECTIEF, ID_OPSLAAN_IR,
                                   ID_INFORMATIE,    ID_START_TRAMLO,   ID_START_PARVEX,   ID_NIEUWE_VERSIE,
                                   ID_TOOL_SELECT,   ID_WINDOW_TILE_VERT};
    std::vector<std::string> silent = Walk(ids, notRun, ran);
    EXPECT_TRUE(silent.empty()) << "silent without a set: " << ::testing::PrintToString(silent);

    // A sheet frame with a selected cell that holds something.
    OpenSet();
    Activate(1);
    Click(1, 0, 0);
    ids = MenuIds(IDR_SHEETTYPE);
    for (UINT id : ToolbarIds())
        ids.push_back(id);
    for (const auto& item : ViewOf(1)->ContextMenuStates())
        if (!item.separator)
            ids.push_back(item.id);
    silent = Walk(ids, notRun, ran);
    EXPECT_TRUE(silent.empty()) << "silent in a sheet frame: " << ::testing::PrintToString(silent);
    EXPECT_GT(ran, 40);

    // Sheet 1's frame moved over the others: "Naast elkaar" puts it back beside them.
    Activate(1);
    ASSERT_TRUE(Enabled(ID_WINDOW_TILE_VERT));
    const std::string untiled = Fingerprint();
    ASSERT_TRUE(Command(ID_WINDOW_TILE_VERT));
    EXPECT_NE(Fingerprint(), untiled) << "Naast elkaar moved no frame";

    // "Toon" with sheet 3 typed into the first field shows sheet 3.
    view_modes::FieldTexts fields = app_.FieldTexts();
    fields[0] = "3";
    app_.SetFieldTexts(fields);
    ASSERT_TRUE(Command(IDC_TOON));
    EXPECT_TRUE(ViewOf(3)->IsWindowVisible());

    // The set commands left out above.
    Activate(1);
    const size_t shown = Shown();
    ASSERT_TRUE(Command(ID_FILE_NEW));
    ASSERT_TRUE(Command(ID_FILE_CLOSE));
    EXPECT_GT(Shown(), shown) << "closing a changed set asks";
}

// The menu bar follows the open set: its sheet menus come with the first
// sheet and go when the set is closed.
TEST_F(MenuWalk, MenuBarFollowsTheOpenSet)
{
    auto hasCellMenu = [this] {
        const MenuResource* bar = app_.MainFrame()->CurrentMenuResource();
        if (CMDIChildWnd* child = app_.MainFrame()->MDIGetActive(); child && child->IsWindowVisible())
            bar = child->CurrentMenuResource() ? child->CurrentMenuResource() : bar;
        if (!bar)
            return false;
        for (const MenuItem& m : bar->items)
            if (m.text == "Va&k")
                return true;
        return false;
    };
    EXPECT_FALSE(hasCellMenu());
    OpenSet();
    EXPECT_TRUE(hasCellMenu());
    ASSERT_TRUE(Command(ID_FILE_CLOSE));
    EXPECT_FALSE(hasCellMenu());
}

}  // namespace

namespace {

// The titles name the sheet that is shown: after stepping past the last
// sheet and back before the first, and after Save As.
TEST_F(MenuWalk, TitlesFollowTheShownSheet)
{
    OpenSet();
    auto activeTitle = [this] {
        CMDIChildWnd* child = app_.MainFrame()->MDIGetActive();
        return child ? child->GetWindowText().ToUtf8() : std::string();
    };
    auto activeSheet = [this] {
        CMDIChildWnd* child = app_.MainFrame()->MDIGetActive();
        auto* doc = child ? dynamic_cast<CVeskDoc*>(child->GetActiveDocument()) : nullptr;
        return doc ? doc->m_blad.sheetNumber + 1 : 0;
    };
    for (UINT step : {ID_NEXT_SHEET, ID_NEXT_SHEET, ID_NEXT_SHEET, ID_PREV_SHEET, ID_PREV_SHEET, ID_PREV_SHEET}) {
        Command(step);
        for (int n = 1; n <= 3; ++n)
            ViewOf(n)->PaintNow();
        Settle();
        EXPECT_EQ(activeTitle(), "Vesk Color - Blad: " + std::to_string(activeSheet())) << step;
    }
    const fs::path other = folder_ / "ander";
    fs::create_directories(other);
    runner_.OnFileDialog([&](CFileDialog& d) {
        d.SetChosenPath(ToStoredPath(other / "nieuwe naam.K01"));
        return IDOK;
    });
    ASSERT_TRUE(Command(ID_FILE_SAVE_AS));
    EXPECT_NE(app_.MainFrame()->GetWindowText().Find("nieuwe naam"), -1) << app_.MainFrame()->GetWindowText().ToUtf8();
}

}  // namespace

namespace {

// "Toon alles" shows every sheet of the set, none hidden under another, each
// large enough for its whole sheet.
TEST_F(MenuWalk, ShowAllShowsEverySheet)
{
    OpenSet();
    ASSERT_TRUE(Command(IDC_TOON_ALLES));
    std::set<std::pair<int, int>> places;
    for (int n = 1; n <= 3; ++n) {
        CVeskView* view = ViewOf(n);
        ASSERT_TRUE(view->IsWindowVisible()) << n;
        int x = 0, y = 0, w = 0, h = 0;
        view->GetParentFrame()->GetWindowPlacement(x, y, w, h);
        EXPECT_TRUE(places.insert({x, y}).second) << "sheet " << n << " lies exactly on another";
        // The corner cells of the grid are in sight.
        const SheetGrid grid = view->Grid();
        EXPECT_GE(PointOf(view, 0, 0).x, 0) << n;
        EXPECT_GE(PointOf(view, grid.columns - 1, grid.CellRows() - 1).x, 0) << n;
    }
}

}  // namespace
