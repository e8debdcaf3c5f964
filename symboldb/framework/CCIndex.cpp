/*
 * Keeps entries grouped by code in nodes that stay sorted for binary search, each node numbering
 * its entries from 1 by position. Calls on the list go through FindNode, which remembers the last
 * node it found, and then act on that node. Calls that shift entries rewrite the stored numbers,
 * so Syn follows the position. Nodes and entries are held by unique_ptr, so a raw pointer to one
 * survives growth or sorting of the vectors, but not removal of what it points at.
 */
#include "symboldb/framework/CCIndex.h"

#include <algorithm>

#include "symboldb/framework/IntegerList.h"

namespace vesk::glarvin {

// Synonym numbers start at 1 and vector indexes at 0, hence the shift by one. Numbers such as 0 or
// -1 fall through to the first entry, so a caller can't tell from the result that its number was
// out of range.
TCCData* TCCNode::GetEntry(int syn) const
{
    if (entries_.empty())
        return nullptr;
    if (syn >= 1 && syn <= Count())
        return entries_[static_cast<size_t>(syn - 1)].get();
    return entries_.front().get();
}

void TCCNode::renumber()
{
    for (size_t i = 0; i < entries_.size(); ++i) {
        entries_[i]->Syn = static_cast<std::int32_t>(i + 1);
        entries_[i]->CC = CC;
    }
}

// Only the new last entry needs a number, so the others are not renumbered.
int TCCNode::Add(std::unique_ptr<TCCData> entry)
{
    entry->CC = CC;
    entries_.push_back(std::move(entry));
    entries_.back()->Syn = Count();
    return Count();
}

// The entry is taken by reference and moved from only after the range check, so a refused entry
// still belongs to the caller. Count() + 1 is refused too; appending is the work of Add.
bool TCCNode::Insert(std::unique_ptr<TCCData>& entry, int syn)
{
    if (syn < 1 || syn > Count())
        return false;
    entries_.insert(entries_.begin() + (syn - 1), std::move(entry));
    renumber();
    return true;
}

bool TCCNode::Delete(int syn) { return Remove(syn) != nullptr; }

std::unique_ptr<TCCData> TCCNode::Remove(int syn)
{
    if (syn < 1 || syn > Count())
        return nullptr;
    auto out = std::move(entries_[static_cast<size_t>(syn - 1)]);
    entries_.erase(entries_.begin() + (syn - 1));
    renumber();
    return out;
}

bool TCCNode::Exchange(int syn1, int syn2)
{
    if (syn1 < 1 || syn1 > Count() || syn2 < 1 || syn2 > Count())
        return false;
    std::swap(entries_[static_cast<size_t>(syn1 - 1)], entries_[static_cast<size_t>(syn2 - 1)]);
    renumber();
    return true;
}

bool TCCNode::Move(int from, int to)
{
    if (from < 1 || from > Count() || to < 1 || to > Count())
        return false;
    auto e = std::move(entries_[static_cast<size_t>(from - 1)]);
    entries_.erase(entries_.begin() + (from - 1));
    // The erase has already closed the gap, so the entry ends up exactly at number to. With A B C,
    // from 1 and to 3, the erase leaves B C and inserting at index 2 gives B C A. As to is at most
    // the old count, the index never passes the new end.
    entries_.insert(entries_.begin() + (to - 1), std::move(e));
    renumber();
    return true;
}

void TCCNode::WriteAllText(TTextFile& file) const
{
    for (const auto& e : entries_)
        e->WriteToText(file);
}

void TCCNode::WriteAllStream(TStream& stream) const
{
    for (const auto& e : entries_)
        e->WriteToStream(stream);
}

// Needs nodes_ in ascending order of CC. With codes 10, 20, 30 and cc 25, middle 1 moves low to 2,
// middle 2 moves high to 1, and pos is 2, the place between 20 and 30.
bool TCCNodeList::search(std::int32_t cc, std::size_t& pos) const
{
    std::ptrdiff_t low = 0;
    std::ptrdiff_t high = static_cast<std::ptrdiff_t>(nodes_.size()) - 1;
    bool found = false;
    while (low <= high) {
        const std::ptrdiff_t middle = (low + high) / 2;
        if (nodes_[static_cast<size_t>(middle)]->CC < cc) {
            low = middle + 1;
        } else {
            high = middle - 1;
            if (nodes_[static_cast<size_t>(middle)]->CC == cc) {
                found = true;
                // high is already middle - 1, so setting low to middle ends the loop with pos on
                // the hit.
                low = middle;
            }
        }
    }
    pos = static_cast<std::size_t>(low);
    return found;
}

// Repeated calls for the same code skip the search. A miss leaves the remembered node as it was.
TCCNode* TCCNodeList::FindNode(std::int32_t cc)
{
    if (cache_ && cache_->CC == cc)
        return cache_;
    std::size_t pos = 0;
    if (!search(cc, pos))
        return nullptr;
    cache_ = nodes_[pos].get();
    return cache_;
}

int TCCNodeList::Insert(std::int32_t cc, int syn, std::unique_ptr<TCCData> entry)
{
    TCCNode* node = FindNode(cc);
    if (!node) {
        std::size_t pos = 0;
        // FindNode doesn't hand out the position on a miss, so the search runs again for the place
        // that keeps the nodes sorted.
        search(cc, pos);
        node = nodes_.insert(nodes_.begin() + static_cast<std::ptrdiff_t>(pos), std::make_unique<TCCNode>(cc))->get();
        cache_ = node;
    }
    entry->CC = cc;
    // Taken before the entry is moved into the node; the object itself stays put, so its Syn can
    // be read afterwards.
    TCCData* raw = entry.get();
    // A new node is empty and refuses any syn, so its first entry arrives through Add. The -1
    // passed by the list's own Add takes the same way.
    if (!node->Insert(entry, syn))
        node->Add(std::move(entry));
    return raw->Syn;
}

// An existing code gives true even when syn is out of range, with entry then set to the first
// synonym. For a missing code entry is left untouched.
bool TCCNodeList::Find(std::int32_t cc, int syn, TCCData*& entry)
{
    TCCNode* node = FindNode(cc);
    if (!node)
        return false;
    entry = node->GetEntry(syn);
    return true;
}

int TCCNodeList::SynCount(std::int32_t cc)
{
    TCCNode* node = FindNode(cc);
    return node ? node->Count() : 0;
}

void TCCNodeList::removeNodeIfEmpty(TCCNode* node)
{
    if (!node || node->Count() > 0)
        return;
    // The remembered pointer must go before the node is destroyed, or the next FindNode would read
    // freed memory.
    if (cache_ == node)
        cache_ = nullptr;
    std::erase_if(nodes_, [node](const auto& n) { return n.get() == node; });
}

int TCCNodeList::ChangeCC(std::int32_t oldCC, int syn, std::int32_t newCC)
{
    if (newCC == oldCC)
        return 0;
    TCCNode* node = FindNode(oldCC);
    if (!node)
        return 0;
    // A synonym that does not exist is not moved: taking another one would surprise the caller.
    if (syn < 1 || syn > node->Count())
        return -1;
    auto entry = node->Remove(syn);
    // The old node may be destroyed here, so node must not be used after this call. The entry is
    // safe from that, as the local variable owns it.
    removeNodeIfEmpty(node);
    return Add(newCC, std::move(entry));
}

// Equal numbers give false here, although the node's own Exchange would accept them.
bool TCCNodeList::Exchange(std::int32_t cc, int syn1, int syn2)
{
    TCCNode* node = FindNode(cc);
    return node && syn1 != syn2 && node->Exchange(syn1, syn2);
}

bool TCCNodeList::Move(std::int32_t cc, int from, int to)
{
    TCCNode* node = FindNode(cc);
    return node && from != to && node->Move(from, to);
}

bool TCCNodeList::Delete(std::int32_t cc, int syn)
{
    TCCNode* node = syn > 0 ? FindNode(cc) : nullptr;
    if (!node || !node->Delete(syn))
        return false;
    removeNodeIfEmpty(node);
    return true;
}

void TCCNodeList::WriteToText(TTextFile& file) const
{
    for (const auto& n : nodes_)
        n->WriteAllText(file);
}

void TCCNodeList::WriteToStream(TStream& stream) const
{
    for (const auto& n : nodes_)
        n->WriteAllStream(stream);
}

void TCCNodeList::Clear()
{
    cache_ = nullptr;
    nodes_.clear();
}

void TCCNodeList::Sort()
{
    std::stable_sort(nodes_.begin(), nodes_.end(), [](const auto& a, const auto& b) { return a->CC < b->CC; });
}

// Appends to list without emptying it first; the codes come in node order.
void TCCNodeList::GetCCList(TIntegerList& list) const
{
    for (const auto& n : nodes_)
        list.Add(n->CC);
}

std::unique_ptr<TIntegerList> TCCNodeList::CreateCCList() const
{
    auto list = std::make_unique<TIntegerList>();
    GetCCList(*list);
    return list;
}

int TCCNodeList::EntryCount() const
{
    int n = 0;
    for (const auto& node : nodes_)
        n += node->Count();
    return n;
}

}  // namespace vesk::glarvin
