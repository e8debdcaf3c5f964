/*
 * Keeps code and text pairs in one vector sorted by code, and the binary search in Find depends on
 * that order. Loading parses lines in any order and sorts once at the end, while edits use Find
 * for the position, so they keep the order as they go. Edits also set the modified flag, which a
 * complete write clears again. Merging reads another vocabulary through its code list and fills in
 * only the codes that have no text here. The wide-string calls convert between UTF-8 and UTF-16
 * and then use the same narrow calls.
 */
#include "symboldb/kinds/texts/TextDB.h"

#include <algorithm>

#include "platform/base/Paths.h"
#include "symboldb/framework/DatabaseClasses.h"
#include "symboldb/framework/GlarvinIniFile.h"
#include "symboldb/framework/TextFile.h"
#include "symboldb/framework/Utils.h"
#include "symboldb/kinds/names/NamesDB.h"

namespace vesk::glarvin {

namespace {

// A line break inside a text would split its line on the next save.
CString withoutLineBreaks(CString s)
{
    s.Replace('\r', ' ');
    s.Replace('\n', ' ');
    return s;
}

std::u16string toWide(const CString& s)
{
    // The lead byte tells how many bytes follow, and the mask keeps its payload bits. The euro
    // sign E2 82 AC has two following bytes: 0x02, then 0x82, then 0x20AC.
    const std::string u = s.ToUtf8();
    std::u16string w;
    for (size_t i = 0; i < u.size();) {
        const auto c = static_cast<unsigned char>(u[i]);
        char32_t cp = c;
        int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
        if (extra)
            cp = c & (0x3F >> extra);
        // The size check ends a sequence that is cut off at the end of the string without reading
        // past it.
        for (int k = 1; k <= extra && i + static_cast<size_t>(k) < u.size(); ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(u[i + static_cast<size_t>(k)]) & 0x3F);
        i += static_cast<size_t>(extra) + 1;
        // UTF-16 needs two units from here on: 0x1F600 less 0x10000 is 0xF600, which gives D83D
        // and DE00.
        if (cp >= 0x10000) {
            cp -= 0x10000;
            w += static_cast<char16_t>(0xD800 + (cp >> 10));
            w += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
        } else {
            w += static_cast<char16_t>(cp);
        }
    }
    return w;
}

CString fromWide(const std::u16string& w)
{
    std::string u;
    for (size_t i = 0; i < w.size(); ++i) {
        char32_t cp = w[i];
        if (cp >= 0xD800 && cp < 0xDC00 && i + 1 < w.size())
            cp = 0x10000 + ((cp - 0xD800) << 10) + (w[++i] - 0xDC00);
        if (cp < 0x80) {
            u += static_cast<char>(cp);
        } else if (cp < 0x800) {
            // Two bytes carry 5 and 6 bits: 0xE9 becomes C3 A9.
            u += static_cast<char>(0xC0 | (cp >> 6));
            u += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            u += static_cast<char>(0xE0 | (cp >> 12));
            u += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            u += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            u += static_cast<char>(0xF0 | (cp >> 18));
            u += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            u += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            u += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    return CString::FromUtf8(u);
}

}  // namespace

// During construction a virtual call does not reach an override in a derived class; the qualified
// name makes that plain.
TTextDB::TTextDB() { TTextDB::InitIOHandlers(); }

void TTextDB::InitIOHandlers()
{
    // Both handlers capture this, so they must not outlive the object.
    SetTextHandlers([this](TTextFile& f) { return ReadTexts(f); }, [this](TTextFile& f) { return WriteTexts(f); });
}

void TTextDB::Sort()
{
    // Stable, so that items with the same code stay in file order and Find returns the one that
    // came first in the file.
    std::stable_sort(items_.begin(), items_.end(), [](const TTextItem& a, const TTextItem& b) { return a.CC < b.CC; });
}

bool TTextDB::ReadTexts(TTextFile& file)
{
    // The old items go first, so even a failed read does not bring them back.
    items_.clear();
    try {
        CString line;
        while (file.ReadLn(line)) {
            if (line.IsEmpty())
                continue;
            CString text = line;
            int cc = 0;
            // SplitAtChar takes the code off the front and leaves the rest in text, later tabs
            // included. Lines that do not start with a number, such as remarks, are dropped and
            // will be absent from the next save.
            if (!TryStrToInt(SplitAtChar('\t', text), cc))
                continue;
            items_.push_back({cc, text});
        }
    } catch (const std::exception&) {
        // The items read before the failure stay, and they must be sorted for Find to work on
        // them.
        Sort();
        return false;
    }
    Sort();
    return true;
}

bool TTextDB::WriteTexts(TTextFile& file)
{
    try {
        for (const TTextItem& item : items_)
            if (KeepPrivateCodes || !IsPrivateCC(item.CC))
                file.WriteLn(CString::Format("%d\t", item.CC) + item.Text);
        // Reached only when every line was written without an exception; otherwise the flag keeps
        // its value.
        SetModified(false);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// Searches for the lowest position whose code is not below cc. With codes 10, 20, 20, 30, looking
// for 20 gives index 1 and true, and 25 gives index 3 and false. An empty list gives 0 and false.
bool TTextDB::Find(std::int32_t cc, int& index) const
{
    unsigned low = 0;
    int high = Count() - 1;
    bool found = false;
    while (static_cast<int>(low) <= high) {
        const unsigned mid = (low + static_cast<unsigned>(high)) / 2;
        if (items_[mid].CC < cc) {
            low = mid + 1;
        } else {
            if (items_[mid].CC == cc)
                found = true;
            // Goes on to the left after a match too, to reach the first of several equal codes. At
            // mid 0 this makes high -1, which is why high is signed and the loop compares as int.
            high = static_cast<int>(mid) - 1;
        }
    }
    index = static_cast<int>(low);
    return found;
}

bool TTextDB::GetText(std::int32_t cc, CString& text)
{
    int index = 0;
    if (!Find(cc, index)) {
        text.Empty();
        return false;
    }
    text = items_[static_cast<size_t>(index)].Text;
    return true;
}

bool TTextDB::GetTextWide(std::int32_t cc, std::u16string& text)
{
    CString s;
    const bool ok = GetText(cc, s);
    text = toWide(s);
    return ok;
}

std::int32_t TTextDB::HasCC(std::int32_t cc)
{
    CString s;
    if (!GetText(cc, s))
        return 0;
    int n = 0;
    // A leading comma is itself the first word, and the two characters dropped are that word and
    // its separator: ",, komma" counts 1 here and leaves " komma" for the loop.
    if (s.GetAt(0) == ',') {
        ++n;
        s = s.Mid(2);
    }
    for (int p; !s.IsEmpty() && (p = s.Find(',')) >= 0;) {
        ++n;
        s = s.Mid(p + 1);
    }
    // What follows the last comma is a word only if something is there, so "a,b," counts 2.
    if (!s.IsEmpty())
        ++n;
    return n;
}

void TTextDB::GetCCList(TIntegerList& list)
{
    TVocabulary::GetCCList(list);
    // Equal codes are neighbours in the sorted list, so comparing with the previous item lists
    // each code once.
    for (size_t i = 0; i < items_.size(); ++i)
        if (items_[i].CC > 0 && (i == 0 || items_[i].CC != items_[i - 1].CC))
            list.Add(items_[i].CC);
}

bool TTextDB::GetDescription(std::int32_t cc, int syn, CString& description)
{
    // Indexes 0 and 1 both give the whole text; it is not split into its words here.
    if (syn != 0 && syn != 1) {
        description.Empty();
        return false;
    }
    return GetText(cc, description);
}

bool TTextDB::Add(std::int32_t cc, const CString& text)
{
    int index = 0;
    if (Find(cc, index))
        return false;
    // The index of a failed Find is the insertion point, so no sort is needed: 5 goes to index 1
    // between 3 and 7.
    items_.insert(items_.begin() + index, {cc, withoutLineBreaks(text)});
    SetModified(true);
    return true;
}

bool TTextDB::AddWide(std::int32_t cc, const std::u16string& text) { return Add(cc, fromWide(text)); }

bool TTextDB::SetText(std::int32_t cc, const CString& text)
{
    int index = 0;
    if (!Find(cc, index))
        return Add(cc, text);
    items_[static_cast<size_t>(index)].Text = withoutLineBreaks(text);
    SetModified(true);
    return true;
}

bool TTextDB::SetTextWide(std::int32_t cc, const std::u16string& text) { return SetText(cc, fromWide(text)); }

bool TTextDB::Delete(std::int32_t cc)
{
    int index = 0;
    if (!Find(cc, index))
        return false;
    items_.erase(items_.begin() + index);
    SetModified(true);
    return true;
}

std::int32_t TTextDB::ChangeCC(std::int32_t oldCC, int syn, std::int32_t newCC)
{
    int from = 0, to = 0;
    // Changing a code to itself also gives -1, because the new code is then found as taken.
    if (syn >= 2 || !Find(oldCC, from) || Find(newCC, to))
        return -1;
    items_[static_cast<size_t>(from)].CC = newCC;
    // The new code may belong elsewhere in the list, and the next Find needs the order restored.
    Sort();
    SetModified(true);
    return 1;
}

bool TTextDB::Merge(TDatabase& source)
{
    if (!MergeAllowed)
        return false;
    auto* names = dynamic_cast<TNamesVocabulary*>(&source);
    auto* texts = dynamic_cast<TTextVocabulary*>(&source);
    if (!names && !texts)
        return false;
    // The unchecked cast relies on one of the two dynamic casts above having succeeded.
    const auto codes = static_cast<TVocabulary&>(source).CreateCCList();
    for (int i = 0; i < codes->Count(); ++i) {
        const std::int32_t cc = codes->Get(i);
        CString text;
        if (names)
            names->GetName(cc, 0, text);
        else
            texts->GetText(cc, text);
        // Add refuses a code that already has a text, so existing texts win over the source. Its
        // result is ignored, and a merge that adds nothing still returns true.
        if (!text.IsEmpty())
            Add(cc, text);
    }
    return true;
}

bool TTextDB::ImportFile(const CString& fileName)
{
    if (!MergeAllowed || !FileExists(fileName))
        return false;
    // The file is opened for reading only, in a temporary database that is gone once its names
    // have been copied.
    TNamesDB other;
    other.SetNoWarnings(true);
    other.SetFileName(fileName);
    if (!other.Open(omRead))
        return false;
    return Merge(other);
}

void RegisterTextDB()
{
    // The function only builds the database and sets it up from its ini section; it does not open
    // it here. The class name must match the Class entry of that section.
    RegisterDatabaseClass("TTextDB", {[](TGlarvinIniFile& ini, const CString& section) -> std::unique_ptr<TDatabase> {
                                          auto db = std::make_unique<TTextDB>();
                                          db->CreateFromIni(&ini, section, nullptr);
                                          return db;
                                      },
                                      nullptr, vfText});
}

}  // namespace vesk::glarvin
