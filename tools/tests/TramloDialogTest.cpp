// Tramlo's main dialog driven as a user would, against the simulated device
// over the pseudo-terminal and the USB stand-in.

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/settings/Profile.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/DialogRunner.h"
#include "platform/ui/WinApp.h"
#include "tools/CTramloMainDlg.h"
#include "tools/ToolResources.h"
#include "tools/ToolStrings.h"
#include "tools/tests/ToolDeviceFixture.h"
#include "tools/tests/ToolTestUtil.h"

using namespace vesk;
using namespace tools_ids;
using vesk::sim::Bytes;

namespace {

// Byte i is (i * 31 + seed * 7 + i / 256) mod 256. Without the last term all 256-byte units would
// be equal, because 31 * 256 is 0 mod 256, and a lost or swapped unit would go unseen. With seed
// 1, byte 0 is 7 and byte 256 is 8. The pattern repeats after 64 KiB.
std::string Pattern(size_t n, unsigned seed)
{
    std::string s(n, '\0');
    for (size_t i = 0; i < n; ++i)
        s[i] = static_cast<char>((i * 31 + seed * 7 + i / 256) & 0xFF);
    return s;
}

// Puts ten header bytes before the data: two magic bytes, the content (0 for an update, 1 or 2 for
// speech in these tests), the kind, four fixed bytes and the size in KiB, low byte first. The size
// is counted up: 1025 bytes give 2, and 20 KiB give 0x14 0x00.
std::string HeadedImage(char kind, unsigned content, const std::string& data)
{
    std::string s = {static_cast<char>(0x98), 0x76, static_cast<char>(content), kind, 0x12, 0x34, 0x67, static_cast<char>(0x89)};
    const unsigned kib = static_cast<unsigned>((data.size() + 1023) / 1024);
    s += static_cast<char>(kib & 0xFF);
    s += static_cast<char>(kib >> 8);
    return s + data;
}

}  // namespace

// A test prepares the simulated device and the files in `dir`, queues file dialog answers with
// ChooseFile, and then calls Run, which plays a script inside the main dialog. Afterwards it
// checks what the device received and which boxes were shown. Run itself resets none of this, so a
// test with several runs clears faults and records between them.
class TramloDialogTest : public ToolDeviceFixture {
protected:
    // The working directory and the environment belong to the whole process, so both are saved
    // here before they are changed. The tests place their update files in an "update" folder below
    // `dir`, which becomes the working directory.
    TramloDialogTest()
    {
        EnsureUiApplication();
        previousFolder = std::filesystem::current_path();
        std::filesystem::current_path(dir.path());
        // Nothing of the machine's own download and temporary folders takes
        // part in the update search: both are empty folders of the test.
        for (const char* name : {"XDG_DOWNLOAD_DIR", "TMPDIR"}) {
            // The value is copied into a string before setenv runs, because the pointer from
            // getenv may no longer be valid after the variable changes.
            const char* v = std::getenv(name);
            previousEnv.emplace_back(name, v ? std::optional<std::string>(v) : std::nullopt);
            const auto empty = dir.path() / (std::string("leeg-") + name);
            std::filesystem::create_directories(empty);
            ::setenv(name, empty.c_str(), 1);
        }
    }
    // Undoes the constructor's changes, which would otherwise reach the next test in the same
    // process. A destructor's body runs before its members are destroyed, so the process has left
    // the folder by the time `dir` goes.
    ~TramloDialogTest() override
    {
        std::filesystem::current_path(previousFolder);
        for (const auto& [name, value] : previousEnv) {
            if (value)
                ::setenv(name.c_str(), value->c_str(), 1);
            else
                ::unsetenv(name.c_str());
        }
    }
    // An empty optional means the variable was not set at all, which the destructor restores with
    // unsetenv; an empty string would be a variable that is set but blank.
    std::vector<std::pair<std::string, std::optional<std::string>>> previousEnv;

