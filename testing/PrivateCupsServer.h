#pragma once
// A print server (cupsd) of the test's own, in a private folder, listening on
// a socket there; the process talks to it (CUPS_SERVER) while the object
// lives, so queues can be added, made to refuse jobs or to fail them, without
// touching the machine's printers. Jobs go to /dev/null or to a backend that
// fails. Stopped and removed with the object; the process's own print server
// comes back.
//
// Header only: the test programs that print link libcups through the UI layer.

#include <cups/cups.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

#include "testing/ScopedTempDir.h"

namespace vesk::test {

class PrivateCupsServer {
public:
    // A backend ("kapot:") that says why in the printer's state and fails the job.
    static constexpr const char* kFailingDevice = "kapot:/papier";
    static constexpr const char* kFailingBackendMessage = "Papier vast";

    // Starts cupsd; Error() says why when it could not.
    PrivateCupsServer()
        // The socket's path must be short (108 bytes), whatever TMPDIR is.
        : dir_("/tmp", "vesk-cups")
    {
        for (const char* env : {"CUPS_SERVER", "LPDEST", "PRINTER"})
            if (const char* v = std::getenv(env))
                saved_[env] = v;
        error_ = Start();
    }
    ~PrivateCupsServer()
    {
        Stop();
        cupsSetServer(nullptr);
        for (const char* env : {"CUPS_SERVER", "LPDEST", "PRINTER"}) {
            if (auto it = saved_.find(env); it != saved_.end())
                ::setenv(env, it->second.c_str(), 1);
            else
                ::unsetenv(env);
        }
        cupsSetServer(nullptr);
    }
    PrivateCupsServer(const PrivateCupsServer&) = delete;
    PrivateCupsServer& operator=(const PrivateCupsServer&) = delete;

    const std::string& Error() const { return error_; }
    std::string Socket() const { return (dir_.path() / "sock").string(); }

