// The sample databases through the loaded symbol-database library, as the
// editor reaches them: the library is loaded by name, every kind was
// registered at its start, and the exports open, name, type and draw.

#include <dlfcn.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "platform/base/Paths.h"
#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/RasterSurface.h"
#include "platform/settings/RegKey.h"
#include "symboldb/exports/GlarvinApi.h"
#include "testing/InChild.h"
#include "testing/ScopedTempDir.h"

using namespace vesk;

namespace {

// Reaches the library only through functions looked up by name at run time. The base path goes
// into the settings first, then the library is loaded, four databases are opened, and their
// handles serve the name, type and drawing checks until they are closed and the library is
// unloaded. bind turns an exported name into a typed pointer; a missing name is recorded as a
// failure but still returned as null, so the caller has to stop before using it.
template <class T>
T bind(void* lib, const char* name)
{
    auto fn = reinterpret_cast<T>(dlsym(lib, name));
    EXPECT_NE(fn, nullptr) << name;
    return fn;
}

}  // namespace

TEST(LoadedLibraryTest, SampleDatabasesAnswerThroughTheExports)
{
    // A copy of the samples, so that nothing the library writes lands in the build's own.
    const vesk::test::ScopedTempDir scratch("glarvin-samples");
    const std::filesystem::path& base = scratch.path();
    std::filesystem::copy(VESK_SYMBOLKINDS_DIR, base, std::filesystem::copy_options::recursive);
    ASSERT_TRUE(RegKey::Create(RegRoot::CurrentUser, "SOFTWARE\\Tolvanic\\Glarvin")
                    ->SetString("BasePath", ToStoredPath(base) + "/")
                    .ok());
    sim::inChild([&] {
        // RTLD_NOW resolves the library's function references here, so a missing one fails with a
        // dlerror text and not in the middle of a later call.
        void* lib = dlopen((ExecutableFolder() / "libGlarvin32.so").c_str(), RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(lib, nullptr) << dlerror();
        // decltype takes the signature from the header without using the function itself, so the
        // pointer types follow the header and nothing has to be linked.
        auto openDatabase = bind<decltype(&::OpenDatabase)>(lib, "OpenDatabase");
        auto closeDatabase = bind<decltype(&::CloseDatabase)>(lib, "CloseDatabase");
        auto getName = bind<decltype(&::GetName)>(lib, "GetName");
        auto getDataType = bind<decltype(&::GetDataType)>(lib, "GetDataType");
        auto draw = bind<decltype(&::Draw)>(lib, "Draw");
        auto hasCC = bind<decltype(&::HasCC)>(lib, "HasCC");
        auto isDatabaseOfClass = bind<decltype(&::IsDatabaseOfClass)>(lib, "IsDatabaseOfClass");
        // bind lets the test go on after a failure, so this check keeps a null pointer from being
        // called. The ASSERT returns from the lambda only, not from the test body.
        ASSERT_TRUE(openDatabase && closeDatabase && getName && getDataType && draw && hasCC && isDatabaseOfClass);

        void* names = nullptr;
        void* pictures = nullptr;
        void* symbols = nullptr;
        void* sounds = nullptr;
        ASSERT_EQ(openDatabase(1998102801, &names), GLARVIN_S_OK);
        ASSERT_EQ(openDatabase(101, &pictures), GLARVIN_S_OK);
        ASSERT_EQ(openDatabase(102, &symbols), GLARVIN_S_OK);
        ASSERT_EQ(openDatabase(103, &sounds), GLARVIN_S_OK);

        char buffer[100] = {};
        EXPECT_GT(getName(names, 1002, 0, buffer, sizeof buffer), 0);
        EXPECT_STREQ(buffer, "huis, woning");

        // Exported kinds: bitmap 1, metafile 2, sound 5.
        struct Kind {
            void* db;
            std::int32_t cc;
            std::int32_t type;
        };
        for (const Kind k : {Kind{pictures, 1001, 1}, Kind{pictures, 1003, 2}, Kind{symbols, 1, 1}, Kind{sounds, 3001, 5}}) {
            // Starts at -1, which matches no expected type, so a call that leaves it untouched
            // fails the comparison. Codes 1001 and 1003 share a database but differ in type: the
            // type belongs to the code.
            std::int32_t type = -1;
            EXPECT_EQ(getDataType(k.db, k.cc, &type), GLARVIN_S_OK) << k.cc;
            EXPECT_EQ(type, k.type) << k.cc;
        }
        EXPECT_EQ(hasCC(symbols, 107), 1);
        // Class indexes: 0 drawable, 3 sound.
        EXPECT_EQ(isDatabaseOfClass(103, 3), GLARVIN_S_OK);
        EXPECT_EQ(isDatabaseOfClass(103, 0), GLARVIN_S_FALSE);
        EXPECT_EQ(isDatabaseOfClass(102, 0), GLARVIN_S_OK);

        for (const auto& [db, cc] : {std::pair{pictures, 1002}, std::pair{symbols, 107}}) {
            // The drawing rectangle runs from 10 to 110, which leaves a margin of 10 pixels on
            // each side of the 120 by 120 surface.
            gfx::RasterSurface surface(120, 120);
            gfx::RasterBackend backend(surface);
            gfx::DeviceContext dc(backend);
            EXPECT_EQ(draw(db, &dc, 10, 10, 110, 110, cc, 1, 0), GLARVIN_S_OK) << cc;
            int inked = 0;
            for (std::uint32_t p : surface.pixels())
                inked += p != 0xFFFFFF;
            EXPECT_GT(inked, 200) << cc;
            // Pixel (2, 2) lies in that margin and must stay white, so drawing outside the
            // rectangle would show here.
            EXPECT_EQ(surface.getPixel(2, 2), gfx::RGB(255, 255, 255)) << cc;
        }
        // The handles are closed while the library is still loaded, because closeDatabase points
        // into its code.
        for (void* h : {names, pictures, symbols, sounds})
            closeDatabase(h);
        dlclose(lib);
    });
    RegKey::DeleteTree(RegRoot::CurrentUser, "SOFTWARE\\Tolvanic").ok();
}
