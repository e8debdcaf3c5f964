/*
 * Keeps what a drawing pass asks for in plain containers, in the order of the calls, so that a
 * test can compare them afterwards. The selection and the active flag work the other way: a test
 * fills them in and the queries answer from them.
 */
#pragma once
// A view that records what a document asks of it while drawing.

#include <algorithm>
#include <string>
#include <vector>

#include "editor/document/SheetViewHooks.h"
#include "platform/gfx/DeviceContext.h"

struct RecordingView : ISheetView {
    struct Fill {
        int cell;
        std::uint32_t colour;
        vesk::gfx::Point origin;
    };
    std::vector<Fill> fills;
    std::vector<int> cornerMarks, contents;
    std::vector<const vesk::CObject*> selection;
    bool active = false;
    int updates = 0;

    void FillCellBackground(vesk::gfx::DeviceContext& dc, int cell, std::uint32_t colour) override
    {
        // The origin is read during the call, so a fill keeps the shift then in force even if the
        // context is moved later.
        fills.push_back({cell, colour, dc.GetWindowOrg()});
    }
    void DrawCellCornerMarks(vesk::gfx::DeviceContext&, int cell) override { cornerMarks.push_back(cell); }
    void DrawCellContent(vesk::gfx::DeviceContext&, int cell) override { contents.push_back(cell); }
    // Erases all entries equal to the pointer and does not touch the object.
    void RemoveFromSelection(const vesk::CObject* obj) override { std::erase(selection, obj); }
    void OnUpdate(int, const vesk::CObject*) override { ++updates; }
    bool IsActiveView() const override { return active; }
    bool IsSelected(const vesk::CObject* obj) const override
    {
        return std::find(selection.begin(), selection.end(), obj) != selection.end();
    }
    std::vector<int> filledCells() const
    {
        std::vector<int> cells;
        for (const Fill& f : fills)
            cells.push_back(f.cell);
        return cells;
    }
};
