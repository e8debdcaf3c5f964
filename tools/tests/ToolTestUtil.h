/*
 * Lets a test put exact bytes in a file, pass its path to the tools as a CString and read the
 * bytes back.
 */
#pragma once
// Small helpers of the tools' tests: a temporary folder and whole-file I/O.

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/base/CString.h"
#include "testing/ScopedTempDir.h"

class ToolTempFolder : public vesk::test::ScopedTempDir {
public:
    ToolTempFolder() : ScopedTempDir("vesk-tools") {}
};

inline void WriteBytes(const std::filesystem::path& p, const std::string& bytes)
{
    std::ofstream(p, std::ios::binary) << bytes;
}

inline std::string ReadBytes(const std::filesystem::path& p)
{
    // A file that cannot be opened gives an empty string, just as an empty file does.
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline vesk::CString Stored(const std::filesystem::path& p) { return vesk::CString::FromUtf8(p.string()); }
