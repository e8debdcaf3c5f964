/*
 * Edits one cell's drawing in place, inside the sheet that owns it. SetCell ties together an
 * owner, a cell number and a pointer to that cell's object list; adding, removing, hit testing and
 * painting go through that pointer, so Detach must run before the owner goes away. Colour, type
 * and text are copies, refreshed by LoadVakGegevens and by the colour and type commands, which
 * hand the real change to the owner. Sheet views are held as plain pointers and must be taken out
 * before they are destroyed.
 */
#include "editor/document/CVeskDtek.h"

#include <algorithm>

#include "editor/document/SheetApp.h"
#include "editor/document/SheetViewHooks.h"
#include "platform/gfx/DeviceContext.h"

IMPLEMENT_DYNCREATE(CVeskDtek, vesk::CObject)  // the framework document keeps no class record

CVeskDtek::CVeskDtek() { SetPageSize(kPageSize); }

CVeskDtek::~CVeskDtek()
{
    SheetApp& app = sheetApp();
    // Cleared only while it names this object, so another document registered there stays
    // registered.
    if (app.m_pDrawingDoc == this)
        app.m_pDrawingDoc = nullptr;
}

void CVeskDtek::SetCell(CVeskDoc* owner, int cell)
{
    m_pOwner = owner;
    m_nCell = cell;
    // A null owner or an invalid number gives a null list, although m_nCell keeps the number.
    // HasCell being true therefore implies a list, which Draw relies on.
    m_pObjects = owner && CVeskDoc::IsCell(cell) ? &owner->m_objects[static_cast<std::size_t>(cell)] : nullptr;
}

void CVeskDtek::Detach()
{
    m_pOwner = nullptr;
    m_pObjects = nullptr;
    m_nCell = -1;
}

void CVeskDtek::LoadVakGegevens()
{
    // The copies come from the cell the drawing was opened on. The sheet's own
    // selection may have moved meanwhile (activating its frame selects cell 0),
    // and the drawing must not follow it into another cell.
    if (!m_pOwner || !CVeskDoc::IsCell(m_nCell))
        return;
    const int cell = m_nCell;
    const CVakSpecial& vak = m_pOwner->m_vak[static_cast<std::size_t>(cell)];
    m_nType = vak.m_nType;
    m_nValue = vak.m_nValue;
    m_strText = vak.m_strText;
    m_crCell = m_pOwner->ShownColour(cell);
    m_crSheet = m_pOwner->m_blad.sheetColour;
    m_bContent = m_pOwner->m_bContent;
}

void CVeskDtek::Add(CDrawObj* obj)
{
    if (!obj || !m_pObjects)
        return;
    // The tail is the topmost place: ObjectAt searches from there. With a null object or no list,
    // nothing is stored.
    m_pObjects->AddTail(obj);
    obj->m_pDocument = this;
}

std::unique_ptr<CDrawObj> CVeskDtek::Remove(CDrawObj* obj)
{
    if (!obj || !m_pObjects)
        return nullptr;
    vesk::POSITION pos = m_pObjects->Find(obj);
    if (!pos)
        return nullptr;
    std::unique_ptr<CDrawObj> out = m_pObjects->RemoveAt(pos);
    // Selections drop the object while out still keeps it alive, so no view is handed a dead
    // pointer.
    RemoveFromViews(obj);
    return out;
}

CDrawObj* CVeskDtek::ObjectAt(vesk::gfx::Point p) const
{
    if (!m_pObjects)
        return nullptr;
    // With y pointing up, top is the larger y: the point (100, 50) gives left 96, top 54, right
    // 104, bottom 46.
    const CDrawObj::Rect near{p.x - 4, p.y + 4, p.x + 4, p.y - 4};
    for (vesk::POSITION pos = m_pObjects->GetTailPosition(); pos;) {
        CDrawObj* obj = m_pObjects->GetPrev(pos);
        if (obj->Intersects(near))
            return obj;
    }
    return nullptr;
}

