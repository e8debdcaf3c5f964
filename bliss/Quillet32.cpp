// The Bliss symbol library: one data set per loaded library, read when the
// library is loaded. A failed load never ends the process: the data stay
// unloaded and every export answers as for missing data.
#include "bliss/Quillet32.h"

#include <algorithm>
#include <cstring>

#include "bliss/core/BlissData.h"
#include "bliss/core/BlissRenderer.h"
#include "bliss/core/BlissWords.h"
#include "platform/base/MessageBox.h"
#include "platform/base/Folders.h"
#include "platform/base/Paths.h"
#include "platform/settings/IniFile.h"
#include "platform/settings/SettingsPaths.h"

#define QUILLET_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

struct Library {
    bliss::BlissData data;
    bliss::BlissPens pens;
};

// The data live from the library's load to its unload and have one owner.
// A static object would also be destroyed by the C++ runtime when the program
// ends with the library still loaded, before the unload hook runs, which then
// freed memory already given back.
Library* g_library = nullptr;

Library& TheLibrary()
{
    if (!g_library)
        g_library = new Library;
    return *g_library;
}

// win.ini [BLISS] BLISSPATH first, then the Bliss data installed with the suite.
bliss::BlissFolderSearch FolderSearch()
{
    bliss::BlissFolderSearch search;
    const vesk::CString configured = vesk::IniFile(vesk::WinIni()).ReadString("BLISS", "BLISSPATH");
    if (!configured.IsEmpty()) {
        auto resolved = vesk::ResolvePath(configured);
        if (resolved.ok())
            search.candidates.push_back(*resolved);
    }
    search.candidates.push_back(vesk::SharedDataFolder());
    return search;
}

bool LoadDBFiles()
{
    Library& lib = TheLibrary();
    lib.data.Free();
    const auto folder = bliss::BlissData::FindDBFolder(FolderSearch());
    if (!folder) {
        vesk::AfxMessageBox(vesk::CString::FromUtf8("De Bliss database is niet compleet!!!"),
                            vesk::MB_OK | vesk::MB_ICONERROR);
        return false;
    }
    return lib.data.LoadFromFolder(*folder);
}

__attribute__((constructor)) void StartLibrary() { (void)LoadDBFiles(); }

__attribute__((destructor)) void EndLibrary()
{
    delete g_library;
    g_library = nullptr;
}

bool Flag(std::int32_t v) { return (v & 0xFF) != 0; }

}  // namespace

QUILLET_EXPORT std::int32_t GetDLLVersion(char* buffer, std::int32_t length)
{
    if (!buffer)
        return 0;
    static const char kVersion[] = "1.2";
    const std::size_t n = length > 0 ? std::min<std::size_t>(std::strlen(kVersion), std::size_t(length)) : 0;
    std::memcpy(buffer, kVersion, n);
    buffer[n] = '\0';
    return 1;
}

QUILLET_EXPORT std::int32_t ValidBlissNr(std::int32_t number) { return TheLibrary().data.ValidBlissNr(number) ? 1 : 0; }

QUILLET_EXPORT std::int32_t GetBlissWord(std::int32_t number, char* buffer, std::int32_t length)
{
    if (!buffer || length <= 0)
        return 0;
    buffer[0] = '\0';
    std::string word;
    if (!bliss::BlissWord(TheLibrary().data, number, length, word))
        return 0;
    std::memcpy(buffer, word.data(), word.size());
    buffer[word.size()] = '\0';
    return 1;
}

QUILLET_EXPORT std::int32_t GetNextBlissNr(const char* word, std::int32_t first)
{
    if (!word)
        return -1;
    return bliss::NextBlissNr(TheLibrary().data, word, first);
}

QUILLET_EXPORT std::int32_t GetBlissNr(const char* word) { return GetNextBlissNr(word, 1); }

QUILLET_EXPORT std::int32_t GetNextBlissNrForSubstring(const char* text, std::int32_t wholeWord,
                                                       std::int32_t ignoreCase, std::int32_t first)
{
    if (!text)
        return -1;
    return bliss::NextBlissNrForSubstring(TheLibrary().data, text, Flag(wholeWord), Flag(ignoreCase), first);
}

QUILLET_EXPORT std::int32_t GetBlissNrForSubstring(const char* text, std::int32_t wholeWord, std::int32_t ignoreCase)
{
    return GetNextBlissNrForSubstring(text, wholeWord, ignoreCase, 1);
}

QUILLET_EXPORT std::int32_t DrawBlissSymbol(vesk::gfx::DeviceContext* dc, std::int32_t number, std::int32_t x,
                                            std::int32_t y, std::int32_t width, std::int32_t height,
                                            std::int32_t sizePercent, std::int32_t centre, std::int32_t alignV,
                                            std::int32_t guides)
{
    if (!dc)
        return 0;
    Library& lib = TheLibrary();
    bliss::BlissRenderer renderer(lib.data, lib.pens);
    return renderer.Draw(*dc, number, {x, y, width, height, sizePercent, Flag(centre), alignV, Flag(guides)});
}

QUILLET_EXPORT std::int32_t GetNrOfSymbols(std::int32_t* standardCount, std::int32_t* extendedCount)
{
    const bliss::BlissData& data = TheLibrary().data;
    if (standardCount)
        *standardCount = data.StdCount();
    if (extendedCount)
        *extendedCount = data.ExtendedCount();
    return data.LastIndex();
}

QUILLET_EXPORT std::int32_t SetMinPenWidth(std::int32_t width)
{
    TheLibrary().pens.minPenWidth = width;
    return 1;
}

QUILLET_EXPORT std::int32_t ReloadDBFiles() { return LoadDBFiles() ? 1 : 0; }
