/*
 * Passes a choice down from brand to group to function. Select1 stores the brand name, loads its
 * groups and fills the group box; Select2 does the same one level lower. SetComboBox and
 * SetComboString must come first, since both steps return at once when a pointer they need is
 * null.
 */
#include "infrared/CIrCombo.h"

#include "infrared/CDataIr.h"
#include "platform/ui/ComboBox.h"

using vesk::CString;

void CIrCombo::SetComboBox(vesk::CComboBox* main, vesk::CComboBox* group, vesk::CComboBox* sub)
{
    mainBox_ = main;
    groupBox_ = group;
    subBox_ = sub;
}

void CIrCombo::SetComboString(CString* main, CString* group, CString* sub)
{
    mainName_ = main;
    groupName_ = group;
    subName_ = sub;
}

void CIrCombo::ResetCombo(vesk::CComboBox* box)
{
    if (box)
        box->ResetContent();
}

void CIrCombo::VulBox(vesk::CComboBox* box, const CString& text)
{
    if (box)
        box->AddString(text);
}

void CIrCombo::Select1(CDataIr* catalogue)
{
    if (!catalogue || !mainBox_ || !groupBox_ || !subBox_ || !mainName_)
        return;
    // Nothing chosen in the brand box: nothing to cascade.
    const int sel = mainBox_->GetCurSel();
    if (sel < 0)
        return;
    // With several groups Select2 does not run yet, and the functions of the former brand would
    // stay listed.
    ResetCombo(subBox_);
    *mainName_ = mainBox_->GetLBText(sel);
    catalogue->ReadFileGroupHeader(*mainName_);
    catalogue->VulBox2(groupBox_);
    // A brand without readable groups gives 0 here, and no list is opened.
    const int groups = groupBox_->GetCount();
    if (groups == 1) {
        groupBox_->SetCurSel(0);
        Select2(catalogue);
    } else if (groups > 1) {
        groupBox_->ShowDropDown(TRUE);
    }
}

void CIrCombo::Select2(CDataIr* catalogue)
{
    if (!catalogue || !groupBox_ || !subBox_ || !groupName_)
        return;
    const int sel = groupBox_->GetCurSel();
    if (sel < 0)
        return;
    *groupName_ = groupBox_->GetLBText(sel);
    catalogue->ReadFileGroup(*groupName_);
    catalogue->VulBox3(subBox_);
    subBox_->ShowDropDown(TRUE);
}
