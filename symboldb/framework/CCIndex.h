#pragma once
// The in-memory index of the record stores: one TCCNode per concept code,
// sorted by code, each holding its synonym entries in order (synonym numbers
// run 1..n). A node that loses its last entry is removed.

#include <cstdint>
#include <memory>
#include <vector>

#include "symboldb/framework/TextFile.h"

namespace vesk {
class TStream;
}

namespace vesk::glarvin {

class TIntegerList;

class TCCData {
public:
    TCCData(std::int32_t cc = 0) : CC(cc) {}
    virtual ~TCCData() = default;
    virtual void WriteToText(TTextFile& file) const {}
    virtual void WriteToStream(TStream& stream) const = 0;

    std::int32_t CC = 0;
    std::int32_t Syn = 0;
};

class TCCNode {
public:
    explicit TCCNode(std::int32_t cc) : CC(cc) {}

    int Count() const { return static_cast<int>(entries_.size()); }
    // Entry Syn when it is in 1..Count, else the first one.
    TCCData* GetEntry(int syn) const;
    int Add(std::unique_ptr<TCCData> entry);
    // Inserts before position syn; false (and the entry handed back) when syn is out of range.
    bool Insert(std::unique_ptr<TCCData>& entry, int syn);
    bool Delete(int syn);
    std::unique_ptr<TCCData> Remove(int syn);
    bool Exchange(int syn1, int syn2);
    bool Move(int from, int to);
    void WriteAllText(TTextFile& file) const;
    void WriteAllStream(TStream& stream) const;
    const std::vector<std::unique_ptr<TCCData>>& Entries() const { return entries_; }

    std::int32_t CC;

private:
    void renumber();
    std::vector<std::unique_ptr<TCCData>> entries_;
};

class TCCNodeList {
public:
    TCCNodeList() = default;
    TCCNodeList(const TCCNodeList&) = delete;
    TCCNodeList& operator=(const TCCNodeList&) = delete;

    TCCNode* FindNode(std::int32_t cc);
    // Into the code's node (made when missing) before syn, or appended; answers the entry's synonym number.
    int Insert(std::int32_t cc, int syn, std::unique_ptr<TCCData> entry);
    int Add(std::int32_t cc, std::unique_ptr<TCCData> entry) { return Insert(cc, -1, std::move(entry)); }
    // True when the code exists; entry is its GetEntry(syn).
    bool Find(std::int32_t cc, int syn, TCCData*& entry);
    int SynCount(std::int32_t cc);
    // Moves entry syn of oldCC to the end of newCC. 0 when nothing was to move, -1 when
    // syn is out of range, else the new synonym number.
    int ChangeCC(std::int32_t oldCC, int syn, std::int32_t newCC);
    bool Exchange(std::int32_t cc, int syn1, int syn2);
    bool Move(std::int32_t cc, int from, int to);
    bool Delete(std::int32_t cc, int syn);
    void WriteToText(TTextFile& file) const;
    void WriteToStream(TStream& stream) const;
    void Clear();
    void Sort();

    void GetCCList(TIntegerList& list) const;
    std::unique_ptr<TIntegerList> CreateCCList() const;
    int NodeCount() const { return static_cast<int>(nodes_.size()); }
    TCCNode* GetNode(int index) const { return nodes_[static_cast<size_t>(index)].get(); }
    // Synonyms over all codes.
    int EntryCount() const;

private:
    // Binary search: true on a hit; pos is the hit or the place to insert.
    bool search(std::int32_t cc, std::size_t& pos) const;
    void removeNodeIfEmpty(TCCNode* node);

    std::vector<std::unique_ptr<TCCNode>> nodes_;
    TCCNode* cache_ = nullptr;
};

}  // namespace vesk::glarvin
