#pragma once
// The controls of dialogs and bars, as window objects with the operations the
// suite's dialogs call. Each wraps the widget it was created on; casting the
// window object of a control id to its class (GetDlgItem) is valid because
// CWnd::FromHandle makes the wrapper of the widget's kind.

#include "platform/ui/Wnd.h"

namespace vesk {

class CStatic : public CWnd {};

class CButton : public CWnd {
public:
    void SetCheck(int check);
    int GetCheck() const;
    // The pushed look of a button, independent of its check state.
    void SetState(BOOL pushed);
    BOOL GetState() const;
};

class CEdit : public CWnd {
public:
    void SetReadOnly(BOOL readOnly = TRUE);
    BOOL IsReadOnly() const;
    void SetSel(int start, int end);
    void LimitText(int maxChars);
    void ReplaceSel(const CString& text);
};

class CComboBox : public CWnd {
public:
    void ResetContent();
    // Sorted boxes (created sorted) place the text in order, without regard
    // to case; returns the index, or CB_ERR.
    int AddString(const CString& text);
    int InsertString(int index, const CString& text);  // -1 appends
    int DeleteString(int index);  // the count left, or CB_ERR
    int GetCount() const;
    int GetCurSel() const;
    int SetCurSel(int index);  // -1 clears; CB_ERR when out of range
    int GetLBText(int index, CString& text) const;  // length or CB_ERR
    CString GetLBText(int index) const;
    int GetLBTextLen(int index) const;
    // Whole text, without regard to case, from the item after `startAfter`
    // (-1: from the start), wrapping around. CB_ERR when absent.
    int FindStringExact(int startAfter, const CString& text) const;
    // Prefix match, as FindStringExact otherwise.
    int FindString(int startAfter, const CString& text) const;
    int SelectString(int startAfter, const CString& text);
    void ShowDropDown(BOOL show = TRUE);
    BOOL GetDroppedState() const;
    int SetItemData(int index, UINT_PTR data);
    UINT_PTR GetItemData(int index) const;
    void LimitText(int maxChars);
};

class CListBox : public CWnd {
public:
    void ResetContent();
    int AddString(const CString& text);
    int InsertString(int index, const CString& text);
    int DeleteString(int index);
    int GetCount() const;
    int GetCurSel() const;
    int SetCurSel(int index);
    int GetText(int index, CString& text) const;
    CString GetText(int index) const;
    int GetTextLen(int index) const;
    int FindStringExact(int startAfter, const CString& text) const;
    int FindString(int startAfter, const CString& text) const;
    int SelectString(int startAfter, const CString& text);
    // Multiple-selection boxes.
    int SetSel(int index, BOOL select = TRUE);  // -1: every item
    int GetSel(int index) const;
    int GetSelCount() const;
    int GetSelItems(int maxItems, int* items) const;
    int GetCaretIndex() const;
    int SetCaretIndex(int index);
    int GetTopIndex() const;
    int SetTopIndex(int index);
    int SetItemData(int index, UINT_PTR data);
    UINT_PTR GetItemData(int index) const;
};

class CProgressCtrl : public CWnd {
public:
    void SetRange(short lower, short upper) { SetRange32(lower, upper); }
    void SetRange32(int lower, int upper);
    int SetPos(int pos);  // the previous position
    int GetPos() const;
    int OffsetPos(int delta);
    int SetStep(int step);
    int StepIt();
};

// Sends the control's notifications (clicks, edit changes, selection
// changes, double clicks) to `owner` as OnControlNotify(id, code).
void ConnectControlNotifications(QWidget* control, CWnd* owner);

}  // namespace vesk
