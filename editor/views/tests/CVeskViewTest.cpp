// The sheet view: the sheet drawn off screen and probed at pixels, the
// selection by mouse and keys, moving between sheets through the selection
// fields, and the switches with what they write to the profile.
#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include <QImage>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include "editor/document/CDrawRect.h"
#include "editor/document/CVeskDoc.h"
#include "editor/document/DrawObjHost.h"
#include "editor/document/SheetApp.h"
#include "editor/document/SheetDrawObjHost.h"
#include "editor/views/CVeskView.h"
#include "editor/views/SheetViewState.h"
#include "editor/views/tests/SheetColours.h"
#include "platform/base/MessageBox.h"
#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/RasterSurface.h"
#include "platform/gfx/RecordingBackend.h"
#include "platform/ui/CmdTarget.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/DialogRunner.h"
#include "platform/ui/View.h"
#include "platform/ui/WinApp.h"

using vesk::CString;
using vesk::gfx::COLORREF;
using vesk::gfx::Point;

namespace {

// Fixture that holds one document and one view without a frame window. The tests set fields of the
// sheet, drive the view by calling its handlers directly, and then read the document, the app, the
// view state or the captured profile. Most view state hooks are plain callbacks, so a test counts
// calls instead of opening windows. The selection state runs through 0 (nothing selected), 1 (a
// cell selected) and 2 (that cell open in the drawing window).
class SheetViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Qt needs its application object before the first widget exists, so this comes before the
        // view is created.
        vesk::EnsureUiApplication();
        // A set of five sheets gives the tests a known upper end: Tab wraps from 5 to 1, and a
        // link to sheet 9 falls outside.
        app->m_nAantalBladen = 5;
        // Each profile write lands in the map under "section/entry". A later write to the same key
        // replaces the earlier one, so a test sees the last value only.
        app->m_writeProfile = [this](const char* s, const char* e, const char* v) {
            profile[std::string(s) + "/" + e] = v;
        };
        // The test owns the sheet: closing the view must not delete it.
        doc.m_bAutoDelete = FALSE;
        view = new CVeskView;
        view->CreateView(nullptr, &doc);
        // One view unit per pixel, as when the device image is drawn.
        doc.m_windowExt = {640, 480};
        // With equal window and viewport extents the default 8 by 8 sheet has cells of 80 by 60
        // pixels. Tests that call OnSize get other extents and have to convert.
        doc.m_viewportExt = {640, 480};
    }
    // TearDown runs before the fixture's members are destroyed, so the document, the host and the
    // app are still there while the window closes. The view is ended through its window and not
    // with delete.
    void TearDown() override { view->DestroyWindow(); }

    // Draws the view onto a 640 by 480 surface.
    vesk::gfx::RasterSurface render()
    {
        // The surface starts in an odd colour, so a pixel that the drawing misses does not pass
        // for white background.
        vesk::gfx::RasterSurface surface(640, 480, 0x123456);
        vesk::gfx::RasterBackend backend(surface);
        vesk::gfx::DeviceContext dc(backend);
        view->OnPrepareDC(&dc);
        view->OnDraw(&dc);
        return surface;
    }
    // Goes straight to the handler, past the widget. The point is in device pixels, which are view
    // units only while both extents are equal.
    void click(int x, int y) { view->OnLButtonDown(vesk::MK_LBUTTON, Point{x, y}); }
    void key(unsigned k) { view->OnKeyDown(k, 1, 0); }
    CellPos selected() const { return {doc.m_nCurCol, doc.m_nCurRow}; }
    // False means the command was refused, as with the symbol colour while the symbol database is
    // not in use.
    bool run(unsigned id) { return vesk::ExecuteCommandChecked(view, id) != FALSE; }
    // Runs the view's update handler and returns the result by value, so a test can read
    // m_bEnabled and m_nCheck without executing the command.
    vesk::CCmdUI update(unsigned id)
    {
        vesk::CCmdUI ui(id);
        ui.DoUpdate(view, TRUE);
        return ui;
    }

    // The order of these members matters: C++ destroys them in reverse, so the document goes first
    // and the app last. The host has to come before installHost, which is built from it.
    ScopedSheetApp app;
    ScopedSheetViewState state;
    SheetDrawObjHost host;
    ScopedDrawObjHost installHost{host};
    vesk::ScriptedMessageBoxes boxes;
    std::map<std::string, std::string> profile;
    CVeskDoc doc;
    CVeskView* view = nullptr;
};

