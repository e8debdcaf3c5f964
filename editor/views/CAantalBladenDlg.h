#pragma once
// "Aantal bladen instellen": the number of sheets of the open set, with
// buttons one down and one up. A number outside 1 to the maximum goes back
// to the number the dialog was opened with.

#include "editor/document/SheetApp.h"
#include "platform/ui/Dialog.h"

class CAantalBladenDlg : public vesk::CDialog {
public:
    explicit CAantalBladenDlg(vesk::CWnd* parent = nullptr);

    vesk::BOOL OnInitDialog() override;
    void DoDataExchange(vesk::CDataExchange* pDX) override;

    int m_nAantal = 0;
    int m_nMax = SheetApp::kMaxBladen;

private:
    void Step(int delta);
    void OnChange();
    int Checked(int value) const { return value < 1 || value > m_nMax ? m_nOpened : value; }

    int m_nOpened = 0;
};
