// Mouse capture of views under a pointer as the window system delivers it:
// the capture must hold the widget that gets the view's mouse events (a
// scroll view's viewport), bring the moves and the release to the view
// wherever the pointer is, and never outlive what takes the input elsewhere.

#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QTest>
#include <QWidget>
#include <string>
#include <vector>

#include "platform/ui/DocTemplate.h"
#include "platform/ui/Document.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/View.h"
#include "platform/ui/WinApp.h"
#include "platform/ui/tests/UiTestSupport.h"
#include "testing/PointerInput.h"

namespace vesk {
namespace {

// Captures on the press and lets go on the release, as the drawing tools do.
template <class Base>
class CapturingView : public Base {
public:
    void OnLButtonDown(UINT, gfx::Point p) override
    {
        downs.push_back(p);
        this->SetCapture();
    }
    void OnMouseMove(UINT flags, gfx::Point p) override
    {
        if (CView::GetCapture() == this && (flags & MK_LBUTTON))
            moves.push_back(p);
    }
    void OnLButtonUp(UINT, gfx::Point p) override
    {
        ups.push_back(p);
        if (keepCapture)
            return;
        CView::ReleaseCapture();
    }
    void OnCancelMode() override { ++cancels; }

    std::vector<gfx::Point> downs, moves, ups;
    int cancels = 0;
    bool keepCapture = false;
};
using PlainView = CapturingView<CView>;
using ScrollingView = CapturingView<CScrollView>;

// The widget that receives the view's mouse events.
QWidget* InputOf(CView* view)
{
    if (auto* area = qobject_cast<QAbstractScrollArea*>(view->GetWidget()))
        return area->viewport();
    return view->GetWidget();
}

class ViewCapture : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsureUiApplication();
        plain = CDocTemplate::Make<CDocument, CFrameWnd, PlainView>(7101);
        scrolling = CDocTemplate::Make<CDocument, CFrameWnd, ScrollingView>(7102);
        app.AddDocTemplate(plain.get());
        app.AddDocTemplate(scrolling.get());
    }
    void TearDown() override
    {
        CView::ReleaseCapture();
        for (CDocTemplate* t : {plain.get(), scrolling.get()})
            t->CloseAllDocuments(FALSE);
        testing::PumpEvents();
    }
    template <class V>
    V* Open(CDocTemplate& t)
    {
        CDocument* doc = t.OpenDocumentFile(nullptr);
        auto* view = static_cast<V*>(doc->GetFirstView());
        CFrameWnd* frame = view->GetParentFrame();
        frame->MoveWindow(0, 0, 300, 260);
        frame->ShowWindow(SW_SHOW);
        QWidget* window = frame->GetWidget()->window();
        window->activateWindow();
        EXPECT_TRUE(testing::PumpUntil([&] { return QApplication::activeWindow() == window; }));
        if (auto* s = dynamic_cast<CScrollView*>(view))
            s->SetScrollSizes(gfx::MM_TEXT, {1000, 1000});
        return view;
    }

    CWinApp app{"Proef"};
    std::unique_ptr<CDocTemplate> plain, scrolling;
};

// Press, a move inside, a move and the release far outside the view: all
// of it reaches the view, in its own client coordinates, and the pointer is
// free afterwards; the same for a plain view and a scroll view.
TEST_F(ViewCapture, MovesAndTheReleaseReachTheViewAndThePointerIsFreedAfterwards)
{
    auto check = [](auto* view, const char* what) {
        QWidget* input = InputOf(view);
        testing::Pointer pointer(input);
        pointer.Press({20, 20});
        EXPECT_EQ(CView::GetCapture(), view) << what;
        EXPECT_EQ(QWidget::mouseGrabber(), input) << what << ": the grab holds the widget the events go to";
        pointer.Move({60, 50});
        pointer.Move({-40, 400});
        pointer.Release({-40, 400});
        ASSERT_EQ(view->downs.size(), 1u) << what;
        EXPECT_EQ(view->moves, (std::vector<gfx::Point>{{60, 50}, {-40, 400}})) << what;
        ASSERT_EQ(view->ups.size(), 1u) << what;
        EXPECT_EQ(view->ups[0], (gfx::Point{-40, 400})) << what;
        EXPECT_EQ(CView::GetCapture(), nullptr) << what;
        EXPECT_EQ(QWidget::mouseGrabber(), nullptr) << what << ": the pointer is free again";
        EXPECT_EQ(view->cancels, 0) << what;
    };
    check(Open<PlainView>(*plain), "view");
    check(Open<ScrollingView>(*scrolling), "scroll view");
}

