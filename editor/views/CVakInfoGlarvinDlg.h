#pragma once
// "Vak informatie Glarvin Symbool": what a cell's symbol-database object
// holds, read only. Only OK closes it.

#include "platform/ui/Dialog.h"

class CVakInfoGlarvinDlg : public vesk::CDialog {
public:
    explicit CVakInfoGlarvinDlg(vesk::CWnd* parent = nullptr);
    void DoDataExchange(vesk::CDataExchange* pDX) override;
    void OnCancel() override {}

    vesk::CString m_strOrigineel;
    vesk::CString m_strTekst;
    int m_nConcept = 0;
    int m_nSynoniem = 0;
    vesk::CString m_strDatabase;
    vesk::CString m_strPositieTekst;  // "Boven", "Onder" or "Geen tekst"
};
