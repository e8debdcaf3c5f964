/*
 * Carries out the exchange with the device over a serial port or USB, from identification to the
 * last byte of a transfer. ConnectDeviceTramlo fills in the device kind, version and memory size,
 * and the later steps branch on these, so it has to succeed first. StartTransfer then opens the
 * transfer, and a write method sends the open file, or ReadSpeech drives the whole sequence itself
 * and writes to the stream it is given. On serial the device is told by command letters what
 * follows, while on USB separate calls do that work. Window updates go through tools::OnDialog and
 * messages through tools::TransferBox, so the methods can run inside a transfer.
 */
#include "tools/CTramloLink.h"

#include <algorithm>
#include <vector>

#include "devicelink/LinkCodes.h"
#include "platform/base/Clock.h"
#include "platform/base/Endian.h"
#include "platform/base/MessageBox.h"
#include "tools/ToolStrings.h"
#include "tools/ToolTransfer.h"

using vesk::CString;

namespace {

constexpr int kReadyTries = 30;
// Counts answers in a row, since every 'g' sets the counter back to 0; the 31st other answer ends
// the wait.
constexpr int kMaxOtherAnswers = 30;
constexpr std::uint64_t kPiece = 0x40000;   // 256 KiB
// Equals 72 units of 256 bytes, 18432 in all, the group in which WriteDataSerial sends the file.
constexpr std::uint64_t kSerialBlock = 0x4800;

// Stores the lowest byte first, whatever the host's byte order: 0x4800 becomes 00 48 00 00. The
// vector must already reach to at + 4, as nothing is grown here.
void Put32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
}

// Lowest byte first: the bytes 34 12 give 0x1234. Two bytes must be readable at p.
unsigned Le16(const std::uint8_t* p) { return p[0] | p[1] << 8u; }

bool IsByte(int r) { return r >= 0 && r < 256; }

}  // namespace

void CTramloLink::Box(unsigned id) const { (void)tools::TransferBox(TramloString(id), vesk::MB_OK | vesk::MB_ICONSTOP); }

void CTramloLink::Controls() const
{
    if (m_controls)
        tools::OnDialog(m_controls);
}

// On USB this does nothing. On serial the result of the reconnection is ignored and link mode is
// ended either way, though a failed reconnection still shows its own message.
void CTramloLink::EndAfterFailure(bool reconnectFirst)
{
    if (OnUsb())
        return;
    if (reconnectFirst)
        (void)ConnectDeviceTramlo(false);
    EndLinkMode();
}

