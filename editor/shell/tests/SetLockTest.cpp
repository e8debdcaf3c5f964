// One set, one editor: a set that another editor holds is not opened by any
// way a file reaches the editor, a lock left by an editor that has gone is
// taken over, a lock from another machine only after the user's yes, nothing
// is saved over a set this editor no longer holds, and a folder that takes no
// lock opens as before with a note in the log.

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <spawn.h>
#include <sstream>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "editor/document/SetLock.h"
#include "editor/document/SheetSet.h"
#include "editor/document/SheetSetNames.h"
#include "editor/shell/EditorIds.h"
#include "editor/shell/tests/EditorAppTest.h"
#include "platform/base/LockFile.h"
#include "platform/ui/DialogRunner.h"
#include "platform/ui/FileDialog.h"
#include "testing/SheetSetCopy.h"

extern char** environ;

using namespace vesk;
using namespace editor_ids;
namespace fs = std::filesystem;

namespace {

// Started with VESK_SET_LOCK_CHILD=<base name>, this program is a second
// editor that holds the set: it takes the set's lock, says "held" on its
// output and keeps the lock until its input ends.
[[maybe_unused]] const bool kRunsAsSecondEditor = [] {
    const char* base = std::getenv("VESK_SET_LOCK_CHILD");
    if (!base)
        return false;
    SetLock lock;
    const bool held = lock.Take(CString(base)) == SetLock::Taken::Held;
    (void)!::write(STDOUT_FILENO, held ? "held\n" : "fail\n", 5);
    char c = 0;
    while (::read(STDIN_FILENO, &c, 1) > 0) {
    }
    lock.Release();
    std::_Exit(0);
}();

// Another process of this program holding a set's lock.
class SecondEditor {
public:
    explicit SecondEditor(const fs::path& base)
    {
        int in[2];
        int out[2];
        if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e)
            env.emplace_back(*e);
        env.push_back("VESK_SET_LOCK_CHILD=" + base.string());
        std::vector<char*> envp;
        for (std::string& e : env)
            envp.push_back(e.data());
        envp.push_back(nullptr);
        std::string exe = "/proc/self/exe";
        char* argv[] = {exe.data(), nullptr};
        if (posix_spawn(&pid_, "/proc/self/exe", &actions, nullptr, argv, envp.data()) != 0)
            pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(in[0]);
        ::close(out[1]);
        input_ = in[1];
        char answer[5] = {};
        std::size_t got = 0;
        // Waits until the child has answered (or ended).
        while (got < sizeof answer) {
            const ssize_t n = ::read(out[0], answer + got, sizeof answer - got);
            if (n <= 0)
                break;
            got += static_cast<std::size_t>(n);
        }
        ::close(out[0]);
        held_ = got == sizeof answer && std::string(answer, 5) == "held\n";
    }
    ~SecondEditor() { End(); }
    SecondEditor(const SecondEditor&) = delete;
    SecondEditor& operator=(const SecondEditor&) = delete;

    bool Held() const { return held_; }
    pid_t Pid() const { return pid_; }
    // Ends as an editor ends: its lock goes with it.
    void End()
    {
        if (input_ >= 0)
            ::close(input_);
        input_ = -1;
        reap();
    }
    // Ends as a crash ends it: the lock stays.
    void Kill()
    {
        if (pid_ > 0)
            ::kill(pid_, SIGKILL);
        End();
    }

private:
    void reap()
    {
        if (pid_ > 0) {
            int status = 0;
            while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
            }
        }
        pid_ = -1;
    }
    pid_t pid_ = -1;
    int input_ = -1;
    bool held_ = false;
};

struct FileState {
    std::string bytes;
    std::int64_t mtimeNs = 0;
    bool operator==(const FileState&) const = default;
};

