#pragma once
// CDialog: a dialog built from a template in the resources. Modal (DoModal)
// or modeless (Create). Controls are reached by id; data exchange moves
// values between controls and members (DoDataExchange, UpdateData); control
// notifications reach handlers mapped by id and code. OK and Cancel have the
// framework's meaning: OK validates all fields first and the dialog stays open
// when one is refused.

#include <functional>
#include <map>
#include <memory>

#include "platform/ui/Controls.h"
#include "platform/ui/DialogUnits.h"
#include "platform/ui/Resources.h"
#include "platform/ui/Wnd.h"

namespace vesk {

class CDataExchange;

class CDialog : public CWnd {
public:
    explicit CDialog(UINT nIDTemplate = 0, CWnd* pParentWnd = nullptr);
    ~CDialog() override;

    // Runs the dialog in its own loop and returns its result (IDOK, IDCANCEL,
    // or what EndDialog gave); -1 when the template is missing.
    virtual int DoModal();
    // A modeless dialog; it stays until DestroyWindow.
    BOOL Create(UINT nIDTemplate, CWnd* pParentWnd = nullptr);

    virtual BOOL OnInitDialog();
    virtual void DoDataExchange(CDataExchange* pDX) {}
    // TRUE reads the controls into the members (validating); FALSE writes the
    // members into the controls. FALSE when a field was refused.
    BOOL UpdateData(BOOL bSaveAndValidate = TRUE);
    // Reads and checks the fields like UpdateData(TRUE) but shows no message
    // and moves no focus: for change notifications while the user types,
    // where a half-typed number must not raise a box.
    BOOL ReadDataQuietly();
    virtual void OnOK();
    virtual void OnCancel();
    void EndDialog(int nResult);

    // The button Enter presses.
    void SetDefID(int id);
    int GetDefID() const;
    // Focus to a control, as the dialog moves it (an edit's text is selected).
    void GotoDlgCtrl(CWnd* control);

    UINT GetTemplateId() const { return templateId_; }
    const DialogTemplate* GetTemplate() const { return template_; }
    const DialogBaseUnits& BaseUnits() const { return units_; }
    bool IsModal() const { return modal_; }
    bool HasEnded() const { return ended_; }
    int GetResult() const { return result_; }
    CWnd* GetParentWnd() const { return parent_; }

    // Typed access to a control; null when the id names no control of that
    // kind (or one taken over by a window object of another class).
    CButton* GetButton(int id) const { return dynamic_cast<CButton*>(GetDlgItem(id)); }
    CEdit* GetEdit(int id) const { return dynamic_cast<CEdit*>(GetDlgItem(id)); }
    CComboBox* GetComboBox(int id) const { return dynamic_cast<CComboBox*>(GetDlgItem(id)); }
    CListBox* GetListBox(int id) const { return dynamic_cast<CListBox*>(GetDlgItem(id)); }
    CProgressCtrl* GetProgress(int id) const { return dynamic_cast<CProgressCtrl*>(GetDlgItem(id)); }

    // Button clicks without a mapped handler run OnOK for IDOK, OnCancel for
    // IDCANCEL and the command handler of the id otherwise.
    BOOL OnControlNotify(int id, int code) override;
    void OnClose() override { OnCancel(); }

    // The radio buttons of the group that starts at firstId, in order.
    std::vector<int> RadioGroup(int firstId) const;

    // Takes over a control of the template as this window (painting and
    // events then belong to `wnd`).
    static BOOL SubclassDlgItem(CWnd& wnd, UINT id, CWnd* parent);

protected:
    // Creates the widget and its controls; used by DoModal, Create and pages.
    bool BuildWindow(QWidget* parentWidget, bool asPage);

private:
    BOOL Exchange(BOOL bSaveAndValidate, bool quiet);

    UINT templateId_ = 0;
    const DialogTemplate* template_ = nullptr;
    CWnd* parent_ = nullptr;
    DialogBaseUnits units_;
    bool modal_ = false;
    bool ended_ = false;
    int result_ = IDCANCEL;
};

}  // namespace vesk
