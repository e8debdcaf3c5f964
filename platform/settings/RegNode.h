#pragma once
// Internal: the in-memory tree of one hive. Names keep the case they were
// first written with and are found without regard to case; subkeys and
// values keep their order.

#include <vector>

#include "platform/base/CString.h"
#include "platform/settings/RegValue.h"

namespace vesk {

struct RegNode {
    CString name;
    std::vector<RegValue> values;
    std::vector<RegNode> subkeys;

    RegNode* findSub(const CString& n);
    const RegNode* findSub(const CString& n) const;
    RegNode& findOrAddSub(const CString& n);
    bool removeSub(const CString& n);

    RegValue* findValue(const CString& n);
    const RegValue* findValue(const CString& n) const;
    // Replaces the data of a value of that name (keeping its name's case), or appends it.
    void setValue(RegValue v);
    bool removeValue(const CString& n);

    // Follows a path of key names; nullptr when a key on the way is missing.
    RegNode* walk(const std::vector<CString>& path);
    const RegNode* walk(const std::vector<CString>& path) const;
    RegNode& walkOrCreate(const std::vector<CString>& path);

    friend bool operator==(const RegNode&, const RegNode&) = default;
};

}  // namespace vesk
