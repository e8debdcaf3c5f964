// The transfer tools' figures: building the device image of a word list of
// 8,000 words (reading the file, cleaning, sorting, the image), and a whole
// word-list read over the serial link, whose time per block is the link's
// overhead beyond the bytes (compare Linkor's BlokOut benchmark).
//
// Configure with -DVESK_BENCHMARKS=ON in a Release build, build vesk_tools_bench
// and run build/<dir>/bin/vesk_tools_bench.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <vector>

#include "devicelink/CComPort.h"
#include "devicelink/CUsbFunctie.h"
#include "platform/base/Clock.h"
#include "platform/comm/SerialPortList.h"
#include "platform/settings/Profile.h"
#include "testing/DeviceModel.h"
#include "testing/DeviceToolLink.h"
#include "testing/SerialDeviceSim.h"
#include "testing/ScopedTempDir.h"
#include "testing/SimClock.h"
#include "testing/TempSettingsHome.h"
#include "tools/CParvexLink.h"
#include "tools/CWordListImage.h"

namespace {

std::filesystem::path WriteWords(const std::filesystem::path& folder, int count)
{
    const auto path = folder / "woorden.txt";
    std::ofstream out(path, std::ios::binary);
    std::mt19937 rng(8000);
    for (int i = 0; i < count; ++i) {
        std::string w;
        const int n = 4 + static_cast<int>(rng() % 10);
        for (int k = 0; k < n; ++k)
            w += static_cast<char>('a' + rng() % 26);
        out << w << "\r\n";
    }
    return path;
}

void BM_ImageOf8000Words(benchmark::State& state)
{
    const vesk::test::ScopedTempDir scratch("vesk-bench-woorden");
    const auto path = WriteWords(scratch.path(), 8000);
    std::vector<std::uint8_t> image(CWordListImage::kImageSize);
    for (auto _ : state) {
        CWordListImage w(static_cast<char>(state.range(0)));
        int r = w.TextToImage(1, vesk::CString::FromUtf8(path.string()), vesk::CString(), image.data());
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_ImageOf8000Words)->Arg('C')->Arg('c')->Unit(benchmark::kMillisecond);

void BM_ReadWordListOverSerial(benchmark::State& state)
{
    vesk::sim::TempSettingsHome home;
    vesk::SerialPortList::setScanMachine(false);
    vesk::sim::DeviceModel model;
    vesk::sim::SerialDeviceSim sim(model);
    vesk::sim::DeviceToolLink tools(model);
    sim.attachAs(7);
    (void)vesk::Profile(vesk::Profile::kEditorProfileName).WriteProfileInt("Computer", "com", 7);
    model.version1 = 12, model.version2 = 2;  // 16-byte blocks: 4096 for 64 KiB
    model.setArea(6, std::vector<std::uint8_t>(65536, 0xFF));
    vesk::sim::SimClock clock;
    vesk::ScopedClock scoped(clock);
    CComPort comPort;
    CUsbFunctie usb;
    CParvexLink link(comPort, usb, nullptr);
    std::vector<std::uint8_t> buffer(CWordListImage::kImageSize);
    for (auto _ : state) {
        if (link.ConnectDevice(true) != 0 || link.ReadFileFromDevice(1, buffer.data()) != 0) {
            state.SkipWithError("the simulated device did not answer");
            return;
        }
        link.Disconnect();
    }
    state.counters["per_block"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * 4096, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ReadWordListOverSerial)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

}  // namespace
