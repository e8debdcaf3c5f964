/*
 * Draws a symbol found by database id, concept code and synonym, through databases kept open in
 * slots that all these objects share. The first draw goes by the codes and also fetches the
 * entry's data; later draws use that cached data. Each object holding data is listed in one set,
 * so that the data can be given back while its database is still open. Closing a database
 * therefore has to come after the release.
 */
#include "editor/document/CDrawGlarvin.h"

#include <algorithm>
#include <set>

#include "editor/document/DrawObjRecord.h"
#include "editor/document/NeighbourServices.h"
#include "editor/document/SheetApp.h"
#include "editor/document/SymbolCaption.h"
#include "editor/document/SymbolObjectServices.h"
#include "platform/base/Archive.h"
#include "platform/base/StringTable.h"
#include "platform/gfx/Brush.h"
#include "platform/gfx/DeviceContext.h"

using vesk::CArchive;
using vesk::CString;
using namespace vesk::gfx;

IMPLEMENT_SERIAL(CDrawGlarvin, CDrawObj, 0)

namespace {

// The objects that hold data of an open database (one UI thread). Never
// destroyed, so that objects outliving static destruction still find it.
std::set<CDrawGlarvin*>& Holders()
{
    static auto* holders = new std::set<CDrawGlarvin*>;
    return *holders;
}

IGlarvinHolder* GlarvinInUse()
{
    SheetApp& app = sheetApp();
    return app.m_bGlarvinInUse ? app.m_pGlarvin : nullptr;
}

// The slot of the database that holds a handle, or null.
GlarvinSlot* OpenSlotOf(std::int32_t databaseId)
{
    // The handle is checked as well as the id, because id 0 marks a free slot and must not pass
    // for an open database.
    for (GlarvinSlot& slot : symbolObjectState().slots)
        if (slot.id == databaseId && slot.handle)
            return &slot;
    return nullptr;
}

// The program's text when it has one, else the library's own.
CString NotInDatabaseText()
{
    if (vesk::HasString(CDrawGlarvin::kIdsNotInDatabase))
        return vesk::LoadString(CDrawGlarvin::kIdsNotInDatabase);
    return CString::FromUtf8("\n\nDit Glarvin symbool staat niet in de database.");
}

}  // namespace

CDrawGlarvin::CDrawGlarvin() = default;

CDrawGlarvin::CDrawGlarvin(const Rect& position) : CDrawObj(position)
{
}

CDrawGlarvin::~CDrawGlarvin()
{
    // This also takes the object out of the set; otherwise ReleaseAllCachedData would later call
    // through a dangling pointer.
    ReleaseCachedData();
}

bool CDrawGlarvin::HasBlackBackground(std::int32_t databaseId)
{
    switch (static_cast<std::uint32_t>(databaseId)) {
    case 0x7718A115u:
    case 0x7718EA1Du:
    case 0x7755F4ADu:
    case 0x77745155u:
        return true;
    default:
        return false;
    }
}

// Changes to m_pData go through here, which keeps the set equal to the objects whose pointer is
// not null. Setting the member directly would break ReleaseAllCachedData.
void CDrawGlarvin::setCachedData(void* data)
{
    m_pData = data;
    if (data)
        Holders().insert(this);
    else
        Holders().erase(this);
}

// The slot is found by the current m_nDatabaseId, so release the data before changing that id, or
// it goes to the wrong database or to none.
void CDrawGlarvin::ReleaseCachedData()
{
    if (!m_pData)
        return;
    // Only into a library that is still there, and only to a database still open.
    IGlarvinDrawing* drawing = symbolObjectState().glarvinDrawing;
    if (GlarvinInUse() && drawing) {
        if (GlarvinSlot* slot = OpenSlotOf(m_nDatabaseId))
            (void)drawing->ReleaseData(slot->handle, m_pData);
    }
    // The pointer is forgotten even when no open database could take the data back, which also
    // lets the loop in ReleaseAllCachedData end.
    setCachedData(nullptr);
}

// Each pass starts again at the first element, since erasing it would invalidate a running
// iterator. Call this while the slots still have their handles; afterwards the pointers are merely
// dropped.
void CDrawGlarvin::ReleaseAllCachedData()
{
    // Releasing takes each object out of the set.
    while (!Holders().empty())
        (*Holders().begin())->ReleaseCachedData();
}

void CDrawGlarvin::Serialize(CArchive& ar)
{
    CDrawObj::Serialize(ar);
    if (ar.IsStoring()) {
        // An archive without a version is an in-memory copy, read back as the newest.
        const int version = ar.GetFileVersion() > 0 ? ar.GetFileVersion() : NewestFileVersion;
        WriteWord(ar, m_nKind);
        ar << m_nDatabaseId;
        // A version 6 archive gets both codes through WriteWord, version 7 in 32 bits. The reading
        // side makes the same choice from m_nFileVersion, so the two tests must stay alike.
        if (version >= kFirstVersionWithWideCodes) {
            ar << m_nConceptCode << m_nSynonym;
        } else {
            WriteWord(ar, m_nConceptCode);
            WriteWord(ar, m_nSynonym);
        }
        ar << m_strFirstText << m_strSecondText;
        WriteWord(ar, m_nTextPlace);
        return;
    }
    // Data cached for an earlier entry must not be drawn under the codes about to be read.
    setCachedData(nullptr);
    m_nKind = ReadWord(ar);
    ar >> m_nDatabaseId;
    if (m_nFileVersion >= kFirstVersionWithWideCodes) {
        ar >> m_nConceptCode >> m_nSynonym;
    } else {
        m_nConceptCode = ReadWord(ar);
        m_nSynonym = ReadWord(ar);
    }
    ar >> m_strFirstText >> m_strSecondText;
    m_nTextPlace = ReadWord(ar);
    ++sheetApp().m_nSymbolCount;
}

