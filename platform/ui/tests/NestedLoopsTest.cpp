// Every nested event loop of the product marks itself as one, so that the
// application's idle work (a file handed over by a later start, a transfer
// step) waits for the outermost loop instead of running in the middle of a
// dialog, a print watch or a wait for a server.

#include <gtest/gtest.h>

#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <future>
#include <sstream>

#include "platform/ui/InternetSession.h"
#include "platform/ui/ShellOpen.h"
#include "platform/ui/WinApp.h"
#include "platform/ui/tests/UiTestSupport.h"

namespace vesk {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::PumpUntil;

struct LoopSite {
    std::string file;
    int line = 0;
    std::string text;
    bool marked = false;
};

// The text of the scopes that enclose `pos` from the start of its top-level
// definition: blocks that closed before `pos` are left out, so a mark in a
// sibling block does not count.
std::string EnclosingText(const std::string& src, std::size_t pos)
{
    std::string kept;
    int depth = 0;
    for (std::size_t i = pos; i-- > 0;) {
        const char c = src[i];
        if (c == '}') {
            ++depth;
            continue;
        }
        if (c == '{' && depth > 0) {
            --depth;
            continue;
        }
        if (depth > 0)
            continue;
        kept.push_back(c);
        // A line that starts at the left margin with a name begins a top-level definition.
        const bool lineStart = i == 0 || src[i - 1] == '\n';
        if (lineStart && (std::isalpha(static_cast<unsigned char>(c)) || c == '_') && src.compare(i, 9, "namespace") != 0)
            break;
    }
    return {kept.rbegin(), kept.rend()};
}

std::vector<LoopSite> NestedLoopsInProduct()
{
    const fs::path root = VESK_SOURCE_ROOT;
    // A local loop runs at processEvents or at an exec: a QEventLoop's, a dialog's, a menu's.
    const auto loopCalls = [](const std::string& src) {
        std::vector<std::size_t> found;
        for (const std::string word : {"processEvents", "exec"}) {
            for (std::size_t pos = src.find(word); pos != std::string::npos; pos = src.find(word, pos + 1)) {
                // A call: the name alone, then "(" after blanks.
                std::size_t after = pos + word.size();
                while (after < src.size() && std::isspace(static_cast<unsigned char>(src[after])))
                    ++after;
                if (after >= src.size() || src[after] != '(')
                    continue;
                // exec is a member: called through ".", "->" or "::".
                if (word == "exec" && !(pos >= 1 && src[pos - 1] == '.') &&
                    !(pos >= 2 && (src.compare(pos - 2, 2, "->") == 0 || src.compare(pos - 2, 2, "::") == 0)))
                    continue;
                found.push_back(pos);
            }
        }
        std::sort(found.begin(), found.end());
        return found;
    };
    std::vector<LoopSite> sites;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
        const fs::path& p = it->path();
        const std::string name = p.filename().string();
        if (it->is_directory()) {
            // Tests, test helpers, fuzzers, benchmarks and build trees are no product.
            if (name.rfind("build", 0) == 0 || name == "tests" || name == "testing" || name == "fuzz" || name == "bench" ||
                name.front() == '.')
                it.disable_recursion_pending();
            continue;
        }
        if (p.extension() != ".cpp" && p.extension() != ".h")
            continue;
        std::ifstream in(p);
        const std::string src((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (src.find("exec") == std::string::npos && src.find("processEvents") == std::string::npos)
            continue;
        // A QEventLoop of its own runs only through its exec, which the search finds.
        for (const std::size_t pos : loopCalls(src)) {
            const std::size_t lineStart = src.rfind('\n', pos) == std::string::npos ? 0 : src.rfind('\n', pos) + 1;
            const std::string line = src.substr(lineStart, src.find('\n', pos) - lineStart);
            const std::string before = line.substr(0, pos - lineStart);
            if (before.find("//") != std::string::npos || line.find("#include") != std::string::npos)
                continue;
            LoopSite s;
            s.file = fs::relative(p, root).string();
            s.line = static_cast<int>(std::count(src.begin(), src.begin() + static_cast<long>(pos), '\n')) + 1;
            s.text = line;
            s.marked = EnclosingText(src, pos).find("ModalLoopScope ") != std::string::npos;
            sites.push_back(std::move(s));
        }
    }
    return sites;
}

TEST(NestedLoops, EveryLocalLoopOfTheProductMarksItself)
{
    const std::vector<LoopSite> sites = NestedLoopsInProduct();
    // The list holds the loops known to be there: the search works.
    for (const char* known : {"platform/ui/InternetSession.cpp", "platform/ui/PrintSystem.cpp", "platform/ui/MessageBoxes.cpp",
                              "platform/ui/Dialog.cpp", "platform/ui/PopupMenu.cpp", "platform/components/Form.cpp"})
        EXPECT_TRUE(std::any_of(sites.begin(), sites.end(), [&](const LoopSite& s) { return s.file == known; })) << known;
    std::size_t outermost = 0;
    for (const LoopSite& s : sites) {
        // The program's own loop is the outermost one, the one idle work runs in.
        if (s.file == "platform/ui/WinApp.cpp" && s.text.find("QApplication::exec()") != std::string::npos) {
            ++outermost;
            continue;
        }
        EXPECT_TRUE(s.marked) << s.file << ":" << s.line << " runs a loop of its own without marking it:\n" << s.text;
    }
    EXPECT_EQ(outermost, 1u);
}

TEST(NestedLoops, TheSearchTellsAMarkedLoopFromAnUnmarkedOne)
{
    const std::string src =
        "void A()\n{\n    ModalLoopScope modal;\n    dlg.exec();\n}\n"
        "void B()\n{\n    {\n        ModalLoopScope modal;\n    }\n    dlg.exec();\n}\n"
        "void C()\n{\n    x.exec();\n}\n";
    const auto at = [&](int n) {
        std::size_t pos = 0;
        for (int i = 0; i < n; ++i)
            pos = src.find("exec(", pos + 1);
        return EnclosingText(src, pos).find("ModalLoopScope ") != std::string::npos;
    };
    EXPECT_TRUE(at(1));
    EXPECT_FALSE(at(2)) << "a mark in a block that ended does not count";
    EXPECT_FALSE(at(3)) << "nor one in another function";
}

// A stand-in server that takes the request and answers only when told.
class WaitingServer {
public:
    WaitingServer()
    {
        server_.listen(QHostAddress::LocalHost);
        QObject::connect(&server_, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* s = server_.nextPendingConnection())
                client_ = s;
        });
    }
    quint16 Port() const { return server_.serverPort(); }
    bool Asked() const { return client_ != nullptr; }
    void Answer()
    {
        client_->write("HTTP/1.0 200 OK\r\nContent-Length: 6\r\n\r\n5.3.0\n");
        client_->flush();
        client_->disconnectFromHost();
    }

private:
    QTcpServer server_;
    QTcpSocket* client_ = nullptr;
};

