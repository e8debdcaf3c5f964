#pragma once
// Printing a library sheet on one page, for the library view: the view's
// begin, print and end hooks call Begin, PrintPage and End, and pass
// themselves for the per-cell drawing. The sheet is drawn as the library view
// draws it, without the frame around a picked cell.

#include "platform/gfx/GdiTypes.h"

class CVeskDlib;
class ISheetView;
namespace vesk::gfx {
class DeviceContext;
}

class LibrarySheetPrint {
public:
    explicit LibrarySheetPrint(CVeskDlib& doc) : doc_(doc) {}

    // Keeps the screen's extent and sets the setup extent; the scale is
    // worked out on the first page.
    void Begin();
    // drawRect: the page's drawing area in logical units, as the print job
    // gives it after preparing the context with the setup extent.
    void PrintPage(vesk::gfx::DeviceContext& dc, const vesk::gfx::Rect& drawRect, ISheetView& cells);
    // Puts the screen's extent back.
    void End();

    bool ScalingPending() const { return pending_; }

private:
    CVeskDlib& doc_;
    vesk::gfx::Size saved_{};
    bool pending_ = false;
};

// The library sheet as the library view draws it: the background, the sheet
// colour over whole cells only, the cells (through `cells`) and the grid.
void DrawLibrarySheet(vesk::gfx::DeviceContext& dc, CVeskDlib& doc, ISheetView& cells);
