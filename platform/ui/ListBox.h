/*
 * Gives access to the rows of a list widget by zero-based index. The class adds no fields of its
 * own: texts, selection and item data live in the widget, so an index kept by a caller may mean
 * another row after an insert or delete.
 */
#pragma once
// A list box with single or multiple selection.

#include "platform/ui/Wnd.h"

namespace vesk {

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
    // 1 or 0 for a valid row, LB_ERR otherwise, so a plain test for non-zero would take an error
    // as selected.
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

}  // namespace vesk
