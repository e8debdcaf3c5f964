#pragma once
// "Tekst": the text of a cell object with its place (top or bottom), scaling,
// font and colour. In all-cells mode the text itself is not edited: the
// settings go to every text of every sheet after the user agreed to that.

#include <memory>

#include "editor/views/ColorStatic.h"
#include "platform/gfx/LogFont.h"
#include "platform/ui/Dialog.h"

class CTekstDlg : public vesk::CDialog {
public:
    explicit CTekstDlg(bool allCellsMode = false, vesk::CWnd* parent = nullptr);
    ~CTekstDlg() override;

    vesk::BOOL OnInitDialog() override;
    void DoDataExchange(vesk::CDataExchange* pDX) override;
    void OnOK() override;

    vesk::CString m_strTekst;
    vesk::CString m_strOrigineel;
    int m_bBoven = 0;
    int m_bOnder = 0;
    int m_bMeeVeranderen = 0;
    int m_bAlleVakken = 0;
    // 0x80 top, 0x40 bottom; OK sets it from the two check boxes.
    std::int32_t m_nPlace = 0;
    // Height 0: no font chosen yet.
    vesk::gfx::LOGFONT m_lf;
    vesk::COLORREF m_crText = 0;
    vesk::COLORREF m_crBackground = 0xFFFFFF;

    bool IsAllCellsMode() const { return allCells_; }
    const CColorStatic& TextField() const { return *textField_; }
    const CStaticColor& FontField() const { return *fontField_; }

private:
    void OnBoven();
    void OnOnder();
    void OnAlleVakken();
    void OnLettertype();
    void OnTextChange();
    void ShowFontName();

    bool allCells_;
    std::unique_ptr<CColorStatic> textField_;
    std::unique_ptr<CStaticColor> fontField_;
};
