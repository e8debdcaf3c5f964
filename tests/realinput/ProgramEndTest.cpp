// A program the layer drives that ends under a test: every failure that
// finds it gone says how it ended (its exit code, or the signal by name)
// and the last lines of what it wrote.

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/realinput/RealInput.h"

namespace realinput {
namespace {

TEST(ProgramEnd, FailuresSayHowTheProgramEnded)
{
    Display d("program-end");
    ASSERT_TRUE(d.Ready());
    struct Case {
        const char* script;
        std::vector<std::string> says;
        std::vector<std::string> saysNot;
    };
    const Case cases[] = {
        // Stdout and stderr, and only the last twenty lines.
        {"echo first; i=2; while [ $i -le 40 ]; do echo line $i; i=$((i+1)); done; echo 'last words' >&2; exit 3",
         {"exit code 3", "| line 22\n", "| line 40\n", "| last words"},
         {"| first", "| line 21\n"}},
        {"exit 0", {"exit code 0", "is empty"}, {"signal"}},
        {"echo going; kill -KILL $$", {"SIGKILL", "| going"}, {"exit code"}},
        {"kill -SEGV $$", {"SIGSEGV", "is empty"}, {"exit code"}},
        {"kill -ABRT $$", {"SIGABRT"}, {"exit code"}},
        {"kill -PIPE $$", {"SIGPIPE"}, {"exit code"}},
        // A line without end is not copied whole into the message.
        {"head -c 1000000 /dev/zero | tr '\\0' x; echo; echo done; exit 1", {"exit code 1", "| done"}, {"xxxx"}},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        Program p(d, "/bin/sh", {"-c", c.script}, "case-" + std::to_string(++n));
        ASSERT_TRUE(p.Started());
        ASSERT_TRUE(WaitUntil([&] { return !p.Running(); })) << "the script ends";

        // What a test's own assertion about the program gets beside it.
        const std::string note = d.EndNote();
        // A gesture's look, and a wait for a window, each in a failure of its own.
        ::testing::TestPartResultArray failures;
        {
            ::testing::ScopedFakeTestPartResultReporter intercept(
                ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
            (void)p.WaitForStable(Kind('W'), "a window");
            (void)p.WaitFor(Kind('W'), "a window");
        }
        ASSERT_EQ(failures.size(), 2);
        std::vector<std::string> messages = {note};
        for (int i = 0; i < failures.size(); ++i)
            messages.emplace_back(failures.GetTestPartResult(i).message());
        for (const std::string& m : messages) {
            EXPECT_NE(m.find("the program has ended"), std::string::npos) << m;
            for (const std::string& s : c.says)
                EXPECT_NE(m.find(s), std::string::npos) << "says " << s << ": " << m;
            for (const std::string& s : c.saysNot)
                EXPECT_EQ(m.find(s), std::string::npos) << "does not say " << s << ": " << m;
        }
        // Said once in a failure, not again beside each later one.
        EXPECT_EQ(d.EndNote(), "");
    }
}

}  // namespace
}  // namespace realinput
