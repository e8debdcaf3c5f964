// The library's exports: every one checks its arguments, runs under a guard
// that turns any error into its failure value, and reaches the databases only
// through the one manager. Handles are checked against the databases the
// manager holds open, so a stale or made-up handle is refused, not followed.

#include "symboldb/exports/GlarvinApi.h"

#include <algorithm>
#include <cstring>

#include "platform/gfx/DeviceContext.h"
#include "symboldb/dialogs/DialogInstance.h"
#include "symboldb/dialogs/DlgChooseConcept.h"
#include "symboldb/exports/Library.h"
#include "symboldb/framework/Category.h"
#include "symboldb/framework/DatabaseClasses.h"
#include "symboldb/framework/DrawExport.h"
#include "symboldb/framework/Vocabularies.h"

using namespace vesk;
using namespace vesk::glarvin;

namespace {

// No exception may cross the extern "C" boundary, so each export picks the value its caller reads
// as failure: a result code, -1 for lengths, 0 for counts. The callers name R explicitly, and
// body's result is converted to it.
template <class R, class F>
R guarded(R onError, F&& body)
{
    try {
        return body();
    } catch (...) {
        return onError;
    }
}

// The database behind a handle when the manager holds it open; null otherwise.
TDatabase* databaseOf(void* handle)
{
    TDBManager* m = Manager();
    // The pointer is looked up as a bare address before anything is read through it. The cast back
    // from void* is right only because OpenDatabase hands out a TDatabase*, not a pointer to a
    // derived class.
    return m && m->IsLiveDatabase(handle) ? static_cast<TDatabase*>(handle) : nullptr;
}

// The live check comes first because dynamic_cast reads the object itself. A null from databaseOf
// passes through the cast as null, so callers test once for both a refused handle and a database
// of another kind.
template <class T>
T* handleAs(void* handle)
{
    return dynamic_cast<T*>(databaseOf(handle));
}

// The buffer rule: the length without a buffer; else at most bufLen characters and a NUL.
std::int32_t copyText(const CString& text, char* buffer, std::int32_t bufLen)
{
    if (!buffer)
        return text.GetLength();
    // A negative bufLen counts as 0. The NUL is not part of bufLen, so the buffer needs bufLen + 1
    // bytes: "appel" with bufLen 3 writes "app" and a NUL, four bytes, and returns 3.
    const int n = std::min(std::max(bufLen, 0), text.GetLength());
    std::memcpy(buffer, text.c_str(), static_cast<size_t>(n));
    buffer[n] = '\0';
    return n;
}

// A key is a length byte followed by its characters, so "1" is the byte 1 and then '1'. Null
// stands for no manager, no category database, no key or an unknown category alike; the callers
// turn each into 0.
TCategory* categoryOf(const std::uint8_t* key)
{
    TDBManager* m = Manager();
    TCategoryDB* db = m ? m->CategoryDB() : nullptr;
    if (!db || !key)
        return nullptr;
    // All GLARVIN_KEY_SIZE bytes are read however short the key is, so the caller must supply the
    // full record.
    std::uint8_t copy[GLARVIN_KEY_SIZE];
    std::memcpy(copy, key, sizeof copy);
    // A length byte above kMaxKeyLength is cut to it instead of being believed.
    const int length = std::min<int>(copy[0], kMaxKeyLength);
    return db->FindCategory(CString(reinterpret_cast<const char*>(copy + 1), length));
}

// Record layout: id at 0, class index at 4, name at 8. A name of at most 99 characters leaves at
// least one zero byte from the memset as its NUL, which adds up to 8 + 100 = 108 bytes.
void fillDbInfo(const TDBInfo& info, std::uint8_t* record)
{
    std::memset(record, 0, GLARVIN_DBINFO_SIZE);
    const std::int32_t id = info.id;
    const TDatabaseClass* cls = FindDatabaseClass(info.className);
    // A class that isn't registered, or has a negative family, is reported as 0, the same value as
    // family 0.
    const std::int32_t classIndex = cls && cls->family >= 0 ? cls->family : 0;
    std::memcpy(record, &id, 4);
    std::memcpy(record + 4, &classIndex, 4);
    const CString name = info.GetName().Left(99);
    std::memcpy(record + 8, name.c_str(), static_cast<size_t>(name.GetLength()));
}

// The concept dialog for the exports: the whole dialog or SelectSymbol's, started
// with the name in start (up to bufLen characters or its NUL) when there is one;
// the outputs are written only after a choice.
std::int32_t runConceptDialog(bool whole, unsigned flags, int classIndex, std::int32_t* id, std::int32_t* cc,
                              std::int32_t* syn, std::int32_t* nameIndex, const char* start, char* buffer,
                              std::int32_t bufLen)
{
    // Manager() is called inside the guard too, so an error while getting the manager or making
    // the dialog also becomes the failure code.
    return guarded<std::int32_t>(GLARVIN_E_UNEXPECTED, [&]() -> std::int32_t {
        TDlgChooseConcept* dialog = ConceptDialog(Manager());
        if (!dialog)
            return GLARVIN_S_FALSE;
        // The dialog is shared between calls, so both controls are set each time; otherwise a
        // SelectSymbol would leave them hidden for the next ChooseConcept.
        dialog->BtnLanguage.SetVisible(whole);
        dialog->ChbStrictNames.SetVisible(whole);
        CString text;
        // The name is copied out before the dialog runs, which lets ChooseConcept pass one buffer
        // as both start and output.
        if (start)
            text = CString(std::string(start, ::strnlen(start, static_cast<size_t>(std::max(bufLen, 0)))));
        // Execute works on copies that begin with the caller's values, so a cancelled dialog or an
        // exception in it leaves the caller's variables as they were.
        std::int32_t chosenCc = *cc, chosenSyn = *syn, chosenId = *id, chosenIndex = nameIndex ? *nameIndex : 0;
        if (!dialog->Execute(chosenCc, chosenSyn, flags, classIndex, text, chosenId, chosenIndex))
            return GLARVIN_S_FALSE;
        *id = chosenId;
        *cc = chosenCc;
        *syn = chosenSyn;
        if (nameIndex)
            *nameIndex = chosenIndex;
        if (buffer)
            copyText(text, buffer, bufLen);
        // A resolve-only call leaves the stored settings alone.
        if (!(flags & TDlgChooseConcept::efResolveOnly))
            dialog->SaveSettings();
        return GLARVIN_S_OK;
    });
}

}  // namespace

