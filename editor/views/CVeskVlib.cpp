/*
 * Shows a library sheet as a grid of tiles and lets one cell be picked and dragged onto a sheet
 * view. A press picks the cell under the mouse, gathers its objects and, if they are worth
 * copying, puts them on the clipboard at once; a release over a sheet view makes that view paste
 * them. Between the two this view holds the mouse capture, so it finds the sheet view under the
 * mouse itself and has it show the marker. Painting, hit testing and printing share the window
 * extent kept in the document, which OnSize sets for the screen and the printing methods replace
 * for the length of a job.
 */
#include "editor/views/CVeskVlib.h"

#include <algorithm>

#include "editor/document/CDrawObj.h"
#include "editor/document/CDrawOleObj.h"
#include "editor/document/CVeskDlib.h"
#include "editor/document/SheetApp.h"
#include "editor/views/CVeskView.h"
#include "editor/views/CellCaption.h"
#include "editor/views/CellClipboard.h"
#include "editor/views/MappingDC.h"
#include "editor/views/SheetViewState.h"
#include "platform/base/Archive.h"
#include "platform/base/MemFile.h"
#include "platform/gfx/Brush.h"
#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/Font.h"
#include "platform/gfx/Pen.h"
#include "platform/gfx/RecordingBackend.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/CmdTarget.h"
#include "platform/ui/FrameWnd.h"

using vesk::CString;
using vesk::UINT;
using vesk::gfx::COLORREF;
using vesk::gfx::DeviceContext;
using vesk::gfx::Point;
using vesk::gfx::Rect;

namespace {

const UINT g_libraryFormat = vesk::RegisterClipboardFormat("VESK drawing");
constexpr UINT kAllDataId = 249;

// Set by a press that picked something worth copying, and cleared by the release, by a release
// noticed late, or by the end of the view. A view may give its cell to a sheet view only while it
// is the one named here.
CVeskVlib* g_dragSource = nullptr;

COLORREF captionColour(COLORREF cell)
{
    const int r = static_cast<int>(cell & 0xFF), g = static_cast<int>((cell >> 8) & 0xFF),
              b = static_cast<int>((cell >> 16) & 0xFF);
    // Red is the low byte of a COLORREF, so 0x00FFFF is yellow and 0xFF0000 blue. A cell of
    // 0xFF0000 gets yellow text and a white one blue; a middle grey of 0x808080 just passes the
    // three tests and gets yellow as well.
    return b >= 0x80 && g <= 0x80 && r <= 0x80 ? 0x00FFFF : 0xFF0000;
}

}  // namespace

// The library view's scale: the largest 16/k that leaves the whole sheet in sight.
vesk::gfx::Size LibraryExtentFor(int cx, int cy)
{
    // At 16/k the 640 by 480 sheet covers 10240/k by 7680/k pixels, so the tighter side decides k.
    // For 800 by 600 both quotients are 12 and k is 13: the extent is 520 by 390 and the sheet
    // about 787 by 590 pixels. The added 1 makes up for the rounding down. Both sizes must be
    // above zero, because they are divisors.
    const int k = std::max(10240 / cx + 1, 7680 / cy + 1);
    return {40 * k, 30 * k};
}

CVeskVlib::CVeskVlib()
{
    MapCommand(vesk::ID_EDIT_COPY, [this] { OnEditCopy(); });
    MapUpdate(vesk::ID_EDIT_COPY, [this](vesk::CCmdUI* ui) { ui->Enable(WorthCopying()); });
    MapCommand(kAllDataId, [] {
        // The flag is shared by the views, so it is flipped in place, kept in the profile as Y or
        // N, and then announced to the sheet views. WorthCopying and OnEditCopy read it afresh at
        // each call.
        bool& on = sheetViewState().m_bAllData;
        on = !on;
        sheetApp().WriteProfile("flags", "allegegevens", on ? "Y" : "N");
        CVeskView::OnAllDataChanged();
    });
    MapUpdate(kAllDataId, [](vesk::CCmdUI* ui) {
        ui->Enable(TRUE);
        ui->SetCheck(sheetViewState().m_bAllData ? 1 : 0);
    });
    // "Afdrukken...": the library sheet on one page. A job that did not
    // print was told by DoPrint.
    MapCommand(57607, [this] {
        vesk::CPrintInfo info;
        (void)DoPrint(info);
    });
    MapUpdate(57607, [this](vesk::CCmdUI* ui) { ui->Enable(GetDocument() != nullptr); });
    // A library sheet is read only: nothing to make, open or save here.
    for (UINT id : {57600u, 57601u, 57603u})
        MapUpdate(id, [id](vesk::CCmdUI* ui) { ui->Enable(CVeskDlib::IsFileCommandEnabled(id)); });
}

