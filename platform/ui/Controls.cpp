/*
 * Carries out the operations of the button, edit, combo box, list box and progress wrappers on the
 * Qt widget behind each one. A method casts its widget to the class it needs and falls back to an
 * error value or does nothing when the cast fails. Calls that change the items or selection of a
 * combo or list box block the widget's signals meanwhile, so the owner hears of the user's changes
 * and not of the program's. ConnectControlNotifications sets up that reporting, and FromHandle
 * supplies wrappers for widgets that have none. Sort flag and progress step are kept as properties
 * on the widget, not in the wrapper.
 */
#include "platform/ui/Controls.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTextCursor>

#include "platform/ui/WidgetText.h"

namespace vesk {

namespace {
const char* const kSortedProperty = "veskSorted";
const char* const kStepProperty = "veskStep";

// Null for a null wrapper and also for a widget of another class, which is why the callers test
// the result before use.
template <class T>
T* as(const CWnd* w)
{
    return w ? qobject_cast<T*>(w->GetWidget()) : nullptr;
}

bool isSorted(const QWidget* w) { return w && w->property(kSortedProperty).toBool(); }

// Where a sorted box puts a new text: after every item that is not greater,
// comparing without regard to case.
template <class TextAt>
int SortedPosition(int count, const CString& text, TextAt textAt)
{
    // Binary search for the upper bound, which relies on the items being in order already. With a,
    // b, c and the new text "B", mid 1 compares equal and lo becomes 2, then c is greater and hi
    // becomes 2, so the text goes in at 2, after its equal.
    int lo = 0, hi = count;
    while (lo < hi) {
        int mid = (lo + hi) / 2;
        if (textAt(mid).CompareNoCase(text) <= 0)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

// Searches in a circle from the item after startAfter and looks at each item at most once. With 5
// items and startAfter 3 the order is 4, 0, 1, 2, 3, so the starting item comes last. A negative
// or too large startAfter begins at 0. Without `exact`, an item matches when it begins with the
// text. Case is ignored both ways.
template <class TextAt>
int FindIn(int count, int startAfter, const CString& text, bool exact, TextAt textAt)
{
    // Also catches the error value that GetCount gives when there is no fitting widget.
    if (count <= 0)
        return -1;
    int start = (startAfter < 0 || startAfter >= count) ? 0 : startAfter + 1;
    for (int n = 0; n < count; ++n) {
        int i = (start + n) % count;
        CString item = textAt(i);
        if (exact ? item.EqualsNoCase(text) : item.Left(text.GetLength()).EqualsNoCase(text))
            return i;
    }
    return -1;
}

// Lasting wrappers for widgets that have no window object of their own.
CWnd* MakeWrapper(QWidget* w)
{
    // The casts accept derived classes, so check boxes, radio buttons and push buttons all become
    // CButton. A widget of no listed kind gets a plain CWnd.
    if (qobject_cast<QComboBox*>(w))
        return new CComboBox;
    if (qobject_cast<QListWidget*>(w))
        return new CListBox;
    if (qobject_cast<QAbstractButton*>(w))
        return new CButton;
    if (qobject_cast<QLineEdit*>(w) || qobject_cast<QPlainTextEdit*>(w))
        return new CEdit;
    if (qobject_cast<QProgressBar*>(w))
        return new CProgressCtrl;
    if (qobject_cast<QLabel*>(w))
        return new CStatic;
    return new CWnd;
}
}  // namespace

// Repeated calls for one widget must lead to the same object, so the recorded one is looked up
// before a wrapper is made.
CWnd* CWnd::FromHandle(QWidget* widget)
{
    if (!widget)
        return nullptr;
    QVariant v = widget->property("veskWnd");
    if (v.isValid())
        return static_cast<CWnd*>(v.value<void*>());
    CWnd* wrapper = MakeWrapper(widget);
    wrapper->Attach(widget, false);
    // Ties the wrapper's life to the widget's. A pointer obtained here is not to be kept beyond
    // the widget, nor deleted by the caller.
    QObject::connect(widget, &QObject::destroyed, qApp, [wrapper] { delete wrapper; });
    return wrapper;
}

// --- CButton

void CButton::SetCheck(int check)
{
    if (auto* b = as<QAbstractButton>(this)) {
        // A third state exists for check boxes alone; on other buttons the indeterminate value
        // falls through and unchecks them.
        if (auto* c = qobject_cast<QCheckBox*>(b); c && check == BST_INDETERMINATE) {
            c->setTristate(true);
            c->setCheckState(Qt::PartiallyChecked);
            return;
        }
        // Qt ignores setChecked on a button that is not checkable, so this has to come first.
        // Neither call emits clicked, so no BN_CLICKED follows.
        b->setCheckable(true);
        b->setChecked(check == BST_CHECKED);
    }
}

// Check boxes are asked first because isChecked alone cannot tell the partial state from the
// checked one.
int CButton::GetCheck() const
{
    if (auto* c = as<QCheckBox>(this))
        return c->checkState() == Qt::PartiallyChecked ? BST_INDETERMINATE
                                                      : (c->isChecked() ? BST_CHECKED : BST_UNCHECKED);
    auto* b = as<QAbstractButton>(this);
    return b && b->isChecked() ? BST_CHECKED : BST_UNCHECKED;
}

// Changes the pressed look without a click: setDown emits neither pressed nor clicked.
void CButton::SetState(BOOL pushed)
{
    if (auto* b = as<QAbstractButton>(this))
        b->setDown(pushed != 0);
}

BOOL CButton::GetState() const
{
    auto* b = as<QAbstractButton>(this);
    return b && b->isDown();
}

// --- CEdit

void CEdit::SetReadOnly(BOOL readOnly)
{
    if (auto* e = as<QLineEdit>(this))
        e->setReadOnly(readOnly != 0);
    else if (auto* p = as<QPlainTextEdit>(this))
        p->setReadOnly(readOnly != 0);
}

BOOL CEdit::IsReadOnly() const
{
    if (auto* e = as<QLineEdit>(this))
        return e->isReadOnly();
    if (auto* p = as<QPlainTextEdit>(this))
        return p->isReadOnly();
    return FALSE;
}

// Takes positions, while Qt wants a start and a length. For "abcdef", SetSel(2, -1) makes end 6
// and selects 4 characters, "cdef"; SetSel(0, -1) selects everything. A start of -1 removes the
// selection. With end before start the length is negative, which Qt accepts as a selection running
// backwards.
void CEdit::SetSel(int start, int end)
{
    if (auto* e = as<QLineEdit>(this)) {
        int len = static_cast<int>(e->text().size());
        if (start == -1) {
            e->deselect();
            return;
        }
        if (end < 0 || end > len)
            end = len;
        start = std::clamp(start, 0, len);
        e->setSelection(start, end - start);
    }
}

// Zero or less lifts the limit back to 32767, the default maximum of QLineEdit.
void CEdit::LimitText(int maxChars)
{
    if (auto* e = as<QLineEdit>(this))
        e->setMaxLength(maxChars > 0 ? maxChars : 32767);
}

// Inserts at the caret when nothing is selected. Signals are not blocked here, so the owner gets
// the edit notifications as if the user had typed.
void CEdit::ReplaceSel(const CString& text)
{
    if (auto* e = as<QLineEdit>(this))
        e->insert(ToQt(text));
    else if (auto* p = as<QPlainTextEdit>(this))
        p->insertPlainText(ToQt(text));
}

// --- CComboBox

void CComboBox::ResetContent()
{
    if (auto* c = as<QComboBox>(this)) {
        QSignalBlocker block(c);
        c->clear();
        c->setCurrentIndex(-1);
    }
}

// The widget's sort flag decides the place: sorted boxes search for it, others append. The result
// is the index the text ended up at.
int CComboBox::AddString(const CString& text)
{
    auto* c = as<QComboBox>(this);
    if (!c)
        return CB_ERR;
    int index = c->count();
    if (isSorted(c))
        index = SortedPosition(c->count(), text, [this](int i) { return GetLBText(i); });
    return InsertString(index, text);
}

// Puts the text where it is told, whatever the sort flag says; a wrong place in a sorted box would
// upset the search in AddString. A negative index appends, and one equal to the count is still
// valid.
int CComboBox::InsertString(int index, const CString& text)
{
    auto* c = as<QComboBox>(this);
    if (!c || index > c->count())
        return CB_ERR;
    if (index < 0)
        index = c->count();
    QSignalBlocker block(c);
    // Has to be read before the insertion, since Qt may select the first item of an empty box by
    // itself.
    int current = c->currentIndex();
    c->insertItem(index, ToQt(text));
    // Inserting into an empty box must not select the new item.
    if (current < 0)
        c->setCurrentIndex(-1);
    return index;
}

// Returns how many items remain, not the index. If the selected item goes, Qt picks another
// current index, and the owner is not told.
int CComboBox::DeleteString(int index)
{
    auto* c = as<QComboBox>(this);
    if (!c || index < 0 || index >= c->count())
        return CB_ERR;
    QSignalBlocker block(c);
    c->removeItem(index);
    return c->count();
}

int CComboBox::GetCount() const
{
    auto* c = as<QComboBox>(this);
    return c ? c->count() : CB_ERR;
}

int CComboBox::GetCurSel() const
{
    auto* c = as<QComboBox>(this);
    return c ? c->currentIndex() : CB_ERR;
}

int CComboBox::SetCurSel(int index)
{
    auto* c = as<QComboBox>(this);
    if (!c)
        return CB_ERR;
    QSignalBlocker block(c);
    // Any index outside the list clears the selection, so a deliberate SetCurSel(-1) also returns
    // CB_ERR although it did its work.
    if (index < 0 || index >= c->count()) {
        c->setCurrentIndex(-1);
        if (c->isEditable())
            c->setEditText(QString());
        return CB_ERR;
    }
    c->setCurrentIndex(index);
    return index;
}

// Returns the length of the text, or CB_ERR with `text` left as it was.
int CComboBox::GetLBText(int index, CString& text) const
{
    auto* c = as<QComboBox>(this);
    if (!c || index < 0 || index >= c->count())
        return CB_ERR;
    text = FromQt(c->itemText(index));
    return text.GetLength();
}

// A bad index gives an empty string, the same as an item without text; the overload with a result
// code tells them apart.
CString CComboBox::GetLBText(int index) const
{
    CString t;
    GetLBText(index, t);
    return t;
}

int CComboBox::GetLBTextLen(int index) const
{
    CString t;
    return GetLBText(index, t);
}

int CComboBox::FindStringExact(int startAfter, const CString& text) const
{
    return FindIn(GetCount(), startAfter, text, true, [this](int i) { return GetLBText(i); });
}

int CComboBox::FindString(int startAfter, const CString& text) const
{
    return FindIn(GetCount(), startAfter, text, false, [this](int i) { return GetLBText(i); });
}

// Matches by beginning, not by whole text. When nothing matches, the current selection stays.
int CComboBox::SelectString(int startAfter, const CString& text)
{
    int i = FindString(startAfter, text);
    return i < 0 ? CB_ERR : SetCurSel(i);
}

void CComboBox::ShowDropDown(BOOL show)
{
    if (auto* c = as<QComboBox>(this)) {
        if (show)
            c->showPopup();
        else
            c->hidePopup();
    }
}

BOOL CComboBox::GetDroppedState() const
{
    auto* c = as<QComboBox>(this);
    return c && c->view() && c->view()->isVisible();
}

// Stored as a 64-bit number under the user role, so pointer-sized values fit and the item's text
// is untouched.
int CComboBox::SetItemData(int index, UINT_PTR data)
{
    auto* c = as<QComboBox>(this);
    if (!c || index < 0 || index >= c->count())
        return CB_ERR;
    c->setItemData(index, QVariant::fromValue<qulonglong>(data), Qt::UserRole);
    return 0;
}

// An item that never got data reads as 0. The error value is CB_ERR cast to unsigned, so a stored
// number equal to it would look like a failure.
UINT_PTR CComboBox::GetItemData(int index) const
{
    auto* c = as<QComboBox>(this);
    if (!c || index < 0 || index >= c->count())
        return static_cast<UINT_PTR>(CB_ERR);
    return static_cast<UINT_PTR>(c->itemData(index, Qt::UserRole).toULongLong());
}

void CComboBox::LimitText(int maxChars)
{
    // Only an editable combo box has a line edit to limit.
    if (auto* c = as<QComboBox>(this); c && c->lineEdit())
        c->lineEdit()->setMaxLength(maxChars > 0 ? maxChars : 32767);
}

// --- CListBox

void CListBox::ResetContent()
{
    if (auto* l = as<QListWidget>(this)) {
        QSignalBlocker block(l);
        l->clear();
    }
}

// Works like its combo box counterpart: the sorted position comes from a search over the present
// items, which must be in order.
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

// Negative indexes append, an index past the count is refused, and the sort flag is not looked at.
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
    // takeItem removes the row and hands the item to the caller, so without the delete it would
    // leak.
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
    // In single selection the current row may be one that is not selected, for instance after
    // SetCaretIndex, so the selected item is what counts. In the other modes the answer is the row
    // with the caret, selected or not.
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
    // An index outside the list means "select nothing": both the selection and the current row are
    // cleared, and LB_ERR is returned.
    if (index < 0 || index >= l->count()) {
        l->clearSelection();
        l->setCurrentRow(-1);
        return index == -1 ? LB_ERR : LB_ERR;
    }
    // ClearAndSelect drops earlier selected rows, so one row remains selected in multiple
    // selection too.
    l->setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
    return index;
}

// On failure `text` keeps its old value; otherwise the result is its length, which may be 0.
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

// Changes nothing when no item begins with the text; otherwise it selects through SetCurSel and so
// sends no notification.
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
    // A negative index stands for all rows, so SetSel(-1, TRUE) selects the whole list. The
    // blocked signals cover the complete loop.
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

// Fills the array with selected rows from the top down and stops at maxItems. The result is the
// number written, which can be less than GetSelCount, so that is the count to size the array by.
int CListBox::GetSelItems(int maxItems, int* items) const
{
    auto* l = as<QListWidget>(this);
    if (!l || !items)
        return LB_ERR;
    int n = 0;
    for (int i = 0; i < l->count() && n < maxItems; ++i)
        if (l->item(i)->isSelected())
            items[n++] = i;
    return n;
}

int CListBox::GetCaretIndex() const
{
    auto* l = as<QListWidget>(this);
    // Qt reports -1 when no row is current; this is given as 0, also for an empty list.
    return l ? std::max(0, l->currentRow()) : LB_ERR;
}

int CListBox::SetCaretIndex(int index)
{
    auto* l = as<QListWidget>(this);
    if (!l || index < 0 || index >= l->count())
        return LB_ERR;
    QSignalBlocker block(l);
    // NoUpdate moves the caret and leaves the selection alone, in contrast to SetCurSel.
    l->setCurrentRow(index, QItemSelectionModel::NoUpdate);
    return 0;
}

int CListBox::GetTopIndex() const
{
    auto* l = as<QListWidget>(this);
    if (!l)
        return LB_ERR;
    // Asks for the item just inside the view's top left corner; with no item there, as in an empty
    // list, the answer is 0.
    QListWidgetItem* top = l->itemAt(2, 2);
    return top ? l->row(top) : 0;
}

int CListBox::SetTopIndex(int index)
{
    auto* l = as<QListWidget>(this);
    if (!l || index < 0 || index >= l->count())
        return LB_ERR;
    // Qt scrolls no further than its scroll range, so a row near the end may not reach the top.
    l->scrollToItem(l->item(index), QAbstractItemView::PositionAtTop);
    return 0;
}

int CListBox::SetItemData(int index, UINT_PTR data)
{
    auto* l = as<QListWidget>(this);
    if (!l || index < 0 || index >= l->count())
        return LB_ERR;
    l->item(index)->setData(Qt::UserRole, QVariant::fromValue<qulonglong>(data));
    return 0;
}

UINT_PTR CListBox::GetItemData(int index) const
{
    auto* l = as<QListWidget>(this);
    if (!l || index < 0 || index >= l->count())
        return static_cast<UINT_PTR>(LB_ERR);
    return static_cast<UINT_PTR>(l->item(index)->data(Qt::UserRole).toULongLong());
}

// --- CProgressCtrl

void CProgressCtrl::SetRange32(int lower, int upper)
{
    // An upper end below the lower one collapses the range: 10 and 5 become 10 to 10.
    if (auto* p = as<QProgressBar>(this))
        p->setRange(lower, std::max(lower, upper));
}

int CProgressCtrl::SetPos(int pos)
{
    auto* p = as<QProgressBar>(this);
    if (!p)
        return 0;
    int previous = p->value();
    // Clamped first because QProgressBar ignores a value outside its range instead of moving to
    // the nearest end.
    p->setValue(std::clamp(pos, p->minimum(), p->maximum()));
    return previous;
}

int CProgressCtrl::GetPos() const
{
    auto* p = as<QProgressBar>(this);
    return p ? p->value() : 0;
}

// Stops at the ends through SetPos: at 95 of 0 to 100, a delta of 10 gives 100. The result is the
// position before the move.
int CProgressCtrl::OffsetPos(int delta) { return SetPos(GetPos() + delta); }

int CProgressCtrl::SetStep(int step)
{
    auto* p = as<QProgressBar>(this);
    if (!p)
        return 0;
    // Until a step is set it counts as 10; StepIt uses the same fallback, and the two must agree.
    int previous = p->property(kStepProperty).isValid() ? p->property(kStepProperty).toInt() : 10;
    p->setProperty(kStepProperty, step);
    return previous;
}

// Returns the position before the step. In a range of 0 to 100 with step 10, position 95 gives
// 105, which is past the end and becomes 0 + (105 - 100) = 5. Landing exactly on 100 does not
// wrap.
int CProgressCtrl::StepIt()
{
    auto* p = as<QProgressBar>(this);
    if (!p)
        return 0;
    int step = p->property(kStepProperty).isValid() ? p->property(kStepProperty).toInt() : 10;
    int previous = p->value();
    int next = previous + step;
    // The bar wraps to its start when it passes its end.
    if (next > p->maximum())
        next = p->minimum() + (next - p->maximum());
    p->setValue(next);
    return previous;
}

// --- Notifications

namespace {
// Right-button double clicks have no signal of their own.
class RightDoubleClickFilter : public QObject {
public:
    // The control is the parent, so the filter is destroyed along with it.
    RightDoubleClickFilter(QObject* parent, CWnd* owner) : QObject(parent), owner_(owner), alive_(owner->LifetimeContext()) {}
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonDblClick
            && static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
            auto* w = qobject_cast<QWidget*>(parent());
            // owner_ is a bare pointer and may be used only while alive_ is set; QPointer turns
            // null when the owner's context object is destroyed.
            if (w && alive_)
                owner_->OnControlNotify(w->property("veskCtrlId").toInt(), NM_RDBLCLK_CONTROL);
        }
        return false;
    }

private:
    CWnd* owner_;
    QPointer<QObject> alive_;
};
}  // namespace