// Every file of a folder with its bytes and time of change.
std::map<std::string, FileState> Snapshot(const fs::path& folder)
{
    std::map<std::string, FileState> files;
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

std::string ReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string Since(std::time_t t)
{
    std::tm local{};
    localtime_r(&t, &local);
    char text[32];
    std::strftime(text, sizeof text, "%d-%m-%Y %H:%M", &local);
    return text;
}

std::string HostName()
{
    char name[256] = {};
    ::gethostname(name, sizeof name - 1);
    return name;
}

class SetLockTest : public EditorAppTest<> {
protected:
    SetLockTest() : EditorAppTest("vesk-set-lock") {}
    void SetUp() override
    {
        EditorAppTest::SetUp();
        test::CopySheetSet(VESK_SAMPLE_SET, folder_ / "voorbeeld");
    }
    fs::path Base() const { return folder_ / "voorbeeld"; }
    fs::path LockPath() const { return folder_ / "voorbeeld.Locked"; }
    CString Stored(const fs::path& p) const { return ToStoredPath(p); }
    SetLockOwner LockOwner() const { return SetLockOwner::FromText(ReadAll(LockPath())); }
    std::string InUseText(const std::string& user, const std::string& machine, std::time_t since) const
    {
        return "De bladen " + Base().string() + " zijn niet geopend.\n\nZe zijn al geopend door " + user +
               " op de computer " + machine + ", sinds " + Since(since) + ". Sluit de bladen daar eerst.";
    }
    std::string TakeOverText(const std::string& user, const std::string& machine, std::time_t since) const
    {
        return "De bladen " + Base().string() + " zijn in gebruik door " + user + " op de computer " + machine +
               ", sinds " + Since(since) +
               ".\n\nZijn de bladen daar niet meer geopend (de computer is bijvoorbeeld uitgezet zonder de bladen te "
               "sluiten), dan kunnen ze hier worden geopend. LET OP: zijn ze daar wel geopend, dan gaan wijzigingen "
               "verloren.\n\nDe bladen toch openen?";
    }
    std::string NotSavedText(const std::string& user, const std::string& machine, std::time_t since) const
    {
        return "De bladen zijn niet opgeslagen: " + Base().string() + " zijn nu in gebruik door " + user +
               " op de computer " + machine + ", sinds " + Since(since) +
               ".\n\nSla de bladen op onder een andere naam, of sluit ze zonder op te slaan.";
    }
    // A lock written by an editor on another machine.
    void WriteForeignLock() const
    {
        std::ofstream(LockPath(), std::ios::binary)
            << "Piet\r\nmachine=lokaal-pc-7\r\npid=4242\r\nstarted=99\r\nsince=1797368400\r\n";
    }
    bool ThisEditorHoldsTheLock() const
    {
        const SetLockOwner owner = LockOwner();
        return owner.machine == CString(HostName()) && owner.pid == ::getpid() && owner.user == LoginUserName();
    }
};

// Each way a set's file reaches a running editor, given the file's name.
struct OpenPath {
    const char* name;
    std::function<void(CVeskApp&, const CString&)> open;
};

TEST_F(SetLockTest, ASetHeldByAnotherRunningEditorIsNotOpenedByAnyPath)
{
    SecondEditor other(Base());
    ASSERT_TRUE(other.Held());
    const auto before = Snapshot(folder_);
    const SetLockOwner holder = LockOwner();
    ASSERT_EQ(holder.pid, other.Pid());
    const std::string expected = InUseText(LoginUserName().str(), HostName(), holder.since);

    // Named on the command line.
    app.SetCommandLine({(folder_ / "voorbeeld.K02").string()});
    Start();
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.lastText().ToUtf8(), expected);
    EXPECT_EQ(boxes.shown().back().type & 0xF0u, unsigned(MB_ICONEXCLAMATION));
    EXPECT_EQ(app.Sheet().m_nAantalBladen, 0);

    const OpenPath paths[] = {
        {"given file", [](CVeskApp& a, const CString& f) { a.OpenGivenFile(f); }},
        {"handed over", [](CVeskApp& a, const CString& f) { a.OnShellOpenFile(f); }},
        {"dropped", [](CVeskApp& a, const CString& f) { a.MainFrame()->OnDropFiles({GivenFile{f}}); }},
        {"Openen",
         [](CVeskApp& a, const CString& f) {
             DialogRunner runner;
             runner.OnFileDialog([&](CFileDialog& d) {
                 d.SetChosenPath(f);
                 return IDOK;
             });
             EXPECT_TRUE(a.MainFrame()->ExecuteCommand(ID_FILE_OPEN));
         }},
        {"recent file",
         [](CVeskApp& a, const CString& f) {
             a.AddSetToRecentFiles(SheetSetNames::StripExtension(f));
             EXPECT_TRUE(a.MainFrame()->ExecuteCommand(ID_FILE_MRU_FILE1));
         }},
    };
    for (const OpenPath& p : paths) {
        SCOPED_TRACE(p.name);
        const size_t shown = boxes.count();
        p.open(app, Stored(folder_ / "voorbeeld.K01"));
        ASSERT_EQ(boxes.count(), shown + 1);
        EXPECT_EQ(boxes.lastText().ToUtf8(), expected);
        EXPECT_EQ(app.Sheet().m_nAantalBladen, 0);
        EXPECT_TRUE(app.SheetTemplate()->Documents().empty());
        EXPECT_EQ(Snapshot(folder_), before);
    }
    // The other editor still holds it, and leaves nothing behind when it ends.
    EXPECT_EQ(LockOwner().pid, other.Pid());
    other.End();
    EXPECT_FALSE(fs::exists(LockPath()));
}