CVeskVlib::~CVeskVlib()
{
    // The static pointer must not outlive the view it names. OnDestroy does the same for a window
    // that goes before its object does.
    if (g_dragSource == this)
        g_dragSource = nullptr;
}

// Gives null without a document or with one of another type, which is why the callers test the
// result before they use it.
CVeskDlib* CVeskVlib::GetDocument() const { return dynamic_cast<CVeskDlib*>(m_pDocument); }

CVeskVlib* CVeskVlib::DragSource() { return g_dragSource; }

vesk::BOOL CVeskVlib::CreateView(vesk::CFrameWnd* frame, vesk::CDocument* doc)
{
    return vesk::CView::CreateView(frame, doc);
}

void CVeskVlib::OnDestroy()
{
    if (g_dragSource == this)
        g_dragSource = nullptr;
    m_selection.clear();
    vesk::CView::OnDestroy();
}

void CVeskVlib::OnInitialUpdate() { Invalidate(FALSE); }

void CVeskVlib::OnUpdate(vesk::CView*, vesk::LPARAM, vesk::CObject*) { Invalidate(FALSE); }

void CVeskVlib::RemoveFromSelection(const vesk::CObject* obj)
{
    // The selection holds plain pointers to the document's objects, so an object that goes away
    // has to be taken out here. Only addresses are compared.
    std::erase_if(m_selection, [obj](const CDrawObj* o) { return o == obj; });
}

// --- mapping and geometry ---------------------------------------------------------

void CVeskVlib::OnPrepareDC(vesk::CDC* dc, vesk::CPrintInfo*)
{
    CVeskDlib* doc = GetDocument();
    if (!dc || !doc)
        return;
    if (!dc->IsPrinting() && GetParentFrame()) {
        CString name = doc->GetPathName();
        // Keeps what follows the last slash or backslash, so a path ending in /libs/a.dat gives
        // the title "Bibliotheek: a.dat". A name without either stays whole.
        const std::size_t at = name.str().find_last_of("/\\");
        if (at != std::string::npos)
            name = CString(name.str().substr(at + 1));
        const CString title = CString("Bibliotheek: ") + name;
        if (GetParentFrame()->GetWindowText() != title)
            GetParentFrame()->SetWindowText(title);
    }
    // The extents count only in a mode with free scaling, so the mode comes first. Both window
    // extents are positive here, so y runs down.
    dc->SetMapMode(vesk::gfx::MM_ANISOTROPIC);
    dc->SetViewportExt(640, 480);
    dc->SetWindowExt(doc->m_cellExt);
}

void CVeskVlib::OnSize(UINT, int cx, int cy)
{
    CVeskDlib* doc = GetDocument();
    // A client size of zero would be a divisor in LibraryExtentFor; the old scale is kept instead.
    if (cx <= 0 || cy <= 0 || !doc)
        return;
    doc->m_cellExt = LibraryExtentFor(cx, cy);
    Invalidate(FALSE);
}

int CVeskVlib::CellWidth() const
{
    const CVeskDlib* doc = GetDocument();
    // The clamp keeps a column count of 0 from becoming a divisor. The division rounds down: three
    // columns give 213 units each, 639 together, and the last unit of the sheet belongs to no
    // cell.
    return doc ? 640 / std::clamp(doc->m_nColumns, 1, CVeskDoc::kMaxGrid) : 640;
}

int CVeskVlib::CellHeight() const
{
    const CVeskDlib* doc = GetDocument();
    return doc ? 480 / std::clamp(doc->m_nRows, 1, CVeskDoc::kMaxGrid) : 480;
}

