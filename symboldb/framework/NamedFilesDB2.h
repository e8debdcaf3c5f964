#pragma once
// TNamedFilesDB2: the record store for picture databases whose items are
// ordinary files in a folder. The owner's file is a tab-separated list of
// code, synonym, file name and description; items are read from the files.

#include "symboldb/framework/CCIndex.h"
#include "symboldb/framework/DB.h"

namespace vesk::glarvin {

class TFileInfo2 : public TCCData {
public:
    TFileInfo2(std::int32_t cc, CString fileName, CString description)
        : TCCData(cc), FileName(std::move(fileName)), Description(std::move(description))
    {
    }
    void WriteToText(TTextFile& file) const override;
    void WriteToStream(TStream& stream) const override;

    CString FileName;
    CString Description;
};

class TNamedFilesDB2 : public TDB {
public:
    // path: the pictures' base folder, used as a plain prefix.
    TNamedFilesDB2(TDwFileIO& owner, const CString& path);
    // Saves a modified owner; a failure there is logged, not thrown.
    ~TNamedFilesDB2() override;

    int GetRecordCount() override { return index_.EntryCount(); }
    // -1 when the file is missing or its name cannot stand in the list; else the entry's synonym number.
    int Insert(const CString& fileName, std::int32_t cc, int& syn) override;
    std::unique_ptr<TIntegerList> CreateCCList() override { return index_.CreateCCList(); }
    void GetCCList(TIntegerList& list) override { index_.GetCCList(list); }
    int GetSynCount(std::int32_t cc) override { return index_.SynCount(cc); }
    int ChangeCC(std::int32_t oldCC, int syn, std::int32_t newCC) override;
    std::unique_ptr<TStream> GetData(std::int32_t cc, int syn) override;
    bool GetDescription(std::int32_t cc, int syn, CString& s) override;
    bool DeleteSyn(std::int32_t cc, int syn) override;
    bool ExchangeSyn(std::int32_t cc, int syn1, int syn2) override;
    bool MoveSyn(std::int32_t cc, int fromSyn, int toSyn) override;

    const CString& Path() const { return path_; }
    const CString& ListFolder() const { return listFolder_; }
    // The file an entry names, as a stored path; empty when it cannot be found.
    CString FindFile(const CString& storedName) const;

private:
    bool readList(TTextFile& file);
    bool writeList(TTextFile& file);
    TFileInfo2* entryOf(std::int32_t cc, int syn);

    CString path_;
    CString listFolder_;
    TCCNodeList index_;
};

}  // namespace vesk::glarvin
