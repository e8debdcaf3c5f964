#include "editor/document/CVeskDoc.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "editor/document/CDrawBliss.h"
#include "editor/document/CDrawFiguur.h"
#include "editor/document/CDrawOleObj.h"
#include "editor/document/CDrawPoly.h"
#include "editor/document/CDrawRect.h"
#include "editor/document/CDrawText.h"
#include "editor/document/CVeskDtek.h"
#include "editor/document/DocumentStrings.h"
#include "editor/document/SaveMedium.h"
#include "editor/document/SheetApp.h"
#include "editor/document/SymbolObjects.h"
#include "editor/document/SheetPaths.h"
#include "editor/document/SheetViewHooks.h"
#include "platform/base/Archive.h"
#include "platform/base/File.h"
#include "platform/base/MessageBox.h"
#include "platform/base/Paths.h"
#include "platform/base/StringTable.h"
#include "platform/gfx/DeviceContext.h"

using vesk::BOOL;
using vesk::UINT;
using vesk::CArchive;
using vesk::CString;

IMPLEMENT_DYNCREATE(CVeskDoc, vesk::CObject)  // the framework document keeps no class record

namespace {

// The grey of the link cell of a new sheet.
constexpr std::uint32_t kLinkCellColour = 0xC0C0C0;

// How far a cell's drawing may reach, in the cell's own units. A cell has no
// clip of its own: its objects may draw over the neighbours.
struct CellReach {
    vesk::gfx::Rect area{-320, -240, 320, 240};  // normal form, y still upward
    bool wholeRow = false;    // reaches left and right without a known end
    bool everywhere = false;  // no known end at all
};

// Logical units an object may draw past its position besides its pen: the
// lift of an old record's caption, glyphs standing out of their line.
constexpr std::int64_t kObjectMargin = 24;
// Device pixels round the reach: one-pixel frames drawn in device units
// (item trackers), a pen of width 0, the rounding of the mapping.
constexpr int kDeviceMargin = 4;

int Saturate(std::int64_t v)
{
    return static_cast<int>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
}

void Widen(vesk::gfx::Rect& area, vesk::gfx::Rect r, std::int64_t by)
{
    r = r.Normalized();
    area.left = std::min(area.left, Saturate(std::int64_t(r.left) - by));
    area.top = std::min(area.top, Saturate(std::int64_t(r.top) - by));
    area.right = std::max(area.right, Saturate(std::int64_t(r.right) + by));
    area.bottom = std::max(area.bottom, Saturate(std::int64_t(r.bottom) + by));
}

// A caption is laid out from its measured height and may stand that far past
// the position (below its object, or scaled up with a large one): room for a
// line per row of the text and a few rows it breaks into.
std::int64_t CaptionReach(const CDrawObj& obj, const CString& caption)
{
    const vesk::gfx::Rect r = obj.m_position.Normalized();
    const std::int64_t w = std::int64_t(r.right) - r.left;
    const std::int64_t h = std::int64_t(r.bottom) - r.top;
    std::int64_t font = std::llabs(obj.m_logfont.lfHeight);
    // The larger of the scalings the kinds use.
    const std::int64_t divisor = (1200 - w) * 440;
    if (divisor <= 0)
        return INT32_MAX;
    font = std::max(font, font * 620 * h / divisor);
    const std::string_view text(caption.c_str());
    const std::int64_t lines = 4 + std::count(text.begin(), text.end(), '\n');
    return lines * std::max<std::int64_t>(2 * font, 160);
}

void AddToReach(CellReach& reach, const CDrawObj& obj)
{
    std::int64_t by = kObjectMargin;
    if (obj.m_bPen)
        by += std::max(std::llabs(obj.m_logpen.lopnWidth.x), std::llabs(obj.m_logpen.lopnWidth.y));
    if (const auto* text = dynamic_cast<const CDrawText*>(&obj))
        by += CaptionReach(obj, text->m_captionText);
    else if (const auto* bliss = dynamic_cast<const CDrawBliss*>(&obj))
        by += CaptionReach(obj, bliss->m_strDisplayText);
    else if (const auto* ole = dynamic_cast<const CDrawOleObj*>(&obj))
        by += CaptionReach(obj, ole->m_strSecondText);
    else if (const auto* figure = dynamic_cast<const CDrawFiguur*>(&obj))
        by += CaptionReach(obj, figure->m_secondText);
    by = std::min<std::int64_t>(by, INT32_MAX);
    if (const auto* poly = dynamic_cast<const CDrawPoly*>(&obj)) {
        // Corners read from a file need not lie inside the position.
        for (int i = 0; i < poly->PointCount(); ++i)
            Widen(reach.area, {poly->Points()[i].x, poly->Points()[i].y, poly->Points()[i].x, poly->Points()[i].y},
                  by);
    } else if (dynamic_cast<const CDrawBliss*>(&obj)) {
        // A symbol is drawn up to its size (at most 140 %) of the height, but
        // a long chain runs on sideways.
        const vesk::gfx::Rect r = obj.m_position.Normalized();
        by += std::int64_t(r.bottom) - r.top;
        reach.wholeRow = true;
    } else if (const auto* figure = dynamic_cast<const CDrawFiguur*>(&obj)) {
        if (figure->m_figuur.DrawsThroughMetafile())
            reach.everywhere = true;
    } else if (!dynamic_cast<const CDrawRect*>(&obj) && !dynamic_cast<const CDrawText*>(&obj) &&
               !dynamic_cast<const CDrawOleObj*>(&obj)) {
        // Symbols from the databases come from another library's drawing.
        reach.everywhere = true;
    }
    Widen(reach.area, obj.m_position, by);
}

// Could anything the cell draws, with the context's current mapping, show
// inside the device clip box?
bool ReachesClip(const vesk::gfx::DeviceContext& dc, const CellReach& reach, const vesk::gfx::Rect& clip)
{
    if (reach.everywhere)
        return true;
    vesk::gfx::Rect d = reach.area;
    dc.LPtoDP(&d);
    d = d.Normalized();
    d.left = Saturate(std::int64_t(d.left) - kDeviceMargin);
    d.top = Saturate(std::int64_t(d.top) - kDeviceMargin);
    d.right = Saturate(std::int64_t(d.right) + kDeviceMargin);
    d.bottom = Saturate(std::int64_t(d.bottom) + kDeviceMargin);
    const bool columns = reach.wholeRow || (d.left < clip.right && clip.left < d.right);
    return columns && d.top < clip.bottom && clip.top < d.bottom;
}

std::uint16_t w16(CArchive& ar)
{
    std::uint16_t v;
    ar >> v;
    return v;
}

std::uint32_t w32(CArchive& ar)
{
    std::uint32_t v;
    ar >> v;
    return v;
}

void put16(CArchive& ar, std::int64_t v) { ar << static_cast<std::uint16_t>(v); }
void put32(CArchive& ar, std::uint32_t v) { ar << v; }

void logNote(const CString& text)
{
    if (sheetApp().m_log)
        sheetApp().m_log(text);
}

}  // namespace

