/*
 * Keeps three combo boxes, the chosen names and one infrared catalogue in step. Attach connects
 * the boxes and the name members to combo_, which then handles each change of brand or group. Show
 * goes from an id to names and rows, and ChosenId goes from names back to an id.
 */
#include "editor/adapters/IrCellChoice.h"

#include "infrared/CDataIr.h"
#include "infrared/CIrCombo.h"
#include "platform/ui/ComboBox.h"

using vesk::CString;

namespace {
// Compares whole texts, so "Aan" does not stop at "Aan/Uit". Without a match, or without a box,
// the selection stays as it is.
void SelectExact(vesk::CComboBox* box, const CString& text)
{
    for (int i = 0; box && i < box->GetCount(); ++i)
        if (box->GetLBText(i) == text) {
            box->SetCurSel(i);
            return;
        }
}
}  // namespace

IrCellChoice::IrCellChoice() : catalogue_(std::make_unique<CDataIr>()), combo_(std::make_unique<CIrCombo>())
{
    hasLibrary_ = catalogue_->ReadFileMain() && catalogue_->MainCount() > 0;
}

IrCellChoice::~IrCellChoice() = default;

bool IrCellChoice::HasLibrary() const { return hasLibrary_; }

void IrCellChoice::Attach(vesk::CComboBox* brand, vesk::CComboBox* group, vesk::CComboBox* function)
{
    brandBox_ = brand;
    groupBox_ = group;
    functionBox_ = function;
    combo_->SetComboBox(brand, group, function);
    // combo_ is given the addresses of these members, so the object has to stay where it is while
    // combo_ uses them.
    combo_->SetComboString(&brand_, &group_, &function_);
    catalogue_->VulBox1(brand);
    combo_->ResetCombo(group);
    combo_->ResetCombo(function);
}

void IrCellChoice::OnBrandChanged() { combo_->Select1(catalogue_.get()); }

void IrCellChoice::OnGroupChanged() { combo_->Select2(catalogue_.get()); }

bool IrCellChoice::Show(int id)
{
    // Locals take the names, so an unknown id leaves the current choice alone.
    CString brand, group, function;
    if (!catalogue_->GetName(id, &brand, &group, &function))
        return false;
    // GetName leaves the catalogue on this brand and group, so the boxes
    // list exactly the names the id was found among.
    catalogue_->VulBox1(brandBox_);
    catalogue_->VulBox2(groupBox_);
    catalogue_->VulBox3(functionBox_);
    SelectExact(brandBox_, brand);
    SelectExact(groupBox_, group);
    SelectExact(functionBox_, function);
    // Selecting rows from code sends no selection change, so the names are stored by hand. The
    // function is not, because Function reads it from its box.
    brand_ = brand;
    group_ = group;
    return true;
}

CString IrCellChoice::Function() const
{
    const int sel = functionBox_ ? functionBox_->GetCurSel() : -1;
    return sel < 0 ? CString() : functionBox_->GetLBText(sel);
}

bool IrCellChoice::ChosenId(int* id) const
{
    const CString function = Function();
    return catalogue_->GetId(id, &brand_, &group_, &function);
}
