#pragma once
// A combo box: a drop-down list, or an edit with a list.

#include "platform/ui/Wnd.h"

class QComboBox;
class QWidget;

namespace vesk {

// The toolkit widget behind a combo control, made by the dialog and bar
// builders. Its drop-down list is no modal state: the application's idle
// work goes on while the list is down and runs again the moment it closes.
QComboBox* MakeComboBoxWidget(QWidget* parent);

class CComboBox : public CWnd {
public:
    void ResetContent();
    // Sorted boxes (created sorted) place the text in order, without regard
    // to case; returns the index, or CB_ERR.
    int AddString(const CString& text);
    int InsertString(int index, const CString& text);  // -1 appends
    // The count left, or CB_ERR. Deleting the selected item leaves none selected.
    int DeleteString(int index);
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

}  // namespace vesk
