#pragma once
// What the sheet documents use of their neighbours: the Bliss and symbol-database
// holders, the word-form library and list, the infrared table. The application
// hands the real adapters in when their subsystems exist; until then, and in
// tests, the doubles of NeighbourDoubles.h stand in.

#include <cstdint>
#include <vector>

#include "platform/base/CString.h"

namespace vesk::gfx {
class DeviceContext;
}

// The editor's holder of the Bliss symbol library.
class IBlissHolder {
public:
    virtual ~IBlissHolder() = default;
    // The word of a Bliss number; 0 when the library lacks the export.
    virtual int GetBlissWord(int number, vesk::CString* word) = 0;
    // Below 1 means nothing was drawn; -1 when the export is missing.
    virtual int DrawBlissSymbol(vesk::gfx::DeviceContext* dc, int number, int x, int y, int width, int height,
                                int sizePercent, int centreH, int alignV, int guides) = 0;
    virtual int SetMinPenWidth(int width) = 0;
};

// The editor's holder of the symbol-database library. Every call answers 0 for
// success; a missing library or export answers kGlarvinMissing, never 0.
class IGlarvinHolder {
public:
    static constexpr int kGlarvinMissing = static_cast<int>(0x8000FFFFu);
    virtual ~IGlarvinHolder() = default;
    // 0 when the user chose a symbol; text holds at most maxLength bytes.
    virtual int SelectSymbol(int* databaseId, int* conceptCode, int* synonym, vesk::CString* text, int maxLength) = 0;
    virtual int GetDBInfoByID(int databaseId, vesk::CString* name) = 0;
    virtual int OpenDatabase(int databaseId, void** handle) = 0;
    virtual int CloseDatabase(void* handle) = 0;
};

// The word-form library's three calls that a data block makes.
class IWordFormLibrary {
public:
    virtual ~IWordFormLibrary() = default;
    virtual bool AutovvOpenDatabase(int flag) = 0;
    virtual vesk::CString AutovvGetString(char typeLetter, const vesk::CString& word) = 0;
    virtual bool AutovvCloseDatabase() = 0;
};

// The editor's word-form list: the sorted words of the word-form library with
// their type texts.
class IWoordVvLijst {
public:
    virtual ~IWoordVvLijst() = default;
    virtual bool CheckBestanden() = 0;
    // Builds the list (with the user's words when withUser); true when not empty.
    virtual bool VulLijst(bool withUser) = 0;
    virtual void LeegLijst() = 0;
    virtual void Bewerken(bool withUser) = 0;
    // Every entry as a combo box shows it: the word with its type suffix.
    virtual std::vector<vesk::CString> Entries() const = 0;
    // The type prefix of a word (letter and '!'), and the suffix the list
    // shows it with; the type stays empty when it cannot be known.
    virtual void GetType(int database, const vesk::CString& word, vesk::CString* type, vesk::CString* suffix,
                         bool open) = 0;
};

// The infrared table a transfer collects.
class IIrTable {
public:
    virtual ~IIrTable() = default;
    // 0 success (slot set, 1..128), 1 unknown id, 2 open/seek failed, 3 empty
    // record, 4 every slot in use (slot not set).
    virtual int Write(std::int32_t id, int* slot) = 0;
};

// The infrared code library's reader as the cell-type dialog uses it: the
// brands in index order, the groups of a brand, the code names of a group,
// and the mapping between an infrared code id and its three names.
class IIrCodeLibrary {
public:
    virtual ~IIrCodeLibrary() = default;
    virtual std::vector<vesk::CString> Brands() = 0;
    virtual std::vector<vesk::CString> Groups(const vesk::CString& brand) = 0;
    virtual std::vector<vesk::CString> Names(const vesk::CString& brand, const vesk::CString& group) = 0;
    // False as soon as one of the three is not found.
    virtual bool GetName(std::int32_t id, vesk::CString* brand, vesk::CString* group, vesk::CString* name) = 0;
    // False when a name is empty or unknown; the id is not written then.
    virtual bool GetId(std::int32_t* id, const vesk::CString& brand, const vesk::CString& group,
                       const vesk::CString& name) = 0;
};
