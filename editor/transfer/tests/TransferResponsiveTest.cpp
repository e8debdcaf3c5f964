// The send goes on while the window's thread is somewhere else than its idle
// time: in a modal dialog's loop or an open menu. What the worker hands the
// window runs there, in order; the worker only waits where it needs an
// answer. (How fast the window answers is measured by the transfer's
// benchmark, not asserted here.)
// The fixture first: its doubles use names the toolkit's headers define.
#include "editor/transfer/tests/TransferFixture.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QMenu>
#include <QTimer>
#include <array>
#include <fstream>

#include "editor/transfer/TransferStrings.h"

namespace {

// Boxes that note what the transfer showed when each one came up.
class NotingBoxes : public vesk::ScriptedMessageBoxes {
public:
    struct Seen {
        std::string text;
        bool dialogOpen;
        std::string status;
        std::size_t logLines;
    };
    NotingBoxes(CTransfer& t, TestTransferHost& h) : transfer(t), host(h) {}
    int Show(const vesk::CString& text, const vesk::CString& caption, unsigned type) override
    {
        CTramloDlg& d = transfer.ProgressDialog();
        seen.push_back({text.ToUtf8(), d.IsOpen(), d.IsOpen() ? d.StatusText().ToUtf8() : "", host.log.size()});
        return ScriptedMessageBoxes::Show(text, caption, type);
    }
    CTransfer& transfer;
    TestTransferHost& host;
    std::vector<Seen> seen;
};

class TransferResponsiveTest : public TransferFixture {
protected:
    enum class Hold { ModalLoop, Menu };

