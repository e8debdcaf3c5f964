/*
 * Runs a modal tabbed dialog over pages that it points to but does not own. DoModal builds the Qt
 * window with one tab per page, opens the start page, runs the event loop or the active
 * DialogRunner, and takes the window down again. Buttons and the dialog's own accept and reject
 * lead to PressButton, which asks the pages before EndDialog records the result. Page windows are
 * made on first use by CreatePage, so applying, cancelling and detaching skip pages without one.
 * Pages must be added before DoModal, which builds the tabs from them; AddButton and
 * AddSideControl need the window and return null without it.
 */
#include "platform/ui/PropertySheet.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "platform/base/StringTable.h"
#include "platform/ui/DialogBuilder.h"
#include "platform/ui/DialogRunner.h"
#include "platform/ui/WidgetText.h"
#include "platform/ui/WinApp.h"

namespace vesk {

namespace {
// Qt's own accept and reject would close the dialog at once. Rerouted to PressButton, they leave
// it open when a page refuses.
class SheetWidget : public QDialog {
public:
    SheetWidget(QWidget* parent, CPropertySheet* sheet) : QDialog(parent), sheet_(sheet, this) {}
    void reject() override
    {
        if (CPropertySheet* sheet = sheet_.get())
            sheet->PressButton(PSBTN_CANCEL);
    }
    void accept() override
    {
        if (CPropertySheet* sheet = sheet_.get())
            sheet->PressButton(PSBTN_OK);
    }

private:
    // A destroyed sheet's window may linger until the loop deletes it.
    WndRef<CPropertySheet> sheet_;
};
}  // namespace

// --- CPropertySheet

CPropertySheet::CPropertySheet(const CString& caption, CWnd* pParentWnd, UINT iSelectPage)
    : caption_(caption), parent_(pParentWnd), selectAtStart_(static_cast<int>(iSelectPage))
{
}

CPropertySheet::~CPropertySheet()
{
    // Pages may live on after the sheet; clearing the back pointer keeps GetSheet from returning a
    // sheet that is gone.
    for (CPropertyPage* p : pages_)
        p->sheet_ = nullptr;
}

void CPropertySheet::AddPage(CPropertyPage* page)
{
    if (!page)
        return;
    page->sheet_ = this;
    pages_.push_back(page);
}

CPropertyPage* CPropertySheet::GetPage(int index) const
{
    return index >= 0 && index < GetPageCount() ? pages_[static_cast<size_t>(index)] : nullptr;
}

// Builds the page's window inside the empty holder widget of its tab, the first time it is needed;
// a later call finds the window and changes nothing. False for a bad index, before DoModal has
// made the tabs, or when the window cannot be built.
bool CPropertySheet::CreatePage(int index)
{
    CPropertyPage* page = GetPage(index);
    if (!page || !tabs_)
        return false;
    if (!page->IsWindow()) {
        auto* holder = tabs_->widget(index);
        if (!page->BuildWindow(holder, true))
            return false;
        page->GetWidget()->show();
        page->OnInitDialog();
        // Filling the fields is not a change by the user.
        page->modified_ = false;
        // Apply's state is worked out again, since this page's mark has just been cleared.
        PageModified();
    }
    return true;
}

BOOL CPropertySheet::SetActivePage(int index)
{
    if (index < 0 || index >= GetPageCount())
        return FALSE;
    // Without tabs there is nothing to leave or validate: the index is kept for DoModal to open
    // first.
    if (!tabs_) {
        selectAtStart_ = index;
        return TRUE;
    }
    // An active page whose window is still missing goes on, so that CreatePage gets another try.
    if (index == active_ && GetPage(index)->IsWindow())
        return TRUE;
    CPropertyPage* old = GetActivePage();
    if (old && old->IsWindow() && !old->OnKillActive())
        return FALSE;  // the page refused to be left
    // active_ changes after both the old page has agreed and the new one exists, so a failure
    // leaves the current page active.
    if (!CreatePage(index))
        return FALSE;
    active_ = index;
    // setCurrentIndex emits currentChanged before it returns; the flag stops DoModal's handler
    // from treating this move as a user's click.
    switching_ = true;
    tabs_->setCurrentIndex(index);
    switching_ = false;
    GetPage(index)->OnSetActive();
    return TRUE;
}

BOOL CPropertySheet::SetActivePage(CPropertyPage* page)
{
    for (int i = 0; i < GetPageCount(); ++i)
        if (pages_[static_cast<size_t>(i)] == page)
            return SetActivePage(i);
    return FALSE;
}

void CPropertySheet::PageModified()
{
    // Null outside DoModal, and during it when PSH_NOAPPLYNOW leaves the button out.
    if (apply_)
        apply_->setEnabled(IsApplyEnabled());
}

BOOL CPropertySheet::IsApplyEnabled() const
{
    for (CPropertyPage* p : pages_)
        if (p->IsModified())
            return TRUE;
    return FALSE;
}

BOOL CPropertySheet::ApplyPages(bool onlyModified)
{
    // Goes in tab order and stops at the first refusal. Pages before it stay applied, with their
    // marks cleared.
    for (CPropertyPage* p : pages_) {
        if (!p->IsWindow() || (onlyModified && !p->IsModified()))
            continue;
        if (!p->OnApply())
            return FALSE;
        p->modified_ = false;
    }
    PageModified();
    return TRUE;
}

BOOL CPropertySheet::PressButton(int button)
{
    // After the end, a further press must not apply or reset the pages a second time.
    if (ended_)
        return FALSE;
    CPropertyPage* page = GetActivePage();
    switch (button) {
    case PSBTN_OK:
        // Only the active page is validated here: the others were validated by SetActivePage when
        // they were left.
        if (page && page->IsWindow() && !page->OnKillActive())
            return FALSE;
        if (!ApplyPages(false))
            return FALSE;
        EndDialog(IDOK);
        return TRUE;
    case PSBTN_APPLYNOW:
        if (!IsApplyEnabled())
            return FALSE;
        if (page && page->IsWindow() && !page->OnKillActive())
            return FALSE;
        return ApplyPages(true);
    case PSBTN_CANCEL:
        // Two passes: every created page is asked before the first is reset, so a late refusal
        // leaves no page half cancelled.
        for (CPropertyPage* p : pages_)
            if (p->IsWindow() && !p->OnQueryCancel())
                return FALSE;
        for (CPropertyPage* p : pages_)
            if (p->IsWindow())
                p->OnReset();
        EndDialog(IDCANCEL);
        return TRUE;
    default:
        return FALSE;
    }
}

void CPropertySheet::EndDialog(int result)
{
    result_ = result;
    ended_ = true;
    // The qualified call goes straight to Qt's closing code. Before exec or show it ends nothing,
    // and DoModal looks at ended_ instead.
    if (auto* d = qobject_cast<QDialog*>(GetWidget()))
        d->QDialog::done(result);
}

CButton* CPropertySheet::AddButton(UINT id, const CString& text)
{
    QWidget* w = GetWidget();
    if (!w)
        return nullptr;
    auto* row = w->findChild<QHBoxLayout*>("veskButtonRow");
    if (!row)
        return nullptr;
    auto* b = new QPushButton(ToQt(text), w);
    // In a QDialog an auto-default button takes over Enter when it has the focus; switched off,
    // Enter stays with OK.
    b->setAutoDefault(false);
    b->setProperty("veskCtrlId", id);
    // Position 0 lies left of the stretch, so a later button stands before an earlier one: adding
    // A, then B gives B, A, stretch, OK.
    row->insertWidget(0, b);
    // Shown at once, also when added while the sheet is on screen.
    b->show();
    ConnectControlNotifications(b, this);
    return dynamic_cast<CButton*>(CWnd::FromHandle(b));
}

CWnd* CPropertySheet::AddSideControl(const DialogControl& control, int widthPixels)
{
    QWidget* w = GetWidget();
    if (!w)
        return nullptr;
    auto* row = w->findChild<QHBoxLayout*>("veskTabRow");
    if (!row)
        return nullptr;
    QWidget* c = CreateControlWidget(control, w, 0);
    c->setFixedWidth(widthPixels);
    if (control.style & WS_DISABLED)
        c->setEnabled(false);
    row->addWidget(c);
    if (!control.hidden)
        c->show();
    ConnectControlNotifications(c, this);
    return CWnd::FromHandle(c);
}

BOOL CPropertySheet::OnControlNotify(int id, int code)
{
    // Handlers mapped for the id go first, so a sheet can take over even OK or Cancel by returning
    // TRUE.
    if (CWnd::OnControlNotify(id, code))
        return TRUE;
    if (code != BN_CLICKED)
        return FALSE;
    if (id == IDOK)
        return PressButton(PSBTN_OK);
    if (id == IDCANCEL)
        return PressButton(PSBTN_CANCEL);
    if (id == ID_APPLY_NOW)
        return PressButton(PSBTN_APPLYNOW);
    return FALSE;
}

int CPropertySheet::DoModal()
{
    EnsureUiApplication();
    if (pages_.empty())
        return -1;
    QWidget* parentWidget = parent_ ? parent_->GetWidget() : nullptr;
    if (!parentWidget)
        if (CWnd* main = AfxGetMainWnd())
            parentWidget = main->GetWidget();
    auto* dialog = new SheetWidget(parentWidget, this);
    dialog->setWindowTitle(ToQt(caption_));
    Attach(dialog, true);
    auto* layout = new QVBoxLayout(dialog);
    tabs_ = new QTabWidget(dialog);
    auto* tabRow = new QHBoxLayout;
    tabRow->setObjectName("veskTabRow");
    tabRow->addWidget(tabs_, 1);
    layout->addLayout(tabRow);
    // Tabs are added in page order, which makes a tab's index equal its page's index; CreatePage
    // and the handler below rely on it.
    for (CPropertyPage* p : pages_)
        tabs_->addTab(new QWidget, ToQt(p->GetCaption()));
    auto* row = new QHBoxLayout;
    row->setObjectName("veskButtonRow");
    row->addStretch(1);
    const struct {
        int id;
        const char* text;
    } buttons[] = {{IDOK, "OK"}, {IDCANCEL, "Annuleren"}, {ID_APPLY_NOW, "&Toepassen"}};
    for (const auto& b : buttons) {
        if (b.id == ID_APPLY_NOW && (m_psh.dwFlags & PSH_NOAPPLYNOW))
            continue;
        auto* button = new QPushButton(QString::fromUtf8(b.text), dialog);
        button->setProperty("veskCtrlId", b.id);
        button->setAutoDefault(false);
        button->setDefault(b.id == IDOK);
        if (b.id == ID_APPLY_NOW) {
            apply_ = button;
            button->setEnabled(false);
        }
        row->addWidget(button);
        ConnectControlNotifications(button, this);
    }
    layout->addLayout(row);

    ModalLoopScope modal;
    ended_ = false;
    result_ = IDCANCEL;
    active_ = -1;
    // A start index out of range falls back to the first page: 5 with three pages opens page 0.
    const int first = selectAtStart_ >= 0 && selectAtStart_ < GetPageCount() ? selectAtStart_ : 0;
    CreatePage(first);
    active_ = first;
    // Done before the handler is connected, so the opening selection does not pass through
    // SetActivePage.
    tabs_->setCurrentIndex(first);
    GetPage(first)->OnSetActive();
    // A tab chosen by the user goes through the same checks as SetActivePage.
    QObject::connect(tabs_, &QTabWidget::currentChanged, LifetimeContext(), [this](int index) {
        // Qt has already moved the tab when this runs. On a refusal it is moved back to `from`,
        // with switching_ set so that the move back is not checked again.
        if (switching_ || index == active_)
            return;
        const int from = active_;
        if (!SetActivePage(index)) {
            switching_ = true;
            tabs_->setCurrentIndex(from);
            switching_ = false;
        }
    });
    // Pages of every size fit: the sheet takes the largest.
    QSize largest;
    // Templates are measured, not windows, as most pages may not exist yet. Width and height grow
    // separately: 300x100 and 200x250 pixels give 300x250, and a minimum of 308x282 below.
    for (int i = 0; i < GetPageCount(); ++i)
        if (const DialogTemplate* t = FindDialogResource(GetPage(i)->GetTemplateId())) {
            const DialogBaseUnits u = BaseUnitsOfFont(t->fontFace, t->fontPoints);
            largest = largest.expandedTo(QSize(DluToPixelsX(t->cx, u), DluToPixelsY(t->cy, u)));
        }
    tabs_->setMinimumSize(largest + QSize(8, 32));
    OnInitDialog();
    // OnInitDialog may already have called EndDialog; then no loop is started.
    if (!ended_) {
        if (DialogRunner* runner = DialogRunner::Active()) {
            dialog->show();
            runner->RunSheet(*this);
            // A runner that returns without ending the sheet counts as Cancel, without asking the
            // pages.
            if (!ended_)
                EndDialog(IDCANCEL);
        } else {
            dialog->exec();
        }
    }
    const int result = result_;
    // The pages' windows go with the sheet; the page objects stay with their owner.
    for (CPropertyPage* p : pages_)
        if (p->IsWindow())
            p->Detach();
    // Both widgets die with the dialog; null tells SetActivePage and PageModified that the sheet
    // is not running.
    tabs_ = nullptr;
    apply_ = nullptr;
    QWidget* w = Detach();
    delete w;
    return result;
}

}  // namespace vesk