CVeskDoc::CVeskDoc()
{
    m_blad.sheetNumber = sheetApp().m_nAantalBladen;
    mapCommands();
}

CVeskDoc::~CVeskDoc()
{
    SheetApp& app = sheetApp();
    if (app.m_pDragSource == this)
        app.m_pDragSource = nullptr;
    if (app.m_pDrawingOwner == this) {
        app.m_pDrawingOwner = nullptr;
        if (app.m_pDrawingDoc)
            app.m_pDrawingDoc->Detach();
    }
}

void CVeskDoc::Changed()
{
    ++m_blad.changeCounter;
    SetModifiedFlag();
}

void CVeskDoc::DeleteContents()
{
    for (int i = 0; i < kCells; ++i) {
        for (CDrawObj* obj : m_objects[i])
            removeFromViews(obj);
        m_objects[i].RemoveAll();
        m_vak[i].Clear();
        m_kleur[i].m_crColour = CVakInstellingen::NoOwnColour;
    }
    // The sheet keeps its place in the set; the file does not hold it.
    const int sheetNumber = m_blad.sheetNumber;
    m_blad = BladInstellingen{};
    m_blad.sheetNumber = sheetNumber;
}

// --- views ---------------------------------------------------------------------

void CVeskDoc::AddSheetView(ISheetView* view)
{
    if (view && std::find(m_views.begin(), m_views.end(), view) == m_views.end())
        m_views.push_back(view);
}