Rect CVeskVlib::CellRect(int column, int row) const
{
    const int w = CellWidth(), h = CellHeight();
    return {column * w, row * h, (column + 1) * w, (row + 1) * h};
}

void CVeskVlib::CellAt(Point p, int& column, int& row) const
{
    const CVeskDlib* doc = GetDocument();
    column = row = -1;
    // Negative points are refused before the division, which rounds towards zero: x = -5 would
    // otherwise land in column 0.
    if (!doc || p.x < 0 || p.y < 0)
        return;
    const int c = p.x / CellWidth(), r = p.y / CellHeight();
    // Catches the strip left over by the rounding as well. With three columns of 213 units, x =
    // 639 gives column 3, which is off the grid.
    if (c >= doc->m_nColumns || r >= doc->m_nRows)
        return;
    column = c;
    row = r;
}

Point CVeskVlib::ClientToLogical(Point client) const
{
    MappingDC m(*this);
    m.dc.DPtoLP(&client);
    return client;
}

Point CVeskVlib::LogicalToClient(Point logical) const
{
    MappingDC m(*this);
    m.dc.LPtoDP(&logical);
    return logical;
}

void CVeskVlib::HitTestCell(Point client, int& column, int& row) const { CellAt(ClientToLogical(client), column, row); }

void CVeskVlib::UpdateCell(vesk::CView*, int hint, int column, int row)
{
    if (hint == 0) {
        Invalidate(FALSE);
        return;
    }
    // Other hints, and a cell of -1 as the hit test gives off the grid, invalidate nothing.
    if (hint != 2 || column < 0 || row < 0)
        return;
    Rect r = CellRect(column, row);
    // The pick frame is drawn with a pen 4 wide centred on the cell's edge, so 2 units of it lie
    // outside the cell. The margin of 5 covers that and some rounding in the conversion to pixels.
    r.left = std::max(0, r.left - 5);
    r.top = std::max(0, r.top - 5);
    r.right += 5;
    r.bottom += 5;
    MappingDC m(*this);
    m.dc.LPtoDP(&r);
    r = r.Normalized();
    InvalidateRect(&r, FALSE);
}

// --- drawing ----------------------------------------------------------------------

void CVeskVlib::OnDraw(vesk::CDC* pDC)
{
    CVeskDlib* doc = GetDocument();
    if (!pDC || !doc)
        return;
    DeviceContext& dc = *pDC;
    const int columns = std::clamp(doc->m_nColumns, 1, CVeskDoc::kMaxGrid);
    const int rows = std::clamp(doc->m_nRows, 1, CVeskDoc::kMaxGrid);
    const int w = CellWidth(), h = CellHeight();
    const Rect clip = dc.GetPaintBox();
    // On paper the page stays white around the sheet.
    if (!dc.IsPrinting())
        dc.FillSolidRect(clip, kBackground);
    // Measured from the cells and not from 640 by 480, so the colour ends at the last grid line.
    dc.FillSolidRect(Rect{0, 0, columns * w, rows * h}, doc->m_crSheet);
    {
        // Whatever the document changes in the context while it draws the cells is undone before
        // the grid is drawn in sheet units.
        vesk::gfx::DcSaver keep(dc);
        doc->Draw(dc, *this);
    }
    {
        vesk::gfx::ScopedSelect pen(dc, vesk::gfx::CreatePen(vesk::gfx::PS_SOLID, 1, doc->m_crGrid));
        // The end value is included, so there is one line more than there are columns and the
        // right edge is closed.
        for (int x = 0; x <= columns * w; x += w) {
            dc.MoveTo({x, 0});
            dc.LineTo({x, rows * h});
        }
        for (int y = 0; y <= rows * h; y += h) {
            dc.MoveTo({0, y});
            dc.LineTo({columns * w, y});
        }
    }
    if (!dc.IsPrinting() && m_nPickState != NothingPicked && m_nPickColumn >= 0 && m_nPickRow >= 0) {
        vesk::gfx::ScopedSelect pen(dc, vesk::gfx::CreatePen(vesk::gfx::PS_SOLID, 4, doc->m_crGrid));
        // A hollow brush, so that the frame leaves the picture of the picked cell visible.
        vesk::gfx::ScopedSelect brush(dc, DeviceContext::GetStockBrush(vesk::gfx::NULL_BRUSH));
        const Rect r = CellRect(m_nPickColumn, m_nPickRow);
        dc.Rectangle(r);
    }
}

