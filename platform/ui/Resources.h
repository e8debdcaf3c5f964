#pragma once
// Resources as data in the program's own code: menus, accelerator tables,
// toolbars and dialog templates, registered by id at start-up. Texts are UTF-8
// source literals. A library with resources of its own switches to its set on
// entry (ScopedResourceSet); lookups fall back to the program's set.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/ui/UiTypes.h"

namespace vesk {

namespace gfx {
class RasterSurface;
}

// --- Menus

inline constexpr UINT MF_GRAYED = 0x0001;
inline constexpr UINT MF_CHECKED = 0x0008;

struct MenuItem {
    enum class Kind { Command, Popup, Separator };
    Kind kind = Kind::Command;
    UINT id = 0;
    // May carry the key's name after a tab ("&Afdrukken...\tCtrl+P").
    std::string text;
    UINT flags = 0;
    std::vector<MenuItem> items;  // of a popup

    static MenuItem Command(UINT id, std::string text, UINT flags = 0) { return {Kind::Command, id, std::move(text), flags, {}}; }
    static MenuItem Popup(std::string text, std::vector<MenuItem> items) { return {Kind::Popup, 0, std::move(text), 0, std::move(items)}; }
    static MenuItem Separator() { return {Kind::Separator, 0, {}, 0, {}}; }
};

struct MenuResource {
    std::vector<MenuItem> items;  // the bar's popups
};

// --- Accelerators

struct Accel {
    BYTE fVirt = FVIRTKEY;  // FVIRTKEY | FSHIFT | FCONTROL | FALT
    WORD key = 0;           // virtual key code
    UINT cmd = 0;
};
using AcceleratorTable = std::vector<Accel>;

// The command of a key with its modifiers (FSHIFT | FCONTROL | FALT), or 0.
UINT FindAccelerator(const AcceleratorTable& table, WORD vkey, BYTE modifiers);

// --- Toolbars

// 32-bit pixels (0xAARRGGBB), row 0 at the top.
struct RasterImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
};

// What the program drew on a surface, every pixel opaque.
RasterImage OpaqueImage(const gfx::RasterSurface& surface);

struct ToolBarResource {
    int buttonWidth = 16;
    int buttonHeight = 16;
    // Command ids of the slots; ID_SEPARATOR (0) for a separator.
    std::vector<UINT> buttons;
    // The strip of button images, one buttonWidth-wide image per non-separator
    // slot, left to right; drawn by the program. Empty: plain buttons.
    std::function<RasterImage()> drawBitmap;
};

// --- Dialog templates

// Window and control styles the templates use, with the platform's values.
inline constexpr DWORD WS_TABSTOP = 0x00010000;
inline constexpr DWORD WS_GROUP = 0x00020000;
inline constexpr DWORD WS_VSCROLL = 0x00200000;
inline constexpr DWORD WS_BORDER = 0x00800000;
inline constexpr DWORD WS_DISABLED = 0x08000000;
inline constexpr DWORD WS_VISIBLE = 0x10000000;
inline constexpr DWORD WS_CHILD = 0x40000000;
inline constexpr DWORD WS_POPUP = 0x80000000;
inline constexpr DWORD ES_MULTILINE = 0x0004;
inline constexpr DWORD ES_PASSWORD = 0x0020;
inline constexpr DWORD ES_AUTOHSCROLL = 0x0080;
inline constexpr DWORD ES_READONLY = 0x0800;
inline constexpr DWORD ES_NUMBER = 0x2000;
inline constexpr DWORD SS_CENTER = 0x0001;
inline constexpr DWORD SS_RIGHT = 0x0002;
inline constexpr DWORD SS_SUNKEN = 0x1000;
inline constexpr DWORD BS_PUSHLIKE = 0x1000;
inline constexpr DWORD CBS_SIMPLE = 0x0001;
inline constexpr DWORD CBS_DROPDOWN = 0x0002;
inline constexpr DWORD CBS_DROPDOWNLIST = 0x0003;
inline constexpr DWORD CBS_SORT = 0x0100;
inline constexpr DWORD LBS_SORT = 0x0002;
inline constexpr DWORD LBS_MULTIPLESEL = 0x0008;
inline constexpr DWORD LBS_EXTENDEDSEL = 0x0800;

enum class ControlKind {
    Static,           // a label; SS_CENTER / SS_RIGHT align it
    Frame,            // an empty static area a window can take over and paint
    GroupBox,
    PushButton,
    DefPushButton,    // the button Enter presses
    CheckBox,         // checked only by its program
    AutoCheckBox,
    RadioButton,      // checked only by its program
    AutoRadioButton,  // WS_GROUP starts a new group
    Edit,
    ComboBox,         // CBS_SIMPLE / CBS_DROPDOWN / CBS_DROPDOWNLIST, CBS_SORT
    ListBox,          // LBS_SORT, LBS_MULTIPLESEL, LBS_EXTENDEDSEL
    Progress,
};

struct DialogControl {
    int id = -1;
    ControlKind kind = ControlKind::Static;
    std::string text;
    // Dialog units.
    int x = 0, y = 0, cx = 0, cy = 0;
    DWORD style = 0;
    bool hidden = false;  // created without WS_VISIBLE
};

struct DialogTemplate {
    std::string caption;
    // Dialog units.
    int x = 0, y = 0, cx = 0, cy = 0;
    std::string fontFace = "MS Sans Serif";
    int fontPoints = 8;
    std::vector<DialogControl> controls;
};

// --- The registry of one module's resources

class ResourceSet {
public:
    void AddMenu(UINT id, MenuResource menu) { menus_[id] = std::move(menu); }
    void AddAccelerators(UINT id, AcceleratorTable table) { accels_[id] = std::move(table); }
    void AddToolBar(UINT id, ToolBarResource bar) { toolbars_[id] = std::move(bar); }
    void AddDialog(UINT id, DialogTemplate dialog) { dialogs_[id] = std::move(dialog); }

    const MenuResource* FindMenu(UINT id) const;
    const AcceleratorTable* FindAccelerators(UINT id) const;
    const ToolBarResource* FindToolBar(UINT id) const;
    const DialogTemplate* FindDialog(UINT id) const;

    void Clear();

private:
    std::map<UINT, MenuResource> menus_;
    std::map<UINT, AcceleratorTable> accels_;
    std::map<UINT, ToolBarResource> toolbars_;
    std::map<UINT, DialogTemplate> dialogs_;
};

// The program's own set.
ResourceSet& AppResources();
// The set that lookups try first (the program's unless a library switched).
ResourceSet& CurrentResources();

// Lookups through the current set, then the program's.
const MenuResource* FindMenuResource(UINT id);
const AcceleratorTable* FindAcceleratorResource(UINT id);
const ToolBarResource* FindToolBarResource(UINT id);
const DialogTemplate* FindDialogResource(UINT id);

// A library's resources for the life of a scope (its exported calls).
class ScopedResourceSet {
public:
    explicit ScopedResourceSet(ResourceSet& set);
    ~ScopedResourceSet();
    ScopedResourceSet(const ScopedResourceSet&) = delete;
    ScopedResourceSet& operator=(const ScopedResourceSet&) = delete;

private:
    ResourceSet* previous_;
};

}  // namespace vesk
