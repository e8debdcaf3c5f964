#pragma once
// CDrawFiguur: a picture in a cell, with an optional caption above or below it.

#include "editor/document/CDrawObj.h"
#include "editor/document/CFiguur.h"

class CDrawFiguur : public CDrawObj {
    DECLARE_SERIAL(CDrawFiguur)
public:
    explicit CDrawFiguur(const Rect& position);

    void Serialize(vesk::CArchive& ar) override;

    void Draw(vesk::gfx::DeviceContext& dc) override;
    bool Intersects(const Rect& rect) override;
    // The copy carries the picture's bytes, so that it draws as the original.
    CDrawObj* Clone(vesk::CDocument* doc = nullptr) override;

    vesk::CString m_firstText;
    // The caption.
    vesk::CString m_secondText;
    // TextPlaceAbove, TextPlaceBelow, or anything else for no caption.
    std::int32_t m_nTextPlace = 0;
    CFiguur m_figuur;
    // 0 for every picture object the program makes; only those can be picked.
    std::int32_t m_nKind = 0;

protected:
    CDrawFiguur() = default;
};

// The caption font's height scaled with the object's size, or unchanged when
// the size leaves no room for the scale (an object 1240 units wide or wider).
int ScaledCaptionHeight(int height, int width, int objectHeight);
