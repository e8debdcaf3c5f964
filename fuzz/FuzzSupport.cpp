#include "fuzz/FuzzSupport.h"

#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/RasterSurface.h"

#include <cstdlib>
#include <fstream>
#include <string>
#include <system_error>
#include <unistd.h>

namespace fuzz {

namespace {

struct Home {
    std::filesystem::path dir;
    Home()
    {
        std::error_code ec;
        const char* tmp = std::getenv("TMPDIR");
        std::string base = std::filesystem::is_directory("/dev/shm", ec) ? "/dev/shm" : tmp && *tmp ? tmp : "/tmp";
        std::string pattern = base + "/vesk-fuzz-XXXXXX";
        if (::mkdtemp(pattern.data()) != nullptr)
            dir = pattern;
        else
            dir = std::filesystem::temp_directory_path();
    }
    ~Home()
    {
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
};

Home& home()
{
    static Home h;
    return h;
}

}  // namespace

void SetUpEnvironment()
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    const std::filesystem::path settings = home().dir / "home";
    std::error_code ec;
    std::filesystem::create_directories(settings, ec);
    ::setenv("VESK_HOME", settings.c_str(), 1);
}

const std::filesystem::path& Scratch()
{
    static const std::filesystem::path dir = [] {
        std::filesystem::path d = home().dir / "scratch";
        std::error_code ec;
        std::filesystem::create_directories(d, ec);
        return d;
    }();
    return dir;
}

void WithCellCanvas(void (*fn)(vesk::gfx::DeviceContext&, void*), void* arg)
{
    using namespace vesk::gfx;
    RasterSurface surface(160, 120);
    RasterBackend backend(surface);
    DeviceContext dc(backend);
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowOrg(-320, 240);
    dc.SetWindowExt(640, -480);
    dc.SetViewportExt(160, 120);
    fn(dc, arg);
}

void ClearScratch()
{
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(Scratch(), ec))
        std::filesystem::remove_all(e.path(), ec);
}

std::filesystem::path WriteScratch(const char* name, std::span<const uint8_t> bytes)
{
    const std::filesystem::path p = Scratch() / name;
    std::ofstream(p, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return p;
}

}  // namespace fuzz

// libFuzzer calls this once before the first input; the replay main does too.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::SetUpEnvironment();
    return 0;
}

// Libraries beneath us keep a few allocations for the life of the process
// (font configuration, Qt's platform plugin); they are not ours to free.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n"
           "leak:libfreetype.so\n"
           "leak:libQt6Gui.so\n"
           "leak:libQt6Core.so\n"
           "leak:libQt6Widgets.so\n"
           "leak:libdbus-1.so\n"
           "leak:libglib-2.0.so\n";
}
