#include "symboldb/framework/CompressedDB.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <unordered_map>

#include "platform/base/FileSystem.h"
#include "platform/base/Paths.h"
#include "platform/components/Streams.h"
#include "symboldb/framework/Crc32.h"
#include "symboldb/framework/DwError.h"
#include "symboldb/framework/DwFileIO.h"
#include "symboldb/framework/IntegerList.h"

namespace vesk::glarvin {

void TCCIndexEntry::SetData(TDataIndexEntry* data)
{
    if (data_)
        --data_->RefCount;
    data_ = data;
    if (data_)
        ++data_->RefCount;
}

void TCCIndexEntry::WriteToStream(TStream& stream) const
{
    stream.WriteBuffer(EncodeCodeRecord(CC, Syn, data_ ? data_->Id : DataId));
}

namespace {

std::filesystem::path nativeOf(const CString& stored)
{
    auto p = ResolvePath(stored);
    if (!p)
        throw EFOpenError("Cannot open file \"" + stored.ToUtf8() + "\". " + p.error().describe(), ENOENT);
    return *p;
}

CString nameWithoutFolder(const CString& path)
{
    const int cut = std::max(path.ReverseFind('\\'), path.ReverseFind('/'));
    return path.Mid(cut + 1);
}

void sortById(std::vector<std::unique_ptr<TDataIndexEntry>>& list)
{
    std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a->Id < b->Id; });
}

TDataIndexEntry* findById(const std::vector<std::unique_ptr<TDataIndexEntry>>& list, std::int32_t id)
{
    auto it = std::lower_bound(list.begin(), list.end(), id, [](const auto& e, std::int32_t v) { return e->Id < v; });
    return it != list.end() && (*it)->Id == id ? it->get() : nullptr;
}

}  // namespace

TCompressedDB::TCompressedDB(TDwFileIO& owner) : TDB(owner)
{
    owner.SetStreamHandlers([this](std::unique_ptr<TStream> s) { return readHandler(std::move(s)); },
                            [this](std::unique_ptr<TStream> s) { return writeHandler(std::move(s)); });
}

TCompressedDB::~TCompressedDB()
{
    // Index entries give back their data entries' reference counts, so they go first.
    codeIndex_.Clear();
    dataIndex_.clear();
    Owner().SetStreamHandlers(nullptr, nullptr);
}

bool TCompressedDB::codeFits(std::int32_t cc) const
{
    return format_ != TContainerFormat::First || (cc >= INT16_MIN && cc <= INT16_MAX);
}

const std::filesystem::path& TCompressedDB::filePath()
{
    if (resolvedName_ != Owner().FileName() || resolvedPath_.empty()) {
        resolvedPath_ = nativeOf(Owner().FileName());
        resolvedName_ = Owner().FileName();
    }
    return resolvedPath_;
}

bool TCompressedDB::mayWrite() { return Owner().HoldsLock(); }

bool TCompressedDB::readHandler(std::unique_ptr<TStream> stream)
{
    TContainerHeader header;
    TLoadedIndex loaded = ReadContainerIndex(*stream, header);

    codeIndex_.Clear();
    dataIndex_.clear();
    format_ = header.format;
    tag_ = header.tag;
    endOfData_ = header.indexStart;
    dataIndex_.reserve(loaded.data.size());
    for (auto& d : loaded.data)
        dataIndex_.push_back(std::make_unique<TDataIndexEntry>(std::move(d)));
    for (const auto& c : loaded.codes)
        codeIndex_.Add(c.cc, std::make_unique<TCCIndexEntry>(c.cc, c.dataId));
    codeIndex_.Sort();
    sortById(dataIndex_);
    // Codes reach data by id, so of several entries with one id only the first can ever be read; the rest
    // are dropped rather than written back under ids of their own.
    dataIndex_.erase(std::unique(dataIndex_.begin(), dataIndex_.end(),
                                 [](const auto& a, const auto& b) { return a->Id == b->Id; }),
                     dataIndex_.end());
    mergeDuplicates(*stream);
    sortById(dataIndex_);
    link();
    Owner().SetModified(false);
    return true;
}

