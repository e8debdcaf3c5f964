/*
 * Maps a profile's sections and entries to registry keys and values of the current user. No key is
 * kept open: each call builds the path from the stored names and opens or creates the key anew.
 * Reads turn failures into the caller's default, while writes and deletes return the error.
 * ParseProfileInt needs no profile and also serves IniFile.
 */
#include "Profile.h"

#include <algorithm>
#include <climits>

#include "platform/settings/RegKey.h"

namespace vesk {

Profile::Profile(CString profileName, CString registryKey)
    : profileName_(std::move(profileName)), registryKey_(std::move(registryKey))
{
}

CString Profile::KeyPath() const
{
    return "Software\\" + registryKey_ + "\\" + profileName_;
}

CString Profile::SectionPath(const CString& section) const
{
    return KeyPath() + "\\" + section;
}

CString Profile::GetProfileString(const CString& section, const CString& entry, const CString& def) const
{
    auto key = RegKey::Open(RegRoot::CurrentUser, SectionPath(section));
    if (!key)
        return def;
    auto value = key->QueryValue(entry);
    if (!value)
        return def;
    if (value->isString())
        return value->text();
    // The cast restores the sign that WriteProfileInt stored as unsigned: 4294967295 reads as
    // "-1".
    if (value->isDword())
        return CString::Format("%d", static_cast<int>(value->number()));
    // Other types, such as binary, count as having no usable value.
    return def;
}

int Profile::GetProfileInt(const CString& section, const CString& entry, int def) const
{
    auto key = RegKey::Open(RegRoot::CurrentUser, SectionPath(section));
    if (!key)
        return def;
    auto value = key->QueryValue(entry);
    if (!value)
        return def;
    if (value->isDword())
        return static_cast<int>(value->number());
    if (value->isString())
        return ParseProfileInt(value->text(), def);
    return def;
}

Status Profile::WriteProfileString(const CString& section, const CString& entry, const CString& value) const
{
    // Creates the section on first use, whereas the reads and DeleteProfileEntry only open it.
    auto key = RegKey::Create(RegRoot::CurrentUser, SectionPath(section));
    if (!key)
        return std::move(key).takeError();
    return key->SetString(entry, value);
}

Status Profile::WriteProfileInt(const CString& section, const CString& entry, int value) const
{
    auto key = RegKey::Create(RegRoot::CurrentUser, SectionPath(section));
    if (!key)
        return std::move(key).takeError();
    return key->SetDword(entry, static_cast<std::uint32_t>(value));
}

Status Profile::DeleteProfileEntry(const CString& section, const CString& entry) const
{
    auto key = RegKey::Open(RegRoot::CurrentUser, SectionPath(section));
    if (!key)
        return std::move(key).takeError();
    return key->DeleteValue(entry);
}

Status Profile::DeleteProfileSection(const CString& section) const
{
    return RegKey::DeleteTree(RegRoot::CurrentUser, SectionPath(section));
}

int ParseProfileInt(const CString& text, int def)
{
    const std::string& s = text.str();
    size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        negative = s[i++] == '-';
    // Runs after the sign is skipped, so "", "-" and "abc" all give def, while "  -42px" goes on
    // and gives -42.
    if (i >= s.size() || s[i] < '0' || s[i] > '9')
        return def;
    long long n = 0;
    // Capping at 2147483648 on each digit keeps n * 10 far from overflow however long the text is.
    // The cap is one above INT_MAX so that its negative is exactly INT_MIN; the clamp below brings
    // a positive one down to 2147483647.
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i)
        n = std::min<long long>(n * 10 + (s[i] - '0'), static_cast<long long>(INT_MAX) + 1);
    if (negative)
        n = -n;
    return static_cast<int>(std::clamp<long long>(n, INT_MIN, INT_MAX));
}

}  // namespace vesk
