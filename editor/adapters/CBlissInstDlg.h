#pragma once
// "Bliss instellingen": extra bold strokes and the scale of new Bliss symbols.

#include "platform/ui/Dialog.h"

class CBlissInstDlg : public vesk::CDialog {
public:
    explicit CBlissInstDlg(vesk::CWnd* parent = nullptr);

    vesk::BOOL OnInitDialog() override;
    void DoDataExchange(vesk::CDataExchange* pDX) override;
    void OnOK() override;

    int m_bExtraVet = 0;
    int m_nScale = 100;

private:
    void onScaleTyped();
    bool showing_ = false;
};
