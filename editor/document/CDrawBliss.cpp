/*
 * Draws, stores and copies a cell symbol known by its number, whose picture and word come from the
 * holder in the application object while its use is switched on. Reading brings the base text, the
 * word and the caption into agreement, asking the library where the text is missing, and then
 * updates the application's counters. Drawing lets the caption take its strip first and hands the
 * rest of the rectangle to the holder in device coordinates.
 */
#include "editor/document/CDrawBliss.h"

#include <algorithm>

#include "editor/document/DrawObjRecord.h"
#include "editor/document/NeighbourServices.h"
#include "editor/document/SheetApp.h"
#include "editor/document/SymbolCaption.h"
#include "editor/document/SymbolObjectServices.h"
#include "platform/base/Archive.h"
#include "platform/gfx/DeviceContext.h"

using vesk::CArchive;
using vesk::CString;
using namespace vesk::gfx;

IMPLEMENT_SERIAL(CDrawBliss, CDrawObj, 0)

namespace {

constexpr int kFirstVersionWithWords = 2;
// Callers of the word lookup hand the library 100 characters, terminator included.
constexpr int kMaxWordLength = 99;

// A lone NoTextYet character counts as no text, so such a record gets its word looked up like an
// empty one.
bool NoText(const CString& s)
{
    return s.IsEmpty() || (s.GetLength() == 1 && s[0] == CDrawObj::NoTextYet);
}

IBlissHolder* BlissInUse()
{
    SheetApp& app = sheetApp();
    return app.m_bBlissInUse ? app.m_pBliss : nullptr;
}

}  // namespace

CDrawBliss::CDrawBliss(const Rect& position) : CDrawObj(position)
{
}

// On false, word is left as it was, so callers can keep what they have. Ordinary numbers pass the
// range test because their difference is negative: 500 gives 500 - 19999 = -19499.
bool CDrawBliss::lookUpWord(CString& word) const
{
    IBlissHolder* bliss = BlissInUse();
    if (!bliss)
        return false;
    // Numbers of the extended range past what the library holds have no word.
    if (std::int64_t(m_nBlissNr) - (kExtendedBase - 1) >= symbolObjectState().blissExtendedCount)
        return false;
    CString found;
    if (bliss->GetBlissWord(m_nBlissNr, &found) == 0)
        return false;
    word = found.Left(kMaxWordLength);
    return true;
}

void CDrawBliss::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        // The base record carries the word.
        m_text = m_strWord;
        // The base part writes m_text, so the word has to be in it before this call.
        CDrawObj::Serialize(ar);
        WriteWord(ar, m_nKind);
        WriteWord(ar, m_nBlissNr);
        WriteWord(ar, m_nSize);
        ar << m_strWord << m_strDisplayText;
        WriteWord(ar, m_nFlags);
        WriteWord(ar, m_nTextPlace);
        return;
    }

    CDrawObj::Serialize(ar);
    SheetApp& app = sheetApp();
    m_nKind = ReadWord(ar);
    m_nBlissNr = ReadWord(ar);
    m_nSize = ReadWord(ar);
    if (m_nFileVersion < kFirstVersionWithWords) {
        // Older records pack place and flags in one word. The mask 0xF003 keeps bits 0-1 and
        // 12-15, so 0x1002 stays a centred symbol with thick strokes.
        const std::int32_t flags = ReadWord(ar);
        m_nTextPlace = flags & TextPlaceMask;
        m_nFlags = flags & 0xF003;
    } else {
        ar >> m_strWord >> m_strDisplayText;
        m_nFlags = ReadWord(ar);
        m_nTextPlace = ReadWord(ar);
    }
    app.m_nHighestBliss = std::max(app.m_nHighestBliss, m_nBlissNr);

    // Old records carry one text, which becomes both word and caption; the library is asked when
    // that text is missing.
    if (m_nFileVersion < kFirstVersionWithWords) {
        m_strWord = m_text;
        m_strDisplayText = m_text;
        CString word;
        if (NoText(m_strWord) && lookUpWord(word)) {
            m_strWord = word;
            m_strDisplayText = word;
            m_text = word;
        }
    } else if (NoText(m_text)) {
        CString word;
        if (lookUpWord(word)) {
            m_strWord = word;
            m_strDisplayText = word;
        }
        // If the lookup failed, the word stored in the record still fills the base text.
        m_text = m_strWord;
    } else if (m_strWord != m_text) {
        // The base text wins over a differing word and replaces the caption too. When the two
        // agree, a caption of its own wording is kept.
        m_strWord = m_text;
        m_strDisplayText = m_text;
    }
    ++app.m_nBlissCount;
    m_nSize = std::min(m_nSize, kMaxSize);
}

