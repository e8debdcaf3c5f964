#pragma once
// Where the infrared library keeps its settings: the profile "lumio" under the
// key "Hollarin"; the library folder is its value "path" in section "ir".

#include "platform/base/CString.h"
#include "platform/settings/Profile.h"

class CLumioApp {
public:
    static constexpr const char* kProfileName = "lumio";
    static vesk::Profile Profile() { return vesk::Profile(kProfileName, vesk::Profile::kRegistryKey); }
    // The profile's folder when set, used as it is; otherwise "lumiolib" in
    // the current folder, or the one installed beside the program.
    static vesk::CString LibraryFolder();
};
