#pragma once
// The controls of dialogs and bars, as window objects with the operations the
// suite's dialogs call. Each wraps the widget it was created on; the window
// object of a control id has the class of the widget's kind, because
// CWnd::FromHandle makes the wrapper that fits.

#include "platform/ui/Button.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Edit.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/ProgressCtrl.h"
#include "platform/ui/Wnd.h"

namespace vesk {

// A label or an empty area of a dialog.
class CStatic : public CWnd {};

// Sends the control's notifications (clicks, edit changes, selection
// changes, double clicks) to `owner` as OnControlNotify(id, code).
void ConnectControlNotifications(QWidget* control, CWnd* owner);

}  // namespace vesk
