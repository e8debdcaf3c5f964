#pragma once
// A private folder for what a test or benchmark writes, removed with all it
// holds when the object goes. mkdtemp makes it under the temporary directory
// (TMPDIR) with a name nobody knows in advance and only this user may enter:
// a fixed name there is shared by every run on the machine, so two runs (or
// two users) would write each other's files, and someone else could make the
// name first, as a link to a file of theirs.
//
// Header only, so that test programs, benchmarks and fuzz targets can all use
// it without linking anything.
//
// Only the process that made the folder removes it: a forked child that ends
// through exit() runs the clean-ups of its parent's static objects too, and
// must not take away a folder its parent still works in.

#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

namespace vesk::test {

class ScopedTempDir {
public:
    // `prefix` starts the folder's name, to tell whose folder it is.
    explicit ScopedTempDir(std::string_view prefix = "vesk-test")
        : ScopedTempDir(std::filesystem::temp_directory_path(), prefix)
    {
    }
    ScopedTempDir(const std::filesystem::path& parent, std::string_view prefix)
    {
        std::string pattern = (parent / (std::string(prefix) + "-XXXXXX")).string();
        if (::mkdtemp(pattern.data()) == nullptr)
            throw std::system_error(errno, std::generic_category(), "mkdtemp " + pattern);
        path_ = pattern;
        owner_ = ::getpid();
    }
    ~ScopedTempDir() { Remove(); }

    ScopedTempDir(ScopedTempDir&& other) noexcept : path_(std::exchange(other.path_, {})), owner_(other.owner_) {}
    ScopedTempDir& operator=(ScopedTempDir&& other) noexcept
    {
        if (this != &other) {
            Remove();
            path_ = std::exchange(other.path_, {});
            owner_ = other.owner_;
        }
        return *this;
    }
    ScopedTempDir(const ScopedTempDir&) = delete;
    ScopedTempDir& operator=(const ScopedTempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::filesystem::path& name) const { return path_ / name; }

private:
    void Remove() noexcept
    {
        if (path_.empty() || ::getpid() != owner_)
            return;
        namespace fs = std::filesystem;
        std::error_code ec;
        if (fs::remove_all(path_, ec) != static_cast<std::uintmax_t>(-1) && !ec)
            return;
        // Tests of failing writes take the write permission from folders of
        // theirs; give it back so that what they hold can go.
        // Each folder is opened for writing before the walk goes into it.
        std::error_code ignored;
        fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
        for (auto it = fs::recursive_directory_iterator(path_, ec); !ec && it != fs::recursive_directory_iterator();
             it.increment(ec))
            if (it->is_directory(ignored) && !it->is_symlink(ignored))
                fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(path_, ignored);
    }

    std::filesystem::path path_;
    pid_t owner_ = 0;
};

}  // namespace vesk::test
