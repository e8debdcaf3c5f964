#pragma once
// CIrCombo: keeps three combo boxes (brand, group, function) in step through
// the catalogue. The caller hands in its boxes and the strings that receive
// the chosen brand and group, then calls Select1 when the brand box changed
// and Select2 when the group box changed.

#include "platform/base/CString.h"

namespace vesk {
class CComboBox;
}
class CDataIr;

class CIrCombo {
public:
    void ReadLib() {}
    void SetComboBox(vesk::CComboBox* main, vesk::CComboBox* group, vesk::CComboBox* sub);
    void SetComboString(vesk::CString* main, vesk::CString* group, vesk::CString* sub);
    void ResetCombo(vesk::CComboBox* box);
    void VulBox(vesk::CComboBox* box, const vesk::CString& text);
    // The groups of the chosen brand; a single group is chosen at once.
    void Select1(CDataIr* catalogue);
    // The functions of the chosen group, with the list opened.
    void Select2(CDataIr* catalogue);

private:
    vesk::CComboBox* mainBox_ = nullptr;
    vesk::CComboBox* groupBox_ = nullptr;
    vesk::CComboBox* subBox_ = nullptr;
    vesk::CString* mainName_ = nullptr;
    vesk::CString* groupName_ = nullptr;
    vesk::CString* subName_ = nullptr;
};