void CVeskDoc::RemoveSheetView(ISheetView* view) { std::erase(m_views, view); }

void CVeskDoc::NotifyViews(int hint, const vesk::CObject* obj)
{
    UpdateAllViews(nullptr, hint, const_cast<vesk::CObject*>(obj));
    for (ISheetView* v : m_views)
        v->OnUpdate(hint, obj);
}

void CVeskDoc::removeFromViews(const vesk::CObject* obj)
{
    for (ISheetView* v : m_views)
        v->RemoveFromSelection(obj);
    // The drawing window may show this cell: it must not keep the object either.
    SheetApp& app = sheetApp();
    if (app.m_pDrawingDoc && app.m_pDrawingOwner == this)
        app.m_pDrawingDoc->RemoveFromViews(obj);
}

// --- new sheet -------------------------------------------------------------------

BOOL CVeskDoc::OnNewDocument()
{
    SheetApp& app = sheetApp();
    if (app.m_nAantalBladen >= SheetApp::kMaxBladen)
        return FALSE;
    if (!vesk::CDocument::OnNewDocument())
        return FALSE;
    const bool firstSheet = app.m_nAantalBladen == 0;
    if (firstSheet)
        app.m_strBaseName = vesk::LoadString(IDS_NIEUW);
    m_blad = BladInstellingen{};
    if (!firstSheet) {
        // Cell 0 of every later sheet leads back to sheet 1.
        m_vak[0].m_nType = ToRaw(CellType::SheetReference);
        m_vak[0].m_nValue = 1;
        m_kleur[0].m_crColour = kLinkCellColour;
        AddLinkText(0);
    }
    m_blad.sheetNumber = app.m_nAantalBladen;
    ++app.m_nAantalBladen;
    SetBladPath(app.m_strBaseName);
    // A sheet that exists only in memory is unsaved work: "Opslaan" must
    // write it and closing must ask about it.
    SetModifiedFlag(TRUE);
    return TRUE;
}

void CVeskDoc::AddLinkText(int cell)
{
    if (!IsCell(cell))
        return;
    m_objects[cell].AddTail(MakeText(vesk::LoadString(IDS_NAAR_BLAD_1), TextPlaceBelow).release());
    NotifyViews();
}

std::unique_ptr<CDrawObj> CVeskDoc::MakeText(const CString& text, int textPlace) const
{
    const SheetApp& app = sheetApp();
    return MakeText(text, textPlace, app.m_lfFont, app.m_crFontColour);
}

std::unique_ptr<CDrawObj> CVeskDoc::MakeText(const CString& text, int textPlace, const vesk::gfx::LOGFONT& font,
                                             std::uint32_t colour) const
{
    // Top below bottom: the caption drawing expects the rectangle so.
    auto obj = std::make_unique<CDrawText>(CDrawObj::Rect{-310, -230, 310, 230});
    obj->m_text = text;
    obj->m_captionText = text;
    obj->m_displayText = text;
    obj->m_nTextPlace = textPlace;
    obj->m_logfont = font;
    obj->m_textColor = colour;
    obj->m_pDocument = const_cast<CVeskDoc*>(this);
    return obj;
}

