// A destroyed window's widget is deleted only at a later turn of the loop,
// and input already on its way still comes to it: the release of the key
// whose command closed the window, a paint, a move of the pointer. None of it
// may reach the window object, which is gone by then (views and frames delete
// themselves with their window).

#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QResizeEvent>
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/Dialog.h"
#include "platform/ui/DocTemplate.h"
#include "platform/ui/Document.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/Resources.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/View.h"
#include "platform/ui/WinApp.h"
#include "platform/ui/tests/UiTestSupport.h"

namespace vesk {
namespace {

// Every call a view gets, and its end, in order.
std::vector<std::string> g_calls;

// What a view does when one of its handlers runs: nothing, or close its own
// document (as a command run from a key or a click may).
enum class Then { Stay, CloseDocument };

template <class Base>
class NotingView : public Base {
public:
    ~NotingView() override { g_calls.push_back("gone"); }
    void OnDraw(CDC*) override { Note("draw"); }
    void OnLButtonDown(UINT, gfx::Point) override { Note("left down"); }
    void OnLButtonUp(UINT, gfx::Point) override { Note("left up"); }
    void OnLButtonDblClk(UINT, gfx::Point) override { Note("left double"); }
    void OnRButtonDown(UINT, gfx::Point) override { Note("right down"); }
    void OnRButtonUp(UINT, gfx::Point) override { Note("right up"); }
    void OnContextMenu(gfx::Point) override { Note("context menu"); }
    void OnMouseMove(UINT, gfx::Point) override { Note("move"); }
    void OnKeyDown(UINT, UINT, UINT) override { Note("key down"); }
    void OnKeyUp(UINT, UINT, UINT) override { Note("key up"); }
    void OnChar(UINT, UINT, UINT) override { Note("char"); }
    void OnSize(UINT type, int cx, int cy) override
    {
        Base::OnSize(type, cx, cy);
        Note("size");
    }

    // The handler that closes the document when it runs.
    std::string closer;

private:
    void Note(const std::string& call)
    {
        g_calls.push_back(call);
        if (call == closer)
            this->GetDocument()->OnCloseDocument();
    }
};
using PlainView = NotingView<CView>;
using ScrollingView = NotingView<CScrollView>;

// The widget a view's mouse events and paints go to (a scroll view's viewport).
QWidget* InputOf(QWidget* viewWidget)
{
    if (auto* area = qobject_cast<QAbstractScrollArea*>(viewWidget))
        return area->viewport();
    return viewWidget;
}

void SendKey(QWidget* w, QEvent::Type type, Qt::Key key, const QString& text)
{
    QKeyEvent e(type, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &e);
}

void SendMouse(QWidget* w, QEvent::Type type, Qt::MouseButton button)
{
    const QPointF at(20, 20);
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease || type == QEvent::MouseMove ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent e(type, at, w->mapToGlobal(at), button, held, Qt::NoModifier);
    QApplication::sendEvent(InputOf(w), &e);
}

// What the loop would delete at its next turn.
void DeleteLingering() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

struct Input {
    const char* what;
    std::function<void(QWidget*)> send;
    const char* call;  // what a live view gets from it
};

const std::vector<Input>& Inputs()
{
    static const std::vector<Input> inputs = {
        {"key press", [](QWidget* w) { SendKey(w, QEvent::KeyPress, Qt::Key_Down, {}); }, "key down"},
        {"key release", [](QWidget* w) { SendKey(w, QEvent::KeyRelease, Qt::Key_S, QStringLiteral("s")); }, "key up"},
        {"typed letter", [](QWidget* w) { SendKey(w, QEvent::KeyPress, Qt::Key_A, QStringLiteral("a")); }, "char"},
        {"left press", [](QWidget* w) { SendMouse(w, QEvent::MouseButtonPress, Qt::LeftButton); }, "left down"},
        {"left release", [](QWidget* w) { SendMouse(w, QEvent::MouseButtonRelease, Qt::LeftButton); }, "left up"},
        {"left double click", [](QWidget* w) { SendMouse(w, QEvent::MouseButtonDblClick, Qt::LeftButton); }, "left double"},
        {"right press", [](QWidget* w) { SendMouse(w, QEvent::MouseButtonPress, Qt::RightButton); }, "right down"},
        {"right release", [](QWidget* w) { SendMouse(w, QEvent::MouseButtonRelease, Qt::RightButton); }, "context menu"},
        {"pointer move", [](QWidget* w) { SendMouse(w, QEvent::MouseMove, Qt::NoButton); }, "move"},
        {"paint", [](QWidget* w) { (void)w->grab(); }, "draw"},
    };
    return inputs;
}

class DestroyedWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsureUiApplication();
        g_calls.clear();
        plain = CDocTemplate::Make<CDocument, CFrameWnd, PlainView>(7201);
        scrolling = CDocTemplate::Make<CDocument, CFrameWnd, ScrollingView>(7202);
        app.AddDocTemplate(plain.get());
        app.AddDocTemplate(scrolling.get());
    }
    void TearDown() override
    {
        for (CDocTemplate* t : {plain.get(), scrolling.get()})
            t->CloseAllDocuments(FALSE);
        testing::PumpEvents();
    }
    template <class V>
    V* Open(CDocTemplate& t)
    {
        CDocument* doc = t.OpenDocumentFile(nullptr);
        auto* view = static_cast<V*>(doc->GetFirstView());
        view->GetParentFrame()->MoveWindow(0, 0, 200, 160);
        view->GetParentFrame()->ShowWindow(SW_SHOW);
        return view;
    }
    // Each kind of view, opened afresh for each use.
    std::vector<std::pair<const char*, std::function<CView*()>>> Kinds()
    {
        return {{"view", [this] { return Open<PlainView>(*plain); }},
                {"scroll view", [this] { return Open<ScrollingView>(*scrolling); }}};
    }
    static std::vector<std::string> After(const std::string& call)
    {
        for (size_t i = 0; i < g_calls.size(); ++i)
            if (g_calls[i] == call)
                return {g_calls.begin() + static_cast<std::ptrdiff_t>(i) + 1, g_calls.end()};
        return {"(" + call + " never came)"};
    }

