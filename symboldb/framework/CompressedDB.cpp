#include "symboldb/framework/CompressedDB.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>

#include "platform/base/AtomicSaveFile.h"
#include "platform/base/Exceptions.h"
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

void sortById(std::vector<std::unique_ptr<TDataIndexEntry>>& list)
{
    const auto byId = [](const auto& a, const auto& b) { return a->Id < b->Id; };
    // A container's data index is mostly read in id order already.
    if (!std::is_sorted(list.begin(), list.end(), byId))
        std::stable_sort(list.begin(), list.end(), byId);
}

TDataIndexEntry* findById(const std::vector<std::unique_ptr<TDataIndexEntry>>& list, std::int32_t id)
{
    auto it = std::lower_bound(list.begin(), list.end(), id, [](const auto& e, std::int32_t v) { return e->Id < v; });
    return it != list.end() && (*it)->Id == id ? it->get() : nullptr;
}

// The record area as the store sees it: the file's bytes up to where its
// records end, then the records stored since the last save, still in memory.
// Read only.
class TRecordArea : public TStream {
public:
    TRecordArea(TStream* file, std::uint32_t diskEnd, const std::string& pending)
        : file_(file), diskEnd_(diskEnd), pending_(pending)
    {
    }
    std::int64_t Read(void* buffer, std::int64_t count) override
    {
        auto* out = static_cast<char*>(buffer);
        std::int64_t done = 0;
        while (done < count) {
            std::int64_t n = 0;
            if (pos_ < diskEnd_) {
                if (!file_)
                    break;
                file_->SetPosition(pos_);
                n = file_->Read(out + done, std::min<std::int64_t>(count - done, diskEnd_ - pos_));
            } else {
                const std::int64_t at = pos_ - diskEnd_;
                n = std::min<std::int64_t>(count - done, static_cast<std::int64_t>(pending_.size()) - at);
                if (n > 0)
                    std::memcpy(out + done, pending_.data() + at, static_cast<size_t>(n));
            }
            if (n <= 0)
                break;
            pos_ += n;
            done += n;
        }
        return done;
    }
    std::int64_t Write(const void*, std::int64_t) override { throw EWriteError("write: the record area is read only"); }
    std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) override
    {
        const std::int64_t base = origin == TSeekOrigin::soBeginning ? 0 : origin == TSeekOrigin::soCurrent ? pos_ : Size();
        if (base + offset < 0)
            throw EStreamError("seek: before the start");
        return pos_ = base + offset;
    }
    std::int64_t Size() const override { return std::int64_t{diskEnd_} + static_cast<std::int64_t>(pending_.size()); }
    void SetSize(std::int64_t) override { throw EWriteError("ftruncate: the record area is read only"); }

private:
    TStream* file_;
    std::int64_t diskEnd_;
    const std::string& pending_;
    std::int64_t pos_ = 0;
};

// The records of a container read through a window of the file's bytes, so
// that many small records read in file order cost a few reads of the file
// rather than two system calls and a copy each.
class TRecordWindow {
public:
    explicit TRecordWindow(TStream& source) : source_(source) {}

    // A record's stored bytes, checked as ReadStoredBytes checks them; valid until the next call.
    std::string_view StoredBytes(const TDataIndexEntry& e, std::uint64_t endOfData)
    {
        CheckStoredRange(e, endOfData);
        return StoredBytesOf(view(e.Offset, std::size_t{e.StoredSize} + 4), e);
    }

private:
    std::string_view view(std::int64_t at, std::size_t count)
    {
        const auto end = [this] { return start_ + static_cast<std::int64_t>(window_.size()); };
        if (at < start_ || at + static_cast<std::int64_t>(count) > end()) {
            // The window grows while the reads go forward and starts small again after a jump back, so that
            // a few scattered records are not paid for with large reads.
            span_ = at >= end() ? std::min<std::size_t>(span_ * 2, kWindow) : kFirstWindow;
            window_.resize(std::max(span_, count));
            source_.SetPosition(at);
            const std::int64_t n = source_.Read(window_.data(), static_cast<std::int64_t>(window_.size()));
            window_.resize(static_cast<std::size_t>(std::max<std::int64_t>(n, 0)));
            start_ = at;
        }
        const auto from = static_cast<std::size_t>(at - start_);
        return std::string_view(window_).substr(from, std::min(count, window_.size() - from));
    }

