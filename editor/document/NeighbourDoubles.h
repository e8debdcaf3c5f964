/*
 * Answers come from public maps and result fields that a test fills before the call; the counters
 * and vectors beside them are read afterwards. Success codes differ by interface: the Bliss double
 * returns 1 for a word it found, the symbol database and infrared doubles return 0. The word list
 * keeps its scripted words apart from the filled list, and the infrared table keeps its slots for
 * as long as the object lives.
 */
#pragma once
// Test doubles of the neighbours: they answer what the test scripts and
// record what they were asked, so document code runs without the libraries.

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "editor/document/NeighbourServices.h"

class FakeBlissHolder : public IBlissHolder {
public:
    int GetBlissWord(int number, vesk::CString* word) override
    {
        // An unscripted number returns 0 and leaves *word as the caller had it.
        auto it = words.find(number);
        if (it == words.end())
            return 0;
        *word = it->second;
        return 1;
    }
    int DrawBlissSymbol(vesk::gfx::DeviceContext*, int number, int, int, int, int, int, int, int, int) override
    {
        // The number is recorded even when drawResult is set to report that nothing was drawn.
        drawn.push_back(number);
        return drawResult;
    }
    int SetMinPenWidth(int width) override
    {
        penWidth = width;
        return 1;
    }
    std::map<int, vesk::CString> words;
    std::vector<int> drawn;
    int drawResult = 1;
    int penWidth = 0;
};

class FakeGlarvinHolder : public IGlarvinHolder {
public:
    int SelectSymbol(int* databaseId, int* conceptCode, int* synonym, vesk::CString* text, int maxLength) override
    {
        ++selects;
        // With choose off the call acts as a cancelled choice: it is still counted, returns 1 and
        // writes none of the outputs.
        if (!choose)
            return 1;
        *databaseId = choiceDatabase;
        *conceptCode = choiceConcept;
        *synonym = choiceSynonym;
        *text = choiceText.Left(maxLength);
        return 0;
    }
    int GetDBInfoByID(int databaseId, vesk::CString* name) override
    {
        auto it = databases.find(databaseId);
        if (it == databases.end())
            return 1;
        *name = it->second;
        return 0;
    }
    int OpenDatabase(int databaseId, void** handle) override
    {
        if (!databases.count(databaseId))
            return 1;
        *handle = reinterpret_cast<void*>(static_cast<std::intptr_t>(databaseId));
        // Counts opens minus closes, so a caller that pairs them ends at 0. A refused open does
        // not count. The handle is just the id cast to a pointer and must not be dereferenced.
        ++open;
        return 0;
    }
    int CloseDatabase(void*) override
    {
        --open;
        return 0;
    }
    bool choose = true;
    int choiceDatabase = 0x7718A115, choiceConcept = 1234, choiceSynonym = 1;
    vesk::CString choiceText = "huis";
    std::map<int, vesk::CString> databases;
    int selects = 0;
    int open = 0;
};

class FakeWordFormLibrary : public IWordFormLibrary {
public:
    // The assignment is intended: a scripted failure also leaves isOpen false.
    bool AutovvOpenDatabase(int) override { return (isOpen = opens); }
    vesk::CString AutovvGetString(char typeLetter, const vesk::CString& word) override
    {
        // Type letter 'w' with the word "huis" is recorded as "w!huis". The answer below depends
        // on the word alone.
        asked.push_back(std::string(1, typeLetter) + "!" + word.str());
        auto it = forms.find(word.str());
        if (it != forms.end())
            return it->second;
        // Without a scripted form, "huis" yields "X!%huis%%%%%%%%".
        return vesk::CString("X!%") + word + "%%%%%%%%";
    }
    bool AutovvCloseDatabase() override
    {
        const bool was = isOpen;
        isOpen = false;
        return was;
    }
    bool opens = true;
    bool isOpen = false;
    std::map<std::string, vesk::CString> forms;
    std::vector<std::string> asked;
};

class FakeWoordVvLijst : public IWoordVvLijst {
public:
    bool CheckBestanden() override { return filesFound; }
    bool VulLijst(bool) override
    {
        // A copy, so later changes to words reach Entries only after another VulLijst.
        filled = words;
        return !filled.empty();
    }
    void LeegLijst() override { filled.clear(); }
    void Bewerken(bool) override { ++edits; }
    std::vector<vesk::CString> Entries() const override
    {
        std::vector<vesk::CString> out;
        for (const auto& [word, type] : filled)
            out.push_back(vesk::CString(word) + " (" + type + ")");
        return out;
    }
    // A word with "(x" takes letter x; otherwise the scripted answer.
    void GetType(int, const vesk::CString& word, vesk::CString* type, vesk::CString* suffix, bool) override
    {
        // "lopen (w" gives type "w!"; a '(' at the very end gives an empty type. This branch
        // leaves suffix untouched.
        const int open = word.Find('(');
        if (open >= 0) {
            *type = open + 1 < word.GetLength() ? vesk::CString(word.GetAt(open + 1), 1) + "!" : vesk::CString();
            return;
        }
        // Looks in words, not filled, so a type is found before VulLijst and after LeegLijst too.
        auto it = words.find(word.str());
        *type = it == words.end() ? vesk::CString() : it->second + "!";
        // suffix may be null; type may not.
        if (suffix)
            *suffix = it == words.end() ? vesk::CString() : vesk::CString(" (") + it->second + ")";
    }
    bool filesFound = true;
    std::map<std::string, vesk::CString> words;
    std::map<std::string, vesk::CString> filled;
    int edits = 0;
};

// 128 slots; ids above 24 bits are refused before the search, so no id can
// match the free-slot marker.
class FakeIrTable : public IIrTable {
public:
    FakeIrTable() { slots.assign(128, 0xFFFFFFFFu); }
    int Write(std::int32_t id, int* slot) override
    {
        if (static_cast<std::uint32_t>(id) > 0x00FFFFFFu)
            return 1;
        // The whole table is searched for the id before a free slot is taken, so a repeated id
        // gets its old slot back and uses no second one.
        for (std::size_t i = 0; i < slots.size(); ++i)
            if (slots[i] == static_cast<std::uint32_t>(id)) {
                *slot = static_cast<int>(i) + 1;
                return 0;
            }
        for (std::size_t i = 0; i < slots.size(); ++i)
            if (slots[i] == 0xFFFFFFFFu) {
                // The slot is claimed and reported before readResult is returned, so a scripted
                // read failure still uses it up.
                slots[i] = static_cast<std::uint32_t>(id);
                *slot = static_cast<int>(i) + 1;
                return readResult;
            }
        return 4;
    }
    int Count() const override
    {
        int n = 0;
        for (auto id : slots)
            n += id != 0xFFFFFFFFu;
        return n;
    }
    // The table holds each used slot's id, little-endian, at 4 × (slot - 1).
    void Copy(std::uint8_t* table) const override
    {
        std::fill(table, table + kTableSize, 0xFF);
        // Id 0x00123456 in slot 2 lands at offsets 4 to 7 as 56 34 12 00; a free slot stays FF FF
        // FF FF.
        for (std::size_t i = 0; i < slots.size(); ++i)
            for (int b = 0; b < 4; ++b)
                table[4 * i + static_cast<std::size_t>(b)] = static_cast<std::uint8_t>(slots[i] >> (8 * b));
    }
    std::vector<std::uint32_t> slots;
    int readResult = 0;
};
