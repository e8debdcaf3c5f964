#pragma once
// The byte-level serial link to the portable device: one-byte commands with
// echoes, blocks framed by 'B' and 'e', the checksum dialogues and the
// connection handshake that reads the device type and firmware versions.
// Every operation returns a received byte (0 to 255) or a LinkCode.

#include <memory>

#include "devicelink/LinkCodes.h"

namespace vesk {
class SerialPort;
}

class CCom {
public:
    CCom();
    virtual ~CCom();
    CCom(const CCom&) = delete;
    CCom& operator=(const CCom&) = delete;

    // Opens COM <port> (through the machine's port list) with the device's
    // line settings and time-outs. A port already open is closed first.
    bool SetCom(unsigned port, unsigned long baud);

    int SerieOut(int byte);
    int SerieOut(unsigned char* buffer, int count);
    int SerieIn();
    int SerieIn(unsigned char* buffer, int count);
    int Echo(int byte);

    int BlokOut(unsigned char* data, int count);
    int BlokInDirect(unsigned char* data, int count);
    int BlokIn(unsigned char* data, int count);

    unsigned Checksum(int area, unsigned* sum);
    unsigned ChecksumPxa(int area, unsigned* sum);

    // Up to five handshakes until one succeeds; the last result.
    int Verbinding(char wake);

    int GetVersie() const { return versie; }
    int GetVersie2() const { return versie2; }

    // Valid after a successful Verbinding; each attempt clears them first.
    int type = 0;     // 'B', 'C', 'c' or 'V' (any other answer stays stored)
    int versie = 0;   // first version
    int versie2 = 0;  // second version

protected:
    int VerbindingZoeken(char wake);

private:
    // Waits for a modem-status input line; false when none came up in time.
    bool waitForModemLines();

    std::unique_ptr<vesk::SerialPort> port_;
};