// A capture kept across clicks (a polygon being drawn) still gets the
// moves without a button, and ends when the view lets go.
TEST_F(ViewCapture, ACaptureKeptAcrossClicksFollowsThePointer)
{
    auto* view = Open<ScrollingView>(*scrolling);
    view->keepCapture = true;
    testing::Pointer pointer(InputOf(view));
    pointer.Click({10, 10});
    EXPECT_EQ(QWidget::mouseGrabber(), InputOf(view));
    pointer.Move({500, 30});
    pointer.Click({500, 30});
    EXPECT_EQ(view->ups, (std::vector<gfx::Point>{{10, 10}, {500, 30}})) << "a click outside goes to the view";
    view->keepCapture = false;
    pointer.Click({40, 40});
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
}

// Whatever takes the input away ends the capture and tells the view; the
// next press captures as before.
TEST_F(ViewCapture, ALostCaptureLeavesNoGrabBehind)
{
    struct Case {
        const char* what;
        std::function<void(CView*)> takeAway;
    };
    const Case cases[] = {
        {"Escape", [](CView* v) { QTest::keyClick(v->GetWidget()->window()->windowHandle(), Qt::Key_Escape); }},
        {"a menu opens",
         [](CView* v) {
             auto* menu = new QMenu(v->GetWidget());
             menu->addAction("Knippen");
             menu->setAttribute(Qt::WA_DeleteOnClose);
             menu->popup(QPoint(10, 10));
             menu->close();
         }},
        {"a dialog takes the input",
         [](CView* v) {
             QDialog dialog(v->GetWidget()->window());
             dialog.setModal(true);
             dialog.show();
             dialog.hide();
         }},
        {"another window becomes active",
         [](CView* v) {
             QWidget* mine = v->GetWidget()->window();
             mine->activateWindow();
             ASSERT_TRUE(testing::PumpUntil([&] { return QApplication::activeWindow() == mine; }));
             QWidget other;
             other.resize(50, 50);
             other.show();
             other.activateWindow();
             ASSERT_TRUE(testing::PumpUntil([&] { return QApplication::activeWindow() == &other; }));
             other.close();
         }},
        {"the view is hidden",
         [](CView* v) {
             v->GetWidget()->hide();
             v->GetWidget()->show();
         }},
    };
    auto* view = Open<ScrollingView>(*scrolling);
    for (const Case& c : cases) {
        testing::Pointer pointer(InputOf(view));
        view->cancels = 0;
        pointer.Press({20, 20});
        pointer.Move({30, 30});
        ASSERT_EQ(QWidget::mouseGrabber(), InputOf(view)) << c.what;
        c.takeAway(view);
        // The toolkit may tell the view only through the event loop.
        EXPECT_TRUE(testing::PumpUntil([&] { return view->cancels > 0 && CView::GetCapture() == nullptr; })) << c.what;
        EXPECT_EQ(CView::GetCapture(), nullptr) << c.what;
        EXPECT_EQ(QWidget::mouseGrabber(), nullptr) << c.what;
        EXPECT_EQ(view->cancels, 1) << c.what;
        pointer.Release({30, 30});
        EXPECT_EQ(QWidget::mouseGrabber(), nullptr) << c.what;
    }
    // Capturing works as before afterwards.
    view->cancels = 0;
    testing::Pointer pointer(InputOf(view));
    pointer.Press({20, 20});
    EXPECT_EQ(QWidget::mouseGrabber(), InputOf(view));
    pointer.Release({25, 25});
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    EXPECT_EQ(view->cancels, 0);
}

}  // namespace
}  // namespace vesk
