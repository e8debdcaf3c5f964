/*
 * Stores, per word node, entries that link the word to a concept code and its grammatical
 * readings, and turns them into bytes and readable text. AddData merges incoming leaves into
 * entries, WriteData and ReadData are counterparts for the stream, and Describe builds on
 * GrammarText. IsWordEnd looks at the tree's Filter on each call, so setting it changes which
 * nodes count as words without touching their entries.
 */
#include "symboldb/framework/T2CTree.h"

#include <cstring>

#include "symboldb/framework/Database.h"
#include "symboldb/framework/FilerReader.h"

namespace vesk::glarvin {

const char* const kWordClassNames[9] = {"Phrase", "Noun", "Verb", "Adjective", "Pronoun",
                                        "QuestionWord", "Conjunction", "Preposition", "Adverb"};
const char* const kFeatureNames[45] = {
    "Plural", "Mass", "Definite", "Possessive", "Past Tense", "Future Tense", "Perfective Tense", "Gerund",
    "Comparative", "Superlative", "First Person", "Second Person", "Third Person", "Masculine", "Feminine",
    "Neuter", "Diminutive", "Auxiliary", "Object", "Infinitive", "Personal", "Imperative", "Reflexive", "Real",
    "Name", "Negative", "Dative", "Accusative", "Past Participle", "Conditional", "Inanimate", "Genitive",
    "Partitive", "Illative", "Essive", "Inessive", "Elative", "Adessive", "Ablative", "Allative", "Abessive",
    "Translative", "Locative", "Instrumental", "Living"};

namespace {
// The letters follow the order of the name tables: index 1 is Noun and 'S', feature bit 10 is
// First Person and '1'. Reordering one table means reordering its partner.
constexpr const char* kWordClassLetters = "WSVANFBPR";
constexpr const char* kFeatureLetters = "pmdoafegcs123untvxbir@$%#-*!<?.=/~q56789kzhjy";

// A tag byte tells the width, and the value follows low byte first in the smallest signed size
// that holds it: 100 gives 02 64, but 200 is past 127 and gives 03 C8 00.
std::string filerInteger(std::int32_t v)
{
    std::string out;
    if (v >= -128 && v <= 127) {
        out += '\x02';
        out += static_cast<char>(v);
    } else if (v >= -32768 && v <= 32767) {
        out += '\x03';
        out += static_cast<char>(v & 0xFF);
        out += static_cast<char>((v >> 8) & 0xFF);
    } else {
        out += '\x04';
        for (int i = 0; i < 4; ++i)
            out += static_cast<char>((static_cast<std::uint32_t>(v) >> (8 * i)) & 0xFF);
    }
    return out;
}
}  // namespace

CString WordClassLetter(int index) { return index >= 0 && index < 9 ? CString(kWordClassLetters + index, 1) : CString(); }

CString FeatureLetters(const TGrammaticalInfoRec& record)
{
    CString out;
    // Bits 45 to 63 have no letter and are left out.
    for (int bit = 0; bit < 45; ++bit)
        if (record.Has(bit))
            out += kFeatureLetters[bit];
    return out;
}

CString GrammarText(const TGrammaticalInfoRecArray& records)
{
    CString text = "{";
    for (const auto& r : records) {
        // The lone brace marks the first record, which goes in without a comma: a plural noun and
        // a past-tense verb give "{S p, V a}", no records "{}".
        if (text == "{")
            text = CString::Format("{%s %s", WordClassLetter(r.wordClass).c_str(), FeatureLetters(r).c_str());
        else
            text = CString::Format("%s, %s %s", text.c_str(), WordClassLetter(r.wordClass).c_str(), FeatureLetters(r).c_str());
    }
    return text + "}";
}

std::string TT2CInfo::WriteTo() const
{
    // Tag and Source are not written; ReadData sets them to 1 and 0. With Cc 300 and one record
    // the entry takes 3 + 1 + 1 + 9 = 14 bytes.
    std::string out = filerInteger(Cc);
    out += static_cast<char>(Syn & 0xFF);
    // The count is one byte: only that many records follow.
    const std::uint8_t count = static_cast<std::uint8_t>(Records.size() & 0xFF);
    out += static_cast<char>(count);
    for (size_t i = 0; i < count; ++i) {
        out += static_cast<char>(Records[i].wordClass);
        out.append(reinterpret_cast<const char*>(Records[i].features.data()), 8);
    }
    return out;
}

bool TT2CTreeNode::IsWordEnd() const
{
    // The cast holds because TT2CTree's own factory makes these nodes; a node placed in another
    // kind of tree would break it.
    const auto& tree = static_cast<const TT2CTree&>(Tree());
    if (!tree.Filter)
        return HasData();
    for (const auto& e : Entries)
        if (tree.Accepts(e->Cc))
            return true;
    return false;
}

void TT2CTreeNode::ReadData(TFilerReader& reader)
{
    const std::int32_t n = reader.ReadInteger();
    // Every entry takes at least three bytes; a count beyond that is a broken stream.
    if (n > 0 && static_cast<std::size_t>(n) > reader.Remaining() / 3)
        throw EReadError("Error reading stream: more entries than data");
    // Entries are added to those already present; a negative count adds none.
    for (std::int32_t i = 0; i < n; ++i) {
        auto e = std::make_unique<TT2CInfo>();
        e->Cc = reader.ReadInteger();
        e->Syn = reader.ReadByte();
        const std::uint8_t m = reader.ReadByte();
        const std::string raw = reader.ReadBytes(std::size_t{m} * 9);
        for (std::size_t k = 0; k < m; ++k) {
            TGrammaticalInfoRec r;
            r.wordClass = static_cast<std::uint8_t>(raw[k * 9]);
            std::memcpy(r.features.data(), raw.data() + k * 9 + 1, 8);
            e->Records.push_back(r);
        }
        e->Tag = 1;
        e->Source = 0;
        Entries.push_back(std::move(e));
    }
}

std::string TT2CTreeNode::WriteData() const
{
    std::string out = filerInteger(static_cast<std::int32_t>(Entries.size()));
    for (const auto& e : Entries)
        out += e->WriteTo();
    return out;
}

CString TT2CTreeNode::Describe() const
{
    CString text = CString::Format("( %d ", static_cast<int>(Entries.size()));
    for (const auto& e : Entries)
        text = CString::Format("%s [%d:%d:%d] %s", text.c_str(), e->Cc, e->Tag, e->Syn, GrammarText(e->Records).c_str());
    return text + ")";
}

void TT2CTreeNode::AddData(const void* record)
{
    if (!record)
        return;
    // The pointer is untyped, so a caller must pass a TT2CLeaf, as TT2CTree::AddWord does.
    const auto& leaf = *static_cast<const TT2CLeaf*>(record);
    TT2CInfo* entry = nullptr;
    for (auto& e : Entries) {
        // Concept, tag and synonym together identify an entry. A repeat appends its reading, even
        // an identical one, and its Source replaces the former.
        if (e->Cc == leaf.Cc && e->Tag == leaf.Tag && e->Syn == leaf.Syn) {
            entry = e.get();
            break;
        }
    }
    if (!entry) {
        Entries.push_back(std::make_unique<TT2CInfo>());
        entry = Entries.back().get();
        entry->Cc = leaf.Cc;
        entry->Tag = leaf.Tag;
        entry->Syn = leaf.Syn;
    }
    entry->AddRecord(leaf.Record);
    entry->Source = leaf.Source;
}

std::int64_t TT2CTreeNode::GetMemSize() const
{
    // Counts fixed figures, not real allocations: one entry with two records adds 13 + 4 + 20 + 18
    // = 55 to the base size.
    std::int64_t size = TCharTreeNode::GetMemSize() + 13 + 4 * static_cast<std::int64_t>(Entries.size());
    for (const auto& e : Entries)
        size += 20 + 9 * static_cast<std::int64_t>(e->Records.size());
    return size;
}

TT2CTree::TT2CTree()
    : TCharTree({"TT2CTreeNode", TT2CTreeNode::kVersion,
                 [](TCharTree& tree) -> std::unique_ptr<TCharTreeNode> { return std::make_unique<TT2CTreeNode>(tree); }})
{
}

bool TT2CTree::Accepts(std::int32_t cc) const { return !Filter || Filter->HasCC(cc) > 0; }

}  // namespace vesk::glarvin
