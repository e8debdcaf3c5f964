/*
 * Moves values between dialog controls and variables, in the direction given by
 * m_bSaveAndValidate: true reads the controls, false fills them. The DDX functions transfer, and
 * the DDV functions check a value that has been read. Both kinds refuse bad input through Refuse,
 * which does not return, so the rest of the exchange is abandoned. A check belongs directly after
 * the transfer of its control, because DDV_MaxChars works on the last control prepared.
 */
#include "platform/ui/DataExchange.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <climits>

#include "platform/base/MessageBox.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/MessageBoxes.h"
#include "platform/ui/WidgetText.h"

namespace vesk {

namespace {
// PrepareCtrl runs before the lookup, so the exchange knows the control even when the dialog has
// none with this id and the result is null.
CWnd* ItemOf(CDataExchange* pDX, int id)
{
    pDX->PrepareCtrl(id);
    return pDX->m_pDlgWnd->GetDlgItem(id);
}

// Callers rely on this not coming back, so Fail must leave by other means than a return. A quiet
// exchange fails too, just without the message.
[[noreturn]] void Refuse(CDataExchange* pDX, const CString& text)
{
    if (!pDX->m_bQuiet)
        ShowMessageBox(pDX->m_pDlgWnd, text, CString(), MB_OK | MB_ICONEXCLAMATION);
    pDX->Fail();
}

// Reads a whole number from the control, refusing anything else and any
// value outside [lo, hi] (the field's type).
long long ReadNumber(CDataExchange* pDX, int id, long long lo, long long hi, bool isSigned)
{
    CWnd* w = ItemOf(pDX, id);
    long long v = 0;
    // The order matters: the window is tested before its text is read, and the range after parsing
    // has filled v. A missing control is refused like a bad number.
    if (!w || !ParseDialogInteger(w->GetWindowText(), isSigned, v) || v < lo || v > hi)
        Refuse(pDX, CString(kNotANumberMessage));
    return v;
}

template <class T>
void TextNumber(CDataExchange* pDX, int id, T& value, bool isSigned, const char* fmt)
{
    if (pDX->m_bSaveAndValidate) {
        // A refusal leaves before the assignment, so the variable keeps its old value. The limits
        // of T guard the cast against overflow.
        value = static_cast<T>(ReadNumber(pDX, id, std::numeric_limits<T>::min(), std::numeric_limits<T>::max(), isSigned));
    } else if (CWnd* w = ItemOf(pDX, id)) {
        // The format has to fit T exactly, as the value is passed on without conversion.
        w->SetWindowText(CString::Format(fmt, value));
    }
}

template <class T>
void MinMax(CDataExchange* pDX, T value, T minVal, T maxVal, const char* fmt)
{
    // Both bounds are allowed values, and nothing is checked while the dialog is being filled.
    if (!pDX->m_bSaveAndValidate || (value >= minVal && value <= maxVal))
        return;
    Refuse(pDX, CString::Format(fmt, minVal, maxVal));
}
}  // namespace

void DDX_Text(CDataExchange* pDX, int id, CString& value)
{
    CWnd* w = ItemOf(pDX, id);
    if (!w)
        return;
    if (pDX->m_bSaveAndValidate)
        value = w->GetWindowText();
    else
        w->SetWindowText(value);
}

void DDX_Text(CDataExchange* pDX, int id, int& value) { TextNumber(pDX, id, value, true, "%d"); }
void DDX_Text(CDataExchange* pDX, int id, UINT& value) { TextNumber(pDX, id, value, false, "%u"); }
void DDX_Text(CDataExchange* pDX, int id, long& value) { TextNumber(pDX, id, value, true, "%ld"); }

void DDX_Text(CDataExchange* pDX, int id, short& value)
{
    int v = value;
    if (pDX->m_bSaveAndValidate) {
        // Read with the limits of short, so 40000 is refused instead of wrapping in the cast.
        value = static_cast<short>(ReadNumber(pDX, id, SHRT_MIN, SHRT_MAX, true));
    } else {
        TextNumber(pDX, id, v, true, "%d");
    }
}

void DDX_Text(CDataExchange* pDX, int id, BYTE& value)
{
    if (pDX->m_bSaveAndValidate) {
        value = static_cast<BYTE>(ReadNumber(pDX, id, 0, 255, false));
    } else {
        // Widened to int so that the byte is shown as a number with "%d".
        int v = value;
        TextNumber(pDX, id, v, true, "%d");
    }
}

void DDX_Check(CDataExchange* pDX, int id, int& value)
{
    // Called for its PrepareCtrl step; the button itself is fetched by the next call.
    ItemOf(pDX, id);
    CButton* b = pDX->m_pDlgWnd->GetButton(id);
    if (!b)
        return;
    if (pDX->m_bSaveAndValidate)
        value = b->GetCheck();
    else
        b->SetCheck(value);
}

// The variable holds a position in the group, not a control id: with the second of three buttons
// checked it becomes 1, and with none checked -1. Filling with -1 matches no position and so
// unchecks them all.
void DDX_Radio(CDataExchange* pDX, int id, int& value)
{
    pDX->PrepareCtrl(id);
    const std::vector<int> group = pDX->m_pDlgWnd->RadioGroup(id);
    if (pDX->m_bSaveAndValidate) {
        value = -1;
        for (size_t i = 0; i < group.size(); ++i)
            if (pDX->m_pDlgWnd->IsDlgButtonChecked(group[i])) {
                value = static_cast<int>(i);
                break;
            }
    } else {
        for (size_t i = 0; i < group.size(); ++i)
            pDX->m_pDlgWnd->CheckDlgButton(group[i], static_cast<int>(i) == value ? BST_CHECKED : BST_UNCHECKED);
    }
}

void DDX_CBIndex(CDataExchange* pDX, int id, int& index)
{
    pDX->PrepareCtrl(id);
    CComboBox* c = pDX->m_pDlgWnd->GetComboBox(id);
    if (!c)
        return;
    // No selection travels as -1 in both directions.
    if (pDX->m_bSaveAndValidate)
        index = c->GetCurSel();
    else
        c->SetCurSel(index);
}

namespace {
// `exact` matters only when filling; otherwise an item that begins with the value will do. Saving
// takes the typed text of an editable box, or else the selected item's text, empty if there is
// none.
void ComboString(CDataExchange* pDX, int id, CString& value, bool exact)
{
    pDX->PrepareCtrl(id);
    CComboBox* c = pDX->m_pDlgWnd->GetComboBox(id);
    if (!c)
        return;
    auto* q = qobject_cast<QComboBox*>(c->GetWidget());
    if (pDX->m_bSaveAndValidate) {
        if (q->isEditable())
            value = FromQt(q->currentText());
        else
            value = c->GetCurSel() >= 0 ? c->GetLBText(c->GetCurSel()) : CString();
        return;
    }
    int i = exact ? c->FindStringExact(-1, value) : c->FindString(-1, value);
    // Without a match the selection stays as it was.
    if (i >= 0)
        c->SetCurSel(i);
    // Has to follow SetCurSel, which puts the item's full text in the field. If "Am" matched
    // "Amsterdam", this shows "Am" again.
    if (q->isEditable())
        q->setEditText(ToQt(value));
}

void ListString(CDataExchange* pDX, int id, CString& value, bool exact)
{
    pDX->PrepareCtrl(id);
    CListBox* l = pDX->m_pDlgWnd->GetListBox(id);
    if (!l)
        return;
    if (pDX->m_bSaveAndValidate) {
        int i = l->GetCurSel();
        value = i >= 0 ? l->GetText(i) : CString();
        return;
    }
    // A text that is not in the list leaves nothing selected.
    int i = exact ? l->FindStringExact(-1, value) : l->FindString(-1, value);
    // The -1 of a failed search is passed on deliberately, as SetCurSel clears the selection for
    // it.
    l->SetCurSel(i);
}
}  // namespace

void DDX_CBString(CDataExchange* pDX, int id, CString& value) { ComboString(pDX, id, value, false); }
void DDX_CBStringExact(CDataExchange* pDX, int id, CString& value) { ComboString(pDX, id, value, true); }

void DDX_LBIndex(CDataExchange* pDX, int id, int& index)
{
    pDX->PrepareCtrl(id);
    CListBox* l = pDX->m_pDlgWnd->GetListBox(id);
    if (!l)
        return;
    if (pDX->m_bSaveAndValidate)
        index = l->GetCurSel();
    else
        l->SetCurSel(index);
}

void DDX_LBString(CDataExchange* pDX, int id, CString& value) { ListString(pDX, id, value, false); }
void DDX_LBStringExact(CDataExchange* pDX, int id, CString& value) { ListString(pDX, id, value, true); }

void DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal) { MinMax(pDX, value, minVal, maxVal, kIntegerRangeMessage); }
void DDV_MinMaxUInt(CDataExchange* pDX, UINT value, UINT minVal, UINT maxVal) { MinMax(pDX, value, minVal, maxVal, kUnsignedRangeMessage); }

