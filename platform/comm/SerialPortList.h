#pragma once
// The machine's list of serial ports, as the Windows device map names them:
// one entry per port with a device name ("\Device\Serial0"), a port name
// ("COM1") and the tty path behind it. Built at run time from the machine's
// ttyS (with a real UART), ttyUSB and ttyACM devices, plus explicit entries
// that map any COM number to any path; tests attach the simulated device's
// pseudo-terminal that way.

#include <optional>
#include <string>
#include <vector>

namespace vesk {

struct SerialPortEntry {
    std::string deviceName;  // value name of the device map
    std::string portName;    // value data, "COM<n>"
    std::string path;        // the tty behind it
};

class SerialPortList {
public:
    // All entries: explicit ones first in the order they were added, then the
    // machine's ttys whose COM number no explicit entry took, by COM number.
    static std::vector<SerialPortEntry> entries();
    // The path behind COM n, if the list has it.
    static std::optional<std::string> pathFor(unsigned com);

    // Maps COM n to a path; the device name defaults to "\Device\Serial<n-1>".
    static void setExplicit(unsigned com, const std::string& path, const std::string& deviceName = {});
    static void removeExplicit(unsigned com);
    static void clearExplicit();
    // Whether the machine's ttys join the list (tests switch this off).
    static void setScanMachine(bool on);

    // COM numbers of the machine's ttys: ttyS<k> is COM<k+1>, ttyUSB<k> is
    // COM<k+33>, ttyACM<k> is COM<k+49>.
    static std::vector<SerialPortEntry> scanMachine();
};

}  // namespace vesk