// 3 columns of 213 units (one unit left over on the right), 4 rows of 120
// with the last one the display band; cell 1 red and a sheet link.
TEST_F(SheetViewTest, RendersGridBandCellColoursAndCornerMarks)
{
    // The columns take 3 x 213 = 639 of the 640 units. The three cell rows end at y = 360 and the
    // band fills 360 to 480. Cell 1 covers x 213 to 426, so its corner mark is sought just left of
    // 426.
    doc.m_blad.columns = 3;
    doc.m_blad.rows = 4;
    doc.m_blad.displayRows = 1;
    doc.m_blad.sheetColour = kGrey;
    doc.m_blad.displayColour = kGreen;
    doc.m_blad.gridColour = kBlack;
    doc.m_blad.gridWidth = 1;
    doc.m_kleur[1].m_crColour = kRed;
    doc.m_vak[1].m_nType = ToRaw(CellType::SheetReference);
    doc.m_vak[1].m_nValue = 2;
    app->m_bCornerMarks = true;

    const vesk::gfx::RasterSurface s = render();
    const struct {
        int x, y;
        COLORREF want;
        const char* what;
    } probes[] = {
        {100, 60, kGrey, "cell without a colour of its own"},
        {320, 60, kRed, "cell with its own colour"},
        {300, 300, kGrey, "cell of the last cell row"},
        {100, 420, kGreen, "display band"},
        {638, 420, kGreen, "display band up to the last column"},
        {0, 60, kBlack, "grid: left edge"},
        {213, 60, kBlack, "grid: between columns 0 and 1"},
        {426, 200, kBlack, "grid: between columns 1 and 2"},
        {639, 60, kBlack, "grid: right edge, on the unit the cells leave over"},
        {100, 0, kBlack, "grid: top edge"},
        {100, 120, kBlack, "grid: between rows"},
        {100, 360, kBlack, "grid: between the cells and the band"},
        {100, 479, kGreen, "no line at the band's outer edge"},
        {419, 5, kGrey, "corner mark: the sheet colour in the top-right corner"},
        {386, 27, kRed, "corner mark: the cell colour below the diagonal"},
        {100, 5, kGrey, "no corner mark on other cells"},
    };
    // EXPECT and not ASSERT, so that one run reports every wrong pixel; the text and the position
    // tell which rule failed.
    for (const auto& p : probes)
        EXPECT_EQ(s.getPixel(p.x, p.y), p.want) << p.what << " at " << p.x << "," << p.y;
}

TEST_F(SheetViewTest, RendersABandOnTopAndTheSelectionFrame)
{
    // With the band on top, the cells start at y = 120 instead of 0. Selection rows do not count
    // the band, so row 0 is the first row below it.
    doc.m_blad.columns = 3;
    doc.m_blad.rows = 4;
    doc.m_blad.displayRows = 1;
    doc.m_blad.displayOnTop = 1;
    doc.m_blad.sheetColour = kGrey;
    doc.m_blad.displayColour = kGreen;
    doc.m_blad.gridColour = kRed;
    doc.m_blad.gridWidth = 0;
    // Activation selects cell (0, 0), which gives the arrow key a place to start from. Without a
    // selection the key would select the first cell instead of moving to (1, 0).
    view->OnActivateView(TRUE, view, nullptr);
    ASSERT_EQ(selected(), (CellPos{0, 0}));
    key(vesk::VK_RIGHT);

    // Cell (1, 0) lies at x 213..426, y 120..240; without a grid its frame is 4 units wide.
    const vesk::gfx::RasterSurface s = render();
    // The frame lies inside the cell. Its left side covers x 213 to 216, so 214 is red and 219 is
    // cell colour again; its top covers y 120 to 123, so 121 is red and 126 is not.
    const struct {
        int x, y;
        COLORREF want;
        const char* what;
    } probes[] = {
        {100, 60, kGreen, "band above the cells"},
        {100, 200, kGrey, "cell"},
        {426 + 20, 200, kGrey, "no grid line"},
        {639, 300, kWhite, "background on the unit the cells leave over"},
        {214, 200, kRed, "frame: left"},
        {300, 121, kRed, "frame: top"},
        {425, 200, kRed, "frame: right"},
        {300, 239, kRed, "frame: bottom"},
        {219, 200, kGrey, "inside the frame"},
        {300, 126, kGrey, "inside the frame"},
        {100, 150, kGrey, "the frame is on the selected cell only"},
    };
    for (const auto& p : probes)
        EXPECT_EQ(s.getPixel(p.x, p.y), p.want) << p.what << " at " << p.x << "," << p.y;
}

// While a send renders the device image the band spans the full width and
// the grid keeps only the lines between cells and the one above the band.
TEST_F(SheetViewTest, DeviceImageAreasAndInnerGrid)
{
    doc.m_blad.columns = 3;
    doc.m_blad.rows = 4;
    doc.m_blad.displayRows = 1;
    doc.m_blad.displayColour = kGreen;
    doc.m_blad.gridColour = kRed;
    app->m_nTransferState = 3;
    app->m_bCellInfo = true;
    // Black shows what stays unpainted: the cells end at x = 638, so column 639 beside them must
    // still be black, while the band covers it.
    vesk::gfx::RasterSurface s(640, 480, kBlack);
    vesk::gfx::RasterBackend backend(s);
    vesk::gfx::DeviceContext dc(backend);
    view->OnPrepareDC(&dc);
    // The steps are called one by one, in painting order: the areas first, then the document's
    // objects, and the grid last so that its lines lie on top of the colours.
    view->DrawSheetAreas(dc, true, true);
    doc.Draw(dc, *view);
    view->DrawGrid(dc);
    const struct {
        int x, y;
        COLORREF want;
        const char* what;
    } probes[] = {
        {0, 60, kWhite, "no line on the left edge"},
        {100, 0, kWhite, "no line on the top edge"},
        {213, 60, kRed, "line between columns"},
        {100, 120, kRed, "line between rows"},
        {100, 360, kRed, "line above the band"},
        {100, 361, kGreen, "band"},
        {639, 420, kGreen, "band over the full width"},
        {639, 60, kBlack, "nothing beside the cells"},
    };
    for (const auto& p : probes)
        EXPECT_EQ(s.getPixel(p.x, p.y), p.want) << p.what << " at " << p.x << "," << p.y;
}

