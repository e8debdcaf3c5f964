#pragma once
// The main toolbar: the file, edit, drawing-tool and insert buttons, and the
// combo box of library sheets in its last slot.

#include "platform/ui/ControlBars.h"

class CLibraryToolBar : public vesk::CToolBar {
public:
    static constexpr int kComboSlot = 23;
    static constexpr int kComboWidth = 200;

    // Turns the last slot into the library combo box; false when it failed.
    bool CreateLibraryCombo(const vesk::gfx::LOGFONT& font);
    vesk::CComboBox* Combo() const { return combo_; }

private:
    vesk::CComboBox* combo_ = nullptr;
};
