#pragma once
// The PC's serial ports as the device link sees them: the machine's port list
// with a state per port (absent, free, busy), the choice of the port for a
// transfer (the remembered one, else the first free one), a combo box of the
// ports, and an overview.

#include <vector>

#include "platform/base/CString.h"

namespace vesk {
class CComboBox;
}

class CComPort {
public:
    enum State : unsigned {
        kAbsent = 1,  // the number is not in the table
        kFree = 2,    // it opens and its device name is a serial device
        kBusy = 3,    // it does not open, or it is not a serial device
        kNoFree = 4,  // DetermineComPort found no free port
    };

    CComPort();
    virtual ~CComPort() = default;

    vesk::CString GetComPortName(unsigned port) const;
    vesk::CString GetComPortDevice(unsigned port) const;
    bool CheckDeviceName(unsigned port) const;
    unsigned GetComPortState(unsigned port, bool probe);
    bool DetermineComPort(unsigned* port, unsigned* state);

    void FillBox(vesk::CComboBox* box);
    void SetCurSelBox(vesk::CComboBox* box, unsigned port);
    unsigned GetComPort(vesk::CComboBox* box) const;

    // Shows every port with its device name and state in a message box.
    void Survey();

    // Whether the last table build at construction found a free port.
    bool anyPortFree = false;

protected:
    bool InitComPort();

private:
    int indexOf(unsigned port) const;
    bool probePort(unsigned port) const;

    std::vector<vesk::CString> deviceNames_;
    std::vector<vesk::CString> portNames_;
    std::vector<unsigned> portNumbers_;
    std::vector<unsigned> portStates_;
};
