#include "fuzz/FuzzSupport.h"

#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/RasterSurface.h"
#include "testing/ScopedTempDir.h"

#include <cstdlib>
#include <fstream>
#include <string>
#include <system_error>
#include <unistd.h>

namespace fuzz {

namespace {

// On a memory file system when there is one, so that saving and syncing cost little.
vesk::test::ScopedTempDir MakeHome()
{
    std::error_code ec;
    if (std::filesystem::is_directory("/dev/shm", ec)) {
        try {
            return vesk::test::ScopedTempDir("/dev/shm", "vesk-fuzz");
        } catch (const std::system_error&) {
            // Not ours to write: the temporary directory will do.
        }
    }
    return vesk::test::ScopedTempDir("vesk-fuzz");
}

const std::filesystem::path& Home()
{
    static const vesk::test::ScopedTempDir home = MakeHome();
    return home.path();
}

}  // namespace

void SetUpEnvironment()
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    const std::filesystem::path settings = Home() / "home";
    std::error_code ec;
    std::filesystem::create_directories(settings, ec);
    ::setenv("VESK_HOME", settings.c_str(), 1);
    // The parsers' own temporary files (an infrared table's, for one) stay
    // in the private folder too.
    const std::filesystem::path tmp = Home() / "tmp";
    std::filesystem::create_directories(tmp, ec);
    ::setenv("TMPDIR", tmp.c_str(), 1);
}

const std::filesystem::path& Scratch()
{
    static const std::filesystem::path dir = [] {
        std::filesystem::path d = Home() / "scratch";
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