void CVeskDoc::SetBladPath(const CString& base)
{
    SetPathName(BladFileName(base, m_blad.sheetNumber + 1));
    Changed();
}

// --- cells -----------------------------------------------------------------------

void CVeskDoc::Add(CDrawObj* obj)
{
    const int cell = CurrentCell();
    if (!obj || !IsCell(cell))
        return;
    m_objects[cell].AddTail(obj);
    Changed();
}

std::unique_ptr<CDrawObj> CVeskDoc::Remove(CDrawObj* obj)
{
    const int cell = CurrentCell();
    if (!obj || !IsCell(cell))
        return nullptr;
    vesk::POSITION pos = m_objects[cell].Find(obj);
    if (!pos)
        return nullptr;
    std::unique_ptr<CDrawObj> out = m_objects[cell].RemoveAt(pos);
    Changed();
    removeFromViews(obj);
    return out;
}

void CVeskDoc::countOut(CDrawObj* obj)
{
    SheetApp& app = sheetApp();
    switch (KindOf(obj)) {
    case DrawKind::Bliss:
        SheetApp::Decrement(app.m_nBlissCount);
        break;
    case DrawKind::DatabaseSymbol:
        SheetApp::Decrement(app.m_nSymbolCount);
        break;
    case DrawKind::Embedded:
    case DrawKind::Picture:
        SheetApp::Decrement(app.m_nPictureCount);
        break;
    default:
        break;
    }
}

void CVeskDoc::DeleteObject(int cell, CDrawObj* obj)
{
    if (!IsCell(cell) || !obj)
        return;
    vesk::POSITION pos = m_objects[cell].Find(obj);
    if (!pos)
        return;
    countOut(obj);
    removeFromViews(obj);
    m_objects[cell].RemoveAt(pos);  // deleted here
}

void CVeskDoc::SwapVak(int srcCol, int srcRow, int dstCol, int dstRow)
{
    CVeskDoc* src = sheetApp().m_pDragSource;
    const int s = srcCol + srcRow * kMaxGrid;
    const int d = dstCol + dstRow * kMaxGrid;
    if (!src || !IsCell(s) || !IsCell(d))
        return;
    if (src == this && s == d)
        return;
    // Through the spare list, so that the order of both lists is kept.
    m_spareList.MoveAllFrom(src->m_objects[s]);
    src->m_objects[s].MoveAllFrom(m_objects[d]);
    m_objects[d].MoveAllFrom(m_spareList);
    std::swap(src->m_vak[s], m_vak[d]);
    std::swap(src->m_kleur[s], m_kleur[d]);
    // Moved objects redraw through the sheet that holds them now.
    for (CDrawObj* obj : m_objects[d])
        obj->m_pDocument = this;
    for (CDrawObj* obj : src->m_objects[s])
        obj->m_pDocument = src;
    src->Changed();
    if (src != this)
        Changed();
}

std::uint32_t CVeskDoc::ShownColour(int cell) const
{
    if (!IsCell(cell) || !m_kleur[cell].HasOwnColour())
        return m_blad.sheetColour;
    return m_kleur[cell].m_crColour;
}

void CVeskDoc::SetVakSpecial(int cell, std::int32_t type, std::int32_t value, const CString& text)
{
    if (!IsCell(cell))
        return;
    SheetApp& app = sheetApp();
    CVakSpecial& vak = m_vak[cell];
    const bool wasPlace = vak.m_nType == ToRaw(CellType::LearnedCode);
    const bool isPlace = type == ToRaw(CellType::LearnedCode);
    // The old value is freed whenever the type or the value changes, so a
    // place never stays "in use" for a cell that no longer holds it.
    if (wasPlace && (!isPlace || vak.m_nValue != value))
        app.MarkPlace(vak.m_nValue, false);
    if (isPlace)
        app.MarkPlace(value, true);
    vak.m_nType = type;
    vak.m_nValue = value;
    vak.m_strText = text;
}

