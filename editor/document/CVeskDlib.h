#pragma once
// CVeskDlib: a library sheet, a sheet file kept in the library folder whose
// cells are a stock of ready-made cells. It only loads, and of the settings it
// keeps only the grid; its sheet colour is always white and its grid black.

#include <array>
#include <cstdint>
#include <vector>

#include "editor/document/CVeskDoc.h"

class CVeskDlib : public vesk::CDocument {
    DECLARE_DYNCREATE(CVeskDlib)
public:
    CVeskDlib();
    ~CVeskDlib() override;
    CVeskDlib(const CVeskDlib&) = delete;
    CVeskDlib& operator=(const CVeskDlib&) = delete;

    // Reads the file with the library switch set; false (after the message)
    // for a file that cannot be read, which the opener then closes.
    vesk::BOOL OnOpenDocument(const char* path) override;
    bool OnOpenDocument(const vesk::CString& path) { return OnOpenDocument(path.c_str()) != FALSE; }
    // Loads only; storing writes nothing.
    void Serialize(vesk::CArchive& ar) override;
    // Nothing marks a library sheet modified, so nothing is ever written.
    vesk::BOOL SaveModified() override { return TRUE; }
    void Draw(vesk::gfx::DeviceContext& dc, ISheetView& view);
    // File New, Open and Save are off while a library sheet is active.
    static bool IsFileCommandEnabled(unsigned id) { return id != 57600 && id != 57601 && id != 57603; }
    void DeleteContents() override;

    std::int32_t m_nColumns = 8;
    std::int32_t m_nRows = 8;
    std::array<CDrawObjList, CVeskDoc::kCells> m_objects;
    std::array<CVakSpecial, CVeskDoc::kCells> m_vak;
    std::array<CVakInstellingen, CVeskDoc::kCells> m_kleur;
    std::uint32_t m_crSheet = 0xFFFFFF;
    std::uint32_t m_crGrid = 0;
    // The library view's scale, kept by the application between openings.
    vesk::gfx::Size m_cellExt;
    std::int32_t m_nViewField = 0;
    vesk::CString m_strViewText;

private:
    void convertOldSymbols();
};
