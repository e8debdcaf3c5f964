#pragma once
// TDB: the record store of a symbol database. It maps a concept code and a
// synonym number (1, 2, 3, ... per code) to one item. Its file is the file of
// its owner, a TDwFileIO: the store registers its read and write handlers with
// the owner, and loading and saving the owner loads and saves the store.

#include <cstdint>
#include <memory>

#include "platform/base/CString.h"
#include "symboldb/framework/IntegerList.h"

namespace vesk {
class TStream;
}

namespace vesk::glarvin {

class TDwFileIO;

class TDB {
public:
    explicit TDB(TDwFileIO& owner) : owner_(&owner) {}
    virtual ~TDB() = default;
    TDB(const TDB&) = delete;
    TDB& operator=(const TDB&) = delete;

    virtual int GetRecordCount() { return 0; }
    virtual bool Open(bool forEdit);
    virtual bool Save();
    int Add(const CString& fileName, std::int32_t cc)
    {
        int syn = -1;
        return Insert(fileName, cc, syn);
    }
    virtual int Insert(const CString& fileName, std::int32_t cc, int& syn) { return -1; }
    virtual bool Pack() { return true; }
    virtual std::unique_ptr<TIntegerList> CreateCCList() = 0;
    virtual void GetCCList(TIntegerList& list) = 0;
    virtual int GetSynCount(std::int32_t cc) = 0;
    virtual int ChangeCC(std::int32_t oldCC, int syn, std::int32_t newCC) { return -1; }
    // Reserved by every store; no store gives it a meaning.
    virtual int Reserved(int, int, int) { return -1; }
    // The item as a new stream at position 0, which the caller owns; none when absent.
    virtual std::unique_ptr<TStream> GetData(std::int32_t cc, int syn) { return nullptr; }
    virtual bool GetDescription(std::int32_t cc, int syn, CString& s) { return false; }
    virtual bool DeleteSyn(std::int32_t cc, int syn) { return false; }
    virtual bool ExchangeSyn(std::int32_t cc, int syn1, int syn2) { return false; }
    virtual bool MoveSyn(std::int32_t cc, int fromSyn, int toSyn) { return false; }

    TDwFileIO& Owner() const { return *owner_; }

private:
    TDwFileIO* owner_;
};

}  // namespace vesk::glarvin
