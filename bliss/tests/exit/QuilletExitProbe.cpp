// A program that loads the Bliss library as the editor does (dlopen, exports
// bound by name), uses it, and ends with the library still loaded. The
// library's data must be released once, at its unload, without touching
// memory the C++ runtime already gave back. Exit status 0 means a clean end.
#include <dlfcn.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "samples/bliss/BlissWriter.h"
#include "testing/ScopedTempDir.h"

namespace fs = std::filesystem;

namespace {

void WriteFile(const fs::path& p, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                             static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

int main()
{
    const vesk::test::ScopedTempDir root("quillet_exit");
    const fs::path data = root / "Bliss Data";
    const fs::path home = root / "home";
    fs::create_directories(data);
    fs::create_directories(home);
    bliss_writer::SetBuilder b(2, 1);
    b.AddSymbol(1, "huis", {{6, 128, 128, 256, 0, 0, 256, 0, 0}});
    b.AddSymbol(2, "boom", {});
    b.AddSymbol(20001, "water", {{3, 128, 128, 256, 0, 0, 0, 0, 1}});
    const auto files = b.Build();
    WriteFile(data / "BLISS.TBL", files.tbl);
    WriteFile(data / "BLISS.SYM", files.sym);
    WriteFile(data / "BLISS.WRD", files.wrd);
    std::ofstream(data / "BLISS.FNT") << "#65;L0,0,32,128\n";
    std::ofstream(home / "win.ini") << "[BLISS]\r\nBLISSPATH=" << data.string() << "\r\n";
    ::setenv("VESK_HOME", home.c_str(), 1);

    void* library = dlopen(QUILLET32_PATH, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        std::fprintf(stderr, "dlopen: %s\n", dlerror());
        return 2;
    }
    using CountFn = std::int32_t (*)(std::int32_t*, std::int32_t*);
    auto count = reinterpret_cast<CountFn>(dlsym(library, "GetNrOfSymbols"));
    std::int32_t standard = 0, extended = 0;
    const std::int32_t last = count ? count(&standard, &extended) : -1;
    if (last != 3 || standard != 2 || extended != 1) {
        std::fprintf(stderr, "GetNrOfSymbols: %d (%d, %d)\n", last, standard, extended);
        return 3;
    }
    return 0;  // no dlclose: the library is unloaded by the end of the process
}
