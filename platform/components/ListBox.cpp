/*
 * Keeps a list of texts with their objects and a current row, and shows them in a Qt list view.
 * TListModel holds no rows of its own but reads them from the box, so changes to items_ end in
 * refresh, which resets the model and then puts the current row back. Row changes travel both
 * ways: the user's come in through currentChanged and run Click, while those made by code go out
 * through showIndex with syncing_ set, so that they do not come back as clicks. BeginUpdate and
 * EndUpdate hold the view's refresh back during a batch.
 */
#include "platform/components/ListBox.h"

#include <QAbstractListModel>
#include <QListView>
#include <QMouseEvent>
#include <algorithm>

#include "platform/ui/WidgetText.h"

namespace vesk {

class TListModel : public QAbstractListModel {
public:
    explicit TListModel(TListBox& box) : box_(box) {}
    // The list is flat: only the invisible root has rows, and an item has no children.
    int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : box_.Count(); }
    QVariant data(const QModelIndex& index, int role) const override
    {
        // Items would throw for a row past the end, so such an index gets an empty value instead.
        if (role != Qt::DisplayRole || !index.isValid() || index.row() >= box_.Count())
            return {};
        return ToQt(box_.Items(index.row()));
    }
    void reset()
    {
        // items_ has already changed when this runs. The reset makes the view forget what it knew
        // and ask for the rows again; it also drops the view's current index, which is why refresh
        // calls showIndex afterwards.
        beginResetModel();
        endResetModel();
    }

private:
    TListBox& box_;
};

namespace {

class ListView : public QListView {
public:
    std::function<void()> mouseUp;

protected:
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        // The view finishes its own handling first, so the callback sees the state after the
        // release.
        QListView::mouseReleaseEvent(e);
        if (mouseUp)
            mouseUp();
    }
};

ListView* newView()
{
    EnsureComponentToolkit();
    return new ListView;
}

}  // namespace

TListBox::TListBox() : TControl(newView()), model_(new TListModel(*this))
{
    auto* view = static_cast<ListView*>(Widget());
    // From here the view owns the model and deletes it along with itself.
    model_->setParent(view);
    view->setModel(model_);
    view->setUniformItemSizes(true);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // setModel gives the view a new selection model, so this connection has to come after it.
    QObject::connect(view->selectionModel(), &QItemSelectionModel::currentChanged,
                     [this](const QModelIndex& current, const QModelIndex&) {
                         if (syncing_)
                             return;
                         itemIndex_ = current.isValid() ? current.row() : -1;
                         Click();
                     });
    view->mouseUp = [this] {
        if (OnMouseUp)
            OnMouseUp();
    };
}

TListBox::~TListBox()
{
    // The widget still exists here, and both callbacks hold this. They are cut before the members
    // they use are destroyed.
    auto* view = static_cast<ListView*>(Widget());
    QObject::disconnect(view->selectionModel(), nullptr, nullptr, nullptr);
    view->mouseUp = nullptr;
}

int TListBox::CompareItems(const CString& a, const CString& b)
{
    const int c = a.CompareNoCase(b);
    return c;
}

int TListBox::AddObject(const CString& text, TStringObject* object)
{
    size_t at = items_.size();
    // upper_bound finds the first item greater than the text, so equals stay in front: adding "B"
    // to "a", "b", "c" gives position 2.
    if (Sorted)
        at = static_cast<size_t>(std::upper_bound(items_.begin(), items_.end(), text,
                                                  [](const CString& t, const Item& i) {
                                                      return CompareItems(t, i.text) < 0;
                                                  }) -
                                 items_.begin());
    items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(at), Item{text, object});
    // An insertion at or before the current row pushes it down by one: with row 2 current,
    // inserting at 1 makes it 3. The value -1 is below any position and stays.
    if (itemIndex_ >= static_cast<int>(at))
        ++itemIndex_;
    refresh();
    return static_cast<int>(at);
}

