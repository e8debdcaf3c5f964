#pragma once
// The library's configuration: "Glarvin.ini" with its folder and file-name
// rules, and the ini file of one private database.

#include <cstdint>

#include "platform/components/MemIniFile.h"

namespace vesk::glarvin {

class TGlarvinIniFile : public TMemIniFile {
public:
    explicit TGlarvinIniFile(const CString& fileName) : TMemIniFile(fileName) {}

    // The database's display name in language (0: the library's current language).
    virtual CString GetName(const CString& section, std::uint16_t language);
    // The full name of the existing file that key ident of section names, or empty.
    virtual CString GetFileName(const CString& section, const CString& ident);

    CString GetBasePath();
    CString GetPrivatePath();
    CString GetSectionPath(const CString& section);
    CString GetDatabasePath(const CString& section);
    static CString CombinePath(const CString& base, const CString& relative);
    CString GetRegistryDatabasePath(const CString& section);
    bool SectionHasName(const CString& section, const CString& name);
    std::int32_t GetCategoryDatabaseId();
    void ClearPaths();

private:
    CString basePath_;
    CString privatePath_;
};

class TPrivateIniFile : public TGlarvinIniFile {
public:
    explicit TPrivateIniFile(const CString& fileName) : TGlarvinIniFile(fileName) {}
    // Writes the content back when something was written.
    ~TPrivateIniFile() override;

    void WriteString(const CString& section, const CString& ident, const CString& value) override;
    // The ini file's name without folder and extension.
    CString GetName(const CString& section, std::uint16_t language) override;
    CString GetFileName(const CString& section, const CString& ident) override;
    bool Modified() const { return modified_; }

private:
    bool modified_ = false;
};

// The configuration file's full name; the last rule's name even when it does not exist.
CString GetIniFileName();
CString GetPrivateIniFileName(TGlarvinIniFile& ini, const CString& name);

// Registry key of the library's settings.
inline constexpr const char* kGlarvinKey = "\\SOFTWARE\\Tolvanic\\Glarvin";

}  // namespace vesk::glarvin
