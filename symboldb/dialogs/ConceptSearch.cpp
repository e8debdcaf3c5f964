/*
 * Finds concept names in the whole category database and shows a hit by selecting its category in
 * the tree and its line in the list box. TSearchData keeps the place between calls to FindNext:
 * name, concept, category and line. FindNext steps through sorted names with advanceName and
 * through the categories of a concept with nextCategory. It reads the list right after selecting a
 * category, so the view's handler must have filled it by then. The smaller functions also serve
 * typed text and search by concept.
 */
#include "symboldb/dialogs/ConceptSearch.h"

#include <algorithm>
#include <cctype>

#include "platform/components/Beep.h"
#include "platform/components/ListBox.h"
#include "platform/ui/WinApp.h"
#include "symboldb/dialogs/CatView.h"

namespace vesk::glarvin {

namespace {

// Windows-1252 letters and digits, accented letters included.
bool isAlnum(char c)
{
    const auto u = static_cast<unsigned char>(c);
    // The cast to unsigned char above matters: isalnum is undefined for the negative values
    // accented letters have in a signed char.
    if (std::isalnum(u))
        return true;
    // From 0xC0 up this code page holds letters, except for the multiplication sign at 0xD7 and
    // the division sign at 0xF7.
    return (u >= 0xC0 && u != 0xD7 && u != 0xF7) || u == 0x8A || u == 0x8C || u == 0x8E || u == 0x9A ||
           u == 0x9C || u == 0x9E || u == 0x9F || u == 0xAA || u == 0xB5 || u == 0xBA;
}

// Gives null for an index outside the list, -1 included, so the result of ItemIndex can be passed
// in unchecked.
TCcRec* recOf(const TListBox& list, int index)
{
    return index >= 0 && index < list.Count() ? dynamic_cast<TCcRec*>(list.Objects(index)) : nullptr;
}

}  // namespace

void TSearchData::Reset()
{
    Text.Empty();
    // -1 stands before the first name, so the next step forward lands on name 0 and the next step
    // back on the last one. The options CaseSensitive, WholeWord and Forward are left as they are.
    NamePos = -1;
    NameIndex = 1;
    Cc = 0;
    Category = nullptr;
    FoundIndex = -1;
    PendingIndex = -1;
    FirstOnly = false;
}

void TSearchData::SetText(const CString& text)
{
    Reset();
    Text = text;
    LowerText = text.Lower();
    TextLen = text.GetLength();
}

void TSearchData::SetCaseSensitive(bool value)
{
    if (value == CaseSensitive)
        return;
    CaseSensitive = value;
    // The copy is needed: SetText takes a reference and Reset empties Text before it is read.
    SetText(CString(Text));
}

// Does not change the case of itemText; for a search that ignores case the caller passes
// lower-case text. An empty search text matches nothing.
bool TSearchData::MatchText(const CString& itemText) const
{
    const CString wanted = GetSearchText();
    if (wanted.IsEmpty())
        return false;
    const std::string& s = itemText.str();
    // A hit inside a word does not end a whole-word search; it goes on one byte further. For "bal"
    // in "voetbal bal" the hit at 4 follows a letter and fails, and the one at 8 is taken.
    for (size_t p = s.find(wanted.str()); p != std::string::npos; p = s.find(wanted.str(), p + 1)) {
        if (!WholeWord)
            return true;
        const bool startOk = p == 0 || !isAlnum(s[p - 1]);
        const size_t after = p + wanted.str().size();
        const bool endOk = after >= s.size() || !isAlnum(s[after]);
        if (startOk && endOk)
            return true;
    }
    return false;
}

void SelectListIndex(TListBox& list, int index)
{
    if (list.MultiSelect)
        for (int i = 0; i < list.Count(); ++i)
            list.SetSelected(i, false);
    // An index past the end becomes the last line. On an empty list that gives -1, which means no
    // selection.
    if (index >= list.Count())
        index = list.Count() - 1;
    list.SetItemIndex(index);
    if (index >= 0) {
        list.SetTopIndex(index);
        if (list.MultiSelect)
            list.SetSelected(index, true);
    }
}

// Selects the first line not less than text and returns its index, or -1 for an empty list. The
// list must be sorted by CompareItems, or the halving goes astray. With appel, bal, kat and the
// text "boek", bal is less, so lo becomes 2; kat is not, so hi becomes 2 and kat is selected.
int IncrementalFind(TListBox& list, const CString& text, std::int32_t& cc)
{
    int pos = 0;
    if (!text.IsEmpty()) {
        int lo = 0, hi = list.Count();
        while (lo < hi) {
            const int mid = lo + (hi - lo) / 2;
            if (TListBox::CompareItems(list.Items(mid), text) < 0)
                lo = mid + 1;
            else
                hi = mid;
        }
        pos = lo;  // the first equal item, or where text would go
    }
    // Text beyond the last line gives a position equal to the count, which is brought back to the
    // last line. The inner max keeps the upper bound from going below 0 on an empty list, which
    // clamp does not allow.
    pos = std::clamp(pos, 0, std::max(list.Count() - 1, 0));
    SelectListIndex(list, list.Count() > 0 ? pos : -1);
    const TCcRec* rec = recOf(list, list.ItemIndex());
    cc = rec ? rec->Cc : 0;
    return list.ItemIndex();
}

// The selection moves to the nearest line even when that line does not start with text and -1 is
// returned.
int FindItemStartingWith(TListBox& list, const CString& text, std::int32_t& cc)
{
    const int index = IncrementalFind(list, text, cc);
    if (index < 0 || text.IsEmpty())
        return index;
    return list.Items(index).Left(text.GetLength()).EqualsNoCase(text) ? index : -1;
}

int FindInList(TListBox& list, std::int32_t cc, std::int32_t nameIndex, int start, bool forward, std::int32_t& outCc)
{
    if (list.ItemIndex() == start && start >= 0) {
        const TCcRec* rec = recOf(list, start);
        if (rec && rec->Cc == cc)
            return start;
    }
    const int count = list.Count();
    auto visit = [&](int i) {
        const TCcRec* rec = recOf(list, i);
        if (!rec || rec->Cc != cc)
            return false;
        SelectListIndex(list, i);
        outCc = cc;
        // A line of the right concept is selected before its name index is compared. If the wanted
        // name is not there, the last line of the concept that was visited stays selected; an
        // index of 0 or less accepts the first.
        return nameIndex <= 0 || nameIndex == rec->NameIndex;
    };
    if (forward) {
        for (int i = std::max(start, 0); i < count; ++i)
            if (visit(i))
                break;
    } else {
        // A negative start means from the last line when going back, and from the first when going
        // forward.
        for (int i = start < 0 ? count - 1 : std::min(start, count - 1); i >= 0; --i)
            if (visit(i))
                break;
    }
    // Without a match this is the selection from before the call, so a caller that must know
    // whether anything was found has to clear the selection first or compare.
    return list.ItemIndex();
}

namespace {

// Sorts by way of indexes, so the entries and the records they own stay where they are. Positions
// go through order, which must be filled before at or count is used.
struct SortedNames {
    TConceptNameList list;
    std::vector<size_t> order;
    const TConceptName& at(int i) const { return list[order[static_cast<size_t>(i)]]; }
    int count() const { return static_cast<int>(order.size()); }
};

// Moves to the next matching name in the search direction, going round at the ends. Of three
// names, starting at 1 going forward, it tries 2 and 0 and stops on reaching 1 again, so the
// current name is not matched anew.
bool advanceName(TSearchData& s, const SortedNames& names)
{
    if (s.TextLen == 0 || names.count() == 0)
        return false;
    const int n = names.count();
    const int startPos = s.NamePos;
    int pos = startPos;
    bool hit = false;
    for (int steps = 0; steps < n; ++steps) {
        if (s.Forward)
            pos = pos < 0 || pos >= n - 1 ? 0 : pos + 1;
        else
            pos = pos <= 0 ? n - 1 : pos - 1;
        if (pos == startPos)
            break;
        if (s.MatchText(names.at(pos).Text)) {
            hit = true;
            break;
        }
    }
    if (!hit) {
        // A fresh search without any match clears the concept, by which FindNext knows that it can
        // give up.
        if (startPos == -1)
            s.Cc = 0;
        return false;
    }
    s.NamePos = pos;
    s.Cc = names.at(pos).Rec->Cc;
    s.NameIndex = names.at(pos).Rec->NameIndex;
    return true;
}

// Steps to the neighbouring category of the concept. With none chosen yet it takes the first, in
// either direction. Past the end it clears the category and returns false, which tells FindNext to
// go to another name. An empty list returns true and leaves the category as it was.
bool nextCategory(TSearchData& s, const std::vector<TCategory*>& categories)
{
    if (categories.empty())
        return true;
    if (!s.Category) {
        s.Category = categories.front();
        return true;
    }
    auto it = std::find(categories.begin(), categories.end(), s.Category);
    if (it == categories.end()) {
        s.Category = nullptr;
    } else if (s.Forward) {
        s.Category = it + 1 == categories.end() ? nullptr : *(it + 1);
    } else {
        s.Category = it == categories.begin() ? nullptr : *(it - 1);
    }
    return s.Category != nullptr;
}

}  // namespace

bool FindNext(TSearchData& s, TListBox& list, TCatView& view, const TNameListSources& sources, bool forward,
              std::int32_t& cc)
{
    CWaitCursor wait;
    const int oldFound = s.FoundIndex;
    const std::int32_t oldNameIndex = s.NameIndex;
    const std::int32_t oldCc = s.Cc;
    TCategory* oldCategory = s.Category;
    s.Forward = forward;
    // Taken after Forward is set, so going back to this copy still keeps the new direction.
    const TSearchData before = s;
    bool changed = false;
    TCategoryDB* db = view.CategoryDB();
    SortedNames names;
    if (db)
        names.list = BuildConceptNameList(&db->Root(), true, sources);
    if (!names.list.empty()) {
        // Done before sorting, so the order and the matching work on the same text. This changes
        // the local copy, not the lines in the list box.
        if (!s.CaseSensitive)
            for (TConceptName& n : names.list)
                n.Text = n.Text.Lower();
        names.order.resize(names.list.size());
        for (size_t i = 0; i < names.order.size(); ++i)
            names.order[i] = i;
        // Equal texts keep the order in which they were built. NamePos is kept between calls while
        // the names are built anew, so it needs the same order each time.
        std::stable_sort(names.order.begin(), names.order.end(), [&](size_t a, size_t b) {
            return TListBox::CompareItems(names.list[a].Text, names.list[b].Text) < 0;
        });
        if (s.FirstOnly)
            s.PendingIndex = -1;
        // One full round over every name in every category of its concept is
        // the most a search can need; past that nothing will ever match.
        const long limit = 2L * (names.count() + 1) * (view.AbsoluteCount() + 2) + 8;
        long round = 0;
        for (; round < limit; ++round) {
            // A pending line is a further line of the same concept in the category already shown,
            // so no new name or category is needed.
            if (s.PendingIndex == -1) {
                bool chosen = false;
                for (int again = 0; again < 2 && !chosen; ++again) {
                    if (s.NamePos == -1) {
                        if (!advanceName(s, names) && s.Cc == 0) {
                            chosen = true;
                            break;
                        }
                    }
                    const std::vector<TCategory*> cats = db->FindCategoriesOfCC(s.Cc);
                    if (nextCategory(s, cats)) {
                        chosen = true;
                        break;
                    }
                    if (advanceName(s, names)) {
                        const std::vector<TCategory*> next = db->FindCategoriesOfCC(s.Cc);
                        // The last category of the previous name left s.Category null, so this
                        // starts with the first category of the new concept.
                        chosen = nextCategory(s, next);
                    } else if (cats.size() > 1) {
                        // No other name matches, but the concept stands in several categories, so
                        // the round starts again at the first of them. With a single category
                        // there is nowhere to go, and the empty category ends the search below.
                        chosen = nextCategory(s, cats);
                    } else {
                        chosen = true;
                    }
                }
            }
            if (!s.Category)
                break;
            view.SelectCategoryByKey(s.Category->GetKey());
            if (s.PendingIndex != -1) {
                s.FoundIndex = s.PendingIndex;
                s.PendingIndex = -1;
            } else {
                // Cleared because FindInList returns the current selection when it finds nothing;
                // an old selection would look like a hit.
                list.SetItemIndex(-1);
                s.FoundIndex = FindInList(list, s.Cc, s.NameIndex, -1, s.Forward, cc);
                if (!s.FirstOnly && s.FoundIndex >= 0) {
                    std::int32_t ignored = 0;
                    const int next = FindInList(list, s.Cc, s.NameIndex, s.FoundIndex + (s.Forward ? 1 : -1),
                                                s.Forward, ignored);
                    // Getting the same line back means that there was no further one. Looking
                    // ahead may have moved the selection, so the found line is selected again
                    // below.
                    s.PendingIndex = next == s.FoundIndex ? -1 : next;
                    SelectListIndex(list, s.FoundIndex);
                }
            }
            if (s.FoundIndex < 0)
                continue;
            CString text = list.Items(s.FoundIndex);
            if (!s.CaseSensitive)
                text = text.Lower();
            // The shown line is tested again, because FindInList may end on another name of the
            // same concept when the wanted index is not in the list.
            if (s.TextLen == 0 || s.MatchText(text)) {
                SelectListIndex(list, s.FoundIndex);
                list.Click();
                break;
            }
        }
        changed = s.Cc != oldCc || s.NameIndex != oldNameIndex || s.FoundIndex != oldFound ||
                  (s.Category && s.Category != oldCategory);
        if (round == limit) {
            // Gone round without ever showing a hit: the search stands where it stood.
            s = before;
            changed = false;
        }
    }
    if (!changed) {
        // Puts the category back, since the failed search may have cleared it.
        s.Category = oldCategory;
        ComponentBeep(TBeep::Asterisk);
    }
    return changed;
}

}  // namespace vesk::glarvin
