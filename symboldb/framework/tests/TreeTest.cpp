// The character tree and the text-to-concept tree: words, the "Tree.dat"
// stream with its checks and guards, grammar texts, and loading from a zip.

#include <gtest/gtest.h>

#include <unistd.h>
#include <zip.h>

#include "platform/base/Paths.h"
#include "symboldb/framework/Database.h"
#include "symboldb/framework/T2CTree.h"
#include "TestSupport.h"

using namespace vesk;
using namespace vesk::glarvin;
using namespace vesk::glarvin::testing;

namespace {

// One stream item: marker 6, length 1 and the character. Ordinary characters are node keys; 1
// opens a child list, 2 closes it and 3 announces the entries of the node read last.
std::string item(char c) { return std::string("\x06\x01", 2) + c; }

// The defaults form a valid header, and a test replaces one part to break it. The explicit length
// 8 is needed because the literals start with zero bytes and would otherwise give empty strings.
std::string header(std::string treeVersion = std::string("\0\0\1\0\0\0\0\0", 8),
                   std::string nodeClass = "TT2CTreeNode",
                   std::string nodeVersion = std::string("\0\0\3\0\1\0\1\0", 8))
{
    return treeVersion + '\x06' + static_cast<char>(nodeClass.size()) + nodeClass + nodeVersion;
}

TGrammaticalInfoRec reading(int wordClass, std::initializer_list<int> bits)
{
    TGrammaticalInfoRec r;
    r.wordClass = static_cast<std::uint8_t>(wordClass);
    for (int b : bits)
        r.Set(b);
    return r;
}

// One entry of node data: count 1, the code, synonym, one noun reading.
std::string nodeData(std::int32_t cc)
{
    TT2CInfo e;
    e.Cc = cc;
    e.Syn = 1;
    e.AddRecord(reading(1, {0}));
    return item('\x03') + std::string("\x02\x01", 2) + e.WriteTo();
}

void load(TT2CTree& tree, const std::string& bytes)
{
    TMemoryStream s(bytes);
    tree.LoadFromStream(s);
}

// Knows code 5 and nothing else, which is enough to act as a tree's word filter.
class CodesVocabulary : public TVocabulary {
public:
    bool GetData(std::int32_t, int, TListObject*&) override { return false; }
    bool ReleaseData(TListObject*) override { return true; }
    std::int32_t HasCC(std::int32_t cc) override { return cc == 5 ? 1 : 0; }
};

}  // namespace

TEST(CharTree, WordsShareTheirPathsAndKeepKeyOrder)
{
    TT2CTree tree;
    EXPECT_FALSE(tree.HasWords());
    TT2CLeaf leaf;
    leaf.Cc = 1;
    // The longer word goes in first, so "a" exists as an inner node without entries when it is
    // added as a word itself. It must then reuse that node, leaving the root with one child.
    tree.AddWord("ab", leaf);
    leaf.Cc = 2;
    tree.AddWord("a", leaf);
    ASSERT_EQ(tree.Root().ChildCount(), 1);
    auto* a = static_cast<TT2CTreeNode*>(tree.FindWord("a"));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->ChildCount(), 1);
    ASSERT_EQ(a->Entries.size(), 1u);
    EXPECT_EQ(a->Entries[0]->Cc, 2);
    EXPECT_EQ(tree.FindWord("ac"), nullptr);

    tree.Clear();
    EXPECT_FALSE(tree.HasWords());
    // Added out of order on purpose: the dump must list them by key. The leaf still holds code 2
    // from above, which is the 2 in the last expected line.
    for (const char* w : {"z", "a", "m"})
        tree.AddWord(w, leaf);
    const auto dump = tree.Dump();
    ASSERT_EQ(dump.size(), 3u);
    EXPECT_EQ(dump[0].Left(4), "+--a");
    EXPECT_EQ(dump[2].Left(4), "+--z");
    EXPECT_EQ(dump[0], "+--a ( 1  [2:0:0] {W })");
}

