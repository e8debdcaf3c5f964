// Links: vesk_settings
// An ini file read as the suite reads its settings; then one value is written
// and must read back, while every section that was there stays.
#include <cstdlib>

#include "fuzz/FuzzSupport.h"
#include "platform/settings/IniFile.h"

using namespace vesk;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto file = fuzz::WriteScratch("Glarvin.ini", {data, size});
    IniFile ini(file);
    const std::vector<CString> sections = ini.ReadSections();
    for (const CString& s : sections)
        for (const CString& k : ini.ReadSection(s)) {
            (void)ini.ReadString(s, k);
            (void)ini.ReadInt(s, k, -1);
        }
    if (!ini.WriteString("Fuzz", "Sleutel", "waarde").ok())
        return 0;
    IniFile again(file);
    if (again.ReadString("Fuzz", "Sleutel") != "waarde")
        std::abort();
    for (const CString& s : sections)
        if (!again.SectionExists(s))
            std::abort();
    return 0;
}
