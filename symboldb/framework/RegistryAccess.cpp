/*
 * Looks settings up under the user's root and then the machine's, and stores only those that
 * differ from their default. The readers pass a small read function to firstOfRoots, where an
 * empty optional means that the next root is tried. The writers share writeUnlessDefault and work
 * under the current root alone.
 */
#include "symboldb/framework/RegistryAccess.h"

#include <optional>

#include "platform/components/Registry.h"

namespace vesk::glarvin {

CString AbsoluteKey(const CString& key)
{
    if (key.IsEmpty() || key[0] == '\\')
        return key;
    return "\\" + key;
}

namespace {

// Runs read under each root in turn until it gives a value; the registry object is put back as it was.
template <class T, class F>
std::optional<T> firstOfRoots(TRegistry& reg, const CString& key, F&& read)
{
    const RegRoot oldRoot = reg.RootKey();
    const bool hadKey = reg.HasCurrentKey();
    // The path is taken before the root changes, and made absolute so that reopening it does not
    // depend on the key open by then.
    const CString oldKey = AbsoluteKey(reg.CurrentPath());
    std::optional<T> result;
    for (RegRoot root : {RegRoot::CurrentUser, RegRoot::LocalMachine}) {
        reg.SetRootKey(root);
        try {
            if (reg.OpenKeyReadOnly(key))
                result = read();
        } catch (const std::exception&) {
            // A failed read counts as no value, so the next root still gets its turn.
            result.reset();
        }
        // This tests presence, not content: a user's false or 0 wins over the machine's value.
        if (result)
            break;
    }
    reg.SetRootKey(oldRoot);
    if (hadKey)
        reg.OpenKey(oldKey, false);
    return result;
}

}  // namespace

bool ReadBoolFallback(TRegistry& reg, const CString& name, bool def)
{
    const CString key = AbsoluteKey(reg.CurrentPath());
    auto v = firstOfRoots<bool>(reg, key, [&]() -> std::optional<bool> {
        if (!reg.ValueExists(name))
            return std::nullopt;
        return reg.ReadBool(name);
    });
    return v.value_or(def);
}

int ReadIntegerFallback(TRegistry& reg, const CString& name, int def)
{
    const CString key = AbsoluteKey(reg.CurrentPath());
    auto v = firstOfRoots<int>(reg, key, [&]() -> std::optional<int> {
        if (!reg.ValueExists(name))
            return std::nullopt;
        return reg.ReadInteger(name);
    });
    return v.value_or(def);
}

CString ReadStringFallback(TRegistry& reg, const CString& key, const CString& name, AcceptEmpty acceptEmpty,
                           const CString& def)
{
    auto v = firstOfRoots<CString>(reg, AbsoluteKey(key), [&]() -> std::optional<CString> {
        if (!reg.ValueExists(name))
            return std::nullopt;
        CString s = reg.ReadString(name);
        // An empty user's string lets the machine's value through here; with AcceptEmpty::Yes it
        // wins.
        if (s.IsEmpty() && acceptEmpty == AcceptEmpty::No)
            return std::nullopt;
        return s;
    });
    return v.value_or(def);
}

namespace {

template <class W>
void writeUnlessDefault(TRegistry& reg, const CString& name, bool equalsDefault, W&& write)
{
    const CString key = AbsoluteKey(reg.CurrentPath());
    // A missing key is created only for a value that has to be stored; the default branch opens an
    // existing key at most, so it leaves no empty one behind.
    if (!equalsDefault) {
        if (reg.OpenKey(key, true))
            write();
    } else if (reg.KeyExists(key) && reg.OpenKey(key, false) && reg.ValueExists(name)) {
        reg.DeleteValue(name);
    }
}

}  // namespace

void WriteBoolUnlessDefault(TRegistry& reg, const CString& name, bool value, bool def)
{
    writeUnlessDefault(reg, name, value == def, [&] { reg.WriteBool(name, value); });
}

void WriteIntegerUnlessDefault(TRegistry& reg, const CString& name, int value, int def)
{
    writeUnlessDefault(reg, name, value == def, [&] { reg.WriteInteger(name, value); });
}

}  // namespace vesk::glarvin