TEST_F(SetLockTest, ALockLeftByAKilledEditorIsTakenOverAndTheCloseRemovesIt)
{
    {
        SecondEditor crashed(Base());
        ASSERT_TRUE(crashed.Held());
        crashed.Kill();
    }
    ASSERT_TRUE(fs::exists(LockPath()));
    Start();
    app.OpenGivenFile(Stored(folder_ / "voorbeeld.K01"));
    EXPECT_EQ(boxes.count(), 0u);
    EXPECT_EQ(app.Sheet().m_nAantalBladen, 3);
    EXPECT_TRUE(ThisEditorHoldsTheLock());
    const std::time_t since = LockOwner().since;
    EXPECT_LE(std::abs(static_cast<long long>(since - std::time(nullptr))), 3600);

    // While this editor holds it, a second one is refused.
    {
        SecondEditor second(Base());
        EXPECT_FALSE(second.Held());
    }
    EXPECT_TRUE(app.CloseBladen());
    EXPECT_FALSE(fs::exists(LockPath()));
    // Nothing but the set remains: no file of the lock's making.
    for (const auto& entry : fs::directory_iterator(folder_))
        EXPECT_NE(entry.path().extension(), ".tmp") << entry.path();
}

TEST_F(SetLockTest, ALockFromAnotherMachineIsTakenOverOnlyAfterYes)
{
    WriteForeignLock();
    const auto before = Snapshot(folder_);
    Start();
    const std::string question = TakeOverText("Piet", "lokaal-pc-7", 1797368400);

    boxes.Answer(IDNO);
    app.OpenGivenFile(Stored(folder_ / "voorbeeld.K01"));
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.lastText().ToUtf8(), question);
    EXPECT_EQ(boxes.shown().back().type & 0x0Fu, unsigned(MB_YESNO));
    EXPECT_EQ(boxes.shown().back().type & 0xF00u, unsigned(MB_DEFBUTTON2));
    EXPECT_EQ(app.Sheet().m_nAantalBladen, 0);
    EXPECT_EQ(Snapshot(folder_), before);

    boxes.Answer(IDYES);
    app.OpenGivenFile(Stored(folder_ / "voorbeeld.K01"));
    ASSERT_EQ(boxes.count(), 2u);
    EXPECT_EQ(boxes.lastText().ToUtf8(), question);
    EXPECT_EQ(app.Sheet().m_nAantalBladen, 3);
    EXPECT_TRUE(ThisEditorHoldsTheLock());
    EXPECT_TRUE(app.CloseBladen());
    EXPECT_FALSE(fs::exists(LockPath()));
}

