/*
 * Loads a symbol library with dlopen and forwards calls to its exports. LoadDll stores the handle
 * and then makes two set-up calls through it. The wrappers look their export up on each call,
 * except Draw and DrawH, which keep the pointer they found. ReadDescriptions fills table_ from
 * fixed-size records, and count_ tells how many entries are valid. Database handles and data
 * pointers pass through without being tracked, so the caller must pair OpenDatabase with
 * CloseDatabase and GetData with ReleaseData before the library is freed.
 */
#include "editor/adapters/CGlarvin.h"

#include <dlfcn.h>

#include <cstring>
#include <vector>

using vesk::CString;

namespace {

using SelectFn = std::int32_t (*)(std::int32_t*, std::int32_t*, std::int32_t*, char*, std::int32_t);
using InfoFn = std::int32_t (*)(std::uint8_t*, std::int32_t);
using InfoByIdFn = std::int32_t (*)(std::int32_t, std::uint8_t*);
using ClassFn = std::int32_t (*)(std::int32_t, std::int32_t);
using OpenFn = std::int32_t (*)(std::int32_t, void**);
using CloseFn = std::int32_t (*)(void*);
using DataFn = std::int32_t (*)(void*, std::int32_t, std::int32_t, void**);
using ReleaseFn = std::int32_t (*)(void*, void*);
using DrawConceptFn = std::int32_t (*)(void*, vesk::gfx::DeviceContext*, std::int32_t, std::int32_t, std::int32_t,
                                std::int32_t, std::int32_t, std::int32_t, std::int32_t);
using DrawHFn = std::int32_t (*)(void*, vesk::gfx::DeviceContext*, std::int32_t, std::int32_t, std::int32_t,
                                 std::int32_t, void*, std::int32_t);
using VoidFn = void (*)();
using LanguageFn = void (*)(std::uint16_t);
using TextFn = std::int32_t (*)(char*, std::int32_t);

// Reads the lowest byte first: 2C 01 00 00 gives 300. The top byte is widened to unsigned before
// the shift, because 0x80 or more shifted by 24 does not fit a signed int.
std::int32_t readInt(const std::uint8_t* p)
{
    return static_cast<std::int32_t>(p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24));
}

// The name field: at most 99 characters, ended by a zero or by the field's end.
CString nameOf(const std::uint8_t* record)
{
    const char* name = reinterpret_cast<const char*>(record + 8);
    return CString(name, static_cast<int>(strnlen(name, 99)));
}

}  // namespace

CGlarvin::~CGlarvin() { FreeDll(); }

bool CGlarvin::LoadDll(const std::filesystem::path& path)
{
    FreeDll();
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        return false;
    module_ = handle;
    path_ = path;
    // These two calls need module_ set, as symbol() finds nothing without it. A missing export is
    // skipped and the load still succeeds.
    RemoveBtnImages();
    InitDatabaseLanguage(kLanguage);
    return true;
}

void CGlarvin::FreeDll()
{
    if (module_)
        dlclose(module_);
    module_ = nullptr;
    path_.clear();
    // Both point into the closed library; Draw and DrawH would go on calling them if they stayed.
    drawFromData_ = nullptr;
    drawByConcept_ = nullptr;
    count_ = 0;
}

void* CGlarvin::symbol(const char* name) const { return module_ ? dlsym(module_, name) : nullptr; }

int CGlarvin::ReadDescriptions()
{
    count_ = 0;
    // With a null buffer the answer serves as a check that there is something to read; the number
    // stored comes from the second call.
    const int available = GetDBInfo(nullptr, kMaxDatabases);
    if (available <= 0)
        return 0;
    std::vector<std::uint8_t> records(static_cast<size_t>(kMaxDatabases) * kRecordSize);
    // Clipped to the room in records; a negative answer skips the loop and becomes 0 below.
    const int n = std::min(GetDBInfo(records.data(), kMaxDatabases), kMaxDatabases);
    for (int i = 0; i < n; ++i) {
        const std::uint8_t* r = records.data() + static_cast<size_t>(i) * kRecordSize;
        table_[static_cast<size_t>(i)] = {readInt(r), readInt(r + 4), nameOf(r)};
    }
    count_ = std::max(n, 0);
    return count_;
}

int CGlarvin::GetDBInfo(std::uint8_t* records, int max)
{
    auto fn = reinterpret_cast<InfoFn>(symbol("GetDBInfo"));
    return fn ? fn(records, max) : 0;
}

int CGlarvin::GetDBInfoByID(int databaseId, std::uint8_t* record)
{
    auto fn = reinterpret_cast<InfoByIdFn>(symbol("GetDBInfoByID"));
    return fn ? fn(databaseId, record) : kGlarvinMissing;
}

