/*
 * Keeps menus, accelerator tables, toolbars and dialog templates by id and finds them again. A
 * lookup tries the set that g_current points to and then the program's own, so a library's entry
 * hides the program's entry of the same id. ScopedResourceSet changes g_current for the length of
 * a scope.
 */
#include "platform/ui/Resources.h"

#include "platform/gfx/RasterSurface.h"

namespace vesk {

namespace {
ResourceSet* g_current = nullptr;

// The pointer leads into the map: it dies with Clear, and adding the same id again changes what it
// shows.
template <class Map>
auto* FindIn(const Map& map, UINT id)
{
    auto it = map.find(id);
    return it == map.end() ? nullptr : &it->second;
}
}  // namespace

UINT FindAccelerator(const AcceleratorTable& table, WORD vkey, BYTE modifiers)
{
    // Masking drops FVIRTKEY, then the modifiers must match exactly: an entry for Ctrl+S is not
    // found for Ctrl+Shift+S. The first match wins.
    const BYTE wanted = modifiers & (FSHIFT | FCONTROL | FALT);
    for (const Accel& a : table)
        if (a.key == vkey && (a.fVirt & (FSHIFT | FCONTROL | FALT)) == wanted)
            return a.cmd;
    return 0;
}

const MenuResource* ResourceSet::FindMenu(UINT id) const { return FindIn(menus_, id); }
const AcceleratorTable* ResourceSet::FindAccelerators(UINT id) const { return FindIn(accels_, id); }
const ToolBarResource* ResourceSet::FindToolBar(UINT id) const { return FindIn(toolbars_, id); }
const DialogTemplate* ResourceSet::FindDialog(UINT id) const { return FindIn(dialogs_, id); }

void ResourceSet::Clear()
{
    menus_.clear();
    accels_.clear();
    toolbars_.clear();
    dialogs_.clear();
}

ResourceSet& AppResources()
{
    // Built on first call, so static initialisers elsewhere can register in any order.
    static ResourceSet set;
    return set;
}

ResourceSet& CurrentResources() { return g_current ? *g_current : AppResources(); }

const MenuResource* FindMenuResource(UINT id)
{
    if (auto* r = CurrentResources().FindMenu(id))
        return r;
    return AppResources().FindMenu(id);
}

const AcceleratorTable* FindAcceleratorResource(UINT id)
{
    if (auto* r = CurrentResources().FindAccelerators(id))
        return r;
    return AppResources().FindAccelerators(id);
}

const ToolBarResource* FindToolBarResource(UINT id)
{
    if (auto* r = CurrentResources().FindToolBar(id))
        return r;
    return AppResources().FindToolBar(id);
}

const DialogTemplate* FindDialogResource(UINT id)
{
    if (auto* r = CurrentResources().FindDialog(id))
        return r;
    return AppResources().FindDialog(id);
}

// Restoring the previous set lets scopes nest, provided they end in reverse order.
ScopedResourceSet::ScopedResourceSet(ResourceSet& set) : previous_(g_current) { g_current = &set; }
ScopedResourceSet::~ScopedResourceSet() { g_current = previous_; }

RasterImage OpaqueImage(const gfx::RasterSurface& surface)
{
    RasterImage img{surface.width(), surface.height(), {}};
    img.pixels.reserve(surface.pixels().size());
    // Forces the top byte: 0x00123456 becomes 0xFF123456.
    for (std::uint32_t p : surface.pixels())
        img.pixels.push_back(0xFF000000u | p);
    return img;
}

}  // namespace vesk
