/*
 * Moves whole files between disk and memory and reports failures as values, not exceptions.
 * Reading opens a descriptor and collects blocks until the end; an error on the way discards what
 * was gathered. Saving goes through CAtomicSaveFile, and its CFileException is caught here and
 * turned into a Status that keeps errno.
 */
#include "FileSystem.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include "platform/base/AtomicSaveFile.h"
#include "platform/base/Exceptions.h"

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
    CAtomicSaveFile file;
    CFileException error;
    if (!file.OpenNative(path, CFile::modeWrite, &error))
        return Error::os("open " + path.string(), error.m_lOsError);
    try {
        // Written in pieces: one write takes a 32-bit count.
        constexpr std::size_t kPiece = 1u << 30;
        // 2.5 GiB goes out as pieces of 1, 1 and 0.5 GiB; empty input writes nothing but still
        // reaches Close.
        for (std::size_t done = 0; done < bytes.size(); done += kPiece) {
            const std::size_t n = std::min(kPiece, bytes.size() - done);
            file.Write(bytes.data() + done, static_cast<unsigned>(n));
        }
        // Stays inside the try, because Close can throw too and the save has not succeeded until
        // it returns.
        file.Close();
    } catch (const CFileException& e) {
        file.Abort();
        return Error::os("save " + path.string(), e.m_lOsError);
    }
    return {};
}

}  // namespace vesk
