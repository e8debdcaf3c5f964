// The compressed stream: its header, a zlib stream the device expands to the
// announced length, refusal of output that does not fit, and the device's
// checks on broken streams.
#include <cstdint>
#include <random>
#include <vector>

#include <gtest/gtest.h>
#include <zlib.h>

#include "editor/transfer/CDllZip.h"
#include "testing/StreamExpander.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes sheetLike(std::size_t n)
{
    Bytes b(n, 0xFF);
    for (std::size_t i = 0; i < n; i += 640)
        b[i] = 0xE0;  // a grid line
    return b;
}

TEST(CDllZip, HeadersAndAStreamThatExpandsToTheSource)
{
    const Bytes source = sheetLike(307200);
    for (bool flag : {false, true}) {
        SCOPED_TRACE(flag);
        Bytes out(0x96000 + 16, 0xCD);
        CDllZip zip;
        const int n = zip.Compress(source.data(), static_cast<std::uint32_t>(source.size()), out.data(), 0x96000, flag);
        ASSERT_GT(n, 0) << zip.LastError();
        const std::size_t h = flag ? 8 : 6;
        const Bytes header(out.begin(), out.begin() + static_cast<long>(h));
        const Bytes want = flag ? Bytes{0x56, 0x5A, 0x00, 0xB0, 0x04, 0x00, 0x01, 0x00}
                                : Bytes{0x56, 0x5A, 0x00, 0xB0, 0x04, 0x00};
        EXPECT_EQ(header, want);
        // The count is the zlib stream alone, and zlib expands it unchanged.
        Bytes back(source.size());
        uLongf len = static_cast<uLongf>(back.size());
        ASSERT_EQ(uncompress(back.data(), &len, out.data() + h, static_cast<uLong>(n)), Z_OK);
        EXPECT_EQ(len, source.size());
        EXPECT_TRUE(back == source);
        // As small as zlib's best on the same bytes.
        uLongf best = compressBound(static_cast<uLong>(source.size()));
        Bytes z(best);
        ASSERT_EQ(compress2(z.data(), &best, source.data(), static_cast<uLong>(source.size()), 9), Z_OK);
        EXPECT_LE(static_cast<uLongf>(n), best);
        // The device's expander agrees, with filler after the stream.
        Bytes stream(out.begin(), out.begin() + static_cast<long>(h) + n);
        stream.insert(stream.end(), 15, 0x00);
        Bytes expanded;
        EXPECT_TRUE(vesk::sim::StreamExpander::expandAll(stream, h, expanded));
        EXPECT_TRUE(expanded == source);
    }
}

TEST(CDllZip, OutputThatDoesNotFitIsRefusedWithoutWritingPastTheBuffer)
{
    std::mt19937 rng(7);
    Bytes noise(0x15000);
    for (auto& b : noise)
        b = static_cast<std::uint8_t>(rng());
    Bytes out(0x15000 + 64, 0xCD);
    CDllZip zip;
    // Noise does not shrink: it cannot fit a buffer of its own size minus the slack.
    EXPECT_EQ(zip.Compress(noise.data(), static_cast<std::uint32_t>(noise.size()), out.data(), 0x15000 - 16, true), -1);
    EXPECT_FALSE(zip.LastError().empty());
    for (std::size_t i = 0x15000 - 16; i < out.size(); ++i)
        ASSERT_EQ(out[i], 0xCD) << "written past the end at " << i;
    EXPECT_EQ(zip.Compress(noise.data(), 10, out.data(), 5, false), -1) << "no room for the header";
}

TEST(StreamExpander, BrokenStreamsAreRefused)
{
    const Bytes source = sheetLike(4000);
    Bytes good(0x2000);
    CDllZip zip;
    const int n = zip.Compress(source.data(), static_cast<std::uint32_t>(source.size()), good.data(), good.size(), true);
    ASSERT_GT(n, 0);
    good.resize(8 + static_cast<std::size_t>(n));
    const struct {
        const char* what;
        std::size_t at;
        std::uint8_t value;
    } rows[] = {
        {"magic", 0, 'X'},
        {"format number", 6, 2},
        {"announced too long", 2, 0xA1},
        {"announced too short", 2, 0x9F},
        {"body", 20, 0x00},
        {"check value", 8 + static_cast<std::size_t>(n) - 1, 0x00},
    };
    for (const auto& r : rows) {
        Bytes bad = good;
        bad[r.at] = bad[r.at] == r.value ? static_cast<std::uint8_t>(r.value + 1) : r.value;
        Bytes out;
        EXPECT_FALSE(vesk::sim::StreamExpander::expandAll(bad, 8, out)) << r.what;
    }
    Bytes out;
    EXPECT_TRUE(vesk::sim::StreamExpander::expandAll(good, 8, out));
    // Cut short: never complete.
    vesk::sim::StreamExpander e;
    e.start(8);
    e.feed(good.data(), good.size() - 3);
    EXPECT_FALSE(e.complete());
}

}  // namespace
