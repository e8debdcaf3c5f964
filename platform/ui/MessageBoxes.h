#pragma once
// Message boxes of this layer's windows go through the base message-box
// service (platform/base/MessageBox.h), so tests script them like any other.
// This file adds the on-screen implementation of that service.

#include "platform/base/CString.h"
#include "platform/base/MessageBox.h"
#include "platform/ui/UiTypes.h"

namespace vesk {

class CWnd;

// Shows a box through the installed service, as a modal loop.
int ShowMessageBox(CWnd* owner, const CString& text, const CString& caption, UINT type);

// The toolkit's message box with the button set, icon and default button of
// the type; Escape answers Cancel where there is one, else No, else OK. The
// box belongs to the innermost modal window in sight, else the active window
// (or the main frame).
class QtMessageBoxService : public MessageBoxService {
public:
    int Show(const CString& text, const CString& caption, unsigned type) override;
};

// While it lives, boxes outside a modal dialog belong to `owner` (the main
// window for the messages about files given from outside: never a splash or
// another passing window that would take the box with it).
class MessageBoxOwnerScope {
public:
    explicit MessageBoxOwnerScope(CWnd* owner);
    ~MessageBoxOwnerScope();
    MessageBoxOwnerScope(const MessageBoxOwnerScope&) = delete;
    MessageBoxOwnerScope& operator=(const MessageBoxOwnerScope&) = delete;

private:
    CWnd* previous_;
};

// Installs the on-screen boxes for the life of the process (AfxWinMain does).
void InstallQtMessageBoxes();

// The answer a box gives when dismissed without a choice.
int DismissAnswerOf(unsigned type);

}  // namespace vesk
