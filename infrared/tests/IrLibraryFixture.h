#pragma once
// A hand-assembled infrared library in a private folder per test: three
// brands with groups and functions, data files of numbered records, and a
// brand whose group file is missing.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/base/CString.h"
#include "platform/settings/Profile.h"
#include "testing/ScopedTempDir.h"

namespace ir_test {

// A 1024-byte record whose first bytes name it.
inline std::string Record(int tag)
{
    std::string r(1024, '\x11');
    r[0] = static_cast<char>(tag);
    r[1] = static_cast<char>(tag >> 8);
    return r;
}

class IrLibrary : public ::testing::Test {
protected:
    void SetUp() override
    {
        (void)vesk::Profile("lumio").WriteProfileString("ir", "path", vesk::CString(folder_.string()));
        Write("main.zavlibinfo", "; Infrarood bibliotheek\r\n\r\n4\r\n%0~Philips:philips.txt\r\n%1~Sony:sony.txt\r\n"
                                 "%2~Lamp:lamp.txt\r\n%3~Kapot:kapot.txt\r\n");
        Write("philips.txt", "2\r\n>0~Televisie:philips_tv.dat\r\n%0~Aan:0\r\n%1~Uit:1\r\n%2~Zender +:2\r\n%\r\n"
                             ">1~Video:philips_vid.dat\r\n%0~Play:0\r\n%1~Stop:5\r\n%\r\n");
        Write("sony.txt", "1\r\n>0~Televisie:sony.dat\r\n%0~Aan:3\r\n%1~Uit:1\r\n");
        Write("lamp.txt", "1\r\n>0~Licht:lamp.dat\r\n%0~Aan:0\r\n%1~Uit:1\r\n%2~Fel:2\r\n%3~Zacht:3\r\n%4~Rood:4\r\n%5~Blauw:5");
        // Record 2 of the television file is empty (all 0xFF).
        Write("philips_tv.dat", Record(0x100) + Record(0x101) + std::string(1024, '\xFF'));
        std::string vid;
        for (int i = 0; i < 6; ++i)
            vid += Record(0x200 + i);
        Write("philips_vid.dat", vid);
        Write("sony.dat", Record(0x300) + Record(0x301) + Record(0x302) + Record(0x303));
        std::string lamp;
        for (int i = 0; i < 6; ++i)
            lamp += Record(0x400 + i);
        Write("lamp.dat", lamp);
    }
    void Write(const char* name, const std::string& bytes) { std::ofstream(folder_ / name, std::ios::binary) << bytes; }
    vesk::CString Path(const char* name) const { return vesk::CString((folder_ / name).string()); }

    const vesk::test::ScopedTempDir scratch_{"lumio"};
    const std::filesystem::path folder_ = scratch_.path();
};

}  // namespace ir_test
