// Every enhanced and Windows metafile of the fuzz corpora and regressions,
// drawn onto a cell and a printed page by the raster backend and by the
// drawing before paths kept their curves: the same pixels, except for the
// pictures listed here, which the earlier drawing got wrong and which must
// still come out otherwise, and for the edges of wide pens' strokes.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/RasterSurface.h"
#include "platform/gfx/image/Picture.h"
#include "platform/gfx/tests/Reference1c44Raster.h"
#include "platform/gfx/tests/WidePenEdges.h"

using namespace vesk;
using namespace vesk::gfx;

namespace {

std::vector<uint8_t> ReadAll(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

COLORREF Under(int x, int y) { return RGB(x * 7, y * 3, 90); }

template <class Backend>
RasterSurface Drawn(const Picture& picture, Size size, bool* sawWidePen = nullptr, RasterSurface* marks = nullptr)
{
    RasterSurface s(size.cx, size.cy);
    for (int y = 0; y < size.cy; ++y)
        for (int x = 0; x < size.cx; ++x)
            s.setPixel(x, y, Under(x, y));
    edges::WidePenWatch<Backend> backend(s);
    DeviceContext dc(backend);
    (void)picture.Draw(dc, Rect{2, 2, size.cx - 2, size.cy - 2});
    if (sawWidePen)
        *sawWidePen = backend.sawWidePen;
    if (marks)
        *marks = backend.marks;
    return s;
}

TEST(CorpusPictures, DrawAsBeforePathsKeptTheirCurves)
{
    // Pictures the earlier drawing got wrong, by file name. Each strokes a
    // shape with a pen of 2^20 pixels whose edges run millions of pixels
    // past the surface. The earlier drawing cut such an edge to the pen's
    // reach around the surface and then dropped it when the part left was
    // still over a million pixels long, as it always is for a pen this wide:
    // the stroke that covers the surface was lost.
    const std::set<std::string> corrected{
        // A rectangle 22,000 pixels above the surface: the stroke of its
        // lower edge covers all of it.
        "2be602ef12b18a4d8f58769685edf7027015a7e5",
        // A triangle with a corner inside the surface: the strokes of the
        // two edges leaving it cover the rows its fill took below it.
        "3c887cd67b3aca0af236029ab1eaf8b5b6d58ae7",
        // The same at the corner's own column, on a few pixels.
        "411df8959c4c66533103bfa87481c124f94cd198",
        // A sliver of a triangle through the surface: the stroke of its two
        // long edges covers the column its fill took.
        "a9d1282296a38ef52f611d1c7aef0b7a6fcf5ac9",
        // A triangle lying 120,000 pixels below the page: the strokes of
        // its slanted edges cover all of it (on the cell, the rectangle
        // before it has painted the pen's colour already).
        "c8c9c4d851b509cead859bfb44fd5a0d91421358"};
    const std::filesystem::path root(VESK_SOURCE_ROOT);
    int pictures = 0;
    std::vector<std::string> differing;
    std::set<std::string> correctedSeen;
    std::set<std::string> edgesMoved;  // wide pens' strokes, now outlined
    for (const char* dir : {"fuzz/corpus/emf", "fuzz/regressions/emf", "fuzz/corpus/wmf", "fuzz/regressions/wmf"}) {
        std::error_code ec;
        for (const auto& e : std::filesystem::recursive_directory_iterator(root / dir, ec)) {
            if (!e.is_regular_file())
                continue;
            const std::vector<uint8_t> bytes = ReadAll(e.path());
            auto picture = Picture::load(bytes);
            if (!picture.ok())
                continue;
            ++pictures;
            for (const Size size : {Size{48, 32}, Size{80, 60}}) {
                bool wide = false;
                RasterSurface marks(size.cx, size.cy), marksBefore(size.cx, size.cy);
                const RasterSurface now = Drawn<RasterBackend>(*picture, size, &wide, &marks);
                const RasterSurface before =
                    Drawn<reference1c44::Reference1c44Backend>(*picture, size, nullptr, &marksBefore);
                bool same = true;
                for (int y = 0; y < size.cy && same; ++y)
                    for (int x = 0; x < size.cx && same; ++x)
                        same = now.getPixel(x, y) == before.getPixel(x, y);
                const std::string name = e.path().filename().string();
                if (same)
                    continue;
                if (corrected.count(name)) {
                    correctedSeen.insert(name);
                    continue;
                }
                if (wide && edges::OnlyEdgesMoved(now, before, marks, marksBefore)) {
                    edgesMoved.insert(name);
                    continue;
                }
                differing.push_back(std::string(dir) + "/" + name + " at " + std::to_string(size.cx));
                break;
            }
        }
    }
    EXPECT_GT(pictures, 100);
    std::cout << pictures << " pictures, " << edgesMoved.size() << " differing at a wide pen's edge only\n";
    for (const std::string& d : differing)
        ADD_FAILURE() << d << " differs";
    for (const std::string& name : corrected)
        EXPECT_TRUE(correctedSeen.count(name)) << name << " is drawn as the earlier drawing drew it";
}

}  // namespace
