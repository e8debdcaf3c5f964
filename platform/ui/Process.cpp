/*
 * Turns a program name into a path, spawns it with the caller's environment, and reaps the child.
 * Both ways of starting go through Spawn, so a name that FindProgram can't resolve is an error
 * before any process exists. They differ in who calls waitpid: the caller's own thread, which gets
 * the exit status, or a detached one, which drops it.
 */
#include "platform/ui/Process.h"

#include <cerrno>
#include <thread>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace vesk {

namespace {
// The pointers returned point into storage, which must outlive them and stay unchanged. They are
// taken only once storage is full, as growing it would move the strings.
std::vector<char*> Argv(const std::string& program, const std::vector<std::string>& args, std::vector<std::string>& storage)
{
    storage.clear();
    storage.push_back(program);
    storage.insert(storage.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& s : storage)
        argv.push_back(s.data());
    argv.push_back(nullptr);
    return argv;
}

// A directory can pass the X_OK test too, hence the check for a regular file.
bool IsExecutableFile(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

Result<pid_t> Spawn(const std::string& program, const std::vector<std::string>& args)
{
    const std::string path = FindProgram(program);
    if (path.empty())
        return Error::notFound(program);
    std::vector<std::string> storage;
    std::vector<char*> argv = Argv(path, args, storage);
    pid_t pid = 0;
    // posix_spawn returns its error number instead of setting errno, so rc is what gets reported.
    const int rc = ::posix_spawn(&pid, path.c_str(), nullptr, nullptr, argv.data(), environ);
    if (rc != 0)
        return Error::os("posix_spawn " + path, rc);
    return pid;
}
}  // namespace

std::string FindProgram(const std::string& program)
{
    if (program.empty())
        return {};
    if (program.find('/') != std::string::npos)
        return IsExecutableFile(program) ? program : std::string();
    const char* env = std::getenv("PATH");
    std::string pathList = env ? env : "/usr/local/bin:/usr/bin:/bin";
    size_t start = 0;
    // With <=, an empty last entry counts too: for "/bin:" start becomes 5, the length, and the
    // empty rest is searched as ".".
    while (start <= pathList.size()) {
        size_t colon = pathList.find(':', start);
        if (colon == std::string::npos)
            colon = pathList.size();
        std::string dir = pathList.substr(start, colon - start);
        if (dir.empty())
            dir = ".";
        const std::string candidate = dir + "/" + program;
        if (IsExecutableFile(candidate))
            return candidate;
        start = colon + 1;
    }
    return {};
}

Result<ProcessResult> RunProcessAndWait(const std::string& program, const std::vector<std::string>& args)
{
    auto pid = Spawn(program, args);
    if (!pid)
        return std::move(pid).takeError();
    int status = 0;
    // A signal handled during the wait interrupts it with EINTR while the child still runs, so
    // wait again.
    while (::waitpid(*pid, &status, 0) < 0) {
        if (errno != EINTR)
            return Error::os("waitpid");
    }
    ProcessResult r;
    if (WIFEXITED(status))
        r.exitCode = WEXITSTATUS(status);
    else if (WIFSIGNALED(status)) {
        r.signalled = true;
        r.exitCode = WTERMSIG(status);
    }
    return r;
}

Status StartProcess(const std::string& program, const std::vector<std::string>& args)
{
    auto pid = Spawn(program, args);
    if (!pid)
        return std::move(pid).takeError();
    // Nobody waits for it, so a small thread reaps it when it ends; a
    // process-wide "ignore children" would break every other wait.
    std::thread([p = *pid] {
        int status = 0;
        while (::waitpid(p, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return {};
}

}  // namespace vesk
