#pragma once
// The store of the extended Bliss kind: its own symbols as element lists and
// the references from concept codes (and synonyms) to symbol ids, kept in one
// binary file ("2LBD": a checked header, reference records, then symbols).

#include <cstdint>
#include <memory>

#include "platform/base/CString.h"
#include "symboldb/framework/CCIndex.h"
#include "symboldb/framework/DB.h"
#include "symboldb/kinds/blisselements/BlissSymbol.h"

namespace vesk {
class TStream;
}

namespace vesk::glarvin {

class TDwFileIO;

class TSymRef : public TCCData {
public:
    TSymRef(std::int32_t cc, std::int32_t storedSyn, std::int32_t symbolId)
        : TCCData(cc), StoredSyn(storedSyn), SymbolId(symbolId)
    {
    }
    // The 12-byte record: code, synonym, symbol id.
    void WriteToStream(TStream& stream) const override;

    std::int32_t StoredSyn = 0;
    std::int32_t IsoA = 0;
    std::int32_t IsoB = 0;
    std::int32_t SymbolId = 0;
};

class TBlissStore : public TDB {
public:
    static constexpr std::uint32_t kMagic = 0x44424C32;  // "2LBD" on disk
    static constexpr int kHeaderSize = 66;

    // Registers the store's reader and writer with the owner's file.
    explicit TBlissStore(TDwFileIO& owner);
    ~TBlissStore() override;

    std::unique_ptr<TIntegerList> CreateCCList() override;
    void GetCCList(TIntegerList& list) override;
    int GetSynCount(std::int32_t cc) override;

    bool GetSymbolId(std::int32_t cc, int syn, std::int32_t& id);
    int IndexOfSymbol(std::int32_t id) const { return Symbols.IndexOf(id); }
    TBlissSymbol* FindSymbol(std::int32_t id) const { return Symbols.Find(id); }
    TBlissSymbol* GetSymbol(std::int32_t cc, int syn);
    void AddReference(std::int32_t cc, std::int32_t symbolId, bool first);
    int ReferenceCount() const { return References.EntryCount(); }

    // Reads the file's bytes; false (and an empty store) for a wrong magic or
    // checksum. A file cut short keeps what was read before the cut.
    bool ReadFrom(TStream& stream);
    bool WriteTo(TStream& stream) const;
    // Takes (IsoA, IsoB) per symbol id from a concept-code text file; an empty
    // name does nothing. A field that is not a whole number raises the
    // library's conversion error.
    void ReadConceptCodeFile(const CString& path);

    std::uint16_t DatabaseNumber = 0;
    // Read after the store's own file, every time the file is read; empty for none.
    CString ConceptCodeFile;
    TBlissSymbolList Symbols;
    TCCNodeList References;
};

}  // namespace vesk::glarvin
