#pragma once
// What the sheet view reads and changes of the application beyond SheetApp:
// the switches it toggles, the view modes, the four selection fields of the
// display bar, and the application's services it calls. The application
// installs its one instance; tests install their own with ScopedSheetViewState.

#include <array>
#include <functional>

#include "editor/document/BladInstellingen.h"
#include "platform/base/CString.h"

namespace vesk::gfx {
class DeviceContext;
}
class CVeskView;
struct SheetPages;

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

    // The program-wide sheet settings that "apply to all sheets" fills.
    BladInstellingen m_sharedBlad;

    // Shows the sheets anew after the fields changed.
    std::function<void()> m_applyViewMode;
    // Redraws every view of every open document.
    std::function<void()> m_updateAllDocuments;
    // Forgets the drag pointers at a button press.
    std::function<void()> m_clearDragInfo;
    // The text settings dialog (its results are the application's to store).
    std::function<void()> m_textSettings;
    // Every open sheet takes a page of the shared settings (0 layout,
    // 1 colours, 2 selection); with resetCellColours their cells lose their colours.
    std::function<void(int page, const BladInstellingen& shared, bool resetCellColours)> m_applyToAllSheets;
    // Every open sheet empties its cells outside its layout.
    std::function<void()> m_clearUnusedAllSheets;
    // Runs the property sheet titled `title` with the pages; its OK and Apply
    // call CVeskView::ApplySheetPages.
    std::function<void(CVeskView&, const vesk::CString& title, SheetPages&)> m_runSheetProperties;
    // Prints, starting from the sheet of this view (the application's print command).
    std::function<void(CVeskView&)> m_printSheets;
    // Writes the default font to the profile (section "Font").
    std::function<void()> m_writeFontProfile;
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
