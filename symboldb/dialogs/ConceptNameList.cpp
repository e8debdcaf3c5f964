/*
 * Turns concept codes into the lines of a name list, each line with a record of its concept,
 * synonym and name index. BuildConceptNameList collects the codes of a category, drops those the
 * filter does not know and passes the rest to BuildConceptNameListForCodes. That takes one of
 * three ways: strict names, names with their code, or the synonyms one by one. Builder makes the
 * lines in each of them, and the result follows the order of the codes.
 */
#include "symboldb/framework/DBManager.h"
#include "symboldb/dialogs/ConceptNameList.h"

#include <set>

#include "symboldb/framework/Utils.h"
#include "symboldb/framework/Vocabularies.h"

namespace vesk::glarvin {

namespace {

// Null gives false, so callers need no check of their own.
bool isTextOrNames(const TDatabase* db)
{
    return dynamic_cast<const TTextVocabulary*>(db) || dynamic_cast<const TNamesVocabulary*>(db);
}

// Collects entries; a text met before for the same concept is added once.
class Builder {
public:
    explicit Builder(TConceptNameList& list) : list_(list) {}
    void nextConcept() { seen_.clear(); }
    void add(const CString& text, std::int32_t cc, std::int32_t syn, std::int32_t nameIndex)
    {
        // A text is compared byte for byte, so "Bal" and "bal" both stay. Entries with a negative
        // index skip the test and are not remembered either.
        if (nameIndex >= 0) {
            if (!seen_.insert(text.str()).second)
                return;
        }
        list_.push_back({text, std::make_unique<TCcRec>(cc, syn, nameIndex)});
    }
    // Each comma-separated name with its 1-based position (negative when asked).
    void addNames(const CString& text, std::int32_t cc, std::int32_t syn, bool negative)
    {
        CString rest = text;
        int i = 1;
        // Empty pieces are left out but still counted, so the index is the place in the text:
        // "hond,,kat" gives hond 1 and kat 3.
        while (!rest.IsEmpty()) {
            const CString name = TrimTabsAndSpaces(SplitAtChar(',', rest));
            if (!name.IsEmpty())
                add(name, cc, syn, negative ? -i : i);
            ++i;
        }
    }

private:
    TConceptNameList& list_;
    std::set<std::string> seen_;
};

}  // namespace

TConceptNameList BuildConceptNameListForCodes(const std::vector<std::int32_t>& codes, const TNameListSources& src)
{
    TConceptNameList list;
    TDBManager* m = src.Manager;
    if (!m)
        return list;
    // Names come only from text or names vocabularies.
    TDatabase* repr = src.Representation;
    // The representation can still count synonyms through repr when it cannot supply names itself.
    TDatabase* reprNames = isTextOrNames(repr) ? repr : nullptr;
    TDatabase* names = isTextOrNames(src.Names) ? src.Names : nullptr;
    Builder b(list);
    // Strict names come before ShowCodes: with both set, no codes are shown.
    if (m->StrictNames()) {
        auto* strict = dynamic_cast<TTextVocabulary*>(m->NamesDatabase());
        for (std::int32_t cc : codes) {
            b.nextConcept();
            CString text;
            if (repr && !TVocabulary::IsPrivateCC(cc)) {
                auto* v = dynamic_cast<TVocabulary*>(repr);
                const std::int32_t n = v ? v->HasCC(cc) : 0;
                if (n <= 0) {
                    m->ConceptText(reprNames, names, cc, 1, text);
                    b.add(text, cc, 1, 1);
                    continue;
                }
                for (std::int32_t syn = 1; syn <= n; ++syn) {
                    CString strictName;
                    // The key holds the synonym above the low 16 bits: concept 5 with synonym 2 is
                    // 5 + 131072 = 131077. A synonym without a strict name adds no line, so a
                    // concept can be missing from the list.
                    if (strict && strict->GetText(cc + syn * 65536, strictName) && !strictName.IsEmpty())
                        b.addNames(strictName, cc, syn, false);
                }
            } else {
                m->ConceptText(reprNames, names, cc, 1, text);
                b.addNames(text, cc, 1, false);
            }
        }
        return list;
    }
    if (src.ShowCodes) {
        // The seen texts are not cleared between concepts here. The code at the end of the text
        // keeps different concepts apart, while a code given twice shows once.
        for (std::int32_t cc : codes) {
            CString text;
            if (!(names && m->ConceptTexts(names, cc, text)))
                m->ConceptTexts(reprNames, cc, text);
            b.add(text + " - " + CString::Format("%d", cc), cc, 1, 1);
        }
        return list;
    }
    for (std::int32_t cc : codes) {
        b.nextConcept();
        // The count comes from the first database that has synonyms: the representation, then the
        // names database, then the fallbacks below.
        int n = repr ? m->SynonymCount(repr->ID, cc) : 0;
        if (n == 0 && names)
            n = m->SynonymCount(names->ID, cc);
        if (n == 0 && m->LanguageDatabases) {
            // Databases asked already are remembered, so a fallback that is also the
            // representation or names database is not asked again.
            std::vector<std::int32_t> tried;
            if (repr)
                tried.push_back(repr->ID);
            if (names)
                tried.push_back(names->ID);
            for (std::int32_t id : {static_cast<std::int32_t>(TDBManager::kFallbackLanguage), 9, kNamesDatabaseId}) {
                if (n != 0)
                    break;
                if (std::find(tried.begin(), tried.end(), id) != tried.end())
                    continue;
                tried.push_back(id);
                n = m->SynonymCount(id, cc);
            }
        }
        for (int syn = 1; syn <= n; ++syn) {
            CString name;
            m->ConceptText(reprNames, names, cc, syn, name);
            name = TrimTabsAndSpaces(name);
            // The first empty name ends the concept, even if the count promised more.
            if (name.IsEmpty())
                break;
            CString moved, joined;
            // Such a name gives two lines with the same synonym and index, so it can be found
            // under either form. If both come out equal, Builder keeps one.
            if (name.Left(1) == "(" && SplitLeadingParenthesis(name, moved, joined)) {
                b.add(moved, cc, syn, syn);
                b.add(joined, cc, syn, syn);
            } else {
                b.add(name, cc, syn, syn);
            }
        }
    }
    return list;
}

TConceptNameList BuildConceptNameList(const TCategory* category, bool includeSubcategories,
                                      const TNameListSources& sources)
{
    if (!category)
        return {};
    TNumList codes(10);
    category->GetCCs(codes, includeSubcategories);
    std::vector<std::int32_t> kept;
    kept.reserve(static_cast<size_t>(codes.Count()));
    for (int i = 0; i < codes.Count(); ++i) {
        const std::int32_t cc = codes.Get(i);
        // The filter is asked for each code before any name is looked up, and the order of the
        // remaining codes is kept.
        if (sources.Filter && sources.Filter->HasCC(cc) <= 0)
            continue;
        kept.push_back(cc);
    }
    return BuildConceptNameListForCodes(kept, sources);
}

}  // namespace vesk::glarvin
