/*
 * Keeps names for numeric codes, read from and written to TAB-separated text. The entries lie in
 * items_, sorted by code and then by synonym number; FindFirst searches that order by halving, and
 * the look-ups and edits go through it by way of Locate, so a change that can disturb the order
 * ends with Sort. The first data line decides between a plain layout of bare names and a numbered
 * one with further columns, and saving may switch from plain to numbered. TNamesDBEx adds an extra
 * column, finds synonyms by number instead of position, and loads a tree from a companion file.
 */
#include "symboldb/kinds/names/NamesDB.h"

#include <algorithm>
#include <unordered_map>

#include "platform/base/Paths.h"
#include "symboldb/framework/DatabaseClasses.h"
#include "symboldb/framework/GlarvinIniFile.h"
#include "symboldb/framework/TextFile.h"
#include "symboldb/framework/Utils.h"

namespace vesk::glarvin {

namespace {

// Lines are trimmed of blanks and control characters, as the file's writers padded them.
CString trimLine(const CString& line)
{
    CString t(line);
    return t.Trim(" \t\r\n\v\f");
}

// The reverse of the split in SetItemText: a text shown with "; " and handed back falls into the
// same columns.
CString tabsToSemicolons(CString s)
{
    s.Replace("\t", "; ");
    return s;
}

// A line break inside a stored field would split the line on the next save.
CString withoutLineBreaks(CString s)
{
    s.Replace('\r', ' ');
    s.Replace('\n', ' ');
    return s;
}

// The names of a comma-separated list; ",," at the head of the rest stands for a name that is one comma.
std::vector<CString> splitNameList(CString s)
{
    std::vector<CString> names;
    while (!s.IsEmpty()) {
        CString name;
        if (s[0] == ',') {
            // A name that is a comma is followed by its separator, so both are skipped: "a,,,b"
            // gives "a", "," and "b".
            name = ",";
            s = s.Mid(2);
        } else {
            // Trimmed as lines are, and without lone line breaks, so that writing the name again cannot cut its end.
            name = trimLine(withoutLineBreaks(SplitAtChar(',', s)));
        }
        // Blank entries are dropped, so "a, ,b" holds two names.
        if (!name.IsEmpty())
            names.push_back(name);
    }
    return names;
}

// A numbered line: after the code, a synonym number (digits first) and something after it. The first data line
// decides the layout by this test; a numbered file's other lines must pass it too, or the file written from them
// could open in the other layout.
bool isNumberedLine(const CString& rest)
{
    CString probe = trimLine(rest);
    int syn = 0;
    // "3<TAB>boat" passes. "-1<TAB>boat" fails on its first character, and "3" alone fails because
    // nothing follows the number.
    return !probe.IsEmpty() && probe[0] >= '0' && probe[0] <= '9' && TryStrToInt(SplitAtChar('\t', probe), syn) &&
           !trimLine(probe).IsEmpty();
}

// What a numbered line holds after its synonym number; a blank one would not read back as a numbered line.
bool hasNumberedText(const CString& afterSyn) { return !trimLine(afterSyn).IsEmpty(); }

// A plain line holds bare names; anything else needs the numbered layout to read back the same.
bool fitsPlainLayout(const TNameItem& item)
{
    if (!item.Rest.IsEmpty() || !item.Extra.IsEmpty() || item.Name.IsEmpty())
        return false;
    // A lone comma is allowed although commas separate names, because splitNameList reads it back
    // as a name.
    if (item.Name == ",")
        return true;
    // A TAB in a plain name could make the line read as a numbered one ("0<TAB>bol" is synonym 0).
    return item.Name.FindOneOf(",\t") < 0 && trimLine(item.Name) == item.Name;
}

}  // namespace

TNamesDB::TNamesDB() { TNamesDB::InitIOHandlers(); }

// The handlers hold a pointer to this object, so they must not outlive it or be carried over to
// another one.
void TNamesDB::InitIOHandlers()
{
    SetTextHandlers([this](TTextFile& f) { return ReadNames(f); }, [this](TTextFile& f) { return WriteNames(f); });
}

// FindFirst and Locate depend on this order. The sort is stable, so entries with the same code and
// number stay in the order in which they were added.
void TNamesDB::Sort()
{
    std::stable_sort(items_.begin(), items_.end(), [](const TNameItem& a, const TNameItem& b) {
        return a.CC != b.CC ? a.CC < b.CC : a.Syn < b.Syn;
    });
}

// Replaces the whole list. Lines without a numeric code are skipped and have no say in the layout.
// After an exception the result is false, but what was read so far stays in the list.
bool TNamesDB::ReadNames(TTextFile& file)
{
    items_.clear();
    Header.Empty();
    bool layoutKnown = false;
    // Names of one code may be spread over several plain lines; the list is sorted only at the end.
    std::unordered_map<std::int32_t, int> synCount;
    try {
        CString line;
        while (file.ReadLn(line)) {
            line = trimLine(line);
            if (line.IsEmpty())
                continue;
            if (line[0] == ';') {
                // The first comment line is kept as the header and written back; later ones are
                // dropped.
                if (Header.IsEmpty())
                    Header = line;
                continue;
            }
            CString rest = line;
            int cc = 0;
            if (!TryStrToInt(SplitAtChar('\t', rest), cc))
                continue;
            if (!layoutKnown) {
                layoutKnown = true;
                Numbered = isNumberedLine(rest);
            }
            if (Numbered) {
                if (isNumberedLine(rest))
                    AddLine(cc, rest);
            } else {
                for (const CString& name : splitNameList(rest)) {
                    TNameItem item;
                    item.CC = cc;
                    // Counts on across lines: "5<TAB>boat,ship" followed later by "5<TAB>craft"
                    // gives code 5 the synonyms 1, 2 and 3.
                    item.Syn = ++synCount[cc];
                    item.Name = name;
                    items_.push_back(item);
                }
            }
        }
    } catch (const std::exception&) {
        // The part that was read must be in order too, or the look-ups would miss entries.
        Sort();
        return false;
    }
    Sort();
    return true;
}

// "3<TAB>boat<TAB>small craft" becomes synonym 3, name "boat" and rest "small craft". Further TABs
// stay inside the rest.
void TNamesDB::AddLine(std::int32_t cc, const CString& rest)
{
    CString s = rest;
    TNameItem item;
    item.CC = cc;
    item.Syn = SplitIntAtChar('\t', s, 0);
    item.Name = SplitAtChar('\t', s);
    item.Rest = s;
    items_.push_back(item);
}

// Checks all the entries to be written before the first line goes out, since the reader takes one
// layout for the whole file. In the plain layout each name gets its own line and the numbers are
// left out; the reader counts them anew.
bool TNamesDB::WriteNames(TTextFile& file)
{
    try {
        // A description, or a name that a plain list would split or trim, is kept only by the numbered layout.
        if (!Numbered)
            for (const TNameItem& item : items_)
                if (writes(item) && !fitsPlainLayout(item)) {
                    Numbered = true;
                    break;
                }
        if (!Header.IsEmpty())
            file.WriteLn(Header);
        for (const TNameItem& item : items_) {
            if (!writes(item))
                continue;
            CString line = CString::Format("%d\t", item.CC);
            if (Numbered) {
                // A TAB read inside a plain name would split it into columns; "; " shows the same and reads back whole.
                CString text = tabsToSemicolons(item.Name);
                if (!item.Rest.IsEmpty())
                    text += "\t" + item.Rest;
                // The reader would drop such a line, or take the wrong layout from it if it came
                // first.
                if (item.Syn < 0 || !hasNumberedText(text))
                    continue;
                line += CString::Format("%d\t", item.Syn) + text;
            } else {
                line += item.Name;
            }
            file.WriteLn(line);
        }
        // Reached after the last line is written, so a failed save leaves the list marked as
        // modified.
        SetModified(false);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// "boat; small craft; old" gives the name "boat", and the rest "small craft" and "old" with a TAB
// between them.
void TNamesDB::SetItemText(TNameItem& item, const CString& text) const
{
    CString s = withoutLineBreaks(text);
    s.Replace("; ", "\t");
    item.Name = SplitAtChar('\t', s);
    item.Rest = s;
}

// Finds the first entry whose code is not below cc. On a match the search goes on to the left, so
// for the codes 3, 5, 5, 8 and cc 5 the index is 1. Without a match the index is where the code
// would stand, possibly Count().
bool TNamesDB::FindFirst(std::int32_t cc, int& index) const
{
    int low = 0, high = Count() - 1;
    bool found = false;
    while (low <= high) {
        const int mid = (low + high) / 2;
        if (items_[static_cast<size_t>(mid)].CC < cc) {
            low = mid + 1;
        } else {
            if (items_[static_cast<size_t>(mid)].CC == cc)
                found = true;
            high = mid - 1;
        }
    }
    index = low;
    return found;
}

// Takes the synonym number as a position within the code's run, which holds as long as the numbers
// go 1, 2, 3 without gaps. Zero, one and negative numbers give the first entry. The index means
// nothing when the result is false.
bool TNamesDB::Locate(std::int32_t cc, int syn, int& index) const
{
    if (!FindFirst(cc, index))
        return false;
    if (syn > 1) {
        index += syn - 1;
        return index < Count() && items_[static_cast<size_t>(index)].CC == cc;
    }
    return true;
}

// Returns how many names the code has, so callers use it both as a test and to find the next free
// number.
std::int32_t TNamesDB::HasCC(std::int32_t cc)
{
    int first = 0;
    if (!FindFirst(cc, first))
        return 0;
    int n = 0;
    for (int i = first; i < Count() && items_[static_cast<size_t>(i)].CC == cc; ++i)
        ++n;
    return n;
}

void TNamesDB::GetCCList(TIntegerList& list)
{
    TVocabulary::GetCCList(list);
    // Equal codes are neighbours in the sorted list, so comparing with the entry before is enough
    // to list each of them once.
    for (size_t i = 0; i < items_.size(); ++i)
        if (i == 0 || items_[i].CC != items_[i - 1].CC)
            list.Add(items_[i].CC);
}

bool TNamesDB::GetName(std::int32_t cc, int syn, CString& name)
{
    name.Empty();
    int index = 0;
    if (!Locate(cc, syn, index))
        return false;
    name = items_[static_cast<size_t>(index)].Name;
    // Zero or a negative number asks for all names of the code, joined as in "boat, ship".
    if (syn <= 0)
        for (int i = index + 1; i < Count() && items_[static_cast<size_t>(i)].CC == cc; ++i)
            name += ", " + items_[static_cast<size_t>(i)].Name;
    name = tabsToSemicolons(name);
    return true;
}

bool TNamesDB::GetDescription(std::int32_t cc, int syn, CString& description)
{
    description.Empty();
    int index = 0;
    if (!Locate(cc, syn, index))
        return false;
    const TNameItem& item = items_[static_cast<size_t>(index)];
    // An entry without a description shows its name instead.
    description = tabsToSemicolons(item.Rest.IsEmpty() ? item.Name : item.Rest);
    return true;
}

bool TNamesDB::GetExtra(std::int32_t cc, int syn, bool expand, CString& s)
{
    int index = 0;
    if (!Locate(cc, syn, index)) {
        s.Empty();
        return false;
    }
    const TNameItem& item = items_[static_cast<size_t>(index)];
    // A stored extra of the form "\path" was written without the name that heads it.
    s = expand && item.Extra.GetAt(0) == '\\' ? item.Name + item.Extra : item.Extra;
    // An entry with an empty extra also gives false, just as a missing entry does.
    return !s.IsEmpty();
}

bool TNamesDB::Insert(std::int32_t cc, int syn, const CString& text)
{
    int index = 0;
    const int count = HasCC(cc);
    // The synonym before the new one must exist, which keeps gaps out; a code without names takes
    // 1 or less. A number below 1 appends at the end.
    if ((count > 0 || syn > 1) && !Locate(cc, syn - 1, index))
        return false;
    if (syn < 1)
        syn = count + 1;
    // Later synonyms move up, so that no two names of a code share a number.
    for (TNameItem& item : items_)
        if (item.CC == cc && item.Syn >= syn)
            ++item.Syn;
    TNameItem item;
    item.CC = cc;
    item.Syn = syn;
    SetItemText(item, text);
    // With synonyms 1, 2 and 3 and an insert at 2, the old 2 and 3 have become 3 and 4 by now. The
    // new entry goes to the end of the list, and Sort brings it into place.
    items_.push_back(item);
    Sort();
    SetModified(true);
    return true;
}

bool TNamesDB::SetName(std::int32_t cc, int syn, const CString& text)
{
    // Replaces all names of the code by a comma-separated list. They go in one by one from 1,
    // since each insert needs its predecessor. An empty list leaves the code without names and
    // returns false.
    if (syn <= 0) {
        DeleteName(cc, -1);
        bool result = false;
        int next = 1;
        for (const CString& name : splitNameList(text))
            result = Insert(cc, next++, name);
        return result;
    }
    int index = 0;
    // A number that does not exist yet is passed on to Insert, so one past the last appends.
    if (!Locate(cc, syn, index))
        return Insert(cc, syn, text);
    SetItemText(items_[static_cast<size_t>(index)], text);
    SetModified(true);
    return true;
}

bool TNamesDB::DeleteName(std::int32_t cc, int syn)
{
    int index = 0;
    if (syn > HasCC(cc) || !Locate(cc, syn, index))
        return false;
    // A negative number removes the whole run of the code; 0 and 1 both remove the first name. The
    // remaining entries keep their order, so no sort is needed.
    if (syn < 0) {
        auto end = items_.begin() + index;
        while (end != items_.end() && end->CC == cc)
            ++end;
        items_.erase(items_.begin() + index, end);
    } else {
        items_.erase(items_.begin() + index);
        // The names after the deleted one move down by one to close the gap.
        for (int i = index; i < Count() && items_[static_cast<size_t>(i)].CC == cc; ++i)
            --items_[static_cast<size_t>(i)].Syn;
    }
    SetModified(true);
    return true;
}

// Moves one name, or all of them for 0, behind the names that newCC already has. Moving two names
// to a code with three numbers them 4 and 5 and returns 5; -1 means nothing was moved.
std::int32_t TNamesDB::ChangeCC(std::int32_t oldCC, int syn, std::int32_t newCC)
{
    int index = 0;
    if (oldCC == newCC || !Locate(oldCC, syn, index))
        return -1;
    int last = HasCC(newCC);
    if (syn == 0) {
        for (TNameItem& item : items_)
            if (item.CC == oldCC) {
                item.CC = newCC;
                item.Syn = ++last;
            }
    } else {
        TNameItem& moved = items_[static_cast<size_t>(index)];
        // Saved first, because the next lines overwrite the number through the reference, and the
        // loop still needs it to close the gap under the old code.
        const int oldSyn = moved.Syn;
        moved.CC = newCC;
        moved.Syn = ++last;
        for (TNameItem& item : items_)
            if (item.CC == oldCC && item.Syn > oldSyn)
                --item.Syn;
    }
    // Comes last: until then the list is out of order, and sorting would put another entry behind
    // the reference.
    Sort();
    SetModified(true);
    return last;
}

// Appends the names of another database without looking for duplicates. The source may be a names
// database, another vocabulary with names, or one with texts, whose non-empty text is then added
// as a name.
bool TNamesDB::Merge(TDatabase& source)
{
    if (!MergeAllowed)
        return false;
    auto* names = dynamic_cast<TNamesVocabulary*>(&source);
    auto* texts = dynamic_cast<TTextVocabulary*>(&source);
    if (!names && !texts)
        return false;
    auto* namesDb = dynamic_cast<TNamesDB*>(&source);
    const auto codes = static_cast<TVocabulary&>(source).CreateCCList();
    for (int i = 0; i < codes->Count(); ++i) {
        const std::int32_t cc = codes->Get(i);
        if (namesDb) {
            int first = 0;
            if (!namesDb->FindFirst(cc, first))
                continue;
            for (int j = first; j < namesDb->Count() && namesDb->items_[static_cast<size_t>(j)].CC == cc; ++j) {
                const TNameItem& from = namesDb->items_[static_cast<size_t>(j)];
                const int syn = HasCC(cc) + 1;
                // Makes the place for the entry. The columns are then copied over it as they are,
                // because SetName would split a name at "; " and does not carry the rest over.
                if (!SetName(cc, syn, from.Name))
                    continue;
                int at = 0;
                if (Locate(cc, syn, at)) {
                    items_[static_cast<size_t>(at)].Name = from.Name;
                    items_[static_cast<size_t>(at)].Extra = from.Extra;
                    items_[static_cast<size_t>(at)].Rest = from.Rest;
                }
            }
        } else if (names) {
            const int n = names->HasCC(cc);
            for (int s = 1; s <= n; ++s) {
                CString name;
                if (names->GetName(cc, s, name))
                    SetName(cc, HasCC(cc) + 1, name);
            }
        } else {
            CString text;
            if (texts->GetText(cc, text) && !text.IsEmpty())
                SetName(cc, HasCC(cc) + 1, text);
        }
    }
    return true;
}

// Reads the file into a database of its own and merges from there, so a file that cannot be opened
// leaves this list as it was.
bool TNamesDB::ImportFile(const CString& fileName)
{
    if (!MergeAllowed || !FileExists(fileName))
        return false;
    TNamesDB other;
    other.SetNoWarnings(true);
    other.SetFileName(fileName);
    if (!other.Open(omRead))
        return false;
    return Merge(other);
}

// ---- TNamesDBEx

TNamesDBEx::TNamesDBEx() { TNamesDBEx::InitIOHandlers(); }

// Runs after the base constructor has set its own handlers and replaces them, so that reading also
// loads the tree and writing includes the extra column.
void TNamesDBEx::InitIOHandlers()
{
    SetTextHandlers([this](TTextFile& f) { return ReadNamesEx(f); }, [this](TTextFile& f) { return WriteNames(f); });
}

void TNamesDBEx::SetFileName(const CString& name)
{
    // An empty or unchanged name leaves the companion file as it was found earlier.
    if (name.IsEmpty() || name == FileName())
        return;
    TNamesDB::SetFileName(name);
    // Names.txt has its tree in Names_T2C.dat beside it.
    const int slash = std::max(name.ReverseFind('\\'), name.ReverseFind('/'));
    const int dot = name.ReverseFind('.');
    // A dot before the last slash belongs to a folder, so "v1.2/Names" is taken whole as the stem.
    const CString stem = dot > slash ? name.Left(dot) : name;
    const CString companion = stem + "_T2C.dat";
    T2CFileName = FileExists(companion) ? companion : CString();
}

void TNamesDBEx::SetItemText(TNameItem& item, const CString& text) const
{
    TNamesDB::SetItemText(item, text);
    // The base class has put everything after the name into the rest; its first column is the
    // extra here, so "boat; x; small craft" ends with extra "x" and rest "small craft".
    item.Extra = SplitAtChar('\t', item.Rest);
}

// One column more than in the base class: number, name, extra, then the rest.
void TNamesDBEx::AddLine(std::int32_t cc, const CString& rest)
{
    CString s = rest;
    TNameItem item;
    item.CC = cc;
    item.Syn = SplitIntAtChar('\t', s, 0);
    item.Name = SplitAtChar('\t', s);
    item.Extra = SplitAtChar('\t', s);
    item.Rest = s;
    items_.push_back(item);
}

bool TNamesDBEx::Locate(std::int32_t cc, int syn, int& index) const
{
    if (!FindFirst(cc, index))
        return false;
    if (syn < 1)
        return true;
    // Found by number, not position: a file with gaps in its numbers still finds every name.
    for (int i = index; i < Count() && items_[static_cast<size_t>(i)].CC == cc; ++i)
        if (items_[static_cast<size_t>(i)].Syn == syn) {
            index = i;
            return true;
        }
    return false;
}

bool TNamesDBEx::SetExtra(std::int32_t cc, int syn, const CString& s)
{
    int index = 0;
    if (!Locate(cc, syn, index))
        return false;
    CString extra = withoutLineBreaks(s);
    // A TAB would end the column on the next read and push the remainder into the rest.
    extra.Replace('\t', ' ');
    items_[static_cast<size_t>(index)].Extra = extra;
    SetModified(true);
    return true;
}

bool TNamesDBEx::WriteNames(TTextFile& file)
{
    try {
        // The plain layout has no room for the extra column, so this class writes numbered lines
        // whatever was read.
        Numbered = true;
        if (!Header.IsEmpty())
            file.WriteLn(Header);
        for (const TNameItem& item : items_) {
            if (!writes(item))
                continue;
            CString extra = item.Extra;
            const int slash = extra.Find('\\');
            // With the name "boat", the extra "boat\path" is stored as "\path"; GetExtra puts the
            // name back in front when asked to expand.
            if (slash >= 0 && extra.Left(slash) == item.Name)
                extra = extra.Mid(slash);
            // The TAB after the name is written even when the extra is empty, so that the rest
            // does not slide into its column.
            CString text = tabsToSemicolons(item.Name) + "\t" + extra;
            if (!item.Rest.IsEmpty())
                text += "\t" + item.Rest;
            if (item.Syn < 0 || !hasNumberedText(text))
                continue;
            file.WriteLn(CString::Format("%d\t%d\t", item.CC, item.Syn) + text);
        }
        SetModified(false);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool TNamesDBEx::ReadNamesEx(TTextFile& file)
{
    // Dropped before reading, so that a tree from an earlier file does not stay beside new names.
    tree_.reset();
    const bool ok = ReadNames(file);
    if (ok && !T2CFileName.IsEmpty() && FileExists(T2CFileName)) {
        try {
            tree_ = std::make_unique<TT2CTree>();
            tree_->LoadFromZip(T2CFileName);
        } catch (const std::exception&) {
            // A broken tree costs the word look-up, not the names.
            tree_.reset();
        }
    }
    // Loading is not an edit, so the list counts as unmodified afterwards, whether or not the read
    // succeeded.
    SetModified(false);
    return ok;
}

void RegisterNamesDB()
{
    // Shared by two of the class names below, so a section naming TConceptDB also gets a TNamesDB.
    // The settings are applied before the object is handed over.
    auto makeNames = [](TGlarvinIniFile& ini, const CString& section) -> std::unique_ptr<TDatabase> {
        auto db = std::make_unique<TNamesDB>();
        db->CreateFromIni(&ini, section, nullptr);
        return db;
    };
    RegisterDatabaseClass("TNamesDB", {makeNames, nullptr, vfNames});
    RegisterDatabaseClass("TConceptDB", {makeNames, nullptr, vfNames});
    RegisterDatabaseClass("TNamesDBEx", {[](TGlarvinIniFile& ini, const CString& section) -> std::unique_ptr<TDatabase> {
                                             auto db = std::make_unique<TNamesDBEx>();
                                             db->CreateFromIni(&ini, section, nullptr);
                                             return db;
                                         },
                                         nullptr, vfNames});
}

}  // namespace vesk::glarvin
