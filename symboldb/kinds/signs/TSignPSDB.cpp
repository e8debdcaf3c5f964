/*
 * Shows concepts as sign-language pictures: a concept code and synonym lead through the reference
 * table to a composition number, which travels as a handle to the drawing and measuring calls.
 * CompositionDB holds the compositions and references and draws them with glyphs from GlyphDB,
 * which Open binds; until then DrawH refuses. CreateFromIni must have read UsesId before Open
 * looks it up. Merge and ImportDatabase share one routine that appends another set and renumbers
 * what collides.
 */
#include "symboldb/kinds/signs/TSignPSDB.h"

#include <algorithm>
#include <limits>
#include <map>
#include <set>

#include "platform/base/Paths.h"
#include "symboldb/framework/DatabaseClasses.h"
#include "symboldb/framework/DatabaseHost.h"
#include "symboldb/framework/DwError.h"
#include "symboldb/framework/GlarvinIniFile.h"
#include "symboldb/framework/IntegerList.h"
#include "symboldb/kinds/blisselements/BlissStore.h"
#include "symboldb/kinds/glyphs/GlyphDB.h"
#include "symboldb/kinds/glyphs/GlyphGeometry.h"

namespace vesk::glarvin {

TSignPSDB::TSignPSDB() { CompositionDB.LineWeight = LineWeight; }

void TSignPSDB::CreateFromIni(TGlarvinIniFile* ini, const CString& section)
{
    TDatabase::CreateFromIni(ini, section, nullptr);
    if (ini)
        UsesId = ini->ReadInteger(section, "Uses", 0);
}

bool TSignPSDB::DataFileExists(TGlarvinIniFile& ini, const CString& section)
{
    const CString name = ini.ReadString(section, "DBFileName", "");
    return !name.IsEmpty() && FileExists(TGlarvinIniFile::CombinePath(ini.GetDatabasePath(section), name));
}

bool TSignPSDB::Open(std::uint8_t mode)
{
    if (!TDatabase::Open(mode))
        return false;
    // Cleared first so that a failed reopening does not leave the pointer of an earlier one in
    // place.
    GlyphDB = nullptr;
    IDatabaseManager* manager = DatabaseManager();
    // A missing manager and a database of another kind both end as null here, and so in the
    // exception below.
    GlyphDB = manager ? dynamic_cast<TGlyphDB*>(manager->OpenDatabase(UsesId, omRead)) : nullptr;
    if (!GlyphDB)
        throw EDwError(" GlyphDb is missing!");
    return true;
}

void TSignPSDB::GetSupportedModifiers(TModifiers& modifiers)
{
    modifiers = TModifiers{};
    modifiers.Include(5);
}

namespace {

// Appends copies of the source's compositions and its references (each as the
// next synonym of its code). A composition whose number is taken here already
// gets the next free number, and the references to it, from codes and from the
// other appended compositions, follow it: otherwise they would show the
// composition that was here first.
void appendCompositions(TCompositionDB& target, const TCompositionDB& source)
{
    // Numbers of both sets go in, so a fresh number can hit neither a composition here nor one
    // still to come. With 1 and 2 here and 2 and 3 in the source, 2 becomes 4 and 3 stays.
    std::set<std::int32_t> taken;
    for (const auto& c : target.Compositions)
        taken.insert(c->Id);
    for (const auto& c : source.Compositions)
        taken.insert(c->Id);
    // Above the highest number in use; when that is the largest number there
    // is (a file may hold it), the lowest positive one that is free.
    const auto freeNumber = [&taken] {
        std::int32_t no = 1;
        // The set is not empty here, as a number is asked for only on behalf of a source
        // composition. The lower bound of 1 matters when the numbers in use are negative, since
        // GetData turns down 0 and less.
        if (*taken.rbegin() < std::numeric_limits<std::int32_t>::max())
            no = std::max(*taken.rbegin() + 1, 1);
        while (taken.count(no))
            ++no;
        taken.insert(no);
        return no;
    };
    // The new numbers are settled before the first copy, because a composition may refer to one
    // that comes later in the list. The count check gives a number that occurs twice in the source
    // a single replacement.
    std::map<std::int32_t, std::int32_t> renumbered;
    for (const auto& c : source.Compositions)
        if (target.FindComposition(c->Id) && !renumbered.count(c->Id))
            renumbered[c->Id] = freeNumber();
    auto mapped = [&renumbered](std::int32_t no) {
        const auto it = renumbered.find(no);
        return it == renumbered.end() ? no : it->second;
    };
    for (const auto& c : source.Compositions) {
        std::unique_ptr<TComposition> copy = c->Clone();
        copy->Id = mapped(copy->Id);
        for (auto& e : copy->Elements)
            if (auto* ref = dynamic_cast<TSignComp*>(e.get()))
                ref->CompositionNo = mapped(ref->CompositionNo);
        target.Compositions.push_back(std::move(copy));
    }
    for (int n = 0; n < source.Refs.NodeCount(); ++n)
        for (const auto& e : source.Refs.GetNode(n)->Entries())
            target.AddRef(e->CC, mapped(static_cast<const TSymRef&>(*e).SymbolId));
}

}  // namespace

bool TSignPSDB::Merge(TDatabase& source)
{
    auto* other = dynamic_cast<TSignPSDB*>(&source);
    // Merging into itself would append to the list being walked, so it is refused, as is a
    // database of another kind.
    if (!other || other == this)
        return false;
    appendCompositions(CompositionDB, other->CompositionDB);
    SetModified(true);
    return true;
}

bool TSignPSDB::ImportDatabase(std::int32_t id)
{
    IDatabaseManager* manager = DatabaseManager();
    const CString fileName = manager ? manager->DataFileName(id, "DBFileName") : CString();
    if (fileName.IsEmpty() || !FileExists(fileName))
        return false;
    // Read without the edit lock into a composition set of its own, which goes when done.
    TSignPSDB other;
    other.SetFileName(fileName);
    // The qualified call goes past TSignPSDB::Open, which would also want a glyph database and
    // throw without one; only the compositions of the file are needed here.
    if (!other.TDwFileIO::Open(false))
        return false;
    appendCompositions(CompositionDB, other.CompositionDB);
    SetModified(true);
    return true;
}

void TSignPSDB::GetCCList(TIntegerList& list)
{
    for (int n = 0; n < CompositionDB.Refs.NodeCount(); ++n) {
        const std::int32_t cc = CompositionDB.Refs.GetNode(n)->CC;
        if (!list.Contains(cc))
            list.Add(cc);
    }
}

std::int32_t TSignPSDB::HasCC(std::int32_t cc) { return CompositionDB.Refs.SynCount(cc); }

bool TSignPSDB::IsExtendedItem(std::int32_t cc, int syn) { return CompositionDB.FindRef(cc, syn) > 20000; }

int TSignPSDB::ChangeCC(std::int32_t oldCC, int syn, std::int32_t newCC)
{
    return CompositionDB.Refs.ChangeCC(oldCC, syn, newCC);
}

bool TSignPSDB::GetData(std::int32_t cc, int syn, TListObject*& data)
{
    // A synonym below 1 counts as the first. FindRef gives -1 for an unknown one, which ends in
    // false below.
    const std::int32_t no = CompositionDB.FindRef(cc, syn < 1 ? 1 : syn);
    if (no <= 0)
        return false;
    // One handle per number, made on first use and kept by the map, so codes that share a
    // composition share the handle. That is why ReleaseData frees nothing, and the caller must not
    // delete the pointer.
    auto& handle = handles_[no];
    if (!handle)
        handle = std::make_unique<TCompositionHandle>(no);
    data = handle.get();
    return true;
}

bool TSignPSDB::Draw(TCanvas& canvas, const TRect& rect, std::int32_t cc, int syn, const TModifiers& modifiers,
                     void* extra, std::uint8_t flag)
{
    TListObject* data = nullptr;
    return GetData(cc, syn, data) && DrawH(canvas, rect, data, modifiers, extra, flag);
}

bool TSignPSDB::DrawH(TCanvas& canvas, const TRect& rect, TListObject* data, const TModifiers& modifiers, void*,
                      std::uint8_t)
{
    const auto* h = dynamic_cast<const TCompositionHandle*>(data);
    if (!h || !GlyphDB)
        return false;
    // Modifier 7 stretches the picture over the whole rectangle.
    CompositionDB.DrawById(*GlyphDB, h->No, &modifiers, rect, !modifiers.Has(7), canvas);
    return true;
}

bool TSignPSDB::GetItemSize(TListObject* data, const TModifiers&, int& width, int& height)
{
    const auto* h = dynamic_cast<const TCompositionHandle*>(data);
    const TComposition* c = h ? CompositionDB.FindComposition(h->No) : nullptr;
    if (!c)
        return false;
    // Default references are drawn side by side, so each counts 100 of width: three give 300 by
    // 100, and none still gives 100 by 100. The upper limit keeps the product within an int.
    int defaults = 0;
    for (const auto& e : c->Elements)
        if (const auto* ref = dynamic_cast<const TSignComp*>(e.get()); ref && ref->IsDefault())
            ++defaults;
    width = 100 * std::clamp(defaults, 1, std::numeric_limits<int>::max() / 100);
    height = 100;
    return true;
}

bool TSignPSDB::GetScaledItemSize(TListObject* data, const TModifiers& modifiers, int target, int& width, int& height)
{
    // The height is 100 after this, so the division below cannot be by zero; 300 by 100 at a
    // target of 50 gives 150 by 50.
    if (!GetItemSize(data, modifiers, width, height))
        return false;
    // A caller's target may make the width too large for an int: it is kept to the range.
    width = GlyphRound(static_cast<double>(width) * target / height);
    height = target;
    return true;
}

void RegisterSignPSDB()
{
    RegisterDatabaseClass("TSignPSDB", {[](TGlarvinIniFile& ini, const CString& section) -> std::unique_ptr<TDatabase> {
                                            auto db = std::make_unique<TSignPSDB>();
                                            db->CreateFromIni(&ini, section);
                                            return db;
                                        },
                                        [](TGlarvinIniFile& ini, const CString& section) {
                                            return TSignPSDB::DataFileExists(ini, section);
                                        },
                                        vfDrawable});
}

}  // namespace vesk::glarvin
