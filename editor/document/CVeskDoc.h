#pragma once
// CVeskDoc: one sheet of a sheet set. 256 cells addressed as column + row × 16
// whatever the grid size, each with its drawn objects (list order is drawing
// order), its function (CVakSpecial) and its colour (CVakInstellingen); plus
// the sheet settings the device needs. It writes versions 7 and 6 of the sheet
// file and reads versions 1 to 7.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "editor/document/BladInstellingen.h"
#include "editor/document/CDrawObj.h"
#include "editor/document/CVakInstellingen.h"
#include "editor/document/VakFunctie.h"
#include "editor/document/CellType.h"
#include "editor/document/ObjectKind.h"
#include "platform/base/ObList.h"
#include "platform/base/Result.h"
#include "platform/gfx/GdiTypes.h"
#include "platform/ui/Document.h"

namespace vesk {
class CArchive;
class CException;
}
namespace vesk::gfx {
class DeviceContext;
}
class ISheetView;

using CDrawObjList = vesk::CTypedObList<CDrawObj>;

class CVeskDoc : public vesk::CDocument {
    DECLARE_DYNCREATE(CVeskDoc)
public:
    static constexpr int kCells = 256;
    static constexpr int kMaxGrid = 16;
    static constexpr std::uint16_t kMagic = 0x0A79;
    // Versions that can be read; 8 and above were written by a newer program.
    static constexpr int kFirstNewerVersion = 8;
    // From this version on: 32-bit colours, cell colours, display on top and
    // symbols along frame.
    static constexpr int kFirstVersionWithColours = 4;
    static constexpr int kFirstVersionWithCustomColours = 7;

    CVeskDoc();
    ~CVeskDoc() override;
    CVeskDoc(const CVeskDoc&) = delete;
    CVeskDoc& operator=(const CVeskDoc&) = delete;

    // --- document ----------------------------------------------------------
    // A new sheet of the open set; false beyond the set's maximum.
    vesk::BOOL OnNewDocument() override;
    // Reads the sheet file (the framework's open); a broken file is reported
    // and leaves the sheet empty.
    vesk::BOOL OnOpenDocument(const char* path) override;
    bool OnOpenDocument(const vesk::CString& path) { return OnOpenDocument(path.c_str()) != FALSE; }
    // Writes the sheet to path through the save medium; a failure is reported
    // (ReportSaveLoadException) and the old file stays as it was.
    vesk::BOOL OnSaveDocument(const char* path) override;
    bool OnSaveDocument(const vesk::CString& path) { return OnSaveDocument(path.c_str()) != FALSE; }
    // Never asks: saves the sheet, spanning floppy disks on the removable drive.
    vesk::BOOL SaveModified() override;
    // A full disk inside a floppy sequence becomes disk state 2 without a
    // message; anything else is shown as the framework shows it.
    void ReportSaveLoadException(const char* path, const vesk::CException* e, vesk::BOOL saving, vesk::UINT idDefault) override;
    // Empties a disk of the set's old files; false (after the message) when a
    // file cannot be deleted.
    bool ClearFloppy(const vesk::CString& base);

    void Serialize(vesk::CArchive& ar) override;
    // Deletes every object, clears every cell and takes the default settings.
    void DeleteContents() override;

    // Sheet paths are not recent files: the set is.
    using vesk::CDocument::SetPathName;
    void SetPathName(const vesk::CString& path) { SetPathName(path.c_str(), FALSE); }

    // The views' sheet-specific services (drawing per cell, selections).
    void AddSheetView(ISheetView* view);
    void RemoveSheetView(ISheetView* view);
    // Tells the framework views and the sheet views about a change.
    void NotifyViews(int hint = 0, const vesk::CObject* obj = nullptr);

    // --- cells ---------------------------------------------------------------
    int CurrentCell() const { return m_nCurCol + m_nCurRow * kMaxGrid; }
    static bool IsCell(int index) { return index >= 0 && index < kCells; }
    void Add(CDrawObj* obj);
    // Takes obj out of the current cell (not deleted); the caller owns it then.
    std::unique_ptr<CDrawObj> Remove(CDrawObj* obj);
    void SwapVak(int srcCol, int srcRow, int dstCol, int dstRow);
    void Draw(vesk::gfx::DeviceContext& dc, ISheetView& view);
    void ConvertGlarvinZav(bool afterLoad);
    void ClearUnusedVakken();
    void SetBladPath(const vesk::CString& base);
    void AddLinkText(int cell);
    // A text object with the application's font and colour.
    std::unique_ptr<CDrawObj> MakeText(const vesk::CString& text, int textPlace) const;
    // The same with the font and colour chosen in the text dialog.
    std::unique_ptr<CDrawObj> MakeText(const vesk::CString& text, int textPlace, const vesk::gfx::LOGFONT& font,
                                       std::uint32_t colour) const;
    // Copies the result of a settings page (0 layout, 1 colours, 2 selection).
    void SetBladInstellingen(int page, const BladInstellingen& from, bool resetCellColours = false);
    // A cell's colour as shown: its own or the sheet's.
    std::uint32_t ShownColour(int cell) const;
    // Deletes obj from whichever list holds it, counted out of the
    // application's counts and gone from every view's selection.
    void DeleteObject(int cell, CDrawObj* obj);
    // Sets a cell's function with the type-10 bookkeeping.
    void SetVakSpecial(int cell, std::int32_t type, std::int32_t value, const vesk::CString& text);

