/*
 * Puts a sorted, pick-only combo box into one slot of a toolbar and keeps a pointer to it.
 */
#include "editor/shell/CLibraryToolBar.h"

#include "editor/shell/EditorIds.h"

using namespace vesk;

bool CLibraryToolBar::CreateLibraryCombo(const gfx::LOGFONT& font)
{
    // Slot 23 exists only from 24 buttons on, so the toolbar must be loaded first.
    if (GetCount() <= kComboSlot)
        return false;
    SetButtonInfo(kComboSlot, editor_ids::IDC_LIBRARY_COMBO, TBBS_SEPARATOR, kComboWidth);
    CWnd* wnd = CreateSlotControl(kComboSlot, ControlKind::ComboBox, editor_ids::IDC_LIBRARY_COMBO, CString(),
                                  WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | CBS_SORT | CBS_DROPDOWNLIST);
    combo_ = dynamic_cast<CComboBox*>(wnd);
    if (!combo_)
        return false;
    combo_->SetFont(font);
    return true;
}
