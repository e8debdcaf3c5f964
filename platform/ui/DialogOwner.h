#pragma once
// The window a common dialog belongs to. Internal to the layer.

#include <QWidget>

#include "platform/ui/WinApp.h"
#include "platform/ui/Wnd.h"

namespace vesk {

// The given window, else the program's main window.
inline QWidget* DialogOwnerWidget(CWnd* parent)
{
    if (parent && parent->GetWidget())
        return parent->GetWidget();
    CWnd* main = AfxGetMainWnd();
    return main ? main->GetWidget() : nullptr;
}

}  // namespace vesk
