// The memory a set of 120 sheets full of pictures takes once every sheet is
// open: each picture is held as its stored bytes and once decoded, so the
// heap grows by a small multiple of what the files hold, and never by what a
// picture's header merely claims.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <malloc.h>
#include <memory>
#include <unistd.h>
#include <vector>

#include "editor/document/CDrawFiguur.h"
#include "editor/document/CVeskDoc.h"
#include "editor/document/SheetApp.h"
#include "editor/document/SheetDrawObjHost.h"
#include "platform/base/MessageBox.h"
#include "platform/gfx/image/ByteReader.h"
#include "platform/gfx/image/Dib.h"
#include "testing/AllocationProbe.h"
#include "testing/ScopedTempDir.h"

#if defined(__SANITIZE_ADDRESS__)
// From the sanitizer runtime (its header is not installed with g++).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace fs = std::filesystem;
using vesk::CString;

namespace {

// Bytes in use on the heap, as the allocator counts them.
size_t heapInUse()
{
#if defined(__SANITIZE_ADDRESS__)
    return __sanitizer_get_current_allocated_bytes();
#else
    return mallinfo2().uordblks;
#endif
}

constexpr int kSheets = 120;
constexpr int kPicturesPerSheet = 64;  // every cell of an 8 x 8 sheet

// A 40 x 30 picture of 24 bits, as a bitmap file (3.6 KB).
std::vector<uint8_t> bitmapFile(int seed)
{
    auto d = vesk::gfx::Dib::create(40, 30, 24).value();
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            d.setPixel(x, y, uint32_t((x * 7 + y * 13 + seed) * 0x010203));
    const auto packed = d.toPacked();
    std::vector<uint8_t> f = {'B', 'M'};
    vesk::gfx::putU32(f, uint32_t(14 + packed.size()));
    vesk::gfx::putU32(f, 0);
    vesk::gfx::putU32(f, 54);
    f.insert(f.end(), packed.begin(), packed.end());
    return f;
}

}  // namespace

TEST(PictureSetMemory, OpeningASetFullOfPicturesStaysWithinItsBound)
{
    const vesk::test::ScopedTempDir scratch("vesk-picture-set");
    const fs::path& dir = scratch.path();
    ScopedSheetApp app;
    SheetDrawObjHost host;
    ScopedDrawObjHost installHost{host};
    vesk::ScriptedMessageBoxes boxes;

    std::string sheet;
    {
        CVeskDoc doc;
        ASSERT_TRUE(doc.OnNewDocument());
        doc.m_blad.columns = doc.m_blad.rows = 8;
        for (int i = 0; i < kPicturesPerSheet; ++i) {
            const int cell = (i / 8) * CVeskDoc::kMaxGrid + i % 8;
            auto* pic = new CDrawFiguur(CDrawObj::Rect{-250, 180, 250, -180});
            ASSERT_TRUE(pic->m_figuur.LoadBytes(bitmapFile(i), "BMP"));
            pic->m_pDocument = &doc;
            doc.m_objects[size_t(cell)].AddTail(pic);
        }
        const fs::path p = dir / "sjabloon.K01";
        ASSERT_TRUE(doc.OnSaveDocument(CString(p.string()).c_str()));
        std::ifstream in(p, std::ios::binary);
        sheet.assign(std::istreambuf_iterator<char>(in), {});
        fs::remove(p);
    }
    // The first picture of each sheet claims 8000 x 8000 pixels of 32 bits
    // (256 MB) over the bits of 40 x 30: it must cost no more than its bytes.
    const std::vector<uint8_t> first = bitmapFile(0);
    const size_t at = sheet.find(std::string(first.begin(), first.end()));
    ASSERT_NE(at, std::string::npos);
    for (auto [offset, value] : {std::pair{18, 8000u}, {22, 8000u}})
        for (int i = 0; i < 4; ++i)
            sheet[at + size_t(offset + i)] = char(uint8_t(value >> (8 * i)));
    sheet[at + 28] = 32;
    uintmax_t fileBytes = 0;
    for (int n = 1; n <= kSheets; ++n) {
        const fs::path p = dir / ("vol.K" + std::string(n < 10 ? "0" : "") + std::to_string(n));
        std::ofstream(p, std::ios::binary) << sheet;
        fileBytes += sheet.size();
    }

    const size_t before = heapInUse();
    vesk::sim::AllocationProbe probe;
    std::vector<std::unique_ptr<CVeskDoc>> open;
    for (const auto& e : fs::directory_iterator(dir)) {
        auto doc = std::make_unique<CVeskDoc>();
        ASSERT_TRUE(doc->OnOpenDocument(CString(e.path().string())));
        open.push_back(std::move(doc));
    }
    ASSERT_EQ(open.size(), size_t(kSheets));
    const size_t grown = heapInUse() - before;
    probe.stop();

    // Each picture is held twice (its stored bytes and its decoded bitmap),
    // with the objects around it: three times what the files hold is the
    // bound, for this set about 90 MB in all. Nothing on the way may take
    // more than a sheet file's own size at once.
    const double perSheet = double(grown) / kSheets / 1024;
    std::printf("%d sheets, %.1f MB on disk, %.1f MB on the heap (%.0f KB a sheet)\n", kSheets,
                double(fileBytes) / 1e6, double(grown) / 1e6, perSheet);
    ::testing::Test::RecordProperty("heap_kb_per_sheet", int(perSheet));
    EXPECT_LT(grown, 3 * fileBytes);
    EXPECT_LT(probe.largest(), sheet.size() + 4096) << "largest single allocation";
}
