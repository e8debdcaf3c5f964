#pragma once
// What a sheet, library sheet or drawing document asks of the views that show
// it. The editor's views answer; tests record the calls.

#include <cstdint>

#include "platform/gfx/GdiTypes.h"

namespace vesk {
class CObject;
}
namespace vesk::gfx {
class DeviceContext;
}

class ISheetView {
public:
    virtual ~ISheetView() = default;
    // Per cell, while the document draws: the background in the given colour,
    // the corner marks and the cell information.
    virtual void FillCellBackground(vesk::gfx::DeviceContext& dc, int cellIndex, std::uint32_t colour) = 0;
    virtual void DrawCellCornerMarks(vesk::gfx::DeviceContext& dc, int cellIndex) = 0;
    virtual void DrawCellContent(vesk::gfx::DeviceContext& dc, int cellIndex) = 0;
    // An object leaves its document: the view must hold no pointer to it.
    virtual void RemoveFromSelection(const vesk::CObject* obj) = 0;
    // The document changed; hint 1 with an object: only that object's area.
    virtual void OnUpdate(int hint, const vesk::CObject* obj) { (void)hint; (void)obj; }
    // Drawing documents only: whether the view is active and has obj selected.
    virtual bool IsActiveView() const { return false; }
    virtual bool IsSelected(const vesk::CObject* obj) const { (void)obj; return false; }
    // Drawing documents only: the drawing's page size changed.
    virtual void SetPageSize(vesk::gfx::Size size) { (void)size; }
};
