#pragma once
// TCCtoSymId: concept codes mapped to symbol numbers, kept in a text file of
// lines "code TAB symbol" read and written through a file access object.

#include <memory>

#include "platform/base/CString.h"
#include "symboldb/framework/DualIntList.h"

namespace vesk::glarvin {

class TDwFileIO;
class TIntegerList;

class TCCtoSymId : public TDualIntList {
public:
    explicit TCCtoSymId(TDwFileIO& fileIO);
    static std::unique_ptr<TCCtoSymId> CreateFromFile(const CString& fileName);
    // Saves unsaved changes first.
    ~TCCtoSymId() override;

    bool Open();
    bool GetSymId(std::int32_t cc, std::int32_t& symId) const { return Lookup(cc, symId); }
    int HasCC(std::int32_t cc) const { return Contains(cc) ? 1 : 0; }
    // Every code in file order.
    virtual void GetCCList(TIntegerList& list) const;
    virtual std::unique_ptr<TIntegerList> CreateCCList() const;
    TDwFileIO& FileIO() const { return *fileIO_; }

private:
    TCCtoSymId(std::unique_ptr<TDwFileIO> owned);
    void registerHandlers();

    std::unique_ptr<TDwFileIO> owned_;
    TDwFileIO* fileIO_;
};

}  // namespace vesk::glarvin
