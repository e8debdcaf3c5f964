#include "editor/document/CVeskDlib.h"

#include <algorithm>

#include "editor/document/DocumentStrings.h"
#include "editor/document/SheetApp.h"
#include "editor/document/SymbolObjects.h"
#include "editor/document/SheetViewHooks.h"
#include "platform/base/Archive.h"
#include "platform/base/File.h"
#include "platform/base/MessageBox.h"
#include "platform/gfx/DeviceContext.h"

using vesk::BOOL;
using vesk::UINT;
using vesk::CArchive;

IMPLEMENT_DYNCREATE(CVeskDlib, vesk::CObject)  // the framework document keeps no class record

namespace {

std::uint32_t readWord(CArchive& ar)
{
    std::uint16_t v;
    ar >> v;
    return v;
}

std::uint32_t readLong(CArchive& ar)
{
    std::uint32_t v;
    ar >> v;
    return v;
}

// Sets the library switch for one open, and clears it on every way out, so
// later sheets never read their objects with the library's version.
class LibrarySwitch {
public:
    LibrarySwitch() { sheetApp().m_bLibrarySwitch = true; }
    ~LibrarySwitch() { sheetApp().m_bLibrarySwitch = false; }
    LibrarySwitch(const LibrarySwitch&) = delete;
    LibrarySwitch& operator=(const LibrarySwitch&) = delete;
};

}  // namespace

CVeskDlib::CVeskDlib()
{
    const SheetApp& app = sheetApp();
    m_cellExt = {app.m_nLibCellWidth, app.m_nLibCellHeight};
    m_strViewText = app.m_strLibraryViewText;
}

CVeskDlib::~CVeskDlib()
{
    SheetApp& app = sheetApp();
    app.m_nLibCellWidth = m_cellExt.cx;
    app.m_nLibCellHeight = m_cellExt.cy;
}

void CVeskDlib::DeleteContents()
{
    for (int i = 0; i < CVeskDoc::kCells; ++i) {
        m_objects[i].RemoveAll();
        m_vak[i].Clear();
        m_kleur[i].m_crColour = CVakInstellingen::NoOwnColour;
    }
    m_nColumns = m_nRows = 8;
}

BOOL CVeskDlib::OnOpenDocument(const char* path)
{
    LibrarySwitch librarySwitch;
    SheetApp& app = sheetApp();
    const SheetApp::Counts before = app.SaveCounts();
    const bool succeededBefore = app.m_bLoadSucceeded;
    app.m_bLoadSucceeded = true;
    if (!vesk::CDocument::OnOpenDocument(path)) {
        app.RestoreCounts(before);
        m_nColumns = m_nRows = 8;
        app.m_bLoadSucceeded = succeededBefore;
        return FALSE;
    }
    // A file that is no sheet reads without an archive error but leaves
    // nothing to show: an empty library window would only mislead. It is
    // told here, so that the caller closes the window and says no more.
    if (!app.m_bLoadSucceeded) {
        vesk::AfxMessageBox(IDS_GEEN_BLAD_INFO);
        DeleteContents();
        app.RestoreCounts(before);
        app.m_bLoadSucceeded = succeededBefore;
        return FALSE;
    }
    app.m_bLoadSucceeded = succeededBefore;
    return TRUE;
}

void CVeskDlib::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
        return;
    SheetApp& app = sheetApp();
    m_crSheet = 0xFFFFFF;
    m_crGrid = 0;
    if (readWord(ar) != CVeskDoc::kMagic) {
        app.m_bLoadSucceeded = false;
        m_nColumns = m_nRows = 8;
        return;
    }
    const int version = static_cast<int>(readWord(ar));
    app.m_nLibraryFileVersion = version;
    ar.SetFileVersion(version);
    const bool old = version < CVeskDoc::kFirstVersionWithColours;
    m_nColumns = static_cast<std::int32_t>(readWord(ar));
    m_nRows = static_cast<std::int32_t>(readWord(ar));
    // The same grid rules as a sheet: a bad grid would index past the cells.
    m_nColumns = std::clamp(m_nColumns, 1, CVeskDoc::kMaxGrid);
    m_nRows = std::clamp(m_nRows, 1, CVeskDoc::kMaxGrid);
    for (int i = 0; i < 11; ++i)  // display type .. change counter
        readWord(ar);
    auto colour = [&] { return old ? readWord(ar) : readLong(ar); };
    colour();         // grid colour
    readWord(ar);     // Bliss scale
    for (int i = 0; i < 4; ++i)
        colour();     // sheet, display, text and selection colours
    readWord(ar);     // display font size
    if (!old) {
        readWord(ar);  // display on top
        readWord(ar);  // symbols along frame
    }
    for (int i = 0; i < CVeskDoc::kCells; ++i) {
        m_objects[i].Serialize(ar);
        m_vak[i].Serialize(ar, version);
        if (m_vak[i].m_nType == ToRaw(CellType::SynthesizerText))
            m_vak[i].RepairSynthesizerText(app.m_strLastReadText);
        if (old)
            m_kleur[i].m_crColour = CVakInstellingen::NoOwnColour;
        else
            m_kleur[i].Serialize(ar);
    }
    convertOldSymbols();
}

void CVeskDlib::convertOldSymbols()
{
    // Old database symbols would be lost when a cell is copied out of the
    // library (their kind writes an empty record), so they are shown as the
    // new kind in memory; the file itself is left alone and nobody is told.
    SheetApp& app = sheetApp();
    if (!app.m_pOldSymbols)
        return;
    CVeskDoc owner;
    for (CDrawObjList& list : m_objects) {
        for (vesk::POSITION pos = list.GetHeadPosition(); pos;) {
            const vesk::POSITION cur = pos;
            CDrawObj* obj = list.GetNext(pos);
            if (KindOf(obj) != DrawKind::OldDatabaseSymbol)
                continue;
            if (std::unique_ptr<CDrawObj> replacement = app.m_pOldSymbols->Convert(*obj, owner)) {
                // The converter's owner lives only for this loop; the new
                // object belongs to this library sheet, as the old one did.
                replacement->m_pDocument = obj->m_pDocument;
                list.SetAt(cur, replacement.release());  // the old one is deleted here
            }
        }
    }
}

void CVeskDlib::Draw(vesk::gfx::DeviceContext& dc, ISheetView& view)
{
    const int columns = std::clamp(m_nColumns, 1, CVeskDoc::kMaxGrid);
    const int rows = std::clamp(m_nRows, 1, CVeskDoc::kMaxGrid);
    const int stepX = (640 / columns) * columns;
    const int stepY = (480 / rows) * rows;
    dc.SetWindowExt(m_cellExt.cx * columns, -(m_cellExt.cy * rows));
    for (int i = 0; i < columns; ++i) {
        for (int j = 0; j < rows; ++j) {
            const int cell = i + j * CVeskDoc::kMaxGrid;
            if (m_objects[cell].IsEmpty())
                continue;
            dc.SetWindowOrg(-(i * stepX + stepX / 2), j * stepY + stepY / 2);
            view.FillCellBackground(dc, cell, m_kleur[cell].HasOwnColour() ? m_kleur[cell].m_crColour : m_crSheet);
            for (CDrawObj* obj : m_objects[cell])
                obj->Draw(dc);
            view.DrawCellContent(dc, cell);
        }
    }
    dc.SetWindowOrg(0, 0);
    dc.SetWindowExt(m_cellExt.cx, m_cellExt.cy);
}
