#include "platform/ui/MessageBoxes.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QMargins>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <algorithm>
#include <optional>
#include <vector>

#include "platform/ui/WidgetText.h"
#include "platform/ui/WinApp.h"
#include "platform/ui/Wnd.h"

namespace vesk {

namespace {
QString LabelOf(int answer)
{
    switch (answer) {
    // OK and Cancel answer Enter and Escape; the others their letter, with
    // or without Alt.
    case IDOK: return QStringLiteral("OK");
    case IDCANCEL: return QStringLiteral("Annuleren");
    case IDABORT: return QStringLiteral("&Afbreken");
    case IDRETRY: return QStringLiteral("&Opnieuw");
    case IDIGNORE: return QStringLiteral("&Negeren");
    case IDYES: return QStringLiteral("&Ja");
    case IDNO: return QStringLiteral("&Nee");
    default: return QString::number(answer);
    }
}
// A text taller than the screen scrolls inside the box, so that the box and
// its buttons stay in sight.
void FitToScreen(QMessageBox& box)
{
    auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    QScreen* screen = box.screen() ? box.screen() : QApplication::primaryScreen();
    if (!label || !grid || !screen)
        return;
    const int room = screen->availableGeometry().height() * 2 / 3;
    if (label->sizeHint().height() <= room)
        return;
    int row = 0, column = 0, rows = 1, columns = 1;
    grid->getItemPosition(grid->indexOf(label), &row, &column, &rows, &columns);
    grid->removeWidget(label);
    auto* scroll = new QScrollArea(&box);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setWidget(label);
    scroll->setFixedHeight(room);
    scroll->setMinimumWidth(label->sizeHint().width() + scroll->verticalScrollBar()->sizeHint().width());
    grid->addWidget(scroll, row, column, rows, columns);
}
// The frame the window manager put around a window, as far as the toolkit
// knows it: empty before the window is framed, and nothing when what it
// read does not hold the window (read while the manager was still framing
// it), or is not a frame: a late report of the size the window was created
// with leaves the frame's size from before, and the difference is no border.
std::optional<QMargins> FrameOf(const QWidget& w)
{
    const QRect f = w.frameGeometry(), g = w.geometry();
    const QMargins m(g.left() - f.left(), g.top() - f.top(), f.right() - g.right(), f.bottom() - g.bottom());
    if (m.left() < 0 || m.top() < 0 || m.right() < 0 || m.bottom() < 0 || m.left() != m.right())
        return std::nullopt;
    return m;
}

// The window a box belongs to: the innermost modal window in sight (the
// dialog the user works in), else the active window, else the main window.
// The active window alone is not enough: right after a dialog closed, it
// still names that dialog, or none, until the window manager has given the
// focus back; the modal windows the toolkit keeps itself.
CWnd* g_boxOwner = nullptr;

QWidget* OwnerOfBox()
{
    if (QWidget* modal = QApplication::activeModalWidget(); modal && modal->isVisible() && !modal->isMinimized())
        return modal->window();
    if (g_boxOwner && g_boxOwner->GetWidget())
        return g_boxOwner->GetWidget()->window();
    for (QWidget* w : {QApplication::activeModalWidget(), QApplication::activeWindow()})
        if (w && w->isVisible() && !w->isMinimized())
            return w->window();
    CWnd* main = AfxGetMainWnd();
    return main ? main->GetWidget() : nullptr;
}

// A window the manager draws no frame around.
bool FramelessOf(const QWidget& w)
{
    return w.windowFlags().testFlag(Qt::FramelessWindowHint) || w.isFullScreen();
}

// Keeps a box centred on its owner window (the screen when it has none) while
// the owner settles: a window manager may still be placing or maximising the
// owner when the box comes up, and some place a new window where they like.
// The box's own frame is known only once the manager has framed it, after it
// was placed: until then it is taken to be the owner's, a dialog's frame of
// the same manager, and the box is centred again once it is on the screen.
class CentreOnOwner : public QObject {
public:
    CentreOnOwner(QWidget* box, QWidget* owner) : QObject(box), box_(box), owner_(owner ? owner->window() : nullptr)
    {
        box_->installEventFilter(this);
        if (owner_)
            owner_->installEventFilter(this);
    }

