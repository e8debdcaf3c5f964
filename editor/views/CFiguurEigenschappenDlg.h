#pragma once
// "Figuur Eigenschappen": the line width (0 to 32767) and the fill of a drawn shape.

#include "platform/ui/Dialog.h"

class CFiguurEigenschappenDlg : public vesk::CDialog {
public:
    explicit CFiguurEigenschappenDlg(vesk::CWnd* parent = nullptr);
    void DoDataExchange(vesk::CDataExchange* pDX) override;

    int m_nLijnDikte = 0;
    int m_bUitvullen = 0;
};