    // Runs the dialog with the script, then closes it; the results of the
    // flows the script ran are in `results`.
    void Run(std::function<void(CTramloMainDlg&)> script, std::function<void()> nested = {})
    {
        // Only registered here; the script runs later, inside DoModal. The click on Cancel after
        // it ends the modal loop, without which DoModal would not return.
        runner.OnDialog(IDD_TRAMLO, [&](CDialog& d) {
            script(static_cast<CTramloMainDlg&>(d));
            UserClicks(d, IDCANCEL);
        });
        // Dialogs the script opens come after the main dialog's script.
        if (nested)
            nested();
        // Each run gets a new port, USB object and progress object, so nothing in them carries
        // over from an earlier run. They are declared before the dialog that is built on them and
        // are therefore destroyed after it.
        CComPort comPort;
        CUsbFunctie usb;
        CProgress progress;
        CTramloMainDlg dlg(comPort, usb, progress);
        dlg.DoModal();
        // Every problem the runner noted becomes a test failure of its own, without cutting short
        // the checks that follow Run.
        for (const auto& p : runner.problems())
            ADD_FAILURE() << p;
    }

    // Must be called before the Run whose click opens the file dialog. The path is captured by
    // value because the handler is called later, when the argument no longer exists.
    void ChooseFile(const std::filesystem::path& p)
    {
        runner.OnFileDialog([p](CFileDialog& f) {
            f.SetChosenPath(Stored(p));
            return IDOK;
        });
    }

    // Compares the whole text of each box, so it finds only messages shown exactly as they stand
    // in the string table. For a text with values filled in, the tests search lastText() instead.
    bool Shown(unsigned id) const
    {
        for (const auto& b : boxes.shown())
            if (b.text == TramloString(id))
                return true;
        return false;
    }

    DialogRunner runner;
    ToolTempFolder dir;
    std::filesystem::path previousFolder;
};

TEST_F(TramloDialogTest, UpdatesAColourDeviceOverSerialWithTheNewestFileFound)
{
    const std::string data = Pattern(80 * 1024, 1);
    std::filesystem::create_directories(dir / "update" / "quenbycolor");
    WriteBytes(dir / "update" / "quenbycolor" / "pardonl-03-10.zavdsk", HeadedImage('C', 0, Pattern(1024, 2)));
    WriteBytes(dir / "update" / "quenbycolor" / "pardonl-03-20.zavdsk", HeadedImage('C', 0, data));
    Run([&](CTramloMainDlg& d) {
        UserClicks(d, IDC_UPDATE);
        EXPECT_EQ(d.GetWindowText(), TramloString(124));
    });
    EXPECT_TRUE(Shown(108));  // the question about a backup of the speech
    EXPECT_EQ(boxes.count(), 2u);  // no "needs no update": 3.12 on the device, 3.20 in the file
    // The data header goes out as one 256-byte unit; for this device only its first four bytes are
    // set.
    const Bytes header = tools.dataHeader();
    ASSERT_EQ(header.size(), 256u);
    EXPECT_EQ(Bytes(header.begin(), header.begin() + 4), (Bytes{1, 2, 3, 4}));
    EXPECT_TRUE(std::all_of(header.begin() + 4, header.end(), [](std::uint8_t b) { return b == 0; }));
    const Bytes flash = tools.flash();
    // Equality with `data` also shows that the ten header bytes of the file are not flashed.
    EXPECT_EQ(std::string(flash.begin(), flash.end()), data);
}

