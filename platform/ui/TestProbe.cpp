/*
 * Lets an outside test see the running user interface through files. A timer looks for a request
 * file; when one appears, the visible widgets are walked and written out as tab-separated records,
 * one a line, and the request's sequence text heads the answer. Records cover widgets (W), title
 * bar buttons (T), menu and tool bar actions (A) and rows of item views (I), with places in screen
 * coordinates. All of it runs in the application's own event loop, so no locking is used.
 */
#include "platform/ui/TestProbe.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QSaveFile>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QTextStream>
#include <QTimer>
#include <QToolBar>
#include <QWidget>

#include <cstdlib>
#include <cxxabi.h>
#include <typeinfo>

#include "platform/ui/Wnd.h"

namespace vesk {

namespace {

// Tabs separate fields and line ends separate records, so either one inside a text would shift
// what the reader sees. Each becomes one space, which keeps the text's length.
QString Clean(QString s)
{
    s.replace(QLatin1Char('\t'), QLatin1Char(' '));
    s.replace(QLatin1Char('\n'), QLatin1Char(' '));
    s.replace(QLatin1Char('\r'), QLatin1Char(' '));
    return s;
}

// Gives the text as the widget holds it, so a button's '&' for its shortcut letter stays in. Other
// kinds of widgets give an empty text.
QString TextOf(const QWidget* w)
{
    if (auto* b = qobject_cast<const QAbstractButton*>(w))
        return b->text();
    if (auto* l = qobject_cast<const QLabel*>(w))
        return l->text();
    if (auto* c = qobject_cast<const QComboBox*>(w))
        return c->currentText();
    if (auto* e = qobject_cast<const QLineEdit*>(w))
        return e->text();
    return {};
}

// The title the user sees above the widget: its MDI child's, else its window's.
QString TitleOf(const QWidget* w)
{
    for (const QWidget* p = w; p; p = p->parentWidget()) {
        // A popup menu is a window of its own, so the walk ends there and gives the menu's title.
        if (auto* menu = qobject_cast<const QMenu*>(p); menu && p->isWindow())
            return menu->title();
        if (p->isWindow() || qobject_cast<const QMdiSubWindow*>(p))
            return p->windowTitle();
    }
    return {};
}

// The framework class of the window a widget stands for (a view's class), if any.
QString WndClassOf(const QWidget* w)
{
    if (!w->property("veskWnd").isValid())
        return {};
    const CWnd* wnd = CWnd::FromHandle(const_cast<QWidget*>(w));
    if (!wnd)
        return {};
    // Few windows declare a run-time class record; the C++ type names them all.
    int status = 0;
    // Returns a buffer from malloc, or null on failure. In that case the raw type name is
    // reported, and freeing null does nothing.
    char* name = abi::__cxa_demangle(typeid(*wnd).name(), nullptr, nullptr, &status);
    const QString result = QString::fromLatin1(status == 0 && name ? name : typeid(*wnd).name());
    std::free(name);
    return result;
}

// Writes one record of 17 fields. The rectangle must already be in screen coordinates; the widget
// is used for the title and the window fields, and for the framework class, which is filled only
// for kind 'W'. Empty fields are still written, so that each field keeps its position.
void Line(QTextStream& out, char kind, const QRect& r, const QString& cls, const QString& name, int id, const QString& flags,
          const QWidget* w, const QString& text)
{
    // The X window the item is drawn in, and where the program believes that
    // window is: a test compares it with the X server's answer before it
    // aims at the item, as the window manager may not have placed it yet.
    const QWidget* top = w->window();
    // The top-level window's area without the frame the window manager draws around it.
    const QRect place(top->mapToGlobal(QPoint(0, 0)), top->size());
    out << kind << '\t' << r.x() << '\t' << r.y() << '\t' << r.width() << '\t' << r.height() << '\t' << cls << '\t'
        << (kind == 'W' ? WndClassOf(w) : QString()) << '\t'
        << Clean(name) << '\t' << id << '\t' << flags << '\t' << Clean(TitleOf(w)) << '\t' << Clean(text) << '\t'
        << static_cast<qulonglong>(top->internalWinId()) << '\t' << place.x() << '\t' << place.y() << '\t' << place.width()
        << '\t' << place.height() << '\n';
}

// Gives "d" for a disabled action, "c" for a checked one, "dc" for both and an empty text for
// neither.
QString ActionFlags(const QAction* a)
{
    QString f;
    if (!a->isEnabled())
        f += QLatin1Char('d');
    if (a->isChecked())
        f += QLatin1Char('c');
    return f;
}

// A list view can show any column of its model, while for other views the first column stands for
// the row.
int ColumnOf(const QAbstractItemView* view)
{
    auto* list = qobject_cast<const QListView*>(view);
    return list ? list->modelColumn() : 0;
}

// The buttons a child window's title bar draws (or, maximised, the menu bar's
// corner controls): they are no widgets of their own.
void TitleButtons(QTextStream& out, QWidget* w)
{
    struct Button {
        QStyle::SubControl control;
        const char* name;
    };
    const QString cls = QString::fromLatin1(w->metaObject()->className());
    // A child that is not maximised draws its own title bar. The style is given the same kind of
    // option that a paint would use, so it can tell where each button lies.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(w); sub && !sub->isMaximized()) {
        QStyleOptionTitleBar opt;
        opt.initFrom(sub);
        opt.titleBarFlags = sub->windowFlags();
        opt.titleBarState = static_cast<int>(sub->windowState());
        opt.subControls = QStyle::SC_All;
        opt.rect = QRect(0, 0, sub->width(), sub->style()->pixelMetric(QStyle::PM_TitleBarHeight, &opt, sub));
        for (const Button& b : {Button{QStyle::SC_TitleBarCloseButton, "close"}, Button{QStyle::SC_TitleBarMaxButton, "maximize"},
                                Button{QStyle::SC_TitleBarMinButton, "minimize"}, Button{QStyle::SC_TitleBarNormalButton, "normal"}}) {
            // The style answers in the child's coordinates. With the child at (100, 50) on the
            // screen, a button at (276, 4) is written at (376, 54). A button without a usable
            // rectangle is left out.
            const QRect r = sub->style()->subControlRect(QStyle::CC_TitleBar, &opt, b.control, sub);
            if (r.isValid() && !r.isEmpty())
                Line(out, 'T', QRect(sub->mapToGlobal(r.topLeft()), r.size()), cls, QString(), 0, QString(), w,
                     QString::fromLatin1(b.name));
        }
    } else if (cls == QStringLiteral("QMdi::ControllerWidget")) {
        QStyleOptionComplex opt;
        opt.initFrom(w);
        opt.subControls = QStyle::SC_All;
        for (const Button& b : {Button{QStyle::SC_MdiCloseButton, "close"}, Button{QStyle::SC_MdiNormalButton, "normal"},
                                Button{QStyle::SC_MdiMinButton, "minimize"}}) {
            const QRect r = w->style()->subControlRect(QStyle::CC_MdiControls, &opt, b.control, w);
            if (r.isValid() && !r.isEmpty())
                Line(out, 'T', QRect(w->mapToGlobal(r.topLeft()), r.size()), cls, QString(), 0, QString(), w,
                     QString::fromLatin1(b.name));
        }
    }
}

// True when another child window stacked in front of the child covers some of it.
bool CoveredByAnotherChild(const QMdiSubWindow* sub)
{
    const QWidget* area = sub->parentWidget();
    if (!area)
        return false;
    const QObjectList& stack = area->children();  // back to front
    // Starts just after the child, as later siblings are drawn above it. If the child is not in
    // the list, indexOf gives -1, i starts at 0 and the loop does not run.
    for (qsizetype i = stack.indexOf(const_cast<QMdiSubWindow*>(sub)) + 1; i > 0 && i < stack.size(); ++i)
        if (auto* other = qobject_cast<const QMdiSubWindow*>(stack[i]);
            other && other->isVisible() && other->geometry().intersects(sub->geometry()))
            return true;
    return false;
}

// Writes the record of each visible widget, followed by records for the parts it draws itself. The
// widgets come in no promised order, so a reader must find them by their fields. In the flags, a
// is active, o covered by another child, f focused, d disabled and c checked, or selected for a
// view's row.
void Dump(QTextStream& out)
{
    const QWidget* active = QApplication::activeWindow();
    const QWidget* focus = QApplication::focusWidget();
    for (QWidget* w : QApplication::allWidgets()) {
        if (!w->isVisible() || !w->window()->isVisible())
            continue;
        const QRect r(w->mapToGlobal(QPoint(0, 0)), w->size());
        QString flags;
        if (w->isWindow() && w == active)
            flags += QLatin1Char('a');
        // Several child windows live in one top-level window, so the active one is asked of the
        // MDI area and not of the application.
        if (auto* sub = qobject_cast<const QMdiSubWindow*>(w)) {
            if (sub->mdiArea() && sub->mdiArea()->activeSubWindow() == sub)
                flags += QLatin1Char('a');
            if (CoveredByAnotherChild(sub))
                flags += QLatin1Char('o');
        }
        if (w == focus)
            flags += QLatin1Char('f');
        if (!w->isEnabled())
            flags += QLatin1Char('d');
        if (auto* b = qobject_cast<const QAbstractButton*>(w); b && b->isChecked())
            flags += QLatin1Char('c');
        // The number is the control id kept as a widget property, as the status bar does for its
        // panes; without that property it is 0.
        Line(out, 'W', r, QString::fromLatin1(w->metaObject()->className()), w->objectName(),
             w->property("veskCtrlId").toInt(), flags, w, TextOf(w));
        TitleButtons(out, w);
        if (auto* menu = qobject_cast<QMenu*>(w)) {
            // Actions are no widgets, so the menu is asked where it draws each one. The command
            // number comes from the action's property and is 0 when that is not set.
            for (QAction* a : menu->actions())
                if (a->isVisible() && !a->isSeparator())
                    Line(out, 'A', QRect(menu->mapToGlobal(menu->actionGeometry(a).topLeft()), menu->actionGeometry(a).size()),
                         QStringLiteral("QAction"), QString(), a->property("veskCmd").toInt(), ActionFlags(a), w, a->text());
        } else if (auto* bar = qobject_cast<QMenuBar*>(w)) {
            for (QAction* a : bar->actions())
                if (a->isVisible() && !a->isSeparator())
                    Line(out, 'A', QRect(bar->mapToGlobal(bar->actionGeometry(a).topLeft()), bar->actionGeometry(a).size()),
                         QStringLiteral("QAction"), QString(), a->property("veskCmd").toInt(), ActionFlags(a), w, a->text());
        } else if (auto* tools = qobject_cast<QToolBar*>(w)) {
            for (QAction* a : tools->actions())
                if (QWidget* b = tools->widgetForAction(a); b && b->isVisible() && !a->isSeparator())
                    Line(out, 'A', QRect(b->mapToGlobal(QPoint(0, 0)), b->size()), QStringLiteral("QAction"), QString(),
                         a->property("veskCmd").toInt(), ActionFlags(a), w, a->text());
        } else if (auto* view = qobject_cast<QAbstractItemView*>(w); view && view->model()) {
            QAbstractItemModel* model = view->model();
            const QModelIndex root = view->rootIndex();
            // Goes through the direct children of the view's root, so in a tree the rows below an
            // expanded item are not listed.
            for (int row = 0; row < model->rowCount(root); ++row) {
                const QModelIndex index = model->index(row, ColumnOf(view), root);
                const QRect vr = view->visualRect(index);
                // Leaves out rows scrolled out of sight: a row 20 pixels high at y = -20 ends just
                // above the viewport, while one at y = -10 still shows its lower half and is
                // written.
                if (vr.isEmpty() || !view->viewport()->rect().intersects(vr))
                    continue;
                Line(out, 'I', QRect(view->viewport()->mapToGlobal(vr.topLeft()), vr.size()), QStringLiteral("QModelIndex"),
                     QString(), row, view->selectionModel() && view->selectionModel()->isSelected(index) ? QStringLiteral("c") : QString(),
                     w, model->data(index).toString());
            }
        }
    }
}

}  // namespace

