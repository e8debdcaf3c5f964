#pragma once
// A program's profile in the current-user hive: each entry is a value under
// "Software\<registry key>\<profile name>\<section>". Integers are stored as
// 32-bit numbers, everything else as text. Profile, section and entry names
// match without regard to case, so programs that spell the profile name
// differently still share it.

#include "platform/base/CString.h"
#include "platform/base/Result.h"

namespace vesk {

class Profile {
public:
    // The editor's profile; the device-link library and the tools use it too.
    static constexpr const char* kEditorProfileName = "Vesk Windows Grafische Interface";
    static constexpr const char* kRegistryKey = "Hollarin";

    explicit Profile(CString profileName, CString registryKey = kRegistryKey);
    static Profile Editor() { return Profile(kEditorProfileName); }

    // A missing entry gives the default. A number reads as its decimal text.
    CString GetProfileString(const CString& section, const CString& entry, const CString& def = CString()) const;
    // A text that starts with a decimal number reads as that number; a text
    // without one, or a missing entry, gives the default.
    int GetProfileInt(const CString& section, const CString& entry, int def) const;

    Status WriteProfileString(const CString& section, const CString& entry, const CString& value) const;
    Status WriteProfileInt(const CString& section, const CString& entry, int value) const;
    Status DeleteProfileEntry(const CString& section, const CString& entry) const;
    Status DeleteProfileSection(const CString& section) const;

    // "Software\Hollarin\<profile name>"
    CString KeyPath() const;
    const CString& ProfileName() const { return profileName_; }

private:
    CString SectionPath(const CString& section) const;

    CString profileName_;
    CString registryKey_;
};

// Reads a leading decimal number (spaces and a sign allowed) as the profile
// functions do; `def` when there is none. Values beyond int clamp.
int ParseProfileInt(const CString& text, int def);

}  // namespace vesk