// With show true it identifies the device from scratch and stores what it finds. With show false
// it only renews the contact: on serial it repeats the handshake and reads the version again, on
// USB it goes straight to kTrReady. Failures are reported in a box in both cases.
unsigned CTramloLink::ConnectDeviceTramlo(bool show)
{
    if (show)
        m_nUsbCount = m_usb.FindUsb();
    if (!OnUsb()) {
        // A silent reconnection keeps using the port that is already there, so the port is opened
        // anew only for a full connection or when m_pCom is null.
        if (show || !m_pCom) {
            if (show) {
                m_cDeviceKind = 0;
                (void)tools::TransferBox(TramloString(113), vesk::MB_OK | vesk::MB_ICONEXCLAMATION);
                SetStatus(TramloString(104));
            }
            if (!ConnectSerial()) {
                Box(2010);
                return kTrLinkFailed;
            }
        }
        if (!Handshake()) {
            Box(2011);
            return kTrLinkFailed;
        }
        // The kind is taken over from the port only here, so a silent reconnection keeps the one
        // found earlier.
        if (show)
            m_cDeviceKind = static_cast<char>(m_pCom->type);
        m_nVersion = SerialVersion();
        // A file opened before connecting, such as speech chosen for writing, must match the
        // device. With a 'V' file and a 'C' device the session ends here, before any command to
        // transfer is sent.
        if (m_file.IsOpen() && m_file.m_cKind != m_cDeviceKind) {
            (void)m_pCom->SerieOut('x');
            Box(2020);
            return kTrNotSuitable;
        }
        if (show) {
            // Only 'c' is asked for its memory values over serial; 'C' and 'V' are accepted
            // without them, so m_nMemory may still be 0 later. Other kinds are refused.
            if (m_cDeviceKind == 'c') {
                if (m_pCom->Echo('m') != '#' || ReadDeviceInfo() != kTrInfoRead) {
                    EndLinkMode();
                    Box(2011);
                    return kTrLinkFailed;
                }
            } else if (m_cDeviceKind != 'C' && m_cDeviceKind != 'V') {
                EndLinkMode();
                Box(2020);
                return kTrNotSuitable;
            }
        }
    } else if (show) {
        // The values are picked from even offsets of this record: the kind at 4, the version at 6
        // and 8, and two 32-bit numbers from 12 and from 20. The odd bytes between them are
        // skipped.
        std::uint8_t rec[64] = {};
        if (!m_usb.VerbindingUsb(reinterpret_cast<char*>(rec), 0)) {
            Box(2011);
            return kTrLinkFailed;
        }
        m_cDeviceKind = static_cast<char>(rec[4]);
        if (m_file.IsOpen() && m_file.m_cKind != m_cDeviceKind) {
            Box(2020);
            return kTrNotSuitable;
        }
        if (m_cDeviceKind != 'c' && m_cDeviceKind != 'd') {
            Box(2020);
            return kTrNotSuitable;
        }
        // One decimal scale on both links: second version x 100 + first.
        m_nVersion = rec[8] * 100 + rec[6];
        // The lowest byte comes first. The top byte is made unsigned before the shift by 24, since
        // as a plain int a value of 0x80 or more would reach the sign bit.
        m_nMemory = static_cast<std::uint32_t>(rec[12] | rec[14] << 8 | rec[16] << 16 | static_cast<std::uint32_t>(rec[18]) << 24);
        m_nSecond = static_cast<std::uint32_t>(rec[20] | rec[22] << 8 | rec[24] << 16 | static_cast<std::uint32_t>(rec[26]) << 24);
        // Zero or all ones counts as no usable size. The default is put in for 'c' only, so a 'd'
        // keeps whatever it reported.
        if (m_cDeviceKind == 'c' && (m_nMemory == 0 || m_nMemory == 0xFFFFFFFFu))
            m_nMemory = kDefaultMemory;
        if (m_nSecond == 0xFFFFFFFFu)
            m_nSecond = 0;
    }
    Controls();
    return kTrReady;
}

// After 'f' is accepted, eight 'd' commands fetch one byte each: four for m_nMemory, then four for
// m_nSecond, lowest byte first. The members are set after the loop, so a byte that fails to come
// leaves both as they were.
unsigned CTramloLink::ReadDeviceInfo()
{
    if (m_pCom->SerieOut('f') != kLinkOk)
        return kTrLinkFailed;
    std::uint8_t b[8];
    for (auto& x : b) {
        int r = m_pCom->Echo('d');
        if (!IsByte(r))
            return kTrLinkFailed;
        x = static_cast<std::uint8_t>(r);
    }
    m_nMemory = vesk::LoadLe32(b);
    m_nSecond = vesk::LoadLe32(b + 4);
    if (m_nMemory == 0 || m_nMemory == 0xFFFFFFFFu)
        m_nMemory = kDefaultMemory;
    if (m_nSecond == 0xFFFFFFFFu)
        m_nSecond = 0;
    return kTrInfoRead;
}

