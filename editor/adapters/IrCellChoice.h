#pragma once
// The infrared choice of the cell-type dialog: three combo boxes (brand,
// device group, function) kept in step through the infrared library, a
// cell's code id shown in them, and the id of what the user chose.
//
// Use: Attach the dialog's three boxes in OnInitDialog (the brand box is
// filled), call OnBrandChanged / OnGroupChanged from the boxes' selection
// change, Show(id) for a cell that holds an id, and ChosenId on OK.

#include <memory>

#include "platform/base/CString.h"

namespace vesk {
class CComboBox;
}
class CDataIr;
class CIrCombo;

class IrCellChoice {
public:
    IrCellChoice();
    ~IrCellChoice();
    IrCellChoice(const IrCellChoice&) = delete;
    IrCellChoice& operator=(const IrCellChoice&) = delete;

    // Whether an infrared library with at least one brand was found; without
    // one the dialog leaves its infrared fields disabled.
    bool HasLibrary() const;
    void Attach(vesk::CComboBox* brand, vesk::CComboBox* group, vesk::CComboBox* function);
    void OnBrandChanged();
    void OnGroupChanged();
    // Selects the three names of an id; false (boxes as they were) when the
    // library does not know it.
    bool Show(int id);
    // The id of the chosen brand, group and function; false when one is missing.
    bool ChosenId(int* id) const;
    // The names of the current choice, for the cell's text.
    vesk::CString Brand() const { return brand_; }
    vesk::CString Group() const { return group_; }
    vesk::CString Function() const;

private:
    std::unique_ptr<CDataIr> catalogue_;
    std::unique_ptr<CIrCombo> combo_;
    vesk::CComboBox* brandBox_ = nullptr;
    vesk::CComboBox* groupBox_ = nullptr;
    vesk::CComboBox* functionBox_ = nullptr;
    vesk::CString brand_;
    vesk::CString group_;
    vesk::CString function_;
    bool hasLibrary_ = false;
};
