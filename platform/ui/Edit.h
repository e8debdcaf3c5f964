#pragma once
// A one-line or multi-line edit field.

#include "platform/ui/Wnd.h"

namespace vesk {

class CEdit : public CWnd {
public:
    void SetReadOnly(BOOL readOnly = TRUE);
    BOOL IsReadOnly() const;
    void SetSel(int start, int end);
    void LimitText(int maxChars);
    void ReplaceSel(const CString& text);
    // The width at which a one-line field shows the text whole, without
    // scrolling it: the text in the field's font, its frame and margins.
    int WidthForText(const CString& text) const;
};

}  // namespace vesk
