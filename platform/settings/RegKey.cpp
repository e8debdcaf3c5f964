/*
 * Gives access to registry keys through handles that hold just a root and a path. Each operation
 * fetches the hive and walks the path again, so a key deleted in the meantime yields a not-found
 * error instead of a stale node. Reads copy what they need out of the callback; changes run inside
 * modify and return false when nothing would differ, which spares a save. Typed getters go through
 * QueryValue and typed setters through SetValue, and the static functions start from a handle with
 * an empty path.
 */
#include "RegKey.h"

#include <optional>

#include "platform/settings/Hive.h"
#include "platform/settings/RegText.h"

namespace vesk {

namespace {

std::vector<CString> Joined(const std::vector<CString>& a, const std::vector<CString>& b)
{
    std::vector<CString> out = a;
    out.insert(out.end(), b.begin(), b.end());
    return out;
}

Error KeyMissing(const std::vector<CString>& path)
{
    CString text;
    for (const CString& p : path)
        text += (text.IsEmpty() ? "" : "\\") + p;
    return Error::notFound("registry key " + text.str());
}

}  // namespace

RegKey::RegKey(RegRoot root, std::vector<CString> path) : root_(root), path_(std::move(path)) {}

CString RegKey::path() const
{
    CString text;
    for (size_t i = 0; i < path_.size(); ++i)
        text += (i ? "\\" : "") + path_[i];
    return text;
}

Result<RegKey> RegKey::Open(RegRoot root, const CString& subKey)
{
    return RegKey(root, {}).OpenSubKey(subKey);
}

Result<RegKey> RegKey::Create(RegRoot root, const CString& subKey)
{
    return RegKey(root, {}).CreateSubKey(subKey);
}

bool RegKey::Exists(RegRoot root, const CString& subKey)
{
    // Any failure gives false, so a malformed path or a failed read looks the same as a missing
    // key.
    return Open(root, subKey).ok();
}

Status RegKey::DeleteTree(RegRoot root, const CString& subKey)
{
    return RegKey(root, {}).DeleteSubKeyTree(subKey);
}

// Success shows only that the key existed during this read; the returned handle does not keep it
// alive.
Result<RegKey> RegKey::OpenSubKey(const CString& subKey) const
{
    auto parts = SplitKeyPath(subKey);
    if (!parts)
        return std::move(parts).takeError();
    std::vector<CString> full = Joined(path_, *parts);
    bool found = false;
    VESK_TRY(Hive::For(root_)->read([&](const RegNode& root) { found = root.walk(full) != nullptr; }));
    if (!found)
        return KeyMissing(full);
    return RegKey(root_, std::move(full));
}

Result<RegKey> RegKey::CreateSubKey(const CString& subKey) const
{
    auto parts = SplitKeyPath(subKey);
    if (!parts)
        return std::move(parts).takeError();
    // The depth limit applies to the path from the hive's root, so the parts of this handle count
    // too.
    std::vector<CString> full = Joined(path_, *parts);
    if (full.size() > kMaxKeyDepth)
        return Error::badArgument("a key path nested too deep");
    VESK_TRY(Hive::For(root_)->modify([&](RegNode& root) -> Result<bool> {
        // Only the keys below this handle are made; this key itself must still exist.
        if (!root.walk(path_))
            return KeyMissing(path_);
        if (root.walk(full))
            return false;
        // Makes all missing levels in one change: from handle "A", subKey "B\C" adds both B and C
        // under A, or neither if the save fails.
        root.walkOrCreate(full);
        return true;
    }));
    return RegKey(root_, std::move(full));
}

Status RegKey::DeleteSubKeyTree(const CString& subKey) const
{
    auto parts = SplitKeyPath(subKey);
    if (!parts)
        return std::move(parts).takeError();
    // An empty subKey means this handle's own key, which is allowed except at the root. The check
    // also guarantees that full has at least one part, which end() - 1 and back() below rely on.
    if (parts->empty() && path_.empty())
        return Error::badArgument("the root of a hive cannot be deleted");
    const std::vector<CString> full = Joined(path_, *parts);
    return Hive::For(root_)->modify([&](RegNode& root) -> Result<bool> {
        // Removal works from the parent, so the walk leaves out the last part. For a one-part path
        // the walk is empty and ends at the root node.
        RegNode* parent = root.walk(std::vector<CString>(full.begin(), full.end() - 1));
        if (!parent || !parent->removeSub(full.back()))
            return KeyMissing(full);
        return true;
    });
}

Result<RegValue> RegKey::QueryValue(const CString& name) const
{
    // Kept apart from value so that a missing key and a missing value give different errors.
    bool keyFound = false;
    std::optional<RegValue> value;
    VESK_TRY(Hive::For(root_)->read([&](const RegNode& root) {
        const RegNode* node = root.walk(path_);
        keyFound = node != nullptr;
        if (node)
            if (const RegValue* v = node->findValue(name))
                value = *v;
    }));
    if (!keyFound)
        return KeyMissing(path_);
    if (!value)
        return Error::notFound("registry value " + name.str());
    return std::move(*value);
}

Result<CString> RegKey::QueryString(const CString& name) const
{
    auto v = QueryValue(name);
    if (!v)
        return std::move(v).takeError();
    // There is no conversion between types: a number is an error here, whereas
    // Profile::GetProfileString would turn it into text.
    if (!v->isString())
        return Error::badFormat("registry value " + name.str() + " is not a text");
    return v->text();
}

Result<std::uint32_t> RegKey::QueryDword(const CString& name) const
{
    auto v = QueryValue(name);
    if (!v)
        return std::move(v).takeError();
    if (!v->isDword())
        return Error::badFormat("registry value " + name.str() + " is not a 32-bit number");
    return v->number();
}

Result<std::string> RegKey::QueryBinary(const CString& name) const
{
    auto v = QueryValue(name);
    if (!v)
        return std::move(v).takeError();
    if (v->type != RegBinary)
        return Error::badFormat("registry value " + name.str() + " is not binary");
    return std::move(v->data);
}

bool RegKey::ValueExists(const CString& name) const
{
    // True for a value of any type; false covers a missing key or a failed read as well as a
    // missing value.
    return QueryValue(name).ok();
}

Status RegKey::SetValue(const RegValue& value) const
{
    // Checked before the hive is asked for, so a bad name never reaches the tree.
    VESK_TRY(CheckValueName(value.name));
    return Hive::For(root_)->modify([&](RegNode& root) -> Result<bool> {
        RegNode* node = root.walk(path_);
        if (!node)
            return KeyMissing(path_);
        // The type counts as well as the bytes, so equal data under another type is still saved.
        // The name is not compared: a match found under another spelling with the same content is
        // left as stored.
        if (const RegValue* old = node->findValue(value.name); old && old->type == value.type && old->data == value.data)
            return false;
        node->setValue(value);
        return true;
    });
}

Status RegKey::SetString(const CString& name, const CString& text) const
{
    return SetValue(RegValue::String(name, text));
}

Status RegKey::SetDword(const CString& name, std::uint32_t number) const
{
    return SetValue(RegValue::Dword(name, number));
}

Status RegKey::SetBinary(const CString& name, std::string_view bytes) const
{
    return SetValue(RegValue::Binary(name, std::string(bytes)));
}

Status RegKey::DeleteValue(const CString& name) const
{
    return Hive::For(root_)->modify([&](RegNode& root) -> Result<bool> {
        RegNode* node = root.walk(path_);
        if (!node)
            return KeyMissing(path_);
        // A missing value is an error here, unlike in IniFile::DeleteKey, where it counts as
        // success.
        if (!node->removeValue(name))
            return Error::notFound("registry value " + name.str());
        return true;
    });
}

// Swaps the key's whole set of values in one change and leaves its subkeys alone; an empty list
// removes all values. The list is checked in full first, so one bad name means nothing is changed.
Status RegKey::ReplaceValues(const std::vector<RegValue>& values) const
{
    std::vector<RegValue> wanted;
    for (const RegValue& v : values) {
        VESK_TRY(CheckValueName(v.name));
        bool twice = false;
        // Names are compared without regard to case, so "Size" and "size" in one list are refused.
        for (const RegValue& w : wanted)
            twice = twice || w.name.EqualsNoCase(v.name);
        if (twice)
            return Error::badArgument("registry value " + v.name.str() + " given twice");
        wanted.push_back(v);
    }
    return Hive::For(root_)->modify([&](RegNode& root) -> Result<bool> {
        RegNode* node = root.walk(path_);
        if (!node)
            return KeyMissing(path_);
        // The comparison follows order, so the same values in a different order count as a change
        // and are saved.
        if (node->values == wanted)
            return false;
        node->values = wanted;
        return true;
    });
}

Result<std::vector<CString>> RegKey::SubKeyNames() const
{
    std::optional<std::vector<CString>> names;
    VESK_TRY(Hive::For(root_)->read([&](const RegNode& root) {
        if (const RegNode* node = root.walk(path_)) {
            // Set before the loop so that a key without subkeys gives an empty list, while a
            // missing key leaves names unset and becomes an error. Only direct subkeys are listed.
            names.emplace();
            for (const RegNode& sub : node->subkeys)
                names->push_back(sub.name);
        }
    }));
    if (!names)
        return KeyMissing(path_);
    return std::move(*names);
}

Result<std::vector<RegValue>> RegKey::Values() const
{
    // Unset means the key is missing; a key that has no values gives an empty list.
    std::optional<std::vector<RegValue>> values;
    VESK_TRY(Hive::For(root_)->read([&](const RegNode& root) {
        if (const RegNode* node = root.walk(path_))
            values = node->values;
    }));
    if (!values)
        return KeyMissing(path_);
    return std::move(*values);
}

}  // namespace vesk
