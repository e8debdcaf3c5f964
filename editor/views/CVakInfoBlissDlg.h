#pragma once
// "Vak informatie Bliss symbool": what a cell's Bliss symbol object holds,
// read only. Only OK closes it.

#include "platform/ui/Dialog.h"

class CVakInfoBlissDlg : public vesk::CDialog {
public:
    explicit CVakInfoBlissDlg(vesk::CWnd* parent = nullptr);
    void DoDataExchange(vesk::CDataExchange* pDX) override;
    void OnCancel() override {}

    vesk::CString m_strOrigineel;
    vesk::CString m_strTekst;
    int m_nNummer = 0;
    int m_nSchaal = 0;
    vesk::CString m_strVet;            // "Ja" or "Nee"
    vesk::CString m_strPositieSymbool; // "Links boven", "Links onder" or "Midden"
    vesk::CString m_strPositieTekst;   // "Boven", "Onder" or "Geen tekst"
};
