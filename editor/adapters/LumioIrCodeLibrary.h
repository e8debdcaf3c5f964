#pragma once
// The infrared library's brands, device groups and functions for the
// cell-type dialog, read from the installed library.

#include "editor/document/NeighbourServices.h"
#include "infrared/CDataIr.h"

class LumioIrCodeLibrary : public IIrCodeLibrary {
public:
    // False when no library with at least one brand is installed.
    bool Load();

    std::vector<vesk::CString> Brands() override;
    std::vector<vesk::CString> Groups(const vesk::CString& brand) override;
    std::vector<vesk::CString> Names(const vesk::CString& brand, const vesk::CString& group) override;
    bool GetName(std::int32_t id, vesk::CString* brand, vesk::CString* group, vesk::CString* name) override;
    bool GetId(std::int32_t* id, const vesk::CString& brand, const vesk::CString& group,
               const vesk::CString& name) override;

private:
    CDataIr data_;
};