// A file handed over while the editor waits for the update server opens
// only after that wait has ended.
TEST(NestedLoops, AFileHandedOverDuringAWaitForAServerOpensAfterIt)
{
    EnsureUiApplication();
    struct App : CWinApp {
        void OnShellOpenFiles(const std::vector<GivenFile>& files, std::size_t) override
        {
            openedDuringWait = openedDuringWait || waiting;
            for (const GivenFile& f : files)
                opened.push_back(f.path);
        }
        bool waiting = false;
        bool openedDuringWait = false;
        std::vector<CString> opened;
    } app;
    ASSERT_TRUE(app.EnableShellOpen("vesk-test-loops"));
    app.EnableIdleProcessing();
    WaitingServer server;
    ASSERT_NE(server.Port(), 0);

    std::future<bool> sent;
    bool answered = false;
    // Runs inside the session's wait: hands a file over, and once the
    // running program has it, lets the server answer a little later.
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (!server.Asked() || answered)
            return;
        if (!sent.valid())
            sent = std::async(std::launch::async, [] { return CWinApp::HandOverToRunningProgram("vesk-test-loops", "/tmp/tijdens.K01"); });
        else if (sent.wait_for(0s) == std::future_status::ready && app.WaitingShellFiles() + app.opened.size() == 1) {
            // Idle time has had every chance by now; the answer ends the wait.
            answered = true;
            QTimer::singleShot(100, [&] { server.Answer(); });
        }
    });
    watch.start(10);

    CInternetSession session;
    app.waiting = true;
    std::unique_ptr<CHttpFile> file = session.OpenURL(CString("http://127.0.0.1:" + std::to_string(server.Port()) + "/versie.txt"));
    CString line;
    const bool read = file && file->ReadString(line);
    app.waiting = false;
    watch.stop();
    ASSERT_TRUE(read) << session.GetFailure().detail;
    EXPECT_EQ(line, "5.3.0");
    ASSERT_TRUE(sent.valid() && sent.get());
    EXPECT_FALSE(app.openedDuringWait) << "the file opened in the middle of the wait";
    ASSERT_TRUE(PumpUntil([&] { return !app.opened.empty(); })) << "and opens once it ended";
    EXPECT_EQ(app.opened, std::vector<CString>{"/tmp/tijdens.K01"});
}

}  // namespace
}  // namespace vesk
