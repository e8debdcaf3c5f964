/*
 * Stands between the drawing exports and a vocabulary's drawing callback: flags become modifiers,
 * data kinds become export numbers, and a rectangle in the caller's mapping becomes one in device
 * units.
 */
#include "symboldb/framework/DrawExport.h"

#include <utility>

namespace vesk::glarvin {

std::int32_t ExportedDataType(std::uint8_t kind) { return kind >= 2 && kind <= 7 ? kind - 1 : 0; }

TModifiers ModifiersOfFlags(std::int32_t flags)
{
    TModifiers m;
    if (flags & 1)
        m.Include(5);
    if (flags & 2)
        m.Include(7);
    return m;
}

std::int32_t DrawInDeviceUnits(gfx::DeviceContext& dc, int left, int top, int right, int bottom, bool saveInText,
                               const std::function<bool(TCanvas&, const TRect&)>& draw)
{
    gfx::Rect r{left, top, right, bottom};
    int saved = 0;
    if (dc.GetMapMode() != gfx::MM_TEXT) {
        gfx::Point corners[2] = {{r.left, r.top}, {r.right, r.bottom}};
        // The corners must become device points while the caller's mapping still holds; after the
        // switch to MM_TEXT they are turned into logical units of the new mapping.
        dc.LPtoDP(corners, 2);
        saved = dc.SaveDC();
        dc.SetMapMode(gfx::MM_TEXT);
        dc.SetWindowOrg(0, 0);
        dc.SetViewportOrg(0, 0);
        dc.DPtoLP(corners, 2);
        r = {corners[0].x, corners[0].y, corners[1].x, corners[1].y};
    } else if (saveInText) {
        saved = dc.SaveDC();
    }
    // The state comes back also when the drawing raises.
    struct Restore {
        gfx::DeviceContext& dc;
        int level;
        ~Restore()
        {
            // Level 0 means no state was saved, so there is none to restore.
            if (level > 0)
                (void)dc.RestoreDC(level);
        }
    } restore{dc, saved};
    // A mapping whose axes run the other way can leave the corners swapped.
    if (r.left > r.right)
        std::swap(r.left, r.right);
    if (r.top > r.bottom)
        std::swap(r.top, r.bottom);
    TDCCanvas canvas(dc);
    return draw(canvas, TRect{r.left, r.top, r.right, r.bottom}) ? 0 : 1;
}

}  // namespace vesk::glarvin