void CVeskVlib::FillCellBackground(DeviceContext& dc, int, std::uint32_t colour)
{
    // These are a cell's own units: the origin is in the middle, y runs up, and the cell is 640 by
    // 480 whatever its size on the sheet.
    dc.FillSolidRect(Rect{-320, 240, 320, -240}, colour);
}

void CVeskVlib::DrawCellCornerMarks(DeviceContext& dc, int cell)
{
    const CVeskDlib* doc = GetDocument();
    if (!doc || !CVeskDoc::IsCell(cell))
        return;
    const std::int32_t type = doc->m_vak[static_cast<std::size_t>(cell)].m_nType;
    if (type != ToRaw(CellType::SheetReference) && type != ToRaw(CellType::GoBack))
        return;
    const CVakInstellingen& k = doc->m_kleur[static_cast<std::size_t>(cell)];
    const COLORREF own = k.HasOwnColour() ? k.m_crColour : doc->m_crSheet;
    auto triangle = [&dc](Point a, Point b, Point c, COLORREF fill) {
        vesk::gfx::ScopedSelect brush(dc, vesk::gfx::CreateSolidBrush(fill));
        dc.BeginPath();
        dc.MoveTo(a);
        dc.LineTo(b);
        dc.LineTo(c);
        dc.CloseFigure();
        dc.EndPath();
        dc.StrokeAndFillPath();
    };
    // The two triangles share the diagonal from (192, 240) to (320, 112) and fill a square of 128
    // in the top right corner. The lower half has the cell's colour and the upper half the
    // sheet's, like a corner turned over.
    triangle({192, 112}, {320, 112}, {192, 240}, own);
    triangle({320, 240}, {192, 240}, {320, 112}, doc->m_crSheet);
}

void CVeskVlib::DrawCellContent(DeviceContext& dc, int cell)
{
    const CVeskDlib* doc = GetDocument();
    if (!doc || !CVeskDoc::IsCell(cell))
        return;
    const CVakSpecial& vak = doc->m_vak[static_cast<std::size_t>(cell)];
    const CVakInstellingen& k = doc->m_kleur[static_cast<std::size_t>(cell)];
    vesk::gfx::LOGFONT lf;
    // A negative height asks for the height of the characters themselves. It is in the cell's
    // units, so the caption grows and shrinks with the cell.
    lf.lfHeight = -75;
    lf.lfWeight = vesk::gfx::FW_BOLD;
    lf.lfPitchAndFamily = vesk::gfx::VARIABLE_PITCH | vesk::gfx::FF_SWISS;
    vesk::gfx::ScopedSelect font(dc, vesk::gfx::CreateFontIndirect(lf));
    const int oldMode = dc.SetBkMode(vesk::gfx::TRANSPARENT);
    const COLORREF oldText = dc.SetTextColor(captionColour(k.HasOwnColour() ? k.m_crColour : doc->m_crSheet));
    // The top is the larger number because y runs up: a strip of 100 units along the upper edge of
    // the cell.
    Rect rect{-300, 230, 300, 130};
    dc.DrawText(CellCaption(vak.m_nType, vak.m_nValue), &rect, 0);
    dc.SetTextColor(oldText);
    dc.SetBkMode(oldMode);
}

// --- picking and dragging -----------------------------------------------------------

void CVeskVlib::copyToSelection(int column, int row)
{
    const CVeskDlib* doc = GetDocument();
    // The arrays have a fixed row length of kMaxGrid, however many columns the sheet shows, so the
    // stride must not be m_nColumns.
    const int cell = column + row * CVeskDoc::kMaxGrid;
    m_selection.clear();
    if (!doc || !CVeskDoc::IsCell(cell))
        return;
    // The pointers are borrowed from the document, and an object listed twice is taken once. The
    // cell's function and colours below are copied by value.
    for (CDrawObj* obj : doc->m_objects[static_cast<std::size_t>(cell)])
        if (std::find(m_selection.begin(), m_selection.end(), obj) == m_selection.end())
            m_selection.push_back(obj);
    m_selectionVak = doc->m_vak[static_cast<std::size_t>(cell)];
    m_selectionKleur = doc->m_kleur[static_cast<std::size_t>(cell)];
}