void TListBox::AddObjects(std::vector<TNewItem> items)
{
    const size_t old = items_.size();
    items_.reserve(old + items.size());
    for (TNewItem& i : items)
        items_.push_back(Item{std::move(i.text), i.object});
    if (Sorted && items_.size() > 1) {
        // CompareItems compares the texts' lower-case bytes; sorting on those
        // keys made once is the same order at a fraction of the cost. A stable
        // sort keeps equals in the order they came, the new after the old.
        std::vector<std::pair<std::string, size_t>> keys(items_.size());
        for (size_t k = 0; k < items_.size(); ++k) {
            std::string key = items_[k].text.str();
            for (char& c : key)
                c = static_cast<char>(ToLower1252(static_cast<unsigned char>(c)));
            keys[k] = {std::move(key), k};
        }
        std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<Item> sorted;
        sorted.reserve(items_.size());
        int selected = -1;
        for (size_t k = 0; k < keys.size(); ++k) {
            // The current row follows its item to the new place. With "C", "A" and row 0 current,
            // the sorted keys carry old positions 1, 0, so the match comes at k = 1.
            if (static_cast<int>(keys[k].second) == itemIndex_)
                selected = static_cast<int>(k);
            sorted.push_back(std::move(items_[keys[k].second]));
        }
        items_ = std::move(sorted);
        itemIndex_ = selected;
    }
    refresh();
}

void TListBox::Clear()
{
    items_.clear();
    itemIndex_ = -1;
    topIndex_ = 0;
    refresh();
}

void TListBox::BeginUpdate() { ++updating_; }

void TListBox::EndUpdate()
{
    // Calls may nest, and only the outermost EndUpdate refreshes. One without a BeginUpdate does
    // nothing.
    if (updating_ > 0 && --updating_ == 0)
        refresh();
}

void TListBox::refresh()
{
    if (updating_ > 0)
        return;
    syncing_ = true;
    model_->reset();
    syncing_ = false;
    showIndex();
}

void TListBox::showIndex()
{
    if (updating_ > 0)
        return;
    auto* view = static_cast<QListView*>(Widget());
    syncing_ = true;
    if (itemIndex_ >= 0 && itemIndex_ < Count())
        view->selectionModel()->setCurrentIndex(model_->index(itemIndex_),
                                                QItemSelectionModel::ClearAndSelect);
    else
        view->selectionModel()->clear();
    syncing_ = false;
}

void TListBox::SetItemIndex(int index)
{
    // An index out of range clears the choice. OnClick does not run, since showIndex sets
    // syncing_.
    itemIndex_ = index >= 0 && index < Count() ? index : -1;
    showIndex();
}

void TListBox::SetTopIndex(int index)
{
    // With five items 9 becomes 4. An empty list gives 0, which the Count() test below keeps from
    // scrolling.
    topIndex_ = std::clamp(index, 0, std::max(Count() - 1, 0));
    if (updating_ == 0 && topIndex_ < Count())
        static_cast<QListView*>(Widget())->scrollTo(model_->index(topIndex_), QAbstractItemView::PositionAtTop);
}

bool TListBox::Selected(int index) const
{
    if (index < 0 || index >= Count())
        return false;
    return MultiSelect ? items_[static_cast<size_t>(index)].selected : index == itemIndex_;
}

void TListBox::SetSelected(int index, bool selected)
{
    if (index < 0 || index >= Count())
        return;
    // With MultiSelect each item carries its own flag and itemIndex_ is left alone. Otherwise,
    // deselecting a row that is not current changes nothing.
    if (MultiSelect)
        items_[static_cast<size_t>(index)].selected = selected;
    else if (selected)
        SetItemIndex(index);
    else if (index == itemIndex_)
        SetItemIndex(-1);
}

void TListBox::Click()
{
    if (OnClick)
        OnClick();
}

}  // namespace vesk