extern "C" {

// Call it with a null buffer for the count, then with room for max codes. The result is the number
// written: 5 concepts and max 3 give 3. An unknown category gives 0, just like an empty one.
std::int32_t GetConceptList(const std::uint8_t* key, std::uint8_t includeSub, std::int32_t* buffer, std::int32_t max)
{
    return guarded<std::int32_t>(0, [&]() -> std::int32_t {
        TCategory* c = categoryOf(key);
        if (!c)
            return 0;
        auto list = c->GetCCList(includeSub != 0);
        if (!buffer)
            return list->Count();
        const int n = std::min(std::max(max, 0), list->Count());
        for (int i = 0; i < n; ++i)
            buffer[i] = list->Get(i);
        return n;
    });
}

// Works in two calls like GetConceptList, but fills fixed records of GLARVIN_SUBCAT_SIZE bytes, so
// buffer must hold max times that size.
std::int32_t GetSubCatInfo(const std::uint8_t* key, std::uint8_t* buffer, std::int32_t max)
{
    return guarded<std::int32_t>(0, [&]() -> std::int32_t {
        TCategory* c = categoryOf(key);
        if (!c)
            return 0;
        if (!buffer)
            return c->SubCategoryCount();
        const int n = std::min(std::max(max, 0), c->SubCategoryCount());
        for (int i = 0; i < n; ++i) {
            // Records lie back to back: the key's length at 0, its characters from 1, the name
            // from 11. With 159 characters at most, the name keeps a NUL from the memset, and 11 +
            // 160 = 171.
            std::uint8_t* record = buffer + static_cast<size_t>(i) * GLARVIN_SUBCAT_SIZE;
            std::memset(record, 0, GLARVIN_SUBCAT_SIZE);
            const TCategory* sub = c->GetSubCategory(i);
            const CString k = sub->GetKey().Left(kMaxKeyLength);
            record[0] = static_cast<std::uint8_t>(k.GetLength());
            std::memcpy(record + 1, k.c_str(), static_cast<size_t>(k.GetLength()));
            const CString name = sub->GetDisplayName().Left(159);
            std::memcpy(record + 11, name.c_str(), static_cast<size_t>(name.GetLength()));
        }
        return n;
    });
}

// *type is written only on GLARVIN_S_OK; a cc without a data type gives GLARVIN_S_FALSE and leaves
// it unchanged.
std::int32_t GetDataType(void* handle, std::int32_t cc, std::int32_t* type)
{
    if (!type)
        return GLARVIN_E_INVALIDARG;
    return guarded<std::int32_t>(GLARVIN_E_UNEXPECTED, [&]() -> std::int32_t {
        auto* v = handleAs<TVocabulary>(handle);
        if (!v)
            return GLARVIN_E_HANDLE;
        std::uint8_t kind = 0;
        if (!v->GetDataType(cc, kind))
            return GLARVIN_S_FALSE;
        *type = ExportedDataType(kind);
        return GLARVIN_S_OK;
    });
}

// Width over height, so 200 by 100 gives 2.0. data must be an item obtained from this same
// database. ratio may be null, and the result then only tells whether the item has a size.
std::int32_t GetWHRatioH(void* handle, void* data, float* ratio)
{
    return guarded<std::int32_t>(GLARVIN_E_UNEXPECTED, [&]() -> std::int32_t {
        // Cleared before the handle is checked, so every failure after this point leaves 0 and not
        // an old value.
        if (ratio)
            *ratio = 0.0f;
        auto* v = handleAs<TDrawableVocabulary>(handle);
        if (!v)
            return GLARVIN_E_HANDLE;
        int width = 0, height = 0;
        if (!v->GetItemSize(static_cast<TListObject*>(data), TModifiers{}, width, height))
            return GLARVIN_S_FALSE;
        // A flat item has no ratio to speak of; 0 says so.
        if (ratio)
            *ratio = height != 0 ? static_cast<float>(width) / static_cast<float>(height) : 0.0f;
        return GLARVIN_S_OK;
    });
}

// Fetches the item itself and leaves the arithmetic to GetWHRatioH. When the handle is refused or
// the item isn't found, that call is never reached and *ratio keeps its value.
std::int32_t GetWHRatio(void* handle, std::int32_t cc, std::int32_t syn, float* ratio)
{
    return guarded<std::int32_t>(GLARVIN_E_UNEXPECTED, [&]() -> std::int32_t {
        auto* v = handleAs<TDrawableVocabulary>(handle);
        if (!v)
            return GLARVIN_E_HANDLE;
        TListObject* data = nullptr;
        if (!v->GetData(cc, syn, data))
            return GLARVIN_S_FALSE;
        // Gives the item back on every way out, an exception included. The destructor runs after
        // GetWHRatioH has its result, so the item stays valid during the call.
        struct Release {
            TDrawableVocabulary& v;
            TListObject* d;
            ~Release() { v.ReleaseData(d); }
        } release{*v, data};
        return GetWHRatioH(handle, data, ratio);
    });
}

// With no return value there is nothing for guarded to hand back, so errors are swallowed here and
// the caller can't see them. The language goes to the shared dialog and not to the manager.
void InitDatabaseLanguage(std::uint16_t language)
{
    try {
        if (TDlgChooseConcept* dialog = ConceptDialog(Manager()))
            dialog->SetLanguage(language);
    } catch (...) {
    }
}

void RemoveBtnImages()
{
    try {
        if (TDlgChooseConcept* dialog = ConceptDialog(Manager()))
            dialog->RemoveButtonImages();
    } catch (...) {
    }
}

// Returns a length by the buffer rule, or -1 for a refused handle or an error. The lookup's own
// result isn't checked: if it sets no name, the answer is an empty string and 0.
std::int32_t GetName(void* handle, std::int32_t cc, std::int32_t syn, char* buffer, std::int32_t bufLen)
{
    return guarded<std::int32_t>(-1, [&]() -> std::int32_t {
        auto* v = handleAs<TNamesVocabulary>(handle);
        if (!v)
            return -1;
        CString name;
        v->GetName(cc, syn, name);
        return copyText(name, buffer, bufLen);
    });
}

std::int32_t GetText(void* handle, std::int32_t cc, char* buffer, std::int32_t bufLen)
{
    return guarded<std::int32_t>(-1, [&]() -> std::int32_t {
        auto* v = handleAs<TTextVocabulary>(handle);
        if (!v)
            return -1;
        CString text;
        v->GetText(cc, text);
        return copyText(text, buffer, bufLen);
    });
}

// Draws an item the caller already holds from GetData, without releasing it. The handle is checked
// before dc, so when both are bad the answer is GLARVIN_E_HANDLE.
std::int32_t DrawH(void* handle, gfx::DeviceContext* dc, std::int32_t left, std::int32_t top, std::int32_t right,
                   std::int32_t bottom, void* data, std::int32_t flags)
{
    return guarded<std::int32_t>(GLARVIN_E_UNEXPECTED, [&]() -> std::int32_t {
        auto* v = handleAs<TDrawableVocabulary>(handle);
        if (!v)
            return GLARVIN_E_HANDLE;
        if (!dc)
            return GLARVIN_E_INVALIDARG;
        return DrawInDeviceUnits(*dc, left, top, right, bottom, false, [&](TCanvas& canvas, const TRect& r) {
            return v->DrawH(canvas, r, static_cast<TListObject*>(data), ModifiersOfFlags(flags), nullptr, 2);
        });
    });
}

// Like DrawH, but the vocabulary looks the item up by cc and syn, so the caller has nothing to
// release.
std::int32_t Draw(void* handle, gfx::DeviceContext* dc, std::int32_t left, std::int32_t top, std::int32_t right,
                  std::int32_t bottom, std::int32_t cc, std::int32_t syn, std::int32_t flags)
{
    return guarded<std::int32_t>(GLARVIN_E_UNEXPECTED, [&]() -> std::int32_t {
        auto* v = handleAs<TDrawableVocabulary>(handle);
        if (!v)
            return GLARVIN_E_HANDLE;
        if (!dc)
            return GLARVIN_E_INVALIDARG;
        return DrawInDeviceUnits(*dc, left, top, right, bottom, true, [&](TCanvas& canvas, const TRect& r) {
            return v->Draw(canvas, r, cc, syn, ModifiersOfFlags(flags), nullptr, 2);
        });
    });
}

// The counterpart of GetData: pass the handle the item came from. An item the vocabulary won't
// take back gives the same code as a refused handle.
std::int32_t ReleaseData(void* handle, void* data)
{
    return guarded<std::int32_t>(GLARVIN_E_UNEXPECTED, [&]() -> std::int32_t {
        auto* v = handleAs<TVocabulary>(handle);
        if (!v)
            return GLARVIN_E_HANDLE;
        return v->ReleaseData(static_cast<TListObject*>(data)) ? GLARVIN_S_OK : GLARVIN_E_HANDLE;
    });
}

std::int32_t GetData(void* handle, std::int32_t cc, std::int32_t syn, void** data)
{
    return guarded<std::int32_t>(GLARVIN_E_UNEXPECTED, [&]() -> std::int32_t {
        auto* v = handleAs<TVocabulary>(handle);
        if (!v)
            return GLARVIN_E_HANDLE;
        if (!data)
            return GLARVIN_E_INVALIDARG;
        // Starts as null so that *data never receives an indeterminate pointer, even when the
        // lookup finds nothing.
        TListObject* item = nullptr;
        const bool found = v->GetData(cc, syn, item);
        *data = item;
        return found ? GLARVIN_S_OK : GLARVIN_S_FALSE;
    });
}

std::int32_t HasCC(void* handle, std::int32_t cc)
{
    return guarded<std::int32_t>(-1, [&]() -> std::int32_t {
        auto* v = handleAs<TVocabulary>(handle);
        // The vocabulary's own answer is passed on unchanged; -1 is for a refused handle or an
        // error.
        return v ? v->HasCC(cc) : -1;
    });
}

std::int32_t CloseDatabase(void* handle)
{
    return guarded<std::int32_t>(GLARVIN_E_UNEXPECTED, [&]() -> std::int32_t {
        TDatabase* db = databaseOf(handle);
        if (!db)
            return GLARVIN_E_HANDLE;
        // Closed by ID through the manager, which owns the list of open databases; the object is
        // never deleted here.
        Manager()->CloseDatabase(db->ID);
        return GLARVIN_S_OK;
    });
}

// A null handle pointer gives GLARVIN_E_POINTER, while an id that can't be opened, or no manager,
// gives GLARVIN_E_INVALIDARG. *handle is written only on success.
std::int32_t OpenDatabase(std::int32_t id, void** handle)
{
    if (!handle)
        return GLARVIN_E_POINTER;
    return guarded<std::int32_t>(GLARVIN_E_UNEXPECTED, [&]() -> std::int32_t {
        TDBManager* m = Manager();
        TDatabase* db = m ? m->OpenDatabase(id, omRead | omMergeAllowed) : nullptr;
        if (!db)
            return GLARVIN_E_INVALIDARG;
        *handle = db;
        return GLARVIN_S_OK;
    });
}

std::int32_t IsDatabaseOfClass(std::int32_t id, std::int32_t classIndex)
{
    if (classIndex < 0 || classIndex > 4)
        return GLARVIN_E_INVALIDARG;
    return guarded<std::int32_t>(GLARVIN_E_UNEXPECTED, [&]() -> std::int32_t {
        TDBManager* m = Manager();
        // Without a manager the answer is GLARVIN_S_FALSE, the same as for a database of another
        // class.
        return m && m->IsDatabaseOfClass(id, classIndex) ? GLARVIN_S_OK : GLARVIN_S_FALSE;
    });
}

// A null record, an unknown id and an absent manager share one code. record must have room for
// GLARVIN_DBINFO_SIZE bytes.
std::int32_t GetDBInfoByID(std::int32_t id, std::uint8_t* record)
{
    return guarded<std::int32_t>(GLARVIN_E_UNEXPECTED, [&]() -> std::int32_t {
        TDBManager* m = Manager();
        const TDBInfo* info = m ? m->FindDBInfo(id) : nullptr;
        if (!record || !info)
            return GLARVIN_E_INVALIDARG;
        fillDbInfo(*info, record);
        return GLARVIN_S_OK;
    });
}

std::int32_t GetDBInfo(std::uint8_t* buffer, std::int32_t max)
{
    return guarded<std::int32_t>(0, [&]() -> std::int32_t {
        TDBManager* m = Manager();
        if (!m)
            return 0;
        if (!buffer)
            return m->Count();
        // With 3 databases and max 10, three records are written, 3 × 108 = 324 bytes, and 3 is
        // returned; a negative max writes none.
        const int n = std::min(std::max(max, 0), m->Count());
        for (int i = 0; i < n; ++i)
            fillDbInfo(*m->Items(i), buffer + static_cast<size_t>(i) * GLARVIN_DBINFO_SIZE);
        return n;
    });
}

std::int32_t SelectSymbol(std::int32_t* id, std::int32_t* cc, std::int32_t* syn, char* buffer, std::int32_t bufLen)
{
    if (!id || !cc || !syn)
        return GLARVIN_E_INVALIDARG;
    // Without the language button and the strict-names box, and without a name to start with.
    return runConceptDialog(false, 0, vfDrawable, id, cc, syn, nullptr, nullptr, buffer, bufLen);
}

// Only nameIndex and buffer may be null; without a buffer the dialog starts with no name and the
// chosen text isn't returned. Unlike SelectSymbol, it shows the language button and the
// strict-names box.
std::int32_t ChooseConcept(std::int32_t flags, std::int32_t classIndex, std::int32_t* id, std::int32_t* cc,
                           std::int32_t* syn, std::int32_t* nameIndex, char* buffer, std::int32_t bufLen)
{
    if (!id || !cc || !syn || classIndex < vfDrawable || classIndex > vfVideo)
        return GLARVIN_E_INVALIDARG;
    return runConceptDialog(true, static_cast<unsigned>(flags), classIndex, id, cc, syn, nameIndex, buffer, buffer,
                            bufLen);
}

std::int32_t GetBasePath(char* buffer, std::int32_t bufLen)
{
    return guarded<std::int32_t>(-1, [&]() -> std::int32_t {
        TDBManager* m = Manager();
        if (!m)
            return -1;
        return copyText(m->Ini().GetBasePath(), buffer, bufLen);
    });
}

}  // extern "C"
