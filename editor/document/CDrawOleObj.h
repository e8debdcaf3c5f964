#pragma once
// CDrawOleObj: an object of another program placed in a cell drawing, with an
// optional caption. Its item (CDrawItem) holds the object itself.

#include <cstdint>
#include <functional>
#include <memory>

#include "editor/document/CDrawItem.h"
#include "editor/document/CDrawObj.h"

class CDrawOleObj : public CDrawObj {
    DECLARE_SERIAL(CDrawOleObj)
public:
    // The first version whose records carry the texts and the text place.
    static constexpr int kFirstVersionWithTexts = 3;

    explicit CDrawOleObj(const Rect& position);
    ~CDrawOleObj() override;
    CDrawOleObj(const CDrawOleObj&) = delete;
    CDrawOleObj& operator=(const CDrawOleObj&) = delete;

    void Serialize(vesk::CArchive& ar) override;

    void Draw(vesk::gfx::DeviceContext& dc) override;
    void MoveTo(const Rect& position, DrawObjView* view = nullptr) override;
    // Opens the object (Ctrl held) or runs its primary verb.
    void EditProperties(DrawObjView* view) override;
    CDrawObj* Clone(vesk::CDocument* doc = nullptr) override;

    CDrawItem* Item() const { return m_pItem.get(); }
    // Takes the item and makes this object its owner.
    void SetItem(std::unique_ptr<CDrawItem> item);

    // Whether the Ctrl key is down; the views install the real question.
    static std::function<bool()> SetCtrlKeyQuery(std::function<bool()> query);

    // The extent the server reported last, in its units; (0, 0) for a new object.
    vesk::gfx::Size m_extent{0, 0};
    vesk::CString m_strFirstText;
    // The caption.
    vesk::CString m_strSecondText;
    // TextPlaceAbove, TextPlaceBelow, or anything else for no caption.
    std::int32_t m_nTextPlace = 0;

protected:
    CDrawOleObj();

private:
    // The object owns its item: there is no container list of items here.
    std::unique_ptr<CDrawItem> m_pItem;
};