int CGlarvin::GetDBInfoByID(int databaseId, CString* name)
{
    // Cleared so that nothing of an earlier record remains if the library writes less than a whole
    // one. On failure *name keeps its old value.
    lookup_.fill(0);
    const int result = GetDBInfoByID(databaseId, lookup_.data());
    if (result == 0 && name)
        *name = nameOf(lookup_.data());
    return result;
}

int CGlarvin::IsDatabaseOfClass(int databaseId, int classIndex)
{
    auto fn = reinterpret_cast<ClassFn>(symbol("IsDatabaseOfClass"));
    return fn ? fn(databaseId, classIndex) : kGlarvinMissing;
}

void CGlarvin::RemoveBtnImages()
{
    if (auto fn = reinterpret_cast<VoidFn>(symbol("RemoveBtnImages")))
        fn();
}

void CGlarvin::InitDatabaseLanguage(std::uint16_t language)
{
    if (auto fn = reinterpret_cast<LanguageFn>(symbol("InitDatabaseLanguage")))
        fn(language);
}

bool CGlarvin::GetBasePath(CString* folder)
{
    auto fn = reinterpret_cast<TextFn>(symbol("GetBasePath"));
    // The first call asks for the length, the second fetches the text. A length of 12 gives a
    // 13-byte buffer, whose last zero ends the string as long as the library writes at most 12.
    // *folder changes when both calls succeed.
    const int length = fn ? fn(nullptr, 0) : -1;
    if (length < 0)
        return false;
    std::vector<char> buffer(static_cast<size_t>(length) + 1, '\0');
    if (fn(buffer.data(), length) < 0)
        return false;
    *folder = CString(buffer.data());
    return true;
}

int CGlarvin::SelectSymbol(int* databaseId, int* conceptCode, int* synonym, CString* text, int maxLength)
{
    auto fn = reinterpret_cast<SelectFn>(symbol("SelectSymbol"));
    if (!fn)
        return kGlarvinMissing;
    // The library writes at most maxLength characters and a terminator.
    std::vector<char> buffer(static_cast<size_t>(std::max(maxLength, 0)) + 1, '\0');
    // The library works on copies, so a nonzero result leaves the caller's values alone. The three
    // must be set beforehand, because they are also passed in.
    std::int32_t id = *databaseId, cc = *conceptCode, syn = *synonym;
    const int result = fn(&id, &cc, &syn, text ? buffer.data() : nullptr, maxLength);
    if (result == 0) {
        *databaseId = id;
        *conceptCode = cc;
        *synonym = syn;
        if (text)
            *text = CString(buffer.data());
    }
    return result;
}

// When the export is missing, *handle is not written, so the result must be checked before the
// handle is used.
int CGlarvin::OpenDatabase(int databaseId, void** handle)
{
    auto fn = reinterpret_cast<OpenFn>(symbol("OpenDatabase"));
    return fn ? fn(databaseId, handle) : kGlarvinMissing;
}

int CGlarvin::CloseDatabase(void* handle)
{
    auto fn = reinterpret_cast<CloseFn>(symbol("CloseDatabase"));
    return fn ? fn(handle) : kGlarvinMissing;
}

int CGlarvin::GetData(void* handle, int conceptCode, int synonym, void** data)
{
    auto fn = reinterpret_cast<DataFn>(symbol("GetData"));
    return fn ? fn(handle, conceptCode, synonym, data) : kGlarvinMissing;
}

int CGlarvin::ReleaseData(void* handle, void* data)
{
    auto fn = reinterpret_cast<ReleaseFn>(symbol("ReleaseData"));
    return fn ? fn(handle, data) : kGlarvinMissing;
}

int CGlarvin::Draw(void* handle, vesk::gfx::DeviceContext* dc, int left, int top, int right, int bottom,
                   int conceptCode, int synonym, int monochrome)
{
    // Looked up once and kept for later drawings. While the export is missing, the lookup is
    // repeated on each call.
    if (!drawByConcept_ && module_)
        drawByConcept_ = symbol("Draw");
    auto fn = reinterpret_cast<DrawConceptFn>(drawByConcept_);
    return fn ? fn(handle, dc, left, top, right, bottom, conceptCode, synonym, monochrome) : kGlarvinMissing;
}

int CGlarvin::DrawH(void* handle, vesk::gfx::DeviceContext* dc, int left, int top, int right, int bottom, void* data,
                    int monochrome)
{
    // DrawH takes a data pointer where Draw takes a concept code and synonym; they are separate
    // exports, so each has its own kept pointer.
    if (!drawFromData_ && module_)
        drawFromData_ = symbol("DrawH");
    auto fn = reinterpret_cast<DrawHFn>(drawFromData_);
    return fn ? fn(handle, dc, left, top, right, bottom, data, monochrome) : kGlarvinMissing;
}
