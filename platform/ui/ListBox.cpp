/*
 * Carries out list box calls on a QListWidget, which holds all the state; without such a widget
 * the calls that return a number give LB_ERR. AddString picks a place and leaves the work to
 * InsertString, and SelectString joins FindString and SetCurSel. Changes to rows and selection run
 * under a QSignalBlocker, so the widget's own signals report what the user does, not what the
 * program does.
 */
#include "platform/ui/ListBox.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QSignalBlocker>

#include "platform/ui/ControlHelpers.h"
#include "platform/ui/WidgetText.h"

namespace vesk {

using namespace controls;

void CListBox::ResetContent()
{
    if (auto* l = as<QListWidget>(this)) {
        QSignalBlocker block(l);
        l->clear();
    }
}

int CListBox::AddString(const CString& text)
{
    auto* l = as<QListWidget>(this);
    if (!l)
        return LB_ERR;
    int index = l->count();
    if (isSorted(l))
        index = SortedPosition(l->count(), text, [this](int i) { return GetText(i); });
    return InsertString(index, text);
}

// Takes the place as given, even in a sorted box. With 3 items, -1 and 3 both append at 3, while 4
// fails.
int CListBox::InsertString(int index, const CString& text)
{
    auto* l = as<QListWidget>(this);
    if (!l || index > l->count())
        return LB_ERR;
    if (index < 0)
        index = l->count();
    QSignalBlocker block(l);
    l->insertItem(index, ToQt(text));
    return index;
}

int CListBox::DeleteString(int index)
{
    auto* l = as<QListWidget>(this);
    if (!l || index < 0 || index >= l->count())
        return LB_ERR;
    QSignalBlocker block(l);
    // takeItem hands over ownership, so the item must be deleted here. Rows behind it move up by
    // one: delete several from the highest index down.
    delete l->takeItem(index);
    return l->count();
}

int CListBox::GetCount() const
{
    auto* l = as<QListWidget>(this);
    return l ? l->count() : LB_ERR;
}

int CListBox::GetCurSel() const
{
    auto* l = as<QListWidget>(this);
    if (!l)
        return LB_ERR;
    // With single selection the current row can stand on an item that is not selected, so the
    // selection itself is asked. Other modes report the current row, selected or not.
    if (l->selectionMode() == QAbstractItemView::SingleSelection) {
        auto sel = l->selectedItems();
        return sel.isEmpty() ? LB_ERR : l->row(sel.first());
    }
    return l->currentRow();
}

int CListBox::SetCurSel(int index)
{
    auto* l = as<QListWidget>(this);
    if (!l)
        return LB_ERR;
    QSignalBlocker block(l);
    // The current row is cleared too, because GetCurSel reports it in the other selection modes.
    if (index < 0 || index >= l->count()) {
        l->clearSelection();
        l->setCurrentRow(-1);
        return index == -1 ? LB_ERR : LB_ERR;
    }
    l->setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
    return index;
}

// Leaves text alone on failure; a result of 0 is an empty item, not an error.
int CListBox::GetText(int index, CString& text) const
{
    auto* l = as<QListWidget>(this);
    if (!l || index < 0 || index >= l->count())
        return LB_ERR;
    text = FromQt(l->item(index)->text());
    return text.GetLength();
}

CString CListBox::GetText(int index) const
{
    CString t;
    GetText(index, t);
    return t;
}

int CListBox::GetTextLen(int index) const
{
    CString t;
    return GetText(index, t);
}

int CListBox::FindStringExact(int startAfter, const CString& text) const
{
    return FindIn(GetCount(), startAfter, text, true, [this](int i) { return GetText(i); });
}

int CListBox::FindString(int startAfter, const CString& text) const
{
    return FindIn(GetCount(), startAfter, text, false, [this](int i) { return GetText(i); });
}

// Without a match the old selection stays.
int CListBox::SelectString(int startAfter, const CString& text)
{
    int i = FindString(startAfter, text);
    return i < 0 ? LB_ERR : SetCurSel(i);
}

int CListBox::SetSel(int index, BOOL select)
{
    auto* l = as<QListWidget>(this);
    if (!l || index >= l->count())
        return LB_ERR;
    QSignalBlocker block(l);
    if (index < 0) {
        for (int i = 0; i < l->count(); ++i)
            l->item(i)->setSelected(select != 0);
        return 0;
    }
    l->item(index)->setSelected(select != 0);
    return 0;
}

int CListBox::GetSel(int index) const
{
    auto* l = as<QListWidget>(this);
    if (!l || index < 0 || index >= l->count())
        return LB_ERR;
    return l->item(index)->isSelected() ? 1 : 0;
}

int CListBox::GetSelCount() const
{
    auto* l = as<QListWidget>(this);
    return l ? static_cast<int>(l->selectedItems().size()) : LB_ERR;
}

int CListBox::GetSelItems(int maxItems, int* items) const
{
    auto* l = as<QListWidget>(this);
    if (!l || !items)
        return LB_ERR;
    int n = 0;
    // With rows 1, 3 and 5 selected and room for 2, the result is 1 and 3, in ascending order.
    for (int i = 0; i < l->count() && n < maxItems; ++i)
        if (l->item(i)->isSelected())
            items[n++] = i;
    return n;
}

int CListBox::GetCaretIndex() const
{
    auto* l = as<QListWidget>(this);
    return l ? std::max(0, l->currentRow()) : LB_ERR;
}

int CListBox::SetCaretIndex(int index)
{
    auto* l = as<QListWidget>(this);
    if (!l || index < 0 || index >= l->count())
        return LB_ERR;
    QSignalBlocker block(l);
    // NoUpdate moves the current row without touching the selection.
    l->setCurrentRow(index, QItemSelectionModel::NoUpdate);
    return 0;
}

int CListBox::GetTopIndex() const
{
    auto* l = as<QListWidget>(this);
    if (!l)
        return LB_ERR;
    // Probes a point just inside the upper left corner; an empty list has no item there and gives
    // 0.
    QListWidgetItem* top = l->itemAt(2, 2);
    return top ? l->row(top) : 0;
}

int CListBox::SetTopIndex(int index)
{
    auto* l = as<QListWidget>(this);
    if (!l || index < 0 || index >= l->count())
        return LB_ERR;
    // Near the end the list cannot scroll that far: with 10 rows and 4 visible, asking for 9
    // leaves 6 on top.
    l->scrollToItem(l->item(index), QAbstractItemView::PositionAtTop);
    return 0;
}

int CListBox::SetItemData(int index, UINT_PTR data)
{
    auto* l = as<QListWidget>(this);
    if (!l || index < 0 || index >= l->count())
        return LB_ERR;
    // The number stays with its item when rows shift. If it is a pointer, deleting the item does
    // not free what it points to.
    l->item(index)->setData(Qt::UserRole, QVariant::fromValue<qulonglong>(data));
    return 0;
}

UINT_PTR CListBox::GetItemData(int index) const
{
    auto* l = as<QListWidget>(this);
    if (!l || index < 0 || index >= l->count())
        return static_cast<UINT_PTR>(LB_ERR);
    // An item that was never given a number yields 0.
    return static_cast<UINT_PTR>(l->item(index)->data(Qt::UserRole).toULongLong());
}

}  // namespace vesk
