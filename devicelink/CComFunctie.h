#pragma once
// Whole serial connections on top of CCom: open and connect with a number of
// tries, check the connected device's type, and read or write one code block
// in a connection of its own. Results are LINK_OK or LINK_FAILED, or what CCom
// passes on (which may be a byte the device answered).

#include "devicelink/LinkCodes.h"

class CCom;

class CComFunctie {
public:
    CComFunctie() = default;
    virtual ~CComFunctie() = default;

    int Verbinding(bool open, unsigned port, int tries, CCom* com);
    int CheckType(unsigned char wanted, CCom* com);
    int CodeLees(unsigned port, int tries, unsigned char* data, int count, unsigned char* type);
    int CodeSchrijf(unsigned port, int tries, unsigned char* data, int count);

    // First version + 100 times second version of the last checked device.
    int GetFirmwareVersion() const { return firmware_; }

private:
    int firmware_ = 0;
};
