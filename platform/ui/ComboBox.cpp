/*
 * Drives a QComboBox through the list and selection calls of CComboBox. The methods fetch the
 * widget afresh and report failure, or do nothing, when the window has no combo box behind it.
 * Changes to the items or the selection are made with the widget's signals blocked, so code that
 * fills a box does not set off its change signals. Where Qt would pick an item by itself, after an
 * insert or a delete, the selection is put back to none.
 */
#include "platform/ui/ComboBox.h"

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
#include "platform/ui/WinApp.h"

namespace vesk {

using namespace controls;

namespace {
// The list's showing and hiding wake the application's idle work, whichever
// way the list closes (a choice, Escape, a click elsewhere, the program).
class DropDownComboBox : public QComboBox {
public:
    explicit DropDownComboBox(QWidget* parent) : QComboBox(parent)
    {
        // view() gives the list, and its window() is the popup that holds it; that popup gets the
        // Show and Hide events watched below.
        QWidget* list = view()->window();
        list->setProperty(kIdleUnderPopupProperty, true);
        list->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Show || e->type() == QEvent::Hide)
            if (CWinApp* app = AfxGetApp())
                app->NoteMessage(MessageKind::Other);
        return QComboBox::eventFilter(o, e);
    }
};
}  // namespace

QComboBox* MakeComboBoxWidget(QWidget* parent) { return new DropDownComboBox(parent); }

void CComboBox::ResetContent()
{
    if (auto* c = as<QComboBox>(this)) {
        QSignalBlocker block(c);
        c->clear();
        c->setCurrentIndex(-1);
    }
}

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

int CComboBox::InsertString(int index, const CString& text)
{
    auto* c = as<QComboBox>(this);
    // With three items, index 3 appends and 4 is refused; a negative index appends too.
    if (!c || index > c->count())
        return CB_ERR;
    if (index < 0)
        index = c->count();
    QSignalBlocker block(c);
    int current = c->currentIndex();
    c->insertItem(index, ToQt(text));
    // Inserting into an empty box must not select the new item.
    if (current < 0)
        c->setCurrentIndex(-1);
    return index;
}

int CComboBox::DeleteString(int index)
{
    auto* c = as<QComboBox>(this);
    if (!c || index < 0 || index >= c->count())
        return CB_ERR;
    QSignalBlocker block(c);
    // Read before the removal, since Qt moves the current index as the item goes.
    const bool wasCurrent = c->currentIndex() == index;
    c->removeItem(index);
    // The toolkit would select a neighbour instead.
    if (wasCurrent)
        c->setCurrentIndex(-1);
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
    // -1 lands here as well, so clearing the selection returns CB_ERR just like a bad index.
    if (index < 0 || index >= c->count()) {
        c->setCurrentIndex(-1);
        if (c->isEditable())
            c->setEditText(QString());
        return CB_ERR;
    }
    c->setCurrentIndex(index);
    return index;
}

int CComboBox::GetLBText(int index, CString& text) const
{
    auto* c = as<QComboBox>(this);
    if (!c || index < 0 || index >= c->count())
        return CB_ERR;
    text = FromQt(c->itemText(index));
    return text.GetLength();
}

// Gives an empty string for a bad index, the same as for an item without text; the two-argument
// form tells them apart.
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

// Goes by prefix, not whole text, and leaves the selection alone when nothing matches.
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

int CComboBox::SetItemData(int index, UINT_PTR data)
{
    auto* c = as<QComboBox>(this);
    if (!c || index < 0 || index >= c->count())
        return CB_ERR;
    c->setItemData(index, QVariant::fromValue<qulonglong>(data), Qt::UserRole);
    return 0;
}

// An item that was given no data reads as 0; a bad index reads as CB_ERR cast to UINT_PTR, so the
// caller must compare in that type.
UINT_PTR CComboBox::GetItemData(int index) const
{
    auto* c = as<QComboBox>(this);
    if (!c || index < 0 || index >= c->count())
        return static_cast<UINT_PTR>(CB_ERR);
    return static_cast<UINT_PTR>(c->itemData(index, Qt::UserRole).toULongLong());
}

// Affects editable boxes only, as others have no line edit. Zero or less sets 32767, QLineEdit's
// default limit.
void CComboBox::LimitText(int maxChars)
{
    if (auto* c = as<QComboBox>(this); c && c->lineEdit())
        c->lineEdit()->setMaxLength(maxChars > 0 ? maxChars : 32767);
}

}  // namespace vesk
