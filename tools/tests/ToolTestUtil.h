#pragma once
// Small helpers of the tools' tests: a temporary folder and whole-file I/O.

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "platform/base/CString.h"

class ToolTempFolder {
public:
    ToolTempFolder()
    {
        static std::mt19937 rng{std::random_device{}()};
        path_ = std::filesystem::temp_directory_path() / ("vesk-tools-" + std::to_string(rng()));
        std::filesystem::create_directories(path_);
    }
    ~ToolTempFolder()
    {
        std::error_code ec;
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ec);
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

inline void WriteBytes(const std::filesystem::path& p, const std::string& bytes)
{
    std::ofstream(p, std::ios::binary) << bytes;
}

inline std::string ReadBytes(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline vesk::CString Stored(const std::filesystem::path& p) { return vesk::CString::FromUtf8(p.string()); }