// After another editor took the set over, no save writes it: "Opslaan", the
// question when the set closes, and the automatic save when the program ends.
TEST_F(SetLockTest, ASetThisEditorNoLongerHoldsIsNotSaved)
{
    Start();
    app.OpenGivenFile(Stored(folder_ / "voorbeeld.K01"));
    ASSERT_EQ(app.Sheet().m_nAantalBladen, 3);
    ASSERT_TRUE(ThisEditorHoldsTheLock());
    WriteForeignLock();
    const auto before = Snapshot(folder_);
    const std::string told = NotSavedText("Piet", "lokaal-pc-7", 1797368400);
    const auto change = [&] {
        Sheet(2)->m_vak[7].m_strText = "veranderd";
        Sheet(2)->SetModifiedFlag(TRUE);
    };
    struct Case {
        const char* name;
        std::function<void()> save;
        std::vector<int> answers;  // to the boxes before the refusal
        size_t boxes;              // shown in all
    };
    const Case cases[] = {
        {"Opslaan", [&] { EXPECT_TRUE(app.MainFrame()->ExecuteCommand(ID_FILE_SAVE)); }, {}, 1},
        {"closing the set, Ja", [&] { EXPECT_FALSE(app.CloseBladen()); }, {IDYES}, 2},
        {"ending the program", [&] { app.MainFrame()->OnClose(); }, {IDOK}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        change();
        for (int a : c.answers)
            boxes.Answer(a);
        const size_t shown = boxes.count();
        c.save();
        ASSERT_EQ(boxes.count(), shown + c.boxes);
        EXPECT_EQ(boxes.lastText().ToUtf8(), told);
        EXPECT_EQ(Snapshot(folder_), before);
        // The editor stays with its sheets, so that they can be saved elsewhere.
        EXPECT_EQ(app.Sheet().m_nAantalBladen, 3);
        EXPECT_TRUE(app.MainFrame()->IsWindowVisible());
    }
    // Saved under another name, the set is this editor's again there.
    const fs::path elsewhere = folder_ / "kopie";
    EXPECT_TRUE(app.Bladen().SaveBladenAs(Stored(elsewhere) + ".K01"));
    EXPECT_TRUE(fs::exists(folder_ / "kopie.K02"));
    EXPECT_TRUE(SetLockOwner::FromText(ReadAll(folder_ / "kopie.Locked")).pid == ::getpid());
    // The other machine's lock is left as it was.
    EXPECT_EQ(LockOwner().machine, "lokaal-pc-7");
    EXPECT_TRUE(app.CloseBladen());
    EXPECT_FALSE(fs::exists(folder_ / "kopie.Locked"));
}

TEST_F(SetLockTest, EndingTheProgramRemovesTheLock)
{
    Start();
    app.OpenGivenFile(Stored(folder_ / "voorbeeld.K01"));
    ASSERT_TRUE(ThisEditorHoldsTheLock());
    Sheet(1)->SetModifiedFlag(TRUE);
    // "Het programma wordt nu afgesloten ...": OK, the sheets are saved and the program ends.
    boxes.Answer(IDOK);
    app.MainFrame()->OnClose();
    EXPECT_EQ(boxes.count(), 1u);
    EXPECT_EQ(app.ExitInstance(), 0);
    EXPECT_FALSE(fs::exists(LockPath()));
}

// A folder this user may not write in: no lock can be made, the set opens as
// before and the log tells why.
TEST_F(SetLockTest, AReadOnlyFolderOpensWithoutALockAndTheLogSaysSo)
{
    const fs::path shared = folder_ / "gedeeld";
    fs::create_directory(shared);
    test::CopySheetSet(VESK_SAMPLE_SET, shared / "klas");
    bool mounted = false;
    if (::geteuid() == 0) {
        // The superuser writes anywhere a mode allows nobody to: the folder
        // becomes a read-only view of itself.
        mounted = ::mount(shared.c_str(), shared.c_str(), nullptr, MS_BIND, nullptr) == 0;
        if (mounted && ::mount(nullptr, shared.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0) {
            ::umount(shared.c_str());
            mounted = false;
        }
        if (!mounted)
            GTEST_SKIP() << "no read-only folder can be made here";
    } else {
        fs::permissions(shared, fs::perms::owner_read | fs::perms::owner_exec);
    }
    struct Undo {
        fs::path folder;
        bool mounted;
        ~Undo()
        {
            if (mounted)
                ::umount(folder.c_str());
            else
                fs::permissions(folder, fs::perms::owner_all);
        }
    } undo{shared, mounted};

    Start();
    const CString logPath = app.Log().GetLogPath(CLogFile::kInformation);
    std::error_code ec;
    fs::remove(logPath.str(), ec);
    app.OpenGivenFile(Stored(shared / "klas.K01"));
    EXPECT_EQ(boxes.count(), 0u);
    EXPECT_EQ(app.Sheet().m_nAantalBladen, 3);
    EXPECT_FALSE(fs::exists(shared / "klas.Locked"));
    const std::string log = ReadAll(logPath.str());
    EXPECT_NE(log.find("Bladen " + (shared / "klas").string() + " geopend zonder slot"), std::string::npos) << log;
    EXPECT_TRUE(app.CloseBladen());
    fs::remove(logPath.str(), ec);
}

TEST(SetLockOwnerText, ReadsWhatItWritesAndSurvivesAnyContent)
{
    SetLockOwner owner;
    owner.user = "An";
    owner.machine = "school-12";
    owner.pid = 31337;
    owner.started = 123456789;
    owner.since = 1797368400;
    const std::string text = owner.ToText();
    // The first line is the user, as in the symbol databases' lock files.
    EXPECT_EQ(text.substr(0, 4), "An\r\n");
    const SetLockOwner back = SetLockOwner::FromText(text);
    EXPECT_EQ(back.user, "An");
    EXPECT_EQ(back.machine, "school-12");
    EXPECT_EQ(back.pid, 31337);
    EXPECT_EQ(back.started, 123456789u);
    EXPECT_EQ(back.since, 1797368400);

    const std::pair<std::string, std::string> odd[] = {
        {"", ""},
        {"Jan\r\n", "Jan"},                                    // a symbol database's lock: the user alone
        {"Jan", "Jan"},
        {"Jan\npid=abc\nmachine=\x01x\nsince=-\n", "Jan"},     // broken fields stay empty
        {std::string(100000, 'x'), std::string(256, 'x')},     // a long line is cut
        {std::string("\0\0\0", 3), "???"},
    };
    for (const auto& [in, user] : odd) {
        const SetLockOwner o = SetLockOwner::FromText(in);
        EXPECT_EQ(o.user.str(), user);
        EXPECT_EQ(o.pid, 0);
        EXPECT_EQ(o.since, 0);
    }
    EXPECT_EQ(SetLockOwner::FromText("Jan\npid=abc\nmachine=\x01x\n").machine, "?x");
}

}  // namespace