// The file has the same version, 3.12, as the device, which brings up the third question.
// Answering it with No must leave the flash untouched.
TEST_F(TramloDialogTest, ADeviceWithTheNewestVersionIsUpdatedOnlyWhenTheUserSaysSo)
{
    std::filesystem::create_directories(dir / "update" / "quenbycolor");
    WriteBytes(dir / "update" / "quenbycolor" / "pardonl-03-12.zavdsk", HeadedImage('C', 0, Pattern(2048, 3)));
    boxes.Answer(IDOK).Answer(IDOK).Answer(IDNO);  // Link, backup made, "update anyway?"
    Run([&](CTramloMainDlg& d) { UserClicks(d, IDC_UPDATE); });
    // An assertion that ends the test, because the next line reads the third box by index.
    ASSERT_EQ(boxes.count(), 3u);
    EXPECT_EQ(boxes.shown()[2].text, CString("Quenby Color/Pardo hoeft niet te worden geupdate!\n\nVersie 3.12 is aanwezig.\n\n"
                                             "Toch updaten met deze versie?"));
    EXPECT_TRUE(tools.flash().empty());
    // No 'D' on the wire means that no data transfer was begun. The closing 'x' is still sent when
    // the user declines, just as after a missing file or a failed flash.
    EXPECT_EQ(Wire().find('D'), std::string::npos);
    EXPECT_EQ(Wire().back(), 'x');
}

// No update folder is made, and the download and temporary folders are empty, so the search finds
// nothing. The 't' on the wire shows that the device was addressed all the same.
TEST_F(TramloDialogTest, AnUpdateWithoutAFileEndsAfterTheDeviceAnswered)
{
    Run([&](CTramloMainDlg& d) { UserClicks(d, IDC_UPDATE); });
    EXPECT_TRUE(Shown(127));
    const std::string wire = Wire();
    EXPECT_NE(wire.find('t'), std::string::npos);
    EXPECT_EQ(wire.back(), 'x');
}

// The size is chosen to be uneven: 40 KiB + 100 bytes and the 8-byte marker make 41068 bytes,
// counted up to 41 KiB or 164 units of 256 bytes. At 72 units a block that is two full blocks and
// one of 20 units.
TEST_F(TramloDialogTest, FlashesTheColourKelmarOverSerialWithItsEraseAndReadiness)
{
    model.locked()->serialType = 'c';
    const std::string image = Pattern(40 * 1024 + 100, 4);
    WriteBytes(dir / "qckgb_400.binzav", std::string(":)->ceH|") + image);
    ChooseFile(dir / "qckgb_400.binzav");
    Run([&](CTramloMainDlg& d) {
        UserClicks(d, IDC_UPDATE_BROWSE);
        EXPECT_EQ(d.GetDlgItemText(IDC_UPDATE_FILE), CString("qckgb_400.binzav"));
        UserClicks(d, IDC_UPDATE);
    });
    const Bytes header = tools.dataHeader();
    ASSERT_EQ(header.size(), 256u);
    // Reads four header bytes, lowest first: 0x4800, the block size of 72 * 256 bytes, is stored
    // as 00 48 00 00.
    auto le32 = [&](size_t at) { return header[at] | header[at + 1] << 8 | header[at + 2] << 16 | header[at + 3] << 24; };
    EXPECT_EQ(header[10], '2');
    EXPECT_EQ(header[11], 'd');
    EXPECT_EQ(header[50], 1);
    EXPECT_EQ(le32(100), 0x4800);
    EXPECT_EQ(le32(104), 3);  // 41 KiB counted up, 164 units, in blocks of 72
    EXPECT_EQ(le32(108), 0x4080000);
    EXPECT_EQ(le32(112), 7);
    // The version comes from the file name, qckgb_400.
    EXPECT_EQ(le32(116), 400);
    const Bytes flash = tools.flash();
    ASSERT_EQ(flash.size(), 164u * 256);
    // Only the first 41060 bytes are compared. The marker is not flashed, and the rest of the 164
    // units is filling whose content is left open.
    EXPECT_EQ(std::string(flash.begin(), flash.begin() + static_cast<std::ptrdiff_t>(image.size())), image);
    // Readiness is asked once for each of the three blocks.
    EXPECT_EQ(tools.readyAsked(), 3);
    EXPECT_FALSE(Shown(2024));
}

