#pragma once
// The library's application object: it gives the library the registry
// profile in which the remembered COM port lives, the same profile the editor
// and the transfer tools use.

#include "platform/base/CString.h"
#include "platform/settings/Profile.h"

class CLinkorApp {
public:
    static constexpr const char* kRegistryKey = "Hollarin";
    static constexpr const char* kProfileName = "vesk Windows Grafische Interface";

    // Sets the registry key and the profile name; true.
    bool InitInstance();

    const vesk::CString& registryKey() const { return registryKey_; }
    const vesk::CString& profileName() const { return profileName_; }
    // The profile; the library's start-up values until InitInstance ran.
    vesk::Profile profile() const { return vesk::Profile(profileName_, registryKey_); }

private:
    vesk::CString registryKey_ = kRegistryKey;
    vesk::CString profileName_ = kProfileName;
};

// The library's one application object.
CLinkorApp& theLinkorApp();
