/*
 * Loads, stores, copies and places an embedded object whose bytes are looked at only to find where
 * they begin. Serialize hands the variable part of the record to readStorage, which splits it into
 * m_extra and m_storage so that writing them round a fresh count gives the same bytes again. The
 * extent and position methods act on the owner through m_pDrawObj and change nothing without one.
 * Verbs go to a single handler shared by the items.
 */
#include "editor/document/CDrawItem.h"

#include <algorithm>
#include <array>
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

// The first bytes of every compound document.
constexpr std::array<std::uint8_t, 8> kSignature = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
// The most bytes looked at between the aspect and the count.
constexpr std::size_t kMaxExtra = 16;

CDrawItem::VerbHandler& Handler()
{
    // Created at the first call, so installing a handler does not depend on the order in which
    // static objects are set up.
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
        // The length of m_extra is not stored. The reader finds its end by the signature, which
        // works because readStorage leaves m_extra filled only when m_storage begins with that
        // signature.
        if (!m_extra.empty())
            ar.Write(m_extra.data(), m_extra.size());
        ar << static_cast<std::uint32_t>(m_storage.size());
        if (!m_storage.empty())
            ar.Write(m_storage.data(), m_storage.size());
        return;
    }
    ar >> m_dwObjectType >> m_dwItemNumber >> m_dwDrawAspect;
    readStorage(ar);
    m_nItemState = loadedState;
}

// Reads ahead a byte at a time until the first count is used up, the signature turns up at the end
// of head, or the search limit is reached. With four extra bytes, head is extra (0 to 3), count (4
// to 7) and signature (8 to 15), so the match comes at 16 bytes.
void CDrawItem::readStorage(CArchive& ar)
{
    auto le32 = [](const std::uint8_t* p) {
        // Each byte is widened before its shift; a top byte of 0x80 or more would otherwise be
        // shifted into the sign of an int.
        return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
    };
    auto readMore = [&ar](std::vector<std::uint8_t>& into, std::uint64_t count) {
        // Checked before the resize, so a damaged count ends in an exception and not in a huge
        // allocation.
        if (count > ar.BytesLeft())
            throw vesk::CArchiveException(vesk::CArchiveException::endOfFile, "embedded object longer than its file");
        const std::size_t at = into.size();
        into.resize(at + static_cast<std::size_t>(count));
        if (count)
            ar.Read(into.data() + at, static_cast<std::size_t>(count));
    };

    // Byte by byte, never past what the count read first allows, so that a
    // storage without the signature is read exactly as counted. (A count of 0
    // right after the aspect is taken as an empty storage.)
    std::vector<std::uint8_t> head;
    readMore(head, 4);
    const std::uint64_t countRightAway = le32(head.data());
    for (;;) {
        // Counts the bytes read beyond the first four. It grows by one each round, so a first
        // count of 5 stops after exactly five bytes and the next field of the archive is left
        // unread.
        const std::size_t after = head.size() - 4;
        if (after == countRightAway) {
            m_extra.clear();
            m_storage.assign(head.begin() + 4, head.end());
            return;
        }
        // Below 12 bytes there is no room for a count in front of the signature, and sig - 4 would
        // fall before the start of head.
        if (head.size() >= 4 + kSignature.size()) {
            const std::size_t sig = head.size() - kSignature.size();
            if (std::equal(kSignature.begin(), kSignature.end(), head.begin() + static_cast<std::ptrdiff_t>(sig))) {
                const std::uint64_t count = le32(head.data() + sig - 4);
                // The count includes the signature already read: 512 leaves 504 bytes to fetch. A
                // match whose count is too small or runs past the file is taken for chance, and
                // the search goes on.
                if (count >= kSignature.size() && count - kSignature.size() <= ar.BytesLeft()) {
                    m_extra.assign(head.begin(), head.begin() + static_cast<std::ptrdiff_t>(sig - 4));
                    m_storage.assign(head.begin() + static_cast<std::ptrdiff_t>(sig), head.end());
                    readMore(m_storage, count - kSignature.size());
                    return;
                }
            }
        }
        // The limit is 28 bytes, tested after the signature, so a full 16 extra bytes are still
        // recognised.
        if (head.size() >= 4 + kMaxExtra + kSignature.size() || ar.BytesLeft() == 0) {
            // No signature: the count came first after all.
            m_extra.clear();
            m_storage.assign(head.begin() + 4, head.end());
            if (countRightAway < after)
                throw vesk::CArchiveException(vesk::CArchiveException::badFormat, "embedded object record");
            // Bytes already in head belong to the storage: with 24 read and a count of 100, 76
            // remain.
            readMore(m_storage, countRightAway - after);
            return;
        }
        readMore(head, 1);
    }
}

CDrawItem::VerbHandler CDrawItem::SetVerbHandler(VerbHandler handler)
{
    // An empty function brings back the message in DoVerb; passing in the returned handler
    // restores the earlier behaviour.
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

// Scales the owner by new extent over old, keeping left and top fixed. With left 0, right 200 and
// an extent going from 1000 to 1500 wide, right becomes 300. While the item is active the position
// is left alone and only the extent is taken over.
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
    // Stored only now, because the scaling above divides by the old extent.
    owner.m_extent = extent;
    owner.Invalidate();
    return true;
}

void CDrawItem::OnChange(int notification, std::uint32_t)
{
    if (!m_pDrawObj)
        return;
    // A change redraws even when the extent is the same, as the content may differ; saving,
    // closing and renaming do not affect the picture.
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
    // Document y runs upward and client y downward, so the converted corners may come out swapped.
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
    // Invalidated before and after the move, so that both the old and the new place are redrawn.
    owner.Invalidate();
    owner.m_position = r;
    Size extent{};
    // Taking the extent along with the position keeps a later UpdateExtent from scaling the new
    // rectangle once more.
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
    // The copy starts in the loaded state without a server extent; those belong to a running
    // object, not to the stored one.
    auto copy = std::make_unique<CDrawItem>(container, owner);
    copy->m_dwObjectType = m_dwObjectType;
    copy->m_dwItemNumber = m_dwItemNumber;
    copy->m_dwDrawAspect = m_dwDrawAspect;
    copy->m_extra = m_extra;
    copy->m_storage = m_storage;
    copy->m_bLink = m_bLink;
    return copy;
}
