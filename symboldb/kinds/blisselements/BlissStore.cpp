/*
 * Keeps one kind's symbols and concept-code references in memory and moves them to and from a
 * single binary file. The constructor hands the owner a reader and a writer; the reader runs
 * ReadFrom and then ReadConceptCodeFile, which adds two extra numbers to the references just
 * loaded. Lookups go from a concept code and a synonym position to a symbol id through References,
 * and from the id to the element list through Symbols. WriteTo and ReadFrom have to agree byte for
 * byte on the header, the reference records and the symbol blocks.
 */
#include "symboldb/kinds/blisselements/BlissStore.h"

#include <array>
#include <map>

#include "platform/base/Endian.h"
#include "platform/components/Streams.h"
#include "symboldb/framework/Crc32.h"
#include "symboldb/framework/DwError.h"
#include "symboldb/framework/DwFileIO.h"
#include "symboldb/framework/IntegerList.h"
#include "symboldb/framework/TextFile.h"
#include "symboldb/framework/Utils.h"

namespace vesk::glarvin {

namespace {

constexpr int kReferenceSize = 12;
// Four bytes of id, one flag byte and four bytes of record count.
constexpr int kSymbolHeaderSize = 9;

// Reads exactly count bytes; false when the stream ends first.
bool ReadExactly(TStream& s, void* buffer, std::int64_t count) { return s.Read(buffer, count) == count; }

// Covers the header from byte 8 to its end, so the magic and the checksum field itself stay
// outside. Any field from byte 8 on must therefore be filled in before this is called.
std::uint32_t HeaderChecksum(const std::uint8_t* header)
{
    return UpdateCRC32(0, header + 8, TBlissStore::kHeaderSize - 8);
}

}  // namespace

void TSymRef::WriteToStream(TStream& stream) const
{
    std::uint8_t record[kReferenceSize];
    StoreLe32(record, static_cast<std::uint32_t>(CC));
    StoreLe32(record + 4, static_cast<std::uint32_t>(Syn));
    StoreLe32(record + 8, static_cast<std::uint32_t>(SymbolId));
    stream.WriteBuffer(record, kReferenceSize);
}

TBlissStore::TBlissStore(TDwFileIO& owner) : TDB(owner)
{
    // The concept-code file is read even when the store's own file is refused.
    owner.SetFileHandlers(
        [this](TStream& s) {
            // The order matters: the concept-code file fills in references that ReadFrom has just
            // loaded, and ReadFrom clears the earlier ones.
            const bool ok = ReadFrom(s);
            ReadConceptCodeFile(ConceptCodeFile);
            return ok;
        },
        [this](TStream& s) { return WriteTo(s); });
}

// Both handlers capture this store, so they are withdrawn before it goes; a later file access by
// the owner would otherwise call into a destroyed object.
TBlissStore::~TBlissStore() { Owner().SetFileHandlers(nullptr, nullptr); }

std::unique_ptr<TIntegerList> TBlissStore::CreateCCList() { return References.CreateCCList(); }

void TBlissStore::GetCCList(TIntegerList& list) { References.GetCCList(list); }

int TBlissStore::GetSynCount(std::int32_t cc) { return References.SynCount(cc); }

// Synonyms count from 1 by their position in the code's node, and StoredSyn plays no part.
// Anything below 1 is taken as 1, so 0 and 1 give the same symbol. An unknown code or a position
// past the last entry leaves id at -1.
bool TBlissStore::GetSymbolId(std::int32_t cc, int syn, std::int32_t& id)
{
    id = -1;
    if (syn < 1)
        syn = 1;
    TCCNode* node = References.FindNode(cc);
    if (!node || syn > node->Count())
        return false;
    id = static_cast<TSymRef*>(node->GetEntry(syn))->SymbolId;
    return id >= 0;
}

// Null covers two cases: the code and synonym have no reference, or the reference names an id that
// this store holds no symbol for.
TBlissSymbol* TBlissStore::GetSymbol(std::int32_t cc, int syn)
{
    std::int32_t id = -1;
    return GetSymbolId(cc, syn, id) ? FindSymbol(id) : nullptr;
}

void TBlissStore::AddReference(std::int32_t cc, std::int32_t symbolId, bool first)
{
    References.Insert(cc, first ? 1 : -1, std::make_unique<TSymRef>(cc, first ? 1 : 0, symbolId));
}

bool TBlissStore::WriteTo(TStream& stream) const
{
    std::array<std::uint8_t, kHeaderSize> header{};
    StoreLe32(header.data(), kMagic);
    StoreLe32(header.data() + 8, 2);
    StoreLe32(header.data() + 12, DatabaseNumber);
    StoreLe32(header.data() + 16, static_cast<std::uint32_t>(References.EntryCount()));
    // Stored last because the checksum covers the version, number and count fields written above
    // it.
    StoreLe32(header.data() + 4, HeaderChecksum(header.data()));
    stream.WriteBuffer(header.data(), kHeaderSize);
    References.WriteToStream(stream);

    for (const auto& symbol : Symbols.Items) {
        // A string travels as one record per character.
        std::uint32_t records = 0;
        // The count precedes the records, so it is worked out first. A line element and a string
        // of five characters give 1 + 5 = 6; an empty string gives 0 and leaves nothing in the
        // file.
        for (const auto& e : symbol->Elements) {
            const auto* s = dynamic_cast<const TBlissString*>(e.get());
            records += s ? static_cast<std::uint32_t>(s->Text.size()) : 1;
        }
        // Zeroed so that byte 4, the flag, stays 0; ReadFrom skips a symbol whose flag is anything
        // else.
        std::uint8_t head[kSymbolHeaderSize] = {};
        StoreLe32(head, static_cast<std::uint32_t>(symbol->Id));
        StoreLe32(head + 5, records);
        stream.WriteBuffer(head, kSymbolHeaderSize);
        for (const auto& e : symbol->Elements) {
            TBlissRecord record;
            e->WriteRecord(record);
            if (const auto* s = dynamic_cast<const TBlissString*>(e.get())) {
                for (std::uint16_t ch : s->Text) {
                    // The same record is written again for each character with just bytes 24 and
                    // 25 changed, low byte first. ReadFrom joins the run into one string again
                    // through AppendCharacter.
                    record[24] = static_cast<std::uint8_t>(ch);
                    record[25] = static_cast<std::uint8_t>(ch >> 8);
                    stream.WriteBuffer(record.data(), kBlissRecordSize);
                }
            } else {
                stream.WriteBuffer(record.data(), kBlissRecordSize);
            }
        }
    }
    return true;
}

namespace {

// A character record continues the symbol's last text element when it sits
// on the same line at the same size; a single character becomes a string.
void AppendCharacter(TBlissSymbol& symbol, const TBlissRecord& record)
{
    auto ch = std::make_unique<TBlissChar>();
    ch->ReadRecord(record);
    if (!symbol.Elements.empty()) {
        std::unique_ptr<TBlissElement>& last = symbol.Elements.back();
        if (last->Y == ch->Y && last->Scale == ch->Scale) {
            if (auto* s = dynamic_cast<TBlissString*>(last.get())) {
                s->Text.push_back(ch->Char);
                return;
            }
            if (dynamic_cast<TBlissChar*>(last.get())) {
                auto s = std::make_unique<TBlissString>();
                // The old character is copied into the string before last is reassigned, since the
                // assignment destroys it.
                s->Assign(*last);
                s->Text.push_back(ch->Char);
                last = std::move(s);
                return;
            }
        }
    }
    symbol.Elements.push_back(std::move(ch));
}

}  // namespace

// Empties the store first, so a refused file leaves no symbols or references from an earlier read.
// After the header has passed, running out of bytes ends the reading but still counts as success.
bool TBlissStore::ReadFrom(TStream& stream)
{
    References.Clear();
    Symbols.Items.clear();

    std::array<std::uint8_t, kHeaderSize> header{};
    if (!ReadExactly(stream, header.data(), kHeaderSize))
        return false;
    // Taken before the checks, so a header of full length sets the number even when the file is
    // then refused.
    DatabaseNumber = static_cast<std::uint16_t>(LoadLe32(header.data() + 12));
    if (LoadLe32(header.data()) != kMagic || LoadLe32(header.data() + 4) != HeaderChecksum(header.data()))
        return false;

    // A count beyond what the file holds simply ends at the file's end.
    const std::uint32_t referenceCount = LoadLe32(header.data() + 16);
    for (std::uint32_t i = 0; i < referenceCount; ++i) {
        std::uint8_t r[kReferenceSize];
        if (!ReadExactly(stream, r, kReferenceSize))
            break;
        const auto cc = static_cast<std::int32_t>(LoadLe32(r));
        References.Add(cc, std::make_unique<TSymRef>(cc, static_cast<std::int32_t>(LoadLe32(r + 4)),
                                                     static_cast<std::int32_t>(LoadLe32(r + 8))));
    }

    // The symbol being filled joins the list when the next unflagged header arrives or after the
    // loop, so the last one is kept even if its records are cut short.
    std::unique_ptr<TBlissSymbol> pending;
    for (;;) {
        std::uint8_t head[kSymbolHeaderSize];
        if (!ReadExactly(stream, head, kSymbolHeaderSize))
            break;
        // A flagged header is passed over together with the records it counts.
        const std::uint32_t records = LoadLe32(head + 5);
        if (head[4] != 0) {
            // Multiplied in 64 bits because a large 32-bit count times the record size could
            // overflow. A skip past the end of the stream stops the reading.
            const std::int64_t skip = static_cast<std::int64_t>(records) * kBlissRecordSize;
            if (skip > stream.Size() - stream.Position())
                break;
            stream.Seek(skip, TSeekOrigin::soCurrent);
            continue;
        }
        if (pending)
            Symbols.Items.push_back(std::move(pending));
        pending = std::make_unique<TBlissSymbol>();
        pending->Id = static_cast<std::int32_t>(LoadLe32(head));
        for (std::uint32_t i = 0; i < records; ++i) {
            TBlissRecord record;
            if (!ReadExactly(stream, record.data(), kBlissRecordSize))
                break;
            const auto type = static_cast<TBlissRecordType>(record[15]);
            if (type == TBlissRecordType::Char) {
                AppendCharacter(*pending, record);
                continue;
            }
            // A type above the last known one is dropped by itself; the symbol's other records are
            // still read.
            if (record[15] > static_cast<std::uint8_t>(TBlissRecordType::Indicator))
                continue;
            std::unique_ptr<TBlissElement> e = TBlissElement::Create(type);
            e->ReadRecord(record);
            pending->Elements.push_back(std::move(e));
        }
    }
    if (pending)
        Symbols.Items.push_back(std::move(pending));
    return true;
}

void TBlissStore::ReadConceptCodeFile(const CString& path)
{
    if (path.IsEmpty())
        return;
    TMemoryStream file;
    try {
        file.LoadFromFile(path);
    } catch (const std::exception&) {
        return;  // an optional file
    }
    TTextFile text(file.TakeData());
    std::map<std::int32_t, std::pair<std::int32_t, std::int32_t>> iso;
    CString line;
    while (text.ReadLn(line)) {
        int values[5] = {};
        CString rest = line;
        bool complete = true;
        for (int i = 0; i < 5; ++i) {
            // A line with fewer than four tabs is passed over, though the fields ahead of the gap
            // are still converted and can raise. The fifth field is all that follows the fourth
            // tab, so a sixth column makes the conversion fail.
            if (i < 4 && rest.Find('\t') < 0) {
                complete = false;
                break;
            }
            const CString field = i < 4 ? SplitAtChar('\t', rest) : rest;
            if (!TryStrToInt(field, values[i]))
                throw EDwError(CString::Format("'%s' is not a valid integer value", field.c_str()).str());
        }
        if (!complete)
            continue;
        // emplace keeps the first entry, so the earliest line wins when an id appears twice.
        iso.emplace(values[1], std::make_pair(values[3], values[4]));
    }
    for (int n = 0; n < References.NodeCount(); ++n)
        for (const auto& entry : References.GetNode(n)->Entries()) {
            auto* ref = static_cast<TSymRef*>(entry.get());
            if (auto it = iso.find(ref->SymbolId); it != iso.end()) {
                ref->IsoA = it->second.first;
                ref->IsoB = it->second.second;
            }
        }
}

}  // namespace vesk::glarvin