// Two faults in turn: first the erase does not report completely, then the erase succeeds but the
// device keeps refusing readiness. In both cases no data may reach the flash.
TEST_F(TramloDialogTest, AFailedEraseOrReadinessStopsTheFlash)
{
    model.locked()->serialType = 'c';
    WriteBytes(dir / "qckgb_400.binzav", std::string(":)->ceH|") + Pattern(2048, 5));
    tools.locked()->missingEraseMarks = 1;
    ChooseFile(dir / "qckgb_400.binzav");
    Run([&](CTramloMainDlg& d) {
        UserClicks(d, IDC_UPDATE_BROWSE);
        UserClicks(d, IDC_UPDATE);
    });
    EXPECT_TRUE(Shown(2024));
    EXPECT_TRUE(tools.flash().empty());
    // The first fault must be lifted, or the second run would already stop at the erase and not
    // reach the readiness question.
    tools.locked()->missingEraseMarks = 0;
    tools.locked()->readyRefusals = 30;
    ChooseFile(dir / "qckgb_400.binzav");
    Run([&](CTramloMainDlg& d) {
        UserClicks(d, IDC_UPDATE_BROWSE);
        UserClicks(d, IDC_UPDATE);
    });
    EXPECT_TRUE(tools.flash().empty());
    EXPECT_EQ(Wire().back(), 'x');
}

// On success the old file moves to the same name with a 'b' added, and the new one holds the
// ten-byte header with content 1 followed by the speech exactly as the device gave it.
TEST_F(TramloDialogTest, ReadsSpeechIntoTheChosenFileKeepingTheOldOneAsBackup)
{
    model.locked()->version1 = 51;  // 2.51: a 15-byte header
    model.locked()->version2 = 2;
    const std::string speech = Pattern(20 * 1024, 6);
    tools.setSpeech(Bytes(speech.begin(), speech.end()));
    // A transfer step the dialog accepts; the next test shows that 0 and 33 are refused.
    tools.locked()->speechStep = 16;
    WriteBytes(dir / "spraak.zavsp", "oude spraak");
    ChooseFile(dir / "spraak.zavsp");
    Run([&](CTramloMainDlg& d) { UserClicks(d, IDC_LEZEN); });
    EXPECT_TRUE(Shown(118));
    EXPECT_EQ(ReadBytes(dir / "spraak.zavspb"), "oude spraak");
    EXPECT_EQ(ReadBytes(dir / "spraak.zavsp"), HeadedImage('C', 1, speech));
    // No file with the .deel suffix may be left beside the finished one.
    EXPECT_FALSE(std::filesystem::exists(dir / "spraak.zavsp.deel"));
}

TEST_F(TramloDialogTest, SpeechReadFailuresShowTheirMessageAndLeaveTheFile)
{
    WriteBytes(dir / "spraak.zavsp", "oude spraak");
    // `fault` is run once the device has been put back in order, and `box` is the string number of
    // the message that must follow.
    struct Case {
        const char* what;
        std::function<void()> fault;
        unsigned box;
    };
    const Case cases[] = {
        {"transfer step 0", [&] { tools.locked()->speechStep = 0; }, 2025},
        {"transfer step above 32", [&] { tools.locked()->speechStep = 33; }, 2025},
        {"not a speech header", [&] { tools.locked()->speechHeaderOverride = Bytes{16, 0, 0, 0, 0x34, 0x12, 0, 0x78, 1, 0, 1, 0, 0, 0, 0, 0}; }, 2026},
        {"no speech", [&] { tools.locked()->speechHeaderOverride = Bytes{16, 0, 0, 0, 0x34, 0x12, 0, 0x89, 0, 0, 1, 0, 0, 0, 0, 0}; }, 2027},
        {"more than the memory", [&] { tools.locked()->speechHeaderOverride = Bytes{16, 0, 0, 0, 0x34, 0x12, 0, 0x89, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0}; }, 2027},
        {"a block that breaks", [&] { model.locked()->faults.shortDirectBlock = 1; }, 2011},
    };
    model.locked()->version1 = 12;  // 2.12: a 16-byte header
    model.locked()->version2 = 2;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Faults stay in the simulated device until they are cleared, so each pass starts from a
        // working one. The case's own fault has to come after these lines, or they would wipe it
        // out.
        tools.locked()->speechStep = 16;
        tools.locked()->speechHeaderOverride.reset();
        model.locked()->faults = {};
        tools.setSpeech(Bytes(4096, 's'));
        c.fault();
        ChooseFile(dir / "spraak.zavsp");
        Run([&](CTramloMainDlg& d) { UserClicks(d, IDC_LEZEN); });
        EXPECT_TRUE(Shown(c.box));
        // The old file is replaced only by a complete reading. After a failure it keeps its
        // content, and neither a backup nor a .deel file exists.
        EXPECT_EQ(ReadBytes(dir / "spraak.zavsp"), "oude spraak");
        EXPECT_FALSE(std::filesystem::exists(dir / "spraak.zavspb"));
        EXPECT_FALSE(std::filesystem::exists(dir / "spraak.zavsp.deel"));
    }
}

