#pragma once
// The registry of database kinds: class names mapped to the makers of their
// databases, compared without regard to case, and the factory that turns one
// configuration section into an open database.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/base/CString.h"

namespace vesk::glarvin {

class TDatabase;
class TGlarvinIniFile;

struct TDatabaseClass {
    // Makes the database of a section (its CreateFromIni); opening is the factory's.
    std::function<std::unique_ptr<TDatabase>(TGlarvinIniFile& ini, const CString& section)> createFromIni;
    // Whether the section's files are there; the manager asks before it lists a database.
    std::function<bool(TGlarvinIniFile& ini, const CString& section)> canCreateFromIni;
    // The vocabulary family the class belongs to (TVocabularyFamily), -1 for none; read without making a database.
    int family = -1;
};

// A name already present is not added again.
void RegisterDatabaseClass(const CString& name, TDatabaseClass cls);
const TDatabaseClass* FindDatabaseClass(const CString& name);
// The registered names, sorted without regard to case.
std::vector<CString> RegisteredDatabaseClasses();
// For the library's unload and for tests.
void ClearDatabaseClasses();

// True and the open database, or false and null.
bool CreateDatabaseFromIni(TGlarvinIniFile& ini, const CString& section, std::unique_ptr<TDatabase>& database,
                           std::uint8_t mode);

}  // namespace vesk::glarvin
