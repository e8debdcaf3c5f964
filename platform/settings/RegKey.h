#pragma once
// The registry stand-in: a handle to one key of the current-user or machine
// hive. Key and value names match without regard to case and keep the case
// they were first written with. Every change is saved at once, safely shared
// with the other programs of the suite; a change that alters nothing writes
// nothing. A key deleted behind a handle's back gives NotFound.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/CString.h"
#include "platform/base/Result.h"
#include "platform/settings/RegValue.h"
#include "platform/settings/SettingsPaths.h"

namespace vesk {

class Hive;

class RegKey {
public:
    // `subKey` is a backslash-separated path ("Software\Hollarin"); empty is the root.
    static Result<RegKey> Open(RegRoot root, const CString& subKey);    // NotFound when missing
    static Result<RegKey> Create(RegRoot root, const CString& subKey);  // opens, creating what is missing
    static bool Exists(RegRoot root, const CString& subKey);
    // Deletes a key with all its values and subkeys; NotFound when missing.
    static Status DeleteTree(RegRoot root, const CString& subKey);

    Result<RegKey> OpenSubKey(const CString& subKey) const;
    Result<RegKey> CreateSubKey(const CString& subKey) const;
    Status DeleteSubKeyTree(const CString& subKey) const;

    // The default value has the empty name. Queries give NotFound for a missing
    // value and BadFormat for a value of another type.
    Result<RegValue> QueryValue(const CString& name) const;
    Result<CString> QueryString(const CString& name) const;
    Result<std::uint32_t> QueryDword(const CString& name) const;
    Result<std::string> QueryBinary(const CString& name) const;
    bool ValueExists(const CString& name) const;

    Status SetValue(const RegValue& value) const;
    Status SetString(const CString& name, const CString& text) const;
    Status SetDword(const CString& name, std::uint32_t number) const;
    Status SetBinary(const CString& name, std::string_view bytes) const;
    Status DeleteValue(const CString& name) const;  // NotFound when missing
    // Makes the key hold exactly these values, in this order, in one change.
    Status ReplaceValues(const std::vector<RegValue>& values) const;

    // In the order they were created.
    Result<std::vector<CString>> SubKeyNames() const;
    Result<std::vector<RegValue>> Values() const;

    RegRoot root() const { return root_; }
    // The key's path below the root, as given when it was opened.
    CString path() const;

private:
    RegKey(RegRoot root, std::vector<CString> path);

    RegRoot root_;
    std::vector<CString> path_;
};

}  // namespace vesk
