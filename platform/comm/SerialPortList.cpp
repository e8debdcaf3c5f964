/*
 * Merges ports set by the process, values of the registry hive and device nodes under /dev into
 * one list, in which the first entry with a given port name wins. Lookup by number and publishing
 * rebuild that list on each call, so a change in a source shows up the next time. The explicit
 * entries and the scan switch are process-wide state behind one mutex, which is held while they
 * are copied or changed but not during registry or file access.
 */
#include "SerialPortList.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>

#include "platform/settings/RegKey.h"

namespace vesk {

namespace {

// The mutex guards both other fields. The entries sit in a vector, not a map, because their order
// of insertion is the order of the list.
struct State {
    std::mutex mutex;
    std::vector<std::pair<unsigned, SerialPortEntry>> explicitEntries;
    bool scanMachine = true;
};

State& state()
{
    static State s;
    return s;
}

// Digits after a prefix, as a number; nothing when the rest is not all digits.
std::optional<unsigned> numberAfter(const std::string& name, const std::string& prefix)
{
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0)
        return std::nullopt;
    unsigned n = 0;
    for (size_t i = prefix.size(); i < name.size(); ++i) {
        // The limit is tested before the multiplication, so n never exceeds 100000 * 10 + 9 and
        // cannot overflow. Leading zeros are accepted: "COM07" gives 7.
        if (name[i] < '0' || name[i] > '9' || n > 100000)
            return std::nullopt;
        n = n * 10 + static_cast<unsigned>(name[i] - '0');
    }
    return n;
}

// The kernel creates ttyS0..ttyS31 whether or not a UART is there; its type
// file says 0 when there is none.
bool hasUart(const std::string& tty)
{
    // A type file that is missing or unreadable counts as no UART, because the extraction then
    // fails.
    std::ifstream in("/sys/class/tty/" + tty + "/type");
    int type = 0;
    return in >> type && type != 0;
}

}  // namespace

std::vector<SerialPortEntry> SerialPortList::scanMachine()
{
    // Keyed by COM number, so the result is sorted by number whatever order the directory is read
    // in.
    std::map<unsigned, SerialPortEntry> byCom;
    std::error_code ec;
    // With ec, a /dev that cannot be opened gives an empty scan instead of an exception.
    for (const auto& e : std::filesystem::directory_iterator("/dev", ec)) {
        const std::string name = e.path().filename().string();
        if (auto k = numberAfter(name, "ttyS"); k && hasUart(name))
            byCom[*k + 1] = {"\\Device\\Serial" + std::to_string(*k), {}, e.path().string()};
        else if (auto k = numberAfter(name, "ttyUSB"))
            byCom[*k + 33] = {"\\Device\\SerialUsb" + std::to_string(*k), {}, e.path().string()};
        else if (auto k = numberAfter(name, "ttyACM"))
            byCom[*k + 49] = {"\\Device\\SerialAcm" + std::to_string(*k), {}, e.path().string()};
    }
    std::vector<SerialPortEntry> out;
    for (auto& [com, entry] : byCom) {
        entry.portName = "COM" + std::to_string(com);
        out.push_back(entry);
    }
    return out;
}

std::vector<SerialPortEntry> SerialPortList::entries()
{
    std::vector<std::pair<unsigned, SerialPortEntry>> explicitEntries;
    bool scan = false;
    {
        std::lock_guard lock(state().mutex);
        explicitEntries = state().explicitEntries;
        scan = state().scanMachine;
    }
    std::vector<SerialPortEntry> out;
    auto add = [&](const SerialPortEntry& entry) {
        bool taken = std::any_of(out.begin(), out.end(), [&](const auto& x) { return x.portName == entry.portName; });
        if (!taken)
            out.push_back(entry);
    };
    for (const auto& [com, entry] : explicitEntries)
        add(entry);
    if (auto key = RegKey::Open(RegRoot::LocalMachine, CString(kPathsKey))) {
        if (auto values = key->Values()) {
            for (const auto& v : *values) {
                // Value names match without regard to case, as in the registry.
                std::string name = v.name.str();
                // numberAfter compares case exactly, hence the upper-casing. The cast to unsigned
                // char is needed because toupper is undefined for negative values other than EOF.
                for (char& c : name)
                    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
                auto n = numberAfter(name, "COM");
                if (!n || !v.isString() || v.data.empty())
                    continue;
                // The port name is rebuilt from the number, so "com07" is listed as COM7 and meets
                // the duplicate check in that form. The test for 0 keeps the unsigned subtraction
                // from wrapping round.
                add({"\\Device\\Serial" + std::to_string(*n ? *n - 1 : 0), "COM" + std::to_string(*n), v.data});
            }
        }
    }
    if (scan)
        for (const auto& entry : scanMachine())
            add(entry);
    return out;
}

std::optional<std::string> SerialPortList::pathFor(unsigned com)
{
    const std::string name = "COM" + std::to_string(com);
    for (const auto& e : entries())
        if (e.portName == name)
            return e.path;
    return std::nullopt;
}

void SerialPortList::setExplicit(unsigned com, const std::string& path, const std::string& deviceName)
{
    SerialPortEntry entry{deviceName.empty() ? "\\Device\\Serial" + std::to_string(com ? com - 1 : 0) : deviceName,
                          "COM" + std::to_string(com), path};
    std::lock_guard lock(state().mutex);
    auto& list = state().explicitEntries;
    // A number already present is overwritten in place, so it keeps its position in the list and
    // stays unique.
    for (auto& [n, e] : list) {
        if (n == com) {
            e = entry;
            return;
        }
    }
    list.emplace_back(com, entry);
}

void SerialPortList::removeExplicit(unsigned com)
{
    std::lock_guard lock(state().mutex);
    auto& list = state().explicitEntries;
    list.erase(std::remove_if(list.begin(), list.end(), [&](const auto& x) { return x.first == com; }), list.end());
}

void SerialPortList::clearExplicit()
{
    std::lock_guard lock(state().mutex);
    state().explicitEntries.clear();
}

bool SerialPortList::publish()
{
    std::vector<RegValue> values;
    for (const auto& e : entries())
        values.push_back(RegValue::String(CString(e.deviceName), CString(e.portName)));
    auto key = RegKey::Create(RegRoot::LocalMachine, CString(kDeviceMapKey));
    // Replacing the whole set of values also drops ports that have left the list. A key that could
    // not be created ends the test early and returns false.
    return key && key->ReplaceValues(values).ok();
}

void SerialPortList::setScanMachine(bool on)
{
    std::lock_guard lock(state().mutex);
    // Only entries() looks at this switch; a direct call of scanMachine() still reads /dev.
    state().scanMachine = on;
}

}  // namespace vesk