void CVeskDtek::Draw(vesk::gfx::DeviceContext& dc, ISheetView& view)
{
    if (!HasCell())
        return;
    const SheetApp& app = sheetApp();
    view.FillCellBackground(dc, m_nCell, m_pOwner->ShownColour(m_nCell));
    for (CDrawObj* obj : *m_pObjects) {
        obj->Draw(dc);
        // Selection handles belong to the active view on screen and must not reach paper.
        if (view.IsActiveView() && !dc.IsPrinting() && view.IsSelected(obj))
            obj->DrawTracker(dc, CDrawObj::selected);
    }
    if (app.m_bCornerMarks)
        view.DrawCellCornerMarks(dc, m_nCell);
    if (app.m_bCellInfo)
        view.DrawCellContent(dc, m_nCell);
}

void CVeskDtek::SetPageSize(vesk::gfx::Size size)
{
    if (size == m_pageSize)
        return;
    m_pageSize = size;
    // Copied: a view updates all views of the document in turn.
    const std::vector<ISheetView*> views = m_views;
    for (ISheetView* v : views)
        v->SetPageSize(size);
}

void CVeskDtek::AddSheetView(ISheetView* view)
{
    if (view && std::find(m_views.begin(), m_views.end(), view) == m_views.end())
        m_views.push_back(view);
}

void CVeskDtek::RemoveSheetView(ISheetView* view) { std::erase(m_views, view); }

void CVeskDtek::RemoveFromViews(const vesk::CObject* obj)
{
    // Walks the live list, not a copy, so RemoveFromSelection must not add or remove sheet views.
    for (ISheetView* v : m_views)
        v->RemoveFromSelection(obj);
}

void CVeskDtek::NotifyViews(int hint, const vesk::CObject* obj)
{
    UpdateAllViews(nullptr, hint, const_cast<vesk::CObject*>(obj));
    for (ISheetView* v : m_views)
        v->OnUpdate(hint, obj);
}

void CVeskDtek::OnKleurVak()
{
    if (HasCell() && m_pOwner->KleurVakAt(m_nCell))
        m_crCell = m_pOwner->ShownColour(m_nCell);
}

void CVeskDtek::OnKleurBlissVak()
{
    if (HasCell() && m_pOwner->KleurBlissVakAt(m_nCell))
        m_crCell = m_pOwner->ShownColour(m_nCell);
}

// Compares the copies, so a sheet colour changed in the owner counts only after LoadVakGegevens.
bool CVeskDtek::CanResetKleurVak() const { return HasCell() && m_crCell != m_crSheet; }

void CVeskDtek::OnResetKleurVak()
{
    if (!HasCell())
        return;
    m_pOwner->ResetKleurVakAt(m_nCell);
    m_crCell = m_crSheet;
    NotifyViews();
}

void CVeskDtek::OnSoortVak()
{
    if (!HasCell())
        return;
    m_pOwner->SoortVakAt(m_nCell);
    // Read again whatever SoortVakAt did; after a cancelled choice this just copies the same
    // values.
    const CVakSpecial& vak = m_pOwner->m_vak[static_cast<std::size_t>(m_nCell)];
    m_nType = vak.m_nType;
    m_nValue = vak.m_nValue;
    m_strText = vak.m_strText;
}

void CVeskDtek::EditVakTekst()
{
    if (HasCell())
        m_pOwner->EditVakTekstAt(m_nCell);
}

bool CVeskDtek::IsCommandEnabled(unsigned id) const
{
    switch (id) {
    case 57600:  // File New, Open, Save and Save As: the drawing is saved with its sheet
    case 57601:
    case 57603:
    case 57604:
        return false;
    case 32941:  // cell colour, Bliss cell colour, cell type
    case 32942:
    case 32805:
        return HasCell();
    case 32940:  // reset cell colour
        return CanResetKleurVak();
    default:
        return false;
    }
}