    static constexpr std::size_t kFirstWindow = 4096;
    static constexpr std::size_t kWindow = 256 * 1024;
    TStream& source_;
    std::int64_t start_ = 0;
    std::size_t span_ = kFirstWindow / 2;
    std::string window_;
};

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
    diskEnd_ = endOfData_;
    pending_.clear();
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
    // Records with the same method and the same stored bytes read back alike, so they are matched on the stored
    // bytes and only an item whose stored bytes match none is inflated: a container full of copies of a few
    // pictures then loads without inflating every copy.
    TRecordWindow records(stream);
    // What ReadDataRecord makes of the stored bytes; none when it is unreadable.
    using Read = std::optional<std::optional<std::string>>;  // none: unreadable; an empty inner: no data
    auto itemFrom = [](const TDataIndexEntry& e, std::string_view stored) -> Read {
        try {
            return DecodeStoredBytes(e, stored);
        } catch (const std::exception&) {
            return std::nullopt;
        }
    };
    struct Distinct {
        TDataIndexEntry* entry;
        std::size_t storedHash;
        std::size_t itemHash;
        std::optional<std::string> stored;  // kept while the run's budget lasts, else read again
    };
    constexpr std::size_t kKeptStoredBudget = 8u << 20;
    std::vector<std::pair<std::int32_t, std::int32_t>> remap;  // joined id, the id it joined
    std::vector<std::unique_ptr<TDataIndexEntry>> kept;
    kept.reserve(dataIndex_.size());
    for (size_t first = 0; first < dataIndex_.size();) {
        size_t end = first + 1;
        while (end < dataIndex_.size() && dataIndex_[end]->ItemCrc == dataIndex_[first]->ItemCrc &&
               dataIndex_[end]->ItemSize == dataIndex_[first]->ItemSize)
            ++end;
        std::vector<Distinct> distinct;
        std::size_t keptStored = 0;
        for (size_t k = first; k < end; ++k) {
            std::unique_ptr<TDataIndexEntry>& b = dataIndex_[k];
            // A record without data has no bytes to read; an unknown method cannot be read at all.
            const bool known = b->Method == smStored || b->Method == smDeflated || b->Method == smCompressed;
            std::string_view stored;
            bool ok = end - first > 1 && known;
            if (ok && b->Method != smCompressed) {
                try {
                    stored = records.StoredBytes(*b, endOfData_);
                } catch (const std::exception&) {
                    ok = false;
                }
            }
            if (!ok) {
                kept.push_back(std::move(b));
                continue;
            }
            const std::size_t storedHash = std::hash<std::string_view>{}(stored);
            // A distinct item's bytes when they were not kept are read past the window, so that the view stays.
            auto storedOf = [&](const Distinct& a) -> std::optional<std::string> {
                try {
                    return ReadStoredBytes(stream, *a.entry, endOfData_);
                } catch (const std::exception&) {
                    return std::nullopt;
                }
            };
            auto sameStored = [&](const Distinct& a) {
                if (a.stored)
                    return *a.stored == stored;
                const auto bytes = storedOf(a);
                return bytes && *bytes == stored;
            };
            auto itemOf = [&](const Distinct& a) -> Read {
                if (a.stored)
                    return itemFrom(*a.entry, *a.stored);
                const auto bytes = storedOf(a);
                return bytes ? itemFrom(*a.entry, *bytes) : std::nullopt;
            };
            TDataIndexEntry* same = nullptr;
            for (const Distinct& a : distinct)
                if (a.entry->Method == b->Method && a.storedHash == storedHash && a.entry->Id != b->Id && sameStored(a)) {
                    same = a.entry;
                    break;
                }
            std::size_t itemHash = 0;
            if (!same) {
                const Read item = itemFrom(*b, stored);
                if (!item) {
                    kept.push_back(std::move(b));
                    continue;
                }
                itemHash = *item ? std::hash<std::string>{}(**item) : 0;
                for (const Distinct& a : distinct)
                    if (a.itemHash == itemHash && a.entry->Id != b->Id && itemOf(a) == item) {
                        same = a.entry;
                        break;
                    }
            }
            if (!same) {
                Distinct d{b.get(), storedHash, itemHash, std::nullopt};
                if (keptStored + stored.size() <= kKeptStoredBudget) {
                    keptStored += stored.size();
                    d.stored = std::string(stored);
                }
                distinct.push_back(std::move(d));
                kept.push_back(std::move(b));
                continue;
            }
            remap.emplace_back(b->Id, same->Id);
            if (same->Description != b->Description && !same->Description.EqualsNoCase(b->Description))
                same->Description = (same->Description + ", " + b->Description).Left(kDescriptionMax);
        }
        first = end;
    }
    dataIndex_ = std::move(kept);
    if (remap.empty())
        return;
    // Ids are unique here, so each joined id is in the list once.
    std::sort(remap.begin(), remap.end());
    for (int n = 0; n < codeIndex_.NodeCount(); ++n) {
        for (const auto& e : codeIndex_.GetNode(n)->Entries()) {
            auto& entry = static_cast<TCCIndexEntry&>(*e);
            const auto it = std::lower_bound(remap.begin(), remap.end(), std::pair(entry.DataId, INT32_MIN));
            if (it != remap.end() && it->first == entry.DataId)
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
    // The stream is the file as it is now (empty when there is none yet): its
    // header and records go into the new file.
    const std::int64_t size = stream->Size();
    std::string old;
    if (size > 0) {
        old.resize(static_cast<size_t>(std::min<std::int64_t>(size, kHeaderSize)));
        stream->SetPosition(0);
        stream->ReadBuffer(old.data(), static_cast<std::int64_t>(old.size()));
    } else {
        diskEnd_ = endOfData_ = kHeaderSize;
        pending_.clear();
    }
    // The records below diskEnd are copied from the file; a file that lost them cannot give them.
    if (diskEnd_ > std::max<std::int64_t>(size, kHeaderSize))
        throw EDwError(msg::kBadHeader);
    TContainerHeader h;
    const std::string index = buildIndex(h);
    TRecordArea records(stream.get(), diskEnd_, pending_);
    writeWhole(BuildHeader(old, h), [&](CFile& out) {
        // In pieces, so that a large container is never read into memory whole.
        std::string piece;
        records.SetPosition(kHeaderSize);
        for (std::uint32_t at = kHeaderSize; at < endOfData_;) {
            piece.resize(std::min<std::uint32_t>(endOfData_ - at, 1u << 20));
            records.ReadBuffer(piece.data(), static_cast<std::int64_t>(piece.size()));
            out.Write(piece.data(), static_cast<unsigned>(piece.size()));
            at += static_cast<std::uint32_t>(piece.size());
        }
    }, index);
    diskEnd_ = endOfData_;
    pending_.clear();
    return true;
}

std::string TCompressedDB::buildIndex(TContainerHeader& h)
{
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
    return index;
}

void TCompressedDB::writeWhole(std::string_view header, const std::function<void(CFile&)>& writeRecords,
                               std::string_view index)
{
    CAtomicSaveFile out;
    CFileException error;
    if (!out.OpenNative(filePath(), CFile::modeWrite, &error))
        throw EFOpenError("Cannot create file \"" + filePath().string() + "\". " + std::strerror(error.m_lOsError),
                          error.m_lOsError);
    try {
        out.Write(header.data(), static_cast<unsigned>(header.size()));
        writeRecords(out);
        out.Write(index.data(), static_cast<unsigned>(index.size()));
        out.Close();
    } catch (const CFileException& e) {
        out.Abort();
        throw EWriteError("write \"" + filePath().string() + "\": " + std::strerror(e.m_lOsError));
    }
}

int TCompressedDB::Insert(const CString& fileName, std::int32_t cc, int& syn)
{
    auto bytes = ReadWholeFile(nativeOf(fileName));
    if (!bytes)
        throw EFOpenError("Cannot open file \"" + fileName.ToUtf8() + "\". " + bytes.error().describe(),
                          bytes.error().errnoValue);
    return StoreRecord(-1, cc, syn, *bytes, vesk::NameOfPath(fileName), 1, 9);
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

    std::string record(4, '\0');
    for (int k = 0; k < 4; ++k)
        record[static_cast<size_t>(k)] = static_cast<char>((data->StoredSize >> (8 * k)) & 0xFF);
    record.append(stored);
    // Offsets are 32 bits wide: a record that would end beyond them cannot be stored.
    if (std::uint64_t{endOfData_} + record.size() > UINT32_MAX)
        return -1;
    // The record waits in memory for the next save, which writes it with the
    // index that points at it; until then the file stays whole as it was.
    pending_ += record;
    endOfData_ += static_cast<std::uint32_t>(record.size());

    auto entry = std::make_unique<TCCIndexEntry>(cc, dataId);
    entry->SetData(data.get());
    // Behind the entries of the same id, where sorting would put it.
    const auto at = std::upper_bound(dataIndex_.begin(), dataIndex_.end(), data->Id,
                                     [](std::int32_t id, const auto& e) { return id < e->Id; });
    dataIndex_.insert(at, std::move(data));
    syn = codeIndex_.Insert(cc, syn, std::move(entry));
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
    // A record stored since the last save is read from memory, without opening the file.
    std::unique_ptr<TFileStream> file;
    if (data->Offset < diskEnd_)
        file = std::make_unique<TFileStream>(filePath(), fmOpenRead | fmShareDenyNone);
    TRecordArea area(file.get(), diskEnd_, pending_);
    auto item = ReadDataRecord(area, *data, endOfData_);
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
    TFileStream source(filePath(), fmOpenRead | fmShareDenyNone);
    std::string header(kHeaderSize, '\0');
    const std::int64_t got = source.Read(header.data(), kHeaderSize);
    header.resize(static_cast<size_t>(std::max<std::int64_t>(got, 0)));
    TRecordArea area(&source, diskEnd_, pending_);

    // The new file is written whole beside the old one; memory changes only once it stands.
    std::vector<std::unique_ptr<TDataIndexEntry>> kept;
    std::vector<std::unique_ptr<TDataIndexEntry>> dropped;
    for (auto& d : dataIndex_)
        (d->RefCount > 0 ? kept : dropped).push_back(std::move(d));
    dataIndex_.clear();
    std::vector<std::uint32_t> oldOffsets;
    for (const auto& d : kept)
        oldOffsets.push_back(d->Offset);
    const std::uint32_t oldEnd = endOfData_;
    try {
        std::uint64_t pos = kHeaderSize;
        for (auto& d : kept) {
            if (pos + 4 + d->StoredSize > UINT32_MAX)
                throw EDwError(msg::kStoredLen);
            d->Offset = static_cast<std::uint32_t>(pos);
            pos += 4 + d->StoredSize;
            dataIndex_.push_back(std::move(d));
        }
        kept.clear();
        endOfData_ = static_cast<std::uint32_t>(pos);
        TContainerHeader h;
        const std::string index = buildIndex(h);
        // The kept records, one behind the other, read from where they lie now.
        writeWhole(BuildHeader(header, h), [&](CFile& out) {
            for (size_t k = 0; k < dataIndex_.size(); ++k) {
                TDataIndexEntry where = *dataIndex_[k];
                where.Offset = oldOffsets[k];
                const std::string bytes = ReadStoredBytes(area, where, oldEnd);
                std::string record(4, '\0');
                for (int b = 0; b < 4; ++b)
                    record[static_cast<size_t>(b)] = static_cast<char>((where.StoredSize >> (8 * b)) & 0xFF);
                out.Write(record.data(), 4);
                out.Write(bytes.data(), static_cast<unsigned>(bytes.size()));
            }
        }, index);
    } catch (...) {
        // Put back the entries and offsets the old file still has: the kept
        // entries moved so far, then the rest, are in their first order.
        std::vector<std::unique_ptr<TDataIndexEntry>> back;
        for (auto& d : dataIndex_)
            back.push_back(std::move(d));
        for (auto& d : kept)
            if (d)
                back.push_back(std::move(d));
        for (size_t k = 0; k < back.size(); ++k)
            back[k]->Offset = oldOffsets[k];
        dataIndex_ = std::move(back);
        for (auto& d : dropped)
            dataIndex_.push_back(std::move(d));
        sortById(dataIndex_);
        endOfData_ = oldEnd;
        throw;
    }
    diskEnd_ = endOfData_;
    pending_.clear();
    Owner().SetModified(true);
    return true;
}

}  // namespace vesk::glarvin