// Needs a successful ConnectDeviceTramlo(true) before it, because the kind decides both the
// command and the title. On USB no command is sent from here; the method only refuses what cannot
// be read and updates the window.
unsigned CTramloLink::StartTransfer(bool read)
{
    if (!OnUsb()) {
        unsigned r = ConnectDeviceTramlo(false);
        if (r != kTrReady)
            return r;
        int command = 0;
        if (m_cDeviceKind == 'C' || m_cDeviceKind == 'V') {
            vesk::clock().sleepMs(1000);
            command = read ? 'd' : 'D';
        } else if (m_cDeviceKind == 'c') {
            // A 'c' has two sorts of content, and the open file tells which is meant: an update
            // image uses 'm' or 'M', speech uses 'd' or 'D'. Small letters read and capitals
            // write. Reading speech with no file open therefore sends 'd'.
            const bool image = m_file.IsOpen() && m_file.m_bUpdate;
            command = image ? (read ? 'm' : 'M') : (read ? 'd' : 'D');
        } else {
            EndLinkMode();
            Box(2011);
            return kTrLinkFailed;
        }
        const int answer = m_pCom->Echo(command);
        // Each of these three characters counts as acceptance; every other result, including an
        // error code from Echo, ends the session.
        if (answer != '#' && answer != '<' && answer != '>') {
            EndLinkMode();
            Box(2011);
            return kTrLinkFailed;
        }
    }
    unsigned title = 0;
    switch (m_cDeviceKind) {
    case 'C':
        title = read ? 131 : 125;
        break;
    case 'V':
        title = read ? 132 : 126;
        break;
    case 'c':
        title = read ? 150 : 151;
        break;
    case 'd':
        // A NuboII keeps no speech to read.
        if (read) {
            Box(2020);
            return kTrNotSuitable;
        }
        title = 152;
        break;
    default:
        break;
    }
    // A kind without a title leaves title at 0, and the window text then stays as it is.
    if (title && m_title) {
        const CString text = TramloString(title);
        // The lambda borrows the local text, so it has to run before this block is left.
        tools::OnDialog([this, &text] { m_title(text); });
    }
    SetStatus(TramloString(105));
    return kTrReady;
}

// Returns true when the transfer may go on. For an update it compares the device with the newest
// known file and lets the user decide; otherwise it demands a minimum version. Versions are
// decimal numbers, so 171 is shown from the parts 1 and 71.
bool CTramloLink::CheckFirmwareVersion()
{
    unsigned name = 0;
    int minimum = 0;
    switch (m_cDeviceKind) {
    case 'C':
        name = 120, minimum = 171;
        break;
    case 'V':
        name = 121, minimum = 100;
        break;
    case 'c':
        name = 133;
        break;
    case 'd':
        name = 144;
        break;
    default:
        return false;
    }
    if (m_bUpdate) {
        // An equal version also brings up the question, not just an older file. The index operator
        // adds an entry for the kind when the map has none.
        if (m_nVersion >= m_search.m_newest[m_cDeviceKind].version) {
            const CString text = CString::Format(TramloString(119).c_str(), TramloString(name).c_str(),
                                                 CUpdateSearch::VersionText(m_nVersion / 100, m_nVersion % 100).c_str());
            return tools::TransferBox(text, vesk::MB_YESNO | vesk::MB_ICONQUESTION) == vesk::IDYES;
        }
        return true;
    }
    // For 'C' a version of 170 is refused and 171 passes. For 'c' and 'd' the minimum stays 0.
    if (m_nVersion < minimum) {
        (void)tools::TransferBox(CString::Format(TramloString(123).c_str(), TramloString(name).c_str(),
                                                 CUpdateSearch::VersionText(minimum / 100, minimum % 100).c_str()),
                                 vesk::MB_OK | vesk::MB_ICONSTOP);
        return false;
    }
    return true;
}

// Sends one block and, when that fails, sends 'x', shows the message for the error and returns
// false. Callers therefore return kTrLinkFailed at once, without a second box.
bool CTramloLink::SendFrame(const std::uint8_t* bytes, int n)
{
    const int r = m_pCom->BlokOut(const_cast<std::uint8_t*>(bytes), n);
    if (r == kLinkOk)
        return true;
    (void)m_pCom->SerieOut('x');
    unsigned id = 2021;
    switch (r) {
    case LINK_NO_DATA:
        id = 2012;
        break;
    case 0x1F01:
    case 0x1F02:
    case 0x1F03:
    case 0x1F04:
        // The four codes map onto consecutive messages: 0x1F03 gives 2017. Codes not listed in
        // this switch keep 2021.
        id = 2015 + static_cast<unsigned>(r - 0x1F01);
        break;
    case LINK_RECEIVE:
        id = 2019;
        break;
    case LINK_WRITE:
        id = 2022;
        break;
    default:
        break;
    }
    Box(id);
    return false;
}

