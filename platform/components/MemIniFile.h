#pragma once
// TMemIniFile: an ini file read whole into memory when the object is made.
// Section and key names match without regard to case; sections and keys keep
// their file order; writes change memory only until UpdateFile writes the
// whole content back (beside the old file, then renamed over it). A missing
// file reads as empty. Texts are Windows-1252.

#include <filesystem>
#include <vector>

#include "platform/base/CString.h"
#include "platform/base/Result.h"

namespace vesk {

class TMemIniFile {
public:
    // A stored (Windows or Linux) path.
    explicit TMemIniFile(const CString& fileName);
    virtual ~TMemIniFile() = default;

    const CString& FileName() const { return fileName_; }
    CString ReadString(const CString& section, const CString& ident, const CString& def) const;
    // A value that is a whole number (decimal, or hexadecimal after "$" or "0x"); otherwise def.
    int ReadInteger(const CString& section, const CString& ident, int def) const;
    bool ReadBool(const CString& section, const CString& ident, bool def) const;
    std::vector<CString> ReadSection(const CString& section) const;  // key names in file order
    std::vector<CString> ReadSections() const;
    bool SectionExists(const CString& section) const;
    bool ValueExists(const CString& section, const CString& ident) const;

    virtual void WriteString(const CString& section, const CString& ident, const CString& value);
    void WriteInteger(const CString& section, const CString& ident, int value);
    void DeleteKey(const CString& section, const CString& ident);
    void EraseSection(const CString& section);
    Status UpdateFile() const;
    // Reads the file again, dropping what was written in memory.
    void Rename(const CString& fileName, bool reload);
    // The content as the file would hold it.
    std::string Text() const;

private:
    struct Entry {
        CString key;
        CString value;
    };
    struct Section {
        CString name;
        std::vector<Entry> entries;
    };
    void load();
    const Section* find(const CString& section) const;
    Section* find(const CString& section);

    CString fileName_;
    std::vector<Section> sections_;
};

}  // namespace vesk
