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
};

}  // namespace vesk
