#pragma once
// The print dialog: which pages (all, a range, or the selection), how many
// copies, and the PDF file the job is written to.

#include "platform/ui/Dialog.h"

namespace vesk {

struct CPrintInfo;

class CPrintDialog : public CDialog {
public:
    CPrintDialog(CPrintInfo& info, BOOL allowSelection, CWnd* parent = nullptr);
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

    // Ids of its controls (for scripts).
    enum : int { kAll = 1001, kRange, kSelection, kFrom, kTo, kCopies, kFile, kBrowse };

private:
    CPrintInfo& info_;
    BOOL allowSelection_;
    int choice_ = 0;
    int from_ = 1, to_ = 1, copies_ = 1;
    CString file_;
};

}  // namespace vesk
