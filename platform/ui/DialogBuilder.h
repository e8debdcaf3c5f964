#pragma once
// Turns a dialog template into widgets. Internal to the layer.

#include <QWidget>

#include "platform/ui/DialogUnits.h"
#include "platform/ui/Resources.h"

namespace vesk {

class CWnd;

// Sets the font and size of `page` from the template and creates its
// controls in template order (which is also the tab order). Notifications go
// to `owner`. Returns the base units used.
DialogBaseUnits BuildDialogControls(QWidget* page, const DialogTemplate& tmpl, CWnd* owner);

// The ids of the radio group that starts at `firstId`: that button and the
// radio buttons after it up to the next control that starts a group.
std::vector<int> RadioGroupOf(const DialogTemplate& tmpl, int firstId);

// One control of a template as a widget of `parent`, placed in pixels by
// the caller; radio buttons join `radioGroup`.
QWidget* CreateControlWidget(const DialogControl& c, QWidget* parent, int radioGroup);

// A label's text without its mnemonic marks ("&&" stays one '&').
QString LabelText(const std::string& utf8);

}  // namespace vesk
