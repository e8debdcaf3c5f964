/*
 * Wraps RegKey in an object with a root, one current key and its path. OpenKey sets key_ and path_
 * together and CloseKey clears both, so relative paths resolve against the open key. Typed reads
 * and writes go through current, which throws when no key is open.
 */
#include "platform/components/Registry.h"

namespace vesk {

CString TRegistry::fullPath(const CString& key) const
{
    // With "A\B" open, "C" gives "A\B\C" and "\C" gives "C"; an empty key gives the current path.
    if (!key.IsEmpty() && key[0] == '\\')
        return key.Mid(1);
    if (path_.IsEmpty() || key.IsEmpty())
        return path_.IsEmpty() ? key : path_;
    return path_ + "\\" + key;
}

void TRegistry::SetRootKey(RegRoot root)
{
    // The open key and its path belong to the old root.
    CloseKey();
    root_ = root;
}

bool TRegistry::OpenKey(const CString& key, bool canCreate)
{
    const CString path = fullPath(key);
    auto opened = canCreate ? RegKey::Create(root_, path) : RegKey::Open(root_, path);
    // A failed open leaves the previous key current.
    if (!opened)
        return false;
    key_ = std::move(*opened);
    path_ = path;
    readOnly_ = false;
    return true;
}

bool TRegistry::OpenKeyReadOnly(const CString& key)
{
    if (!OpenKey(key, false))
        return false;
    // Set last, because OpenKey clears it.
    readOnly_ = true;
    return true;
}

void TRegistry::CloseKey()
{
    key_.reset();
    path_.Empty();
    readOnly_ = false;
}

bool TRegistry::KeyExists(const CString& key) const { return RegKey::Exists(root_, fullPath(key)); }

const RegKey& TRegistry::current() const
{
    if (!key_)
        throw ERegistryException("No registry key is open");
    return *key_;
}

bool TRegistry::ValueExists(const CString& name) const { return key_ && key_->ValueExists(name); }

int TRegistry::ReadInteger(const CString& name) const
{
    auto v = current().QueryDword(name);
    if (!v)
        throw ERegistryException("Invalid data type for '" + name.ToUtf8() + "'");
    return static_cast<int>(*v);
}

CString TRegistry::ReadString(const CString& name) const
{
    // A missing value, or no open key, reads as empty; only a value that is not a string throws.
    if (!ValueExists(name))
        return {};
    auto v = current().QueryString(name);
    if (!v)
        throw ERegistryException("Invalid data type for '" + name.ToUtf8() + "'");
    return *v;
}

void TRegistry::WriteInteger(const CString& name, int value)
{
    // The read-only test comes first, so current is not asked for then.
    if (readOnly_ || !current().SetDword(name, static_cast<std::uint32_t>(value)).ok())
        throw ERegistryException("Failed to set data for '" + name.ToUtf8() + "'");
}

void TRegistry::WriteString(const CString& name, const CString& value)
{
    if (readOnly_ || !current().SetString(name, value).ok())
        throw ERegistryException("Failed to set data for '" + name.ToUtf8() + "'");
}

bool TRegistry::DeleteValue(const CString& name) { return key_ && !readOnly_ && key_->DeleteValue(name).ok(); }

}  // namespace vesk