bool CVeskVlib::WorthCopying() const
{
    if (m_nPickState != Picked || m_nPickColumn < 0 || m_nPickRow < 0)
        return false;
    if (!CVeskDoc::IsCell(m_nPickColumn + m_nPickRow * CVeskDoc::kMaxGrid))
        return false;
    if (!m_selection.empty())
        return true;
    // A cell without objects still counts when all data is on and it has a colour or a function of
    // its own. This one test governs the menu item, the copy and whether a drag may start.
    return sheetViewState().m_bAllData && (m_selectionKleur.HasOwnColour() || m_selectionVak.m_nType != 0);
}

void CVeskVlib::OnEditCopy()
{
    if (!WorthCopying())
        return;
    vesk::CMemFile file(4096);
    {
        // The record is the number of objects, the objects, and then the cell's function and
        // colours if all data is on; the order is the format. The inner block ends the archive
        // before the file's memory is detached.
        vesk::CArchive ar(&file, vesk::CArchive::store, 4096);
        ar.m_pDocument = GetDocument();
        ar.SetFileVersion(kClipboardVersion);
        ar.WriteCount(static_cast<std::uint32_t>(m_selection.size()));
        for (CDrawObj* obj : m_selection)
            ar.WriteObject(obj);
        if (sheetViewState().m_bAllData) {
            m_selectionVak.Serialize(ar, kClipboardVersion);
            m_selectionKleur.Serialize(ar);
        }
        ar.Close();
    }
    vesk::COleDataSource source;
    source.CacheGlobalData(g_libraryFormat, file.Detach());
    source.SetClipboard();
}

void CVeskVlib::OnLButtonDown(UINT, Point point)
{
    if (auto& clear = sheetViewState().m_clearDragInfo)
        clear();
    // The drag of an earlier press is forgotten before the hit test, so a press off the grid
    // cannot leave an old source behind. Such a press changes no pick and takes no capture.
    g_dragSource = nullptr;
    int column = -1, row = -1;
    HitTestCell(point, column, row);
    if (column < 0 || row < 0)
        return;
    m_bDragging = true;
    CreateSolidCaret(20, 20);
    switch (m_nPickState) {
    case NothingPicked:
        m_nPickState = Picked;
        m_nPickColumn = column;
        m_nPickRow = row;
        copyToSelection(column, row);
        break;
    case Picked:
        // A press on the picked cell itself drops the pick. WorthCopying then fails below, so no
        // drag source is set.
        if (column == m_nPickColumn && row == m_nPickRow) {
            m_nPickState = NothingPicked;
        } else {
            // The old cell must be invalidated before its column and row are overwritten, or its
            // frame would stay on the screen.
            UpdateCell(nullptr, 2, m_nPickColumn, m_nPickRow);
            m_nPickColumn = column;
            m_nPickRow = row;
            copyToSelection(column, row);
        }
        break;
    default:
        m_nPickState = NothingPicked;
        break;
    }
    UpdateCell(nullptr, 2, column, row);
    if (WorthCopying()) {
        g_dragSource = this;
        // The clipboard is filled at the press, because the sheet view that takes the drop pastes
        // from there.
        OnEditCopy();
    }
    SetCapture();
}

void CVeskVlib::endDrag()
{
    m_bDragging = false;
    DestroyCaret();
}

// The sheet view under the mouse, with the point in its own client coordinates.
static CVeskView* sheetViewUnder(CVeskVlib& from, Point point, Point& local)
{
    Point screen = point;
    from.ClientToScreen(&screen);
    CVeskView* target = CVeskView::SheetViewAt(screen);
    if (target) {
        local = screen;
        target->ScreenToClient(&local);
    }
    return target;
}

