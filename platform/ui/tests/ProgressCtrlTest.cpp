#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QProgressBar>

#include "platform/ui/Dialog.h"
#include "platform/ui/ProgressCtrl.h"
#include "platform/ui/WinApp.h"
#include "testing/EventLoopWait.h"

namespace vesk {
namespace {

constexpr UINT kDialogId = 9101;
constexpr int kBar = 100;

struct PaintCounter : QObject {
    int paints = 0;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// A send moves its bars many times a second: a new position must not paint
// inside the call (on X that waits for the server), only at the next turn.
TEST(ProgressCtrl, ANewPositionIsPaintedAtTheNextTurnNotInsideTheCall)
{
    EnsureUiApplication();
    DialogTemplate t;
    t.caption = "Voortgang";
    t.cx = 200;
    t.cy = 40;
    t.controls = {{kBar, ControlKind::Progress, "", 7, 7, 180, 12, 0}};
    AppResources().AddDialog(kDialogId, t);

    CDialog dlg(kDialogId);
    ASSERT_TRUE(dlg.Create(kDialogId));
    dlg.ShowWindow(SW_SHOW);
    CProgressCtrl* bar = dlg.GetProgress(kBar);
    ASSERT_NE(bar, nullptr);
    bar->SetRange32(0, 100);
    QCoreApplication::processEvents();

    auto* widget = dlg.GetDlgItem(kBar)->GetWidget();
    PaintCounter counter;
    widget->installEventFilter(&counter);
    for (const int pos : {10, 50, 90}) {
        const int before = counter.paints;
        bar->SetPos(pos);
        EXPECT_EQ(counter.paints, before) << pos;
        EXPECT_EQ(bar->GetPos(), pos);
        EXPECT_TRUE(vesk::test::ProcessEventsUntil([&] { return counter.paints > before; })) << pos;
    }
    // A new range that leaves the position outside (the next stream of a
    // send) does not paint inside the call either.
    {
        const int before = counter.paints;
        bar->SetRange32(0, 10);
        EXPECT_EQ(counter.paints, before);
        bar->SetPos(5);
        EXPECT_EQ(counter.paints, before);
        EXPECT_TRUE(vesk::test::ProcessEventsUntil([&] { return counter.paints > before; }));
        EXPECT_EQ(bar->GetPos(), 5);
    }
    // A step too small to show asks for no paint at all.
    {
        const int before = counter.paints;
        bar->SetRange32(0, 100000);
        bar->SetPos(50000);
        ASSERT_TRUE(vesk::test::ProcessEventsUntil([&] { return counter.paints > before; }));
    }
    const int settled = counter.paints;
    bar->SetPos(50001);
    QCoreApplication::processEvents();
    EXPECT_EQ(counter.paints, settled);
    EXPECT_EQ(bar->GetPos(), 50001);

    bar->SetRange32(0, 100);
    bar->SetPos(90);
    bar->SetStep(20);
    const int before = counter.paints;
    EXPECT_EQ(bar->StepIt(), 90);
    EXPECT_EQ(counter.paints, before);
    // 90 + 20 passes the end: the bar wraps to its start.
    EXPECT_EQ(bar->GetPos(), 10);
    widget->removeEventFilter(&counter);
    dlg.DestroyWindow();
}

}  // namespace
}  // namespace vesk
