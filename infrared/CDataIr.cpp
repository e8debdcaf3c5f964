/*
 * Reads a library of infrared codes from text files in three levels: main names, the groups of one
 * main name, and the entries of one group with their codes. The main file names a group file for
 * each main name, and that file holds both the group lines and the coded entries. Each level sits
 * in fixed tables with a count and a loaded flag, and a level must be read before the one below
 * it. An id packs the three positions into one integer. Lookups by position read files as needed,
 * while lookups by name and the combo boxes use only what is loaded.
 */
#include "infrared/CDataIr.h"

#include <climits>

#include "infrared/CFileIr.h"
#include "infrared/CIrCombo.h"
#include "infrared/CLumioApp.h"
#include "platform/base/MessageBox.h"
#include "platform/ui/ComboBox.h"

using vesk::CString;

namespace {
void Message(const CString& text) { vesk::AfxMessageBox(text, vesk::MB_OK); }
}  // namespace

CDataIr::CDataIr() : folder_(CLumioApp::LibraryFolder()) {}

// Skips white space, takes one sign and then digits up to the first other character, and keeps the
// low byte: "300" gives 44, "-1" gives 255, and text without digits gives 0.
CDataIr::BYTE CDataIr::ToByte(const CString& text)
{
    int i = 0;
    while (i < text.GetLength() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r')))
        ++i;
    bool negative = false;
    if (text[i] == '-' || text[i] == '+')
        negative = text[i++] == '-';
    long long v = 0;
    // Once v has passed INT_MAX it stops growing, so a digit run of any length cannot overflow it;
    // the clamp below then brings it back into int range.
    for (; text[i] >= '0' && text[i] <= '9'; ++i)
        v = v > INT_MAX ? v : v * 10 + (text[i] - '0');
    if (v > INT_MAX)
        v = INT_MAX;
    return static_cast<BYTE>(static_cast<unsigned>(negative ? -v : v) & 0xFF);
}

// Splits "5~TV:tv.txt" into 5, "TV" and "tv.txt". Only the first colon separates, so the value may
// hold more of them. Without a '~' after at least one character the line is emptied, no colon is
// found and the answer is false.
bool CDataIr::StripString(CString line, BYTE* number, CString* name, CString* value)
{
    const int p = line.Find('~');
    *number = ToByte(p > 0 ? line.Left(p) : CString());
    line = p > 0 ? line.Mid(p + 1) : CString();
    const int q = line.Find(':');
    if (q > 0) {
        *name = line.Left(q);
        *value = line.Mid(q + 1);
    } else {
        // An empty value makes the result false even if the caller's name already held text.
        value->Empty();
    }
    return !name->IsEmpty() && !value->IsEmpty();
}

// Entries land at the number written in their line, not in reading order, and a repeated number
// replaces the earlier entry. A bad line stops the reading with earlier entries already stored, so
// on false the caller must set its count to zero.
bool CDataIr::ReadEntries(CFileIr& f, char separator, int& count, std::array<CString, 256>& names,
                          std::array<CString, 256>& values)
{
    f.ReadNumber(&count, true);
    // Positions are bytes: more entries than that cannot be told apart.
    bool ok = count <= kMaxEntries;
    for (int i = 0; ok && i < count; ++i) {
        CString line, name, value;
        BYTE number = 0;
        f.ReadToken(&line, separator, 0, nullptr);
        ok = StripString(line, &number, &name, &value);
        if (ok) {
            names[number] = name;
            values[number] = value;
        }
    }
    return ok;
}

// Reads the file anew on every call. On failure the count drops to zero, which hides whatever the
// tables still hold.
bool CDataIr::ReadFileMain()
{
    mainLoaded_ = false;
    CFileIr f;
    if (!f.Open(Join("main.zavlibinfo"))) {
        mainCount_ = 0;
        return false;
    }
    int count = 0;
    const bool ok = ReadEntries(f, '%', count, mainNames_, groupFiles_);
    f.Close();
    if (!ok) {
        Message("Error (Main.zavlibinfo): %%name:filename");
        mainCount_ = 0;
        return false;
    }
    mainCount_ = count;
    mainLoaded_ = true;
    return true;
}

// Looks the name up in the main tables, so ReadFileMain must have succeeded before. The first
// match wins.
bool CDataIr::ReadFileGroupHeader(const CString& mainName)
{
    groupLoaded_ = false;
    CString file;
    for (int i = 0; i < mainCount_; ++i)
        if (mainNames_[static_cast<size_t>(i)] == mainName) {
            file = groupFiles_[static_cast<size_t>(i)];
            break;
        }
    const CString path = Join(file);
    CFileIr f;
    // A name that was not found leaves file empty and fails here, before any open is tried.
    if (file.IsEmpty() || !f.Open(path)) {
        groupCount_ = 0;
        return false;
    }
    // Kept because ReadFileGroup opens the same file again for the entries of a single group.
    groupFilePath_ = path;
    int count = 0;
    const bool ok = ReadEntries(f, '>', count, groupNames_, dataFiles_);
    f.Close();
    if (!ok) {
        Message("Header syntax >nr~name: filename, Error in file: " + path);
        groupCount_ = 0;
        return false;
    }
    groupCount_ = count;
    groupLoaded_ = true;
    currentMain_ = mainName;
    return true;
}

// The file is compared as well as the name, since two main names may each have a group called the
// same.
bool CDataIr::SubLoadedFor(const CString& groupName) const
{
    return subLoaded_ && currentGroup_ == groupName && subGroupFile_ == groupFilePath_;
}

// Loads the entries of one group and returns at once if they are already there. It needs the group
// names and file path left by ReadFileGroupHeader.
bool CDataIr::ReadFileGroup(const CString& groupName)
{
    if (SubLoadedFor(groupName))
        return true;
    subLoaded_ = false;
    int p = groupCount_;
    for (int i = 0; i < groupCount_; ++i)
        if (groupNames_[static_cast<size_t>(i)] == groupName) {
            p = i;
            break;
        }
    CFileIr f;
    if (!f.Open(groupFilePath_)) {
        // The names of this level are gone with the file.
        groupCount_ = 0;
        groupLoaded_ = false;
        return false;
    }
    int count = 0;
    f.ReadNumber(&count, true);
    bool found = false;
    if (count <= kMaxEntries) {
        groupCount_ = count;
        for (int i = 0; !found && i <= count; ++i) {
            CString line, name, value;
            BYTE number = 0;
            f.ReadToken(&line, '>', 0, nullptr);
            if (!StripString(line, &number, &name, &value))
                break;
            // Group names are stored under the number in their line, so the position found above
            // is also the number to look for here.
            found = number == p;
        }
    }
    if (!found) {
        f.Close();
        Message("Header syntax >name: filename, Error in file: " + groupFilePath_);
        // Without the group's line the header tables no longer match the file, so the whole group
        // level is dropped and must be read again.
        groupCount_ = 0;
        groupLoaded_ = false;
        return false;
    }
    int n = 0;
    // Zeroed before the tables are overwritten, so a syntax error halfway leaves no mix of old and
    // new entries in reach.
    subCount_ = 0;
    for (;;) {
        CString line, name, value;
        int which = 0;
        f.ReadToken(&line, '%', '>', &which);
        // A token not reported as the first separator, or an empty one, ends the group. A group
        // without entries therefore loads with a count of zero.
        if (which != 1 || line.IsEmpty())
            break;
        BYTE number = 0;
        if (n >= kMaxEntries || !StripString(line, &number, &name, &value)) {
            f.Close();
            Message(" Group syntax %%name:code, Error in file: " + groupFilePath_);
            return false;
        }
        subNames_[number] = name;
        codes_[number] = ToByte(value);
        ++n;
    }
    f.Close();
    subCount_ = n;
    // Name and file together are the key that SubLoadedFor compares, so both must be set whenever
    // the loaded flag is.
    currentGroup_ = groupName;
    subGroupFile_ = groupFilePath_;
    subLoaded_ = true;
    return true;
}

namespace {
// A null name finds nothing, the first of equal names wins, and position is written only on
// success.
template <class Names>
bool PositionOf(const Names& names, int count, const CString* name, std::uint8_t* position)
{
    for (int i = 0; name && i < count; ++i)
        if (names[static_cast<size_t>(i)] == *name) {
            *position = static_cast<std::uint8_t>(i);
            return true;
        }
    return false;
}
}  // namespace

bool CDataIr::GetPosMain(BYTE* position, const CString* name) const { return PositionOf(mainNames_, mainCount_, name, position); }
bool CDataIr::GetPosGroup(BYTE* position, const CString* name) const { return PositionOf(groupNames_, groupCount_, name, position); }
bool CDataIr::GetPosGroupSub(BYTE* position, const CString* name) const { return PositionOf(subNames_, subCount_, name, position); }

// Rereads the main file each time, so the position is judged against the file's present contents.
bool CDataIr::GetNameMain(const BYTE* position, CString* name)
{
    if (!ReadFileMain() || *position >= mainCount_)
        return false;
    *name = mainNames_[*position];
    return true;
}

// The header read is skipped only when this main name is current and the group at the position is
// the one last loaded. The name may be overwritten even when the answer is false, so use it only
// on true.
bool CDataIr::GetNameGroup(const BYTE* position, const CString* mainName, CString* groupName)
{
    if (groupLoaded_ && *position < groupCount_) {
        *groupName = groupNames_[*position];
        if (currentMain_ == *mainName && currentGroup_ == *groupName)
            return true;
    }
    ReadFileGroupHeader(*mainName);
    if (!groupLoaded_ || *position >= groupCount_)
        return false;
    *groupName = groupNames_[*position];
    return true;
}

bool CDataIr::GetNameGroupSub(const BYTE* position, const CString* groupName, CString* subName)
{
    // The result of the read is not needed, as the loaded flag and the count tested next tell
    // whether it worked.
    if (!SubLoadedFor(*groupName))
        ReadFileGroup(*groupName);
    if (!subLoaded_ || *position >= subCount_)
        return false;
    *subName = subNames_[*position];
    return true;
}

bool CDataIr::GetCodeGroupSub(const BYTE* position, const CString* groupName, int* code)
{
    if (!SubLoadedFor(*groupName))
        ReadFileGroup(*groupName);
    if (!subLoaded_ || *position >= subCount_)
        return false;
    *code = codes_[*position];
    return true;
}

// Searches only the loaded tables, so all three levels must already belong to these names.
// Positions 1, 2 and 3 give 0x010203, or 66051. An unknown name sets the id to -1, while an empty
// one leaves it untouched.
bool CDataIr::GetId(int* id, const CString* mainName, const CString* groupName, const CString* subName) const
{
    if (mainName->IsEmpty() || groupName->IsEmpty() || subName->IsEmpty())
        return false;
    *id = -1;
    BYTE m = 0, g = 0, s = 0;
    if (!GetPosMain(&m, mainName) || !GetPosGroup(&g, groupName) || !GetPosGroupSub(&s, subName))
        return false;
    *id = (m << 16) | (g << 8) | s;
    return true;
}

// Unpacks what GetId packed. The order matters: each step fills the name that the next one uses to
// load its level.
bool CDataIr::GetName(int id, CString* mainName, CString* groupName, CString* subName)
{
    if (id < 0)
        return false;
    const BYTE m = static_cast<BYTE>(id >> 16), g = static_cast<BYTE>(id >> 8), s = static_cast<BYTE>(id);
    return GetNameMain(&m, mainName) && GetNameGroup(&g, mainName, groupName) && GetNameGroupSub(&s, groupName, subName);
}

bool CDataIr::GetCode(int id, int* code, CString* dataFilePath)
{
    if (id < 0)
        return false;
    const BYTE m = static_cast<BYTE>(id >> 16), g = static_cast<BYTE>(id >> 8), s = static_cast<BYTE>(id);
    CString mainName, groupName;
    if (!GetNameMain(&m, &mainName) || !GetNameGroup(&g, &mainName, &groupName) || !GetCodeGroupSub(&s, &groupName, code))
        return false;
    // The data file that the entry's own group names: each group of a brand
    // may keep its codes in a file of its own.
    *dataFilePath = Join(dataFiles_[g]);
    return true;
}

// Clears the box, then adds the names in position order; a null box is ignored.
void CDataIr::Fill(vesk::CComboBox* box, const std::array<CString, 256>& names, int count)
{
    if (!box)
        return;
    CIrCombo combo;
    combo.ResetCombo(box);
    for (int i = 0; i < count; ++i)
        combo.VulBox(box, names[static_cast<size_t>(i)]);
}

void CDataIr::VulBox1(vesk::CComboBox* box) const { Fill(box, mainNames_, mainCount_); }
void CDataIr::VulBox2(vesk::CComboBox* box) const { Fill(box, groupNames_, groupCount_); }
void CDataIr::VulBox3(vesk::CComboBox* box) const { Fill(box, subNames_, subCount_); }
