#pragma once
// The display bar: "Toon alles", the previous and next sheet buttons, the
// four sheet selection fields, " Toon ", "Toon direct" and "Toon naast
// elkaar". The check boxes are set by the program, never by their own click.

#include <array>

#include "platform/ui/ControlBars.h"

class CDisplayBar : public vesk::CToolBar {
public:
    // Places the controls into their separator slots; false when one failed.
    bool CreateControls(const vesk::gfx::LOGFONT& font);

    void SetCheck(vesk::UINT id, bool on);
    bool IsChecked(vesk::UINT id) const;
    // The selection field 1..4.
    vesk::CEdit* Field(int n) const;
    // Empties the four fields.
    void ClearFields();

    // Width of a text control: 8 pixels per character of its text.
    static int TextWidth(const vesk::CString& text) { return 8 * text.GetLength(); }
    // A selection field: 21 pixels, or wider where the bar font needs more
    // room for a sheet number.
    static constexpr int kFieldWidth = 21;

private:
    vesk::CButton* alles_ = nullptr;
    vesk::CButton* direct_ = nullptr;
    vesk::CButton* naast_ = nullptr;
    std::array<vesk::CEdit*, 4> fields_{};
};