// A whole repaint leaves no pixel of the view as it was, at every width and
// zoom step: a 1,190 pixel wide view at step 9 (360 units for 640 pixels)
// once kept its last column. Strips of the view, one axis at a time.
TEST_F(SheetViewTest, AWholeRepaintPaintsEveryPixel)
{
    // Must differ from every colour the view paints here, since a painted pixel of this colour
    // would count as missed.
    constexpr COLORREF kSentinel = 0x123456;
    // No grid: its lines cost their length, off the strip too.
    doc.m_blad.columns = 2;
    doc.m_blad.rows = 2;
    doc.m_blad.gridWidth = 0;
    doc.m_blad.sheetColour = kGrey;
    doc.m_viewportExt = {640, 480};
    // Returns how many pixels still have the start colour after a repaint at the given size and
    // zoom step. A step stands for 40 by 30 view units, so step 16 is one unit per pixel and step
    // 8 is two pixels per unit. The colour goes through toNative because the surface stores pixels
    // in its own format.
    auto unpainted = [&](int width, int height, int step) {
        doc.m_windowExt = {40 * step, 30 * step};
        vesk::gfx::RasterSurface s(width, height, kSentinel);
        vesk::RenderView(*view, s, nullptr);
        return std::count(s.pixels().begin(), s.pixels().end(), vesk::gfx::RasterSurface::toNative(kSentinel));
    };
    // Each step tries 801 widths and 601 heights, so the strips are only 2 pixels thick to keep
    // the run short. ASSERT stops at the first gap, as one rounding error could otherwise fail at
    // thousands of sizes.
    for (int step = 8; step <= 26; ++step) {
        for (int width = 600; width <= 1400; ++width)
            ASSERT_EQ(unpainted(width, 2, step), 0) << "width " << width << ", step " << step;
        for (int height = 450; height <= 1050; ++height)
            ASSERT_EQ(unpainted(2, height, step), 0) << "height " << height << ", step " << step;
    }
    // Whole views as their size sets the step.
    const std::pair<int, int> sizes[] = {{1190, 893}, {600, 450}, {1400, 1050}, {1021, 500}};
    // OnSize now sets the extents itself and replaces those left by the strips. The last size,
    // 1021 by 500, is far from the 4:3 shape of the others, so a part of the view lies beside the
    // sheet and must be painted too.
    for (const auto& [width, height] : sizes) {
        view->OnSize(0, width, height);
        vesk::gfx::RasterSurface s(width, height, kSentinel);
        vesk::RenderView(*view, s, nullptr);
        EXPECT_EQ(std::count(s.pixels().begin(), s.pixels().end(), vesk::gfx::RasterSurface::toNative(kSentinel)), 0)
            << width << "x" << height;
    }
}

// The recorded text gives colours as COLORREF, with blue in the high byte: ffff00 is cyan and
// 00ffff is yellow. The content is drawn by a direct call, so the index appears although the cell
// information switch is still off.
TEST_F(SheetViewTest, CellInformationCaptionAndIndex)
{
    vesk::gfx::RecordingBackend rec;
    rec.recordState = true;
    vesk::gfx::DeviceContext dc(rec);
    doc.m_vak[5].m_nType = 0;
    doc.m_kleur[5].m_crColour = kRed;
    doc.m_vak[6].m_nType = ToRaw(CellType::Speak);
    doc.m_kleur[6].m_crColour = 0x800000;
    view->DrawCellContent(dc, 5);
    const std::string red = rec.text();
    // Empties the record, so that the second text holds cell 6 only and cannot match on output of
    // cell 5.
    rec.clear();
    view->DrawCellContent(dc, 6);
    const std::string blue = rec.text();
    // A type-0 cell has no caption but still its index, in cyan on red.
    EXPECT_NE(red.find("ffff00"), std::string::npos) << red;
    EXPECT_NE(red.find("\"5\""), std::string::npos) << red;
    // A dark-blue cell gets a yellow caption.
    EXPECT_NE(blue.find("00ffff"), std::string::npos) << blue;
    EXPECT_NE(blue.find("\"6\""), std::string::npos) << blue;
    // A device context starts out OPAQUE, so this holds only if the drawing puts back any
    // background mode it sets.
    EXPECT_EQ(dc.GetBkMode(), vesk::gfx::OPAQUE) << "the context is left as it was";
}

