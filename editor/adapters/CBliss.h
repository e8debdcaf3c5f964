#pragma once
// CBliss: the editor's holder of the Bliss symbol library. It loads the
// library at run time, looks each export up by name on every call (a missing
// export answers its failure value and calls nothing), and keeps every Bliss
// word with its symbol number, sorted without regard to case.

#include <cstdint>
#include <filesystem>
#include <vector>

#include "editor/document/NeighbourServices.h"
#include "platform/base/CString.h"

class CBliss : public IBlissHolder {
public:
    // The library's file name here; the data folder and the programs' folder may hold it.
    static constexpr const char* kLibraryName = "libquillet32.so";
    // Numbers above this are never asked for, whatever the counts say.
    static constexpr int kHighestNumber = 50000;

    CBliss() = default;
    ~CBliss() override;
    CBliss(const CBliss&) = delete;
    CBliss& operator=(const CBliss&) = delete;

    // Loads the library file; true when it loaded. A loaded one is freed first.
    bool LoadDll(const std::filesystem::path& path);
    void FreeDll();
    bool IsLoaded() const { return module_ != nullptr; }
    const std::filesystem::path& ModulePath() const { return path_; }

    // The exports; the failure value when the export is missing.
    int GetBlissNr(const vesk::CString& word);                    // -1
    int GetDLLVersion(char* buffer, int length);                 // 0
    int GetBlissWord(int number, char* buffer, int length);      // 0
    int DrawBlissSymbol(vesk::gfx::DeviceContext* dc, int number, int x, int y, int width, int height,
                        int sizePercent, int centreH, int alignV, int guides) override;   // -1; low 16 bits, signed
    int GetNrOfSymbols(std::int32_t* standard, std::int32_t* extended);   // -1
    int SetMinPenWidth(int width) override;                               // 0
    // IBlissHolder: the word of a number, at most 99 characters.
    int GetBlissWord(int number, vesk::CString* word) override;

    // Fills the word list: the standard range, then (when that gave words)
    // the extended range from 20001. Words that begin with '(' or ')' are
    // left out. The count of words listed.
    int FillWordList();
    // The index of the word typed exactly (letters without regard to case), or -1.
    int FindWord(const vesk::CString& word) const;

    std::vector<vesk::CString> m_words;
    std::vector<std::uint32_t> m_numbers;
    std::int32_t m_nStandard = 0;
    std::int32_t m_nExtended = 0;

private:
    void* symbol(const char* name) const;
    int addRange(int first, int total, int count);

    void* module_ = nullptr;
    std::filesystem::path path_;
};

// Words in the order of the word list: Windows-1252 letters without regard to case.
bool BlissWordLess(const vesk::CString& a, const vesk::CString& b);
