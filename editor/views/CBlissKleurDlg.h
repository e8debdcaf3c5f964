#pragma once
// "Bliss kleur": one of the five Bliss background colours of a cell, or none.
// The caller sets the index of the current colour (5 for none of them) and
// reads the chosen index after OK.

#include "platform/ui/Dialog.h"

enum : vesk::UINT { IDD_BLISS_KLEUR = 226 };

class CBlissKleurDlg : public vesk::CDialog {
public:
    explicit CBlissKleurDlg(vesk::CWnd* parent = nullptr);
    void DoDataExchange(vesk::CDataExchange* pDX) override;

    // 0 orange, 1 blue, 2 green, 3 yellow, 4 white, 5 none.
    int m_nKleur = 5;
};
