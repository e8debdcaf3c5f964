#include "symboldb/exports/Library.h"

#include <clocale>
#include <cstdlib>
#include <cstring>

#include "platform/components/Registry.h"
#include "symboldb/framework/DatabaseClasses.h"
#include "symboldb/framework/DwFileIO.h"
#include "symboldb/framework/ErrorReport.h"
#include "symboldb/framework/ProgramFolders.h"
#include "symboldb/framework/VersionInfo.h"
#include "symboldb/kinds/RegisterKinds.h"
#include "symboldb/dialogs/DialogInstance.h"

namespace vesk::glarvin {

namespace {

struct LibraryState {
    std::unique_ptr<TGraphicsCache> cache;
    std::unique_ptr<TGlarvinIniFile> ini;
    std::unique_ptr<TDBManager> manager;
    bool windows2000OrXP = false;
};

// Never destroyed: shut-down runs from the library's finaliser, which for a
// library loaded to the end of the process comes after static destructors.
LibraryState& state()
{
    static auto* s = new LibraryState;
    return *s;
}

// The primary language id of the locale's language ("nl_NL.UTF-8" gives 0x13).
std::uint16_t localeLanguage(const char* variable)
{
    const char* value = std::getenv("LC_ALL");
    if (!value || !*value)
        value = std::getenv(variable);
    if (!value || !*value)
        value = std::getenv("LANG");
    if (!value || std::strlen(value) < 2)
        return 0x09;
    const std::string code(value, 2);
    static const struct {
        const char* code;
        std::uint16_t id;
    } table[] = {{"nl", 0x13}, {"en", 0x09}, {"de", 0x07}, {"fr", 0x0C}, {"da", 0x06}, {"fi", 0x0B}, {"it", 0x10},
                 {"nb", 0x14}, {"nn", 0x14}, {"no", 0x14}, {"sv", 0x1D}, {"pl", 0x15}, {"es", 0x0A}, {"pt", 0x16},
                 {"ru", 0x19}};
    for (const auto& t : table)
        if (code == t.code)
            return t.id;
    return 0x09;
}

}  // namespace

void StartLibrary()
{
    LibraryState& s = state();
    if (s.manager)
        return;
    // Shut down while the process is still whole: registered now, this runs
    // before the static objects the program made earlier go, and at unloading.
    static bool stopRegistered = false;
    if (!stopRegistered) {
        stopRegistered = true;
        std::atexit([] {
            try {
                StopLibrary();
            } catch (...) {
            }
        });
    }
    (void)TDwFileIO::LockUserName();
    InstallErrorReportHandler();
    (void)ProgramFilesFolder();
    (void)CommonFilesFolder();
    s.cache = std::make_unique<TGraphicsCache>();
    TLibraryLanguages& langs = LibraryLanguages();
    langs.systemDefault = localeLanguage("LC_MESSAGES");
    langs.userDefault = localeLanguage("LC_MESSAGES");
    langs.current = langs.userDefault;
    InitDebugFlag();
    DebugOutIfActive("DbAPI Init Start ...");
    s.ini = std::make_unique<TGlarvinIniFile>(GetIniFileName());
    ClearDatabaseClasses();
    RegisterDatabaseClasses();
    RegisterDatabaseKinds();
    s.manager = std::make_unique<TDBManager>(*s.ini);
    s.manager->Initialize("", 0, true);
    DebugOutIfActive("DbAPI Init Completed");
    s.windows2000OrXP = false;
    TRegistry reg(RegRoot::LocalMachine);
    try {
        if (reg.OpenKeyReadOnly("\\Software\\Microsoft\\Windows NT\\CurrentVersion") && reg.ValueExists("ProductName")) {
            const CString product = reg.ReadString("ProductName");
            s.windows2000OrXP = product.Find("2000") >= 0 || product.Find("XP") >= 0;
        }
    } catch (const std::exception&) {
    }
}

void StopLibrary()
{
    LibraryState& s = state();
    // The dialog hands its databases back to the manager, so it goes first.
    LeaveConceptDialog();
    if (s.manager)
        s.manager->CloseAll();
    s.manager.reset();
    ClearDatabaseClasses();
    s.ini.reset();
    s.cache.reset();
    UninstallErrorReportHandler();
}

TDBManager* Manager() { return state().manager.get(); }

bool IsWindows2000OrXP() { return state().windows2000OrXP; }

}  // namespace vesk::glarvin

// Loading the library starts it; unloading stops it.
__attribute__((constructor)) static void glarvinLoaded()
{
    try {
        vesk::glarvin::StartLibrary();
    } catch (const std::exception&) {
    }
}

__attribute__((destructor)) static void glarvinUnloaded()
{
    try {
        vesk::glarvin::StopLibrary();
    } catch (const std::exception&) {
    }
}
