/*
 * Keeps a table of the machine's serial ports in parallel vectors, where one index stands for one
 * port, and picks a port from it. InitComPort rebuilds the table from the registry's device map;
 * the constructor, FillBox and Survey call it, while the other methods use the table as last
 * built. A port counts as free when its probe succeeds and its device name starts with a known
 * prefix. DetermineComPort writes a newly found port to the profile, where its next call looks
 * first.
 */
#include "CComPort.h"

#include "devicelink/LinkorHost.h"
#include "platform/comm/SerialPort.h"
#include "platform/comm/SerialPortList.h"
#include "platform/settings/RegKey.h"
#include "platform/ui/Controls.h"

namespace {

constexpr const char* kSection = "Computer";
constexpr const char* kEntry = "com";
// Names and data of the device map longer than this do not enumerate.
constexpr int kValueBufferSize = 260;

// The decimal number after the first three characters ("COM12" gives 12);
// 0 when there is none.
unsigned numberOf(const vesk::CString& name)
{
    unsigned n = 0;
    for (int i = 3; i < name.GetLength(); ++i) {
        char c = name.GetAt(i);
        // The bound is tested before the multiplication: n is at most 100000000 here, so the
        // result is at most 1000000009 and fits.
        if (c < '0' || c > '9' || n > 100000000u)
            break;
        n = n * 10 + static_cast<unsigned>(c - '0');
    }
    return n;
}

}  // namespace

CComPort::CComPort() { anyPortFree = InitComPort(); }

bool CComPort::InitComPort()
{
    // Cleared before anything can fail, so a failed build leaves an empty table and not the old
    // one.
    deviceNames_.clear();
    portNames_.clear();
    portNumbers_.clear();
    portStates_.clear();
    bool result = false;
    // The device map is filled at run time from the machine's ttys.
    (void)vesk::SerialPortList::publish();
    auto key = vesk::RegKey::Open(vesk::RegRoot::LocalMachine, vesk::SerialPortList::kDeviceMapKey);
    if (!key)
        return false;
    auto values = key->Values();
    if (!values)
        return false;
    for (const auto& v : *values) {
        if (!v.isString() || v.name.GetLength() >= kValueBufferSize ||
            static_cast<int>(v.data.size()) >= kValueBufferSize)
            continue;
        // Name and number must be in the table before the check below, because CheckDeviceName
        // finds the device name through indexOf. The state comes last and completes the entry.
        deviceNames_.push_back(v.name);
        portNames_.push_back(v.text());
        portNumbers_.push_back(numberOf(v.text()));
        bool free = probePort(portNumbers_.back()) && CheckDeviceName(portNumbers_.back());
        portStates_.push_back(free ? kFree : kBusy);
        result = result || free;
    }
    return result;
}

bool CComPort::probePort(unsigned port) const
{
    auto path = vesk::SerialPortList::pathFor(port);
    return path && vesk::SerialPort::probe(*path);
}

int CComPort::indexOf(unsigned port) const
{
    // The first match wins, so entries that share a number are all judged by the first one's
    // device name.
    for (size_t i = 0; i < portNumbers_.size(); ++i)
        if (portNumbers_[i] == port)
            return static_cast<int>(i);
    return -1;
}

vesk::CString CComPort::GetComPortName(unsigned port) const { return vesk::CString::Format("COM%u", port); }

vesk::CString CComPort::GetComPortDevice(unsigned port) const
{
    int i = indexOf(port);
    return i < 0 ? vesk::CString() : deviceNames_[static_cast<size_t>(i)];
}

bool CComPort::CheckDeviceName(unsigned port) const
{
    // Both prefixes are 14 characters long, so "\Device\Serial0" passes. A port that is not in the
    // table gives an empty name and fails.
    vesk::CString name = GetComPortDevice(port).Left(14);
    return name == "\\Device\\Serial" || name == "\\Device\\Prolif";
}

unsigned CComPort::GetComPortState(unsigned port, bool probe)
{
    int i = indexOf(port);
    if (i < 0)
        return kAbsent;
    if (!probe)
        return portStates_[static_cast<size_t>(i)];
    // The fresh result is only returned; portStates_ keeps the state of the last build.
    return probePort(port) && CheckDeviceName(port) ? kFree : kBusy;
}

bool CComPort::DetermineComPort(unsigned* port, unsigned* state)
{
    unsigned remembered = static_cast<unsigned>(linkor::host().getProfileInt(kSection, kEntry, 0));
    // The remembered port is probed now, but the search below relies on the stored states, which
    // may be older.
    unsigned s = GetComPortState(remembered, true);
    if (s == kFree) {
        if (port) *port = remembered;
        if (state) *state = kFree;
        return true;
    }
    for (size_t i = 0; i < portStates_.size(); ++i) {
        if (portStates_[i] == kFree) {
            if (port) *port = portNumbers_[i];
            if (state) *state = kFree;
            linkor::host().writeProfileInt(kSection, kEntry, static_cast<int>(portNumbers_[i]));
            return true;
        }
    }
    // On failure the caller still gets the remembered number, and the profile stays as it was.
    if (port) *port = remembered;
    if (state) *state = kNoFree;
    return false;
}

void CComPort::FillBox(vesk::CComboBox* box)
{
    (void)InitComPort();
    if (!box)
        return;
    box->ResetContent();
    for (const auto& name : portNames_)
        box->AddString(name);
}

void CComPort::SetCurSelBox(vesk::CComboBox* box, unsigned port)
{
    if (!box)
        return;
    if (indexOf(port) < 0) {
        box->SetCurSel(0);
        return;
    }
    // The match has to be exact, or COM1 could select COM10.
    box->SetCurSel(box->FindStringExact(-1, GetComPortName(port)));
}

unsigned CComPort::GetComPort(vesk::CComboBox* box) const
{
    if (!box)
        return 0;
    int sel = box->GetCurSel();
    if (sel < 0)
        return 0;
    vesk::CString text = box->GetLBText(sel);
    // Looked up by text and not by position, so the order of the box need not be that of the
    // table.
    for (size_t i = 0; i < portNames_.size(); ++i)
        if (portNames_[i] == text)
            return portNumbers_[i];
    return 0;
}

void CComPort::Survey()
{
    (void)InitComPort();
    auto& host = linkor::host();
    vesk::CString text;
    for (size_t i = 0; i < portNames_.size(); ++i) {
        unsigned id = portStates_[i] == kFree ? 2005 : portStates_[i] == kAbsent ? 2006 : 2007;
        text += deviceNames_[i] + "\t" + portNames_[i] + "\t" + vesk::CString(host.loadString(id)) + "\n\n";
    }
    host.messageBox(text.str(), host.loadString(2008), true);
}
