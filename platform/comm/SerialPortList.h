#pragma once
// The machine's list of serial ports, as the Windows device map names them:
// one entry per port with a device name ("\Device\Serial0"), a port name
// ("COM1") and the tty path behind it. Built at run time from the machine's
// ttyS (with a real UART), ttyUSB and ttyACM devices, plus explicit entries
// that map any COM number to any path; tests attach the simulated device's
// pseudo-terminal that way. Lasting explicit entries live in the machine hive
// under "HARDWARE\DEVICEMAP\SERIALCOMM\Paths" (value "COM<n>", data the
// path); publish() writes the whole list to "HARDWARE\DEVICEMAP\SERIALCOMM"
// (value: device name, data: port name), where programs enumerate it.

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
    // All entries: the process's explicit ones first in the order they were
    // added, then the lasting explicit ones of the hive, then the machine's
    // ttys, each only when no earlier entry took its COM number.
    static std::vector<SerialPortEntry> entries();
    // The path behind COM n, if the list has it.
    static std::optional<std::string> pathFor(unsigned com);

    // Maps COM n to a path; the device name defaults to "\Device\Serial<n-1>".
    static void setExplicit(unsigned com, const std::string& path, const std::string& deviceName = {});
    static void removeExplicit(unsigned com);
    static void clearExplicit();
    // Whether the machine's ttys join the list (tests switch this off).
    static void setScanMachine(bool on);

    // Writes the list to the machine hive's device map; a list that did not
    // change writes nothing.
    static bool publish();
    static constexpr const char* kDeviceMapKey = "HARDWARE\\DEVICEMAP\\SERIALCOMM";
    static constexpr const char* kPathsKey = "HARDWARE\\DEVICEMAP\\SERIALCOMM\\Paths";

    // COM numbers of the machine's ttys: ttyS<k> is COM<k+1>, ttyUSB<k> is
    // COM<k+33>, ttyACM<k> is COM<k+49>.
    static std::vector<SerialPortEntry> scanMachine();
};

}  // namespace vesk
