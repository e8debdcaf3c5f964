#pragma once
// A "[section]" / "key=value" settings file (win.ini, Glarvin.ini, private
// ini files). Section and key names match without regard to case; lists come
// in file order; a missing file reads as empty. Each change is applied to a
// fresh read of the file under a lock and saved by write-then-rename, keeping
// every other line (comments included) as it was. Texts are Windows-1252.

#include <filesystem>
#include <memory>
#include <vector>

#include "platform/base/CString.h"
#include "platform/base/Result.h"

namespace vesk {

class IniFile {
public:
    explicit IniFile(std::filesystem::path path);

    const std::filesystem::path& path() const;

    // A missing key gives the default; a present but empty one gives "".
    // A value in matching quotes is read without them.
    CString ReadString(const CString& section, const CString& key, const CString& def = CString()) const;
    // A value that starts with a decimal number reads as that number; otherwise the default.
    int ReadInt(const CString& section, const CString& key, int def) const;
    std::vector<CString> ReadSections() const;
    std::vector<CString> ReadSection(const CString& section) const;  // key names
    bool SectionExists(const CString& section) const;
    bool ValueExists(const CString& section, const CString& key) const;

    // Names may not hold line breaks, a key no '=', a section no ']'; a value no line break.
    Status WriteString(const CString& section, const CString& key, const CString& value);
    Status WriteInt(const CString& section, const CString& key, int value);
    Status DeleteKey(const CString& section, const CString& key);   // nothing to delete is fine
    Status EraseSection(const CString& section);                     // the header and all its lines

private:
    struct State;
    std::shared_ptr<State> state_;
};

}  // namespace vesk