// The view shows 680 units across 640 pixels, a factor of 0.941, so the 640 by 480 unit sheet
// takes 602.4 by 451.8 pixels and leaves a margin. Hit testing has to undo the same factor.
TEST_F(SheetViewTest, ScalesToItsWindowAndHitsThroughTheScale)
{
    view->OnInitialUpdate();
    view->OnSize(0, 640, 480);
    EXPECT_EQ(doc.m_windowExt, (vesk::gfx::Size{680, 510}));
    EXPECT_EQ(doc.m_viewportExt, (vesk::gfx::Size{640, 480}));
    // 8 x 8 cells of 80 x 60 units: 75.3 x 56.5 pixels each.
    const struct {
        // The points lie on both sides of an edge: x = 601 is still in column 7 and 603 is past
        // the sheet. The -2 must give no cell; a plain integer division by the cell width would
        // round it to column 0.
        int x, y;
        CellPos want;
    } cases[] = {
        {0, 0, {0, 0}}, {74, 55, {0, 0}}, {76, 57, {1, 1}}, {601, 450, {7, 7}},
        {603, 10, {-1, -1}}, {10, 452, {-1, -1}}, {-2, 10, {-1, -1}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(view->HitTestCell(Point{c.x, c.y}), c.want) << c.x << "," << c.y;
    // The cell itself ends within pixel 76 by 57. The rectangle reaches 4 pixels further right and
    // down, and stops at 0 on the left and top.
    const vesk::gfx::Rect r = view->CellDeviceRect(0, 0);
    EXPECT_EQ(r, (vesk::gfx::Rect{0, 0, 80, 61}));
}

// Cells are 80 by 60 pixels here, so (90, 70) is cell (1, 1) and (100, 200) is (1, 3), since 200 /
// 60 = 3. x = 650 lies beyond the sheet's 640.
TEST_F(SheetViewTest, MouseSelection)
{
    app->m_bDrawingOpen = true;
    click(90, 70);  // cell (1, 1)
    EXPECT_EQ(selected(), (CellPos{1, 1}));
    EXPECT_EQ(doc.m_nSelectionState, 1);
    EXPECT_FALSE(app->m_bDrawingOpen) << "an open drawing window stops following this sheet";
    EXPECT_EQ(app->m_pDragSource, &doc);
    click(90, 70);  // the same cell again deselects it
    EXPECT_EQ(doc.m_nSelectionState, 0);
    click(85, 10);
    EXPECT_EQ(selected(), (CellPos{1, 0}));
    EXPECT_EQ(doc.m_nSelectionState, 1);
    click(100, 200);  // another cell moves the selection
    EXPECT_EQ(selected(), (CellPos{1, 3}));
    click(650, 10);  // outside every cell: nothing changes
    EXPECT_EQ(selected(), (CellPos{1, 3}));
    EXPECT_EQ(doc.m_nSelectionState, 1);
    doc.m_nSelectionState = 2;  // open in the drawing window: a click selects afresh
    click(10, 10);
    EXPECT_EQ(selected(), (CellPos{0, 0}));
    EXPECT_EQ(doc.m_nSelectionState, 1);
}

TEST_F(SheetViewTest, SelectedCellIsHeldWithItsObjects)
{
    // Ten columns make a cell 64 pixels wide, so x = 9 * 64 + 5 falls in column 9. In row 0 the
    // column number is also the index into the cell arrays.
    doc.m_blad.columns = 10;
    doc.m_objects[9].AddTail(new CDrawRect(CDrawObj::Rect{-10, 10, 10, -10}));
    doc.m_vak[9].m_nType = ToRaw(CellType::Speak);
    doc.m_kleur[9].m_crColour = kRed;
    click(9 * 64 + 5, 5);
    EXPECT_EQ(selected(), (CellPos{9, 0}));
    ASSERT_EQ(view->Selection().size(), 1u);
    // Selecting a cell also puts its type and colour in the view's held copies, next to the list
    // of its objects.
    EXPECT_EQ(view->m_heldVak.m_nType, ToRaw(CellType::Speak));
    EXPECT_EQ(view->m_heldKleur.m_crColour, kRed);
    // The flag is worked out again at each call from what is held at that moment. Here the
    // rectangle alone makes it 1.
    EXPECT_EQ(view->UpdateContentFlag(), 1);
    // An object leaving the document leaves the selection.
    view->RemoveFromSelection(view->Selection().front());
    EXPECT_TRUE(view->Selection().empty());
    // A colour or type alone counts only with "all data" on.
    EXPECT_EQ(view->UpdateContentFlag(), 0);
    state->m_bAllData = true;
    EXPECT_EQ(view->UpdateContentFlag(), 1);
}

// One of the eight rows is the band, so the cell rows are 0 to 6: up from row 0 gives 6, and down
// from 6 gives 0. Columns wrap in the same way between 0 and 7.
TEST_F(SheetViewTest, KeysMoveTheSelectionWithWrapAround)
{
    doc.m_blad.rows = 8;
    doc.m_blad.displayRows = 1;
    key(vesk::VK_DOWN);  // nothing selected: any key selects the first cell
    EXPECT_EQ(selected(), (CellPos{0, 0}));
    EXPECT_EQ(doc.m_nSelectionState, 1);
    key(vesk::VK_UP);
    EXPECT_EQ(selected(), (CellPos{0, 6}));
    key(vesk::VK_LEFT);
    EXPECT_EQ(selected(), (CellPos{7, 6}));
    key(vesk::VK_DOWN);
    EXPECT_EQ(selected(), (CellPos{7, 0}));
    // A sheet shrunk under the selection brings it back inside.
    doc.m_blad.columns = 4;
    // The selection stands at column 7 while only 0 to 3 remain, so a step to the right has to end
    // at 0 and not at 8.
    key(vesk::VK_RIGHT);
    EXPECT_EQ(selected(), (CellPos{0, 0}));
}

// In direct mode, selecting a cell carries out its link, by mouse and by arrow key alike. The
// callback only counts, so the same document stays in view and the keys walk on through its cells
// 1, 2 and 3.
TEST_F(SheetViewTest, DirectModeFollowsSheetLinks)
{
    int shown = 0;
    state->m_applyViewMode = [&] { ++shown; };
    state->m_bDirect = true;
    state->m_fields = {1, 0, 0, 0};
    doc.m_vak[1].m_nType = ToRaw(CellType::SheetReference);
    doc.m_vak[1].m_nValue = 4;
    doc.m_vak[2].m_nType = ToRaw(CellType::GoBack);
    doc.m_vak[3].m_nType = ToRaw(CellType::SheetReference);
    doc.m_vak[3].m_nValue = 9;  // beyond the set of 5
    click(85, 10);
    EXPECT_EQ(state->m_fields[0], 4);
    // The sheet that was left is remembered; the "back" cell below puts this number into the first
    // field again.
    EXPECT_EQ(state->m_nPreviousSheet, 1);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(app->m_pDragSource, nullptr) << "a click that moved to another sheet starts no drag";
    key(vesk::VK_RIGHT);  // onto the "back" cell
    EXPECT_EQ(state->m_fields[0], 1);
    EXPECT_EQ(shown, 2);
    key(vesk::VK_RIGHT);
    EXPECT_EQ(state->m_fields[0], 1) << "a link outside the set moves nowhere";
    EXPECT_EQ(shown, 2);
    EXPECT_TRUE(state->m_bSelectionFollowsActivation) << "restored after showing the sheets";
}

// With all sheets shown, Tab counts up and wraps at the number of sheets. Otherwise it picks a
// number from fields 2 to 4 and swaps it with field 1: in 2, 5, 3 the next above 2 is 3, which
// gives 3, 5, 2. In 4, 3, 1, 2 nothing is above 4, so the smallest, 1, changes places with it.
TEST_F(SheetViewTest, TabShowsTheNextSheetOfTheFields)
{
    // fields before, show all, fields after
    const struct {
        std::array<int, 4> before;
        bool showAll;
        std::array<int, 4> after;
    } cases[] = {
        {{2, 0, 0, 0}, true, {3, 0, 0, 0}},
        {{5, 0, 0, 0}, true, {1, 0, 0, 0}},
        {{2, 5, 3, 0}, false, {3, 5, 2, 0}},  // the next number above 2 in the fields
        {{4, 3, 1, 2}, false, {1, 3, 4, 2}},  // none above: the smallest of fields 2 to 4
        {{4, 0, 1, 2}, false, {4, 0, 1, 2}},  // field 2 empty: nothing taken
    };
    for (const auto& c : cases) {
        app->m_bShowAll = c.showAll;
        state->m_fields = c.before;
        bool jumpSeen = false;
        // The jump flag is on only while the sheets are being shown, so it has to be read inside
        // the callback. The callback runs even when the fields stay as they are.
        state->m_applyViewMode = [&] { jumpSeen = state->m_bSheetJump; };
        // With nothing selected a key may just select the first cell, so each case starts with a
        // selection.
        doc.m_nSelectionState = 1;
        key(vesk::VK_TAB);
        EXPECT_EQ(state->m_fields, c.after) << c.before[0] << c.before[1] << c.before[2] << c.before[3];
        EXPECT_TRUE(jumpSeen);
        EXPECT_FALSE(state->m_bSheetJump);
    }
}

// The document counts sheets from 0 and the fields count from 1. Sheet 3 is already in field 2, so
// activation swaps it with field 1 and no sheet appears twice.
TEST_F(SheetViewTest, ActivationPutsTheSheetIntoTheFields)
{
    doc.m_blad.sheetNumber = 2;  // sheet 3
    state->m_fields = {1, 3, 0, 0};
    view->OnActivateView(TRUE, view, nullptr);
    EXPECT_EQ(state->m_fields, (std::array<int, 4>{3, 1, 0, 0}));
    EXPECT_TRUE(view->m_bActive);
    EXPECT_EQ(CVeskView::GetActiveSheetView(), view);
    EXPECT_EQ(selected(), (CellPos{0, 0}));
    view->OnActivateView(FALSE, nullptr, view);
    EXPECT_EQ(CVeskView::GetActiveSheetView(), nullptr);
    // In direct mode the fields stay.
    state->m_bDirect = true;
    state->m_fields = {1, 3, 0, 0};
    view->OnActivateView(TRUE, view, nullptr);
    EXPECT_EQ(state->m_fields, (std::array<int, 4>{1, 3, 0, 0}));
}

// Each switch flips its flag and writes the new value at once. Some entries use Y and N, others
// YES and NO, and readers of the profile depend on those exact words.
TEST_F(SheetViewTest, SwitchesWriteTheProfile)
{
    int redraws = 0, textDialogs = 0;
    state->m_updateAllDocuments = [&] { ++redraws; };
    state->m_textSettings = [&] { ++textDialogs; };
    EXPECT_TRUE(run(CVeskView::kCmdAllData));
    EXPECT_EQ(profile["flags/allegegevens"], "Y");
    EXPECT_EQ(update(CVeskView::kCmdAllData).m_nCheck, 1);
    EXPECT_TRUE(run(CVeskView::kCmdAllData));
    EXPECT_EQ(profile["flags/allegegevens"], "N");

    EXPECT_TRUE(run(CVeskView::kCmdCellInfo));
    EXPECT_EQ(profile["flags/info"], "Y");
    EXPECT_TRUE(app->m_bCellInfo);
    // Still 1 after three commands: the "all data" switch asks for no redraw, the cell information
    // switch does.
    EXPECT_EQ(redraws, 1);

    // With no place set, switching the text on has to choose one: the top, stored as 0x80 and
    // written as TOP.
    app->m_nTextPlace = 0;
    EXPECT_TRUE(run(CVeskView::kCmdTextWithSymbol));
    EXPECT_EQ(profile["tekst/active"], "YES");
    EXPECT_EQ(profile["tekst/plaatsen"], "TOP");
    EXPECT_EQ(app->m_nTextPlace, 0x80);
    EXPECT_EQ(textDialogs, 1);
    EXPECT_TRUE(run(CVeskView::kCmdTextWithSymbol));
    EXPECT_EQ(profile["tekst/active"], "NO");
    EXPECT_EQ(textDialogs, 1) << "switching off asks nothing";

    // The symbol colour is offered only while the symbol database is in use.
    EXPECT_FALSE(run(CVeskView::kCmdSymbolColour));
    // count is used here because reading with profile[...] would insert the key it looks for.
    EXPECT_EQ(profile.count("glarvin/kleurCW"), 0u);
    app->m_bGlarvinInUse = true;
    EXPECT_TRUE(run(CVeskView::kCmdSymbolColour));
    EXPECT_EQ(profile["glarvin/kleurCW"], "YES");
    EXPECT_TRUE(update(CVeskView::kCmdSymbolInfo).m_bEnabled);
    EXPECT_FALSE(update(CVeskView::kCmdBlissInfo).m_bEnabled);
}

// Opening puts the document in state 2 and makes it the owner of the drawing. While that lasts,
// the edit command is disabled and a double click on another cell is ignored. Focus coming back to
// the view returns the state to 1.
TEST_F(SheetViewTest, OpeningTheDrawingWindow)
{
    // A double click opens the cell in the drawing document straight away, without a word,
    // whether or not a window shows that document yet.
    view->OnLButtonDblClk(0, Point{10, 10});
    EXPECT_EQ(boxes.count(), 0u);
    EXPECT_EQ(doc.m_nSelectionState, 2);
    EXPECT_EQ(app->m_pDrawingOwner, &doc);
    view->OnSetFocus();

    int opened = 0;
    // Set only now, so the first double click above ran without this callback and opened counts
    // from the second one.
    app->m_showDrawingWindow = [&](CVeskDtek&) { ++opened; };
    view->OnLButtonDblClk(0, Point{10, 10});
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(selected(), (CellPos{0, 0}));
    EXPECT_EQ(doc.m_nSelectionState, 2);
    EXPECT_EQ(app->m_pDrawingOwner, &doc);
    EXPECT_FALSE(update(CVeskView::kCmdEditDrawing).m_bEnabled);
    view->OnLButtonDblClk(0, Point{90, 10});  // already open: nothing
    EXPECT_EQ(opened, 1);
    view->OnSetFocus();
    EXPECT_EQ(doc.m_nSelectionState, 1);

    // "Tekening bewerken" opens the selected cell the same way.
    EXPECT_TRUE(update(CVeskView::kCmdEditDrawing).m_bEnabled);
    EXPECT_TRUE(run(CVeskView::kCmdEditDrawing));
    EXPECT_EQ(opened, 2);
    EXPECT_EQ(doc.m_nSelectionState, 2);
    view->OnSetFocus();
    view->OnLButtonDblClk(0, Point{90, 10});
    EXPECT_EQ(selected(), (CellPos{1, 0}));
    EXPECT_EQ(opened, 3);
    EXPECT_EQ(boxes.count(), 0u);
}

// The folder is the chosen path up to and including its last separator, either slash or backslash.
// A bare file name has no separator, so no folder is written, although the command still counts as
// carried out.
TEST_F(SheetViewTest, LibraryFolderIsTheChosenFilesFolder)
{
    CString listedFolder;
    app->m_libraryListChanged = [&](const CString& folder) { listedFolder = folder; };
    const struct {
        const char* chosen;
        const char* folder;  // nullptr: nothing written
    } cases[] = {
        {"/home/an/bladen/dieren.ZVL", "/home/an/bladen/"},
        {"D:\\Vesk\\Bib\\eten.zvl", "D:\\Vesk\\Bib\\"},
        {"los.zvl", nullptr},
    };
    for (const auto& c : cases) {
        // The profile and the listed folder are emptied for each case, since values left by the
        // case before could make this one pass.
        profile.clear();
        listedFolder.Empty();
        vesk::DialogRunner runner;
        CString title;
        runner.OnFileDialog([&](vesk::CFileDialog& dlg) {
            title = dlg.m_ofn.lpstrTitle;
            dlg.SetChosenPath(c.chosen);
            return vesk::IDOK;
        });
        EXPECT_TRUE(run(CVeskView::kCmdLibraryFolder));
        EXPECT_EQ(title, "Map bibliotheek bestanden");
        if (!c.folder) {
            EXPECT_EQ(profile.count("Default/libpathCW"), 0u) << c.chosen;
            continue;
        }
        EXPECT_EQ(profile["Default/libpathCW"], c.folder);
        EXPECT_EQ(listedFolder, c.folder);
        EXPECT_EQ(app->m_strLibraryFolder, c.folder);
    }
    // Cancel changes nothing.
    profile.clear();
    vesk::DialogRunner runner;
    runner.OnFileDialog([](vesk::CFileDialog&) { return vesk::IDCANCEL; });
    run(CVeskView::kCmdLibraryFolder);
    EXPECT_TRUE(profile.empty());
}

TEST_F(SheetViewTest, DefaultFontIsTakenFromTheFontDialog)
{
    int written = 0;
    state->m_writeFontProfile = [&] { ++written; };
    // A height of 0 stands for a font that was never set. The dialog must then be offered a real
    // height, which is noted before the choice replaces it.
    app->m_lfFont.lfHeight = 0;
    vesk::DialogRunner runner;
    std::int32_t offeredHeight = 0;
    runner.OnFontDialog([&](vesk::CFontDialog& dlg) {
        offeredHeight = dlg.m_lf.lfHeight;
        vesk::gfx::LOGFONT lf;
        // A negative lfHeight gives the character height, a positive one the cell height, so the
        // sign has to survive the way to the app's font.
        lf.lfHeight = -30;
        lf.lfFaceName = "Liberation Sans";
        dlg.SetChosenFont(lf);
        dlg.m_cf.rgbColors = 0x00AA00;
        return vesk::IDOK;
    });
    EXPECT_TRUE(run(CVeskView::kCmdDefaultFont));
    EXPECT_NE(offeredHeight, 0) << "an unset font starts from the system font";
    EXPECT_EQ(app->m_lfFont.lfHeight, -30);
    EXPECT_EQ(app->m_lfFont.lfFaceName, "Liberation Sans");
    EXPECT_EQ(app->m_crFontColour, 0x00AA00u);
    EXPECT_EQ(written, 1);
}

// The title counts from 1, so sheet number 3 becomes "Blad 4". Running the command also drops the
// selection.
TEST_F(SheetViewTest, SheetPropertiesRoundTripThroughThePages)
{
    doc.m_blad.sheetNumber = 3;
    doc.m_blad.gridWidth = 3;
    doc.m_nSelectionState = 1;
    CString title;
    SheetPages shown;
    state->m_runSheetProperties = [&](CVeskView&, const CString& t, SheetPages& p) {
        title = t;
        shown = p;
    };
    EXPECT_TRUE(run(CVeskView::kCmdSheetProperties));
    EXPECT_EQ(title, "Blad 4");
    EXPECT_EQ(shown.colour.gridWidth, 3);
    EXPECT_EQ(doc.m_nSelectionState, 0);

    // Pages that were never opened leave the sheet alone, but the change still counts.
    SheetPages untouched = view->FillSheetPages();
    // opened stays false for this page, so the 2 must be ignored and the sheet keeps its 8
    // columns.
    untouched.layout.columns = 2;
    view->ApplySheetPages(untouched);
    EXPECT_EQ(doc.m_blad.columns, 8);
    EXPECT_EQ(doc.m_blad.changeCounter, 1);
    EXPECT_TRUE(doc.IsModified());
}

TEST_F(SheetViewTest, ColourAndSelectionPagesMapTheirChoices)
{
    // grid radio -> grid width
    for (auto [radio, width] : {std::pair{0, 0}, {1, 1}, {2, 3}, {7, 1}}) {
        // The pages are filled afresh each time, but the sheet keeps the result of the round
        // before. Radio 7 comes after a width of 3, so the 1 it gives is really written and not
        // left over.
        SheetPages p = view->FillSheetPages();
        p.colour.opened = true;
        p.colour.gridRadio = radio;
        view->ApplySheetPages(p);
        EXPECT_EQ(doc.m_blad.gridWidth, width) << radio;
    }
    // thickness index -> thickness
    for (auto [index, thickness] : {std::pair{0, 2}, {1, 4}, {2, 8}, {3, 16}, {4, 32}, {5, 4}, {-1, 4}}) {
        // Index 0 to 4 gives 2 shifted left by the index, so 3 gives 16. An index outside that
        // range falls back to 4.
        SheetPages p = view->FillSheetPages();
        p.selection.opened = true;
        p.selection.thicknessIndex = index;
        view->ApplySheetPages(p);
        EXPECT_EQ(doc.m_blad.selectionThickness, thickness) << index;
    }
    // kind, corner, sides -> places (bottom, top, left, right)
    using Places = std::array<std::int32_t, 4>;
    // Kind 1 takes one place from the corner and ignores the sides: the first case has all four on
    // and still gets only the left. Kind 0 copies the sides and ignores the corner. Both fall back
    // to the bottom, so a selection always has a place.
    const struct {
        int kind, corner;
        std::array<int, 4> sides;
        Places want;
    } cases[] = {
        {1, 0, {1, 1, 1, 1}, {0, 0, 1, 0}},
        {1, 1, {0, 0, 0, 0}, {0, 0, 0, 1}},
        {1, 2, {0, 0, 0, 0}, {0, 1, 0, 0}},
        {1, 3, {0, 0, 0, 0}, {1, 0, 0, 0}},
        {1, 9, {0, 0, 0, 0}, {1, 0, 0, 0}},  // no corner: at least the bottom
        {0, 0, {0, 1, 1, 0}, {0, 1, 1, 0}},
        {0, 0, {0, 0, 0, 0}, {1, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SheetPages p = view->FillSheetPages();
        p.selection.opened = true;
        p.selection.kind = c.kind;
        p.selection.corner = c.corner;
        p.selection.places = c.sides;
        view->ApplySheetPages(p);
        EXPECT_EQ(doc.m_blad.selectionPlace, c.want) << c.kind << " corner " << c.corner;
        EXPECT_EQ(doc.m_blad.selectionKind, c.kind);
    }
}

TEST_F(SheetViewTest, PagesAppliedToAllSheets)
{
    std::vector<std::pair<int, bool>> applied;
    int cleared = 0;
    // The callback notes the page number (0 layout, 1 colour, 2 selection) and whether cell
    // colours are reset; only the colour page asks for that.
    state->m_applyToAllSheets = [&](int page, const BladInstellingen&, bool reset) { applied.push_back({page, reset}); };
    state->m_clearUnusedAllSheets = [&] { ++cleared; };
    // The cell arrays have 16 entries to a row, however many columns are shown. Cell 15 is
    // therefore column 15 of the top row and falls outside the layout once only 4 columns are
    // left.
    doc.m_kleur[7].m_crColour = kRed;
    doc.m_vak[15].m_nType = ToRaw(CellType::Speak);

    SheetPages p = view->FillSheetPages();
    p.layout.opened = p.colour.opened = p.selection.opened = true;
    p.layout.columns = 4;
    p.layout.applyToAll = p.layout.clearInvisibleCells = true;
    p.colour.sheetColour = kGreen;
    p.colour.resetCellColours = p.colour.applyToAll = true;
    p.selection.colour = kGreen;
    p.selection.applyToAll = true;
    view->ApplySheetPages(p);
    EXPECT_EQ(applied, (std::vector<std::pair<int, bool>>{{0, false}, {1, true}, {2, false}}));
    EXPECT_EQ(cleared, 1);
    EXPECT_EQ(state->m_sharedBlad.columns, 4);
    EXPECT_EQ(state->m_sharedBlad.sheetColour, kGreen);
    EXPECT_EQ(state->m_sharedBlad.selectionColour, kGreen);
    // ApplySheetPages takes the pages by reference and switches these requests off once done, so
    // applying the same pages again does not repeat them on all sheets.
    EXPECT_FALSE(p.layout.applyToAll || p.layout.clearInvisibleCells || p.colour.applyToAll || p.selection.applyToAll);
    EXPECT_FALSE(doc.m_kleur[7].HasOwnColour());

    // This sheet alone: its cells outside the layout are emptied here.
    SheetPages one = view->FillSheetPages();
    one.layout.opened = true;
    one.layout.columns = 4;
    one.layout.clearInvisibleCells = true;
    view->ApplySheetPages(one);
    EXPECT_EQ(doc.m_vak[15].m_nType, 0);
    // Unchanged, because without applyToAll the view empties the cells itself and does not call
    // the callback for all sheets.
    EXPECT_EQ(cleared, 1);
    EXPECT_FALSE(one.layout.clearInvisibleCells);
}

// The view in its widget: sized, painted and clicked through the toolkit.
TEST_F(SheetViewTest, PaintsAndTakesClicksInItsWidget)
{
    doc.m_blad.columns = 4;
    doc.m_blad.rows = 4;
    doc.m_blad.sheetColour = kGrey;
    // Index 17 is row 1, column 1, because a row takes 16 entries even on a sheet of 4 columns.
    doc.m_kleur[17].m_crColour = kRed;  // cell (1, 1)
    QWidget* w = view->GetWidget();
    ASSERT_NE(w, nullptr);
    w->resize(640, 480);
    // Called by hand so that the extents do not depend on when Qt delivers the resize event.
    view->OnSize(0, 640, 480);  // window extent 680 x 510: 160 x 120 units are 150.6 x 112.9 pixels
    const QImage image = w->grab().toImage();
    // Masks off the alpha byte. QImage has red in the high colour byte, the reverse of COLORREF,
    // so the expected values are written out here.
    auto at = [&image](int x, int y) { return image.pixel(x, y) & 0xFFFFFF; };
    EXPECT_EQ(at(225, 170), 0xFF0000u) << "the red cell (as 0xRRGGBB)";
    EXPECT_EQ(at(75, 56), 0xC0C0C0u) << "a grey cell";
    EXPECT_EQ(at(620, 100), 0xFFFFFFu) << "background right of the scaled sheet";
    EXPECT_EQ(at(151, 56), 0x000000u) << "grid line between columns 0 and 1, at 150.6 pixels";

    // The point (225, 170) divided by 150.6 and 112.9 pixels gives 1.49 and 1.51, the middle of
    // cell (1, 1).
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, QPoint(225, 170));
    EXPECT_EQ(selected(), (CellPos{1, 1}));
    QTest::keyClick(w, Qt::Key_Right);
    EXPECT_EQ(selected(), (CellPos{2, 1}));
}

}  // namespace
