#pragma once
// A push button, check box or radio button of a dialog or bar.

#include "platform/ui/Wnd.h"

namespace vesk {

class CButton : public CWnd {
public:
    void SetCheck(int check);
    int GetCheck() const;
    // The pushed look of a button, independent of its check state.
    void SetState(BOOL pushed);
    BOOL GetState() const;
};

}  // namespace vesk
