// Opening a container of 20,000 records and reading 1,000 of them at random,
// stored and deflated, beside zlib's own inflate of the same records; and
// saving it whole.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <zlib.h>

#include "platform/base/Paths.h"
#include "platform/components/Streams.h"
#include "symboldb/framework/CompressedDB.h"
#include "symboldb/framework/ContainerFormat.h"
#include "symboldb/framework/Crc32.h"
#include "symboldb/framework/DwFileIO.h"
#include "testing/ScopedTempDir.h"

using namespace vesk;
using namespace vesk::glarvin;

namespace {

constexpr int kRecords = 20000;
constexpr int kReads = 1000;

std::string itemBytes(int n)
{
    // A picture-like item: repetitive enough to deflate, different for every record.
    std::string s(1500, '\0');
    std::mt19937 gen(static_cast<unsigned>(n));
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = static_cast<char>((i % 97 < 60) ? (i / 7) & 0xFF : gen() & 0xFF);
    return s;
}

struct Fixture {
    std::filesystem::path path;
    std::vector<std::string> stored;  // the stored bytes of every record, for zlib's reference
};

// Where the containers are written; removed when the program ends.
const vesk::test::ScopedTempDir& scratch()
{
    static const vesk::test::ScopedTempDir folder("glarvin-bench");
    return folder;
}

// Written the way the store writes it, in one pass.
Fixture makeContainer(bool deflated)
{
    Fixture f;
    f.path = scratch() / (deflated ? "deflated.dwd" : "stored.dwd");
    std::string records;
    std::string index;
    for (int n = 0; n < kRecords; ++n) {
        const std::string item = itemBytes(n);
        TDataIndexEntry d;
        d.Id = n + 1;
        d.Offset = static_cast<std::uint32_t>(kHeaderSize + records.size());
        d.ItemSize = static_cast<std::uint32_t>(item.size());
        std::string bytes = deflated ? Deflate(item, 6) : item;
        d.StoredSize = static_cast<std::uint32_t>(bytes.size());
        d.Method = deflated ? smDeflated : smStored;
        d.ItemCrc = UpdateCRC32(0, item);
        d.StoredCrc = UpdateCRC32(0, bytes);
        d.Description = "item.bmp";
        for (int k = 0; k < 4; ++k)
            records += static_cast<char>((d.StoredSize >> (8 * k)) & 0xFF);
        records += bytes;
        // Codes in the first format's 16-bit range, one synonym each for the most.
        index += EncodeFirstIndexRecord(n % 30000, 1, d.Id, d);
        f.stored.push_back(std::move(bytes));
    }
    TContainerHeader h;
    h.indexStart = static_cast<std::uint32_t>(kHeaderSize + records.size());
    h.recordCount = kRecords;
    std::ofstream out(f.path, std::ios::binary | std::ios::trunc);
    const std::string header = BuildHeader({}, h);
    out.write(header.data(), static_cast<std::streamsize>(header.size()));
    out.write(records.data(), static_cast<std::streamsize>(records.size()));
    out.write(index.data(), static_cast<std::streamsize>(index.size()));
    return f;
}

const Fixture& fixture(bool deflated)
{
    static const Fixture stored = makeContainer(false);
    static const Fixture packed = makeContainer(true);
    return deflated ? packed : stored;
}

std::vector<int> randomCodes()
{
    std::mt19937 gen(42);
    std::vector<int> codes(kReads);
    for (auto& c : codes)
        c = static_cast<int>(gen() % kRecords);
    return codes;
}

void BM_OpenContainer(benchmark::State& state)
{
    const Fixture& f = fixture(state.range(0) != 0);
    for (auto _ : state) {
        TDwFileIO owner;
        TCompressedDB db(owner);
        owner.SetFileName(ToStoredPath(f.path));
        if (!db.Open(false) || db.GetRecordCount() != kRecords)
            state.SkipWithError("open failed");
        benchmark::DoNotOptimize(db.GetRecordCount());
    }
}
BENCHMARK(BM_OpenContainer)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_ReadRandomRecords(benchmark::State& state)
{
    const Fixture& f = fixture(state.range(0) != 0);
    TDwFileIO owner;
    TCompressedDB db(owner);
    owner.SetFileName(ToStoredPath(f.path));
    if (!db.Open(false))
        state.SkipWithError("open failed");
    const auto codes = randomCodes();
    for (auto _ : state) {
        for (int cc : codes) {
            auto s = db.GetData(cc, 1);
            benchmark::DoNotOptimize(s->Size());
        }
    }
    state.SetItemsProcessed(state.iterations() * kReads);
}
BENCHMARK(BM_ReadRandomRecords)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Saving writes the whole container beside the old file (records copied, the
// index behind them), syncs it and renames it over the old one.
void BM_SaveContainer(benchmark::State& state)
{
    const Fixture& f = fixture(true);
    TDwFileIO owner;
    TCompressedDB db(owner);
    owner.SetFileName(ToStoredPath(f.path));
    if (!db.Open(true))
        state.SkipWithError("open failed");
    for (auto _ : state) {
        owner.SetModified(true);
        if (!db.Save())
            state.SkipWithError("save failed");
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(std::filesystem::file_size(f.path)));
}
BENCHMARK(BM_SaveContainer)->Unit(benchmark::kMillisecond);

// zlib's inflate of the same records from memory: the yardstick for the deflated reads.
void BM_ZlibInflateReference(benchmark::State& state)
{
    const Fixture& f = fixture(true);
    const auto codes = randomCodes();
    std::string out(4096, '\0');
    for (auto _ : state) {
        for (int cc : codes) {
            const std::string& in = f.stored[static_cast<size_t>(cc)];
            uLongf n = out.size();
            uncompress(reinterpret_cast<Bytef*>(out.data()), &n, reinterpret_cast<const Bytef*>(in.data()),
                       static_cast<uLong>(in.size()));
            benchmark::DoNotOptimize(n);
        }
    }
    state.SetItemsProcessed(state.iterations() * kReads);
}
BENCHMARK(BM_ZlibInflateReference)->Unit(benchmark::kMicrosecond);

}  // namespace
