/*
 * Runs a QDialog as a reusable modal form. ShowModal clears the result, puts the key preview
 * filter on the dialog and its widgets, and then either enters the dialog's own loop or, when a
 * TFormRunner is active, lets the next script act as the user. Both ways end through Close, which
 * stores the result that ShowModal answers.
 */
#include "platform/components/Form.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QScreen>
#include <QVBoxLayout>

#include "platform/components/KeyTranslation.h"
#include "platform/ui/WidgetText.h"
#include "platform/ui/WinApp.h"

namespace vesk {

TScreenSize ScreenSize()
{
    EnsureComponentToolkit();
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a screen a fixed size is answered, so that centring still has numbers to work with.
    if (!screen)
        return {800, 600};
    const QRect r = screen->geometry();
    return {r.width(), r.height()};
}

// Key preview: the form's handlers see every key of its widgets first.
class TPreviewFilter : public QObject {
public:
    explicit TPreviewFilter(TForm& form) : form_(form) {}
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
            // One look per key: the filter sits on the dialog and on its children,
            // and an unused key travels from the child to the dialog.
            if (event == last_)
                return false;
            last_ = event;
            auto* key = static_cast<QKeyEvent*>(event);
            const unsigned short vk = ComponentKeyOf(*key);
            const TShiftState shift = ShiftStateOf(*key);
            // A key without a component code goes on, unseen by the form.
            if (vk == 0)
                return false;
            return event->type() == QEvent::KeyPress ? form_.FormKeyDown(vk, shift) : form_.FormKeyUp(vk, shift);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    TForm& form_;
    QEvent* last_ = nullptr;
};

TForm::TForm(const CString& name, const CString& caption) : name_(name)
{
    EnsureComponentToolkit();
    dialog_ = new QDialog;
    dialog_->setWindowTitle(ToQt(caption));
    dialog_->setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    // The dialog owns this layout, and SetContent reaches it through layout().
    new QVBoxLayout(dialog_);
    dialog_->layout()->setContentsMargins(0, 0, 0, 0);
    preview_ = std::make_unique<TPreviewFilter>(*this);
    QObject::connect(dialog_, &QDialog::finished, [this](int) { showing_ = false; });
}

TForm::~TForm()
{
    // After the toolkit has gone (a library unloaded at exit) its widgets are gone too.
    if (QCoreApplication::instance()) {
        // The connected lambda holds this form's address, so it is cut off before the dialog goes.
        QObject::disconnect(dialog_, nullptr, nullptr, nullptr);
        delete dialog_;
    }
}

CString TForm::Caption() const { return FromQt(dialog_->windowTitle()); }
void TForm::SetContent(TControl& content) { dialog_->layout()->addWidget(content.Widget()); }
void TForm::SetClientSize(int width, int height) { dialog_->resize(width, height); }
void TForm::SetMinimumSize(int width, int height) { dialog_->setMinimumSize(width, height); }
void TForm::SetFixedSize(int width, int height) { dialog_->setFixedSize(width, height); }
int TForm::Left() const { return dialog_->x(); }
int TForm::Top() const { return dialog_->y(); }
int TForm::Width() const { return dialog_->width(); }
int TForm::Height() const { return dialog_->height(); }
void TForm::SetBounds(int left, int top, int width, int height)
{
    dialog_->move(left, top);
    dialog_->resize(width, height);
}

void TForm::CentreOnScreen()
{
    const TScreenSize s = ScreenSize();
    // A form 400 wide on a screen 1920 wide gets left 760; one wider than the screen gets a
    // negative left.
    dialog_->move((s.width - Width()) / 2, (s.height - Height()) / 2);
}

int TForm::ShowModal()
{
    // The form is reused, so an mrOk from the previous run would otherwise pass for the answer to
    // this one.
    result_ = mrNone;
    dialog_->installEventFilter(preview_.get());
    // The widgets are looked up at each run, so those added since the last one are covered too. Qt
    // calls the filter installed last first, which puts the preview ahead of the key filter that
    // each control installed in its constructor.
    for (QWidget* w : dialog_->findChildren<QWidget*>()) {
        w->removeEventFilter(preview_.get());
        w->installEventFilter(preview_.get());
    }
    showing_ = true;
    ModalLoopScope modal;
    if (TFormRunner* runner = TFormRunner::Active()) {
        FormActivate();
        result_ = runner->Run(*this);
    } else {
        if (maximized_)
            dialog_->setWindowState(dialog_->windowState() | Qt::WindowMaximized);
        dialog_->show();
        FormActivate();
        dialog_->exec();
        // Remembers how the user left the window, for Maximized() and for the next run.
        maximized_ = dialog_->isMaximized();
        // Still mrNone means the loop ended without Close, for instance by Escape or the title
        // bar.
        if (result_ == mrNone)
            result_ = mrCancel;
    }
    dialog_->hide();
    showing_ = false;
    return result_;
}

void TForm::Close(int result)
{
    result_ = result;
    // In a scripted run the dialog is normally not visible, and storing the result is enough. In a
    // real run done() ends the loop that ShowModal waits in.
    if (dialog_->isVisible())
        dialog_->done(result);
    showing_ = false;
}

void TForm::Repaint() { dialog_->update(); }

namespace {
TFormRunner*& activeRunner()
{
    static TFormRunner* r = nullptr;
    return r;
}
}  // namespace

// Runners nest: the newest is active and gives way to the former one when destroyed, so they must
// go in reverse order of creation.
TFormRunner::TFormRunner() : previous_(activeRunner()) { activeRunner() = this; }
TFormRunner::~TFormRunner() { activeRunner() = previous_; }
TFormRunner* TFormRunner::Active() { return activeRunner(); }

TFormRunner& TFormRunner::OnForm(const CString& name, Script script)
{
    scripts_.emplace_back(name, std::move(script));
    return *this;
}

int TFormRunner::Run(TForm& form)
{
    ran_.push_back(form.Name().str());
    // Scripts are used strictly in order. With scripts for A and then B, showing B first records a
    // problem and cancels B, while A's script stays at the front.
    if (scripts_.empty() || (!scripts_.front().first.IsEmpty() && scripts_.front().first != form.Name())) {
        problems_.push_back("no script for " + form.Name().str());
        return mrCancel;
    }
    // Taken off the queue before it runs, because a script may open another form, which then needs
    // its own script at the front.
    Script script = std::move(scripts_.front().second);
    scripts_.pop_front();
    script(form);
    // ShowModal set the result to mrNone before this call, so finding it unchanged means that
    // Close was not called.
    if (form.ModalResult() == mrNone) {
        problems_.push_back("left open: " + form.Name().str());
        return mrCancel;
    }
    return form.ModalResult();
}

}  // namespace vesk