// The holder's calls report success as 0, which becomes true here. If GetData fails, the symbol is
// still drawn by its codes, nothing is cached, and the next draw tries to fetch again.
bool CDrawGlarvin::drawSymbol(DeviceContext& dc, void* handle, const Rect& s, int monochrome)
{
    IGlarvinDrawing* drawing = symbolObjectState().glarvinDrawing;
    if (!drawing)
        return false;
    if (!m_pData) {
        void* data = nullptr;
        if (drawing->GetData(handle, m_nConceptCode, m_nSynonym, &data) == 0)
            setCachedData(data);
        return drawing->Draw(handle, &dc, s.left, s.top, s.right, s.bottom, m_nConceptCode, m_nSynonym,
                             monochrome) == 0;
    }
    // The cached data stands in for concept code and synonym, so a change of either shows only
    // after ReleaseCachedData.
    return drawing->DrawH(handle, &dc, s.left, s.top, s.right, s.bottom, m_pData, monochrome) == 0;
}

void CDrawGlarvin::Draw(DeviceContext& dc)
{
    IGlarvinHolder* glarvin = GlarvinInUse();
    if (!glarvin) {
        DrawSymbolFailureText(dc,
                              CString::FromUtf8("Hier stond een: Glarvin symbool\nZet het gebruik van Glarvin aan."));
        return;
    }
    CaptionReserve reserve;
    if (!DrawSymbolCaption(dc, *this, m_strSecondText, m_nTextPlace, CaptionLayout::Symbol, reserve))
        return;
    const Rect s{m_position.left, Diff(m_position.top, reserve.top), m_position.right,
                 Diff(m_position.bottom, -reserve.bottom)};
    SymbolObjectState& state = symbolObjectState();
    // The library takes the opposite of the colour setting: 1 asks for monochrome.
    const int monochrome = state.glarvinColour ? 0 : 1;

    const CString notSupported = CString::FromUtf8("\n\nDit Glarvin symbool wordt niet ondersteund. ");
    CString name;
    // The name is not used; the call serves to learn whether the database is known before a slot
    // is spent on it.
    if (glarvin->GetDBInfoByID(m_nDatabaseId, &name) != 0) {
        DrawSymbolFailureText(dc, notSupported);
        return;
    }

    // The database's open slot, else a free one opened now. A slot keeps the
    // id only when the database opened, so a failed open is not used later.
    GlarvinSlot* slot = OpenSlotOf(m_nDatabaseId);
    if (!slot) {
        auto free = std::find_if(state.slots.begin(), state.slots.end(),
                                 [](const GlarvinSlot& s) { return s.id == 0; });
        // The caption has already been drawn by now, so with all slots taken it stands without a
        // symbol or a message.
        if (free == state.slots.end())
            return;  // every slot in use: nothing is drawn
        void* handle = nullptr;
        // A null handle counts as a failure even when the call reports success. The slot keeps id
        // 0 and stays free for another database.
        if (glarvin->OpenDatabase(m_nDatabaseId, &handle) != 0 || !handle) {
            DrawSymbolFailureText(dc, notSupported);
            return;
        }
        // Id and handle are set together, as OpenSlotOf needs both. The database stays open after
        // this draw, so other symbols from it find the same slot.
        free->id = m_nDatabaseId;
        free->handle = handle;
        slot = &*free;
    }

    const bool black = HasBlackBackground(m_nDatabaseId);
    BrushPtr previousBrush;
    const COLORREF previousBk = dc.GetBkColor();
    if (black) {
        // The black brush is also selected, not just used for the fill, so it is the current brush
        // while the library draws. The former one is kept for restoring.
        BrushPtr blackBrush = CreateSolidBrush(RGB(0, 0, 0));
        dc.FillRect(s, blackBrush);
        previousBrush = dc.SelectObject(blackBrush);
    }
    const bool drawn = drawSymbol(dc, slot->handle, s, monochrome);
    if (black) {
        // After a failed draw the black area is painted over with the former brush, so that the
        // message below does not stand on black.
        if (!drawn && previousBrush)
            dc.FillRect(s, previousBrush);
        if (previousBrush)
            (void)dc.SelectObject(previousBrush);
        (void)dc.SetBkColor(previousBk);
    }
    // This comes after brush and background colour are restored, so the message is drawn with the
    // caller's settings.
    if (!drawn)
        DrawSymbolFailureText(dc, NotInDatabaseText());
}

bool CDrawGlarvin::Intersects(const Rect& rect)
{
    return RectsMeet(WidenFlat(m_position), rect) && m_nKind == 0;
}

// The cached pointer is left out on purpose: two objects holding it would each give it back to the
// database. The copy fetches its own data at its first draw.
CDrawObj* CDrawGlarvin::Clone(vesk::CDocument* doc)
{
    auto* copy = new CDrawGlarvin(m_position);
    copy->m_logfont = m_logfont;
    copy->m_text = m_text;
    copy->m_nKind = m_nKind;
    copy->m_nDatabaseId = m_nDatabaseId;
    copy->m_nConceptCode = m_nConceptCode;
    copy->m_nSynonym = m_nSynonym;
    copy->m_strFirstText = m_strFirstText;
    copy->m_strSecondText = m_strSecondText;
    copy->m_nTextPlace = m_nTextPlace;
    if (doc)
        (void)GetDrawObjHost().AddToDrawing(doc, copy);
    return copy;
}