TEST_F(TramloDialogTest, AnOldColourDeviceCannotGiveItsSpeechAndAWrongFileIsRefused)
{
    model.locked()->version1 = 70;  // 1.70, below the minimum 1.71
    model.locked()->version2 = 1;
    ChooseFile(dir / "spraak.zavsp");
    Run([&](CTramloMainDlg& d) { UserClicks(d, IDC_LEZEN); });
    // Searched for as a part, since the message has the version number filled in.
    EXPECT_NE(boxes.lastText().Find("Minimaal versie 1.71 nodig"), -1);
    EXPECT_FALSE(std::filesystem::exists(dir / "spraak.zavsp"));

    // A speech file of a Sorvi for a Quenby Color: refused before any transfer.
    model.locked()->version1 = 71;
    // With the device at the minimum version, only the file's kind 'V' is left as a ground for
    // refusal.
    WriteBytes(dir / "v.zavsp", HeadedImage('V', 2, Pattern(1024, 7)));
    ChooseFile(dir / "v.zavsp");
    Run([&](CTramloMainDlg& d) { UserClicks(d, IDC_SCHRIJVEN); });
    EXPECT_TRUE(Shown(2020));
    EXPECT_EQ(Wire().find('D'), std::string::npos);
    // An update image chosen as speech: "Geen geldig Zav bestand".
    WriteBytes(dir / "u.zavsp", HeadedImage('C', 0, Pattern(1024, 7)));
    ChooseFile(dir / "u.zavsp");
    Run([&](CTramloMainDlg& d) { UserClicks(d, IDC_SCHRIJVEN); });
    // The name ends in .zavsp, but content byte 0 makes it an update, so the content decides and
    // not the name.
    EXPECT_EQ(boxes.lastText(), TramloString(102));
}

// The 7 KiB of data are the fixed first 4 KiB plus the 3 KiB given in the header. That is 28
// units, less than one block of 72, so readiness is asked once.
TEST_F(TramloDialogTest, WritesColourKelmarSpeechOverSerial)
{
    model.locked()->serialType = 'c';
    const std::uint8_t head[12] = {0, 0, 0, 0x80, 1, 0, 2, 0, 3, 0, 0, 0};
    auto h = SpeechFileHeader('c', head, 3);
    const std::string data = Pattern(7 * 1024, 8);
    WriteBytes(dir / "k.zavsp", std::string(h.begin(), h.end()) + data);
    ChooseFile(dir / "k.zavsp");
    Run([&](CTramloMainDlg& d) { UserClicks(d, IDC_SCHRIJVEN); });
    // The device gets 15 bytes: the twelve of `head` unchanged, then three more.
    EXPECT_EQ(tools.speechHeaderIn(), (Bytes{0, 0, 0, 0x80, 1, 0, 2, 0, 3, 0, 0, 0, 0, 1, 0}));
    const Bytes flash = tools.flash();
    EXPECT_EQ(std::string(flash.begin(), flash.end()), data);
    EXPECT_EQ(tools.readyAsked(), 1);
}

