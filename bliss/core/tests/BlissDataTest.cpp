#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "bliss/core/BlissData.h"
#include "bliss/core/BlissRenderer.h"
#include "bliss/core/BlissWords.h"
#include "bliss/core/tests/BlissFixture.h"
#include "testing/ScopedTempDir.h"

using namespace bliss;
using bliss_writer::Header;
using bliss_writer::Put16;

namespace {

std::vector<std::uint8_t> EmptyFile(int recordSize) { return Header(recordSize, 2, 1, 1); }

// A TBL of the given header whose every symbol exists (status 0).
BlissData WithTbl(int stdCount, int lastIndex)
{
    auto tbl = Header(5, lastIndex + 2, stdCount, lastIndex);
    BlissData d;
    EXPECT_TRUE(d.LoadFromImages(tbl, EmptyFile(18), EmptyFile(32), bliss_test::kFont));
    return d;
}

}  // namespace

TEST(BlissData, NumbersMapToTblRecordsAcrossBothRanges)
{
    const BlissData d = WithTbl(100, 150);
    struct Case {
        int number;
        bool valid;
        int tblIndex;
    };
    const Case cases[] = {
        {1, true, 2},        {100, true, 101},    {20001, true, 102},  {20050, true, 151}, {0, false, -1},
        {101, false, 102},   {20000, false, 101}, {20051, false, -1}, {-3, false, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        EXPECT_EQ(d.ValidBlissNr(c.number), c.valid);
        EXPECT_EQ(d.TblIndex(c.number), c.tblIndex);
    }
    EXPECT_EQ(d.ExtendedCount(), 50);
    EXPECT_EQ(d.NumberOfLinear(101), 20001);
    EXPECT_EQ(d.LinearIndex(20050), 150);
}

TEST(BlissData, StoredIndicesAboveTheStandardRangeCountFromTheFilesOwnStdCount)
{
    RecordFile sym;
    ASSERT_TRUE(sym.Assign(Header(18, 60, 40, 59), 18));
    EXPECT_EQ(sym.MappedRecord(20005), sym.Record(45));
    EXPECT_EQ(sym.MappedRecord(45), sym.Record(45));
    EXPECT_EQ(sym.MappedRecord(0), nullptr);
    EXPECT_EQ(sym.MappedRecord(19960), nullptr);   // maps to 19960, past LastIndex
    EXPECT_EQ(sym.MappedRecord(19999 - 40 + 1), nullptr);
    EXPECT_EQ(sym.MappedRecord(20000 - 40), nullptr);
}

TEST(BlissData, RefusesOrBoundsDamagedFiles)
{
    BlissData d;
    // Shorter than one record: nothing can be read, the load fails.
    EXPECT_FALSE(d.LoadFromImages({0, 1, 0}, EmptyFile(18), EmptyFile(32), bliss_test::kFont));
    EXPECT_FALSE(d.Loaded());
    EXPECT_FALSE(d.ValidBlissNr(1));
    // A font that does not parse fails the whole load.
    EXPECT_FALSE(d.LoadFromImages(EmptyFile(5), EmptyFile(18), EmptyFile(32), "#65;L1,2,3"));
    EXPECT_EQ(d.StdCount(), 0);

    // A header that claims more records than the file holds: the numbers are
    // valid, but records past the bytes read do not exist.
    auto tbl = Header(5, 4, 100, 150);
    ASSERT_TRUE(d.LoadFromImages(tbl, EmptyFile(18), EmptyFile(32), bliss_test::kFont));
    EXPECT_TRUE(d.ValidBlissNr(50));
    EXPECT_EQ(d.SymbolRecord(50), nullptr);
    EXPECT_NE(d.SymbolRecord(2), nullptr);
    std::string word;
    EXPECT_FALSE(d.RawWord(50, word));
}

TEST(BlissData, WordsAreTrimmedClampedAndNeedStatusZero)
{
    bliss_writer::SetBuilder b(4, 0);
    b.AddSymbol(1, "  huis  ", {});
    b.AddSymbol(2, "weg", {});
    b.AddSymbol(3, "lang", {});
    b.AddSymbol(4, "     ", {});
    auto f = b.Build();
    f.tbl[3 * 5] = 7;          // symbol 2 marked absent
    f.wrd[3 * 32 + 1] = 200;   // a damaged length: the record holds 30 at most
    for (int k = 0; k < 30; ++k)
        f.wrd[3 * 32 + 2 + k] = 'x';
    BlissData d;
    ASSERT_TRUE(d.LoadFromImages(f.tbl, f.sym, f.wrd, bliss_test::kFont));
    std::string w;
    EXPECT_TRUE(d.RawWord(1, w));
    EXPECT_EQ(w, "huis");
    EXPECT_TRUE(d.ValidBlissNr(2));
    EXPECT_FALSE(d.RawWord(2, w));
    EXPECT_EQ(d.FirstElement(2), 0);
    EXPECT_TRUE(d.RawWord(3, w));
    EXPECT_EQ(w, std::string(30, 'x'));
    EXPECT_TRUE(d.RawWord(4, w));
    EXPECT_EQ(w, "");
    EXPECT_TRUE(BlissWord(d, 1, 3, w));
    EXPECT_EQ(w, "hui");
}

TEST(BlissData, FolderSearchTakesTheFirstFolderWithAllFourFiles)
{
    namespace fs = std::filesystem;
    const vesk::test::ScopedTempDir root("bliss_folders");
    const fs::path partial = root / "half", full = root / "Heel";
    fs::create_directories(partial);
    fs::create_directories(full);
    for (const char* name : kDataFileNames) {
        // Names are matched without regard to case.
        std::string lower = name;
        for (char& c : lower)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        std::ofstream(full / lower) << "x";
        if (std::string(name) != "BLISS.WRD")
            std::ofstream(partial / name) << "x";
    }
    EXPECT_FALSE(BlissData::CheckDBFiles(partial));
    EXPECT_TRUE(BlissData::CheckDBFiles(full));
    EXPECT_FALSE(BlissData::CheckDBFiles({}));
    const auto found = BlissData::FindDBFolder({{fs::path(), partial, full}});
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(*found, full);
    EXPECT_FALSE(BlissData::FindDBFolder({{partial}}).has_value());
}

// A standard range up to or past 20000 overlaps the extended range; a word
// search over such a table used to go round for ever.
TEST(BlissData, RefusesAStandardRangeReachingTheExtendedOne)
{
    for (const int stdCount : {20000, 20017, 32767}) {
        SCOPED_TRACE(stdCount);
        BlissData d;
        EXPECT_FALSE(d.LoadFromImages(Header(5, 4, stdCount, stdCount + 3), EmptyFile(18), EmptyFile(32),
                                      bliss_test::kFont));
        EXPECT_FALSE(d.Loaded());
        EXPECT_EQ(NextBlissNrForSubstring(d, "a", false, true, 1), -1);
    }
    BlissData d;
    EXPECT_TRUE(d.LoadFromImages(Header(5, 4, 19999, 20002), EmptyFile(18), EmptyFile(32), bliss_test::kFont));
    EXPECT_EQ(NextBlissNr(d, "niets", 1), -1);
}

TEST(BlissData, DamagedFilesNeverCrashOrHang)
{
    // Random records under plausible headers: every question answers, every
    // drawing ends.
    std::uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>((seed >> 8) & 0xFFFF);
    };
    auto randomFile = [&](int recordSize) {
        const int records = 2 + next() % 40;
        std::vector<std::uint8_t> bytes(static_cast<std::size_t>(records * recordSize + next() % recordSize));
        for (auto& b : bytes)
            b = static_cast<std::uint8_t>(next());
        // Headers that claim a little more or less than the file holds.
        Put16(bytes, 1, next() % (records + 5));
        Put16(bytes, 3, next() % (records + 10));
        // Some records exist and chain into each other.
        for (int r = 1; r < records; ++r)
            if (next() % 2)
                bytes[static_cast<std::size_t>(r * recordSize)] = 0;
        return bytes;
    };
    for (int round = 0; round < 40; ++round) {
        BlissData d;
        ASSERT_TRUE(d.LoadFromImages(randomFile(5), randomFile(18), randomFile(32), bliss_test::kFont));
        BlissPens pens;
        BlissRenderer renderer(d, pens);
        std::string word;
        for (int n : {-1, 0, 1, 2, 3, 5, 8, 13, 20000, 20001, 20002, 20007}) {
            (void)BlissWord(d, n, 30, word);
            bliss_test::Recorder r;
            (void)renderer.Draw(r.dc, n, {0, 0, 100, 100, 100, true, 1, true});
            EXPECT_EQ(r.dc.SaveDepth(), 0);
        }
        (void)NextBlissNrForSubstring(d, "a", true, true, 1);
        (void)NextBlissNr(d, "a", -3);
    }
}