// Call it once the application object exists. Without that object, or with VESK_PROBE unset or
// empty, no timer is made and the probe stays off. The variable's value is the path of the answer
// file; the request file is the same path with .req added.
void StartTestProbe()
{
    const char* path = std::getenv("VESK_PROBE");
    if (!path || !*path || !QApplication::instance())
        return;
    const QString answer = QString::fromLocal8Bit(path);
    auto* timer = new QTimer(QApplication::instance());
    // The path is captured by value, as the timer goes on firing long after this function has
    // returned.
    QObject::connect(timer, &QTimer::timeout, [answer] {
        QFile request(answer + QStringLiteral(".req"));
        if (!request.open(QIODevice::ReadOnly))
            return;
        const QString seq = QString::fromLatin1(request.readAll()).trimmed();
        request.close();
        // Removed before the answer is built, so that the next tick does not answer the same
        // request again.
        request.remove();
        // Writes to a temporary file that takes the answer's name only on commit, so a reader
        // finds either the old answer or a whole new one. The sequence text in the first line
        // tells which.
        QSaveFile file(answer);
        if (!file.open(QIODevice::WriteOnly))
            return;
        QTextStream out(&file);
        out.setEncoding(QStringConverter::Utf8);
        out << "seq " << seq << '\n';
        Dump(out);
        // The stream keeps text in its own buffer; without this the end of the dump could be
        // missing from the committed file.
        out.flush();
        file.commit();
    });
    // Through modal loops too: a timer of the application object fires in every event loop.
    timer->start(20);
}

}  // namespace vesk
