#pragma once
// TCompressedDB: the record store on a container file ("DWDB" or "DWD2").
// Items are stored whole, unchanged or deflated at whichever zlib level makes
// them smallest; the index lives in memory and is written behind the records.
// The file changes only as a whole: records stored since the last save wait in
// memory, and a save or a pack writes a new file and renames it over the old.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "symboldb/framework/CCIndex.h"
#include "symboldb/framework/ContainerFormat.h"
#include "symboldb/framework/DB.h"

namespace vesk {
class CFile;
}

namespace vesk::glarvin {

class TCCIndexEntry : public TCCData {
public:
    TCCIndexEntry(std::int32_t cc, std::int32_t dataId) : TCCData(cc), DataId(dataId) {}
    ~TCCIndexEntry() override { SetData(nullptr); }

    // Moves the reference count from the old data entry to the new one.
    void SetData(TDataIndexEntry* data);
    TDataIndexEntry* Data() const { return data_; }
    void WriteToStream(TStream& stream) const override;

    std::int32_t DataId = 0;

private:
    TDataIndexEntry* data_ = nullptr;
};

class TCompressedDB : public TDB {
public:
    explicit TCompressedDB(TDwFileIO& owner);
    ~TCompressedDB() override;

    int GetRecordCount() override { return codeIndex_.EntryCount(); }
    // Answers the zlib level used (1..9), 0 when stored unchanged, -1 when nothing was stored.
    int Insert(const CString& fileName, std::int32_t cc, int& syn) override;
    bool Pack() override;
    std::unique_ptr<TIntegerList> CreateCCList() override { return codeIndex_.CreateCCList(); }
    void GetCCList(TIntegerList& list) override { codeIndex_.GetCCList(list); }
    int GetSynCount(std::int32_t cc) override { return codeIndex_.SynCount(cc); }
    int ChangeCC(std::int32_t oldCC, int syn, std::int32_t newCC) override;
    std::unique_ptr<TStream> GetData(std::int32_t cc, int syn) override;
    bool GetDescription(std::int32_t cc, int syn, CString& s) override;
    bool DeleteSyn(std::int32_t cc, int syn) override;
    bool ExchangeSyn(std::int32_t cc, int syn1, int syn2) override;
    bool MoveSyn(std::int32_t cc, int fromSyn, int toSyn) override;

    // Stores bytes as a new item (what Insert does with a file's bytes).
    int StoreRecord(std::int32_t dataId, std::int32_t cc, int& syn, std::string_view item, const CString& description,
                    int minLevel, int maxLevel);

    TContainerFormat Format() const { return format_; }
    std::uint32_t EndOfData() const { return endOfData_; }
    std::uint16_t Tag() const { return tag_; }
    int DataEntryCount() const { return static_cast<int>(dataIndex_.size()); }

private:
    bool readHandler(std::unique_ptr<TStream> stream);
    bool writeHandler(std::unique_ptr<TStream> stream);
    void mergeDuplicates(TStream& stream);
    void link();
    // The header for the present record area and the index that goes behind it.
    std::string buildIndex(TContainerHeader& h);
    // Writes header, records and index as a new file over the container's.
    // Throws on failure; the old file then stays as it was.
    void writeWhole(std::string_view header, const std::function<void(CFile&)>& writeRecords, std::string_view index);
    // Codes outside 16 bits do not survive the first format's index.
    bool codeFits(std::int32_t cc) const;
    // Writing into the file needs the edit lock, as saving does.
    bool mayWrite();

    // The container's file as last resolved: every read opens it again, so resolving once pays.
    const std::filesystem::path& filePath();

    TContainerFormat format_ = TContainerFormat::First;
    CString resolvedName_;
    std::filesystem::path resolvedPath_;
    std::uint32_t endOfData_ = kHeaderSize;
    // Where the record area of the file on the disk ends; the records behind
    // it, up to endOfData_, are pending_ until the next save.
    std::uint32_t diskEnd_ = kHeaderSize;
    std::string pending_;
    std::uint16_t tag_ = 0;
    TCCNodeList codeIndex_;
    std::vector<std::unique_ptr<TDataIndexEntry>> dataIndex_;
};

}  // namespace vesk::glarvin
