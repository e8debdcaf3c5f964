#include "platform/ui/Dialog.h"

#include <algorithm>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>

#include "platform/ui/DataExchange.h"
#include "platform/ui/DialogBuilder.h"
#include "platform/ui/DialogRunner.h"
#include "platform/ui/WidgetText.h"
#include "platform/ui/WinApp.h"

namespace vesk {

namespace {
// The dialog's window: Escape and the close box become Cancel, Enter the
// default button, and the dialog object decides when it ends.
class DialogWidget : public QDialog {
public:
    DialogWidget(QWidget* parent, CDialog* owner) : QDialog(parent), owner_(owner, this)
    {
        // A dialog's frame: a title and the close box, no room taken by sizing buttons.
        setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                       Qt::WindowCloseButtonHint);
    }
    void reject() override
    {
        if (CDialog* owner = owner_.get())
            owner->OnCancel();
    }
    void accept() override
    {
        if (CDialog* owner = owner_.get())
            owner->OnOK();
    }

private:
    // A destroyed dialog's window may linger until the loop deletes it.
    WndRef<CDialog> owner_;
};

struct DataExchangeFailure {};

// The width a dialog's frame needs to show its title whole: the window
// manager writes it in a bold title font between the window's icon and its
// close box, wider than the dialog font in which a template is laid out.
int TitleRoom(const QWidget* w)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    font.setBold(true);
    const int bar = w->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, w);
    // The icon, the close box and the margins beside the text.
    return QFontMetrics(font).horizontalAdvance(w->windowTitle()) + 3 * bar;
}
}  // namespace

void CDataExchange::Fail()
{
    if (CWnd* w = m_pDlgWnd && !m_bQuiet ? m_pDlgWnd->GetDlgItem(m_idLastControl) : nullptr) {
        w->SetFocus();
        if (auto* e = qobject_cast<QLineEdit*>(w->GetWidget()))
            e->selectAll();
    }
    throw DataExchangeFailure{};
}

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd) : templateId_(nIDTemplate), parent_(pParentWnd) {}

CDialog::~CDialog() = default;

bool CDialog::BuildWindow(QWidget* parentWidget, bool asPage)
{
    template_ = FindDialogResource(templateId_);
    if (!template_)
        return false;
    QWidget* w = asPage ? new QWidget(parentWidget) : new DialogWidget(parentWidget, this);
    if (!asPage)
        w->setWindowTitle(QString::fromStdString(template_->caption));
    Attach(w, true);
    units_ = BuildDialogControls(w, *template_, this);
    if (!asPage) {
        // Widened for its title, the dialog keeps its controls in the middle.
        const int width = std::max(w->width(), TitleRoom(w));
        if (const int extra = width - w->width(); extra > 0)
            for (QWidget* c : w->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                c->move(c->x() + extra / 2, c->y());
        w->setFixedSize(width, w->height());
    }
    return true;
}

int CDialog::DoModal()
{
    EnsureUiApplication();
    QWidget* parentWidget = parent_ ? parent_->GetWidget() : nullptr;
    if (!parentWidget)
        if (CWnd* main = AfxGetMainWnd())
            parentWidget = main->GetWidget();
    if (!BuildWindow(parentWidget, false))
        return -1;
    ModalLoopScope modal;
    modal_ = true;
    ended_ = false;
    result_ = IDCANCEL;
    auto* dialog = static_cast<QDialog*>(GetWidget());
    dialog->setModal(true);
    if (OnInitDialog() && !ended_) {
        // Focus to the first control that takes it, as a dialog opens.
        for (QWidget* c : dialog->findChildren<QWidget*>())
            if (c->isEnabled() && !c->isHidden() && (c->focusPolicy() & Qt::TabFocus)) {
                c->setFocus();
                break;
            }
    }
    if (!ended_) {
        if (DialogRunner* runner = DialogRunner::Active()) {
            dialog->show();
            dialog->activateWindow();
            runner->RunDialog(*this);
        }
        else
            dialog->exec();
    }
    modal_ = false;
    const int result = result_;
    if (IsWindow()) {
        QWidget* w = Detach();
        delete w;
    }
    return result;
}

BOOL CDialog::Create(UINT nIDTemplate, CWnd* pParentWnd)
{
    EnsureUiApplication();
    templateId_ = nIDTemplate;
    if (pParentWnd)
        parent_ = pParentWnd;
    if (!BuildWindow(parent_ ? parent_->GetWidget() : nullptr, false))
        return FALSE;
    ended_ = false;
    OnInitDialog();
    return TRUE;
}

BOOL CDialog::OnInitDialog()
{
    UpdateData(FALSE);
    return TRUE;
}

BOOL CDialog::UpdateData(BOOL bSaveAndValidate) { return Exchange(bSaveAndValidate, false); }

BOOL CDialog::ReadDataQuietly() { return Exchange(TRUE, true); }

BOOL CDialog::Exchange(BOOL bSaveAndValidate, bool quiet)
{
    if (!IsWindow())
        return FALSE;
    CDataExchange dx(this, bSaveAndValidate);
    dx.m_bQuiet = quiet;
    try {
        DoDataExchange(&dx);
    } catch (const DataExchangeFailure&) {
        return FALSE;
    }
    return TRUE;
}

void CDialog::OnOK()
{
    if (!UpdateData(TRUE))
        return;  // the refused field has its message and the focus
    EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

void CDialog::EndDialog(int nResult)
{
    result_ = nResult;
    ended_ = true;
    if (auto* d = qobject_cast<QDialog*>(GetWidget())) {
        if (modal_)
            d->QDialog::done(nResult);
        else
            d->hide();
    }
}

BOOL CDialog::OnControlNotify(int id, int code)
{
    if (CWnd::OnControlNotify(id, code))
        return TRUE;
    if (code != BN_CLICKED)
        return FALSE;
    if (id == IDOK) {
        OnOK();
        return TRUE;
    }
    if (id == IDCANCEL) {
        OnCancel();
        return TRUE;
    }
    return OnCmdMsg(static_cast<UINT>(id), CN_COMMAND, nullptr);
}

std::vector<int> CDialog::RadioGroup(int firstId) const
{
    return template_ ? RadioGroupOf(*template_, firstId) : std::vector<int>{};
}

void CDialog::SetDefID(int id)
{
    if (!IsWindow())
        return;
    for (QPushButton* b : GetWidget()->findChildren<QPushButton*>())
        b->setDefault(b->property("veskCtrlId").toInt() == id);
}

int CDialog::GetDefID() const
{
    if (!IsWindow())
        return 0;
    for (QPushButton* b : GetWidget()->findChildren<QPushButton*>())
        if (b->isDefault())
            return b->property("veskCtrlId").toInt();
    return 0;
}

void CDialog::GotoDlgCtrl(CWnd* control)
{
    if (!control || !control->GetWidget())
        return;
    control->SetFocus();
    if (auto* e = qobject_cast<QLineEdit*>(control->GetWidget()))
        e->selectAll();
}

BOOL CDialog::SubclassDlgItem(CWnd& wnd, UINT id, CWnd* parent)
{
    CWnd* item = parent ? parent->GetDlgItem(static_cast<int>(id)) : nullptr;
    if (!item || item == &wnd)
        return FALSE;
    QWidget* w = item->GetWidget();
    // The lasting wrapper steps aside for the window object that takes over.
    item->Detach();
    wnd.Attach(w, false);
    return TRUE;
}

}  // namespace vesk