// --- drawing ---------------------------------------------------------------------

void CVeskDoc::Draw(vesk::gfx::DeviceContext& dc, ISheetView& view)
{
    SheetApp& app = sheetApp();
    const int columns = std::clamp(m_blad.columns, 1, kMaxGrid);
    const int rows = std::clamp(m_blad.rows, 1, kMaxGrid);
    const int stepX = (640 / columns) * columns;
    const int stepY = (480 / rows) * rows;
    const int usedRows = std::max(0, rows - (m_blad.displayRows & 0xFF));
    const int firstRow = m_blad.displayOnTop ? rows - usedRows : 0;

    ConvertGlarvinZav(false);
    if (app.m_bConversionReported)
        Changed();

    // A paint of part of the window (a menu closing over it) draws only the
    // cells that can reach it; without a clip every cell is drawn.
    const std::optional<vesk::gfx::Region>& clip = dc.state().clip;
    const vesk::gfx::Rect clipBox = clip ? clip->GetRgnBox() : vesk::gfx::Rect{};

    dc.SetWindowExt(m_windowExt.cx * columns, -(m_windowExt.cy * rows));
    for (int i = 0; i < columns; ++i) {
        for (int j = firstRow; j < firstRow + usedRows; ++j) {
            dc.SetWindowOrg(-(i * stepX + stepX / 2), j * stepY + stepY / 2);
            const int cell = i + (j - firstRow) * kMaxGrid;
            if (!IsCell(cell))
                continue;
            if (clip) {
                CellReach reach;
                for (const CDrawObj* obj : m_objects[cell])
                    AddToReach(reach, *obj);
                if (!ReachesClip(dc, reach, clipBox))
                    continue;
            }
            view.FillCellBackground(dc, cell, ShownColour(cell));
            for (CDrawObj* obj : m_objects[cell])
                obj->Draw(dc);
            if (app.m_bCornerMarks)
                view.DrawCellCornerMarks(dc, cell);
            // Cell information never reaches the image rendered for the device.
            if (app.m_bCellInfo && app.m_nTransferState != 3)
                view.DrawCellContent(dc, cell);
        }
    }
    dc.SetWindowOrg(0, 0);
    dc.SetWindowExt(m_windowExt.cx, m_windowExt.cy);
}

void CVeskDoc::ConvertGlarvinZav(bool afterLoad)
{
    SheetApp& app = sheetApp();
    if (!app.m_pOldSymbols)
        return;
    int converted = 0;
    for (int i = 0; i < kCells; ++i) {
        CDrawObjList& list = m_objects[i];
        for (vesk::POSITION pos = list.GetHeadPosition(); pos;) {
            const vesk::POSITION cur = pos;
            CDrawObj* obj = list.GetNext(pos);
            if (KindOf(obj) != DrawKind::OldDatabaseSymbol)
                continue;
            std::unique_ptr<CDrawObj> replacement = app.m_pOldSymbols->Convert(*obj, *this);
            if (!replacement)
                continue;
            removeFromViews(obj);
            list.RemoveAt(cur);
            list.AddTail(replacement.release());
            ++app.m_nSymbolCount;
            ++converted;
        }
    }
    if (converted == 0 || app.m_bConversionReported)
        return;
    app.m_bConversionReported = true;
    vesk::AfxMessageBox(afterLoad || app.m_bShowAll ? IDS_GLARVINZAV_OMGEZET : IDS_GLARVINZAV_TOON_ALLES,
                        vesk::MB_OK | vesk::MB_ICONINFORMATION);
}

