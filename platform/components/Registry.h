#pragma once
// TRegistry: the component library's registry object over the registry
// stand-in: a root, a current key, and typed reads and writes of its values.
// A key path that starts with a backslash is taken from the root, any other
// from the current key. Reads of a missing value or one of another type throw
// ERegistryException, as the component library did.

#include <optional>
#include <stdexcept>

#include "platform/base/CString.h"
#include "platform/settings/RegKey.h"

namespace vesk {

class ERegistryException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TRegistry {
public:
    explicit TRegistry(RegRoot root = RegRoot::CurrentUser) : root_(root) {}

    RegRoot RootKey() const { return root_; }
    // Closes the current key.
    void SetRootKey(RegRoot root);
    bool OpenKey(const CString& key, bool canCreate);
    bool OpenKeyReadOnly(const CString& key);
    void CloseKey();
    bool KeyExists(const CString& key) const;
    // The current key's path from the root, without a leading backslash; empty when none is open.
    CString CurrentPath() const { return path_; }
    bool HasCurrentKey() const { return key_.has_value(); }

    bool ValueExists(const CString& name) const;
    bool ReadBool(const CString& name) const { return ReadInteger(name) != 0; }
    int ReadInteger(const CString& name) const;
    CString ReadString(const CString& name) const;
    void WriteBool(const CString& name, bool value) { WriteInteger(name, value ? 1 : 0); }
    void WriteInteger(const CString& name, int value);
    void WriteString(const CString& name, const CString& value);
    bool DeleteValue(const CString& name);

private:
    CString fullPath(const CString& key) const;
    const RegKey& current() const;

    RegRoot root_;
    std::optional<RegKey> key_;
    CString path_;
    bool readOnly_ = false;
};

}  // namespace vesk
