#pragma once
// A page of a property sheet: a dialog template shown on a tab. Leaving the
// page validates it; Apply and OK apply it.

#include "platform/ui/Dialog.h"

namespace vesk {

class CPropertySheet;

class CPropertyPage : public CDialog {
public:
    explicit CPropertyPage(UINT nIDTemplate, UINT nIDCaption = 0);

    virtual BOOL OnSetActive() { return TRUE; }
    // Validates the page's fields; FALSE keeps the page.
    virtual BOOL OnKillActive() { return UpdateData(TRUE); }
    // Applies the page; the default runs OnOK. FALSE keeps the sheet open.
    virtual BOOL OnApply();
    void OnOK() override {}
    void OnCancel() override {}
    virtual void OnReset() {}
    virtual BOOL OnQueryCancel() { return TRUE; }

    void SetModified(BOOL bChanged = TRUE);
    BOOL IsModified() const { return modified_; }
    CPropertySheet* GetSheet() const { return sheet_; }
    CString GetCaption() const;
    bool IsCreated() const { return IsWindow(); }

private:
    friend class CPropertySheet;
    CPropertySheet* sheet_ = nullptr;
    UINT captionId_ = 0;
    bool modified_ = false;
};

}  // namespace vesk