void CVeskDoc::ClearUnusedVakken()
{
    SheetApp& app = sheetApp();
    const int columns = std::clamp(m_blad.columns, 1, kMaxGrid);
    const int usedRows = std::clamp(m_blad.UsedRows(), 0, kMaxGrid);
    bool changed = false;
    for (int row = 0; row < kMaxGrid; ++row) {
        for (int col = row < usedRows ? columns : 0; col < kMaxGrid; ++col) {
            const int cell = col + row * kMaxGrid;
            CDrawObjList& list = m_objects[cell];
            while (!list.IsEmpty()) {
                DeleteObject(cell, list.GetHead());
                changed = true;
            }
            if (m_kleur[cell].HasOwnColour()) {
                m_kleur[cell].m_crColour = CVakInstellingen::NoOwnColour;
                changed = true;
            }
            if (m_vak[cell].m_nType != 0) {
                if (m_vak[cell].m_nType == ToRaw(CellType::LearnedCode))
                    app.MarkPlace(m_vak[cell].m_nValue, false);
                m_vak[cell].Clear();
                changed = true;
            }
        }
    }
    if (changed)
        Changed();
}

void CVeskDoc::SetBladInstellingen(int page, const BladInstellingen& from, bool resetCellColours)
{
    switch (page) {
    case 0:
        m_blad.columns = from.columns;
        m_blad.rows = from.rows;
        m_blad.displayRows = from.displayRows;
        m_blad.displayOnTop = from.displayOnTop;
        m_blad.displayType = from.displayType;
        m_blad.symbolsAlongFrame = from.symbolsAlongFrame;
        m_blad.displayFontSize = from.displayFontSize;
        clampGrid();
        break;
    case 1:
        m_blad.sheetColour = from.sheetColour;
        m_blad.gridColour = from.gridColour;
        m_blad.gridWidth = from.gridWidth;
        m_blad.displayColour = from.displayColour;
        m_blad.textColour = from.textColour;
        if (resetCellColours)
            for (auto& k : m_kleur)
                k.m_crColour = CVakInstellingen::NoOwnColour;
        break;
    case 2:
        m_blad.selectionKind = from.selectionKind;
        m_blad.selectionPlace = from.selectionPlace;
        m_blad.selectionThickness = from.selectionThickness;
        m_blad.selectionColour = from.selectionColour;
        break;
    default:
        return;
    }
    Changed();
}

void CVeskDoc::ApplyTekstInstellingen()
{
    SheetApp& app = sheetApp();
    for (auto& list : m_objects) {
        for (CDrawObj* obj : list) {
            const DrawKind kind = KindOf(obj);
            if (kind == DrawKind::Other || kind == DrawKind::OldDatabaseSymbol)
                continue;
            obj->m_logfont = app.m_lfFont;
            obj->m_textColor = app.m_crFontColour;
            if (auto* text = dynamic_cast<CDrawText*>(obj))
                text->m_nTextPlace = app.m_nTextPlace;
            else if (auto* picture = dynamic_cast<CDrawFiguur*>(obj))
                picture->m_nTextPlace = app.m_nTextPlace;
            else if (app.m_setTextPlace)
                app.m_setTextPlace(*obj, app.m_nTextPlace);
        }
    }
    Changed();
}

void CVeskDoc::clampGrid()
{
    // A grid outside 1..16 would divide by zero when drawn and index past the
    // 256 cells; display rows must leave at least one row of cells.
    const BladInstellingen before = m_blad;
    m_blad.columns = std::clamp(m_blad.columns, 1, kMaxGrid);
    m_blad.rows = std::clamp(m_blad.rows, 1, kMaxGrid);
    const int displayRows = std::clamp(m_blad.displayRows & 0xFF, 0, m_blad.rows - 1);
    m_blad.displayRows = (m_blad.displayRows & ~0xFF) | displayRows;
    if (before.columns != m_blad.columns || before.rows != m_blad.rows || before.displayRows != m_blad.displayRows)
        logNote(CString::Format("Blad %s: vakindeling %d x %d (display %d) aangepast naar %d x %d (display %d)",
                                GetPathName().c_str(), before.columns, before.rows, before.displayRows & 0xFF,
                                m_blad.columns, m_blad.rows, displayRows));
}