void TCompressedDB::mergeDuplicates(TStream& stream)
{
    std::stable_sort(dataIndex_.begin(), dataIndex_.end(), [](const auto& a, const auto& b) {
        return a->ItemCrc != b->ItemCrc ? a->ItemCrc < b->ItemCrc : a->ItemSize < b->ItemSize;
    });
    // Equal checksums and sizes only nominate; the items' bytes decide. Within a run of equal checksums and sizes
    // every item is held against all earlier distinct ones (by a hash of its bytes first), so neither the order of
    // the entries nor an unreadable record between two equal ones decides what is joined.
    using Read = std::optional<std::optional<std::string>>;  // none: unreadable; an empty inner: no data
    auto itemOf = [&](const TDataIndexEntry& e) -> Read {
        try {
            return ReadDataRecord(stream, e, endOfData_);
        } catch (const std::exception&) {
            return std::nullopt;
        }
    };
    std::unordered_map<std::int32_t, std::int32_t> remap;
    std::vector<std::unique_ptr<TDataIndexEntry>> kept;
    kept.reserve(dataIndex_.size());
    for (size_t first = 0; first < dataIndex_.size();) {
        size_t end = first + 1;
        while (end < dataIndex_.size() && dataIndex_[end]->ItemCrc == dataIndex_[first]->ItemCrc &&
               dataIndex_[end]->ItemSize == dataIndex_[first]->ItemSize)
            ++end;
        std::vector<std::pair<std::size_t, TDataIndexEntry*>> distinct;
        for (size_t k = first; k < end; ++k) {
            std::unique_ptr<TDataIndexEntry>& b = dataIndex_[k];
            const Read item = end - first > 1 ? itemOf(*b) : std::nullopt;
            if (!item) {
                kept.push_back(std::move(b));
                continue;
            }
            const std::size_t hash = *item ? std::hash<std::string>{}(**item) : 0;
            TDataIndexEntry* same = nullptr;
            for (const auto& [h, a] : distinct)
                if (h == hash && a->Id != b->Id && itemOf(*a) == item) {
                    same = a;
                    break;
                }
            if (!same) {
                distinct.emplace_back(hash, b.get());
                kept.push_back(std::move(b));
                continue;
            }
            remap[b->Id] = same->Id;
            if (!same->Description.EqualsNoCase(b->Description))
                same->Description = (same->Description + ", " + b->Description).Left(kDescriptionMax);
        }
        first = end;
    }
    dataIndex_ = std::move(kept);
    if (remap.empty())
        return;
    for (int n = 0; n < codeIndex_.NodeCount(); ++n) {
        for (const auto& e : codeIndex_.GetNode(n)->Entries()) {
            auto& entry = static_cast<TCCIndexEntry&>(*e);
            if (auto it = remap.find(entry.DataId); it != remap.end())
                entry.DataId = it->second;
        }
    }
}

void TCompressedDB::link()
{
    for (int n = 0; n < codeIndex_.NodeCount(); ++n) {
        for (const auto& e : codeIndex_.GetNode(n)->Entries()) {
            auto& entry = static_cast<TCCIndexEntry&>(*e);
            entry.SetData(findById(dataIndex_, entry.DataId));
        }
    }
}

bool TCompressedDB::writeHandler(std::unique_ptr<TStream> stream)
{
    writeIndex(*stream);
    return true;
}

void TCompressedDB::writeIndex(TStream& stream)
{
    const std::int64_t size = stream.Size();
    std::string old;
    if (size > 0) {
        old.resize(static_cast<size_t>(std::min<std::int64_t>(size, kHeaderSize)));
        stream.SetPosition(0);
        stream.ReadBuffer(old.data(), static_cast<std::int64_t>(old.size()));
    } else {
        endOfData_ = kHeaderSize;
    }
    // Records are read from the area below endOfData; an index written beyond the file's end would leave a hole.
    if (endOfData_ > std::max<std::int64_t>(size, kHeaderSize))
        throw EDwError(msg::kBadHeader);

    TContainerHeader h;
    h.format = format_;
    h.tag = tag_;
    h.indexStart = endOfData_;
    h.recordCount = codeIndex_.EntryCount();

    std::string index;
    if (format_ == TContainerFormat::First) {
        index.reserve(static_cast<size_t>(h.recordCount) * kIndexRecordSize);
        for (int n = 0; n < codeIndex_.NodeCount(); ++n) {
            for (const auto& e : codeIndex_.GetNode(n)->Entries()) {
                const auto& entry = static_cast<const TCCIndexEntry&>(*e);
                TDataIndexEntry none;
                none.Method = smCompressed;  // a synonym without an item reads back as one without data
                const TDataIndexEntry& d = entry.Data() ? *entry.Data() : none;
                index += EncodeFirstIndexRecord(entry.CC, entry.Syn, entry.Data() ? d.Id : entry.DataId, d);
            }
        }
        h.codeIndexStart = h.indexStart;
    } else {
        std::int32_t id = 0;
        for (auto& d : dataIndex_)
            d->Id = ++id;
        h.dataEntryCount = id;
        h.codeIndexStart = h.indexStart + kIndexRecordSize * static_cast<std::uint32_t>(id);
        for (const auto& d : dataIndex_)
            index += EncodeDataIndexRecord(*d);
        for (int n = 0; n < codeIndex_.NodeCount(); ++n) {
            for (const auto& e : codeIndex_.GetNode(n)->Entries()) {
                const auto& entry = static_cast<const TCCIndexEntry&>(*e);
                // Data ids were just renumbered: a code whose data is missing keeps none, never another item's.
                index += EncodeCodeRecord(entry.CC, entry.Syn, entry.Data() ? entry.Data()->Id : 0);
            }
        }
    }
    // Index first, then the cut, then the header that points at them, so an
    // interrupted write leaves the header at its old values for as long as possible.
    stream.SetPosition(endOfData_);
    stream.WriteBuffer(index);
    stream.SetSize(std::int64_t{endOfData_} + static_cast<std::int64_t>(index.size()));
    stream.SetPosition(0);
    stream.WriteBuffer(BuildHeader(old, h));
    if (auto* file = dynamic_cast<TFileStream*>(&stream))
        file->Flush();
}

