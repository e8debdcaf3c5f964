// Word lists to and from the simulated device, over the pseudo-terminal and
// over the USB stand-in.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "tools/CParvexLink.h"
#include "tools/CWordListImage.h"
#include "tools/tests/ToolDeviceFixture.h"
#include "tools/tests/ToolTestUtil.h"

using vesk::CString;
using vesk::sim::Bytes;

namespace {

// Makes the device image of a list by running CWordListImage over a file holding the text, without
// a standard list. The check is an EXPECT because an ASSERT needs a void function; a list without
// entries is reported, yet its image is still returned.
Bytes ListImage(char kind, int type, const std::string& text)
{
    ToolTempFolder dir;
    WriteBytes(dir / "l.txt", text);
    Bytes image(CWordListImage::kImageSize);
    CWordListImage w(kind);
    EXPECT_GT(w.TextToImage(type, Stored(dir / "l.txt"), CString(), image.data()), 0);
    return image;
}

}  // namespace

class ParvexLinkTest : public ToolDeviceFixture {
protected:
    // The link is built from comPort and usb, so both stay declared before it. The base fixture
    // has already stored COM 7 in the profile when these members are constructed.
    CComPort comPort;
    CUsbFunctie usb;
    CParvexLink link{comPort, usb, nullptr};
    ToolTempFolder dir;
};

TEST_F(ParvexLinkTest, ReadsAWordListOverSerialInFifteenByteBlocks)
{
    // A 'C' device of version 3.12 reads in 15-byte blocks: 4369 and one of 1.
    Bytes image = ListImage('C', 1, "zon\x80\r\nmaan\r\nsterren\r\n");
    image.resize(65536);
    model.setArea(6, image);
    WriteBytes(dir / "woorden.txt", "oude lijst\r\n");
    const int r = link.ReadListFromDevice(1, Stored(dir / "woorden.txt"));
    // Three words come back in alphabetical order, not in that of the source text. The byte 0x80,
    // the euro sign in Windows-1252, ends up as E2 82 AC.
    ASSERT_EQ(r, 3);
    // The old list holds no letter beyond ASCII: the new one is written as
    // UTF-8, as this system's editors read it.
    EXPECT_EQ(ReadBytes(dir / "woorden.txt"), "maan\r\nsterren\r\nzon\xE2\x82\xAC\r\n");
    EXPECT_EQ(ReadBytes(dir / "woorden.txtb"), "oude lijst\r\n");
    const std::string wire = Wire();
    // One 'B' goes out per block: 4369 * 15 = 65535, and one more fetches the last byte of the
    // 65536.
    EXPECT_EQ(std::count(wire.begin(), wire.end(), 'B'), 4370);
    EXPECT_NE(wire.find(std::string("F\x06", 2)), std::string::npos);
    EXPECT_EQ(link.m_cDeviceKind, 'C');
}

TEST_F(ParvexLinkTest, WritesASynthesizerListOverSerialInSixteenByteBlocks)
{
    model.locked()->serialType = 'V';
    model.locked()->version1 = 11;  // 1.11: 16-byte blocks
    model.locked()->version2 = 1;
    WriteBytes(dir / "synth.txt", "ui=ui\r\nHuis=h ui s\r\n");
    ASSERT_EQ(link.WriteListToDevice(2, Stored(dir / "synth.txt"), CString()), 2);
    // A serial write fills the whole area, 4096 blocks of 16 bytes = 65536, so the expected image
    // is brought to that size before comparing.
    Bytes expected = ListImage('V', 2, "ui=ui\r\nHuis=h ui s\r\n");
    expected.resize(65536);
    EXPECT_TRUE(model.area(8) == expected);
    const std::string wire = Wire();
    EXPECT_EQ(std::count(wire.begin(), wire.end(), 'B'), 4096);
}