void CVeskVlib::OnMouseMove(UINT flags, Point point)
{
    if (m_nPickState == Picked && m_bDragging) {
        if ((flags & vesk::MK_LBUTTON) == 0) {
            // The release went elsewhere: the drag ends here.
            endDrag();
            CVeskView::EndLibraryDrag();
            g_dragSource = nullptr;
            m_nPickState = NothingPicked;
            Invalidate(FALSE);
            return;
        }
        // The mouse stays captured here, so the sheet view under it is told.
        Point local;
        // A cell not worth copying never made this view the source, so it gets no marker on a
        // sheet view, only the caret here.
        CVeskView* target = g_dragSource == this ? sheetViewUnder(*this, point, local) : nullptr;
        if (target) {
            HideCaret();
            target->ShowLibraryDragMarker(local);
            return;
        }
        CVeskView::EndLibraryDrag();
        int column = -1, row = -1;
        HitTestCell(point, column, row);
        // The marker shows only once the mouse has left the picked cell. The offset of 10 centres
        // the caret of 20 by 20 on the mouse.
        if (column == m_nPickColumn && row == m_nPickRow) {
            HideCaret();
        } else {
            SetCaretPos({point.x - 10, point.y - 10});
            ShowCaret();
        }
    }
}

void CVeskVlib::OnLButtonUp(UINT, Point point)
{
    // The capture kept the release here: the sheet view under the mouse takes the cell.
    if (m_bDragging && m_nPickState == Picked && g_dragSource == this) {
        Point local;
        // The drop comes before the pick and the source are cleared, and uses the target's own
        // client coordinates.
        if (CVeskView* target = sheetViewUnder(*this, point, local))
            target->DropLibraryCell(local);
    }
    CVeskView::EndLibraryDrag();
    if (m_bDragging) {
        // The pick ends with the button. Its column and row are kept, so the line below can still
        // invalidate the cell that had the frame.
        m_nPickState = NothingPicked;
        UpdateCell(nullptr, 2, m_nPickColumn, m_nPickRow);
        endDrag();
    }
    g_dragSource = nullptr;
    if (auto& clear = sheetViewState().m_clearDragInfo)
        clear();
    ReleaseCapture();
}

void CVeskVlib::OnLButtonDblClk(UINT, Point)
{
    if (m_bDragging)
        endDrag();
}

// --- printing: the whole library sheet on one page ---------------------------------

vesk::BOOL CVeskVlib::OnPreparePrinting(vesk::CPrintInfo* info)
{
    info->SetMaxPage(1);
    return DoPreparePrinting(info);
}

void CVeskVlib::OnBeginPrinting(vesk::CDC*, vesk::CPrintInfo*)
{
    if (CVeskDlib* doc = GetDocument()) {
        // The extent is shared with painting on the screen, so it is put aside here and given back
        // in OnEndPrinting.
        savedExt_ = doc->m_cellExt;
        doc->m_cellExt = {1280, 960};
    }
    printScalingPending_ = true;
}

void CVeskVlib::OnPrint(vesk::CDC* dc, vesk::CPrintInfo* info)
{
    CVeskDlib* doc = GetDocument();
    if (doc && printScalingPending_) {
        // The scale follows the page's height, but never so far that the
        // sheet runs off the side of a portrait page; a small page gives 1.
        const int byHeight = std::abs(info->m_rectDraw.bottom) / 1280;
        const int byWidth = std::abs(info->m_rectDraw.right) / 1280;
        // For a page with right 12800 and bottom 19200 the quotients are 10 and 15, so d is 10 and
        // the extent 64 by 48. With the viewport of 640 by 480 that is ten pixels to a unit.
        const int d = std::max(1, std::min(byHeight, byWidth));
        doc->m_cellExt = {640 / d, 480 / d};
        printScalingPending_ = false;
        // The document's extent reaches a context only through OnPrepareDC, so the one in use is
        // changed here directly.
        dc->SetWindowExt(doc->m_cellExt);
    }
    OnDraw(dc);
}

void CVeskVlib::OnEndPrinting(vesk::CDC*, vesk::CPrintInfo*)
{
    // The saved extent starts as zero, so an end without a beginning leaves the screen's scale
    // alone.
    if (CVeskDlib* doc = GetDocument(); doc && savedExt_.cx > 0)
        doc->m_cellExt = savedExt_;
}