    // A raw queue that accepts jobs and prints them to /dev/null, or to the
    // device given. `options` go to lpadmin as they are.
    std::string AddQueue(const std::string& name, const std::string& device = "file:/dev/null",
                         const std::string& options = {})
    {
        return Run("lpadmin -p '" + name + "' -E -v '" + device + "' " + options);
    }
    // The queue refuses new jobs, saying `reason`.
    std::string Reject(const std::string& name, const std::string& reason)
    {
        return Run("cupsreject -r '" + reason + "' '" + name + "'");
    }
    std::string SetDefault(const std::string& name) { return Run("lpadmin -d '" + name + "'"); }
    // The printer stops (jobs wait in its queue), saying `reason`; and starts again.
    std::string StopPrinter(const std::string& name, const std::string& reason)
    {
        return Run("cupsdisable -r '" + reason + "' '" + name + "'");
    }
    std::string StartPrinter(const std::string& name) { return Run("cupsenable '" + name + "'"); }
    // The number of jobs still in the queue (waiting, held or printing).
    int QueuedJobs(const std::string& name)
    {
        cups_job_t* jobs = nullptr;
        const int n = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, name.c_str(), 0, CUPS_WHICHJOBS_ACTIVE);
        cupsFreeJobs(n, jobs);
        return std::max(n, 0);
    }
    // Waits until the queue has finished `count` jobs and holds none; false
    // when it has not within a generous bound.
    bool AwaitCompleted(const std::string& name, int count)
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (CompletedJobs(name) < count || QueuedJobs(name) > 0) {
            if (std::chrono::steady_clock::now() > until)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return CompletedJobs(name) == count;
    }
    // The number of jobs the queue has finished printing.
    int CompletedJobs(const std::string& name)
    {
        cups_job_t* jobs = nullptr;
        const int n = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, name.c_str(), 0, CUPS_WHICHJOBS_COMPLETED);
        int done = 0;
        for (int i = 0; i < n; ++i)
            done += jobs[i].state == IPP_JSTATE_COMPLETED;
        cupsFreeJobs(n, jobs);
        return done;
    }
    std::string Log() const
    {
        std::ifstream in(dir_.path() / "log" / "error_log");
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

private:
    static std::string ServerBin()
    {
        for (const char* p : {"/usr/lib/cups", "/usr/libexec/cups", "/usr/local/lib/cups"})
            if (std::filesystem::exists(std::filesystem::path(p) / "daemon" / "cups-exec"))
                return p;
        return {};
    }

    std::string Start()
    {
        namespace fs = std::filesystem;
        const fs::path root = dir_.path();
        const std::string bin = ServerBin();
        if (bin.empty())
            return "the print server's programs (cups-exec) are not installed";
        std::error_code ec;
        for (const char* d : {"spool", "log", "cache", "state", "tmp", "bin/backend"})
            fs::create_directories(root / d, ec);
        // cupsd hands jobs to backends as an unprivileged user when run as root.
        fs::permissions(root, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                  fs::perms::others_read | fs::perms::others_exec, ec);
        fs::create_directory_symlink(fs::path(bin) / "daemon", root / "bin" / "daemon", ec);
        fs::create_directory_symlink(fs::path(bin) / "filter", root / "bin" / "filter", ec);
        {
            std::ofstream backend(root / "bin" / "backend" / "kapot");
            backend << "#!/bin/sh\n"
                       "[ $# -eq 0 ] && exit 0\n"
                       "cat > /dev/null\n"
                       "echo 'ERROR: "
                    << kFailingBackendMessage
                    << "' >&2\n"
                       "exit 1\n";
        }
        fs::permissions(root / "bin" / "backend" / "kapot",
                        fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec | fs::perms::others_read |
                            fs::perms::others_exec,
                        ec);
        {
            std::ofstream conf(root / "cupsd.conf");
            conf << "Listen " << Socket()
                 << "\nLogLevel info\nWebInterface No\nBrowsing No\nDefaultShared No\n"
                    "<Location />\nOrder allow,deny\nAllow all\n</Location>\n"
                    "<Policy default>\n<Limit All>\nOrder allow,deny\nAllow all\n</Limit>\n</Policy>\n";
            std::ofstream files(root / "cups-files.conf");
            files << "ServerRoot " << root.string() << "\nServerBin " << (root / "bin").string() << "\nRequestRoot "
                  << (root / "spool").string() << "\nTempDir " << (root / "tmp").string() << "\nCacheDir "
                  << (root / "cache").string() << "\nStateDir " << (root / "state").string() << "\nAccessLog "
                  << (root / "log" / "access_log").string() << "\nErrorLog " << (root / "log" / "error_log").string()
                  << "\nPageLog " << (root / "log" / "page_log").string() << "\nFileDevice Yes\n";
            if (::geteuid() == 0)
                files << "SystemGroup root\n";
        }
        const std::string conf = (root / "cupsd.conf").string();
        const std::string files = (root / "cups-files.conf").string();
        const std::string out = (root / "log" / "cupsd.out").string();
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
        std::string failed = "cupsd is not installed";
        for (const char* sbin : {"/usr/sbin/cupsd", "/usr/local/sbin/cupsd", "/sbin/cupsd"}) {
            if (!std::filesystem::exists(sbin))
                continue;
            char* argv[] = {const_cast<char*>("cupsd"), const_cast<char*>("-f"), const_cast<char*>("-c"),
                            const_cast<char*>(conf.c_str()), const_cast<char*>("-s"), const_cast<char*>(files.c_str()),
                            nullptr};
            failed = ::posix_spawn(&pid_, sbin, &actions, nullptr, argv, environ) == 0 ? "" : "cupsd did not start";
            break;
        }
        posix_spawn_file_actions_destroy(&actions);
        if (!failed.empty()) {
            pid_ = -1;
            return failed;
        }
        ::setenv("CUPS_SERVER", Socket().c_str(), 1);
        ::unsetenv("LPDEST");
        ::unsetenv("PRINTER");
        cupsSetServer(Socket().c_str());
        // Up when its socket answers; the start takes well under a second.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < until) {
            int status = 0;
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                return "cupsd ended at its start: " + Tail(out) + Tail((root / "log" / "error_log").string());
            }
            if (Answers())
                return {};
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return "cupsd did not answer on " + Socket() + ": " + Tail(out);
    }

    bool Answers() const
    {
        const std::string path = Socket();
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        if (fd < 0)
            return false;
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        path.copy(addr.sun_path, sizeof addr.sun_path - 1);
        const bool ok = ::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0;
        ::close(fd);
        return ok;
    }

    void Stop()
    {
        if (pid_ <= 0)
            return;
        ::kill(pid_, SIGTERM);
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        int status = 0;
        while (::waitpid(pid_, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > until) {
                ::kill(pid_, SIGKILL);
                ::waitpid(pid_, &status, 0);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        pid_ = -1;
    }

    // Runs a CUPS command against this server; its output when it failed.
    std::string Run(const std::string& command) const
    {
        const std::string out = (dir_.path() / "log" / "command.out").string();
        const int rc = std::system(("CUPS_SERVER='" + Socket() + "' " + command + " > '" + out + "' 2>&1").c_str());
        if (rc == 0)
            return {};
        return command + ": " + Tail(out);
    }

    static std::string Tail(const std::string& file)
    {
        std::ifstream in(file);
        std::stringstream s;
        s << in.rdbuf();
        const std::string all = s.str();
        return all.size() > 2000 ? all.substr(all.size() - 2000) : all;
    }

    ScopedTempDir dir_;
    pid_t pid_ = -1;
    std::string error_;
    std::map<std::string, std::string> saved_;
};

}  // namespace vesk::test
