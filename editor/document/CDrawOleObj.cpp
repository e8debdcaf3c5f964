/*
 * Makes an embedded item an object of the cell drawing: the base class keeps position, pen, brush
 * and main text, while the item keeps the foreign bytes and draws the placeholder. SetItem takes
 * ownership of an item and points it back at this object, which the item needs to reach its
 * owner's position and extent. Drawing gives the caption its room first and the item what is left.
 * Editing the properties runs a verb on the item.
 */
#include "editor/document/CDrawOleObj.h"

#include <utility>

#include "editor/document/DrawObjRecord.h"
#include "editor/document/SymbolCaption.h"
#include "platform/base/Archive.h"
#include "platform/gfx/Brush.h"
#include "platform/gfx/DeviceContext.h"
#include "platform/ui/WinApp.h"

using vesk::CArchive;
using namespace vesk::gfx;

IMPLEMENT_SERIAL(CDrawOleObj, CDrawObj, 0)

namespace {

std::function<bool()>& CtrlKeyQuery()
{
    static std::function<bool()> query;
    return query;
}

// The frame drawn round an item on screen: dotted for a link, hatched inside
// while the object is open elsewhere; one device pixel wide.
void DrawItemTracker(DeviceContext& dc, const Rect& logical, const CDrawItem& item)
{
    Rect r = logical;
    // Converted while the caller's mapping still holds; once the mode and origins are reset below,
    // the logical coordinates would land elsewhere.
    dc.LPtoDP(&r);
    r = r.Normalized();
    DcSaver saver(dc);
    (void)dc.SetMapMode(MM_TEXT);
    (void)dc.SetWindowOrg(0, 0);
    (void)dc.SetViewportOrg(0, 0);
    const int state = item.GetItemState();
    if (state == CDrawItem::openState || state == CDrawItem::activeUIState) {
        (void)dc.SetBkMode(TRANSPARENT);
        dc.FillRect(r, CreateHatchBrush(HS_BDIAGONAL, RGB(0, 0, 0)));
    }
    if (item.IsLink())
        dc.DrawFocusRect(r);
    else
        dc.FrameRect(r, DeviceContext::GetStockBrush(BLACK_BRUSH));
}

}  // namespace

CDrawOleObj::CDrawOleObj() = default;

CDrawOleObj::CDrawOleObj(const Rect& position) : CDrawObj(position)
{
}

CDrawOleObj::~CDrawOleObj() = default;

// Any earlier item is destroyed here. The back pointer is a plain one, so it must be set anew each
// time an item changes owner; null simply leaves the object without an item.
void CDrawOleObj::SetItem(std::unique_ptr<CDrawItem> item)
{
    m_pItem = std::move(item);
    if (m_pItem)
        m_pItem->m_pDrawObj = this;
}

std::function<bool()> CDrawOleObj::SetCtrlKeyQuery(std::function<bool()> query)
{
    return std::exchange(CtrlKeyQuery(), std::move(query));
}

void CDrawOleObj::Serialize(CArchive& ar)
{
    // Must run first: when reading it sets m_nFileVersion, which is tested further down.
    CDrawObj::Serialize(ar);
    if (ar.IsStoring()) {
        ar << static_cast<std::int32_t>(m_extent.cx) << static_cast<std::int32_t>(m_extent.cy);
        // The record always holds an item; an object that never had one gets an empty one.
        if (!m_pItem)
            SetItem(std::make_unique<CDrawItem>(m_pDocument, this));
        ar << static_cast<const vesk::CObject*>(m_pItem.get());
        ar << m_strFirstText << m_strSecondText;
        WriteWord(ar, m_nTextPlace);
        return;
    }
    std::int32_t cx = 0, cy = 0;
    ar >> cx >> cy;
    m_extent = Size{cx, cy};
    std::unique_ptr<CDrawItem> item(static_cast<CDrawItem*>(ar.ReadOwnedObject(RUNTIME_CLASS(CDrawItem))));
    // The item's record does not name its document, so the container is filled in from the
    // archive.
    item->m_pContainer = ar.m_pDocument;
    SetItem(std::move(item));
    // Older records end with the item, so the texts and their place keep the values they had.
    if (m_nFileVersion >= kFirstVersionWithTexts) {
        ar >> m_strFirstText >> m_strSecondText;
        m_nTextPlace = ReadWord(ar);
    }
    GetDrawObjHost().CountPictureRead();
}

void CDrawOleObj::Draw(DeviceContext& dc)
{
    CaptionReserve reserve;
    if (!DrawSymbolCaption(dc, *this, m_strSecondText, m_nTextPlace, CaptionLayout::Embedded, reserve))
        return;
    // With y upward the caption's room comes off the top and is added to the bottom: top 100 and
    // bottom -100 with reserves of 20 and 10 leave 80 to -90.
    const Rect r{m_position.left, Diff(m_position.top, reserve.top), m_position.right,
                 Diff(m_position.bottom, -reserve.bottom)};
    if (m_pItem)
        m_pItem->Draw(dc, r);
    // The tracker is a screen aid and is left out of print.
    if (!dc.IsPrinting() && m_pItem)
        DrawItemTracker(dc, r, *m_pItem);
}

void CDrawOleObj::MoveTo(const Rect& position, DrawObjView* view)
{
    // Tested here as well as in the base class, so that a move to the same place does not reach
    // SetItemRects.
    if (position == m_position)
        return;
    CDrawObj::MoveTo(position, view);
    if (m_pItem && (m_pItem->GetItemState() == CDrawItem::activeState ||
                    m_pItem->GetItemState() == CDrawItem::activeUIState))
        m_pItem->SetItemRects();
}

void CDrawOleObj::EditProperties(DrawObjView*)
{
    if (!m_pItem)
        return;
    vesk::CWaitCursor wait;
    // The query is tested before it is called, as calling an empty std::function throws. Without
    // one the Ctrl key counts as up and the primary verb runs.
    const bool ctrl = CtrlKeyQuery() && CtrlKeyQuery()();
    (void)m_pItem->DoVerb(ctrl ? CDrawItem::openVerb : CDrawItem::primaryVerb);
}

CDrawObj* CDrawOleObj::Clone(vesk::CDocument* doc)
{
    auto* copy = new CDrawOleObj(m_position);
    // The item is cloned and not shared, since each object owns its own.
    if (m_pItem)
        copy->SetItem(m_pItem->CloneFor(doc, copy));
    CopyPenAndBrushTo(*copy);
    copy->m_logfont = m_logfont;
    copy->m_text = m_text;
    copy->m_textColor = m_textColor;
    copy->m_strSecondText = m_strSecondText;
    copy->m_nTextPlace = m_nTextPlace;
    if (doc)
        (void)GetDrawObjHost().AddToDrawing(doc, copy);
    return copy;
}