void ConnectControlNotifications(QWidget* control, CWnd* owner)
{
    // Evaluated at each notification, so an id set or changed after connecting is still the one
    // reported.
    auto idOf = [control] { return control->property("veskCtrlId").toInt(); };
    // Notifications stop when the owner goes, even if the control lingers.
    QObject* ctx = owner->LifetimeContext();
    control->installEventFilter(new RightDoubleClickFilter(control, owner));
    if (auto* b = qobject_cast<QAbstractButton*>(control)) {
        QObject::connect(b, &QAbstractButton::clicked, ctx, [owner, idOf] { owner->OnControlNotify(idOf(), BN_CLICKED); });
    } else if (auto* e = qobject_cast<QLineEdit*>(control)) {
        // textChanged also fires when code sets the text, unlike the textEdited signal used for
        // combo boxes below. EN_UPDATE goes out before EN_CHANGE.
        QObject::connect(e, &QLineEdit::textChanged, ctx, [owner, idOf] {
            owner->OnControlNotify(idOf(), EN_UPDATE);
            owner->OnControlNotify(idOf(), EN_CHANGE);
        });
        // Qt also emits editingFinished on Return, so EN_KILLFOCUS can arrive while the field
        // keeps the focus.
        QObject::connect(e, &QLineEdit::editingFinished, ctx, [owner, idOf] { owner->OnControlNotify(idOf(), EN_KILLFOCUS); });
    } else if (auto* p = qobject_cast<QPlainTextEdit*>(control)) {
        QObject::connect(p, &QPlainTextEdit::textChanged, ctx, [owner, idOf] {
            owner->OnControlNotify(idOf(), EN_UPDATE);
            owner->OnControlNotify(idOf(), EN_CHANGE);
        });
    } else if (auto* c = qobject_cast<QComboBox*>(control)) {
        QObject::connect(c, &QComboBox::currentIndexChanged, ctx, [owner, idOf] { owner->OnControlNotify(idOf(), CBN_SELCHANGE); });
        if (c->lineEdit())
            QObject::connect(c->lineEdit(), &QLineEdit::textEdited, ctx, [owner, idOf] { owner->OnControlNotify(idOf(), CBN_EDITCHANGE); });
    } else if (auto* l = qobject_cast<QListWidget*>(control)) {
        QObject::connect(l, &QListWidget::itemSelectionChanged, ctx, [owner, idOf] { owner->OnControlNotify(idOf(), LBN_SELCHANGE); });
        QObject::connect(l, &QListWidget::itemDoubleClicked, ctx, [owner, idOf] { owner->OnControlNotify(idOf(), LBN_DBLCLK); });
    }
}

}  // namespace vesk
