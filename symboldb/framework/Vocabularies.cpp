/*
 * Measures a drawable item by fetching its data, builds the modifier set shared by text and names
 * vocabularies, and sorts a database object into a family by its run-time type.
 */
#include "symboldb/framework/Vocabularies.h"

namespace vesk::glarvin {

bool TDrawableVocabulary::GetSizeByCC(std::int32_t cc, int syn, const TModifiers& modifiers, int& width, int& height)
{
    TListObject* data = nullptr;
    if (!GetData(cc, syn, data))
        return false;
    // The destructor runs after the result is computed, and also when GetItemSize throws.
    struct Release {
        TDrawableVocabulary& v;
        TListObject* d;
        ~Release() { v.ReleaseData(d); }
    } release{*this, data};
    return GetItemSize(data, modifiers, width, height);
}

TModifiers TextModifiers()
{
    TModifiers m;
    for (int e : {1, 9, 10, 11, 12, 13, 14, 15, 19, 21})
        m.Include(e);
    return m;
}

TVocabularyFamily FamilyOf(const TDatabase* db)
{
    // dynamic_cast turns a null db into null, so a null pointer ends at vfNone.
    if (dynamic_cast<const TDrawableVocabulary*>(db))
        return vfDrawable;
    if (dynamic_cast<const TTextVocabulary*>(db))
        return vfText;
    if (dynamic_cast<const TNamesVocabulary*>(db))
        return vfNames;
    if (dynamic_cast<const TSoundVocabulary*>(db))
        return vfSound;
    if (dynamic_cast<const TVideoVocabulary*>(db))
        return vfVideo;
    return vfNone;
}

}  // namespace vesk::glarvin