// --- the file --------------------------------------------------------------------

void CVeskDoc::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
        store(ar);
    else
        load(ar);
}

void CVeskDoc::store(CArchive& ar)
{
    SheetApp& app = sheetApp();
    const int version = app.m_nWriteVersion == 6 ? 6 : 7;
    ar.SetFileVersion(version);
    const BladInstellingen& b = m_blad;
    put16(ar, kMagic);
    put16(ar, version);
    put16(ar, b.columns);
    put16(ar, b.rows);
    put16(ar, b.displayType);
    put16(ar, 0);  // reserved
    put16(ar, b.selectionThickness);
    put16(ar, b.gridWidth);
    put16(ar, b.selectionKind);
    for (std::int32_t place : b.selectionPlace)
        put16(ar, place);
    put16(ar, b.displayRows);
    put16(ar, b.changeCounter);
    put32(ar, b.gridColour);
    put16(ar, app.m_nBlissScale);
    put32(ar, b.sheetColour);
    put32(ar, b.displayColour);
    put32(ar, b.textColour);
    put32(ar, b.selectionColour);
    put16(ar, b.displayFontSize);
    put16(ar, b.displayOnTop);
    put16(ar, b.symbolsAlongFrame);
    for (int i = 0; i < kCells; ++i) {
        m_objects[i].Serialize(ar);
        m_vak[i].Serialize(ar, version);
        m_kleur[i].Serialize(ar);
    }
    if (version >= kFirstVersionWithCustomColours)
        for (std::uint32_t c : b.customColours)
            put32(ar, c);
}

void CVeskDoc::load(CArchive& ar)
{
    SheetApp& app = sheetApp();
    BladInstellingen& b = m_blad;
    if (w16(ar) != kMagic) {
        app.m_bLoadSucceeded = false;
        b.columns = b.rows = 8;
        return;
    }
    const int version = w16(ar);
    app.m_nFileVersion = version;
    if (version >= kFirstNewerVersion) {
        vesk::AfxMessageBox(IDS_NIEUWERE_VERSIE, vesk::MB_OK | vesk::MB_ICONSTOP);
        app.m_bLoadSucceeded = false;
        b.columns = b.rows = 8;
        return;
    }
    // The drawn objects read their records the way this file wrote them.
    ar.SetFileVersion(version);
    const bool old = version < kFirstVersionWithColours;
    b.columns = w16(ar);
    b.rows = w16(ar);
    b.displayType = w16(ar);
    w16(ar);  // reserved
    b.selectionThickness = w16(ar);
    b.gridWidth = w16(ar);
    b.selectionKind = w16(ar);
    for (std::int32_t& place : b.selectionPlace)
        place = w16(ar);
    b.displayRows = w16(ar);
    b.changeCounter = w16(ar);
    b.gridColour = old ? w16(ar) : w32(ar);
    int scale = w16(ar);
    if (old) {
        // Colours of these files are not used: they take fixed values.
        for (int i = 0; i < 4; ++i)
            w16(ar);
        b.sheetColour = 0xFFFFFF;
        b.displayColour = 0xFFFFFF;
        b.textColour = 0x000000;
        b.selectionColour = 0x000000;
        w16(ar);  // display font size, taken from the display-rows flags below
    } else {
        b.sheetColour = w32(ar);
        b.displayColour = w32(ar);
        b.textColour = w32(ar);
        b.selectionColour = w32(ar);
        b.displayFontSize = w16(ar);
        b.displayOnTop = w16(ar);
        b.symbolsAlongFrame = w16(ar);
    }
    if (scale == 0)
        scale = 100;
    app.m_nBlissScale = std::min(scale, 140);
    if (old) {
        app.m_crFontColour = 0;
        b.symbolsAlongFrame = b.displayType == 6 ? 1 : 0;
        if (b.displayType == 5 || b.displayType == 6)
            b.displayType = 1;
        else if (b.displayType == 3 || b.displayType == 4)
            b.displayType = 2;
        b.displayOnTop = (b.displayRows & 0x1000) ? 1 : 0;
        b.displayFontSize = (b.displayRows & 0x2000) ? 2 : 1;
        b.displayRows &= 0xFF;
    }
    clampGrid();

    // What the cells tell the application is applied only once the whole file
    // has been read, so a broken sheet leaves the set's state as it was.
    std::vector<std::int32_t> places;
    for (int i = 0; i < kCells; ++i) {
        m_objects[i].Serialize(ar);
        m_vak[i].Serialize(ar, version);
        switch (m_vak[i].m_nType) {
        case ToRaw(CellType::LearnedCode):
            places.push_back(m_vak[i].m_nValue);
            break;
        case ToRaw(CellType::SynthesizerText):
            m_vak[i].RepairSynthesizerText(app.m_strLastReadText);
            break;
        default:
            break;
        }
        if (old)
            m_kleur[i].m_crColour = CVakInstellingen::NoOwnColour;
        else
            m_kleur[i].Serialize(ar);
    }
    if (version >= kFirstVersionWithCustomColours) {
        for (std::uint32_t& c : b.customColours)
            c = w32(ar);
    } else {
        b.customColours = BladInstellingen::WhiteCustomColours();
    }
    for (std::int32_t value : places)
        app.MarkPlace(value, true);
    ConvertGlarvinZav(true);
}

