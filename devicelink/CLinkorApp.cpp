/*
 * Creates the one application object on first use, with its registry profile names already set.
 */
#include "CLinkorApp.h"

bool CLinkorApp::InitInstance()
{
    registryKey_ = kRegistryKey;
    profileName_ = kProfileName;
    return true;
}

CLinkorApp& theLinkorApp()
{
    static CLinkorApp app = [] {
        CLinkorApp a;
        a.InitInstance();
        return a;
    }();
    return app;
}
