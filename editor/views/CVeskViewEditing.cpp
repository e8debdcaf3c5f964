// Editing of the selected cell of a sheet view: copy, cut, paste and clear
// through the clipboard record "VESK drawing", the context menu, and dragging
// a cell onto another cell of this or another sheet.
#include <algorithm>
#include <memory>

#include "editor/document/CDrawObj.h"
#include "editor/document/CVeskDoc.h"
#include "editor/document/CVeskDtek.h"
#include "editor/document/SheetApp.h"
#include "editor/views/CVeskView.h"
#include "editor/views/CellClipboard.h"
#include "editor/views/SheetViewState.h"
#include "editor/views/ViewStrings.h"
#include "platform/base/Archive.h"
#include "platform/base/Exceptions.h"
#include "platform/base/MemFile.h"
#include "platform/base/MessageBox.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/CmdTarget.h"
#include "platform/ui/PopupMenu.h"

using vesk::UINT;
using vesk::gfx::Point;
using vesk::gfx::Rect;

namespace {

// Both ids run OnEditClear and share one update handler, so the two commands do the same here.
constexpr UINT kClearId = 57632, kClearAllId = 57633;
constexpr UINT kResetColourId = 32938, kInsertBlissId = 32820, kInsertGlarvinId = 32896;

// Registered once at start: the number stays the same for the whole run.
const UINT g_format = vesk::RegisterClipboardFormat("VESK drawing");

// What the last copy offered; emptied when the all-data switch changes.
bool g_offered = false;

// The drag: the view and cell where the left button went down.
CVeskView* g_dragView = nullptr;
// Column and row are -1 while no drag runs; endDrag puts that value back.
CellPos g_dragCell{-1, -1};
// The view that shows the marker now.
CVeskView* g_markerView = nullptr;

// Set while the context menu asks its items' states.
bool g_contextMenu = false;

// The pointers are not owned. mapEditCommands adds a view and unregisterView takes it out, which
// must happen before the view is gone, because endDrag calls through every pointer in the list.
std::vector<CVeskView*>& liveViews()
{
    static std::vector<CVeskView*> views;
    return views;
}

// The switch decides the layout of the clipboard record, so writer and reader must see the same
// setting.
bool allData() { return sheetViewState().m_bAllData; }

// The right and bottom edges lie outside: with left 0 and right 640, x = 639 is in and x = 640 is
// not.
bool contains(const Rect& r, Point p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

}  // namespace

UINT CVeskView::ClipboardFormat() { return g_format; }

// Tests only that the format is present. The bytes are judged later in ReadClipboardObjects, so a
// paste offered here can still be refused.
bool CVeskView::CanPaste()
{
    vesk::COleDataObject data;
    return data.AttachClipboard() && data.IsDataAvailable(g_format);
}

void CVeskView::mapEditCommands()
{
    liveViews().push_back(this);
    // Shared by Copy and Cut. In the context menu only drawn objects count; elsewhere
    // UpdateContentFlag decides. The selection is synchronised first, since either answer should
    // follow the objects the cell has now.
    const auto hasContent = [this](vesk::CCmdUI* ui) {
        syncSelection();
        if (g_contextMenu) {
            ui->Enable(!selection_.empty());
            return;
        }
        ui->Enable(UpdateContentFlag() != 0);
    };
    MapCommand(vesk::ID_EDIT_COPY, [this] { OnEditCopy(); });
    MapUpdate(vesk::ID_EDIT_COPY, hasContent);
    MapCommand(vesk::ID_EDIT_CUT, [this] { OnEditCut(); });
    MapUpdate(vesk::ID_EDIT_CUT, hasContent);
    MapCommand(vesk::ID_EDIT_PASTE, [this] { OnEditPaste(); });
    MapUpdate(vesk::ID_EDIT_PASTE, [this](vesk::CCmdUI* ui) {
        const CVeskDoc* doc = GetDocument();
        // OnContextMenu tests the selection state before it raises g_contextMenu, so for the menu
        // the clipboard format alone settles it.
        ui->Enable(CanPaste() && (g_contextMenu || (doc && doc->m_nSelectionState == 1)));
    });
    for (UINT id : {kClearId, kClearAllId}) {
        MapCommand(id, [this] { OnEditClear(); });
        MapUpdate(id, [this](vesk::CCmdUI* ui) {
            syncSelection();
            const CVeskDoc* doc = GetDocument();
            if (g_contextMenu && doc) {
                const int cell = doc->CurrentCell();
                // A cell without objects can still have something to clear: with m_nType 3 and an
                // empty selection_, Clear is enabled while Copy and Cut stay grey.
                ui->Enable(!selection_.empty() || doc->m_kleur[cell].HasOwnColour() || doc->m_vak[cell].m_nType != 0);
                return;
            }
            ui->Enable(UpdateContentFlag() != 0);
        });
    }
}

// Drops each global pointer to this view, so that a drag still in progress cannot reach a
// destroyed window. With g_dragView null, OnMouseMove and dropHere return early.
void CVeskView::unregisterView()
{
    std::erase(liveViews(), this);
    if (g_dragView == this)
        g_dragView = nullptr;
    if (g_markerView == this)
        g_markerView = nullptr;
}

// Reloads only when a valid cell is selected. In any other state selection_ is left as it was, so
// callers test the cell themselves.
void CVeskView::syncSelection()
{
    CVeskDoc* doc = GetDocument();
    if (doc && doc->m_nSelectionState == 1 && doc->m_nCurCol >= 0 && doc->m_nCurRow >= 0 &&
        CVeskDoc::IsCell(doc->CurrentCell()))
        LoadSelectedCell();
}

void CVeskView::OnAllDataChanged()
{
    // The record's layout follows the switch: what was offered under the
    // other setting can no longer be read as it was written.
    if (g_offered && CanPaste())
        vesk::EmptyClipboard();
    // Reset even when nothing was emptied: if other content without this format has replaced the
    // record, that content stays and there is no offer left to withdraw.
    g_offered = false;
}

// --- copy, cut, paste, clear --------------------------------------------------

void CVeskView::OnEditCopy()
{
    CVeskDoc* doc = GetDocument();
    if (!doc || !CVeskDoc::IsCell(doc->CurrentCell()) || doc->m_nCurCol < 0 || doc->m_nCurRow < 0)
        return;
    syncSelection();
    vesk::CMemFile file(4096);
    {
        vesk::CArchive ar(&file, vesk::CArchive::store, 4096);
        ar.m_pDocument = doc;
        ar.SetFileVersion(kClipboardVersion);
        // Record order: object count, objects, then with all-data on the function and the colour.
        // ReadClipboardObjects reads in this same order and rejects leftover bytes, so the two
        // must change together. An empty cell gives a count of 0.
        ar.WriteCount(static_cast<std::uint32_t>(selection_.size()));
        for (CDrawObj* obj : selection_)
            ar.WriteObject(obj);
        if (allData()) {
            m_heldVak.Serialize(ar, kClipboardVersion);
            m_heldKleur.Serialize(ar);
        }
        // The archive must be finished before Detach below takes the bytes out of the file.
        ar.Close();
    }
    vesk::COleDataSource source;
    source.CacheGlobalData(g_format, file.Detach());
    source.SetClipboard();
    g_offered = true;
    invalidateSelected();
}

void CVeskView::OnEditCut()
{
    // The copy comes first because OnEditClear deletes the objects it writes. Both calls make the
    // same test of the current cell, so without a valid cell neither does anything.
    OnEditCopy();
    OnEditClear();
}

void CVeskView::OnEditClear()
{
    CVeskDoc* doc = GetDocument();
    const int cell = doc ? doc->CurrentCell() : -1;
    if (!doc || !CVeskDoc::IsCell(cell) || doc->m_nCurCol < 0 || doc->m_nCurRow < 0)
        return;
    invalidateSelected();
    syncSelection();
    // Runs over a copy, so that a change to selection_ during a deletion cannot upset the loop.
    for (CDrawObj* obj : std::vector<CDrawObj*>(selection_))
        doc->DeleteObject(cell, obj);
    selection_.clear();
    // With all-data off only the drawn objects go: a cell with two objects and type 10 loses both
    // objects but keeps its type and colour.
    if (allData()) {
        doc->m_kleur[cell].m_crColour = CVakInstellingen::NoOwnColour;
        // Through the cell's own setter: a type-10 place is freed on the way.
        if (doc->m_vak[cell].m_nType != 0)
            doc->SetVakSpecial(cell, 0, CVakSpecial::ClearedValue, vesk::CString());
    }
    Invalidate(FALSE);
    doc->Changed();
    doc->NotifyViews();
}

// The result says whether to go on, replaceCell whether the cell's function and colour are to be
// overwritten. An empty cell gives true for both without a question. With all-data off, Yes means
// add. With it on, Yes clears the cell first, No adds to it, and Cancel stops.
bool CVeskView::ConfirmReplace(bool& replaceCell)
{
    replaceCell = true;
    syncSelection();
    if (UpdateContentFlag() == 0)
        return true;
    if (!allData()) {
        if (vesk::AfxMessageBox(IDS_VAK_NIET_LEEG_TOEVOEGEN, vesk::MB_YESNO | vesk::MB_ICONQUESTION) != vesk::IDYES)
            return false;
        replaceCell = false;
        return true;
    }
    switch (vesk::AfxMessageBox(IDS_VAK_NIET_LEEG_VERVANGEN, vesk::MB_YESNOCANCEL | vesk::MB_ICONQUESTION)) {
    case vesk::IDYES:
        LoadSelectedCell();
        // This destroys the old content at once, so a caller must have the new record read and
        // accepted before it asks.
        OnEditClear();
        return true;
    case vesk::IDNO:
        replaceCell = false;
        return true;
    default:
        return false;
    }
}

bool CVeskView::ReadClipboardObjects(std::vector<CDrawObj*>& objects)
{
    CVeskDoc* doc = GetDocument();
    vesk::COleDataObject data;
    std::unique_ptr<vesk::CMemFile> file = data.AttachClipboard() ? data.GetFileData(g_format) : nullptr;
    if (!doc || !file)
        return false;
    SheetApp& app = sheetApp();
    const SheetApp::Counts before = app.SaveCounts();
    // The list owns the objects while reading, and the two records are locals, so a failure
    // halfway leaves the caller's vector and the held copies untouched.
    CDrawObjList read;
    CVakSpecial vak;
    CVakInstellingen kleur;
    try {
        vesk::CArchive ar(file.get(), vesk::CArchive::load, 4096);
        ar.m_pDocument = doc;
        ar.SetFileVersion(kClipboardVersion);
        read.Serialize(ar);
        if (allData()) {
            vak.Serialize(ar, kClipboardVersion);
            kleur.Serialize(ar);
        }
        // Bytes left over mean another layout: nothing of it is trusted.
        if (ar.BytesLeft() != 0 || vak.m_nType < 0 || vak.m_nType > 31)
            throw vesk::CArchiveException(vesk::CArchiveException::badSchema, "foreign clipboard record");
    } catch (const vesk::CException&) {
        // The objects are removed before the counts are restored, so the saved counts have the
        // last word.
        read.RemoveAll();
        app.RestoreCounts(before);
        return false;
    }
    // Ownership passes to the caller as raw pointers, in the order read. OnEditPaste must either
    // add each one to the document or delete it.
    while (!read.IsEmpty())
        objects.push_back(read.RemoveHead().release());
    if (allData()) {
        m_heldVak = vak;
        m_heldKleur = kleur;
    }
    return true;
}

void CVeskView::OnEditPaste()
{
    CVeskDoc* doc = GetDocument();
    const int cell = doc ? doc->CurrentCell() : -1;
    if (!doc || !CVeskDoc::IsCell(cell) || doc->m_nCurCol < 0 || doc->m_nCurRow < 0 || !CanPaste())
        return;
    // The record is read before anything of the cell is touched: a record
    // that cannot be read leaves the cell exactly as it was.
    const SheetApp::Counts before = sheetApp().SaveCounts();
    // ReadClipboardObjects overwrites the held copies on success, so those of the selected cell
    // are set aside here.
    const CVakSpecial keptVak = m_heldVak;
    const CVakInstellingen keptKleur = m_heldKleur;
    std::vector<CDrawObj*> objects;
    if (!ReadClipboardObjects(objects)) {
        vesk::AfxMessageBox(IDS_KLEMBORD_ONLEESBAAR, vesk::MB_OK | vesk::MB_ICONEXCLAMATION);
        return;
    }
    const CVakSpecial pastedVak = m_heldVak;
    const CVakInstellingen pastedKleur = m_heldKleur;
    // The pasted values now live in locals, and the members describe the selected cell again while
    // the user is asked. A refusal therefore leaves them unchanged.
    m_heldVak = keptVak;
    m_heldKleur = keptKleur;
    bool replaceCell = true;
    if (!ConfirmReplace(replaceCell)) {
        // Nothing has reached the document yet: the objects still belong to this method, which
        // deletes them and then puts the counts back.
        for (CDrawObj* obj : objects)
            delete obj;
        sheetApp().RestoreCounts(before);
        return;
    }
    invalidateSelected();
    // Emptied here and filled again by syncSelection at the end, once the document holds the new
    // objects.
    selection_.clear();
    for (CDrawObj* obj : objects) {
        obj->m_pDocument = doc;
        doc->Add(obj);
    }
    // When the user chose to add, the cell keeps its own function and colour, and only the objects
    // of the record are used.
    if (allData() && replaceCell) {
        // The same bookkeeping as the cell-type command: the setter marks the type-10 places.
        doc->SetVakSpecial(cell, pastedVak.m_nType, pastedVak.m_nValue, pastedVak.m_strText);
        doc->m_kleur[cell] = pastedKleur;
    }
    doc->Changed();
    doc->NotifyViews();
    syncSelection();
}

// --- context menu -------------------------------------------------------------

void CVeskView::OnContextMenu(Point screenPoint)
{
    CVeskDoc* doc = GetDocument();
    if (!doc || doc->m_nSelectionState != 1 || doc->m_nCurCol < 0 || doc->m_nCurRow < 0 ||
        !CVeskDoc::IsCell(doc->CurrentCell()))
        return;
    syncSelection();
    g_contextMenu = true;
    // The destructor lowers the flag on every way out, an exception included. A flag left up would
    // make later updates outside the menu use the context menu's rules.
    struct Reset {
        ~Reset() { g_contextMenu = false; }
    } reset;
    vesk::TrackPopupMenu(kMenuContext, 0, screenPoint, this, this);
}

// Asks the same update handlers as the real menu, under the same flag, without showing anything.
std::vector<vesk::PopupItemState> CVeskView::ContextMenuStates()
{
    syncSelection();
    g_contextMenu = true;
    auto states = vesk::PopupMenuStates(kMenuContext, 0, this);
    g_contextMenu = false;
    return states;
}

// --- dragging a cell ------------------------------------------------------------

CVeskView* CVeskView::SheetViewAt(Point screen)
{
    // The window on top there: a sheet view hidden under another frame is not it.
    auto* v = dynamic_cast<CVeskView*>(vesk::CWnd::WindowFromPoint(screen));
    // The cast drops windows of another kind, and the search drops sheet views that are no longer
    // registered.
    if (!v || std::find(liveViews().begin(), liveViews().end(), v) == liveViews().end())
        return nullptr;
    Rect r;
    // Only the client area counts; over a border or another part of the window the result is null.
    v->GetClientRect(&r);
    Point p = screen;
    v->ScreenToClient(&p);
    return contains(r, p) ? v : nullptr;
}

// Records the start only. No marker shows until OnMouseMove runs, and that also needs
// m_pDragSource set and its selection state at 1.
void CVeskView::startDrag(CellPos cell)
{
    g_dragView = this;
    g_dragCell = cell;
}

void CVeskView::HideDragMarker()
{
    // The caret is hidden, not destroyed, because the drag may come back to this view; endDrag
    // destroys it.
    m_bDragMarker = false;
    HideCaret();
}

void CVeskView::endDrag()
{
    // The marker may have passed over several views, so all are reset. OnLButtonUp calls this
    // after every release, also when no drag was running.
    for (CVeskView* v : liveViews()) {
        v->m_bDragMarker = false;
        v->DestroyCaret();
    }
    g_dragView = nullptr;
    g_markerView = nullptr;
    g_dragCell = {-1, -1};
    sheetApp().m_pDragSource = nullptr;
    if (auto& clear = sheetViewState().m_clearDragInfo)
        clear();
}

void CVeskView::dragOver(Point point)
{
    // At most one view shows the marker, so the previous one gives it up first.
    if (g_markerView && g_markerView != this)
        g_markerView->HideDragMarker();
    g_markerView = this;
    m_bDragMarker = true;
    if (!IsCaretShown())
        CreateSolidCaret(20, 20);
    const CellPos hit = HitTestCell(point);
    // No marker over the cell where the drag began, as dropHere ignores a drop there.
    if (this == g_dragView && hit == g_dragCell) {
        HideCaret();
        return;
    }
    // Half of the 20-pixel caret, which centres it on the pointer: at (100, 60) its corner goes to
    // (90, 50).
    SetCaretPos({point.x - 10, point.y - 10});
    ShowCaret();
}

void CVeskView::OnMouseMove(UINT flags, Point point)
{
    // Only the view where the drag began follows the mouse; it hands the point to whichever view
    // lies under it.
    if (g_dragView != this)
        return;
    const CVeskDoc* source = sheetApp().m_pDragSource;
    if ((flags & vesk::MK_LBUTTON) == 0) {
        // The release was missed (it went to another program): the drag ends.
        endDrag();
        if (CVeskDoc* doc = GetDocument())
            doc->m_nSelectionState = 0;
        Invalidate(FALSE);
        return;
    }
    if (!source || source->m_nSelectionState != 1)
        return;
    // Each view has its own client coordinates, so the point travels through screen coordinates to
    // the target.
    Point screen = point;
    ClientToScreen(&screen);
    CVeskView* target = SheetViewAt(screen);
    // Outside the sheet views only the marker goes; the drag itself continues and can return.
    if (!target) {
        if (g_markerView)
            g_markerView->HideDragMarker();
        return;
    }
    Point local = screen;
    target->ScreenToClient(&local);
    target->dragOver(local);
}

void CVeskView::OnLButtonUp(UINT, Point point)
{
    if (g_dragView == this) {
        Point screen = point;
        ClientToScreen(&screen);
        if (CVeskView* target = SheetViewAt(screen)) {
            Point local = screen;
            target->ScreenToClient(&local);
            target->dropHere(local);
        }
    }
    // Must follow dropHere, which still reads g_dragView, g_dragCell and m_pDragSource.
    endDrag();
}

// Runs on the view that receives the cell; the source comes from the shared drag state.
void CVeskView::dropHere(Point point)
{
    CVeskDoc* doc = GetDocument();
    CVeskDoc* source = sheetApp().m_pDragSource;
    CVeskView* sourceView = g_dragView;
    if (!doc || !source || !sourceView || source->m_nSelectionState != 1)
        return;
    const CellPos hit = HitTestCell(point);
    // The same position is refused only within one document: column 2, row 1 dropped on column 2,
    // row 1 of another sheet is a real move.
    if (!hit.IsCell() || !g_dragCell.IsCell() || (source == doc && hit == g_dragCell))
        return;
    // A cell open in the drawing window is worked on in place there: it
    // stays where it is.
    if (const CVeskDtek* drawing = sheetApp().m_pDrawingDoc; drawing && drawing->HasCell() && drawing->GetFirstView()) {
        // A swap changes both cells, so either one being open in the drawing window stops it.
        const bool sourceOpen = drawing->Owner() == source && drawing->m_nCell == g_dragCell.Index();
        const bool targetOpen = drawing->Owner() == doc && drawing->m_nCell == hit.Index();
        if (sourceOpen || targetOpen)
            return;
    }
    doc->SwapVak(g_dragCell.column, g_dragCell.row, hit.column, hit.row);
    // With the state at 0 the source has no selected cell, so syncSelection there reloads nothing
    // until a cell is selected again.
    source->m_nSelectionState = 0;
    sourceView->InvalidateCell(nullptr, 2, g_dragCell.column, g_dragCell.row);
    InvalidateCell(nullptr, 2, hit.column, hit.row);
    doc->NotifyViews();
    // Within one sheet the call above has already told its views.
    if (source != doc)
        source->NotifyViews();
}
