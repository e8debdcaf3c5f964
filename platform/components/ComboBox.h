#pragma once
// TComboBox: a drop-down list (the user picks, never types) of texts with a
// number each, sorted by text when asked.

#include <cstdint>
#include <vector>

#include "platform/components/Control.h"

namespace vesk {

class TComboBox : public TControl {
public:
    TComboBox();
    bool Sorted = false;

    int Count() const { return static_cast<int>(items_.size()); }
    const CString& Items(int index) const { return items_.at(static_cast<size_t>(index)).text; }
    std::intptr_t Objects(int index) const { return items_.at(static_cast<size_t>(index)).value; }
    int AddObject(const CString& text, std::intptr_t value);
    void Clear();
    int ItemIndex() const { return itemIndex_; }
    // Without an OnChange.
    void SetItemIndex(int index);
    CString Text() const { return itemIndex_ >= 0 ? Items(itemIndex_) : CString(); }
    // The user picked an entry.
    TNotifyEvent OnChange;

private:
    void rebuild();
    struct Item {
        CString text;
        std::intptr_t value;
    };
    std::vector<Item> items_;
    int itemIndex_ = -1;
    bool syncing_ = false;
};

}  // namespace vesk
