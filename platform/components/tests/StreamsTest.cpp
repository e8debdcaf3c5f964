// Memory and file streams: short reads, positions past the end, sizes and open failures.

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "platform/components/Streams.h"
#include "testing/ScopedTempDir.h"

using namespace vesk;

TEST(Streams, MemoryStreamReadsWritesAndRefusesShortReads)
{
    TMemoryStream s("abcdef");
    char buf[4] = {};
    EXPECT_EQ(s.Read(buf, 4), 4);
    // Only 2 of the 6 bytes are left, so the count is short; the next read gives 0 without
    // throwing.
    EXPECT_EQ(s.Read(buf, 4), 2);
    EXPECT_EQ(s.Read(buf, 4), 0);
    s.SetPosition(4);
    // From position 4 only 2 bytes remain of the 3 asked for.
    EXPECT_THROW(s.ReadBuffer(buf, 3), EReadError);
    s.Seek(2, TSeekOrigin::soEnd);  // a write past the end fills the gap
    s.WriteBuffer("xy");
    // The explicit length 10 is needed because the literal holds zero bytes, where it would
    // otherwise end.
    EXPECT_EQ(s.Data(), std::string("abcdef\0\0xy", 10));
    s.SetSize(3);
    // The write left the position at 10; the cut pulls it back to the new end.
    EXPECT_EQ(s.Position(), 3);
    EXPECT_EQ(s.Seek(-10, TSeekOrigin::soCurrent), 0);
    EXPECT_EQ(s.ReadRest(), "abc");
}

TEST(Streams, FileStreamCreatesCutsAndReportsOpenFailures)
{
    const vesk::test::ScopedTempDir scratch("streams");
    const std::filesystem::path& dir = scratch.path();
    {
        // The inner scope closes the file before it is opened again for reading.
        TFileStream f(dir / "a.bin", fmCreate);
        f.WriteBuffer("0123456789");
        f.SetSize(4);
        EXPECT_EQ(f.Size(), 4);
        f.SetPosition(0);
        EXPECT_EQ(f.ReadRest(), "0123");
    }
    TFileStream r(dir / "a.bin", fmOpenRead | fmShareDenyNone);
    TMemoryStream copy;
    // Count 0 copies the whole source from its start.
    copy.CopyFrom(r, 0);
    EXPECT_EQ(copy.Data(), "0123");
    try {
        TFileStream missing(dir / "weg.bin", fmOpenRead);
        FAIL() << "opened a missing file";
    } catch (const EFOpenError& e) {
        EXPECT_EQ(e.osError(), ENOENT);
    }
}
