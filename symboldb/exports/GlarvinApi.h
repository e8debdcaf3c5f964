#pragma once
// The exports of the symbol-database library, bound by name at run time.
// Results are COM-style codes; handles are the library's database objects.

#include <cstdint>

namespace vesk::gfx {
class DeviceContext;
}

extern "C" {

// Result codes.
inline constexpr std::int32_t GLARVIN_S_OK = 0;
inline constexpr std::int32_t GLARVIN_S_FALSE = 1;
inline constexpr std::int32_t GLARVIN_E_POINTER = static_cast<std::int32_t>(0x80004003u);
inline constexpr std::int32_t GLARVIN_E_INVALIDARG = static_cast<std::int32_t>(0x80070057u);
inline constexpr std::int32_t GLARVIN_E_HANDLE = static_cast<std::int32_t>(0x80070006u);
inline constexpr std::int32_t GLARVIN_E_UNEXPECTED = static_cast<std::int32_t>(0x8000FFFFu);

// Sizes of the records the exports fill.
inline constexpr int GLARVIN_DBINFO_SIZE = 108;
inline constexpr int GLARVIN_SUBCAT_SIZE = 171;
inline constexpr int GLARVIN_KEY_SIZE = 11;

__attribute__((visibility("default"))) std::int32_t GetConceptList(const std::uint8_t* key, std::uint8_t includeSub,
                                                                   std::int32_t* buffer, std::int32_t max);
__attribute__((visibility("default"))) std::int32_t GetSubCatInfo(const std::uint8_t* key, std::uint8_t* buffer,
                                                                  std::int32_t max);
__attribute__((visibility("default"))) std::int32_t GetDataType(void* handle, std::int32_t cc, std::int32_t* type);
__attribute__((visibility("default"))) std::int32_t GetWHRatioH(void* handle, void* data, float* ratio);
__attribute__((visibility("default"))) std::int32_t GetWHRatio(void* handle, std::int32_t cc, std::int32_t syn,
                                                               float* ratio);
__attribute__((visibility("default"))) void InitDatabaseLanguage(std::uint16_t language);
__attribute__((visibility("default"))) void RemoveBtnImages();
__attribute__((visibility("default"))) std::int32_t GetName(void* handle, std::int32_t cc, std::int32_t syn,
                                                            char* buffer, std::int32_t bufLen);
__attribute__((visibility("default"))) std::int32_t GetText(void* handle, std::int32_t cc, char* buffer,
                                                            std::int32_t bufLen);
__attribute__((visibility("default"))) std::int32_t DrawH(void* handle, vesk::gfx::DeviceContext* dc, std::int32_t left,
                                                          std::int32_t top, std::int32_t right, std::int32_t bottom,
                                                          void* data, std::int32_t flags);
__attribute__((visibility("default"))) std::int32_t Draw(void* handle, vesk::gfx::DeviceContext* dc, std::int32_t left,
                                                         std::int32_t top, std::int32_t right, std::int32_t bottom,
                                                         std::int32_t cc, std::int32_t syn, std::int32_t flags);
__attribute__((visibility("default"))) std::int32_t ReleaseData(void* handle, void* data);
__attribute__((visibility("default"))) std::int32_t GetData(void* handle, std::int32_t cc, std::int32_t syn, void** data);
__attribute__((visibility("default"))) std::int32_t HasCC(void* handle, std::int32_t cc);
__attribute__((visibility("default"))) std::int32_t CloseDatabase(void* handle);
__attribute__((visibility("default"))) std::int32_t OpenDatabase(std::int32_t id, void** handle);
__attribute__((visibility("default"))) std::int32_t IsDatabaseOfClass(std::int32_t id, std::int32_t classIndex);
__attribute__((visibility("default"))) std::int32_t GetDBInfoByID(std::int32_t id, std::uint8_t* record);
__attribute__((visibility("default"))) std::int32_t GetDBInfo(std::uint8_t* buffer, std::int32_t max);
__attribute__((visibility("default"))) std::int32_t SelectSymbol(std::int32_t* id, std::int32_t* cc, std::int32_t* syn,
                                                                 char* buffer, std::int32_t bufLen);
// The concept dialog with its options, for callers that need more than
// SelectSymbol: flags are the dialog's (1 black-and-white preview, 2 editing
// mode, 4 resolve only, 8 without the private data, 16 reload the list);
// classIndex is the class of database offered (0 drawable ... 4 video, as
// IsDatabaseOfClass takes it). buffer holds the name to start with (up to
// bufLen characters or its NUL) and, after a choice, the chosen entry's text
// by the buffer rule; nameIndex may be null. 0 after a choice, 1 when none.
__attribute__((visibility("default"))) std::int32_t ChooseConcept(std::int32_t flags, std::int32_t classIndex,
                                                                  std::int32_t* id, std::int32_t* cc,
                                                                  std::int32_t* syn, std::int32_t* nameIndex,
                                                                  char* buffer, std::int32_t bufLen);
// The databases folder the library uses, as it resolved it at its start (the
// registry's BasePath, else the one of Glarvin.ini's [Preferences], else the
// shared folder), by the buffer rule of GetName; -1 when the library did not start.
__attribute__((visibility("default"))) std::int32_t GetBasePath(char* buffer, std::int32_t bufLen);
}
