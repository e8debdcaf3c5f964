#pragma once
// Data exchange between a dialog's controls and its members. Reading
// (m_bSaveAndValidate) checks every value; the first refused field shows its
// message, gets the focus, and ends the exchange (UpdateData answers FALSE),
// so an OK with a bad field keeps the dialog open.

#include "platform/base/CString.h"
#include "platform/ui/UiTypes.h"

namespace vesk {

class CDialog;

class CDataExchange {
public:
    CDataExchange(CDialog* dlg, BOOL bSaveAndValidate) : m_pDlgWnd(dlg), m_bSaveAndValidate(bSaveAndValidate) {}

    CDialog* m_pDlgWnd;
    BOOL m_bSaveAndValidate;
    int m_idLastControl = 0;
    // Refusals end the exchange without a message or a focus change.
    bool m_bQuiet = false;

    // Remembers the control the next checks refer to.
    void PrepareCtrl(int id) { m_idLastControl = id; }
    void PrepareEditCtrl(int id) { m_idLastControl = id; }
    // Refuses the last control: focus to it, then ends the exchange.
    [[noreturn]] void Fail();
};

// Texts of the refusals (shown with the exclamation icon).
inline constexpr const char* kIntegerRangeMessage = "Geef een geheel getal tussen %d en %d.";
inline constexpr const char* kUnsignedRangeMessage = "Geef een geheel getal tussen %u en %u.";
inline constexpr const char* kNotANumberMessage = "Geef een geheel getal.";
inline constexpr const char* kMaxCharsMessage = "Geef niet meer dan %d tekens.";

void DDX_Text(CDataExchange* pDX, int id, CString& value);
void DDX_Text(CDataExchange* pDX, int id, int& value);
void DDX_Text(CDataExchange* pDX, int id, UINT& value);
void DDX_Text(CDataExchange* pDX, int id, long& value);
void DDX_Text(CDataExchange* pDX, int id, short& value);
void DDX_Text(CDataExchange* pDX, int id, BYTE& value);
void DDX_Check(CDataExchange* pDX, int id, int& value);
// The index of the checked button in the group starting at `id` (-1: none).
void DDX_Radio(CDataExchange* pDX, int id, int& value);
void DDX_CBIndex(CDataExchange* pDX, int id, int& index);
// Reading gives the edit text (or the selected item's text); writing selects
// the first item starting with the text, or puts the text into an editable box.
void DDX_CBString(CDataExchange* pDX, int id, CString& value);
// As DDX_CBString, but writing selects only a whole-text match.
void DDX_CBStringExact(CDataExchange* pDX, int id, CString& value);
void DDX_LBIndex(CDataExchange* pDX, int id, int& index);
void DDX_LBString(CDataExchange* pDX, int id, CString& value);
void DDX_LBStringExact(CDataExchange* pDX, int id, CString& value);

// Range checks, applied to the last exchanged control when reading.
void DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal);
void DDV_MinMaxUInt(CDataExchange* pDX, UINT value, UINT minVal, UINT maxVal);
void DDV_MinMaxLong(CDataExchange* pDX, long value, long minVal, long maxVal);
void DDV_MinMaxShort(CDataExchange* pDX, short value, short minVal, short maxVal);
void DDV_MinMaxByte(CDataExchange* pDX, BYTE value, BYTE minVal, BYTE maxVal);
void DDV_MaxChars(CDataExchange* pDX, const CString& value, int maxChars);

}  // namespace vesk