int TCompressedDB::Insert(const CString& fileName, std::int32_t cc, int& syn)
{
    auto bytes = ReadWholeFile(nativeOf(fileName));
    if (!bytes)
        throw EFOpenError("Cannot open file \"" + fileName.ToUtf8() + "\". " + bytes.error().describe(),
                          bytes.error().errnoValue);
    return StoreRecord(-1, cc, syn, *bytes, nameWithoutFolder(fileName), 1, 9);
}

int TCompressedDB::StoreRecord(std::int32_t dataId, std::int32_t cc, int& syn, std::string_view item,
                               const CString& description, int minLevel, int maxLevel)
{
    if (item.size() > kMaxItemSize || !codeFits(cc) || !mayWrite())
        return -1;
    minLevel = std::max(minLevel, 0);
    maxLevel = std::min(maxLevel, 9);
    if (minLevel > maxLevel)
        maxLevel = minLevel;

    std::string best;
    int level = 0;
    if (minLevel != 0 && maxLevel != 0) {
        size_t bestSize = item.size();
        for (int l = minLevel; l <= maxLevel; ++l) {
            std::string packed = Deflate(item, l);
            if (packed.size() < bestSize) {
                bestSize = packed.size();
                best = std::move(packed);
                level = l;
            }
        }
    }
    const std::string_view stored = level > 0 ? std::string_view(best) : item;

    auto data = std::make_unique<TDataIndexEntry>();
    data->Id = dataId;
    data->Offset = endOfData_;
    data->ItemSize = static_cast<std::uint32_t>(item.size());
    data->StoredSize = static_cast<std::uint32_t>(stored.size());
    data->Description = description.Left(kDescriptionMax);
    data->Method = level > 0 ? smDeflated : smStored;
    data->ItemCrc = UpdateCRC32(0, item);
    data->StoredCrc = UpdateCRC32(0, stored);

    TFileStream file(nativeOf(Owner().FileName()), fmOpenReadWrite | fmShareExclusive);
    const std::uint32_t oldEnd = endOfData_;
    std::string record(4, '\0');
    for (int k = 0; k < 4; ++k)
        record[static_cast<size_t>(k)] = static_cast<char>((data->StoredSize >> (8 * k)) & 0xFF);
    record.append(stored);
    file.SetPosition(oldEnd);
    file.WriteBuffer(record);

    // Linked only once the record is in the file, and undone when the index cannot follow it.
    auto entry = std::make_unique<TCCIndexEntry>(cc, dataId);
    TCCIndexEntry* raw = entry.get();
    raw->SetData(data.get());
    TDataIndexEntry* rawData = data.get();
    dataIndex_.push_back(std::move(data));
    syn = codeIndex_.Insert(cc, syn, std::move(entry));
    endOfData_ = oldEnd + static_cast<std::uint32_t>(record.size());
    try {
        writeIndex(file);
    } catch (...) {
        codeIndex_.Delete(cc, raw->Syn);
        std::erase_if(dataIndex_, [rawData](const auto& d) { return d.get() == rawData; });
        endOfData_ = oldEnd;
        Owner().SetModified(true);
        throw;
    }
    Owner().SetModified(true);
    sortById(dataIndex_);
    return level;
}

std::unique_ptr<TStream> TCompressedDB::GetData(std::int32_t cc, int syn)
{
    TCCData* found = nullptr;
    if (!codeIndex_.Find(cc, syn, found) || !found)
        return nullptr;
    const TDataIndexEntry* data = static_cast<TCCIndexEntry*>(found)->Data();
    if (!data)
        return nullptr;
    TFileStream file(filePath(), fmOpenRead | fmShareDenyNone);
    auto item = ReadDataRecord(file, *data, endOfData_);
    if (!item)
        return nullptr;
    return std::make_unique<TMemoryStream>(std::move(*item));
}

