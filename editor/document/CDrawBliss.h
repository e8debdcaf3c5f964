#pragma once
// CDrawBliss: a Bliss symbol drawn by its number through the Bliss library's
// holder, with an optional caption above or below it.

#include <cstdint>

#include "editor/document/CDrawObj.h"

class CDrawBliss : public CDrawObj {
    DECLARE_SERIAL(CDrawBliss)
public:
    static constexpr int kMaxSize = 140;
    // Extended symbols are numbered from here upward.
    static constexpr int kExtendedBase = 20000;

    explicit CDrawBliss(const Rect& position);

    void Serialize(vesk::CArchive& ar) override;

    void Draw(vesk::gfx::DeviceContext& dc) override;
    bool Intersects(const Rect& rect) override;
    CDrawObj* Clone(vesk::CDocument* doc = nullptr) override;

    // Symbol size in percent, at most kMaxSize after reading.
    std::int32_t m_nSize = 100;
    std::int32_t m_nBlissNr = 0;
    vesk::CString m_strWord;
    // The caption.
    vesk::CString m_strDisplayText;
    // Bits 0-1 symbol place (0 top left, 1 bottom left, 2 centre); bits 12-15
    // equal to 1: thick strokes.
    std::int32_t m_nFlags = 0;
    // TextPlaceAbove, TextPlaceBelow, or anything else for no caption.
    std::int32_t m_nTextPlace = 0;
    // 0 for every Bliss object the program makes; only those can be picked.
    std::int32_t m_nKind = 0;

protected:
    CDrawBliss() = default;

private:
    // The word of the number from the library, when it is in use and knows it.
    bool lookUpWord(vesk::CString& word) const;
};