    void Centre()
    {
        QScreen* screen = owner_ ? owner_->screen() : box_->screen();
        if (!screen)
            screen = QApplication::primaryScreen();
        const QRect area = screen ? screen->availableGeometry() : QRect();
        const bool besideOwner = owner_ && owner_->isVisible() && !owner_->isMinimized();
        QMargins ownerFrame = besideOwner ? FrameOf(*owner_).value_or(QMargins()) : QMargins();
        QMargins frame = FrameOf(*box_).value_or(QMargins());
        // A frame the toolkit never learnt reads as none: the box's before the
        // manager framed it, and an owner's whose frame was read while the
        // manager was still framing it at its own start (that reading is
        // kept). Both are dialogs of one manager, so the known frame serves both.
        if (frame.isNull())
            frame = ownerFrame;
        else if (ownerFrame.isNull() && besideOwner && !FramelessOf(*owner_))
            ownerFrame = frame;
        const QRect around = besideOwner ? owner_->geometry().marginsAdded(ownerFrame) : area;
        QRect r = box_->geometry().marginsAdded(frame);
        r.moveCenter(around.center());
        // Never off the screen: the title and the buttons stay in reach.
        if (!area.isEmpty()) {
            r.moveLeft(std::max(area.left(), std::min(r.left(), area.right() - r.width() + 1)));
            r.moveTop(std::max(area.top(), std::min(r.top(), area.bottom() - r.height() + 1)));
        }
        // Moved by how far its window is from its place: the frame the toolkit
        // takes the box to have, and so its position, may still be wrong.
        asked_ = r.topLeft() + QPoint(frame.left(), frame.top());
        askedFrame_ = QPoint(frame.left(), frame.top());
        Remember(asked_);
        Remember(asked_ - askedFrame_);
        const QPoint by = asked_ - box_->geometry().topLeft();
        if (!by.isNull())
            box_->move(box_->pos() + by);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type t = event->type();
        if (watched == box_ && t == QEvent::Show) {
            shown_ = false;
            placed_ = false;
            Centre();
            // The box settles its own size in its show handling, after this filter.
            QTimer::singleShot(0, this, [this] { Centre(); });
        } else if (watched == box_ && t == QEvent::Paint && !shown_) {
            // On the screen: the window manager has placed and framed it.
            shown_ = true;
            QTimer::singleShot(0, this, [this] { Centre(); });
        } else if (watched == box_ && t == QEvent::Resize && box_->isVisible()) {
            Centre();
        } else if (watched == box_ && t == QEvent::Move && event->spontaneous() && box_->isVisible() &&
                   (!placed_ || WasAsked(box_->geometry().topLeft()))) {
            // Moved by the window system before the user had the box (the
            // manager placing it its own way), or said to be at a place asked
            // before, or where the frame's corner of such a place belongs: a
            // late report the window system had on its way (under load, after
            // the box was activated), or a place the manager worked out before
            // it had framed the box. A user's drag ends anywhere but there.
            // Asked again, the manager puts the box where asked and tells
            // where it really is.
            QTimer::singleShot(0, this, [this] { Centre(); });
        } else if (watched == box_ && t == QEvent::WindowActivate && !placed_) {
            // The user has the box from now on and may move it where he likes;
            // the manager has framed and placed it by now: once more with
            // what it says.
            placed_ = true;
            QTimer::singleShot(0, this, [this] { Centre(); });
        } else if (watched == owner_ && (t == QEvent::Move || t == QEvent::Resize || t == QEvent::WindowStateChange) &&
                 box_->isVisible())
            Centre();
        return false;
    }

private:
    void Remember(QPoint p)
    {
        if (WasAsked(p))
            return;
        // A box is asked a handful of times; the oldest give way.
        if (askedBefore_.size() == 16)
            askedBefore_.erase(askedBefore_.begin());
        askedBefore_.push_back(p);
    }
    bool WasAsked(QPoint p) const { return std::find(askedBefore_.begin(), askedBefore_.end(), p) != askedBefore_.end(); }

