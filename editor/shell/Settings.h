#pragma once
// The editor's profile settings: every entry the shell reads at start-up with
// its default, the exact on-words ("YES" in most sections, "Y" in "flags"),
// the text font routines and the library folder. Values are read once at
// start-up and written by the command that changes them, never at exit.

#include <cstdint>

#include "platform/base/CString.h"
#include "platform/gfx/LogFont.h"
#include "platform/ui/UiTypes.h"

namespace vesk {
class Profile;
}

// What LoadSettings leaves in the application object.
struct EditorSettings {
    vesk::CString dialogFolder;  // "Default"/"savepath": only read
    bool cellInfo = false;       // "flags"/"info"
    bool cornerMarks = false;    // "flags"/"tekenhoek"
    bool allData = false;        // "flags"/"allegegevens"
    bool showAll = false;        // "Toontoolbar"/"allesweergeven"
    bool direct = false;         // "Toontoolbar"/"directweergeven"
    bool sideBySide = false;     // "Toontoolbar"/"naastweergeven"
    bool blissActive = false;    // "bliss"/"active" (and loaded)
    bool thickPen = false;       // "bliss"/"pen" = "THICK"
    bool glarvinActive = false;  // "glarvin"/"activeCW" (and loaded)
    bool glarvinColour = false;  // "glarvin"/"kleurCW"
    bool textActive = false;     // "tekst"/"active"
    std::int32_t textPlace = 0;  // "tekst"/"plaatsen": 0x80 TOP, 0x40 BOTTOM
    bool textScaled = false;     // "tekst"/"schalen"
    bool wordFormsOn = false;    // "WoordVv"/"active", after switching on
    bool wordFormText = false;   // "WoordVv"/"tekst"
    bool irInstalled = true;
    int connectAttempts = 0;     // the transfer's start value
};

// What reading the settings sets in motion; the application supplies it.
class SettingsHooks {
public:
    virtual ~SettingsHooks() = default;
    // The display bar's check box follows the view mode just read.
    virtual void SetDisplayCheck(vesk::UINT id, bool on) = 0;
    virtual void ResetBlissState() = 0;
    // Loads the library; false when it failed (it reports and switches off itself).
    virtual bool LoadBliss() = 0;
    virtual void ResetGlarvinState() = 0;
    virtual bool LoadGlarvin() = 0;
    virtual bool CheckIrInstalled() = 0;
    virtual bool SwitchWordFormsOn() = 0;
};

namespace settings {

inline constexpr const char* kYes = "YES";
inline constexpr const char* kNo = "NO";
inline constexpr const char* kFlagOn = "Y";
inline constexpr const char* kFlagOff = "N";

// A value is on only when it equals the on-word exactly (case counts).
bool IsOn(const vesk::CString& value, const char* onWord);
// "TOP" 0x80, "BOTTOM" 0x40, anything else 0.
std::int32_t TextPlaceFrom(const vesk::CString& value);

// Reads every entry except the library folder and the font, in start-up order.
EditorSettings LoadSettings(const vesk::Profile& profile, SettingsHooks& hooks);

// Writes a yes/no value with the section's words.
void WriteOnOff(const vesk::Profile& profile, const char* section, const char* entry, bool on);

// The default text font (Arial, -107, bold) when the section's "Height" reads 0.
void SetDefaultFontProfile(const vesk::Profile& profile, const char* section);
// Height 0 leaves the font and colour alone (and answers false).
bool ReadFontProfile(const vesk::Profile& profile, const char* section, vesk::gfx::LOGFONT& font, vesk::COLORREF& colour);
// A font of height 0 is not written (answers false).
bool WriteFontProfile(const vesk::Profile& profile, const char* section, const vesk::gfx::LOGFONT& font, vesk::COLORREF colour);

vesk::CString ReadLibraryFolder(const vesk::Profile& profile);
// Folder and file joined with one separator, whichever kind the folder uses.
vesk::CString JoinFolder(const vesk::CString& folder, const vesk::CString& name);

}  // namespace settings

// The process's working folder, whatever its length.
vesk::CString GetCurrentFolder();
