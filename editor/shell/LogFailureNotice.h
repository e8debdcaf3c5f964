#pragma once
// The one place the log reports that it cannot write its file.

#include <functional>

#include "platform/base/CString.h"

namespace vesk {

// Shows `text` to the user with an OK button.
void ShowLogFailureNotice(const CString& text);

// Tests replace the notice to see what would be shown; null restores it.
using LogFailureSink = std::function<void(const CString&)>;
void SetLogFailureSink(LogFailureSink sink);

}  // namespace vesk
