#pragma once
// A private word-form data folder per test, and hand-assembled file bytes.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/base/CString.h"
#include "platform/settings/Profile.h"
#include "testing/ScopedTempDir.h"

namespace wordform_test {

// Scrambles like the files do: the key runs from the first byte of the count
// to the end of the file, skipping line ends.
inline std::string Scramble(const std::string& fromCount)
{
    static const int key[6] = {-3, -7, -11, -5, -13, -2};
    std::string out;
    int k = 0;
    for (char c : fromCount) {
        if (c == '\r' || c == '\n') {
            out += c;
            continue;
        }
        out += static_cast<char>(static_cast<unsigned char>(c) + key[k]);
        k = (k + 1) % 6;
    }
    return out;
}

class WordFormFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        (void)vesk::Profile("vennik").WriteProfileString("file", "path", vesk::CString(folder_.string()));
    }

    void WriteFile(const char* name, const std::string& bytes)
    {
        std::ofstream(folder_ / name, std::ios::binary) << bytes;
    }
    std::string ReadFile(const char* name)
    {
        std::ifstream in(folder_ / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    bool Exists(const char* name) { return std::filesystem::exists(folder_ / name); }

    const vesk::test::ScopedTempDir scratch_{"vennik"};
    const std::filesystem::path folder_ = scratch_.path();
};

}  // namespace wordform_test