    // --- cell commands -------------------------------------------------------
    void DoVakCommand(int n);
    void OnInsertBliss();
    void OnInsertGlarvin();
    void OnInsertFiguur();
    void OnInsertTekst();
    void OnKleurVak();
    void OnKleurBlissVak();
    void OnResetKleurVak();
    bool CanResetKleurVak() const;
    void OnSoortVak();
    void EditVakTekst();
    // Points the drawing document at the current cell and opens its window.
    void OpenTekening();
    // Every text-bearing object takes the application's font, colour and place.
    void ApplyTekstInstellingen();
    // The commands' work on one cell, shared with the drawing document; each
    // answers whether the dialog was left with OK.
    bool KleurVakAt(int cell);
    bool KleurBlissVakAt(int cell);
    void ResetKleurVakAt(int cell);
    bool SoortVakAt(int cell);
    bool EditVakTekstAt(int cell);
    // The enabling rule of a command the sheet handles or shows; false for
    // any other id.
    bool IsCommandEnabled(unsigned id) const;
    // The cell commands are enabled only while a cell is selected.
    bool IsCellSelected() const { return m_nSelectionState == 1 && IsCell(CurrentCell()); }

    // --- library sheets --------------------------------------------------------
    // Writes the sheet as a library sheet: the chosen name cut at its first '.'
    // (of the file-name part) with ".ZVL". Returns the path written.
    vesk::Result<vesk::CString> SaveAsLibrary(const vesk::CString& chosen);
    // The command: the save dialog in the library folder, then SaveAsLibrary.
    void OnSaveAsLibrary();

    void Changed();

    // --- device --------------------------------------------------------------
    static constexpr std::size_t kDataBlockSize = 0x15000;
    // Fills the device's data block of this sheet (kDataBlockSize bytes) for
    // the device type and firmware of the transfer state.
    void VulBladData(std::uint8_t* block) const;
    // A colour as the device takes it: RGB565 for type 99, else RGB332.
    static std::uint32_t ToDeviceColor(std::uint32_t colour, int deviceType);

    std::array<CDrawObjList, kCells> m_objects;
    std::array<CVakSpecial, kCells> m_vak;
    std::array<CVakInstellingen, kCells> m_kleur;
    BladInstellingen m_blad;

    int m_nCurCol = 0;
    int m_nCurRow = 0;
    int m_nSelectionState = 0;  // 0 none, 1 a cell selected, 2 open in the drawing window
    std::uint8_t m_bContent = 0;
    vesk::gfx::Size m_windowExt{1280, 960};
    vesk::gfx::Size m_savedWindowExt{1280, 960};
    vesk::gfx::Size m_viewportExt{640, 480};
    std::uint32_t m_crBackground = 0xFFFFFF;
    vesk::CString m_strLastPicturePath;
    vesk::CString m_strLastPictureName;

private:
    // The cell commands and their enabling rules, reached from the sheet's
    // menus, toolbar and context menu through its view.
    void mapCommands();
    void store(vesk::CArchive& ar);
    void load(vesk::CArchive& ar);
    void clampGrid();
    void countOut(CDrawObj* obj);
    void removeFromViews(const vesk::CObject* obj);
    // Text objects of a cell with the proposed text for a word-form cell.
    bool holds(int cell, DrawKind kind) const;
    // A new symbol object takes the set's text colour and caption place and
    // joins the cell's objects at the end.
    void appendSymbol(int cell, std::unique_ptr<CDrawObj> obj);
    // The text dialog with a proposed text; on OK the cell's text objects are
    // replaced (when replaceOld) and the new one appended.
    bool runTekst(int cell, const vesk::CString& proposed, bool replaceOld);

    std::vector<ISheetView*> m_views;
    // Spares of the cell swap.
    CDrawObjList m_spareList;
};
