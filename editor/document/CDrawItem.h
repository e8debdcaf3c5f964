#pragma once
// CDrawItem: the embedded item of a CDrawOleObj, the object of another
// program placed in a cell drawing. No program here can serve such objects, so
// the item keeps its stored record as it was read and writes it back
// unchanged, draws a framed placeholder, and answers activation with a
// message. Its record, after the archive's class tag:
//   W32 object type, W32 item number, W32 draw aspect,
//   W32 byte count, then the object's storage (opaque bytes).
// The storage is a compound document, which begins with a fixed signature;
// the reader finds the count by it, so that fields a writer put between the
// aspect and the count are kept as read instead of breaking the sheet.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/base/Object.h"
#include "platform/gfx/GdiTypes.h"

namespace vesk {
class CArchive;
class CDocument;
namespace gfx {
class DeviceContext;
}
}  // namespace vesk

class CDrawOleObj;
class DrawObjView;

class CDrawItem : public vesk::CObject {
    DECLARE_SERIAL(CDrawItem)
public:
    using Rect = vesk::gfx::Rect;
    using Size = vesk::gfx::Size;

    enum ItemState { emptyState = 0, loadedState = 1, openState = 2, activeState = 3, activeUIState = 4 };
    // Change notifications the item reacts to.
    enum Notification { changed = 0, saved = 1, closed = 2, renamed = 3, changedState = 4, changedAspect = 5 };
    enum Verb { primaryVerb = 0, openVerb = -2 };
    static constexpr std::uint32_t kContentAspect = 1;

    CDrawItem(vesk::CDocument* container, CDrawOleObj* owner);
    ~CDrawItem() override = default;

    void Serialize(vesk::CArchive& ar) override;

    // Runs a verb through the installed handler; false when nothing ran.
    bool DoVerb(int verb);
    // What a verb does. Without a handler the user is told that the object
    // cannot be opened here. Answers the previous handler.
    using VerbHandler = std::function<bool(CDrawItem&, int verb)>;
    static VerbHandler SetVerbHandler(VerbHandler handler);

    // The extent its server reports; none while no server runs it.
    bool GetExtent(Size* size) const;
    // Takes the server's extent over into the owner; false when nothing changed.
    bool UpdateExtent();
    void OnChange(int notification, std::uint32_t param);
    // The owner's position in client pixels of the view.
    Rect OnGetItemPosition(DrawObjView* view);
    // The server moved or sized the item (client pixels of the view).
    void OnChangeItemPosition(const Rect& clientRect, DrawObjView* view);
    // Tells the server that the item's rectangles moved.
    void SetItemRects() { ++m_nItemRectsChanged; }

    // The placeholder: a frame and the words "Ingevoegd object".
    void Draw(vesk::gfx::DeviceContext& dc, const Rect& rect) const;
    // A copy of the stored object for another owner.
    std::unique_ptr<CDrawItem> CloneFor(vesk::CDocument* container, CDrawOleObj* owner) const;

    int GetItemState() const { return m_nItemState; }
    bool IsLink() const { return m_bLink; }

    // The stored record, written back as read.
    std::uint32_t m_dwObjectType = 0;
    std::uint32_t m_dwItemNumber = 0;
    std::uint32_t m_dwDrawAspect = kContentAspect;
    // Bytes between the aspect and the count, written back unchanged.
    std::vector<std::uint8_t> m_extra;
    std::vector<std::uint8_t> m_storage;

    CDrawOleObj* m_pDrawObj = nullptr;  // not owned
    vesk::CDocument* m_pContainer = nullptr;
    int m_nItemState = loadedState;
    bool m_bLink = false;
    // The extent a server reported, when one runs the object.
    std::optional<Size> m_serverExtent;
    int m_nItemRectsChanged = 0;

protected:
    CDrawItem() = default;

private:
    void readStorage(vesk::CArchive& ar);
};
