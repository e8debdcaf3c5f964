/*
 * Builds, loads, searches and prints a trie keyed by single bytes. Nodes come from the maker in
 * the tree's node class, so the walking code here knows nothing of the data they carry. A load
 * from an archive unpacks one member into memory and passes it to the stream loader, which checks
 * three header fields and then reads the nodes recursively. The stream loader adds to the tree it
 * finds, so call Clear first when a fresh tree is wanted.
 */
#include "symboldb/framework/CharTree.h"

#include <cstring>
#include <filesystem>
#include <zip.h>

#include "platform/base/Folders.h"
#include "platform/base/Paths.h"
#include "symboldb/framework/FilerReader.h"

namespace vesk::glarvin {

void TCharTreeNode::DumpTo(std::vector<CString>& lines, const CString& prefix) const
{
    for (int i = 0; i < ChildCount(); ++i) {
        const char key = static_cast<char>(KeyAt(i));
        lines.push_back(prefix + "+--" + key + " " + ChildAt(i)->Describe());
        ChildAt(i)->DumpTo(lines, prefix + key + "  ");
    }
}

// Sums the whole subtree: a node with two leaf children counts 29 + 16 + 2 * 29 = 103.
std::int64_t TCharTreeNode::GetMemSize() const
{
    std::int64_t size = 29 + 8 * static_cast<std::int64_t>(ChildCount());
    for (int i = 0; i < ChildCount(); ++i)
        size += ChildAt(i)->GetMemSize();
    return size;
}

// The first node under a key wins; a second one is freed on return, so callers must go on with the
// returned pointer.
TCharTreeNode* TCharTreeNode::AddChild(std::uint8_t key, std::unique_ptr<TCharTreeNode> node)
{
    if (TCharTreeNode* existing = GetChild(key))
        return existing;
    TCharTreeNode* raw = node.release();
    children_.Add(key, raw);
    return raw;
}

TCharTreeNode* TCharTreeNode::GetChild(std::uint8_t key) const { return static_cast<TCharTreeNode*>(children_.GetObject(key)); }

TCharTree::TCharTree(TNodeClass nodeClass) : nodeClass_(std::move(nodeClass)) { Clear(); }

// Frees the whole old tree, so node pointers obtained earlier dangle afterwards.
void TCharTree::Clear() { root_ = nodeClass_.make(*this); }

void TCharTree::AddWord(const CString& word, const void* record)
{
    TCharTreeNode* node = root_.get();
    for (int i = 0; i < word.GetLength(); ++i) {
        TCharTreeNode* child = node->GetChild(word.ByteAt(i));
        node = child ? child : node->AddChild(word.ByteAt(i), nodeClass_.make(*this));
    }
    node->AddData(record);
}

// A bare prefix of a stored word also yields its node, so a result alone doesn't prove that the
// word was added. The empty word yields the root.
TCharTreeNode* TCharTree::FindWord(const CString& word) const
{
    TCharTreeNode* node = root_.get();
    for (int i = 0; node && i < word.GetLength(); ++i)
        node = node->GetChild(word.ByteAt(i));
    return node;
}

void TCharTree::readChildren(TFilerReader& reader, TCharTreeNode& node, int depth)
{
    if (depth > kMaxDepth)
        throw EReadError("Error reading stream: the tree is nested too deeply");
    TCharTreeNode* last = nullptr;
    std::unique_ptr<TCharTreeNode> dropped;  // a duplicate key's node, read and then thrown away
    // A zero byte is only peeked at, so it ends every open level in turn, whereas a 2 is consumed
    // and closes just one. For the word "ab" the items are a, 1, b, 2: the 1 descends into a, and
    // the 2 comes back.
    while (reader.PeekByte() != 0) {
        const CString item = reader.ReadString();
        if (item.GetLength() != 1)
            throw EReadError("Error reading stream: one character was expected");
        const std::uint8_t c = item.ByteAt(0);
        if (c == 1) {
            if (last)
                readChildren(reader, *last, depth + 1);
        } else if (c == 2) {
            return;
        } else if (c == 3) {
            if (!last)
                throw EReadError("Error reading stream: node data before any node");
            last->ReadData(reader);
        } else if (node.GetChild(c)) {
            // The duplicate's data and children must still be consumed, or the reader would lose
            // its place.
            dropped = nodeClass_.make(*this);
            last = dropped.get();
        } else {
            last = node.AddChild(c, nodeClass_.make(*this));
        }
    }
}

void TCharTree::LoadFromStream(TStream& stream)
{
    const std::int64_t start = stream.Position();
    const std::string bytes = stream.ReadRest();
    TFilerReader reader(bytes);
    const std::string version = reader.ReadBytes(8);
    // All three header checks come before the first node is read, so a mismatch leaves the tree
    // unchanged.
    if (std::memcmp(version.data(), kVersion.data(), 8) != 0)
        throw ETreeVersionMismatch();
    if (reader.ReadString() != nodeClass_.name)
        throw ENodeClassMismatch();
    const std::string nodeVersion = reader.ReadBytes(8);
    if (std::memcmp(nodeVersion.data(), nodeClass_.version.data(), 8) != 0)
        throw ENodeVersionMismatch();
    readChildren(reader, *root_, 0);
    // ReadRest took everything, so the position is put back to just behind what the tree used.
    stream.SetPosition(start + static_cast<std::int64_t>(reader.Position()));
}

void TCharTree::LoadFromZip(const CString& archiveName)
{
    // Clearing first means that a missing archive leaves an empty tree, not the previous one.
    Clear();
    if (!FileExists(archiveName))
        return;
    CString name = archiveName;
    const bool absolute = (name.GetLength() > 2 && name[1] == ':') || name.Left(2) == "\\\\" || name.Left(1) == "/";
    if (!absolute) {
        // Relative names are looked for in the suite's shared data (beside the
        // program in a build folder).
        name = ToStoredPath(SharedDataFolder() / name.ToUtf8());
        if (!FileExists(name))
            return;
    }
    auto path = ResolvePath(name);
    if (!path)
        return;
    int error = 0;
    zip_t* archive = zip_open(path->c_str(), ZIP_RDONLY, &error);
    if (!archive)
        throw EReadError("Cannot open the archive " + path->string());
    std::string member;
    bool found = false;
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat(archive, "Tree.dat", ZIP_FL_NOCASE, &st) == 0 && (st.valid & ZIP_STAT_SIZE)) {
        // The member's stated size bounds what is read; a lying archive gives a short read, not a huge buffer.
        // Deflate packs at most 1032 bytes into one, so no member can unpack to more than that times the archive.
        std::error_code ec;
        const std::uintmax_t archiveSize = std::filesystem::file_size(*path, ec);
        // An archive of 1000 bytes may thus claim at most 1,032,000 bytes, and none may claim more
        // than 512 MiB.
        if (st.size > 512u * 1024 * 1024 || ec || st.size > 1032 * std::uint64_t{archiveSize}) {
            zip_close(archive);
            throw EReadError("Tree.dat is too large");
        }
        if (zip_file_t* f = zip_fopen(archive, "Tree.dat", ZIP_FL_NOCASE)) {
            member.resize(static_cast<size_t>(st.size));
            const zip_int64_t n = zip_fread(f, member.data(), member.size());
            zip_fclose(f);
            // A failed or short read leaves this false, and the error is thrown only after the
            // archive is closed.
            found = n == static_cast<zip_int64_t>(member.size());
        }
    }
    zip_close(archive);
    if (!found)
        throw EReadError("Cannot read Tree.dat from " + path->string());
    // An empty member counts as an empty tree and skips the header checks.
    if (member.empty())
        return;
    TMemoryStream stream(std::move(member));
    LoadFromStream(stream);
}

std::vector<CString> TCharTree::Dump() const
{
    std::vector<CString> lines;
    root_->DumpTo(lines, "");
    return lines;
}

}  // namespace vesk::glarvin
