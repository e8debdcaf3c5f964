// Error reports of unhandled errors and the map file that names their place.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/base/FileSystem.h"
#include "platform/base/Paths.h"
#include "symboldb/framework/ErrorReport.h"
#include "symboldb/framework/MapFile.h"
#include "TestSupport.h"

using namespace vesk;
using namespace vesk::glarvin;
using namespace vesk::glarvin::testing;

namespace {

// A small map with traps in it. One public is listed both by name and by value, "kapot" is no
// valid public, and one of the six line entries has x for a number. The counts expected below hold
// only if the repeated and malformed entries are left out.
const char* kMap =
    "\r\n Start         Length     Name                   Class\r\n"
    " 0001:00000000 00002345H .text                   CODE\r\n"
    " 0002:00000000 00000100H .data                   DATA\r\n"
    "\r\n"
    "  Address         Publics by Name\r\n"
    " 0001:00000100       Eerste.Routine\r\n"
    "\r\n"
    "  Address         Publics by Value\r\n"
    " 0001:00000100       Eerste.Routine\r\n"
    " 0001:00000400       Tweede.Routine\r\n"
    " 0002:00000010       Gegevens\r\n"
    " 0001:00000800       Laatste.Routine\r\n"
    " kapot\r\n"
    "\r\n"
    "Line numbers for Eerste(Eerste.pas) segment .text\r\n"
    "\r\n"
    "    10 0001:00000100    11 0001:00000110    12 0001:00000300\r\n"
    "    13 0001:00000500    14 0001:00000676    x 0001:00000600\r\n"
    "\r\n"
    "Bound resource files\r\n"
    "\r\n"
    "Program entry point at 0001:00000800\r\n";

}  // namespace

TEST(MapFile, ReadsSegmentsPublicsAndLines)
{
    TicMapFile map;
    map.LoadFromText(kMap);
    // The .text segment is 0x2345 bytes long, which becomes 0x3000 in pages of 0x1000.
    EXPECT_EQ(map.CodeLength(), 0x3000u);  // rounded up to whole pages
    EXPECT_EQ(map.PublicCount(), 3u);      // the data segment's public is not code
    EXPECT_EQ(map.LineCount(), 5u);

    struct Case {
        std::uint32_t offset;
        bool found;
        const char* routine;
        int line;
    };
    const Case cases[] = {
        {0x105, true, "Eerste.Routine", 10},
        {0x200, true, "Eerste.Routine", 0},    // the next line lies 0x1F0 further: too far
        {0x450, true, "Tweede.Routine", 0},
        {0x550, true, "Tweede.Routine", 13},   // the next line lies 0x176 further: near enough
        {0x900, false, "", 0},                 // in the last routine: not resolved
        {0x050, false, "", 0},                 // before the first routine
        {0x5000, false, "", 0},                // outside the code segment
    };
    for (const auto& c : cases) {
        CString unit, routine;
        int line = 0;
        EXPECT_EQ(map.LookupAddress(TicMapFile::kCodeBase + c.offset, unit, line, routine), c.found) << std::hex << c.offset;
        EXPECT_EQ(routine, c.routine) << std::hex << c.offset;
        EXPECT_EQ(line, c.line) << std::hex << c.offset;
        // A unit name is expected only together with a line; for a routine without a line it is
        // left unchecked.
        if (c.line) {
            EXPECT_EQ(unit, "Eerste.pas");
        }
    }
    CString unit, routine;
    int line = 0;
    // The address lies one whole code length, 0x3000, beyond the place of offset 0x105, yet it
    // must resolve to the same routine.
    EXPECT_TRUE(map.LookupAddressRelocated(TicMapFile::kCodeBase + 0x3000 + 0x105, unit, line, routine));
    EXPECT_EQ(routine, "Eerste.Routine");
}

TEST(ErrorReport, LinesWithAndWithoutAMap)
{
    // Without an address and a map the report has seven lines and ends with the message. A
    // location adds three more, which makes the ten expected further down.
    const auto plain = BuildErrorReport("Toegangsfout", 0, nullptr);
    ASSERT_EQ(plain.size(), 7u);
    EXPECT_EQ(plain[0].Left(6), "File: ");
    EXPECT_EQ(plain[1].Left(16), "Version: Versie ");
    EXPECT_EQ(plain[2].Left(11), "File time: ");
    EXPECT_EQ(plain[3].Left(14), "Current time: ");
    EXPECT_EQ(plain[5], "Error message:");
    EXPECT_EQ(plain[6], "Toegangsfout");

    TicMapFile map;
    map.LoadFromText(kMap);
    auto located = BuildErrorReport(CString('x', 2000), TicMapFile::kCodeBase + 0x105, &map);
    ASSERT_EQ(located.size(), 10u);
    // The message of 2000 characters is cut to 1024.
    EXPECT_EQ(located[6].GetLength(), 1024);
    EXPECT_EQ(located[8], "Error location:");
    EXPECT_EQ(located[9], "Eerste.pas line 10: Eerste.Routine");
    // Address 7 belongs to no routine in the map; the report then says so and does not silently
    // leave the location out.
    auto lost = BuildErrorReport("x", 7, &map);
    EXPECT_EQ(lost.back(), "Error location not found");

    const CString shown = ShowErrorReport(plain, "Toepassingsfout");
    EXPECT_NE(shown.Find("(This message is also placed on the clipboard, please e-mail to "), -1);
    auto stored = ReadWholeFile(*ResolvePath(ErrorReportFileName()));
    ASSERT_TRUE(stored.ok());
    // The stored file must be the same as the text that was shown, byte for byte.
    EXPECT_EQ(*stored, shown.str());
}

// The handler ends the process, so the error is raised in a forked child. The parent judges it by
// its exit code and by what it wrote to its standard error, which is sent to a file.
TEST(ErrorReport, UnhandledErrorEndsTheProcessWithExitCodeOne)
{
    ScratchFolder dir;
    const auto log = dir / "stderr.txt";
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(fd, 2);
        InstallErrorReportHandler();
        // Out of a function that may not throw: nothing can catch it on the way up.
        void (*volatile fail)() = [] { throw std::runtime_error("niemand vangt dit"); };
        // An exception that leaves a noexcept function makes the runtime call std::terminate, and
        // so the installed handler. The volatile pointer keeps the compiler from knowing which
        // function is called.
        [&]() noexcept { fail(); }();
        // Reached only if the error did not end the process; code 2 then differs from the 1
        // expected. _Exit also keeps the child from running the test program's own exit work.
        std::_Exit(2);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Rules out death by a signal, such as the abort that std::terminate leads to by default.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    const std::string text = readFile(log);
    EXPECT_NE(text.find("Error message:\r\nniemand vangt dit"), std::string::npos) << text;
}

TEST(ErrorReport, PreviousHandlerComesBack)
{
    // The plus sign turns the lambda into a plain function pointer, which can be compared with
    // what get_terminate returns.
    static auto mine = [] { std::abort(); };
    const auto before = std::set_terminate(mine);
    InstallErrorReportHandler();
    EXPECT_NE(std::get_terminate(), +mine);
    UninstallErrorReportHandler();
    EXPECT_EQ(std::get_terminate(), +mine);
    // Puts back the handler that was there before the test, so that mine does not stay active for
    // later tests.
    std::set_terminate(before);
}
