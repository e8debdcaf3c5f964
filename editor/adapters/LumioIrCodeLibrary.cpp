/*
 * Answers the editor's questions about brands, groups, functions and ids from one CDataIr. Brands
 * walks what Load has read. The questions that name a brand or group read that brand's header, and
 * then the group, again each time, so the answers do not lean on what was asked before.
 */
#include "editor/adapters/LumioIrCodeLibrary.h"

using BYTE = CDataIr::BYTE;
using vesk::CString;

bool LumioIrCodeLibrary::Load() { return data_.ReadFileMain() && data_.MainCount() > 0; }

std::vector<CString> LumioIrCodeLibrary::Brands()
{
    std::vector<CString> out;
    for (int i = 0; i < data_.MainCount(); ++i) {
        const BYTE position = static_cast<BYTE>(i);
        CString name;
        // A position that yields no name is skipped, so the list can be shorter than the count.
        if (data_.GetNameMain(&position, &name))
            out.push_back(name);
    }
    return out;
}

std::vector<CString> LumioIrCodeLibrary::Groups(const CString& brand)
{
    std::vector<CString> out;
    if (!data_.ReadFileGroupHeader(brand))
        return out;
    for (int i = 0; i < data_.GroupCount(); ++i) {
        const BYTE position = static_cast<BYTE>(i);
        CString name;
        if (data_.GetNameGroup(&position, &brand, &name))
            out.push_back(name);
    }
    return out;
}

std::vector<CString> LumioIrCodeLibrary::Names(const CString& brand, const CString& group)
{
    std::vector<CString> out;
    // The order matters: the group is read within the brand whose header was read just before.
    if (!data_.ReadFileGroupHeader(brand) || !data_.ReadFileGroup(group))
        return out;
    for (int i = 0; i < data_.SubCount(); ++i) {
        const BYTE position = static_cast<BYTE>(i);
        CString name;
        if (data_.GetNameGroupSub(&position, &group, &name))
            out.push_back(name);
    }
    return out;
}

bool LumioIrCodeLibrary::GetName(std::int32_t id, CString* brand, CString* group, CString* name)
{
    return data_.GetName(id, brand, group, name);
}

bool LumioIrCodeLibrary::GetId(std::int32_t* id, const CString& brand, const CString& group, const CString& name)
{
    // An incomplete choice is turned down before any file is read.
    if (brand.IsEmpty() || group.IsEmpty() || name.IsEmpty())
        return false;
    // A local takes the result, so the caller's id is written only on success.
    int value = 0;
    if (!data_.ReadFileGroupHeader(brand) || !data_.ReadFileGroup(group) || !data_.GetId(&value, &brand, &group, &name))
        return false;
    *id = value;
    return true;
}
