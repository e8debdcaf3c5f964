/*
 * Keeps the entries and the selected index itself and mirrors them into a QComboBox, which is
 * emptied and refilled after an insertion or a clear. While code changes the widget, syncing_ is
 * set, so that the change is not taken for a pick by the user.
 */
#include "platform/components/ComboBox.h"

#include <QComboBox>
#include <algorithm>

#include "platform/components/ListBox.h"
#include "platform/ui/WidgetText.h"

namespace vesk {

namespace {
// Qt needs its application object before a widget is made, and the base constructor takes the
// widget ready-made.
QComboBox* newCombo()
{
    EnsureComponentToolkit();
    return new QComboBox;
}
}  // namespace

TComboBox::TComboBox() : TControl(newCombo())
{
    QObject::connect(static_cast<QComboBox*>(Widget()), &QComboBox::activated, [this](int index) {
        if (syncing_)
            return;
        itemIndex_ = index;
        if (OnChange)
            OnChange();
    });
}

int TComboBox::AddObject(const CString& text, std::intptr_t value)
{
    size_t at = items_.size();
    // Equal texts keep the order they were added in: a second B in A, B, C goes to index 2.
    if (Sorted)
        at = static_cast<size_t>(std::upper_bound(items_.begin(), items_.end(), text,
                                                  [](const CString& t, const Item& i) {
                                                      return TListBox::CompareItems(t, i.text) < 0;
                                                  }) -
                                 items_.begin());
    items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(at), Item{text, value});
    // The selection stays with its entry: index 1 becomes 2 after an insertion at 0 or 1. No
    // selection, -1, stays -1.
    if (itemIndex_ >= static_cast<int>(at))
        ++itemIndex_;
    rebuild();
    return static_cast<int>(at);
}

void TComboBox::Clear()
{
    items_.clear();
    itemIndex_ = -1;
    rebuild();
}

void TComboBox::SetItemIndex(int index)
{
    itemIndex_ = index >= 0 && index < Count() ? index : -1;
    syncing_ = true;
    static_cast<QComboBox*>(Widget())->setCurrentIndex(itemIndex_);
    syncing_ = false;
}

void TComboBox::rebuild()
{
    auto* combo = static_cast<QComboBox*>(Widget());
    syncing_ = true;
    combo->clear();
    for (const Item& i : items_)
        combo->addItem(ToQt(i.text));
    combo->setCurrentIndex(itemIndex_);
    syncing_ = false;
}

}  // namespace vesk
