// A second editor of another session (another user on a shared folder, or
// the same user where the hand-over cannot reach the first) started on a set
// that a running editor holds: it says in Dutch who holds the set and opens
// none of it; the set's files and the first editor's lock stay as they were.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <sys/stat.h>

#include "tests/realinput/EditorSession.h"

using namespace realinput;
namespace fs = std::filesystem;

namespace {

std::map<std::string, std::pair<std::string, std::int64_t>> FilesOf(const fs::path& folder)
{
    std::map<std::string, std::pair<std::string, std::int64_t>> files;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (!entry.is_regular_file())
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        struct stat st {};
        ::stat(entry.path().c_str(), &st);
        files[entry.path().filename().string()] = {s.str(), st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec};
    }
    return files;
}

TEST(RealInputSetLock, ASecondEditorOnAHeldSetSaysWhoHoldsItAndOpensNothing)
{
    Editor first("set-lock");
    ASSERT_TRUE(first.display.Ready());
    Program& holder = *first.program;
    ASSERT_TRUE(holder.Running());
    const fs::path lock = first.folder / "set.Locked";
    ASSERT_TRUE(fs::exists(lock)) << "the running editor holds its set";
    const auto before = FilesOf(first.folder);

    // Its own session: its own settings and runtime folders, so nothing is handed over.
    Program second(first.display, ProgramPath("VeskColor"), {(first.folder / "set.K01").string()}, "second");
    ASSERT_TRUE(second.WaitFor(All({OfClass("QLabel"), TextHas("zijn niet geopend")}), "the message that the set is held"));
    EXPECT_TRUE(second.Find(All({OfClass("QLabel"), TextHas("Ze zijn al geopend door")})));
    EXPECT_TRUE(second.Find(All({OfClass("QLabel"), TextHas((first.folder / "set").string())}))) << "it names the set";
    first.display.Screenshot("set-lock-second");
    EXPECT_FALSE(second.Find(OfView("CVeskView"))) << "no sheet of the set in the second editor";
    ASSERT_TRUE(second.WaitFor(All({OfClass("QMessageBox"), Flagged('a')}), "the message, active"));
    first.display.Key("Return");
    ASSERT_TRUE(second.WaitGone(OfClass("QMessageBox"), "the message after Enter"));
    EXPECT_FALSE(second.Find(OfView("CVeskView")));
    second.Stop();

    EXPECT_EQ(FilesOf(first.folder), before) << "no file of the set changed, the lock included";
    EXPECT_TRUE(holder.Running());
    EXPECT_TRUE(holder.Find(All({OfView("CVeskView"), Titled("Vesk Color - Blad: 1")})));
}

}  // namespace
