// Link overhead of the serial block transfer: 64 KiB in 16-byte BlokOut
// blocks through a pseudo-terminal to the simulated device. A pty moves bytes
// at memory speed, so the time per block is what our code (and the device
// thread) adds beyond the bytes on the wire. At 115200 baud, 8E1, one block
// ('B', 16 bytes, 'e') takes about 1.6 ms on the real line.
//
// Configure with -DVESK_BENCHMARKS=ON (a Release build gives the real figure),
// build the target Linkor_bench and run build/<dir>/bin/Linkor_bench; the
// counter per_block is the wall time per block.

#include <benchmark/benchmark.h>

#include <vector>

#include "devicelink/CCom.h"
#include "platform/comm/SerialPortList.h"
#include "testing/DeviceModel.h"
#include "testing/SerialDeviceSim.h"
#include "testing/TempSettingsHome.h"

namespace {

void BM_BlokOut64KiB(benchmark::State& state)
{
    vesk::sim::TempSettingsHome home;
    vesk::SerialPortList::setScanMachine(false);
    vesk::sim::DeviceModel model;
    vesk::sim::SerialDeviceSim sim(model);
    sim.attachAs(7);
    CCom com;
    if (!com.SetCom(7, 115200)) {
        state.SkipWithError("cannot open the simulated device");
        return;
    }
    constexpr int kBlock = 16;
    constexpr int kBlocks = 65536 / kBlock;
    std::vector<unsigned char> data(65536);
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<unsigned char>(i * 13);

    for (auto _ : state) {
        for (int b = 0; b < kBlocks; ++b) {
            if (com.BlokOut(data.data() + b * kBlock, kBlock) != LINK_OK) {
                state.SkipWithError("block refused");
                return;
            }
        }
        state.PauseTiming();
        model.clearRecords();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 65536);
    state.counters["per_block"] = benchmark::Counter(static_cast<double>(state.iterations()) * kBlocks,
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

BENCHMARK(BM_BlokOut64KiB)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

}  // namespace