    // Starts the worker the way the window's idle time does, then keeps the
    // window's thread in a loop of the given kind until the transfer's
    // clean-up has reached the windows. Nothing calls Step meanwhile: only
    // the calls the worker posts run. False when the loop had to be ended by
    // the safety bound (the send did not get through).
    bool sendUnder(Hold hold)
    {
        // Always sent: each case moves every sheet.
        if (!transfer->StartSend(1, 3, true, false))
            return false;
        transfer->Step();
        // A window coming up closes an open menu: the hold starts once the
        // progress dialog shows.
        vesk::test::TurnUntil([&] { transfer->Step(); },
                              [&] { return !transfer->Busy() || transfer->ProgressDialog().IsOpen(); });
        bool ended = false, held = false;
        QEventLoop loop;
        QMenu menu;
        menu.addAction("Bestand");
        host.onRedraw = [&] {
            ended = held;
            if (hold == Hold::Menu)
                menu.close();
            else
                loop.quit();
        };
        // Only a bound for a send that hangs; never reached when it works.
        QTimer bound;
        bound.setSingleShot(true);
        QObject::connect(&bound, &QTimer::timeout, [&] {
            menu.close();
            loop.quit();
        });
        bound.start(120000);
        held = true;
        if (hold == Hold::Menu) {
            menu.exec(QPoint(10, 10));
        } else {
            vesk::ModalLoopScope modal;
            loop.exec();
        }
        held = false;
        host.onRedraw = nullptr;
        // The worker's last call after the clean-up.
        vesk::test::TurnUntil([&] { transfer->Step(); }, [&] { return !transfer->Busy(); });
        return ended;
    }
};

TEST_F(TransferResponsiveTest, SendGoesOnUnderAModalLoopOrAnOpenMenu)
{
    struct Case {
        const char* what;
        Hold hold;
        bool silent;
    } cases[] = {
        {"modal loop, device answers", Hold::ModalLoop, false},
        {"open menu, device answers", Hold::Menu, false},
        {"modal loop, silent device", Hold::ModalLoop, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        model.locked()->faults.noAnswer = c.silent;
        int storedBefore = 0;
        {
            std::lock_guard lock(model.mutex());
            storedBefore = model.sheets.sheetsStored;
        }
        const std::size_t boxesBefore = boxes.count();
        ASSERT_TRUE(sendUnder(c.hold));
        EXPECT_FALSE(transfer->Busy());
        EXPECT_FALSE(transfer->ProgressDialog().IsOpen());
        if (c.silent) {
            ASSERT_EQ(boxes.count(), boxesBefore + 1);
            EXPECT_EQ(boxes.lastText(), TransferString(transfer_ids::IDS_GEEN_VERBINDING));
            continue;
        }
        EXPECT_EQ(boxes.count(), boxesBefore) << boxes.lastText().ToUtf8();
        {
            std::lock_guard lock(model.mutex());
            EXPECT_EQ(model.sheets.sheetsStored, storedBefore + 3);
        }
        expectDeviceHoldsSheets('C');
    }
}

// Messages keep their place among the other calls: the firmware warning
// while the progress dialog still shows the last status, a failure after the
// clean-up and after the log's total.
TEST_F(TransferResponsiveTest, MessagesComeInTheirPlace)
{
    NotingBoxes noted(*transfer, host);
    model.locked()->version2 = 2;
    model.locked()->version1 = 50;  // a 'C' device needs 2.92
    docs[1].SetVakSpecial(4, 26, -1, "leeg");  // a code the table refuses
    ASSERT_TRUE(send());
    ASSERT_EQ(noted.seen.size(), 2u);
    EXPECT_EQ(noted.seen[0].text, "Alle bladen zijn goed verzonden.\nVersie Info:\n\nVersie gewenst:\t2.92\nVersie "
                                  "aanwezig:\t2.50");
    EXPECT_TRUE(noted.seen[0].dialogOpen);
    EXPECT_EQ(noted.seen[0].status, TransferString(transfer_ids::IDS_ALLES_VERZONDEN).ToUtf8());
    EXPECT_EQ(noted.seen[0].logLines, 3u) << "the sheets' lines, not yet the total";
    EXPECT_EQ(noted.seen[1].text, TransferString(transfer_ids::IDS_IR_CODES_FOUT).ToUtf8());
    EXPECT_FALSE(noted.seen[1].dialogOpen);
    EXPECT_EQ(noted.seen[1].logLines, 4u);

    // A failure: its message once the dialog is gone.
    noted.seen.clear();
    model.locked()->faults.brokenBlockEnd = true;
    ASSERT_TRUE(send(1, 3, true));
    ASSERT_EQ(noted.seen.size(), 1u);
    EXPECT_EQ(noted.seen[0].text, TransferString(transfer_ids::IDS_FRAME1).ToUtf8());
    EXPECT_FALSE(noted.seen[0].dialogOpen);
}

// What the progress dialog shows (every text and bar position) and the last
// percentage it holds, which every bar update it does not pass over sets.
struct Shown {
    std::string status;
    std::array<std::string, 4> percent;
    std::array<int, 4> position{};
    int lastPercent = 0;
    bool operator==(const Shown&) const = default;
};

Shown shownBy(const CTramloDlg& d)
{
    Shown s{d.StatusText().ToUtf8(), {}, {}, d.LastPercent()};
    for (int bar = 1; bar <= 4; ++bar) {
        s.percent[static_cast<std::size_t>(bar - 1)] = d.PercentText(bar).ToUtf8();
        s.position[static_cast<std::size_t>(bar - 1)] = d.BarPosition(bar);
    }
    return s;
}

struct ProgressCalls {
    const CTramloDlg* dialog = nullptr;
    Shown before;
    int run = 0, unchanged = 0;
    std::string firstUnchanged;
};
ProgressCalls* g_progress = nullptr;

// The window is woken for a bar or the status line only when the dialog takes
// the update: one it would pass over (the same percentage as the last one
// shown, the same status text) stays with the worker. A reset of bars that
// already stand at zero may change nothing.
TEST_F(TransferResponsiveTest, EveryProgressUpdateTheWindowRunsChangesTheDialog)
{
    ProgressCalls calls;
    calls.dialog = &transfer->ProgressDialog();
    g_progress = &calls;
    WindowQueue::SetTraceHook([](const WindowQueue::Where& where, long long, long long) {
        ProgressCalls& c = *g_progress;
        const Shown now = shownBy(*c.dialog);
        const std::string function = where.function_name();
        const bool progress = function.find("CTransfer::bar") != std::string::npos ||
                              function.find("CTransfer::status") != std::string::npos;
        const bool zeroed =
            now.position[0] == 0 && now.position[1] == 0 && now.position[2] == 0 && now.lastPercent == 0;
        if (progress && c.dialog->IsOpen()) {
            ++c.run;
            if (now == c.before && !zeroed && c.unchanged++ == 0)
                c.firstUnchanged = function + " " + now.status + " " + now.percent[0] + now.percent[1] +
                                   now.percent[2] + now.percent[3];
        }
        c.before = now;
    });
    const bool sent = send(1, 3, true, true);
    WindowQueue::SetTraceHook(nullptr);
    g_progress = nullptr;
    ASSERT_TRUE(sent);
    EXPECT_EQ(boxes.count(), 0u) << boxes.lastText().ToUtf8();
    EXPECT_GT(calls.run, 0);
    EXPECT_EQ(calls.unchanged, 0) << calls.firstUnchanged;
    expectDeviceHoldsSheets('C');
}

#ifndef NDEBUG
TEST_F(TransferResponsiveTest, TheLinkFromTheWindowsThreadIsFatalInTheTests)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(transfer->SendClock(), "venster");
}
#endif

}  // namespace
