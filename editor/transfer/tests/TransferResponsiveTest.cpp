// The windows keep answering while the link waits: the test is the window's
// thread, running the transfer's idle step and the toolkit's events in turn
// as the message loop does, and it measures the longest gap between two
// turns. The waits are real: a clock that runs ten times as fast as the
// machine's, so a silent device's handshake of 1.1 s blocks the link for
// 110 ms of real time, longer than the 100 ms the windows may wait.
// The fixture first: its doubles use names the toolkit's headers define.
#include "editor/transfer/tests/TransferFixture.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <algorithm>
#include <chrono>
#include <fstream>
#include <thread>

#include "editor/transfer/TransferStrings.h"

namespace {

constexpr std::int64_t kScale = 10;

class FastRealClock : public vesk::Clock {
public:
    std::int64_t monotonicMs() override
    {
        const auto real = std::chrono::steady_clock::now() - start_;
        return std::chrono::duration_cast<std::chrono::milliseconds>(real).count() * kScale;
    }
    std::time_t wallTime() override { return 1'800'000'000 + static_cast<std::time_t>(monotonicMs() / 1000); }
    void sleepMs(std::int64_t ms) override
    {
        if (ms > 0)
            std::this_thread::sleep_for(std::chrono::microseconds(ms * 1000 / kScale));
    }

private:
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

class TransferResponsiveTest : public TransferFixture {
protected:
    struct Run {
        std::chrono::milliseconds longestGap{0};
        std::chrono::milliseconds total{0};
        int turns = 0;
    };
    // The message loop until the transfer is over.
    Run loop()
    {
        using std::chrono::steady_clock;
        Run run;
        const auto start = steady_clock::now();
        auto last = start;
        while (transfer->Busy() && steady_clock::now() - start < std::chrono::seconds(60)) {
            transfer->Step();
            QCoreApplication::processEvents();
            const auto now = steady_clock::now();
            run.longestGap = std::max(run.longestGap, std::chrono::duration_cast<std::chrono::milliseconds>(now - last));
            last = now;
            ++run.turns;
        }
        run.total = std::chrono::duration_cast<std::chrono::milliseconds>(steady_clock::now() - start);
        RecordProperty("longest_gap_ms", static_cast<int>(run.longestGap.count()));
        RecordProperty("turns", run.turns);
        return run;
    }

    void SetUp() override
    {
        TransferFixture::SetUp();
        // In the editor the windows have loaded their fonts long before a
        // send; here the progress dialog is the first window of the program.
        transfer->ProgressDialog().Start();
        QCoreApplication::processEvents();
        transfer->ProgressDialog().Stop();
    }

    FastRealClock fast;
    vesk::ScopedClock useFast{fast};
};

TEST_F(TransferResponsiveTest, SilentDeviceKeepsTheWindowsAnswering)
{
    model.locked()->faults.noAnswer = true;
    ASSERT_TRUE(transfer->StartSend(1, 3, false, false));
    const Run run = loop();
    EXPECT_FALSE(transfer->Busy());
    EXPECT_EQ(messages(), std::vector<std::string>{TransferString(transfer_ids::IDS_GEEN_VERBINDING).ToUtf8()});
    // Five connection attempts of five handshakes of 1.1 s: 27.5 s on the
    // device's clock, waited for in full.
    EXPECT_GE(run.total.count() * kScale, 27500 * 9 / 10);
    EXPECT_LT(run.longestGap.count(), 100) << "over " << run.turns << " turns";
}

TEST_F(TransferResponsiveTest, FullSendKeepsTheWindowsAnswering)
{
    // Sheets, infrared library and control table, to a 'C' device.
    std::vector<std::uint8_t> control(CTransfer::kIrTable);
    for (std::size_t i = 0; i < control.size(); ++i)
        control[i] = static_cast<std::uint8_t>(i * 7 + i / 251);
    {
        std::ofstream out(host.setPath + ".ir", std::ios::binary);
        out.write(reinterpret_cast<const char*>(control.data()), static_cast<std::streamsize>(control.size()));
    }
    ASSERT_TRUE(transfer->StartSend(1, 3, false, false));
    const Run run = loop();
    EXPECT_FALSE(transfer->Busy());
    EXPECT_TRUE(messages().empty()) << messages().front();
    EXPECT_TRUE(model.area(250) == control);
    std::lock_guard lock(model.mutex());
    EXPECT_EQ(model.sheets.sheetsStored, 3);
    // Three sheets stored for 8.5 s each at least.
    EXPECT_GE(run.total.count() * kScale, 3 * 8500);
    EXPECT_LT(run.longestGap.count(), 100) << "over " << run.turns << " turns";
}

}  // namespace
