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
    MessageBeep(beep == TBeep::Asterisk ? MB_ICONASTERISK : beep == TBeep::Exclamation ? MB_ICONEXCLAMATION : 0);
}

std::function<void(TBeep)> SetBeepSink(std::function<void(TBeep)> s)
{
    auto previous = std::move(sink());
    sink() = std::move(s);
    return previous;
}

}  // namespace vesk
