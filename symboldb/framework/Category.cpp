/*
 * Holds a tree of categories, each with codes, names by language and child categories, and reads
 * and writes it as text. A category is addressed by a key with one byte per level below the root,
 * so FindCategory walks the tree one byte at a time. The database registers ReadCatFile and
 * WriteCatFile as its text handlers, and changes made in the tree reach its modified flag through
 * Changed. Merge brings in another tree, while CloneForVocabulary copies a tree and reduces the
 * copy to a given set of codes.
 */
#include "symboldb/framework/Category.h"

#include <algorithm>
#include <iostream>

#include "symboldb/framework/DatabaseClasses.h"
#include "symboldb/framework/DatabaseHost.h"
#include "symboldb/framework/GlarvinIniFile.h"
#include "symboldb/framework/Utils.h"

namespace vesk::glarvin {

namespace {

void logSkipped(const TCategoryDB& db, int lineNumber, const CString& why)
{
    std::cerr << "Glarvin32: " << db.FileName() << " line " << lineNumber << " skipped: " << why << "\n";
}

// Gives -1 for a character that is no hex digit, which the reader of name lines tests for.
int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// "3.12.5" into the key characters 3, 12 and 5; pieces that are no number from 1 to 255 are dropped.
CString keyFromText(const CString& text)
{
    CString key, rest = text;
    while (!rest.IsEmpty()) {
        int v = 0;
        // SplitAtChar takes the next piece off rest, which is what ends the loop. Zero is refused
        // because child categories are numbered from 1.
        if (TryStrToInt(TrimSpaces(SplitAtChar('.', rest)), v) && v >= 1 && v <= 255)
            key += static_cast<char>(v);
    }
    return key.Left(kMaxKeyLength);
}

// The reverse of keyFromText: the bytes 3, 12 and 5 give "3.12.5". The bytes are printed unsigned,
// so 200 doesn't come out negative.
CString keyText(const CString& key)
{
    CString out;
    for (int i = 0; i < key.GetLength(); ++i)
        out += (i ? "." : "") + CString::Format("%u", key.ByteAt(i));
    return out;
}

}  // namespace

TCategory::TCategory(TCategory* parent, TCategoryDB* database, std::uint8_t keyChar)
    : keyChar_(keyChar), database_(database), parent_(parent)
{
}

// Built from the parents on each call rather than stored, so a new key character on one category
// changes the keys of its whole subtree at once. The root adds nothing: a child 12 under a child 3
// of the root has the two bytes 3 and 12.
CString TCategory::GetKey() const
{
    if (!parent_)
        return {};
    return (parent_->GetKey() + static_cast<char>(keyChar_)).Left(kMaxKeyLength);
}

CString TCategory::GetKeyText() const { return keyText(GetKey()); }

int TCategory::GetLevel() const { return parent_ ? parent_->GetLevel() + 1 : 0; }

void TCategory::Changed()
{
    if (database_)
        database_->SetModified(true);
}

bool TCategory::AddCC(std::int32_t cc)
{
    if (Codes.Contains(cc))
        return false;
    Codes.Add(cc);
    Changed();
    return true;
}

// Marks the database as changed even when list is empty.
void TCategory::AddCCs(const TNumList& list)
{
    for (int i = 0; i < list.Count(); ++i)
        Codes.Add(list.Get(i));
    Changed();
}

bool TCategory::HasCC(std::int32_t cc, bool recursive) const
{
    if (Codes.Contains(cc))
        return true;
    if (recursive)
        for (const auto& s : subCategories_)
            if (s->HasCC(cc, true))
                return true;
    return false;
}

// Adds to what list already holds. With recursive false only this category's own codes are taken.
void TCategory::GetCCs(TNumList& list, bool recursive) const
{
    // Gathered first and added at once: added one by one into the sorted
    // list, the codes of a large tree would cost a move of the list each.
    std::vector<std::int32_t> codes;
    collectCodes(codes, recursive);
    list.AddMany(std::move(codes));
}

void TCategory::collectCodes(std::vector<std::int32_t>& codes, bool recursive) const
{
    for (int i = 0; i < Codes.Count(); ++i)
        codes.push_back(Codes.Get(i));
    if (recursive)
        for (const auto& s : subCategories_)
            s->collectCodes(codes, true);
}

std::unique_ptr<TNumList> TCategory::GetCCList(bool recursive) const
{
    auto list = std::make_unique<TNumList>(10);
    GetCCs(*list, recursive);
    return list;
}

TCategory* TCategory::GetSubCategory(int index) const
{
    return index >= 0 && index < SubCategoryCount() ? subCategories_[static_cast<size_t>(index)].get() : nullptr;
}

TCategory* TCategory::FindSubCategory(std::uint8_t keyChar) const
{
    for (const auto& s : subCategories_)
        if (s->keyChar_ == keyChar)
            return s.get();
    return nullptr;
}

bool TCategory::GetFreeKeyChar(std::uint8_t& keyChar) const
{
    // An int counter is needed, as a byte could never exceed 255 and the loop would not end when
    // all keys are taken. The lowest gap wins: with children 1, 2 and 4 the result is 3.
    for (int k = 1; k <= 255; ++k) {
        if (!FindSubCategory(static_cast<std::uint8_t>(k))) {
            keyChar = static_cast<std::uint8_t>(k);
            return true;
        }
    }
    return false;
}

// Gives nullptr when the key character is taken. The new category is owned by this one, and the
// returned pointer is valid until it is deleted. It goes at the end, so the children are in key
// order only after SortSubCategories.
TCategory* TCategory::AddSubCategory(std::uint8_t keyChar, const CString& name, bool merged)
{
    if (FindSubCategory(keyChar))
        return nullptr;
    auto c = std::make_unique<TCategory>(this, database_, keyChar);
    c->Merged = merged;
    c->names_.push_back({name, database_ ? database_->Language : std::uint16_t{9}});
    subCategories_.push_back(std::move(c));
    Changed();
    return subCategories_.back().get();
}

void TCategory::DeleteSubCategory(int index)
{
    if (index >= 0 && index < SubCategoryCount())
        subCategories_.erase(subCategories_.begin() + index);
}

bool TCategory::GetName(std::uint16_t language, CString& name) const
{
    for (const auto& [n, l] : names_) {
        if (l == language) {
            name = n;
            return true;
        }
    }
    return false;
}

// Tries the database's language, then the user's default, the system's default and 9, and last
// whatever name was stored first. The extra conditions only avoid asking twice for the same
// language.
CString TCategory::GetDisplayName() const
{
    const std::uint16_t own = database_ ? database_->Language : 9;
    const TLibraryLanguages& langs = LibraryLanguages();
    CString name;
    if (GetName(own, name))
        return name;
    if (langs.userDefault != own && GetName(langs.userDefault, name))
        return name;
    if (langs.systemDefault != own && langs.systemDefault != langs.userDefault && GetName(langs.systemDefault, name))
        return name;
    if (own != 9 && langs.userDefault != 9 && langs.systemDefault != 9 && GetName(9, name))
        return name;
    return names_.empty() ? CString() : names_.front().first;
}

// An empty name removes the entry stored for that language, and an unchanged name leaves the
// modified flag alone.
void TCategory::SetName(std::uint16_t language, const CString& name)
{
    for (auto it = names_.begin(); it != names_.end(); ++it) {
        if (it->second != language)
            continue;
        if (it->first != name) {
            if (name.IsEmpty())
                names_.erase(it);
            else
                it->first = name;
            Changed();
        }
        // Leaving at once also matters after the erase, which makes the iterator invalid.
        return;
    }
    names_.push_back({name, language});
    Changed();
}

void TCategory::SetCurrentName(const CString& name) { SetName(database_ ? database_->Language : 9, name); }

// Does nothing when a sibling already uses the character, since two children with one key could
// not be told apart by FindSubCategory. The caller gets no sign of the refusal.
void TCategory::SetKeyChar(std::uint8_t keyChar)
{
    if (keyChar == keyChar_ || (parent_ && parent_->FindSubCategory(keyChar)))
        return;
    keyChar_ = keyChar;
    Changed();
}

void TCategory::SortSubCategories()
{
    std::stable_sort(subCategories_.begin(), subCategories_.end(),
                     [](const auto& a, const auto& b) { return a->keyChar_ < b->keyChar_; });
    for (auto& s : subCategories_)
        s->SortSubCategories();
}

// A category is listed before its descendants, and one code can yield several categories.
void TCategory::CollectCategoriesOfCC(std::int32_t cc, std::vector<TCategory*>& list)
{
    if (Codes.Contains(cc))
        list.push_back(this);
    for (auto& s : subCategories_)
        s->CollectCategoriesOfCC(cc, list);
}

// Copies the whole subtree, with parent and database pointers set to the new owners. The members
// are filled directly, without Changed, so the new database isn't marked as modified.
std::unique_ptr<TCategory> TCategory::Clone(TCategory* newParent, TCategoryDB* newDatabase) const
{
    auto c = std::make_unique<TCategory>(newParent, newDatabase, keyChar_);
    c->Codes.Assign(Codes);
    c->names_ = names_;
    c->Merged = Merged;
    for (const auto& s : subCategories_)
        c->subCategories_.push_back(s->Clone(c.get(), newDatabase));
    return c;
}

TCategoryDB::TCategoryDB() : root_(std::make_unique<TCategory>(nullptr, this, 0))
{
    const TLibraryLanguages& langs = LibraryLanguages();
    // The first value that isn't 0 wins, and the closing 9 makes sure that there is one. The mask
    // keeps the low ten bits, so a current value of 0x409 gives 9.
    for (std::uint16_t l : {static_cast<std::uint16_t>(langs.current & 0x3FF), langs.userDefault, langs.systemDefault,
                            std::uint16_t{9}}) {
        if (l != 0) {
            Language = l;
            break;
        }
    }
    // Writable is read when the file is written, not here, so a later change to it still counts.
    SetTextHandlers([this](TTextFile& f) { return ReadCatFile(f); }, [this](TTextFile& f) { return WriteCatFile(f, Writable); });
}

std::unique_ptr<TCategoryDB> TCategoryDB::CreateFromFileName(const CString& fileName)
{
    auto db = std::make_unique<TCategoryDB>();
    db->SetFileName(fileName);
    return db;
}

// Without an ini file or section the result is an empty database with just its root.
std::unique_ptr<TCategoryDB> TCategoryDB::MakeFromIni(TGlarvinIniFile* ini, const CString& section)
{
    auto db = std::make_unique<TCategoryDB>();
    if (ini && !section.IsEmpty()) {
        db->ID = ini->ReadInteger(section, "ID", 0);
        CString f = ini->GetFileName(section, "DBFileName");
        const int dot = f.ReverseFind('.');
        // A dot counts as the start of an extension only after the last path separator: "a.b/cats"
        // becomes "a.b/cats.cat", while "a/cats.db" becomes "a/cats.cat".
        if (dot > std::max(f.ReverseFind('\\'), f.ReverseFind('/')))
            f = f.Left(dot);
        db->SetFileName(f.IsEmpty() ? f : f + ".cat");
        db->root_->SetName(db->Language, ini->GetName(section, 0));
        // Entries Name01 to NameFF carry the language number in hex, so Name0A is the name for
        // language 10. One for the database's own language replaces the name set just before.
        for (int k = 1; k <= 255; ++k) {
            const CString n = ini->ReadString(section, CString::Format("Name%02X", k), "");
            if (!n.IsEmpty())
                db->root_->SetName(static_cast<std::uint16_t>(k), n);
        }
        // Setting the names above marked the database as changed, though nothing in it differs
        // from its source.
        db->SetModified(false);
    }
    return db;
}

// An empty key gives the root, and a key with an unknown step gives nullptr.
TCategory* TCategoryDB::FindCategory(const CString& key) const
{
    TCategory* c = root_.get();
    for (int i = 0; c && i < key.GetLength(); ++i)
        c = c->FindSubCategory(key.ByteAt(i));
    return c;
}

std::vector<TCategory*> TCategoryDB::FindCategoriesOfCC(std::int32_t cc) const
{
    std::vector<TCategory*> list;
    root_->CollectCategoriesOfCC(cc, list);
    return list;
}

void TCategoryDB::fireChange()
{
    if (OnChange)
        OnChange(*this);
}

// Creates missing parents first, by calling itself with the key shortened by one byte; this ends
// at the latest with the empty key, which finds the root. A key that already exists gives nullptr,
// so callers look it up beforehand. OnChange fires once for each category made, parents included.
TCategory* TCategoryDB::AddCategory(const CString& key, const CString& name, bool merged)
{
    if (key.IsEmpty() || key.GetLength() > kMaxKeyLength)
        return nullptr;
    const CString parentKey = key.Left(key.GetLength() - 1);
    TCategory* parent = FindCategory(parentKey);
    if (!parent) {
        // Key characters 10 and 13 would break the name's line in the written file.
        CString shownKey = parentKey;
        shownKey.Replace('\n', ' ');
        shownKey.Replace('\r', ' ');
        // The asterisks mark a placeholder: ReadCatFile replaces such a name when the real one
        // turns up, and mergeCategory doesn't copy names that contain one.
        CString parentName = "*" + shownKey + "*";
        IDatabaseManager* manager = DatabaseManager();
        auto* shared = manager ? dynamic_cast<TCategoryDB*>(manager->CategoryDatabase()) : nullptr;
        // A database that is itself the shared one has just failed to find this key, so it isn't
        // asked again.
        if (shared && shared != this)
            if (TCategory* known = shared->FindCategory(parentKey))
                parentName = known->GetDisplayName();
        parent = AddCategory(parentKey, parentName, merged);
        if (parent)
            SetModified(true);
    }
    TCategory* result = parent ? parent->AddSubCategory(key.ByteAt(key.GetLength() - 1), name, merged) : nullptr;
    if (result) {
        SetModified(true);
        fireChange();
    }
    return result;
}

// Takes the lowest free key character under the parent. Gives nullptr when the parent is missing,
// has no character left or is already at the greatest key length.
TCategory* TCategoryDB::AddNewSubCategory(const CString& parentKey, const CString& name)
{
    TCategory* parent = FindCategory(parentKey);
    std::uint8_t k = 0;
    if (!parent || !parent->GetFreeKeyChar(k) || parentKey.GetLength() >= kMaxKeyLength)
        return nullptr;
    return AddCategory(parentKey + static_cast<char>(k), name, false);
}

bool TCategoryDB::AddCCToCategory(const CString& key, std::int32_t cc)
{
    TCategory* c = FindCategory(key);
    if (!c || !c->AddCC(cc))
        return false;
    SetModified(true);
    fireChange();
    return true;
}

// The first character of a line decides its kind, and code and name lines belong to the category
// line before them. Lines that can't be used are logged or passed over without making the result
// false; only an exception does that, and what was read until then stays in the tree.
bool TCategoryDB::ReadCatFile(TTextFile& file)
{
    bool ok = true;
    try {
        Header.clear();
        TCategory* current = nullptr;
        // After a category line that was skipped, its name and code lines are skipped too.
        bool skipping = false;
        CString line;
        int number = 0;
        while (file.ReadLn(line)) {
            ++number;
            if (line.IsEmpty())
                continue;
            switch (line[0]) {
            case '\t': {
                if (skipping)
                    break;
                if (!current) {
                    logSkipped(*this, number, "codes before any category");
                    break;
                }
                CString rest = line.Mid(1);
                while (!rest.IsEmpty()) {
                    int cc = 0;
                    // Pieces that are no number are dropped, and AddCC ignores repeated codes:
                    // "10, x, 20, 10" adds 10 and 20.
                    if (TryStrToInt(TrimTabsAndSpaces(SplitAtChar(',', rest)), cc))
                        current->AddCC(cc);
                }
                break;
            }
            case '!': {
                int v = 0;
                if (TryStrToInt(line.Mid(1), v))
                    Version = v;
                break;
            }
            case '$': {
                if (skipping)
                    break;
                const int hi = hexDigit(line[1]), lo = hexDigit(line[2]);
                if (line.GetLength() < 4 || line[3] != '=' || hi < 0 || lo < 0) {
                    logSkipped(*this, number, "not a name line");
                    break;
                }
                // Trimmed as the names of key lines are, which carry the shown name when the file is written.
                (current ? current : root_.get())->SetName(static_cast<std::uint16_t>(hi * 16 + lo), line.Mid(4).Trim());
                break;
            }
            case '0':
                // Key numbers start at 1, so a leading 0 is free to stand for the root. The text
                // after it is not used; the root's names come from its name lines.
                current = root_.get();
                skipping = false;
                break;
            case ';':
                Header.push_back(line);
                break;
            default: {
                const int eq = line.Find('=');
                if (eq < 0) {
                    logSkipped(*this, number, "no '='");
                    current = nullptr;
                    skipping = true;
                    break;
                }
                const CString key = keyFromText(line.Left(eq).Trim());
                const CString name = line.Mid(eq + 1).Trim();
                if (key.IsEmpty()) {
                    logSkipped(*this, number, "empty key");
                    current = nullptr;
                    skipping = true;
                    break;
                }
                // A key seen before makes that category current again, so its lines never land on the root.
                TCategory* existing = FindCategory(key);
                // The lookup has to come before AddCategory, which refuses a key that exists.
                current = existing ? existing : AddCategory(key, name, false);
                skipping = current == nullptr;
                // A parent made earlier for a deeper line carries a placeholder until its own line comes.
                if (existing && !name.IsEmpty()) {
                    const CString shown = existing->GetDisplayName();
                    // The length test keeps a name that is a single asterisk from passing as a
                    // placeholder.
                    if (shown.GetLength() >= 2 && shown[0] == '*' && shown[shown.GetLength() - 1] == '*')
                        existing->SetCurrentName(name);
                }
                break;
            }
            }
        }
        root_->SortSubCategories();
    } catch (const std::exception& e) {
        std::cerr << "Glarvin32: " << FileName() << ": " << e.what() << "\n";
        ok = false;
    }
    // Building the tree set the flag through Changed, so it is cleared once reading is over.
    SetModified(false);
    return ok;
}

void TCategoryDB::writeCategory(TTextFile& file, const TCategory& c, bool full)
{
    // Leaves out the whole subtree, as the children are written further down in this method.
    if (c.Merged && !full)
        return;
    // The root has no key, and WriteCatFile has already written its "0=" line.
    if (c.Parent())
        file.WriteLn(c.GetKeyText() + "=" + c.GetDisplayName());
    for (const auto& [name, language] : c.Names())
        file.WriteLn(CString::Format("$%.2X=", language & 0xFF) + name);
    if (c.CCCount() > 0) {
        CString line = "\t";
        bool any = false;
        for (int i = 0; i < c.CCCount(); ++i) {
            const std::int32_t cc = c.GetCC(i);
            if (cc >= kFirstPrivateCode && !full)
                continue;
            // Tested before a code is added, so a line can run past 70 characters by one code.
            // Each further line starts with a tab again and is therefore read back into the same
            // category.
            if (line.GetLength() > 70) {
                file.WriteLn(line);
                line = "\t";
                any = false;
            }
            line += (any ? ", " : "") + CString::Format("%d", cc);
            any = true;
        }
        file.WriteLn(line);
    }
    for (int i = 0; i < c.SubCategoryCount(); ++i)
        writeCategory(file, *c.GetSubCategory(i), full);
}

bool TCategoryDB::WriteCatFile(TTextFile& file, bool full)
{
    const std::uint16_t kept = Language;
    // GetDisplayName asks for the database's language first, so for the time of writing the key
    // lines prefer names in language 9. The old value has to be put back on the failure path too,
    // which is why the exception is caught here.
    Language = 9;
    bool ok = true;
    try {
        root_->SortSubCategories();
        for (const auto& h : Header)
            file.WriteLn(h);
        file.WriteLn(CString::Format("!%d", Version));
        file.WriteLn("0=" + root_->GetDisplayName());
        // The root's codes are written too, so that a written tree reads back the same.
        writeCategory(file, *root_, full);
    } catch (const std::exception&) {
        ok = false;
    }
    Language = kept;
    return ok;
}

// The file name and MergeAllowed are not copied. The added first line starts with a semicolon, so
// it is read back as a header line.
std::unique_ptr<TCategoryDB> TCategoryDB::Clone() const
{
    auto c = std::make_unique<TCategoryDB>();
    c->Header.push_back(";Clone!!!");
    c->Header.insert(c->Header.end(), Header.begin(), Header.end());
    c->ID = ID;
    c->Language = Language;
    c->Version = Version;
    c->root_ = root_->Clone(nullptr, c.get());
    c->SetModified(false);
    return c;
}

bool TCategoryDB::ImportFile(const CString& fileName)
{
    if (!MergeAllowed)
        return false;
    auto temp = CreateFromFileName(fileName);
    // The temporary database is destroyed on return, which is fine because merging copies names
    // and codes instead of taking over categories.
    return temp->TDwFileIO::Open(false) && Merge(*temp);
}

bool TCategoryDB::Merge(TDatabase& source)
{
    auto* s = dynamic_cast<TCategoryDB*>(&source);
    if (!MergeAllowed || !s)
        return false;
    // Merging goes through calls that set the modified flag, so the former state is put back and a
    // merge alone doesn't mark the database as changed.
    const bool kept = Modified();
    mergeCategory(*root_, s->Root());
    SetModified(kept);
    return true;
}

// What d already has takes precedence: a name is copied only for a language in which d has none.
// Both categories must have the same key, because missing children are added under the key they
// have in the source.
void TCategoryDB::mergeCategory(TCategory& d, const TCategory& s)
{
    for (const auto& [name, language] : s.Names()) {
        CString existing;
        if (!name.IsEmpty() && name.Find('*') < 0 && !d.GetName(language, existing))
            d.SetName(language, name);
    }
    for (int i = 0; i < s.CCCount(); ++i)
        d.AddCC(s.GetCC(i));
    for (int i = 0; i < s.SubCategoryCount(); ++i) {
        const TCategory& t = *s.GetSubCategory(i);
        TCategory* target = d.FindSubCategory(t.KeyChar());
        // Categories made here are flagged as merged, which keeps them out of a file that isn't
        // written in full.
        if (!target)
            target = AddCategory(t.GetKey(), t.GetDisplayName(), true);
        if (target)
            mergeCategory(*target, t);
    }
}

namespace {

// Works from the leaves up and answers whether this category is left without children and with
// fewer than minCount codes, in which case the caller folds it into its parent. With minCount 3, a
// leaf keeping 2 codes gives them to its parent; if that has one other matching code and no
// children left, it reaches 3 and stays.
bool filterCategory(TCategory& category, const std::vector<std::int32_t>& sortedCodes, int minCount)
{
    int i = 0;
    while (i < category.SubCategoryCount()) {
        TCategory& s = *category.GetSubCategory(i);
        if (filterCategory(s, sortedCodes, minCount)) {
            // The codes are copied up before the deletion, which destroys s.
            category.AddCCs(*s.GetCCList(true));
            category.DeleteSubCategory(i);
        } else {
            // Only a child that stays moves the index on; after a deletion the next child has slid
            // into position i.
            ++i;
        }
    }
    // Runs after the folding, so codes received from children count towards minCount.
    TNumList kept(10);
    for (int k = 0; k < category.Codes.Count(); ++k)
        if (std::binary_search(sortedCodes.begin(), sortedCodes.end(), category.Codes.Get(k)))
            kept.Add(category.Codes.Get(k));
    category.Codes.Assign(kept);
    return category.SubCategoryCount() == 0 && category.CCCount() < minCount;
}

}  // namespace

bool FilterCategory(TCategory& category, const TIntegerList& codes, int minCount)
{
    // Looked up once per code of the tree, so sorted once here.
    std::vector<std::int32_t> sorted;
    sorted.reserve(static_cast<size_t>(codes.Count()));
    for (int i = 0; i < codes.Count(); ++i)
        sorted.push_back(codes.Get(i));
    // The binary search in filterCategory depends on this order.
    std::sort(sorted.begin(), sorted.end());
    return filterCategory(category, sorted, minCount);
}

// The given database is left as it was, since only the copy is filtered. The answer of
// FilterCategory isn't used, so the root remains even when it holds fewer than minCount codes.
std::unique_ptr<TCategoryDB> CloneForVocabulary(const TCategoryDB* categoryDB, TVocabulary* vocabulary, int minCount)
{
    if (!categoryDB || !vocabulary || minCount <= 0)
        return nullptr;
    auto copy = categoryDB->Clone();
    auto codes = vocabulary->CreateCCList();
    FilterCategory(copy->Root(), *codes, minCount);
    return copy;
}

void RegisterDatabaseClasses()
{
    // Lets a database be made from the class name and an ini section, by way of MakeFromIni.
    RegisterDatabaseClass("TCategoryDB", {[](TGlarvinIniFile& ini, const CString& section) -> std::unique_ptr<TDatabase> {
                                              return TCategoryDB::MakeFromIni(&ini, section);
                                          },
                                          {}});
}

}  // namespace vesk::glarvin
