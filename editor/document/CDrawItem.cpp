#include "editor/document/CDrawItem.h"

#include <utility>

#include "editor/document/CDrawOleObj.h"
#include "editor/document/DrawObjHost.h"
#include "editor/document/DrawObjRecord.h"
#include "platform/base/Archive.h"
#include "platform/base/Helpers.h"
#include "platform/base/MessageBox.h"
#include "platform/gfx/Brush.h"
#include "platform/gfx/DeviceContext.h"

using vesk::CArchive;
using vesk::CString;
using namespace vesk::gfx;

IMPLEMENT_SERIAL(CDrawItem, vesk::CObject, 0)

namespace {

CDrawItem::VerbHandler& Handler()
{
    static CDrawItem::VerbHandler handler;
    return handler;
}

}  // namespace

CDrawItem::CDrawItem(vesk::CDocument* container, CDrawOleObj* owner) : m_pDrawObj(owner), m_pContainer(container)
{
}

void CDrawItem::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << m_dwObjectType << m_dwItemNumber << m_dwDrawAspect;
        ar << static_cast<std::uint32_t>(m_storage.size());
        if (!m_storage.empty())
            ar.Write(m_storage.data(), m_storage.size());
        return;
    }
    ar >> m_dwObjectType >> m_dwItemNumber >> m_dwDrawAspect;
    std::uint32_t count = 0;
    ar >> count;
    if (count > ar.BytesLeft())
        throw vesk::CArchiveException(vesk::CArchiveException::endOfFile, "embedded object longer than its file");
    m_storage.resize(count);
    if (count)
        ar.Read(m_storage.data(), count);
    m_nItemState = loadedState;
}

CDrawItem::VerbHandler CDrawItem::SetVerbHandler(VerbHandler handler)
{
    return std::exchange(Handler(), std::move(handler));
}

bool CDrawItem::DoVerb(int verb)
{
    if (Handler())
        return Handler()(*this, verb);
    vesk::AfxMessageBox(
        CString::FromUtf8("Dit ingevoegde object kan hier niet worden geopend: het programma dat het maakte "
                          "is op deze computer niet beschikbaar."),
        vesk::MB_OK | vesk::MB_ICONINFORMATION);
    return false;
}

bool CDrawItem::GetExtent(Size* size) const
{
    if (!m_serverExtent || !size)
        return false;
    *size = *m_serverExtent;
    return true;
}

bool CDrawItem::UpdateExtent()
{
    Size extent{};
    if (!m_pDrawObj || !GetExtent(&extent))
        return false;
    CDrawOleObj& owner = *m_pDrawObj;
    if (extent == owner.m_extent)
        return false;
    // An extent of 0 on either axis cannot be scaled from: the object is
    // placed as a new one.
    if (owner.m_extent.cx == 0 || owner.m_extent.cy == 0) {
        const Size s = GetDrawObjHost().EmbeddedObjectSize();
        owner.m_position = Rect{s.cx / 2 - 320, 240 - s.cy / 2, 320 - s.cx / 2, s.cy / 2 - 240};
    } else if (m_nItemState != activeState && m_nItemState != activeUIState) {
        Rect& r = owner.m_position;
        const int width = vesk::MulDiv(Diff(r.right, r.left), extent.cx, owner.m_extent.cx);
        const int height = vesk::MulDiv(Diff(r.bottom, r.top), extent.cy, owner.m_extent.cy);
        r.right = ClampToInt(std::int64_t(r.left) + width);
        r.bottom = ClampToInt(std::int64_t(r.top) + height);
    }
    owner.m_extent = extent;
    owner.Invalidate();
    return true;
}

void CDrawItem::OnChange(int notification, std::uint32_t)
{
    if (!m_pDrawObj)
        return;
    switch (notification) {
    case changed:
        (void)UpdateExtent();
        m_pDrawObj->Invalidate();
        break;
    case changedState:
    case changedAspect:
        m_pDrawObj->Invalidate();
        break;
    default:
        break;
    }
}

CDrawItem::Rect CDrawItem::OnGetItemPosition(DrawObjView* view)
{
    if (!m_pDrawObj)
        return {};
    if (m_pDrawObj->m_position.IsRectEmpty())
        (void)UpdateExtent();
    const Rect& r = m_pDrawObj->m_position;
    if (!view)
        return r;
    Point a{r.left, r.top};
    Point b{r.right, r.bottom};
    view->DocToClient(a);
    view->DocToClient(b);
    return Rect{a.x, a.y, b.x, b.y}.Normalized();
}

void CDrawItem::OnChangeItemPosition(const Rect& clientRect, DrawObjView* view)
{
    if (!m_pDrawObj)
        return;
    Rect r = clientRect;
    if (view)
        view->ClientToDoc(r);
    CDrawOleObj& owner = *m_pDrawObj;
    if (r == owner.m_position)
        return;
    owner.Invalidate();
    owner.m_position = r;
    Size extent{};
    if (GetExtent(&extent))
        owner.m_extent = extent;
    owner.Invalidate();
}

void CDrawItem::Draw(DeviceContext& dc, const Rect& rect) const
{
    dc.FrameRect(rect, DeviceContext::GetStockBrush(BLACK_BRUSH));
    const COLORREF oldText = dc.SetTextColor(RGB(0, 0, 0));
    const int oldMode = dc.SetBkMode(TRANSPARENT);
    Rect r = rect;
    (void)dc.DrawText(CString("Ingevoegd object"), &r, DT_CENTER | DT_WORDBREAK);
    (void)dc.SetBkMode(oldMode);
    (void)dc.SetTextColor(oldText);
}

std::unique_ptr<CDrawItem> CDrawItem::CloneFor(vesk::CDocument* container, CDrawOleObj* owner) const
{
    auto copy = std::make_unique<CDrawItem>(container, owner);
    copy->m_dwObjectType = m_dwObjectType;
    copy->m_dwItemNumber = m_dwItemNumber;
    copy->m_dwDrawAspect = m_dwDrawAspect;
    copy->m_storage = m_storage;
    copy->m_bLink = m_bLink;
    return copy;
}
