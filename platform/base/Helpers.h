#pragma once
// Small helpers with the platform's semantics.

#include "platform/base/CString.h"

namespace vesk {

// a * b / c with a 64-bit intermediate, rounded half away from zero; -1 when c
// is 0 or the result does not fit in 32 bits, as the platform answers.
int MulDiv(int a, int b, int c);

// Replaces each "%NAME%" by the environment variable's value; unknown names
// stay as written. "%TMP%" and "%TEMP%" fall back to the temporary folder,
// which Linux does not always name in the environment.
CString ExpandEnvironmentStrings(const CString& text);

// The system's text for an errno value, for logs ("" for 0).
CString ErrorText(int errnoValue);

}  // namespace vesk
