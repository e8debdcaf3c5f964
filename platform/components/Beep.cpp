/*
 * Plays one of three system beeps, or passes the request to an installed sink, in which case no
 * sound is made.
 */
#include "platform/components/Beep.h"

#include "platform/base/MessageBox.h"
#include "platform/ui/SystemInfo.h"

namespace vesk {

namespace {
std::function<void(TBeep)>& sink()
{
    static std::function<void(TBeep)> s;
    return s;
}
}  // namespace

void ComponentBeep(TBeep beep)
{
    if (sink()) {
        sink()(beep);
        return;
    }
    // 0 is the default beep.
    UINT type = 0;
    if (beep == TBeep::Asterisk)
        type = MB_ICONASTERISK;
    else if (beep == TBeep::Exclamation)
        type = MB_ICONEXCLAMATION;
    MessageBeep(type);
}

std::function<void(TBeep)> SetBeepSink(std::function<void(TBeep)> s)
{
    // The old sink is moved out before the new one goes in, so the caller can put it back later.
    auto previous = std::move(sink());
    sink() = std::move(s);
    return previous;
}

}  // namespace vesk
