#pragma once
// CDrawText: a caption drawn in the object's font above or below the middle
// of its rectangle. A new text object has no outline.

#include "editor/document/CDrawObj.h"

class CDrawText : public CDrawObj {
    DECLARE_SERIAL(CDrawText)
public:
    // The kind code every text object carries; only such objects can be picked.
    static constexpr std::int32_t TextKind = 4;

    explicit CDrawText(const Rect& position);

    void Serialize(vesk::CArchive& ar) override;

    void Draw(vesk::gfx::DeviceContext& dc) override;
    bool Intersects(const Rect& rect) override;
    CDrawObj* Clone(vesk::CDocument* doc = nullptr) override;

    // TextPlaceAbove, TextPlaceBelow or 0; set by whoever makes the object.
    std::int32_t m_nTextPlace = 0;
    // The caption that is drawn, and a second copy of it.
    vesk::CString m_captionText;
    vesk::CString m_displayText;
    std::int32_t m_nKind = TextKind;

protected:
    CDrawText() = default;
};
