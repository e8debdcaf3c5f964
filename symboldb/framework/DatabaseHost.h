#pragma once
// What the databases ask of the library around them: the database manager
// (opening base databases, its records and flags) and the languages taken at
// start-up. The manager installs itself; without one, databases stand alone.

#include <cstdint>

#include "platform/base/CString.h"

namespace vesk::glarvin {

class TDatabase;

class IDatabaseManager {
public:
    virtual ~IDatabaseManager() = default;
    // An open database by id (its reference count raised), or null.
    virtual TDatabase* OpenDatabase(std::int32_t id, std::uint8_t mode) = 0;
    virtual void KeepOpen(std::int32_t id) = 0;
    // Gives back one reference taken by OpenDatabase.
    virtual void CloseDatabase(std::int32_t /*id*/) {}
    // The full name of a database's data file, from the section that configures it (the private
    // database's own settings for a private one); empty when the id has no record or the key no value.
    virtual CString DataFileName(std::int32_t /*id*/, const CString& /*key*/) const { return {}; }
    // Whether the manager has a record for id, and whether that is a private database.
    virtual bool HasRecord(std::int32_t id, bool& isPrivate) const = 0;
    virtual bool StrictNames() const = 0;
    // The concept-names database, which imports the per-language name files; may be null.
    virtual TDatabase* NamesDatabase() = 0;
    // The library's one category database; may be null.
    virtual TDatabase* CategoryDatabase() { return nullptr; }
};

IDatabaseManager* DatabaseManager();
void SetDatabaseManager(IDatabaseManager* manager);

// Language ids: the library's current language and the user's and system's
// default primary languages taken at start-up.
struct TLibraryLanguages {
    std::uint16_t current = 0x0413;
    std::uint16_t userDefault = 0x13;
    std::uint16_t systemDefault = 0x13;
};
TLibraryLanguages& LibraryLanguages();

}  // namespace vesk::glarvin