    CWinApp app{"Proef"};
    std::unique_ptr<CDocTemplate> plain, scrolling;
};

// Every kind of input reaches a live view; once the document is closed, the
// same input to the widget that lingers reaches nothing.
TEST_F(DestroyedWindow, InputToTheLingeringWidgetOfAClosedViewGoesNowhere)
{
    for (const auto& [kind, open] : Kinds())
        for (const Input& input : Inputs()) {
            SCOPED_TRACE(std::string(kind) + ", " + input.what);
            CView* view = open();
            QPointer<QWidget> widget = view->GetWidget();
            g_calls.clear();
            input.send(widget);
            EXPECT_NE(std::find(g_calls.begin(), g_calls.end(), input.call), g_calls.end()) << "a live view gets it";

            view->GetDocument()->OnCloseDocument();
            ASSERT_FALSE(widget.isNull()) << "the widget lingers until the loop deletes it";
            input.send(widget);
            EXPECT_EQ(After("gone"), std::vector<std::string>{});
            DeleteLingering();
        }
}

// A resize of a scroll view's client area tells the view its size; a closed
// view's lingering one tells nobody.
TEST_F(DestroyedWindow, AResizeOfAClosedScrollViewGoesNowhere)
{
    CView* view = Open<ScrollingView>(*scrolling);
    QPointer<QWidget> widget = view->GetWidget();
    auto resize = [&] {
        QResizeEvent e(QSize(90, 70), QSize(80, 60));
        QApplication::sendEvent(InputOf(widget), &e);
    };
    g_calls.clear();
    resize();
    EXPECT_EQ(g_calls, std::vector<std::string>{"size"});
    view->GetDocument()->OnCloseDocument();
    ASSERT_FALSE(widget.isNull());
    resize();
    EXPECT_EQ(After("gone"), std::vector<std::string>{});
}

// A handler that closes its own view's document (a command run from a key
// or a click): what the same input would bring next, and the input after
// it, no longer reaches the view.
TEST_F(DestroyedWindow, AHandlerThatClosesItsViewEndsTheInputThere)
{
    const struct {
        const char* closer;
        std::function<void(QWidget*)> first, then;
    } cases[] = {
        // The key's character would follow its key-down, and its release comes later.
        {"key down", [](QWidget* w) { SendKey(w, QEvent::KeyPress, Qt::Key_S, QStringLiteral("s")); },
         [](QWidget* w) { SendKey(w, QEvent::KeyRelease, Qt::Key_S, QStringLiteral("s")); }},
        // The context menu would follow the right button's release.
        {"right up", [](QWidget* w) { SendMouse(w, QEvent::MouseButtonRelease, Qt::RightButton); },
         [](QWidget* w) { SendMouse(w, QEvent::MouseMove, Qt::NoButton); }},
        // A double click's own release comes after it.
        {"left double", [](QWidget* w) { SendMouse(w, QEvent::MouseButtonDblClick, Qt::LeftButton); },
         [](QWidget* w) { SendMouse(w, QEvent::MouseButtonRelease, Qt::LeftButton); }},
    };
    for (const auto& [kind, open] : Kinds())
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(kind) + ", closed by " + c.closer);
            CView* view = open();
            if (auto* p = dynamic_cast<PlainView*>(view))
                p->closer = c.closer;
            else
                static_cast<ScrollingView*>(view)->closer = c.closer;
            QPointer<QWidget> widget = view->GetWidget();
            g_calls.clear();
            c.first(widget);
            ASSERT_FALSE(widget.isNull());
            c.then(widget);
            EXPECT_EQ(g_calls, (std::vector<std::string>{c.closer, "gone"}));
            DeleteLingering();
        }
}

// A dialog whose window was destroyed: Escape or the close box reaching its
// lingering window no longer cancels it, whether the object still lives or
// has gone too (a modeless dialog deletes itself).
TEST_F(DestroyedWindow, EscapeToTheLingeringWindowOfADestroyedDialogCancelsNothing)
{
    constexpr UINT kTemplate = 7203;
    DialogTemplate t;
    t.caption = "Proef";
    t.cx = 120;
    t.cy = 60;
    t.controls = {{IDCANCEL, ControlKind::PushButton, "Annuleren", 60, 40, 50, 14, 0}};
    AppResources().AddDialog(kTemplate, t);
    struct CountingDialog : CDialog {
        explicit CountingDialog(int& cancels) : CDialog(kTemplate), cancels_(cancels) {}
        void OnCancel() override { ++cancels_; }
        int& cancels_;
    };
    for (const bool deleted : {false, true}) {
        SCOPED_TRACE(deleted ? "object deleted" : "object kept");
        int cancels = 0;
        auto* dlg = new CountingDialog(cancels);
        ASSERT_TRUE(dlg->Create(kTemplate));
        QPointer<QDialog> window = qobject_cast<QDialog*>(dlg->GetWidget());
        ASSERT_FALSE(window.isNull());
        window->reject();
        EXPECT_EQ(cancels, 1) << "a live dialog is cancelled";
        dlg->DestroyWindow();
        if (deleted) {
            delete dlg;
            dlg = nullptr;
        }
        ASSERT_FALSE(window.isNull());
        window->reject();
        EXPECT_EQ(cancels, 1);
        delete dlg;
        DeleteLingering();
    }
}

}  // namespace
}  // namespace vesk
