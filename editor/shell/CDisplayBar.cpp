/*
 * Fills separator slots of a toolbar with check boxes, edit fields and a push button, driven by
 * one table. CreateControls walks the table and keeps pointers to the check boxes and fields; the
 * other methods work through those pointers and do nothing, or give false or null, while they are
 * unset. The toolbar's buttons must be loaded before CreateControls, since it checks each slot
 * against their count.
 */
#include "editor/shell/CDisplayBar.h"

#include <algorithm>

#include "editor/document/SheetApp.h"
#include "editor/shell/EditorIds.h"
#include "platform/base/StringTable.h"

using namespace vesk;
using namespace editor_ids;

namespace {
struct SlotControl {
    int slot;
    UINT id;
    ControlKind kind;
    UINT textId;  // 0: a selection field
};
// The order of the Edit rows gives the field numbers 1 to 4, and fields_ has room for no more than
// four of them.
constexpr SlotControl kControls[] = {
    {0, IDC_TOON_ALLES, ControlKind::CheckBox, IDS_TOON_ALLES},
    {4, IDC_SELECT1, ControlKind::Edit, 0},
    {8, IDC_SELECT2, ControlKind::Edit, 0},
    {10, IDC_SELECT3, ControlKind::Edit, 0},
    {12, IDC_SELECT4, ControlKind::Edit, 0},
    {14, IDC_TOON, ControlKind::PushButton, IDS_TOON},
    {16, IDC_TOON_DIRECT, ControlKind::CheckBox, IDS_TOON_DIRECT},
    {18, IDC_TOON_NAAST, ControlKind::CheckBox, IDS_TOON_NAAST},
};
}  // namespace

bool CDisplayBar::CreateControls(const gfx::LOGFONT& font)
{
    int field = 0;
    for (const SlotControl& c : kControls) {
        if (c.slot >= GetCount())
            return false;
        const CString text = c.textId ? LoadString(c.textId) : CString();
        // A ten-character caption gets 8 * 10 = 80 pixels; a field starts at 21 and may grow
        // below.
        const int width = c.textId ? TextWidth(text) : kFieldWidth;
        SetButtonInfo(c.slot, c.id, TBBS_SEPARATOR, width);
        const DWORD style = c.kind == ControlKind::Edit ? WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP : WS_CHILD | WS_VISIBLE;
        CWnd* wnd = CreateSlotControl(c.slot, c.kind, c.id, text, style);
        if (!wnd)
            return false;
        wnd->SetFont(font);
        if (c.kind == ControlKind::Edit) {
            // Wide enough for every sheet number in the bar font.
            int need = width;
            // Every number is measured, not just the highest, as the highest need not be the
            // widest in a proportional font.
            if (auto* edit = dynamic_cast<CEdit*>(wnd))
                for (int n = 1; n <= SheetApp::kMaxBladen; ++n)
                    need = std::max(need, edit->WidthForText(CString::Format("%d", n)));
            if (need > width)
                SetButtonInfo(c.slot, c.id, TBBS_SEPARATOR, need);
            // One pixel shorter than the slot, so the field's border clears the bar's.
            int x = 0, y = 0, w = 0, h = 0;
            // Read after any widening, because x, y and w go back unchanged and only the height
            // drops, say from 20 to 19.
            wnd->GetWindowPlacement(x, y, w, h);
            if (h > 1)
                wnd->MoveWindow(x, y, w, h - 1);
            fields_[static_cast<size_t>(field++)] = dynamic_cast<CEdit*>(wnd);
        } else if (c.id == IDC_TOON_ALLES) {
            alles_ = dynamic_cast<CButton*>(wnd);
        } else if (c.id == IDC_TOON_DIRECT) {
            direct_ = dynamic_cast<CButton*>(wnd);
        } else if (c.id == IDC_TOON_NAAST) {
            naast_ = dynamic_cast<CButton*>(wnd);
        }
    }
    // fields_[3] is filled by the fourth Edit row, so a value there shows that the field counter
    // got through all four.
    return alles_ && direct_ && naast_ && fields_[3];
}

void CDisplayBar::SetCheck(UINT id, bool on)
{
    // Other ids give null, so a call with one of them, or a call before CreateControls, changes
    // nothing.
    CButton* b = id == IDC_TOON_ALLES ? alles_ : id == IDC_TOON_DIRECT ? direct_ : id == IDC_TOON_NAAST ? naast_ : nullptr;
    if (b)
        b->SetCheck(on ? BST_CHECKED : BST_UNCHECKED);
}

bool CDisplayBar::IsChecked(UINT id) const
{
    const CButton* b = id == IDC_TOON_ALLES ? alles_ : id == IDC_TOON_DIRECT ? direct_ : id == IDC_TOON_NAAST ? naast_ : nullptr;
    return b && b->GetCheck() == BST_CHECKED;
}

// n counts from 1: Field(1) is fields_[0], while 0 or 5 gives null.
CEdit* CDisplayBar::Field(int n) const { return n >= 1 && n <= 4 ? fields_[static_cast<size_t>(n - 1)] : nullptr; }

void CDisplayBar::ClearFields()
{
    for (CEdit* f : fields_)
        if (f)
            f->SetWindowText(CString());
}
