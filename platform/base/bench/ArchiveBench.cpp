// Reading and writing a sheet-sized archive: 256 cells, each with a short object
// list and a text, the shape every opened sheet goes through.

#include <benchmark/benchmark.h>

#include "platform/base/Archive.h"
#include "platform/base/MemFile.h"
#include "platform/base/ObList.h"

using namespace vesk;

namespace {

// Stores as 44 bytes behind its object tag: four 32-bit numbers, a length byte and 27 characters.
class CBenchShape : public CObject {
    DECLARE_SERIAL(CBenchShape)
public:
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring()) {
            ar << left << top << right << bottom << text;
        } else {
            ar >> left >> top >> right >> bottom >> text;
        }
    }
    std::int32_t left = 1, top = 2, right = 300, bottom = 400;
    CString text = "een tekst van gewone lengte";
};
IMPLEMENT_SERIAL(CBenchShape, CObject, 0)

constexpr int kCells = 256;
// Makes 256 x 4 = 1024 objects in a sheet.
constexpr int kObjectsPerCell = 4;

std::string makeSheet()
{
    std::vector<CTypedObList<CBenchShape>> cells(kCells);
    for (auto& cell : cells)
        for (int i = 0; i < kObjectsPerCell; ++i)
            cell.AddTail(new CBenchShape);
    CMemFile f(4096);
    CArchive ar(&f, CArchive::store);
    for (auto& cell : cells) {
        cell.Serialize(ar);
        ar << CString("celtekst");
    }
    // Close before Detach, so that bytes still held in the archive's buffer are part of the
    // result.
    ar.Close();
    return f.Detach();
}

void BM_LoadSheet(benchmark::State& state)
{
    // Made once outside the timed loop, so that only reading is measured.
    const std::string bytes = makeSheet();
    for (auto _ : state) {
        // Each pass needs a new file and archive, because the previous pass read its own to the
        // end.
        CMemFile f(bytes);
        CArchive ar(&f, CArchive::load);
        std::vector<CTypedObList<CBenchShape>> cells(kCells);
        CString text;
        for (auto& cell : cells) {
            cell.Serialize(ar);
            ar >> text;
        }
        benchmark::DoNotOptimize(cells.data());
    }
    // One pass reads the whole sheet, so the total is passes times its size.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(bytes.size()));
}
BENCHMARK(BM_LoadSheet);

void BM_StoreSheet(benchmark::State& state)
{
    // The time includes creating the objects as well as writing them.
    for (auto _ : state)
        benchmark::DoNotOptimize(makeSheet());
}
BENCHMARK(BM_StoreSheet);

}  // namespace