BOOL CVeskDoc::OnOpenDocument(const char* path)
{
    SheetApp& app = sheetApp();
    const SheetApp::Counts before = app.SaveCounts();
    if (vesk::CDocument::OnOpenDocument(path))
        return TRUE;
    // The objects read before the file broke have been deleted again.
    app.RestoreCounts(before);
    return FALSE;
}

BOOL CVeskDoc::OnSaveDocument(const char* path)
{
    vesk::CFileException fe;
    std::unique_ptr<vesk::CFile> file = saveMedium().OpenForSave(path, &fe);
    if (!file) {
        ReportSaveLoadException(path, &fe, TRUE, 0);
        return FALSE;
    }
    try {
        CArchive ar(file.get(), CArchive::store | CArchive::bNoFlushOnDelete);
        ar.m_pDocument = this;
        Serialize(ar);
        ar.Close();
        file->Close();
    } catch (const vesk::CException& e) {
        file->Abort();
        ReportSaveLoadException(path, &e, TRUE, 0);
        return FALSE;
    }
    SetModifiedFlag(FALSE);
    return TRUE;
}

void CVeskDoc::ReportSaveLoadException(const char* path, const vesk::CException* e, BOOL saving, UINT idDefault)
{
    SheetApp& app = sheetApp();
    const auto* fe = dynamic_cast<const vesk::CFileException*>(e);
    // Only a floppy sequence handles a full disk itself (it asks for the next
    // disk); a full hard disk is an error like any other.
    if (saving && fe && fe->m_cause == vesk::CFileException::diskFull && app.m_nDiskState != 0) {
        app.m_nDiskState = 2;
        return;
    }
    logNote(CString(saving ? "Opslaan mislukt: " : "Openen mislukt: ") + path + " (" +
            (e ? e->GetErrorMessage() : CString()) + ")");
    vesk::CDocument::ReportSaveLoadException(path, e, saving, idDefault);
}

vesk::Result<CString> CVeskDoc::SaveAsLibrary(const CString& chosen)
{
    if (chosen.IsEmpty())
        return vesk::Error::badArgument("no name chosen");
    const CString path = StripExtension(chosen) + ".ZVL";
    // The sheet keeps its own path and modified state: only a copy is written.
    const bool wasModified = IsModified();
    const bool ok = OnSaveDocument(path);
    SetModifiedFlag(wasModified);
    if (!ok)
        return vesk::Error::os("save library sheet", 0);
    return path;
}