// The device is plugged in before Run, so the dialog already opens with its USB title. The same
// file is read, written back and followed by firmware, all in one test.
TEST_F(TramloDialogTest, OverUsbTheColourKelmarGivesAndTakesSpeechAndFirmware)
{
    model.locked()->serialType = 'c';
    auto& dev = PlugInUsb(99);
    const std::string speech = Pattern((4 + 300) * 1024, 9);
    tools.setSpeech(Bytes(speech.begin(), speech.end()));
    tools.locked()->speechStep = 0x10;
    ChooseFile(dir / "usb.zavsp");
    Run([&](CTramloMainDlg& d) {
        EXPECT_EQ(d.GetWindowText(), TramloString(134));
        UserClicks(d, IDC_LEZEN);
    });
    const std::string file = ReadBytes(dir / "usb.zavsp");
    // The file is a 20-byte header plus all 304 KiB. The size field counts only the 300 KiB after
    // the first 4, and 300 is 0x012C, stored as 2C 01.
    ASSERT_EQ(file.size(), 20 + speech.size());
    EXPECT_EQ(file.substr(20), speech);
    EXPECT_EQ(file.substr(16, 4), std::string("\x2c\x01\0\0", 4));  // 300 KiB

    // The file goes back: the 64-byte header, 4 KiB, then pieces of 256 KiB.
    dev.bulkOut.clear();
    ChooseFile(dir / "usb.zavsp");
    Run([&](CTramloMainDlg& d) { UserClicks(d, IDC_SCHRIJVEN); });
    // Four transfers: the header, 4 KiB, 256 KiB and the remaining 44 KiB. This count relies on
    // bulkOut having been cleared after the reading.
    ASSERT_EQ(dev.bulkOut.size(), 4u);
    EXPECT_EQ(dev.bulkOut[0].size(), 64u);
    EXPECT_EQ(dev.bulkOut[0][3], 0x80);
    EXPECT_EQ(dev.bulkOut[0][13], 1);
    EXPECT_EQ(dev.bulkOut[2].size(), 256u * 1024);
    EXPECT_EQ(dev.bulkOut[3].size(), 44u * 1024);

    // Firmware: the data header, then 256 KiB blocks, then the data area set up.
    dev.bulkOut.clear();
    dev.requests.clear();
    WriteBytes(dir / "qcknl_500.binzav", std::string(":)->ceH|") + Pattern(300 * 1024, 10));
    ChooseFile(dir / "qcknl_500.binzav");
    Run([&](CTramloMainDlg& d) {
        UserClicks(d, IDC_UPDATE_BROWSE);
        UserClicks(d, IDC_UPDATE);
    });
    // With its marker the file is just over 300 KiB, which takes two blocks of 256 KiB after the
    // data header.
    ASSERT_EQ(dev.bulkOut.size(), 3u);
    EXPECT_EQ(dev.bulkOut[0].size(), 256u);
    EXPECT_EQ(dev.bulkOut[0][100 + 2], 4);  // block size 0x40000
    EXPECT_EQ(dev.bulkOut[0][104], 2);      // two blocks
    const auto requests = dev.requestNumbers();
    EXPECT_NE(std::find(requests.begin(), requests.end(), 50), requests.end());
}

TEST_F(TramloDialogTest, TheNuboHasNoSpeechButTakesItsFirmwareOverUsb)
{
    model.locked()->serialType = 'd';
    auto& dev = PlugInUsb(100);
    WriteBytes(dir / "nubo2nl_210.binzav", std::string(":)->deH|") + Pattern(20 * 1024, 11));
    ChooseFile(dir / "nubo2nl_210.binzav");
    Run([&](CTramloMainDlg& d) {
        EXPECT_EQ(d.GetWindowText(), TramloString(143));
        EXPECT_FALSE(d.GetDlgItem(IDC_LEZEN)->IsWindowEnabled());
        EXPECT_FALSE(d.GetDlgItem(IDC_SCHRIJVEN)->IsWindowEnabled());
        UserClicks(d, IDC_UPDATE_BROWSE);
        UserClicks(d, IDC_UPDATE);
    });
    // Header (1 unit), then blocks of 72 units: 21 KiB is 84 units, two blocks.
    ASSERT_EQ(dev.bulkOut.size(), 3u);
    EXPECT_EQ(dev.bulkOut[0].size(), 256u);
    EXPECT_EQ(dev.bulkOut[1].size(), 72u * 256);
    // The second block is sent at full size although only 12 of the 84 units are left for it.
    EXPECT_EQ(dev.bulkOut[2].size(), 72u * 256);
}

