// The manager's naming of concepts, dialect substitution and private additions.

#include "symboldb/framework/DBManager.h"

#include "platform/base/Clock.h"
#include "platform/base/MessageBox.h"
#include "platform/base/Paths.h"
#include "symboldb/framework/DwError.h"
#include "symboldb/framework/LanguageTable.h"
#include "symboldb/framework/Utils.h"
#include "symboldb/framework/Vocabularies.h"

namespace vesk::glarvin {

namespace {

// The static casts to TVocabulary further down rely on this test, which is false for null as well.
bool isTextOrNames(const TDatabase* db)
{
    return dynamic_cast<const TTextVocabulary*>(db) || dynamic_cast<const TNamesVocabulary*>(db);
}

// Concept 1234 with synonym 2 gives "?1234:2?".
CString unknownText(std::int32_t cc, std::int32_t syn) { return CString::Format("?%d:%d?", cc, syn); }

// The fallback language's names database, then English's when the fallback is another language.
std::vector<std::int32_t> fallbackLanguages()
{
    // With the constant at 9 the list is just {9}.
    std::vector<std::int32_t> ids{TDBManager::kFallbackLanguage};
    if (TDBManager::kFallbackLanguage != 9)
        ids.push_back(9);
    return ids;
}

}  // namespace

// Cuts names off the front until the wanted one is reached: in "big, large", synonym 2 is "large",
// and synonym 3 is empty because nothing is left. A negative number also gives an empty name.
CString NameFromList(const CString& list, int syn)
{
    if (syn == 0)
        return list;
    // A leading comma is itself the first name. In ",,comma" synonym 1 is "," and synonym 2 is
    // "comma"; the space put in its place below keeps that count right.
    if (syn == 1 && list.Left(1) == ",")
        return ",";
    CString rest = list;
    if (rest.Left(1) == ",")
        rest.SetAt(0, ' ');
    CString piece;
    for (int i = 0; i < syn; ++i) {
        piece = TrimTabsAndSpaces(SplitAtChar(',', rest));
        // Both must be empty to stop: an empty piece with names still behind it counts as a
        // synonym of its own.
        if (piece.IsEmpty() && TrimTabsAndSpaces(rest).IsEmpty())
            break;  // past the last name
    }
    return piece;
}

void TDBManager::SetDialects(std::unique_ptr<IDialectSource> privateDialect, std::unique_ptr<IDialectSource> baseDialect)
{
    privateDialect_ = std::move(privateDialect);
    baseDialect_ = std::move(baseDialect);
}

// The private dialect goes first, and the base dialect is asked only when the private one has no
// entry.
bool TDBManager::findDialect(std::int32_t id, std::int32_t cc, std::int32_t syn, int mode, TDialectEntry& entry)
{
    if (!DialectsEnabled)
        return false;
    return (privateDialect_ && privateDialect_->Find(id, cc, syn, mode, entry)) ||
           (baseDialect_ && baseDialect_->Find(id, cc, syn, mode, entry));
}

// Parts the entry leaves at 0 pass through unchanged: an entry with only the code 500 turns id 9,
// code 20, synonym 1 into 9, 500, 1.
void TDBManager::TranslateDialect(std::int32_t& id, std::int32_t& cc, std::int32_t& syn)
{
    TDialectEntry e;
    if (!findDialect(id, cc, syn, 0, e))
        return;
    if (e.kind == 2) {
        // OpenDatabase finds nothing for -1, so a suppressed concept makes DrawConcept return
        // false and SynonymCount return 0.
        id = -1;
        cc = -1;
        return;
    }
    if (e.id > 0)
        id = e.id;
    if (e.cc > 0)
        cc = e.cc;
    if (e.syn > 0)
        syn = e.syn;
}

// Looks up the text mode and, unlike TranslateDialect, changes id and cc only to mark a
// suppression. Since that also returns true, callers test for -1 before they use the text.
bool TDBManager::DialectText(std::int32_t& id, std::int32_t& cc, std::int32_t syn, CString& text)
{
    TDialectEntry e;
    if (!findDialect(id, cc, syn, 1, e))
        return false;
    if (e.kind == 2) {
        id = -1;
        cc = -1;
    } else {
        text = e.text;
    }
    return true;
}

bool TDBManager::DrawConcept(TCanvas& canvas, const TRect& rect, std::int32_t id, std::int32_t cc, std::int32_t syn,
                             const TModifiers& modifiers, void* extra, std::uint8_t flag)
{
    TranslateDialect(id, cc, syn);
    TDatabase* db = OpenDatabase(id, omRead | omMergeAllowed);
    if (!db)
        return false;
    bool drawn = false;
    if (auto* drawable = dynamic_cast<TDrawableVocabulary*>(db))
        drawn = drawable->Draw(canvas, rect, cc, syn, modifiers, extra, flag);
    // The dialect may have replaced id, so this names the database really opened and not the one
    // the caller asked for.
    KeepOpen(id);
    return drawn;
}

// Always returns true, as a name that is not found becomes the placeholder. Callers that need a
// real name have to limit the synonyms they ask for.
bool TDBManager::namesLookup(std::int32_t cc, std::int32_t syn, CString& text)
{
    if (auto* names = dynamic_cast<TNamesVocabulary*>(namesDatabase_)) {
        names->GetName(cc, syn, text);
    } else if (auto* texts = dynamic_cast<TTextVocabulary*>(namesDatabase_)) {
        texts->GetText(cc, text);
        // With strict names a private concept keeps its whole text, commas included, instead of
        // being cut into synonyms.
        if (!(strictNames_ && TVocabulary::IsPrivateCC(cc)))
            text = NameFromList(text, syn);
    } else if (auto* other = dynamic_cast<TVocabulary*>(namesDatabase_)) {
        other->GetDescription(cc, syn, text);
    }
    if (text.IsEmpty())
        text = unknownText(cc, syn);
    return true;
}

// One database as a names source, dialects first.
bool TDBManager::tryOne(TDatabase* db, std::int32_t cc, std::int32_t syn, CString& text)
{
    if (!isTextOrNames(db))
        return false;
    // Working on copies means a suppression applies to this source only; the caller's code stays
    // valid for the next one.
    std::int32_t id = db->ID, code = cc;
    CString dialect;
    if (DialectText(id, code, syn, dialect)) {
        if (id == -1 && code == -1)
            return false;  // suppressed here
        text = dialect;
        // An entry settles the matter for this source even when its text is empty; the database's
        // own name is then not tried.
        return !text.IsEmpty();
    }
    auto* vocab = static_cast<TVocabulary*>(db);
    const std::int32_t count = vocab->HasCC(cc);
    if (count <= 0)
        return false;
    // A synonym beyond those the source has falls back to the first: with 2 names, asking for the
    // third gives name 1.
    const std::int32_t s = syn > count ? 1 : syn;
    if (auto* names = dynamic_cast<TNamesVocabulary*>(db)) {
        names->GetName(cc, s, text);
    } else if (auto* texts = dynamic_cast<TTextVocabulary*>(db)) {
        CString list;
        texts->GetText(cc, list);
        text = NameFromList(list, s);
    }
    return !text.IsEmpty();
}

// Asks the given database first, then its sister languages. Each database opened on the way is
// handed to KeepOpen, so repeated searches do not raise its count.
bool TDBManager::tryDatabase(TDatabase* db, std::int32_t cc, std::int32_t syn, CString& text)
{
    if (!isTextOrNames(db))
        return false;
    if (tryOne(db, cc, syn, text))
        return true;
    // The other languages of the same primary language, in the table's order.
    for (int i = 0; i < LanguageCount(); ++i) {
        const std::int32_t lang = LanguageIdAt(i);
        // Language databases use the language id as their database id, and the low byte tells the
        // family: 0x0413 and 0x0813 share 0x13.
        if (lang == db->ID || (lang & 0xFF) != (db->ID & 0xFF))
            continue;
        std::int32_t openedId = lang;
        TDatabase* other = OpenDatabase(lang, omRead | omMergeAllowed);
        if (!other) {
            // Without a database for the exact variant, the one for the bare primary language is
            // tried. The id really opened is remembered because KeepOpen must be given the same
            // one.
            openedId = lang & 0xFF;
            other = OpenDatabase(openedId, omRead | omMergeAllowed);
        }
        if (!other)
            continue;
        // The fallback id can lead back to the database already tried above, so that one is
        // skipped.
        const bool found = other != db && tryOne(other, cc, syn, text);
        KeepOpen(openedId);
        if (found)
            return true;
    }
    return false;
}

// Searches in a fixed order and stops at the first name: strict names, the given database, the
// other one, the fallback languages, and last the names database. Private codes go straight to the
// names database, because their names are kept there.
bool TDBManager::ConceptText(TDatabase* db, TDatabase* otherDb, std::int32_t cc, std::int32_t syn, CString& text)
{
    text.Empty();
    if (TVocabulary::IsPrivateCC(cc))
        return namesLookup(cc, syn, text);
    if (strictNames_) {
        if (auto* texts = dynamic_cast<TTextVocabulary*>(namesDatabase_)) {
            // Strict names are stored under a combined code, with the synonym above the low 16
            // bits: code 100 with synonym 2 is 100 + 131072 = 131172.
            texts->GetText(cc + syn * 65536, text);
            if (!text.IsEmpty())
                return true;
        }
    }
    if (tryDatabase(db, cc, syn, text))
        return true;
    if (otherDb != db && tryDatabase(otherDb, cc, syn, text))
        return true;
    if (LanguageDatabases) {
        for (std::int32_t lang : fallbackLanguages()) {
            TDatabase* fallback = OpenDatabase(lang, omRead | omMergeAllowed);
            if (!fallback)
                continue;
            const bool found = tryDatabase(fallback, cc, syn, text);
            KeepOpen(lang);
            if (found)
                return true;
        }
    }
    // Only the first synonym ends in the names database with its placeholder. For higher ones
    // false tells ConceptTexts that the names have run out.
    if (syn == 1)
        return namesLookup(cc, syn, text);
    return false;
}

// Joins the names as "big | large". A later name equal to the first is left out, since a source
// with fewer names answers with its first one again; repeats among the later names stay.
bool TDBManager::ConceptTexts(TDatabase* db, std::int32_t cc, CString& text)
{
    text.Empty();
    if (!isTextOrNames(db))
        return false;
    CString first;
    // Bounded by the concept's synonym count, so a source that answers every synonym cannot loop.
    const std::int32_t count = std::max<std::int32_t>(static_cast<TVocabulary*>(db)->HasCC(cc), 1);
    for (std::int32_t s = 1; s <= count; ++s) {
        CString t;
        if (!ConceptText(db, nullptr, cc, s, t) || t.IsEmpty())
            break;
        if (s == 1) {
            first = t;
            text = t;
        } else if (t != first) {
            text += " | " + t;
        }
    }
    return !text.IsEmpty();
}

// Counts in the first source that knows the concept, following the dialect's replacement of id,
// code and synonym. Zero means either that the database did not open or that no source has the
// concept.
int TDBManager::SynonymCount(std::int32_t id, std::int32_t cc)
{
    std::int32_t syn = 1;
    TranslateDialect(id, cc, syn);
    TDatabase* db = OpenDatabase(id, omRead | omMergeAllowed);
    if (!db)
        return 0;
    int count = 0;
    auto hasCC = [](TDatabase* d, std::int32_t code) {
        auto* v = dynamic_cast<TVocabulary*>(d);
        return v ? v->HasCC(code) : 0;
    };
    // Other kinds of database, such as drawn symbols, count for themselves; the naming sources
    // below are for words only.
    if (!isTextOrNames(db)) {
        count = hasCC(db, cc);
    } else if (TVocabulary::IsPrivateCC(cc)) {
        count = hasCC(namesDatabase_, cc);
    } else {
        if (strictNames_)
            count = hasCC(namesDatabase_, cc + syn * 65536);
        if (count <= 0)
            count = hasCC(db, cc);
        if (count <= 0 && LanguageDatabases) {
            for (std::int32_t lang : fallbackLanguages()) {
                TDatabase* fallback = OpenDatabase(lang, 0);
                if (fallback) {
                    count = hasCC(fallback, cc);
                    KeepOpen(lang);
                }
                if (count > 0)
                    break;
            }
        }
    }
    KeepOpen(id);
    return std::max(count, 0);
}

std::int32_t TDBManager::NewPrivateCode()
{
    std::tm start{};
    start.tm_year = 100;
    start.tm_mon = 0;
    start.tm_mday = 1;
    // Lets mktime work out whether daylight saving time applies.
    start.tm_isdst = -1;
    const std::time_t y2000 = std::mktime(&start);
    std::tm february = start;
    february.tm_mon = 1;
    const std::time_t feb2000 = std::mktime(&february);
    const std::time_t now = clock().wallTime();
    // Refusing earlier clocks keeps codes from being negative or small: the lowest possible is 31
    // * 86400 = 2678400.
    if (now < feb2000)
        throw EDwError("Your computer clock does not run correctly.");
    auto code = static_cast<std::int32_t>(now - y2000);
    auto* names = dynamic_cast<TVocabulary*>(namesDatabase_);
    // Two concepts added within the same second would share a code, so it moves on until the names
    // database does not know it. A name must therefore be stored there before the next code is
    // asked for.
    while (names && names->HasCC(code) > 0)
        ++code;
    return code;
}

// Failures are shown to the user and leave newKey empty, which is how the caller can tell. The
// child's key is the parent's key plus one character.
void TDBManager::AddPrivateCategory(TCategoryDB& privateCategories, const CString& parentKey, const CString& name,
                                    bool merged, CString& newKey)
{
    newKey.Empty();
    try {
        // The manager's own tree is asked first because it also holds merged categories, so the
        // free character is chosen among the children there.
        TCategory* parent = categoryDatabase_ ? categoryDatabase_->FindCategory(parentKey) : nullptr;
        if (!parent)
            parent = privateCategories.FindCategory(parentKey);
        if (!parent)
            throw EDwError("Fout bij het maken van subcategorie");
        std::uint8_t k = 0;
        if (!parent->GetFreeKeyChar(k))
            throw EDwError("Kan geen unieke CatCode maken");
        // A parent at the deepest level has no room for a key character more.
        TCategory* added = parentKey.GetLength() < kMaxKeyLength
                               ? privateCategories.AddCategory(parentKey + static_cast<char>(k), name, merged)
                               : nullptr;
        if (!added)
            throw EDwError("Fout bij het maken van subcategorie");
        newKey = added->GetKey();
    } catch (const std::exception& e) {
        ShowMessageDialog(e.what(), TMsgDlgType::mtError, MB_OK);
    }
    MergeCategories(privateCategories);
}

// Returns the new code, or 0 after showing the error. The name is stored before the code joins the
// category.
std::int32_t TDBManager::AddPrivateConcept(TVocabulary& privateNames, TCategoryDB& categories, const CString& key,
                                           const CString& name)
{
    std::int32_t code = 0;
    try {
        if (key.IsEmpty())
            throw EDwError("Kan geen concepten in hoofdcategorie maken");
        code = NewPrivateCode();
        if (auto* names = dynamic_cast<TNamesVocabulary*>(&privateNames))
            names->StoreName(code, 1, name);
        else if (auto* texts = dynamic_cast<TTextVocabulary*>(&privateNames))
            texts->StoreText(code, name);
        categories.AddCCToCategory(key, code);
        // The open category tree gets the code too, so the concept shows without a new merge; the
        // test avoids adding it twice when both are the same object.
        if (categoryDatabase_ && &categories != categoryDatabase_)
            categoryDatabase_->AddCCToCategory(key, code);
    } catch (const std::exception& e) {
        ShowMessageDialog(e.what(), TMsgDlgType::mtError, MB_OK);
        code = 0;
    }
    // Only the new name goes over: a merge of all the private names would give
    // every concept added before another copy of its name as a next synonym.
    if (code != 0)
        mergeNewName(privateNames, code);
    return code;
}

// Copies one name into the open names database, and does nothing when that database is the private
// one itself or does not accept merging.
void TDBManager::mergeNewName(TVocabulary& privateNames, std::int32_t code)
{
    if (!namesDatabase_ || namesDatabase_ == &privateNames || !namesDatabase_->MergeAllowed)
        return;
    CString name;
    if (auto* from = dynamic_cast<TNamesVocabulary*>(&privateNames))
        from->GetName(code, 1, name);
    else if (auto* from = dynamic_cast<TTextVocabulary*>(&privateNames))
        from->GetText(code, name);
    if (name.IsEmpty())
        return;
    // The name goes in after those already present; a new code has none, so it becomes synonym 0 +
    // 1 = 1.
    if (auto* names = dynamic_cast<TNamesVocabulary*>(namesDatabase_))
        names->StoreName(code, names->HasCC(code) + 1, name);
    else if (auto* texts = dynamic_cast<TTextVocabulary*>(namesDatabase_))
        texts->StoreText(code, name);
}

void TDBManager::MergeNames(TDatabase& db)
{
    // A database is not merged into itself, which would add its names to the very source being
    // read.
    if (namesDatabase_ && namesDatabase_ != &db)
        namesDatabase_->Merge(db);
}

void TDBManager::MergeCategories(TCategoryDB& categoryDb)
{
    if (categoryDatabase_ && categoryDatabase_ != &categoryDb)
        categoryDatabase_->Merge(categoryDb);
}

// Reads the file into a temporary database that goes away at the end, so only the merged
// categories remain. Warnings are turned off before opening, as they could appear during the read.
void TDBManager::MergeCategoryFile(const CString& fileName)
{
    if (!categoryDatabase_ || !categoryDatabase_->MergeAllowed)
        return;
    auto temp = TCategoryDB::CreateFromFileName(fileName);
    temp->SetNoWarnings(true);
    // The qualified call runs the file object's own Open and not an override.
    if (temp->TDwFileIO::Open(false))
        categoryDatabase_->Merge(*temp);
}

void TDBManager::MergeNamesFile(const CString& fileName)
{
    if (namesDatabase_)
        namesDatabase_->ImportFile(fileName);
}

// Adds every synonym to textIndex_ under the given id. That id may differ from the database's own:
// words held inside the Bliss database are recorded as coming from Bliss.
void TDBManager::addNamesSource(TDatabase& db, std::int32_t id)
{
    auto* vocab = dynamic_cast<TVocabulary*>(&db);
    if (!vocab || !isTextOrNames(&db))
        return;
    auto codes = vocab->CreateCCList();
    for (int i = 0; i < codes->Count(); ++i) {
        const std::int32_t cc = codes->Get(i);
        const std::int32_t count = vocab->HasCC(cc);
        for (std::int32_t s = 1; s <= count; ++s) {
            CString t;
            if (ConceptText(&db, nullptr, cc, s, t) && !t.IsEmpty()) {
                TT2CLeaf leaf;
                leaf.Cc = cc;
                leaf.Syn = s;
                leaf.Source = id;
                textIndex_.AddWord(t, leaf);
            }
        }
    }
}

// The language id serves as the database id. A language without a names database leaves the index
// null, and then the private names are not gathered either.
void TDBManager::BuildLanguageIndex(std::uint16_t language)
{
    TDatabase* db = OpenDatabase(language, omRead | omMergeAllowed);
    auto* names = dynamic_cast<TNamesVocabulary*>(db);
    languageTextIndex_ = names ? names->TextToConceptTree() : nullptr;
    // languageTextIndex_ points into this database, so the reference kept here is what holds it
    // valid.
    if (db)
        KeepOpen(language);
    // The private words do not depend on the language, so they are gathered once and stay until
    // CloseAll clears them.
    if (!languageTextIndex_ || textIndex_.HasWords())
        return;
    // The private databases' names as their open sources give them: the ".Names"
    // file of a private database that is not open is not read here.
    for (const auto& info : list_) {
        if (!info->isPrivate || info->id == privateId_ || info->GetName().EqualsNoCase(privateName_))
            continue;
        if (info->database)
            addNamesSource(*info->database, info->id);
    }
    if (blissDatabase_ && privateId_ != kBlissDatabaseId && !privateName_.EqualsNoCase("Bliss")) {
        // The Bliss kind keeps its words in a text database of its own.
        auto* own = dynamic_cast<TOwnWordsSource*>(blissDatabase_);
        TTextVocabulary* words = own ? own->GetTextDB() : nullptr;
        // Without a text database of its own, the Bliss database itself is offered, and
        // addNamesSource ignores it if it is not a names source.
        addNamesSource(words ? static_cast<TDatabase&>(*words) : *blissDatabase_, kBlissDatabaseId);
    }
}

}  // namespace vesk::glarvin