    QWidget* box_;
    QPointer<QWidget> owner_;
    bool shown_ = false;
    // Activated once: moves of the box are the user's.
    bool placed_ = false;
    // Where the box's window was asked to go, and its frame's offset then.
    QPoint asked_;
    QPoint askedFrame_;
    // Every place asked, with and without the frame's offset.
    std::vector<QPoint> askedBefore_;
};
}  // namespace

MessageBoxOwnerScope::MessageBoxOwnerScope(CWnd* owner) : previous_(g_boxOwner) { g_boxOwner = owner; }
MessageBoxOwnerScope::~MessageBoxOwnerScope() { g_boxOwner = previous_; }

int DismissAnswerOf(unsigned type)
{
    for (int b : ButtonsOf(type))
        if (b == IDCANCEL)
            return IDCANCEL;
    switch (type & MB_TYPEMASK) {
    case MB_YESNO: return IDNO;
    case MB_ABORTRETRYIGNORE: return IDABORT;
    default: return IDOK;
    }
}

int ShowMessageBox(CWnd*, const CString& text, const CString& caption, UINT type)
{
    ModalLoopScope modal;
    return messageBoxService().Show(text, caption.IsEmpty() ? GetMessageBoxCaption() : caption, type);
}

int QtMessageBoxService::Show(const CString& text, const CString& caption, unsigned type)
{
    EnsureUiApplication();
    // Idle work must not run inside the box's own loop.
    ModalLoopScope modal;
    // A closed window is hidden and deleted later: OwnerOfBox takes only one in sight.
    QWidget* parent = OwnerOfBox();
    // On the heap: an owner deleted while the box is up takes the box with it.
    QPointer<QMessageBox> owned = new QMessageBox(parent);
    QMessageBox& box = *owned;
    box.setWindowTitle(ToQt(caption.IsEmpty() ? GetMessageBoxCaption() : caption));
    box.setText(ToQt(text));
    switch (type & MB_ICONMASK) {
    case MB_ICONSTOP: box.setIcon(QMessageBox::Critical); break;
    case MB_ICONQUESTION: box.setIcon(QMessageBox::Question); break;
    case MB_ICONEXCLAMATION: box.setIcon(QMessageBox::Warning); break;
    case MB_ICONINFORMATION: box.setIcon(QMessageBox::Information); break;
    default: box.setIcon(QMessageBox::NoIcon); break;
    }
    const int defaultAnswer = DefaultAnswer(type);
    const int escapeAnswer = DismissAnswerOf(type);
    std::vector<std::pair<QPushButton*, int>> buttons;
    for (int answer : ButtonsOf(type)) {
        auto role = answer == escapeAnswer ? QMessageBox::RejectRole : QMessageBox::AcceptRole;
        QPushButton* b = box.addButton(LabelOf(answer), role);
        buttons.emplace_back(b, answer);
        if (answer == defaultAnswer)
            box.setDefaultButton(b);
        if (answer == escapeAnswer)
            box.setEscapeButton(b);
    }
    FitToScreen(box);
    new CentreOnOwner(&box, parent);
    box.exec();
    if (!owned)
        return escapeAnswer;
    int result = escapeAnswer;
    for (auto& [b, answer] : buttons)
        if (box.clickedButton() == b)
            result = answer;
    delete owned;
    return result;
}

void InstallQtMessageBoxes()
{
    static QtMessageBoxService service;
    setMessageBoxService(&service);
}

}  // namespace vesk
