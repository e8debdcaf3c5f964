#pragma once
// What the sheet view reads and changes of the application beyond SheetApp:
// the switches it toggles, the view modes, the four selection fields of the
// display bar, and the application's services it calls. The application
// installs its one instance; tests install their own with ScopedSheetViewState.

#include <array>
#include <functional>

namespace vesk::gfx {
class DeviceContext;
}
class CVeskView;

struct SheetViewState {
    // Switches (each written to the profile by the command that changes it).
    bool m_bAllData = false;        // "flags"/"allegegevens"
    bool m_bTextWithSymbol = false;  // "tekst"/"active"
    bool m_bSymbolColour = false;    // "glarvin"/"kleurCW"
    // View modes.
    bool m_bDirect = false;
    bool m_bSelectionFollowsActivation = true;
    // Set while Tab shows the next sheet.
    bool m_bSheetJump = false;
    // The sheet shown before a jump through a sheet link (from 1; 0 none).
    int m_nPreviousSheet = 0;
    // The selection fields of the display bar: sheet numbers from 1, 0 empty.
    std::array<int, 4> m_fields{};

    // Shows the sheets anew after the fields changed.
    std::function<void()> m_applyViewMode;
    // Redraws every view of every open document.
    std::function<void()> m_updateAllDocuments;
    // Forgets the drag pointers at a button press.
    std::function<void()> m_clearDragInfo;
    // The text settings dialog (its results are the application's to store).
    std::function<void()> m_textSettings;
    // Draws the device image while a send renders a sheet; without it the
    // sheet is drawn as on screen.
    std::function<void(CVeskView&, vesk::gfx::DeviceContext&)> m_renderSheetImage;
};

SheetViewState& sheetViewState();
SheetViewState* SetSheetViewState(SheetViewState* state);

class ScopedSheetViewState {
public:
    ScopedSheetViewState() : previous_(SetSheetViewState(&state_)) {}
    ~ScopedSheetViewState() { SetSheetViewState(previous_); }
    ScopedSheetViewState(const ScopedSheetViewState&) = delete;
    ScopedSheetViewState& operator=(const ScopedSheetViewState&) = delete;
    SheetViewState* operator->() { return &state_; }
    SheetViewState& operator*() { return state_; }

private:
    SheetViewState state_;
    SheetViewState* previous_;
};