void DDV_MinMaxLong(CDataExchange* pDX, long value, long minVal, long maxVal)
{
    if (!pDX->m_bSaveAndValidate || (value >= minVal && value <= maxVal))
        return;
    // The bounds are long, so the format needs "%ld".
    Refuse(pDX, CString::Format("Geef een geheel getal tussen %ld en %ld.", minVal, maxVal));
}

// Short and byte values fit in int without loss, so the int check serves for both.
void DDV_MinMaxShort(CDataExchange* pDX, short value, short minVal, short maxVal) { DDV_MinMaxInt(pDX, value, minVal, maxVal); }
void DDV_MinMaxByte(CDataExchange* pDX, BYTE value, BYTE minVal, BYTE maxVal) { DDV_MinMaxInt(pDX, value, minVal, maxVal); }

void DDV_MaxChars(CDataExchange* pDX, const CString& value, int maxChars)
{
    if (!pDX->m_bSaveAndValidate) {
        // While filling, the limit is set on the field itself so that typing stops there; the
        // length check below applies when saving.
        if (auto* e = pDX->m_pDlgWnd->GetEdit(pDX->m_idLastControl))
            e->LimitText(maxChars);
        return;
    }
    if (value.GetLength() > maxChars)
        Refuse(pDX, CString::Format(kMaxCharsMessage, maxChars));
}

}  // namespace vesk
