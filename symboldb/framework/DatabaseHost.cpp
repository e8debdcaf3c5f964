/*
 * Holds the process-wide pointer to the database manager, null until one is installed, and the
 * library languages, created on first use.
 */
#include "symboldb/framework/DatabaseHost.h"

namespace vesk::glarvin {

namespace {
IDatabaseManager* g_manager = nullptr;
}

IDatabaseManager* DatabaseManager() { return g_manager; }

void SetDatabaseManager(IDatabaseManager* manager) { g_manager = manager; }

TLibraryLanguages& LibraryLanguages()
{
    static TLibraryLanguages languages;
    return languages;
}

}  // namespace vesk::glarvin
