#pragma once
// "Bladen verwisselen": the two sheets to swap. A number outside 1 to the
// highest sheet becomes 1 in the first field and 2 in the second, when it is
// typed and again on OK. Whether a swap of equal sheets, or in a set of fewer
// than two sheets, makes sense is the caller's to decide.

#include "platform/ui/Dialog.h"

class CBladenVerwisselenDlg : public vesk::CDialog {
public:
    explicit CBladenVerwisselenDlg(vesk::CWnd* parent = nullptr);
    void DoDataExchange(vesk::CDataExchange* pDX) override;

    int m_nBlad1 = 0;
    int m_nBlad2 = 0;
    int m_nHoogste = 0;

private:
    void Step(int id, int delta);
    void OnChange(int id);
    int Checked(int value, int fallback) const { return value < 1 || value > m_nHoogste ? fallback : value; }
};
