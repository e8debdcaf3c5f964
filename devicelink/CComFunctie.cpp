/*
 * Opens a serial connection with a number of connection tries, then reads or writes one block over
 * it. CodeLees and CodeSchrijf each own a CCom for the length of the call and connect through
 * Verbinding. CheckType works on the connection its caller passes in and stores the firmware
 * number, which a fresh open clears.
 */
#include "CComFunctie.h"

#include "devicelink/CCom.h"
#include "devicelink/LinkorHost.h"
#include "platform/base/Clock.h"

namespace {
constexpr unsigned long kBaud = 115200;
constexpr int kTypeVSettleMs = 1000;
constexpr int kCodeReadSettleMs = 500;
}  // namespace

int CComFunctie::Verbinding(bool open, unsigned port, int tries, CCom* com)
{
    if (!com)
        return LINK_FAILED;
    if (open) {
        firmware_ = 0;
        if (!com->SetCom(port, kBaud))
            return LINK_FAILED;
    }
    // With tries at 0 or less no attempt is made and the result is LINK_FAILED.
    for (int i = 0; i < tries; ++i)
        if (com->Verbinding('1') == LINK_OK)
            return LINK_OK;
    return LINK_FAILED;
}

int CComFunctie::CheckType(unsigned char wanted, CCom* com)
{
    if (!com)
        return LINK_FAILED;
    // A 'C' matches in either case, a 'V' only as a capital; other wanted values pass unchecked.
    if (wanted == 'C' || wanted == 'c') {
        if (com->type != 'C' && com->type != 'c')
            return LINK_FAILED;
    } else if (wanted == 'V') {
        if (com->type != 'V')
            return LINK_FAILED;
        vesk::clock().sleepMs(kTypeVSettleMs);
    }
    // Versions 7 and 2 give 7 + 100 * 2 = 207.
    firmware_ = com->GetVersie() + 100 * com->GetVersie2();
    return LINK_OK;
}

int CComFunctie::CodeLees(unsigned port, int tries, unsigned char* data, int count, unsigned char* type)
{
    CCom com;
    linkor::WaitCursor wait;
    int r = Verbinding(true, port, tries, &com);
    if (r != LINK_OK)
        return r;
    r = com.Echo('K');
    if (r != 'K')
        return r;
    vesk::clock().sleepMs(kCodeReadSettleMs);
    r = com.BlokIn(data, count);
    // Set even when BlokIn failed, but left untouched when the connection or the echo did.
    if (type)
        *type = static_cast<unsigned char>(com.type);
    return r;
}

int CComFunctie::CodeSchrijf(unsigned port, int tries, unsigned char* data, int count)
{
    CCom com;
    linkor::WaitCursor wait;
    int r = Verbinding(true, port, tries, &com);
    if (r != LINK_OK)
        return r;
    r = com.Echo('k');
    if (r != 'k')
        return r;
    return com.BlokOut(data, count);
}
