// What the worker hands the window's thread: in order, waiting updates of
// one bar merged to the newest, run by the window's own loop without anyone
// asking, a call waited for only where its answer is needed, nothing more
// from inside a call's own loop, and a closed queue letting a waiting worker go.
#include "editor/transfer/WindowQueue.h"

#include "editor/transfer/CTramloDlg.h"

#include <gtest/gtest.h>

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "platform/ui/WinApp.h"

namespace {

TEST(WindowQueueTest, WaitingUpdatesOfOneKindMergeAndEverythingKeepsItsOrder)
{
    vesk::EnsureUiApplication();
    auto queue = WindowQueue::Create();
    std::vector<std::string> ran;
    std::thread worker([&] {
        auto bar = [&](int kind, int value) {
            queue->PostProgress(kind, [&ran, kind, value] {
                ran.push_back("bar" + std::to_string(kind) + "=" + std::to_string(value));
            });
        };
        bar(1, 1);
        bar(1, 2);
        bar(1, 3);
        queue->Post([&ran] { ran.push_back("log"); });
        bar(1, 4);
        bar(2, 1);
        bar(1, 5);
        bar(1, 6);
        bar(1, 7);
    });
    worker.join();
    EXPECT_TRUE(queue->RunPending());
    // Of a merged run, the newest value and the one right before it.
    EXPECT_EQ(ran, (std::vector<std::string>{"bar1=2", "bar1=3", "log", "bar1=4", "bar2=1", "bar1=6", "bar1=7"}));
    EXPECT_FALSE(queue->RunPending());
    // The posted wakes find nothing left.
    QCoreApplication::processEvents();
    EXPECT_EQ(ran.size(), 7u);
}

// The progress dialog passes over a percentage equal to the last one it
// showed, on any bar. A data bar's 50 % and 100 %, merged while the window
// was busy, must still end on 100 % after the image bar showed 100 %.
TEST(WindowQueueTest, AMergedBarEndsOnItsNewestValueInTheDialog)
{
    vesk::EnsureUiApplication();
    CTramloDlg dialog;
    dialog.Start();
    auto queue = WindowQueue::Create();
    std::thread worker([&] {
        queue->PostProgress(1, [&dialog] { dialog.SetProgress(1, 100, 100); });
        queue->Post([] {});
        queue->PostProgress(2, [&dialog] { dialog.SetProgress(2, 50, 100); });
        queue->PostProgress(2, [&dialog] { dialog.SetProgress(2, 100, 100); });
    });
    worker.join();
    queue->RunPending();
    EXPECT_EQ(dialog.PercentText(1), "100%");
    EXPECT_EQ(dialog.PercentText(2), "100%");
    EXPECT_EQ(dialog.BarPosition(2), 100);
    dialog.Stop();
}

TEST(WindowQueueTest, TheWindowsLoopRunsWhatIsHandedOverAndTheLastValueShows)
{
    vesk::EnsureUiApplication();
    auto queue = WindowQueue::Create();
    int shown = 0;
    bool answered = false;
    QEventLoop loop;
    std::thread worker([&] {
        for (int i = 1; i <= 2000; ++i)
            queue->PostProgress(0, [&shown, i] { shown = i; });
        // An answer the worker needs: it waits for the window's loop.
        answered = queue->Call([&] { EXPECT_EQ(shown, 2000); });
        queue->Post([&loop] { loop.quit(); });
    });
    // Only a bound for a queue that never wakes the loop; stopped with the case.
    QTimer bound;
    QObject::connect(&bound, &QTimer::timeout, [&loop] {
        ADD_FAILURE() << "the loop was never woken";
        loop.quit();
    });
    bound.start(60000);
    loop.exec();
    worker.join();
    EXPECT_TRUE(answered);
    EXPECT_EQ(shown, 2000);
}

// An update that has to wait for the progress pause wakes the window's loop
// once, when its turn comes: the window is not woken first to start a timer.
TEST(WindowQueueTest, AnUpdateThatWaitsForItsTurnWakesTheLoopOnce)
{
    vesk::EnsureUiApplication();
    auto queue = WindowQueue::Create();
    // Only the turns the queue can cause: calls handed to the application
    // object, and timers of the application or of timer objects started from
    // here on. A widget an earlier case left behind may still blink its cursor
    // or run an animation, and a single shot it started for a window that is
    // gone still comes due; those are not the queue's.
    struct Turns : QObject {
        std::vector<QPointer<QObject>> before;
        int calls = 0;
        int timers = 0;
        bool eventFilter(QObject* to, QEvent* e) override
        {
            calls += e->type() == QEvent::MetaCall && to == QCoreApplication::instance();
            timers += e->type() == QEvent::Timer && !Before(to) &&
                      (to == QCoreApplication::instance() || to->inherits("QTimer") || to->inherits("QSingleShotTimer"));
            return false;
        }
        bool Before(const QObject* to) const
        {
            return std::any_of(before.begin(), before.end(), [to](const QPointer<QObject>& o) { return o == to; });
        }
    } turns;
    int shown = 0;
    QEventLoop loop;
    const auto showFromWorker = [&](int value) {
        std::thread([&, value] { queue->PostProgress(1, [&shown, &loop, value] { shown = value, loop.quit(); }); })
            .join();
        loop.exec();
    };
    // Only a bound for a queue that never wakes the loop.
    QTimer bound;
    QObject::connect(&bound, &QTimer::timeout, [&loop] {
        ADD_FAILURE() << "the loop was never woken";
        loop.quit();
    });
    bound.start(60000);
    turns.before.emplace_back(&bound);
    // Single shots wait as children of the event dispatcher.
    for (QObject* pending : QAbstractEventDispatcher::instance()->children())
        turns.before.emplace_back(pending);
    // Calls an earlier queue left posted are not this queue's turns.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::instance()->installEventFilter(&turns);
    showFromWorker(1);
    // Right after the first: held back until the pause has passed.
    showFromWorker(2);
    QCoreApplication::instance()->removeEventFilter(&turns);
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(turns.calls, 2);
    EXPECT_EQ(turns.timers, 0);
}

TEST(WindowQueueTest, NothingMoreRunsFromInsideACallsOwnLoop)
{
    vesk::EnsureUiApplication();
    auto queue = WindowQueue::Create();
    std::vector<std::string> ran;
    std::thread worker([&] {
        queue->Post([&] {
            // A box's loop turning: the next call waits for this one.
            EXPECT_FALSE(queue->RunPending());
            QCoreApplication::processEvents();
            ran.push_back("box closed");
        });
        queue->Post([&ran] { ran.push_back("after the box"); });
    });
    worker.join();
    EXPECT_TRUE(queue->RunPending());
    EXPECT_EQ(ran, (std::vector<std::string>{"box closed", "after the box"}));
}

TEST(WindowQueueTest, ClosingLetsAWaitingWorkerGoWithoutRunningItsCall)
{
    vesk::EnsureUiApplication();
    auto queue = WindowQueue::Create();
    bool ran = false;
    bool answered = true;
    std::thread worker([&] { answered = queue->Call([&ran] { ran = true; }); });
    ASSERT_TRUE(queue->WaitForWork(60000));
    queue->Close();
    worker.join();
    EXPECT_FALSE(answered);
    EXPECT_FALSE(ran);
    EXPECT_FALSE(queue->RunPending());
    queue->Post([&ran] { ran = true; });
    QCoreApplication::processEvents();
    EXPECT_FALSE(ran);
}

}  // namespace
