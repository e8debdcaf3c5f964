#pragma once
// The text-to-concept tree: a character tree whose word nodes hold, per
// concept, the grammatical readings of the word.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "symboldb/framework/CharTree.h"

namespace vesk::glarvin {

class TVocabulary;

// 9 bytes: the word class and 64 feature bits (45 used), least significant bit first.
struct TGrammaticalInfoRec {
    std::uint8_t wordClass = 0;
    std::array<std::uint8_t, 8> features{};

    bool Has(int bit) const { return bit >= 0 && bit < 64 && (features[static_cast<size_t>(bit / 8)] >> (bit % 8)) & 1; }
    void Set(int bit)
    {
        if (bit >= 0 && bit < 64)
            features[static_cast<size_t>(bit / 8)] |= static_cast<std::uint8_t>(1 << (bit % 8));
    }
};
using TGrammaticalInfoRecArray = std::vector<TGrammaticalInfoRec>;

extern const char* const kWordClassNames[9];
extern const char* const kFeatureNames[45];
CString WordClassLetter(int index);
CString FeatureLetters(const TGrammaticalInfoRec& record);
CString GrammarText(const TGrammaticalInfoRecArray& records);

// What AddWord hands to the node at the word's end.
struct TT2CLeaf {
    std::int32_t Cc = 0;
    std::int32_t Tag = 0;
    std::int32_t Syn = 0;
    std::int32_t Source = 0;
    std::uint8_t Flags = 0;
    TGrammaticalInfoRec Record;
    void Clear() { *this = TT2CLeaf{}; }
};

struct TT2CInfo {
    std::int32_t Cc = 0;
    std::int32_t Syn = 0;
    std::int32_t Tag = 0;
    std::int32_t Source = 0;
    TGrammaticalInfoRecArray Records;
    void AddRecord(const TGrammaticalInfoRec& r) { Records.push_back(r); }
    // The entry's stream form: filer integer Cc, a Syn byte, a count byte and the records.
    std::string WriteTo() const;
};

class TT2CTreeNode : public TCharTreeNode {
public:
    using TCharTreeNode::TCharTreeNode;

    bool HasData() const override { return !Entries.empty(); }
    bool IsWordEnd() const override;
    void ReadData(TFilerReader& reader) override;
    std::string WriteData() const;
    CString Describe() const override;
    void AddData(const void* record) override;
    std::int64_t GetMemSize() const override;

    static constexpr TTreeVersion kVersion{0, 0, 3, 0, 1, 0, 1, 0};
    std::vector<std::unique_ptr<TT2CInfo>> Entries;
};

class TT2CTree : public TCharTree {
public:
    TT2CTree();
    void AddWord(const CString& word, const TT2CLeaf& leaf) { TCharTree::AddWord(word, &leaf); }
    bool Accepts(std::int32_t cc) const;
    TVocabulary* Filter = nullptr;
};

}  // namespace vesk::glarvin
