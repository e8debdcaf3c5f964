#pragma once
// TListBox: a list of texts, each with an object, kept sorted when asked
// (without regard to case, the order IncrementalFind relies on). The items
// live here; the widget shows them through a model, so filling 20,000 items
// costs one reset of the view.

#include <vector>

#include "platform/components/Control.h"
#include "platform/components/StringList.h"

namespace vesk {

class TListBox : public TControl {
public:
    TListBox();
    ~TListBox() override;

    bool Sorted = false;
    bool MultiSelect = false;
    // The order of a sorted list: Windows-1252 text without regard to case.
    static int CompareItems(const CString& a, const CString& b);

    int Count() const { return static_cast<int>(items_.size()); }
    const CString& Items(int index) const { return items_.at(static_cast<size_t>(index)).text; }
    TStringObject* Objects(int index) const { return items_.at(static_cast<size_t>(index)).object; }
    // The objects stay the caller's. In a sorted list an item goes after its equals.
    int AddObject(const CString& text, TStringObject* object);
    struct TNewItem {
        CString text;
        TStringObject* object;
    };
    // Adds them all as AddObject would one by one, but a sorted list is sorted
    // once, so that filling it with many items costs n log n, not n squared.
    void AddObjects(std::vector<TNewItem> items);
    void Clear();
    // Between the two the view is not told of each change.
    void BeginUpdate();
    void EndUpdate();

    // -1: none.
    int ItemIndex() const { return itemIndex_; }
    void SetItemIndex(int index);
    int TopIndex() const { return topIndex_; }
    void SetTopIndex(int index);
    bool Selected(int index) const;
    void SetSelected(int index, bool selected);

    // The user picked an item with the mouse or the keys; Click runs it for code.
    TNotifyEvent OnClick;
    TNotifyEvent OnMouseUp;
    void Click();

private:
    friend class TListModel;
    struct Item {
        CString text;
        TStringObject* object;
        bool selected = false;
    };
    void refresh();
    void showIndex();

    std::vector<Item> items_;
    int itemIndex_ = -1;
    int topIndex_ = 0;
    int updating_ = 0;
    bool syncing_ = false;
    class TListModel* model_;
};

}  // namespace vesk