void CDrawBliss::Draw(DeviceContext& dc)
{
    IBlissHolder* bliss = BlissInUse();
    if (!bliss) {
        DrawSymbolFailureText(dc, CString::FromUtf8("Hier stond een: Bliss symbool\nZet het gebruik van Bliss aan."));
        return;
    }
    // The reserves are swapped below because the rectangle is upside down: the one for the bottom
    // moves the top edge. With top at -300 and 20 reserved below, the symbol starts at -280.
    CaptionReserve reserve;
    if (!DrawSymbolCaption(dc, *this, m_strDisplayText, m_nTextPlace, CaptionLayout::Bliss, reserve))
        return;

    // Stored upside down: the top edge lies below the bottom one.
    Rect s{m_position.left, Diff(m_position.top, -reserve.bottom), m_position.right,
           Diff(m_position.bottom, reserve.top)};

    int centreH = 0;
    int alignV = 0;
    switch (m_nFlags & 3) {
    case 1: alignV = 2; break;
    case 2: centreH = 1; alignV = 1; break;
    default: break;
    }

    SymbolObjectState& state = symbolObjectState();
    // The object's flag and the general setting add up: neither gives -1, one gives 2, both give
    // 3.
    int pen = ((m_nFlags >> 12) & 0xF) == 1 ? 1 : 0;
    if (state.blissThickPen)
        ++pen;
    (void)bliss->SetMinPenWidth(pen == 0 ? -1 : pen + 1);

    Point corners[2] = {{s.left, s.top}, {s.right, s.bottom}};
    dc.LPtoDP(corners, 2);
    const int width = Diff(corners[1].x, corners[0].x);
    // Corner 0 is the lower one on the device, so this order makes the height positive, and the
    // call below takes its y from corner 1.
    const int height = Diff(corners[0].y, corners[1].y);

    // The cap applies again after scaling: size 80 at scale 150 gives 120, but 100 at 150 is held
    // to 140. The product is formed in 64 bits so that it cannot overflow.
    const int size = static_cast<int>(
        std::min<std::int64_t>(std::int64_t(m_nSize) * sheetApp().m_nBlissScale / 100, kMaxSize));
    const int drawn = bliss->DrawBlissSymbol(&dc, m_nBlissNr, corners[0].x, corners[1].y, width, height, size,
                                             centreH, alignV, 0);
    if (drawn < 1)
        DrawSymbolFailureText(dc, CString::FromUtf8("\n\nDit Bliss symbool staat niet in de database."));
    state.blissDrawn = true;
}

bool CDrawBliss::Intersects(const Rect& rect)
{
    return RectsMeet(WidenFlat(m_position), rect) && m_nKind == 0;
}

// Without a document the copy is put in no drawing, and the caller holds the returned pointer.
CDrawObj* CDrawBliss::Clone(vesk::CDocument* doc)
{
    auto* copy = new CDrawBliss(m_position);
    copy->m_logfont = m_logfont;
    copy->m_text = m_text;
    copy->m_nKind = m_nKind;
    copy->m_nBlissNr = m_nBlissNr;
    copy->m_nSize = m_nSize;
    copy->m_strWord = m_strWord;
    copy->m_strDisplayText = m_strDisplayText;
    copy->m_nFlags = m_nFlags;
    copy->m_nTextPlace = m_nTextPlace;
    if (doc)
        (void)GetDrawObjHost().AddToDrawing(doc, copy);
    return copy;
}