// Over serial, 'C' and 'V' get just the four leading bytes and zeros. The others also get the
// block size, block count, memory values and update version, stored from offset 100 on.
std::vector<std::uint8_t> CTramloLink::DataHeader(bool usb) const
{
    std::vector<std::uint8_t> h(256, 0);
    h[0] = 1, h[1] = 2, h[2] = 3, h[3] = 4;
    if (!usb && (m_cDeviceKind == 'C' || m_cDeviceKind == 'V'))
        return h;
    h[10] = '2';
    h[11] = 'd';
    h[50] = 1;
    const bool big = m_cDeviceKind == 'c' && usb;
    const std::uint32_t blockSize = big ? 0x40000 : 0x4800;
    const std::uint64_t perBlock = big ? 1024 : 72;
    Put32(h, 100, blockSize);
    // Rounded up so that a partly filled last block counts: 73 units at 72 per block give 2. Both
    // block sizes are perBlock units of 256 bytes.
    Put32(h, 104, static_cast<std::uint32_t>((m_file.m_nUnits + perBlock - 1) / perBlock));
    Put32(h, 108, m_nMemory);
    Put32(h, 112, m_nSecond);
    // Looked up with find, because the method is const and the index operator could add an entry.
    // A kind without one gets version 0.
    auto it = m_search.m_newest.find(m_cDeviceKind);
    Put32(h, 116, static_cast<std::uint32_t>(it == m_search.m_newest.end() ? 0 : it->second.version));
    return h;
}

// Stops at the first 'r' and gives up after 30 other results. For 'c' this takes place before each
// group of frames, so that data goes out only when the device has answered.
bool CTramloLink::Ready()
{
    for (int i = 0; i < kReadyTries; ++i)
        if (m_pCom->Echo('R') == 'r')
            return true;
    return false;
}

// Sends the next count frames from the file's current position, so the caller must have called
// Rewind and successive calls continue where the last one stopped.
bool CTramloLink::SendFileFrames(std::uint64_t count)
{
    std::vector<std::uint8_t> frame;
    for (std::uint64_t i = 0; i < count; ++i) {
        m_file.ReadSectionBytes(256, frame, true);
        if (!SendFrame(frame.data(), static_cast<int>(frame.size())))
            return false;
    }
    return true;
}

// Sends the header frame, then the file in groups of 72 units. 'C' and 'V' are paced by fixed
// pauses, while 'c' is first given time to erase and then asked before each group whether it is
// ready.
unsigned CTramloLink::WriteDataSerial()
{
    std::vector<std::uint8_t> frame{0xFF};
    const auto header = DataHeader(false);
    frame.insert(frame.end(), header.begin(), header.end());
    if (!SendFrame(frame.data(), static_cast<int>(frame.size())))
        return kTrLinkFailed;
    m_file.Rewind();
    const std::uint64_t units = m_file.m_nUnits;
    std::uint64_t sent = 0;
    const bool cv = m_cDeviceKind == 'C' || m_cDeviceKind == 'V';
    if (cv) {
        vesk::clock().sleepMs(800);
        // These four frames belong to the first group of 72, which is why the loop below starts
        // with 68.
        if (!SendFileFrames(4))
            return kTrLinkFailed;
        // Any answer but 'p' skips the wait for erasing and goes on to the data.
        sent = 4;
    } else if (m_pCom->Echo('F') == 'p') {
        // The device erases its flash and reports each 256 KiB piece with 'g'.
        SetStatus(TramloString(137));
        const std::uint64_t blocks = vesk::LoadLe32(header.data() + 104);
        // Converts blocks into erase pieces, rounded up: 15 blocks are 276480 bytes, just over one
        // piece of 262144, so 2 marks are awaited.
        const std::uint64_t expected = (blocks * kSerialBlock + kPiece - 1) / kPiece;
        std::uint64_t marks = 0;
        int others = 0;
        while (marks < expected && others <= kMaxOtherAnswers) {
            const int r = m_pCom->SerieIn();
            if (r == 'g') {
                ++marks;
                others = 0;
                // Shows what remains, so the bar runs down while the flash is erased.
                Progress(static_cast<long long>(expected - marks), static_cast<long long>(expected), 128);
            } else {
                ++others;
            }
        }
        if (marks < expected) {
            EndLinkMode();
            Box(2024);
            return kTrLinkFailed;
        }
    }
    SetStatus(TramloString(106));
    ProgressReset();
    bool first = true;
    while (sent < units) {
        if (!cv && !Ready()) {
            EndLinkMode();
            Box(2011);
            return kTrLinkFailed;
        }
        // With 150 units a 'C' or 'V' gets 4, 68, 72 and 6 frames, and a 'c' gets 72, 72 and 6.
        const std::uint64_t group = std::min<std::uint64_t>(cv && first ? 68 : 72, units - sent);
        first = false;
        if (!SendFileFrames(group))
            return kTrLinkFailed;
        sent += group;
        Progress(static_cast<long long>(sent), static_cast<long long>(units));
        if (cv)
            vesk::clock().sleepMs(400);
    }
    Progress(1, 1);
    SetStatus(TramloString(112));
    return kTrDataSent;
}

