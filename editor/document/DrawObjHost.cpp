/*
 * Reads the caption settings from the profile and keeps the one host that drawn objects ask for
 * program-wide state, falling back to a built-in one.
 */
#include "editor/document/DrawObjHost.h"

#include "platform/settings/Profile.h"

using vesk::CString;

CaptionSettings LoadCaptionSettings(const vesk::Profile& profile)
{
    // A value counts only when it is the on word exactly.
    CaptionSettings s;
    s.active = profile.GetProfileString("tekst", "active", "NO") == "YES";
    // Any other word, including the default "NO", leaves place at 0.
    const CString place = profile.GetProfileString("tekst", "plaatsen", "NO");
    if (place == "TOP")
        s.place = TextPlaceAbove;
    else if (place == "BOTTOM")
        s.place = TextPlaceBelow;
    s.scaled = profile.GetProfileString("tekst", "schalen", "NO") == "YES";
    return s;
}

vesk::gfx::LOGFONT BasicDrawObjHost::DefaultTextFont()
{
    vesk::gfx::LOGFONT lf;
    lf.lfHeight = -24;
    lf.lfWeight = vesk::gfx::FW_NORMAL;
    lf.lfFaceName = "Arial";
    return lf;
}

namespace {

DrawObjHost* g_host = nullptr;

DrawObjHost& builtInHost()
{
    // Built on first use and then shared, so its changed values persist.
    static BasicDrawObjHost host;
    return host;
}

}  // namespace

DrawObjHost& GetDrawObjHost()
{
    return g_host ? *g_host : builtInHost();
}

DrawObjHost* SetDrawObjHost(DrawObjHost* host)
{
    DrawObjHost* previous = g_host;
    // The pointer is not owned: a host must stay alive while installed.
    g_host = host;
    return previous;
}
