#pragma once
// Texts cross into the toolkit here: the suite's Windows-1252 bytes become
// UTF-8 for the widgets and back. Internal to the layer.

#include "platform/base/CString.h"

class QString;
class QWidget;

namespace vesk {

QString ToQt(const CString& text);
CString FromQt(const QString& text);

// The text a window shows: caption of a window, text of a control.
CString WidgetText(const QWidget* widget);
void SetWidgetText(QWidget* widget, const CString& text);

// Parses an integer typed into a dialog: optional blanks, an optional sign
// (only when signed), digits, optional blanks. False for anything else.
bool ParseDialogInteger(const CString& text, bool isSigned, long long& value);

}  // namespace vesk
