#pragma once
// CDataIr: the infrared catalogue. Three levels, loaded one at a time as they
// are asked for: the main entries (brands) of the index file, the groups of
// one main entry from its group file, and the sub entries (functions) with
// their code record numbers of one group. An infrared code id is
// (main << 16) | (group << 8) | sub, each position 0..254; -1 is no id.

#include <array>
#include <cstdint>

#include "platform/base/CString.h"

namespace vesk {
class CComboBox;
}
class CFileIr;

class CDataIr {
public:
    static constexpr int kMaxEntries = 255;
    using BYTE = std::uint8_t;

    CDataIr();

    bool ReadFileMain();
    bool ReadFileGroupHeader(const vesk::CString& mainName);
    bool ReadFileGroup(const vesk::CString& groupName);

    bool GetPosMain(BYTE* position, const vesk::CString* name) const;
    bool GetPosGroup(BYTE* position, const vesk::CString* name) const;
    bool GetPosGroupSub(BYTE* position, const vesk::CString* name) const;

    bool GetNameMain(const BYTE* position, vesk::CString* name);
    bool GetNameGroup(const BYTE* position, const vesk::CString* mainName, vesk::CString* groupName);
    bool GetNameGroupSub(const BYTE* position, const vesk::CString* groupName, vesk::CString* subName);
    bool GetCodeGroupSub(const BYTE* position, const vesk::CString* groupName, int* code);

    bool GetId(int* id, const vesk::CString* mainName, const vesk::CString* groupName, const vesk::CString* subName) const;
    bool GetName(int id, vesk::CString* mainName, vesk::CString* groupName, vesk::CString* subName);
    // The code record number of an id and the data file of its own group.
    bool GetCode(int id, int* code, vesk::CString* dataFilePath);

    void VulBox1(vesk::CComboBox* box) const;
    void VulBox2(vesk::CComboBox* box) const;
    void VulBox3(vesk::CComboBox* box) const;

    const vesk::CString& LibraryFolder() const { return folder_; }
    int MainCount() const { return mainCount_; }
    int GroupCount() const { return groupCount_; }
    int SubCount() const { return subCount_; }

    // Cuts "number~name:value"; true when name and value are both there.
    static bool StripString(vesk::CString line, BYTE* number, vesk::CString* name, vesk::CString* value);
    // Reads the count and "number name value" entries of an index file into the two tables.
    static bool ReadEntries(CFileIr& f, char separator, int& count, std::array<vesk::CString, 256>& names,
                            std::array<vesk::CString, 256>& values);
    // The decimal conversion of the files: blanks and a sign first, the first
    // non-digit ends it, the result cut to eight bits.
    static BYTE ToByte(const vesk::CString& text);

private:
    vesk::CString Join(const vesk::CString& name) const { return folder_ + "/" + name; }
    bool SubLoadedFor(const vesk::CString& groupName) const;
    static void Fill(vesk::CComboBox* box, const std::array<vesk::CString, 256>& names, int count);

    vesk::CString folder_;
    bool mainLoaded_ = false;
    vesk::CString currentMain_;
    int mainCount_ = 0;
    // 256 slots: a position read from a file is a byte, so every byte value
    // has a slot; only those below the count are ever looked at.
    std::array<vesk::CString, 256> mainNames_;
    std::array<vesk::CString, 256> groupFiles_;
    bool groupLoaded_ = false;
    vesk::CString currentGroup_ = "1234567890";
    int groupCount_ = 0;
    vesk::CString groupFilePath_;
    std::array<vesk::CString, 256> groupNames_;
    std::array<vesk::CString, 256> dataFiles_;
    bool subLoaded_ = false;
    // The group file whose code lines are loaded: a group of the same name
    // under another brand is another group.
    vesk::CString subGroupFile_;
    int subCount_ = 0;
    std::array<vesk::CString, 256> subNames_;
    std::array<BYTE, 256> codes_ = {};
};
