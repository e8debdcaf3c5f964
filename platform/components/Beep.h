#pragma once
// The system's beeps for the component library, with a sink tests replace.

#include <functional>

namespace vesk {

enum class TBeep { Default, Asterisk, Exclamation };
void ComponentBeep(TBeep beep);
// Installs a sink (null restores the sound); answers the previous one.
std::function<void(TBeep)> SetBeepSink(std::function<void(TBeep)> sink);

}  // namespace vesk
