// What the USB reads of the transfer tools cost on a device that does not
// answer a bulk read while it has nothing to send: a word-list file read
// (two synchronisations, one 256 KiB block) and a whole speech read (two
// synchronisations, the header and its first 4 KiB, then 254 pieces of
// 256 KiB, each after a synchronisation), in the order the tools make them.
//
// The simulated device moves bulk data at 1 MB/s and waits out every read it
// does not answer, both on an injected clock: the counter link_s is the
// link's time per read on that clock (transfer and time-outs), the real time
// what the host's code and the simulated device cost besides. The device
// ends each status answer with a short packet, so the synchronisation's
// drain takes it at once.
//
// Configure with -DVESK_BENCHMARKS=ON (a Release build gives the real figure),
// build the target Linkor_bench and run build/<dir>/bin/Linkor_bench.

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "devicelink/CUsbFunctie.h"
#include "platform/base/Clock.h"
#include "testing/DeviceModel.h"
#include "testing/usb/SimUsbDevice.h"

namespace {

constexpr int kBlock = 0x40000;
constexpr int kSpeechPieces = 254;  // a full device memory
constexpr int kPieceKb = 256;
constexpr int kSpeechArea = 1000;  // where the simulated device keeps its speech
constexpr int kWordListArea = 6;

// A kind-99 device on the stand-in's bus, with the clock its waits pass on.
class Bench {
public:
    Bench() : dev_(model_, 99)
    {
        const unsigned char chars[8] = {'V', 'E', 'S', 'K', 0x44, 0x33, 0x22, 0x11};
        std::memcpy(dev_.chars, chars, sizeof chars);
        dev_.bytesPerSecond = 1'000'000;
        dev_.speechKb = kPieceKb;
        model_.setArea(kWordListArea, vesk::sim::Bytes(kBlock, 0x5A));
        model_.setArea(kSpeechArea, vesk::sim::Bytes(kPieceKb * 1024, 0x33));
        // The speech header request: the header, and the first 4 KiB queued.
        dev_.requestHook = [](vesk::sim::SimUsbDevice& d, int request, int, int index, char* reply) {
            if (request != 32 || index != 'S')
                return false;
            reply[0] = 1;
            d.bulkIn.insert(d.bulkIn.end(), 4096, 0x44);
            return true;
        };
        vesk::sim::SimUsbBus::attach(&dev_);
        found_ = usb_.FindUsb() == 1;
    }
    ~Bench() { vesk::sim::SimUsbBus::detach(&dev_); }

    bool found() const { return found_; }
    CUsbFunctie& usb() { return usb_; }
    std::int64_t nowMs() { return clock_.monotonicMs(); }

    // Status answers for the next synchronisations: the packet that carries
    // the sync value, then a short packet that ends the answer.
    void answerSyncs(int n)
    {
        vesk::sim::Bytes answer(64 + 16, 0);
        for (int i = 0; i < 4; ++i)
            answer[static_cast<std::size_t>(i)] = dev_.chars[4 + i];
        dev_.statusPackets.assign(static_cast<std::size_t>(n), answer);
    }
    void forgetRecords()
    {
        dev_.requests.clear();
        dev_.bulkInSizes.clear();
        dev_.bulkOut.clear();
        dev_.calls.clear();
    }

private:
    vesk::FakeClock clock_;
    vesk::ScopedClock scoped_{clock_};
    vesk::sim::DeviceModel model_;
    vesk::sim::SimUsbDevice dev_;
    CUsbFunctie usb_;
    bool found_ = false;
};

void report(benchmark::State& state, std::int64_t linkMs)
{
    state.counters["link_s"] =
        benchmark::Counter(static_cast<double>(linkMs) / 1000.0, benchmark::Counter::kAvgIterations);
}

void BM_UsbWordListFileRead(benchmark::State& state)
{
    Bench b;
    if (!b.found()) {
        state.SkipWithError("the simulated device was not found");
        return;
    }
    std::vector<char> buffer(kBlock);
    std::int64_t linkMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        b.answerSyncs(2);
        b.forgetRecords();
        const std::int64_t start = b.nowMs();
        state.ResumeTiming();
        if (!b.usb().BulkInSync(0) || !b.usb().BulkInSync(0) || b.usb().LeesBlokUsb(kWordListArea, buffer.data(), 0) != 0) {
            state.SkipWithError("the read failed");
            return;
        }
        linkMs += b.nowMs() - start;
    }
    report(state, linkMs);
}
BENCHMARK(BM_UsbWordListFileRead)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_UsbFullSpeechRead(benchmark::State& state)
{
    Bench b;
    if (!b.found()) {
        state.SkipWithError("the simulated device was not found");
        return;
    }
    std::vector<char> piece(kPieceKb * 1024);
    char header[64];
    std::int64_t linkMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        b.answerSyncs(2 + kSpeechPieces);
        b.forgetRecords();
        const std::int64_t start = b.nowMs();
        state.ResumeTiming();
        bool ok = b.usb().BulkInSync(0) && b.usb().BulkInSync(0) && b.usb().LeesBladUsb(header, 'S', 0);
        for (int i = 0; ok && i < 4; ++i)
            ok = b.usb().UsbBulkIn(piece.data(), 1024, 0) == 1024;
        for (int i = 0; ok && i < kSpeechPieces; ++i)
            ok = b.usb().BulkInSync(0) && b.usb().LeesSpraakSegmentenUsb(piece.data(), kPieceKb, 0) == kPieceKb * 1024;
        if (!ok) {
            state.SkipWithError("the read failed");
            return;
        }
        linkMs += b.nowMs() - start;
    }
    report(state, linkMs);
}
BENCHMARK(BM_UsbFullSpeechRead)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
