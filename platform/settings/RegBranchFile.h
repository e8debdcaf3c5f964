#pragma once
// Saving a whole registry branch (its values and all subkeys) to a ".reg"
// file in the REGEDIT4 form, and putting it back.

#include <filesystem>

#include "platform/base/CString.h"
#include "platform/base/Result.h"
#include "platform/settings/SettingsPaths.h"

namespace vesk {

// NotFound when the branch does not exist. The file is written whole or not at all.
Status ExportBranch(RegRoot root, const CString& subKey, const std::filesystem::path& file);

// Makes the branch exactly what the file holds: values and subkeys the file
// lacks are deleted. The file may name no key outside the branch. On any
// error the branch is left as it was.
Status ImportBranch(RegRoot root, const CString& subKey, const std::filesystem::path& file);

}  // namespace vesk
