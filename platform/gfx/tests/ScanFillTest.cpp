// The scanline fill: pixel centres inside the figure, within the rows and
// columns asked for, whatever the figure's coordinates.
#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "platform/gfx/GdiTypes.h"
#include "platform/gfx/Scan.h"

using namespace vesk::gfx;

namespace {

using ScanRun = std::tuple<int, int, int>;  // row, first column, column after

// Collects what Fill reports for one figure, in the order it reports it. The lists are compared
// element by element, so a case pins the row order and the grouping into runs as well as the
// pixels.
std::vector<ScanRun> Runs(const scan::Figure& figure, int xMin, int yMin, int xMax, int yMax)
{
    std::vector<ScanRun> runs;
    scan::Fill(std::span<const scan::Figure>(&figure, 1), WINDING, xMin, yMin, xMax, yMax,
               [&](int y, int x0, int x1) { runs.emplace_back(y, x0, x1); });
    return runs;
}

scan::Figure Box(double l, double t, double r, double b) { return {{l, t}, {r, t}, {r, b}, {l, b}}; }

TEST(ScanFill, RowsAndColumnsStayWithinWhatIsAskedFor)
{
    const struct {
        const char* what;
        scan::Figure figure;
        std::vector<ScanRun> runs;
    } cases[] = {
        {"a square of four pixels", Box(1, 1, 3, 3), {{1, 1, 3}, {2, 1, 3}}},
        {"cut at the right and bottom", Box(8, 8, 20, 20), {{8, 8, 10}, {9, 8, 10}}},
        {"far below the rows", Box(0, 1e10, 5, 1e10 + 5), {}},
        {"far above the rows", Box(0, -1e10 - 5, 5, -1e10), {}},
        {"far beside the columns", Box(1e12, 0, 1e12 + 5, 2), {}},
        {"from far above to far below", Box(2, -1e10, 4, 1e10),
         {{0, 2, 4}, {1, 2, 4}, {2, 2, 4}, {3, 2, 4}, {4, 2, 4}, {5, 2, 4}, {6, 2, 4}, {7, 2, 4}, {8, 2, 4}, {9, 2, 4}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Runs(c.figure, 0, 0, 10, 10), c.runs) << c.what;
}

}  // namespace