TEST(CharTree, StreamHeaderIsChecked)
{
    struct Case {
        std::string bytes;
        const char* message;
    };
    // Each case spoils a single header part and leaves the others valid, so the message tells
    // which check refused it. The tree must stay empty after each refusal.
    const Case cases[] = {
        {header(std::string("\0\0\2\0\0\0\0\0", 8)) + '\0', "Invalid tree version."},
        {header(std::string("\0\0\1\0\0\0\0\0", 8), "TCharTreeNode") + '\0', "Node type does not match type of tree."},
        {header(std::string("\0\0\1\0\0\0\0\0", 8), "TT2CTreeNode", std::string(8, '\0')) + '\0', "Invalid node version."},
    };
    for (const auto& c : cases) {
        TT2CTree tree;
        try {
            load(tree, c.bytes);
            FAIL() << c.message;
        } catch (const EStreamError& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
        EXPECT_FALSE(tree.HasWords());
    }
}

TEST(CharTree, ChildListsNestAndOneZeroClosesThemAll)
{
    TT2CTree tree;
    // Key "a" with code 7 opens a child list holding "b" with code 8. The list is never closed by
    // a 2: the final zero ends both levels.
    load(tree, header() + item('\x01') /* ignored: no child yet */ + item('a') + nodeData(7) + item('\x01') + item('b') +
                   nodeData(8) + std::string(1, '\0'));
    auto* a = static_cast<TT2CTreeNode*>(tree.FindWord("a"));
    auto* ab = static_cast<TT2CTreeNode*>(tree.FindWord("ab"));
    ASSERT_NE(a, nullptr);
    ASSERT_NE(ab, nullptr);
    EXPECT_EQ(a->Entries[0]->Cc, 7);
    EXPECT_EQ(ab->Entries[0]->Cc, 8);
    EXPECT_EQ(ab->Entries[0]->Tag, 1);  // loaded entries carry tag 1
    EXPECT_EQ(GrammarText(ab->Entries[0]->Records), "{S p}");

    // A level closed by 2, then a sibling; a duplicate key's subtree is dropped.
    TT2CTree second;
    // The second "x" brings an entry and a child "q". Both must still be read through to reach the
    // end of the stream, but neither reaches the tree: the first "x" stays as it was, without
    // data.
    load(second, header() + item('x') + item('\x01') + item('y') + item('\x02') + item('z') + item('x') + nodeData(9) +
                     item('\x01') + item('q') + std::string(1, '\0'));
    EXPECT_NE(second.FindWord("xy"), nullptr);
    EXPECT_NE(second.FindWord("z"), nullptr);
    EXPECT_EQ(second.FindWord("xq"), nullptr);
    EXPECT_FALSE(second.FindWord("x")->HasData());
}

TEST(CharTree, BrokenStreamsEndWithAReadError)
{
    // Opens 3000 levels of children, one inside the other.
    std::string deep = header();
    for (int i = 0; i < 3000; ++i)
        deep += item('a') + item('\x01');
    deep += '\0';
    // Sizes in the data are checked against what the stream holds. The entry count in the fourth
    // case is 0x7FFFFFFF. In the fifth, code 5 and synonym 1 are followed by a count of nine
    // records, and then the stream ends.
    const std::string cases[] = {
        header() + item('a'),                                     // no closing byte
        header() + item('\x03') + "\x02\x01",                     // data before any node
        header() + "\x06\x02" + "ab" + '\0',                      // two characters where one is expected
        header() + item('a') + item('\x03') + "\x04\xFF\xFF\xFF\x7F" + '\0',  // more entries than bytes
        header() + item('a') + item('\x03') + "\x02\x01\x02\x05\x01\x09",     // records cut short
        header() + "\x0C\xFF\xFF\xFF\x0F",                        // a string longer than the stream
        deep,                                                     // nested past any word's length
    };
    for (const auto& bytes : cases) {
        TT2CTree tree;
        EXPECT_THROW(load(tree, bytes), EReadError);
    }
}

TEST(T2CTree, EntriesReadingsAndTheirTexts)
{
    TT2CTree tree;
    TT2CLeaf leaf;
    leaf.Cc = 5;
    leaf.Syn = 1;
    leaf.Record = reading(1, {0, 2});
    tree.AddWord("hond", leaf);
    leaf.Record = reading(2, {4});
    // Code and synonym are the same as before, so the reading joins the existing entry, which also
    // takes over source 3. A new synonym, as set next, starts a second entry.
    leaf.Source = 3;
    tree.AddWord("hond", leaf);
    leaf.Syn = 2;
    tree.AddWord("hond", leaf);
    auto* node = static_cast<TT2CTreeNode*>(tree.FindWord("hond"));
    ASSERT_EQ(node->Entries.size(), 2u);
    EXPECT_EQ(GrammarText(node->Entries[0]->Records), "{S pd, V a}");
    EXPECT_EQ(node->Entries[0]->Source, 3);
    EXPECT_EQ(GrammarText({}), "{}");
    // Word class 9 has no letter, and bits 44 and 45 together show a single one.
    EXPECT_EQ(GrammarText({reading(9, {44, 45})}), "{ y}");
    // "h" is only a step on the way to "hond", so it exists but has no entries.
    EXPECT_EQ(static_cast<TT2CTreeNode*>(tree.FindWord("h"))->Describe(), "( 0 )");
    EXPECT_EQ(node->Describe(), "( 2  [5:0:1] {S pd, V a} [5:0:2] {V a})");
    EXPECT_GT(tree.Root().GetMemSize(), 0);

    // The filter decides which words end.
    CodesVocabulary vocab;
    EXPECT_TRUE(node->IsWordEnd());
    // Without a filter a node with entries ends a word. With one, the filter must also know a code
    // of the node: "hond" has code 5 and passes, "kat" has code 6 and doesn't.
    tree.Filter = &vocab;
    EXPECT_TRUE(node->IsWordEnd());
    leaf.Cc = 6;
    tree.AddWord("kat", leaf);
    EXPECT_FALSE(tree.FindWord("kat")->IsWordEnd());
    // The tree holds a plain pointer to vocab, which is destroyed before the tree because it was
    // declared later.
    tree.Filter = nullptr;
    EXPECT_TRUE(tree.FindWord("kat")->IsWordEnd());
}

TEST(T2CTree, CountByteLimitsTheRecordsWritten)
{
    TT2CInfo e;
    e.Cc = 100000;
    e.Syn = 258;
    // The remainder keeps the bit between 0 and 44.
    for (int i = 0; i < 300; ++i)
        e.AddRecord(reading(1, {i % 45}));
    const std::string bytes = e.WriteTo();
    // The code takes five bytes, the synonym and the count one each, and a record nine: 403 in
    // all. The count byte holds 300 - 256 = 44, and exactly 44 records follow, so a reader that
    // trusts the count stays in step.
    ASSERT_EQ(bytes.size(), 5u + 1 + 1 + 44 * 9);
    EXPECT_EQ(static_cast<unsigned char>(bytes[5]), 2);   // the low byte of the synonym
    EXPECT_EQ(static_cast<unsigned char>(bytes[6]), 44);  // 300 records: a count byte of 44
}

TEST(T2CTree, AMemberClaimingMoreThanItsArchiveCanHoldIsRefusedUnread)
{
    ScratchFolder dir;
    const std::string stream = header() + item('j') + std::string(1, '\0');
    const auto archive = dir / "Namen_T2C.dat";
    int error = 0;
    zip_t* z = zip_open(archive.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(z, nullptr);
    // libzip reads the buffer when the archive is closed, and the last argument 0 leaves its
    // ownership here, so stream must live until zip_close has returned.
    ASSERT_GE(zip_file_add(z, "Tree.dat", zip_source_buffer(z, stream.data(), stream.size(), 0), ZIP_FL_OVERWRITE), 0);
    ASSERT_EQ(zip_close(z), 0);
    // The member's size in both headers says 400 MB: nothing is set aside for it.
    std::string bytes = readFile(archive);
    // The offsets lead to the uncompressed size in the local header and in the central directory.
    // Both are changed so that the two agree, whichever one the loader reads.
    putU32(bytes, bytes.find("PK\x03\x04") + 22, 400u << 20);
    putU32(bytes, bytes.find("PK\x01\x02") + 24, 400u << 20);
    writeFile(archive, bytes);
    TT2CTree tree;
    try {
        tree.LoadFromZip(ToStoredPath(archive));
        FAIL() << "no error";
    } catch (const EReadError& e) {
        EXPECT_STREQ(e.what(), "Tree.dat is too large");
    }
}

TEST(T2CTree, LoadsFromTheMemberOfAZip)
{
    ScratchFolder dir;
    // Describes the word "ja": key "j" without data, then its child "a" with code 42.
    const std::string stream = header() + item('j') + item('\x01') + item('a') + nodeData(42) + std::string(1, '\0');
    const auto archive = dir / "Namen_T2C.dat";
    int error = 0;
    zip_t* z = zip_open(archive.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(z, nullptr);
    zip_source_t* src = zip_source_buffer(z, stream.data(), stream.size(), 0);
    ASSERT_GE(zip_file_add(z, "Tree.dat", src, ZIP_FL_OVERWRITE), 0);
    ASSERT_EQ(zip_close(z), 0);

    TT2CTree tree;
    tree.LoadFromZip(ToStoredPath(archive));
    auto* ja = static_cast<TT2CTreeNode*>(tree.FindWord("ja"));
    ASSERT_NE(ja, nullptr);
    EXPECT_EQ(ja->Entries[0]->Cc, 42);

    // A relative name found only in the working folder, not beside the program, loads nothing.
    const auto before = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    // The tree still holds "ja" at this point. Finding it empty afterwards shows that a load which
    // finds no file also drops the old words.
    tree.LoadFromZip("Namen_T2C.dat");
    std::filesystem::current_path(before);
    EXPECT_FALSE(tree.HasWords());
    // A missing archive raises no error and leaves the tree empty.
    tree.LoadFromZip(dir.stored("weg.zip"));
    EXPECT_FALSE(tree.HasWords());
}