// The inner dialogs open while the main script is still running: each click returns only after its
// dialog has closed, so the status line can be checked directly after it.
TEST_F(TramloDialogTest, ThePortDialogAndTheAboutBoxAreReachable)
{
    Run(
        [&](CTramloMainDlg& d) {
            UserClicks(d, IDC_COMPOORT);
            EXPECT_EQ(d.GetDlgItemText(IDC_STATUS), CString(" De compoort is ingesteld op COM7"));
            UserClicks(d, IDC_OVER);
        },
        [&] {
            runner.OnDialog(IDD_TRAMLO_COMPOORT, [&](CDialog& p) {
                EXPECT_EQ(p.GetDlgItemText(IDC_PORT_STATE), TramloString(2005));
                EXPECT_EQ(p.GetDlgItemText(IDC_TRIES_LABEL), TramloString(114));
                UserTypes(p, IDC_TRIES, "4");
                // The label changes while typing, before OK is clicked.
                EXPECT_EQ(p.GetDlgItemText(IDC_TRIES_LABEL), TramloString(115));
                UserClicks(p, IDOK);
            });
            runner.OnDialog(IDD_TRAMLO_ABOUT, [](CDialog& about) { UserClicks(about, IDOK); });
        });
    // The fallback 1 differs from the typed 4, so an entry that was not stored makes this fail.
    EXPECT_EQ(Profile(Profile::kEditorProfileName).GetProfileInt("Computer", "verbinding", 1), 4);
    EXPECT_EQ(runner.ranTemplates().back(), IDD_TRAMLO_ABOUT);
}

// A time-out, a failed USB request and a missing echo on the serial link must all end in the same
// message, with the old file untouched and no backup made.
TEST_F(TramloDialogTest, ASpeechHeaderThatDoesNotComeIsToldAndTheFileStays)
{
    model.locked()->serialType = 'c';
    const std::string speech = Pattern(8 * 1024, 12);
    WriteBytes(dir / "spraak.zavsp", "oude spraak");
    struct Case {
        const char* what;
        bool usb;
        std::function<void(sim::SimUsbDevice*)> fault;
    };
    const Case cases[] = {
        {"USB: the reply to the header request times out", true, [](sim::SimUsbDevice* d) { d->lostReplies[32] = -ETIMEDOUT; }},
        {"USB: the header request fails", true, [](sim::SimUsbDevice* d) { d->lostReplies[32] = -EIO; }},
        {"serial: the header request is not echoed", false, [&](sim::SimUsbDevice*) { model.locked()->faults.echo['S'] = '?'; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        model.locked()->faults = {};
        tools.setSpeech(Bytes(speech.begin(), speech.end()));
        tools.locked()->speechStep = 0x10;
        // For the serial case the pointer stays null; that case's fault ignores it and works on
        // the model instead.
        sim::SimUsbDevice* dev = c.usb ? &PlugInUsb(99) : nullptr;
        c.fault(dev);
        ChooseFile(dir / "spraak.zavsp");
        Run([&](CTramloMainDlg& d) { UserClicks(d, IDC_LEZEN); });
        EXPECT_EQ(boxes.lastText(), CString("De kop van de spraak is niet van het apparaat gekomen.\nProbeer het opnieuw"));
        EXPECT_EQ(ReadBytes(dir / "spraak.zavsp"), "oude spraak");
        EXPECT_FALSE(std::filesystem::exists(dir / "spraak.zavspb"));
        if (dev) {
            // Takes the device off the bus before its objects are released, the tools ahead of the
            // device. Otherwise the serial case would still find a USB device plugged in.
            sim::SimUsbBus::detach(dev);
            usbTools.reset();
            usbDev.reset();
        }
    }
}
