// The editor's commands "Tramlo..." and "Parvex..." start the built programs
// lying beside it, with their arguments, and wait for them.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <thread>

#include <unistd.h>

#include "editor/shell/EditorIds.h"
#include "editor/shell/tests/AppFixture.h"
#include "editor/shell/tests/CloseEditor.h"

namespace {

class ToolStartApp : public TracingApp {
public:
    std::filesystem::path ToolFolder() override { return VESK_TOOLS_DIR; }
};

// A child of this process running `name`, or 0.
pid_t FindChild(const std::string& name)
{
    for (const auto& e : std::filesystem::directory_iterator("/proc")) {
        const std::string pid = e.path().filename().string();
        if (pid.find_first_not_of("0123456789") != std::string::npos)
            continue;
        std::ifstream stat(e.path() / "stat");
        std::string line;
        std::getline(stat, line);
        const auto open = line.find('('), close = line.rfind(')');
        if (open == std::string::npos || close == std::string::npos)
            continue;
        std::istringstream rest(line.substr(close + 2));
        char state = 0;
        pid_t ppid = 0;
        rest >> state >> ppid;
        if (ppid == ::getpid() && line.substr(open + 1, close - open - 1) == name)
            return static_cast<pid_t>(std::stoi(pid));
    }
    return 0;
}

// The arguments of a child, or nothing while they cannot be read yet: the
// kernel gives a program its new name while it execs, before its new
// argument list is in place, and in that moment the list reads empty.
std::optional<std::string> CommandLine(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/cmdline", std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    std::string text = s.str();
    // The program's own path first; the arguments after it, each ended by 0.
    const auto first = text.find('\0');
    if (first == std::string::npos || first == 0)
        return std::nullopt;
    return text.substr(first + 1);
}

struct Watch {
    std::string args;
    bool aliveAfterStart = false;
};

// Waits for the tool, notes its arguments, lets it run its main dialog for a
// moment and then ends it, as a user closing it would.
Watch WatchAndEnd(const std::string& name)
{
    Watch w;
    pid_t pid = 0;
    std::optional<std::string> args;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (std::chrono::steady_clock::now() < deadline) {
        pid = FindChild(name);
        if (pid != 0 && (args = CommandLine(pid)))
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (!args)
        return w;
    w.args = *args;
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    // Only a tool still ours is ended: once the editor has reaped it, its
    // number may already belong to another program on the machine.
    w.aliveAfterStart = FindChild(name) == pid;
    if (w.aliveAfterStart)
        ::kill(pid, SIGTERM);
    return w;
}

}  // namespace

TEST(EditorStartsTools, TramloAndParvexRunFromTheEditorsCommands)
{
    ASSERT_TRUE(std::filesystem::exists(std::filesystem::path(VESK_TOOLS_DIR) / "Tramlo"));
    vesk::EnsureUiApplication();
    startup_timer::Reset();
    CSplashWnd::Enable(false);
    ToolStartApp app;
    TracingBoxes boxes{app};
    ASSERT_TRUE(app.InitInstance());
    struct Case {
        vesk::UINT command;
        const char* name;
        std::string args;
    };
    const Case cases[] = {
        {editor_ids::ID_START_TRAMLO, "Tramlo", std::string("Vesk\0", 5)},
        {editor_ids::ID_START_PARVEX, "Parvex", ""},
    };
    for (const Case& c : cases) {
        Watch seen;
        std::thread watcher([&] { seen = WatchAndEnd(c.name); });
        // The command returns only when the tool has ended.
        EXPECT_TRUE(app.MainFrame()->ExecuteCommand(c.command)) << c.name;
        watcher.join();
        EXPECT_TRUE(seen.aliveAfterStart) << c.name << " did not stay up with its dialog";
        EXPECT_EQ(seen.args, c.args) << c.name;
        EXPECT_EQ(FindChild(c.name), 0);
    }
    CloseEditor(app);
}
