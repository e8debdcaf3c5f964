#include "FileSystem.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vesk {

Result<std::string> ReadToEnd(int fd, const std::filesystem::path& path)
{
    std::string data;
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return Error::os("read " + path.string());
        }
        if (n == 0)
            return data;
        data.append(buf, static_cast<size_t>(n));
    }
}

Result<std::string> ReadWholeFile(const std::filesystem::path& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT ? Error::notFound(path.string()) : Error::os("open " + path.string());
    Result<std::string> data = ReadToEnd(fd, path);
    ::close(fd);
    return data;
}

Status WriteFileAtomic(const std::filesystem::path& path, std::string_view bytes)
{
    const std::filesystem::path dir = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    // Appended piecewise: g++ 12 misreports the one-expression form (-Wrestrict).
    std::string name = ".";
    name += path.filename().string();
    name += ".XXXXXX";
    std::string tmpl = (dir / name).string();
    const int fd = ::mkstemp(tmpl.data());
    if (fd < 0)
        return Error::os("mkstemp " + tmpl);
    auto fail = [&](const char* call) {
        Error e = Error::os(std::string(call) + " " + path.string());
        ::close(fd);
        ::unlink(tmpl.c_str());
        return e;
    };
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return fail("write");
        }
        done += static_cast<size_t>(n);
    }
    // Keep the permissions of the file being replaced, if any.
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0)
        ::fchmod(fd, st.st_mode & 07777);
    else
        ::fchmod(fd, 0644);
    if (::fsync(fd) != 0)
        return fail("fsync");
    if (::close(fd) != 0) {
        Error e = Error::os("close " + path.string());
        ::unlink(tmpl.c_str());
        return e;
    }
    if (::rename(tmpl.c_str(), path.c_str()) != 0) {
        Error e = Error::os("rename " + path.string());
        ::unlink(tmpl.c_str());
        return e;
    }
    return {};
}

}  // namespace vesk