// A 'c' takes blocks of 1024 units, the other kinds blocks of 72, each with its own set of USB
// calls. The header goes first, and the closing call is made after all blocks are written.
unsigned CTramloLink::WriteDataUsb()
{
    const bool c = m_cDeviceKind == 'c';
    const std::uint64_t unitsPerBlock = c ? 1024 : 72;
    auto header = DataHeader(true);
    // The two calls report success in opposite ways: 0 is good for the first, non-zero for the
    // second.
    const bool headerOk = c ? m_usb.SchrijfDataHeader(reinterpret_cast<char*>(header.data()), 0) == 0
                            : m_usb.SchrijfDataHeaderNubo(reinterpret_cast<char*>(header.data()), 1, 0) != 0;
    if (!headerOk) {
        Box(2011);
        return kTrLinkFailed;
    }
    SetStatus(TramloString(106));
    ProgressReset();
    m_file.Rewind();
    const std::uint64_t blocks = (m_file.m_nUnits + unitsPerBlock - 1) / unitsPerBlock;
    std::vector<std::uint8_t> block;
    for (std::uint64_t b = 0; b < blocks; ++b) {
        m_file.ReadSectionBytes(static_cast<int>(unitsPerBlock * 256), block, false);
        // The size arguments differ in unit: 256 stands for KiB and 72 for units of 256 bytes.
        // Both calls must return the full byte count, 262144 or 18432, or the transfer stops.
        const int n = c ? m_usb.SchrijfFlashUsb(reinterpret_cast<char*>(block.data()), 256, 0)
                        : m_usb.SchrijfFlashUsbNubo(reinterpret_cast<char*>(block.data()), 72, 0);
        if (n != static_cast<int>(block.size())) {
            Box(2011);
            return kTrLinkFailed;
        }
        Progress(static_cast<long long>(b + 1), static_cast<long long>(blocks));
    }
    if (c)
        (void)m_usb.InitDataUsb(0);
    else
        (void)m_usb.LockFlashNubo(0);
    Progress(1, 1);
    SetStatus(TramloString(112));
    return kTrDataSent;
}

// The first 4 KiB of the file travel together with the header; the remaining m_nSpeechKib go in
// pieces of at most 256 KiB.
unsigned CTramloLink::WriteSpeechUsb()
{
    m_file.Rewind();
    std::vector<std::uint8_t> header(64, 0);
    std::copy(m_file.m_speechHeader, m_file.m_speechHeader + 12, header.begin());
    header[13] = 1;  // then 0, 1, 0
    SetStatus(TramloString(106));
    // Progress counts in units of 256 bytes, four to a KiB, including the first 4 KiB. For 300 KiB
    // the total is 1216 and done goes from 16 to 1040 to 1216.
    const long long total = (static_cast<long long>(m_file.m_nSpeechKib) + 4) * 4;
    std::vector<std::uint8_t> first;
    m_file.ReadSectionBytes(4096, first, false);
    if (!m_usb.SchrijfSpraakUsb(reinterpret_cast<char*>(header.data()), reinterpret_cast<char*>(first.data()), 0)) {
        Box(2011);
        return kTrLinkFailed;
    }
    long long done = 16;
    std::vector<std::uint8_t> piece;
    for (std::uint64_t left = m_file.m_nSpeechKib; left > 0;) {
        const int kib = static_cast<int>(std::min<std::uint64_t>(left, 256));
        m_file.ReadSectionBytes(kib * 1024, piece, false);
        if (m_usb.SchrijfFlashUsb(reinterpret_cast<char*>(piece.data()), kib, 0) != kib * 1024) {
            Box(2011);
            return kTrLinkFailed;
        }
        left -= static_cast<std::uint64_t>(kib);
        done += kib * 4;
        Progress(done, total);
    }
    Progress(1, 1);
    SetStatus(TramloString(112));
    return kTrDataSent;
}

