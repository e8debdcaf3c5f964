/*
 * Looks up and edits the tree of one hive. Lookups scan in order and ignore case, and the adding
 * calls search first, so names added through them stay unique within a key. The walk calls repeat
 * the one-level lookup for each name of a path; an empty path yields the starting node itself.
 */
#include "RegNode.h"

#include <algorithm>

namespace vesk {

namespace {

// Yields a const or a mutable pointer to match the vector; it holds only until the vector next
// grows or loses an item.
template <class Vec>
auto findNamed(Vec& v, const CString& n) -> decltype(v.data())
{
    for (auto& item : v)
        if (item.name.EqualsNoCase(n))
            return &item;
    return nullptr;
}

template <class Vec>
bool removeNamed(Vec& v, const CString& n)
{
    auto it = std::find_if(v.begin(), v.end(), [&](const auto& item) { return item.name.EqualsNoCase(n); });
    if (it == v.end())
        return false;
    v.erase(it);
    return true;
}

}  // namespace

RegNode* RegNode::findSub(const CString& n) { return findNamed(subkeys, n); }
const RegNode* RegNode::findSub(const CString& n) const { return findNamed(subkeys, n); }

RegNode& RegNode::findOrAddSub(const CString& n)
{
    if (RegNode* found = findSub(n))
        return *found;
    // Growth may move the sibling nodes, so pointers to them go stale.
    subkeys.push_back(RegNode{n, {}, {}});
    return subkeys.back();
}

bool RegNode::removeSub(const CString& n) { return removeNamed(subkeys, n); }

RegValue* RegNode::findValue(const CString& n) { return findNamed(values, n); }
const RegValue* RegNode::findValue(const CString& n) const { return findNamed(values, n); }

void RegNode::setValue(RegValue v)
{
    // The stored name is left alone, so setting "Count" overwrites "count" in place.
    if (RegValue* found = findValue(v.name)) {
        found->type = v.type;
        found->data = std::move(v.data);
        return;
    }
    values.push_back(std::move(v));
}

bool RegNode::removeValue(const CString& n) { return removeNamed(values, n); }

RegNode* RegNode::walk(const std::vector<CString>& path)
{
    RegNode* node = this;
    for (const CString& part : path) {
        node = node->findSub(part);
        if (!node)
            return nullptr;
    }
    return node;
}

const RegNode* RegNode::walk(const std::vector<CString>& path) const
{
    return const_cast<RegNode*>(this)->walk(path);
}

RegNode& RegNode::walkOrCreate(const std::vector<CString>& path)
{
    RegNode* node = this;
    for (const CString& part : path)
        node = &node->findOrAddSub(part);
    return *node;
}

}  // namespace vesk
