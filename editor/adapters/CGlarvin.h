#pragma once
// CGlarvin: the editor's holder of the symbol-database library. It loads the
// library at run time and binds its exports by name: the two drawing entries
// once, on their first use; every other export at each call. A missing
// library or export answers kGlarvinMissing (GetDBInfo: a count of 0) and
// calls nothing, so no caller takes a missing export for success.

#include <array>
#include <cstdint>
#include <filesystem>

#include "editor/document/NeighbourServices.h"
#include "editor/document/SymbolObjectServices.h"
#include "platform/base/CString.h"

class CGlarvin : public IGlarvinHolder, public IGlarvinDrawing {
public:
    // The library's file name here.
    static constexpr const char* kLibraryName = "libGlarvin32.so";
    static constexpr int kMaxDatabases = 50;
    static constexpr int kRecordSize = 108;
    // The language the editor asks for: Dutch, whatever the settings say.
    static constexpr std::uint16_t kLanguage = 0x13;

    struct DatabaseDescription {
        std::int32_t id = 0;
        std::int32_t classIndex = 0;
        vesk::CString name;
    };

    CGlarvin() = default;
    ~CGlarvin() override;
    CGlarvin(const CGlarvin&) = delete;
    CGlarvin& operator=(const CGlarvin&) = delete;

    // Loads the library file; then takes the pictures off the dialog's
    // buttons and sets the language. True when it loaded.
    bool LoadDll(const std::filesystem::path& path);
    void FreeDll();
    bool IsLoaded() const { return module_ != nullptr; }
    const std::filesystem::path& ModulePath() const { return path_; }

    // Fills the description table (at most 50); the count read.
    int ReadDescriptions();
    int Count() const { return count_; }
    const DatabaseDescription& Description(int index) const { return table_.at(static_cast<size_t>(index)); }

    // The exports.
    int GetDBInfo(std::uint8_t* records, int max);
    int GetDBInfoByID(int databaseId, std::uint8_t* record);
    int IsDatabaseOfClass(int databaseId, int classIndex);
    void RemoveBtnImages();
    void InitDatabaseLanguage(std::uint16_t language);
    // The databases folder as the library resolved it; false when it cannot tell.
    bool GetBasePath(vesk::CString* folder);

    // IGlarvinHolder
    int SelectSymbol(int* databaseId, int* conceptCode, int* synonym, vesk::CString* text, int maxLength) override;
    int GetDBInfoByID(int databaseId, vesk::CString* name) override;
    int OpenDatabase(int databaseId, void** handle) override;
    int CloseDatabase(void* handle) override;
    // IGlarvinDrawing
    int GetData(void* handle, int conceptCode, int synonym, void** data) override;
    int ReleaseData(void* handle, void* data) override;
    int Draw(void* handle, vesk::gfx::DeviceContext* dc, int left, int top, int right, int bottom, int conceptCode,
             int synonym, int monochrome) override;
    int DrawH(void* handle, vesk::gfx::DeviceContext* dc, int left, int top, int right, int bottom, void* data,
              int monochrome) override;

private:
    void* symbol(const char* name) const;

    void* module_ = nullptr;
    std::filesystem::path path_;
    int count_ = 0;
    std::array<std::uint8_t, kRecordSize> lookup_{};
    std::array<DatabaseDescription, kMaxDatabases> table_{};
    void* drawFromData_ = nullptr;
    void* drawByConcept_ = nullptr;
};
