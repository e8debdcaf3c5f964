/*
 * Turns profile strings into an EditorSettings record and writes on/off values and the text font
 * back. LoadSettings also acts while it reads: through the hooks it sets check boxes, resets state
 * and loads libraries, so its fields hold what those calls achieved and not just what the profile
 * asked for. The three font routines share one convention: a stored height of 0 means that the
 * section holds no font. The folder helpers at the end keep no state.
 */
#include "editor/shell/Settings.h"

#include <filesystem>
#include <system_error>

#include "editor/shell/EditorIds.h"
#include "platform/base/MessageBox.h"
#include "platform/settings/Profile.h"

using vesk::CString;
using vesk::Profile;

namespace settings {

bool IsOn(const CString& value, const char* onWord) { return value == onWord; }

std::int32_t TextPlaceFrom(const CString& value)
{
    if (value == "TOP")
        return 0x80;
    if (value == "BOTTOM")
        return 0x40;
    return 0;
}

namespace {
bool Yes(const Profile& p, const char* section, const char* entry)
{
    // The off-word is the default, so a missing entry reads as off.
    return IsOn(p.GetProfileString(section, entry, kNo), kYes);
}
bool Flag(const Profile& p, const char* entry) { return IsOn(p.GetProfileString("flags", entry, kFlagOff), kFlagOn); }
}  // namespace

EditorSettings LoadSettings(const Profile& p, SettingsHooks& hooks)
{
    using namespace editor_ids;
    EditorSettings s;
    s.dialogFolder = p.GetProfileString("Default", "savepath", "");
    s.cellInfo = Flag(p, "info");
    s.cornerMarks = Flag(p, "tekenhoek");

    // Each mode is taken as read, even two at once; the next view-mode
    // command makes them exclusive again.
    s.showAll = Yes(p, "Toontoolbar", "allesweergeven");
    hooks.SetDisplayCheck(IDC_TOON_ALLES, s.showAll);
    s.direct = Yes(p, "Toontoolbar", "directweergeven");
    hooks.SetDisplayCheck(IDC_TOON_DIRECT, s.direct);
    s.sideBySide = Yes(p, "Toontoolbar", "naastweergeven");
    hooks.SetDisplayCheck(IDC_TOON_NAAST, s.sideBySide);

    // The reset runs whether or not the entry is on. After that the entry only permits the load:
    // "YES" with a failed LoadBliss still leaves blissActive false.
    hooks.ResetBlissState();
    if (Yes(p, "bliss", "active"))
        s.blissActive = hooks.LoadBliss();
    s.thickPen = p.GetProfileString("bliss", "pen", "NORMAL") == "THICK";

    hooks.ResetGlarvinState();
    if (Yes(p, "glarvin", "activeCW"))
        s.glarvinActive = hooks.LoadGlarvin();
    s.glarvinColour = Yes(p, "glarvin", "kleurCW");

    s.textActive = Yes(p, "tekst", "active");
    s.textPlace = TextPlaceFrom(p.GetProfileString("tekst", "plaatsen", kNo));
    s.textScaled = Yes(p, "tekst", "schalen");

    // Not a profile entry: the count starts at 5 on every load.
    s.connectAttempts = 5;

    // The message comes up in the middle of loading; the entries below are read after it returns.
    s.irInstalled = hooks.CheckIrInstalled();
    if (!s.irInstalled)
        vesk::AfxMessageBox(IDS_IR_NOT_INSTALLED, vesk::MB_OK);

    s.wordFormsOn = false;
    if (Yes(p, "WoordVv", "active"))
        s.wordFormsOn = hooks.SwitchWordFormsOn();

    s.wordFormText = Yes(p, "WoordVv", "tekst");
    s.allData = Flag(p, "allegegevens");
    return s;
}

// The word written must be the one the readers compare with: "YES" stored under "flags" would read
// back as off, because Flag accepts only "Y".
void WriteOnOff(const Profile& p, const char* section, const char* entry, bool on)
{
    // The section name is matched without regard to case, so "Flags" gets "Y" and "N" too.
    const bool flags = CString(section).EqualsNoCase("flags");
    (void)p.WriteProfileString(section, entry, on ? (flags ? kFlagOn : kYes) : (flags ? kFlagOff : kNo));
}

void SetDefaultFontProfile(const Profile& p, const char* section)
{
    // Any height other than 0 means that a font is already stored, and then the whole section is
    // left as it is.
    if (p.GetProfileInt(section, "Height", 0) != 0)
        return;
    (void)p.WriteProfileInt(section, "Height", -107);
    (void)p.WriteProfileInt(section, "Weight", 700);
    (void)p.WriteProfileInt(section, "PitchAndFamily", 0x12);
    (void)p.WriteProfileString(section, "FaceName", "Arial");
    (void)p.WriteProfileInt(section, "Italic", 0);
    (void)p.WriteProfileInt(section, "Underline", 0);
    (void)p.WriteProfileInt(section, "StrikeOut", 0);
    (void)p.WriteProfileInt(section, "FontColor", 0);
}

bool ReadFontProfile(const Profile& p, const char* section, vesk::gfx::LOGFONT& font, vesk::COLORREF& colour)
{
    // Read and tested before the first assignment, so a caller can fill in its own defaults and
    // keep them when nothing is stored.
    const int height = p.GetProfileInt(section, "Height", 0);
    if (height == 0)
        return false;
    font.lfHeight = height;
    font.lfWeight = p.GetProfileInt(section, "Weight", 0);
    font.lfItalic = static_cast<std::uint8_t>(p.GetProfileInt(section, "Italic", 0));
    font.lfUnderline = static_cast<std::uint8_t>(p.GetProfileInt(section, "Underline", 0));
    font.lfStrikeOut = static_cast<std::uint8_t>(p.GetProfileInt(section, "StrikeOut", 0));
    font.lfPitchAndFamily = static_cast<std::uint8_t>(p.GetProfileInt(section, "PitchAndFamily", 0));
    // The record has room for 31 characters and a terminator.
    font.lfFaceName = p.GetProfileString(section, "FaceName", "System").Left(31).str();
    // WriteFontProfile stores the colour as a signed int; this cast turns it back.
    colour = static_cast<vesk::COLORREF>(p.GetProfileInt(section, "FontColor", 0));
    return true;
}

bool WriteFontProfile(const Profile& p, const char* section, const vesk::gfx::LOGFONT& font, vesk::COLORREF colour)
{
    // A stored height of 0 would make ReadFontProfile treat the section as empty, so such a font
    // is refused before anything is written.
    if (font.lfHeight == 0)
        return false;
    (void)p.WriteProfileInt(section, "Height", font.lfHeight);
    (void)p.WriteProfileInt(section, "Weight", font.lfWeight);
    (void)p.WriteProfileInt(section, "Italic", font.lfItalic);
    (void)p.WriteProfileInt(section, "Underline", font.lfUnderline);
    (void)p.WriteProfileInt(section, "StrikeOut", font.lfStrikeOut);
    (void)p.WriteProfileInt(section, "PitchAndFamily", font.lfPitchAndFamily);
    (void)p.WriteProfileString(section, "FaceName", CString(font.lfFaceName).Left(31));
    (void)p.WriteProfileInt(section, "FontColor", static_cast<int>(colour));
    return true;
}

CString ReadLibraryFolder(const Profile& p) { return p.GetProfileString("Default", "libpathCW", ""); }

// The folder's own style decides the separator: "C:\Lib" and "a.dat" give "C:\Lib\a.dat", "/lib"
// gives "/lib/a.dat", and "/lib/" gets no second slash.
CString JoinFolder(const CString& folder, const CString& name)
{
    // Without this a bare name would become "/name", a path from the root, and GetAt below would
    // be asked for index -1.
    if (folder.IsEmpty())
        return name;
    const char last = folder.GetAt(folder.GetLength() - 1);
    if (last == '\\' || last == '/')
        return folder + name;
    // A folder written with backslashes gets one more of the same kind.
    return folder + (folder.Find('\\') >= 0 ? "\\" : "/") + name;
}

}  // namespace settings

CString GetCurrentFolder()
{
    // With an error code current_path reports failure without throwing for it; the caller then
    // gets an empty string.
    std::error_code ec;
    const auto path = std::filesystem::current_path(ec);
    return ec ? CString() : CString(path.string());
}