bool TCompressedDB::GetDescription(std::int32_t cc, int syn, CString& s)
{
    TCCData* found = nullptr;
    if (!codeIndex_.Find(cc, syn, found) || !found)
        return false;
    const TDataIndexEntry* data = static_cast<TCCIndexEntry*>(found)->Data();
    if (!data)
        return false;
    s = data->Description;
    return true;
}

int TCompressedDB::ChangeCC(std::int32_t oldCC, int syn, std::int32_t newCC)
{
    if (!codeFits(newCC))
        return -1;
    const int result = codeIndex_.ChangeCC(oldCC, syn, newCC);
    Owner().SetModified(true);
    return result;
}

bool TCompressedDB::DeleteSyn(std::int32_t cc, int syn)
{
    if (!codeIndex_.Delete(cc, syn))
        return false;
    Owner().SetModified(true);
    return true;
}

bool TCompressedDB::ExchangeSyn(std::int32_t cc, int syn1, int syn2)
{
    if (!codeIndex_.Exchange(cc, syn1, syn2))
        return false;
    Owner().SetModified(true);
    return true;
}

bool TCompressedDB::MoveSyn(std::int32_t cc, int fromSyn, int toSyn)
{
    if (!codeIndex_.Move(cc, fromSyn, toSyn))
        return false;
    Owner().SetModified(true);
    return true;
}

bool TCompressedDB::Pack()
{
    if (!mayWrite())
        return false;
    const std::filesystem::path target = nativeOf(Owner().FileName());
    std::filesystem::path temp = target;
    temp += ".tmp";

    // Everything is built in the new file first; memory and the old file change only once it stands.
    std::vector<std::unique_ptr<TDataIndexEntry>> kept;
    std::vector<std::unique_ptr<TDataIndexEntry>> dropped;
    std::vector<std::uint32_t> oldOffsets;
    for (auto& d : dataIndex_)
        (d->RefCount > 0 ? kept : dropped).push_back(std::move(d));
    dataIndex_.clear();
    for (const auto& d : kept)
        oldOffsets.push_back(d->Offset);
    const std::uint32_t oldEnd = endOfData_;
    auto restore = [&] {
        for (size_t k = 0; k < kept.size(); ++k)
            kept[k]->Offset = oldOffsets[k];
        dataIndex_.clear();
        for (auto& d : kept)
            dataIndex_.push_back(std::move(d));
        for (auto& d : dropped)
            dataIndex_.push_back(std::move(d));
        sortById(dataIndex_);
        endOfData_ = oldEnd;
    };
    try {
        TFileStream source(target, fmOpenRead | fmShareDenyNone);
        std::string header(kHeaderSize, '\0');
        const std::int64_t got = source.Read(header.data(), kHeaderSize);
        header.resize(static_cast<size_t>(std::max<std::int64_t>(got, 0)));
        {
            TFileStream out(temp, fmCreate);
            out.WriteBuffer(BuildHeader(header, TContainerHeader{format_, tag_}));
            std::vector<std::uint32_t> newOffsets;
            std::uint64_t pos = kHeaderSize;
            for (const auto& d : kept) {
                const std::string bytes = ReadStoredBytes(source, *d, oldEnd);
                if (pos + 4 + bytes.size() > UINT32_MAX)
                    throw EDwError(msg::kStoredLen);
                newOffsets.push_back(static_cast<std::uint32_t>(pos));
                std::string record(4, '\0');
                for (int k = 0; k < 4; ++k)
                    record[static_cast<size_t>(k)] = static_cast<char>((d->StoredSize >> (8 * k)) & 0xFF);
                out.WriteBuffer(record);
                out.WriteBuffer(bytes);
                pos += 4 + bytes.size();
            }
            for (size_t k = 0; k < kept.size(); ++k)
                kept[k]->Offset = newOffsets[k];
            dataIndex_.clear();
            for (auto& d : kept)
                dataIndex_.push_back(std::move(d));
            kept.clear();
            endOfData_ = static_cast<std::uint32_t>(pos);
            writeIndex(out);
        }
        std::filesystem::rename(temp, target);
    } catch (...) {
        // dataIndex_ may already hold the kept entries with new offsets; put the old state back.
        if (kept.empty() && !dataIndex_.empty()) {
            for (auto& d : dataIndex_)
                kept.push_back(std::move(d));
            dataIndex_.clear();
        }
        restore();
        std::error_code ignored;
        std::filesystem::remove(temp, ignored);
        throw;
    }
    Owner().SetModified(true);
    return true;
}

}  // namespace vesk::glarvin
