// The drawing document works on the edited cell's list inside its sheet.
#include <gtest/gtest.h>

#include "editor/document/CDrawRect.h"
#include "editor/document/CVeskDtek.h"
#include "editor/document/DocumentStrings.h"
#include "platform/base/StringTable.h"
#include "editor/document/tests/RecordingView.h"
#include "editor/document/tests/SheetFixture.h"
#include "platform/gfx/RasterSurface.h"

using namespace sheetfixture;
using Rect = CDrawObj::Rect;

namespace {

class CVeskDtekTest : public SheetTest {
protected:
    void SetUp() override
    {
        // The base class goes first because the app used below comes from it. The column, row and
        // state must be set before OpenTekening, which takes the selected cell as the one to edit.
        SheetTest::SetUp();
        sheet.m_nCurCol = 3;
        sheet.m_nCurRow = 2;
        sheet.m_nSelectionState = 1;
        sheet.OpenTekening();
        ASSERT_NE(app->m_pDrawingDoc, nullptr);
        drawing = app->m_pDrawingDoc;
        // The view is registered with the drawing document and not with the sheet, so deletions
        // made by the sheet have to travel through the drawing document to reach it.
        drawing->AddSheetView(&view);
    }
    CVeskDoc sheet;
    // Borrowed from the app, so nothing here deletes it.
    CVeskDtek* drawing = nullptr;
    RecordingView view;
    // Column 3 of row 2 with 16 cells to a row, so cell 35.
    static constexpr int kCell = 3 + 2 * 16;
};

TEST_F(CVeskDtekTest, ChangesInTheDrawingAreChangesOfTheSheet)
{
    EXPECT_TRUE(sheet.IsModified());
    // Opening the drawing already counts as one change, before any object is added.
    EXPECT_EQ(sheet.m_blad.changeCounter, 1);
    auto* low = new CDrawRect(Rect{-100, 100, 100, -100});
    auto* high = new CDrawRect(Rect{-20, 20, 20, -20});
    drawing->Add(low);
    drawing->Add(high);
    EXPECT_EQ(sheet.m_objects[kCell].GetCount(), 2);
    // Objects point to the drawing document while it is open, although the list they are in
    // belongs to the sheet.
    EXPECT_EQ(high->m_pDocument, drawing);
    // The one drawn last wins where they overlap; 4 units of slack around a point.
    EXPECT_EQ(drawing->ObjectAt({0, 0}), high);
    EXPECT_EQ(drawing->ObjectAt({50, 50}), low);
    // The rectangle ends at 100, so with the slack 103 still hits it, while 110 is past 104 and
    // finds nothing.
    EXPECT_EQ(drawing->ObjectAt({103, 0}), low);
    EXPECT_EQ(drawing->ObjectAt({110, 0}), nullptr);

    view.selection = {high};
    // Remove passes ownership to the caller and clears the selection at once; the object itself
    // lives on until the unique_ptr goes.
    std::unique_ptr<CDrawObj> removed = drawing->Remove(high);
    EXPECT_EQ(removed.get(), high);
    EXPECT_TRUE(view.selection.empty());
    EXPECT_EQ(sheet.m_objects[kCell].GetCount(), 1);
}

TEST_F(CVeskDtekTest, CopiesOfTheCellAndTheResetRule)
{
    sheet.m_blad.sheetColour = 0x00FF00;
    sheet.SetVakSpecial(kCell, 7, 0x41, "A");
    sheet.m_bContent = 1;
    // The drawing keeps copies of the cell's data. After a change made directly in the sheet they
    // are out of date until this is called again.
    drawing->LoadVakGegevens();
    EXPECT_EQ(drawing->m_nCell, kCell);
    EXPECT_EQ(drawing->m_nType, 7);
    EXPECT_EQ(drawing->m_strText, "A");
    EXPECT_EQ(drawing->m_crCell, 0x00FF00u);  // no own colour: the sheet's
    EXPECT_EQ(drawing->m_bContent, 1);
    // What counts is whether the cell has a colour of its own, not which colour is shown: the
    // green comes from the sheet, so there is nothing to reset.
    EXPECT_FALSE(drawing->CanResetKleurVak());
    sheet.m_kleur[kCell].m_crColour = 0x0000FF;
    drawing->LoadVakGegevens();
    EXPECT_TRUE(drawing->CanResetKleurVak());
    drawing->OnResetKleurVak();
    EXPECT_EQ(sheet.m_kleur[kCell].m_crColour, 0xFF000000u);
    // No reload is needed here, since the reset clears the sheet's cell and the drawing's copy
    // together.
    EXPECT_FALSE(drawing->CanResetKleurVak());
}

TEST_F(CVeskDtekTest, DrawShowsTheTrackerOfSelectedObjectsInTheActiveView)
{
    auto* obj = new CDrawRect(Rect{-100, 100, 100, -100});
    drawing->Add(obj);
    vesk::gfx::RasterSurface surface{64, 48};
    vesk::gfx::RasterBackend backend{surface};
    vesk::gfx::DeviceContext dc{backend};
    app->m_bCornerMarks = true;
    view.active = true;
    view.selection = {obj};
    drawing->Draw(dc, view);
    // Just the edited cell is painted, not its neighbours in the grid.
    EXPECT_EQ(view.filledCells(), (std::vector<int>{kCell}));
    EXPECT_EQ(view.cornerMarks, (std::vector<int>{kCell}));
    EXPECT_TRUE(view.contents.empty());
}

TEST_F(CVeskDtekTest, CellCommandsActOnTheEditedCellOfTheSheet)
{
    struct Dialogs : ICellDialogs {
        bool RunTekstDlg(const vesk::CString&, std::uint32_t, TekstResult&) override { return false; }
        bool RunColorDlg(std::uint32_t, std::uint32_t& out) override
        {
            out = 0x336699;
            return true;
        }
        bool RunBlissKleurDlg(int, int& out) override
        {
            out = 3;  // Bliss yellow
            return true;
        }
        bool RunPictureDlg(const vesk::CString&, const vesk::CString&, vesk::CString&) override { return false; }
        bool RunBlissNrDlg(BlissNr&) override { return false; }
        bool RunSoortVakDlg(const SoortVak&, SoortVak& out) override
        {
            // Type 10 with value 9 also marks entry 9 of the place table, so the drawing's command
            // must go through the same bookkeeping as the sheet's own.
            out = {10, 9, "plek"};
            return true;
        }
    } dialogs;
    app->m_pDialogs = &dialogs;
    drawing->LoadVakGegevens();
    // The sheet's selection moves on; the drawing keeps its cell.
    sheet.m_nCurCol = 0;
    // The sheet's selection is now cell 0 + 2 * 16 = 32, while the command must still reach 35.
    drawing->OnKleurVak();
    EXPECT_EQ(sheet.m_kleur[kCell].m_crColour, 0x336699u);
    // The drawing's copy follows without a reload, because the command was given through the
    // drawing itself.
    EXPECT_EQ(drawing->m_crCell, 0x336699u);
    drawing->OnKleurBlissVak();
    EXPECT_EQ(sheet.m_kleur[kCell].m_crColour, 0x2BFFFFu);
    EXPECT_EQ(app->m_nLastCellCommand, 7);
    drawing->OnSoortVak();
    EXPECT_EQ(sheet.m_vak[kCell].m_nType, 10);
    EXPECT_EQ(drawing->m_nValue, 9);
    EXPECT_EQ(app->m_strPlaceState[9], vesk::LoadString(IDS_IN_GEBRUIK));
    EXPECT_EQ(sheet.m_kleur[0].m_crColour, 0xFF000000u);
}

TEST_F(CVeskDtekTest, CommandEnabling)
{
    drawing->LoadVakGegevens();
    for (unsigned id : {57600u, 57601u, 57603u, 57604u, 32940u})
        EXPECT_FALSE(drawing->IsCommandEnabled(id)) << id;
    for (unsigned id : {32941u, 32942u, 32805u})
        EXPECT_TRUE(drawing->IsCommandEnabled(id)) << id;
    sheet.m_kleur[kCell].m_crColour = 0x0000FF;
    // Needed before the next check, which looks at the copied colour and not at the sheet.
    drawing->LoadVakGegevens();
    EXPECT_TRUE(drawing->IsCommandEnabled(32940));
    // Without a sheet there is no cell to act on, so a command that was enabled a moment ago is
    // refused.
    drawing->Detach();
    EXPECT_FALSE(drawing->IsCommandEnabled(32941));
}

// Objects deleted from the sheet side leave the drawing view's selection too,
// and a sheet that goes away leaves the drawing document pointing nowhere.
TEST_F(CVeskDtekTest, SheetSideDeletionsReachTheDrawingView)
{
    auto* obj = new CDrawRect(Rect{});
    drawing->Add(obj);
    view.selection = {obj};
    sheet.m_blad.columns = 2;  // cell 3 of row 2 is outside the grid now
    sheet.ClearUnusedVakken();
    EXPECT_TRUE(view.selection.empty());
    // The list is emptied but still there, so the drawing document can go on using it.
    EXPECT_TRUE(drawing->List()->IsEmpty());

    auto other = std::make_unique<CVeskDoc>();
    other->m_nSelectionState = 1;
    // The app's one drawing document is pointed at the new sheet, so the pointer held by the
    // fixture stays valid while its owner changes.
    other->OpenTekening();
    EXPECT_EQ(drawing->Owner(), other.get());
    // Held in a unique_ptr so that the sheet can be destroyed here, while the drawing document
    // still refers to it.
    other.reset();
    EXPECT_EQ(drawing->Owner(), nullptr);
    EXPECT_FALSE(drawing->CanResetKleurVak());
    drawing->OnSoortVak();  // refused without a cell
}

}  // namespace