TEST_F(ParvexLinkTest, FailuresLeaveTheUsersFileAndEndTheLinkMode)
{
    WriteBytes(dir / "woorden.txt", "mijn woorden\r\n");
    struct Case {
        const char* what;
        std::function<void(vesk::sim::DeviceModel&)> fault;
        bool answered;
    };
    // The hang-up stays last: nothing in the loop connects the device again, so a case after it
    // would fail for the wrong reason.
    const Case cases[] = {
        {"wrong echo of the read command", [](auto& m) { m.faults.echo['F'] = '?'; }, true},
        {"broken block end", [](auto& m) { m.faults.brokenBlockEnd = true; }, true},
        {"hangs up in the middle", [](auto& m) { m.faults.disconnectAfterBytes = 3000; }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Faults and recorded bytes are cleared first, so each case meets one fault and Wire()
        // holds the traffic of that case alone.
        model.locked()->faults = {};
        model.clearRecords();
        c.fault(*model.locked());
        EXPECT_EQ(link.ReadListFromDevice(1, Stored(dir / "woorden.txt")), kWvNoLink);
        EXPECT_EQ(ReadBytes(dir / "woorden.txt"), "mijn woorden\r\n");
        EXPECT_FALSE(std::filesystem::exists(dir / "woorden.txtb"));
        // The closing 'x' must be the last byte sent even after a failed read. A device that hung
        // up cannot receive it, so the check is left out there.
        if (!sim.disconnected()) {
            const std::string wire = Wire();
            EXPECT_EQ(wire.back(), 'x');
        }
    }
}

TEST_F(ParvexLinkTest, NoTriesOrNoAnswerIsALinkFailure)
{
    WriteBytes(dir / "woorden.txt", "kaas\r\n");
    // With zero tries the call must give the same code as with a device that stays silent. The
    // wire is examined after both calls, so its check covers both.
    link.m_nTries = 0;
    EXPECT_EQ(link.WriteListToDevice(1, Stored(dir / "woorden.txt"), CString()), kWvNoLink);
    link.m_nTries = 1;
    model.locked()->faults.noAnswer = true;
    EXPECT_EQ(link.WriteListToDevice(1, Stored(dir / "woorden.txt"), CString()), kWvNoLink);
    // No handshake succeeded, so no 'x' was sent.
    const std::string wire = Wire();
    EXPECT_EQ(wire.find('x'), std::string::npos);
    EXPECT_TRUE(model.area(6).empty());
}

TEST_F(ParvexLinkTest, AMissingStandardListStopsBeforeTheDeviceIsWritten)
{
    WriteBytes(dir / "woorden.txt", "kaas\r\n");
    // The standard list named here was never created. Its absence must be found before the write
    // command 'f' goes out, or the device could lose its list to a half-finished write.
    EXPECT_EQ(link.WriteListToDevice(1, Stored(dir / "woorden.txt"), Stored(dir / "standaardwoorden.txt")), kWvNoStandard);
    EXPECT_TRUE(model.area(6).empty());
    EXPECT_EQ(Wire().find('f'), std::string::npos);
}

TEST_F(ParvexLinkTest, AnEmptyOwnListIsNotSent)
{
    // No words, and no standard list: the device keeps its list.
    WriteBytes(dir / "woorden.txt", "");
    EXPECT_EQ(link.WriteListToDevice(1, Stored(dir / "woorden.txt"), CString()), kWvNoWords);
    EXPECT_TRUE(model.area(6).empty());
    EXPECT_EQ(Wire().find('f'), std::string::npos);
}

TEST_F(ParvexLinkTest, ReadsAndWritesOverUsb)
{
    model.locked()->serialType = 'c';
    auto& dev = PlugInUsb(99);
    Bytes image = ListImage('c', 4, "bv=bijvoorbeeld\r\nzgn=zogenaamd\r\n");
    // The area depends on the device kind as well as the list type: a 'c' device keeps type 4 in
    // area 19 and type 1 in area 14.
    model.setArea(19, image);
    ASSERT_EQ(link.ReadListFromDevice(4, Stored(dir / "verkort.txt")), 2);
    EXPECT_EQ(ReadBytes(dir / "verkort.txt"), "bv=bijvoorbeeld\r\nzgn=zogenaamd\r\n");
    EXPECT_EQ(link.m_cDeviceKind, 'c');

    WriteBytes(dir / "voorspel.txt", "fiets\r\nauto\r\n");
    ASSERT_EQ(link.WriteListToDevice(1, Stored(dir / "voorspel.txt"), CString()), 2);
    EXPECT_TRUE(model.area(14) == ListImage('c', 1, "fiets\r\nauto\r\n"));
    // The device left its transfer loop after each flow.
    const auto requests = dev.requestNumbers();
    // Request 4 ends the loop, so two of them are expected: one for the read, one for the write.
    EXPECT_EQ(std::count(requests.begin(), requests.end(), 4), 2);
}

TEST_F(ParvexLinkTest, AListReadBackKeepsTheEncodingOfTheFileItReplaces)
{
    model.locked()->serialType = 'c';
    PlugInUsb(99);
    // The device's list: "café" (é is device code 0x8F) and "kaas".
    model.setArea(14, ListImage('c', 1, "caf\xE9\r\nkaas\r\n"));
    struct Case {
        const char* name;
        std::string old;  // empty: no file yet
        std::string expected;
    };
    const Case cases[] = {
        {"utf8.txt", "r\xC3\xA9s\xC3\xA9\n", "caf\xC3\xA9\r\nkaas\r\n"},
        {"windows.txt", "r\xE9s\xE9\r\n", "caf\xE9\r\nkaas\r\n"},
        {"nieuw.txt", "", "caf\xC3\xA9\r\nkaas\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An empty `old` means the file is not created at all, which is the case where UTF-8 is
        // the default and no backup is expected.
        if (!c.old.empty())
            WriteBytes(dir / c.name, c.old);
        ASSERT_EQ(link.ReadListFromDevice(1, Stored(dir / c.name)), 2);
        EXPECT_EQ(ReadBytes(dir / c.name), c.expected);
        if (!c.old.empty()) {
            // Dropping the last three characters and adding "txtb" gives the backup's name:
            // "utf8.txt" becomes "utf8.txtb". It holds the old bytes in their old encoding.
            EXPECT_EQ(ReadBytes(dir / (std::string(c.name, std::strlen(c.name) - 3) + "txtb")), c.old);
        }
    }
}

TEST_F(ParvexLinkTest, AFailedUsbReadIsALinkFailureAndTouchesNoFile)
{
    model.locked()->serialType = 'c';
    auto& dev = PlugInUsb(99);
    WriteBytes(dir / "w.txt", "blijft\r\n");
    // The synchronisation before the read fails: its status packet comes short.
    const std::uint8_t sync[4] = {'S', 'Y', 'N', 'C'};
    // This has to follow PlugInUsb, which fills `chars` with 0xFF and would wipe the sync value.
    std::copy(sync, sync + 4, dev.chars + 4);
    dev.bulkShortBy = 1;
    EXPECT_EQ(link.ReadListFromDevice(1, Stored(dir / "w.txt")), kWvNoLink);
    // The short packet is switched off again so that the second read fails by the time-out alone.
    // The file is checked after both failures.
    dev.bulkShortBy = 0;
    dev.bulkTimeout = true;
    EXPECT_LT(link.ReadListFromDevice(1, Stored(dir / "w.txt")), 0);
    EXPECT_EQ(ReadBytes(dir / "w.txt"), "blijft\r\n");
    EXPECT_FALSE(std::filesystem::exists(dir / "w.txtb"));
}

TEST_F(ParvexLinkTest, ReadsThePagesOfADevice)
{
    // Two pages of a 'V' device: slot 0 holds page 2, slot 1 page 1.
    model.locked()->serialType = 'V';
    model.locked()->version1 = 12;
    model.locked()->version2 = 1;
    Bytes image(65536, 0xFF);
    // Writes one page into its 8192-byte slot. `n` counts from 0 and is added to the third header
    // byte, so n = 1 is shown as page 2.
    auto page = [&](int slot, int n, std::string text) {
        std::uint8_t* s = &image[static_cast<size_t>(slot) * 8192];
        s[0] = 0x78, s[1] = 0x56, s[2] = static_cast<std::uint8_t>(0x89 + n), s[3] = 0x67;
        // Adds one or two zero bytes, so the length is even and the text still ends in a zero: 4
        // characters become 6, 9 become 10.
        text += std::string(2 - text.size() % 2, '\0');
        // The two bytes of each pair are stored swapped: "Tw" lies in the slot as 'w', 'T'.
        for (size_t i = 0; i < text.size(); i += 2)
            s[4 + i] = static_cast<std::uint8_t>(text[i + 1]), s[5 + i] = static_cast<std::uint8_t>(text[i]);
    };
    page(0, 1, "Twee");
    page(1, 0, "Een\rregel");
    model.setArea(3, image);
    // Pages are listed in slot order, not by number, so page 2 comes first. The lone \r inside
    // page 1 becomes \r\n.
    ASSERT_EQ(link.ReadListFromDevice(3, Stored(dir / "pagina.txt")), 2);
    EXPECT_EQ(ReadBytes(dir / "pagina.txt"), "-- Pagina: 2\r\n\r\nTwee\r\n\r\n-- Pagina: 1\r\n\r\nEen\r\nregel\r\n\r\n");
}
