#pragma once
// The suite as a user gets it from "cmake --install": the CTest fixture
// vesk_install_prefix installs it into a fresh prefix and makes that
// read-only; the tests start the installed programs there and drive the flows
// that write in-process, with the program folder taken from the prefix. Each
// test checks afterwards that the prefix is byte for byte what was installed
// and that nothing was written into the current folder.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "platform/base/Folders.h"
#include "testing/ScopedTempDir.h"

namespace install_test {

namespace fs = std::filesystem;

inline fs::path Prefix() { return VESK_INSTALL_PREFIX; }

// Mode, size and a 64-bit FNV-1a digest of every file, and link targets, by
// path: a tree is unchanged when its map is.
using TreeState = std::map<std::string, std::string>;

inline std::string Digest(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::uint64_t h = 1469598103934665603ull;
    std::vector<char> buffer(1 << 16);
    while (in) {
        in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
        for (std::streamsize i = 0; i < in.gcount(); ++i)
            h = (h ^ static_cast<unsigned char>(buffer[static_cast<size_t>(i)])) * 1099511628211ull;
    }
    return std::to_string(h);
}

inline TreeState StateOf(const fs::path& root)
{
    TreeState state;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root, ec); it != fs::recursive_directory_iterator(); it.increment(ec)) {
        struct stat st {};
        ::lstat(it->path().c_str(), &st);
        std::string what = std::to_string(st.st_mode);
        if (it->is_symlink())
            what += " -> " + fs::read_symlink(it->path()).string();
        else if (it->is_regular_file())
            what += " " + std::to_string(st.st_size) + " " + Digest(it->path());
        state[fs::relative(it->path(), root).string()] = what;
    }
    return state;
}

// Files under a folder, by path relative to it.
inline std::vector<std::string> FilesUnder(const fs::path& root)
{
    std::vector<std::string> files;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root, ec); it != fs::recursive_directory_iterator(); it.increment(ec))
        if (it->is_regular_file())
            files.push_back(fs::relative(it->path(), root).string());
    std::sort(files.begin(), files.end());
    return files;
}

inline std::string ReadFile(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Per test: the prefix's state taken first, the current folder an empty
// folder of the test; afterwards both checked.
class PrefixGuard {
public:
    PrefixGuard()
    {
        before_ = StateOf(Prefix());
        previous_ = fs::current_path();
        fs::current_path(work_.path());
    }
    ~PrefixGuard()
    {
        vesk::SetProgramFolderForTests({});
        fs::current_path(previous_);
        EXPECT_TRUE(StateOf(Prefix()) == before_) << "the installed files changed";
        EXPECT_EQ(FilesUnder(work_.path()), std::vector<std::string>()) << "written into the current folder";
    }
    PrefixGuard(const PrefixGuard&) = delete;
    PrefixGuard& operator=(const PrefixGuard&) = delete;

    bool Installed() const { return fs::exists(Prefix() / "bin") && !before_.empty(); }
    const fs::path& Work() const { return work_.path(); }

private:
    TreeState before_;
    vesk::test::ScopedTempDir work_{"vesk-install-werk"};
    fs::path previous_;
};

}  // namespace install_test
