#pragma once
// "Zend blad(en) selectief": the range of sheets to send. On OK each typed
// number is brought into the range the caller set, and a reversed range is
// turned round.

#include "platform/ui/Dialog.h"

class CZendSelectiefDlg : public vesk::CDialog {
public:
    explicit CZendSelectiefDlg(vesk::CWnd* parent = nullptr);

    vesk::BOOL OnInitDialog() override;
    void DoDataExchange(vesk::CDataExchange* pDX) override;

    int m_nVan = 0;
    int m_nTot = 0;
    int m_bAlles = 0;
    int m_bIr = 0;

private:
    void OnAlles();

    int callerVan_ = 0;
    int callerTot_ = 0;
};
