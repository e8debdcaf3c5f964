#pragma once
// Messages the settings layer has for the user (a damaged settings file that
// was set aside). They go to standard error unless the UI hooks in.

#include <functional>

#include "platform/base/CString.h"

namespace vesk {

// Receives Windows-1252 text.
using SettingsMessageSink = std::function<void(const CString& message)>;

// Installs a sink (an empty one restores standard error); returns the previous one.
SettingsMessageSink SetSettingsMessageSink(SettingsMessageSink sink);
void ReportSettingsMessage(const CString& message);

}  // namespace vesk
