#pragma once
// TCharTree: a character tree (trie) whose nodes may carry data of their own,
// loaded from a versioned stream, directly or from the member "Tree.dat" of a
// zip archive. One tree holds nodes of one node class.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/base/CString.h"
#include "platform/components/Streams.h"
#include "symboldb/framework/IntObjList.h"

namespace vesk::glarvin {

class TCharTree;
class TFilerReader;

class ETreeVersionMismatch : public EStreamError {
public:
    ETreeVersionMismatch() : EStreamError("Invalid tree version.") {}
};
class ENodeClassMismatch : public EStreamError {
public:
    ENodeClassMismatch() : EStreamError("Node type does not match type of tree.") {}
};
class ENodeVersionMismatch : public EStreamError {
public:
    ENodeVersionMismatch() : EStreamError("Invalid node version.") {}
};

using TTreeVersion = std::array<std::uint8_t, 8>;

class TCharTreeNode : public TListObject {
public:
    explicit TCharTreeNode(TCharTree& tree) : tree_(tree) {}

    virtual bool HasData() const = 0;
    virtual bool IsWordEnd() const = 0;
    virtual void ReadData(TFilerReader& reader) = 0;
    virtual CString Describe() const = 0;
    // Attaches one caller-defined record.
    virtual void AddData(const void* record) {}
    virtual void DumpTo(std::vector<CString>& lines, const CString& prefix) const;
    virtual std::int64_t GetMemSize() const;

    // The child now under key, or the given one when the key was free.
    TCharTreeNode* AddChild(std::uint8_t key, std::unique_ptr<TCharTreeNode> node);
    TCharTreeNode* GetChild(std::uint8_t key) const;
    int ChildCount() const { return children_.Count(); }
    TCharTreeNode* ChildAt(int index) const { return static_cast<TCharTreeNode*>(children_.ObjectAt(index)); }
    std::uint8_t KeyAt(int index) const { return static_cast<std::uint8_t>(children_.KeyAt(index)); }
    TCharTree& Tree() const { return tree_; }

private:
    TIntObjList children_{2, 0, 0, TIntObjList::Owns::Yes};
    TCharTree& tree_;
};

// What a tree needs of its node class: its name, its version and its maker.
struct TNodeClass {
    CString name;
    TTreeVersion version;
    std::function<std::unique_ptr<TCharTreeNode>(TCharTree&)> make;
};

class TCharTree {
public:
    explicit TCharTree(TNodeClass nodeClass);
    virtual ~TCharTree() = default;

    void Clear();
    void AddWord(const CString& word, const void* record);
    bool HasWords() const { return root_ && root_->ChildCount() > 0; }
    // The node at the end of the word, or null.
    TCharTreeNode* FindWord(const CString& word) const;
    // Reads from the stream's position; throws the mismatch errors or EReadError.
    void LoadFromStream(TStream& stream);
    void LoadFromZip(const CString& archiveName);
    std::vector<CString> Dump() const;

    TCharTreeNode& Root() const { return *root_; }
    const TNodeClass& NodeClass() const { return nodeClass_; }
    static constexpr TTreeVersion kVersion{0, 0, 1, 0, 0, 0, 0, 0};
    // Deeper nesting than any word is a broken stream, not a reason to exhaust the stack.
    static constexpr int kMaxDepth = 1024;

private:
    void readChildren(TFilerReader& reader, TCharTreeNode& node, int depth);

    TNodeClass nodeClass_;
    std::unique_ptr<TCharTreeNode> root_;
};

}  // namespace vesk::glarvin
