#pragma once
// Settings reads that fall back from the user's registry to the machine's, and
// writes that keep a value only while it differs from its default.

#include "platform/base/CString.h"

namespace vesk {
class TRegistry;
}

namespace vesk::glarvin {

// The key with a leading backslash when it is not empty.
CString AbsoluteKey(const CString& key);

// Under the registry object's current key: the user's value, else the machine's, else def.
// The object's root and key are put back afterwards.
bool ReadBoolFallback(TRegistry& reg, const CString& name, bool def);
int ReadIntegerFallback(TRegistry& reg, const CString& name, int def);
// Under key: a value is taken when it is not empty or empty ones are accepted.
enum class AcceptEmpty { No, Yes };
CString ReadStringFallback(TRegistry& reg, const CString& key, const CString& name, AcceptEmpty acceptEmpty,
                           const CString& def);

// Under the current key (made when missing): written when it differs from def, deleted when it equals it.
void WriteBoolUnlessDefault(TRegistry& reg, const CString& name, bool value, bool def);
void WriteIntegerUnlessDefault(TRegistry& reg, const CString& name, int value, int def);

}  // namespace vesk::glarvin