unsigned CTramloLink::WriteSpeechSerial()
{
    SetStatus(TramloString(106));
    ProgressReset();
    m_file.Rewind();
    std::uint8_t header[15] = {};
    std::copy(m_file.m_speechHeader, m_file.m_speechHeader + 12, header);
    header[13] = 1;
    // The data follows only if the header frame was accepted. Sixteen frames make up the same
    // first 4 KiB that the USB method sends with its header.
    if (!SendFrame(header, 15) || !SendFileFrames(16))
        return kTrLinkFailed;
    const long long total = (static_cast<long long>(m_file.m_nSpeechKib) + 4) * 4;
    long long done = 16;
    for (std::uint64_t left = m_file.m_nSpeechKib; left > 0;) {
        const std::uint64_t kib = std::min<std::uint64_t>(left, 256);
        if (!Ready()) {
            EndLinkMode();
            Box(2011);
            return kTrLinkFailed;
        }
        if (!SendFileFrames(kib * 4))
            return kTrLinkFailed;
        left -= kib;
        done += static_cast<long long>(kib * 4);
        Progress(done, total);
    }
    Progress(1, 1);
    SetStatus(TramloString(112));
    return kTrDataSent;
}

// The stream stays open and belongs to the caller. After a failure it may hold part of the speech,
// so its content counts only when kTrSpeechRead is returned.
unsigned CTramloLink::ReadSpeech(std::FILE* out)
{
    // Cleared so that CheckFirmwareVersion tests the minimum version instead of asking about an
    // update.
    m_bUpdate = false;
    m_bFileError = false;
    unsigned r = ConnectDeviceTramlo(true);
    if (r != kTrReady)
        return r;
    if ((m_cDeviceKind == 'C' || m_cDeviceKind == 'V') && !CheckFirmwareVersion()) {
        EndAfterFailure(m_cDeviceKind == 'C');
        return kTrVersion;
    }
    r = StartTransfer(true);
    if (r != kTrReady)
        return r;
    Controls();
    SetStatus(TramloString(3003));
    std::uint8_t header[64] = {};
    const bool serial = !OnUsb();
    if (m_cDeviceKind == 'c') {
        // The header asked for and not come: told as such, not as a device
        // that cannot be read.
        if (serial) {
            if (m_pCom->Echo('S') != 'S') {
                EndLinkMode();
                Box(3005);
                return kTrNotSuitable;
            }
        } else if (!m_usb.BulkInSync(0) || !m_usb.BulkInSync(0)) {
            Box(2011);
            return kTrNotSuitable;
        } else if (!m_usb.LeesBladUsb(reinterpret_cast<char*>(header), 'S', 0)) {
            Box(3005);
            return kTrNotSuitable;
        }
    }
    if (serial) {
        vesk::clock().sleepMs(200);
        // The header's length depends on the version: a 'C' at 250 sends 16 bytes and at 251 sends
        // 15. The buffer starts as zeros, so the byte not received reads as 0.
        const bool shortHeader = m_cDeviceKind == 'c' || (m_cDeviceKind == 'C' && m_nVersion >= 251) ||
                                 (m_cDeviceKind == 'V' && m_nVersion >= 112);
        if (m_pCom->BlokInDirect(header, shortHeader ? 15 : 16) != kLinkOk) {
            EndLinkMode();
            return kTrReadFailed;
        }
    }
    // The header, checked before anything is read on its word.
    std::uint64_t kib = 0;
    unsigned step = 0;
    auto fail = [&](unsigned code) {
        EndLinkMode();
        return code;
    };
    if (m_cDeviceKind == 'c') {
        if (vesk::LoadLe32(header) != 0x80000000u)
            return fail(kTrNoSpeech);
        kib = vesk::LoadLe32(header + 8);
        if (kib == 0)
            return fail(kTrNoData);
        const unsigned v = Le16(header + 12);
        // The step is the byte at offset 13. The test below allows 1 to 32, as for the other
        // kinds: 0x20FF still gives 32 and 0x2100 would give 33.
        step = v >> 8;
        if (v >= 0x2100 || step == 0)
            return fail(kTrBadCount);
    } else {
        step = Le16(header);
        if (step == 0 || step > 32)
            return fail(kTrBadCount);
        if (Le16(header + 4) != 0x1234 || Le16(header + 6) != (m_cDeviceKind == 'C' ? 0x8900u : 0x7890u))
            return fail(kTrNoSpeech);
        const unsigned a = Le16(header + 8), b = Le16(header + 10);
        if (a == 0 || b == 0)
            return fail(kTrNoData);
        // With a = 1 and b = 512 the speech is 512 KiB.
        kib = std::uint64_t{a} + b - 1;
        // The file keeps the size in 16 bits.
        if (kib > 0xFFFF)
            return fail(kTrNoData);
    }
    // Sizes in 64 bits, and never beyond the device's memory.
    const std::uint64_t memory = m_nMemory ? m_nMemory : kDefaultMemory;
    // The default memory of 0x4080000 bytes holds 66048 KiB, so that size passes and 66049 is
    // refused.
    if (kib * 1024 > memory)
        return fail(kTrNoData);
    const auto fileHeader = SpeechFileHeader(m_cDeviceKind, header, static_cast<std::uint32_t>(kib));
    if (std::fwrite(fileHeader.data(), 1, fileHeader.size(), out) != fileHeader.size()) {
        m_bFileError = true;
        return fail(kTrReadFailed);
    }
    SetStatus(TramloString(3004));
    // A 'c' sends 4 KiB ahead of the speech proper, and these are stored in the file too.
    const std::uint64_t total = m_cDeviceKind == 'c' ? (kib + 4) * 1024 : kib * 1024;
    std::vector<std::uint8_t> piece;
    std::uint64_t done = 0;
    // Sets m_bFileError on a short write, which lets the caller tell a failure of the file from
    // one of the link, as both return kTrReadFailed.
    auto keep = [&](std::size_t n) {
        m_bFileError = std::fwrite(piece.data(), 1, n, out) != n;
        return !m_bFileError;
    };
    if (serial) {
        const std::uint64_t pieceSize = m_cDeviceKind == 'c' ? 1024 : kSerialBlock;
        // For 'C' and 'V' the data comes in chunks of step bytes. The loop advances by this value,
        // so it depends on the check above that refuses a step of 0.
        const std::uint64_t chunk = m_cDeviceKind == 'c' ? 1024 : step;
        while (done < total) {
            const std::uint64_t n = std::min(pieceSize, total - done);
            piece.assign(n, 0);
            for (std::uint64_t at = 0; at < n; at += chunk) {
                const int len = static_cast<int>(std::min(chunk, n - at));
                if (m_pCom->BlokInDirect(piece.data() + at, len) != kLinkOk)
                    return fail(kTrReadFailed);
            }
            if (!keep(n))
                return fail(kTrReadFailed);
            done += n;
            Progress(static_cast<long long>(done), static_cast<long long>(total));
        }
    } else {
        // Over USB only 'c' gets this far: connecting refuses 'C' and 'V' there, and StartTransfer
        // refuses to read a 'd'. The leading 4 KiB come first, 1 KiB at a time.
        piece.assign(1024, 0);
        for (int i = 0; i < 4; ++i) {
            if (m_usb.UsbBulkIn(reinterpret_cast<char*>(piece.data()), 1024, 0) != 1024 || !keep(1024))
                return kTrReadFailed;
            done += 1024;
        }
        for (std::uint64_t left = kib; left > 0;) {
            const int n = static_cast<int>(std::min<std::uint64_t>(left, 256));
            piece.assign(static_cast<std::size_t>(n) * 1024, 0);
            // The order matters: synchronise, read the piece, then store it. A short read ends the
            // test before keep, so an incomplete piece is not written.
            if (!m_usb.BulkInSync(0) || m_usb.LeesSpraakSegmentenUsb(reinterpret_cast<char*>(piece.data()), n, 0) != n * 1024 ||
                !keep(piece.size()))
                return kTrReadFailed;
            left -= static_cast<std::uint64_t>(n);
            done += piece.size();
            Progress(static_cast<long long>(done), static_cast<long long>(total));
        }
    }
    Progress(1, 1);
    return kTrSpeechRead;
}
