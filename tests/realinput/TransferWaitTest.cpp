// Parvex and Tramlo while a read waits on the device (a USB device whose
// answer comes late, a serial device that stays silent), as a user sees it:
// the status line says what is awaited, the pointer over the dialog is the
// hourglass, a window laid over the dialog and taken away leaves the dialog's
// own picture, the dialog answers the window manager's ping, and a click in
// it does not end the program under the transfer.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "platform/settings/Profile.h"
#include "testing/DeviceModel.h"
#include "testing/SerialDeviceSim.h"
#include "testing/realinput/RealInput.h"
#include "tests/realinput/DevicePort.h"

namespace realinput {
namespace {

constexpr int kLezen = 1002;
constexpr int kStatus = 1008;
constexpr int kAnnuleren = 2;

struct Flow {
    std::string name;                // of the display, the program's log and the screenshot
    std::filesystem::path program;
    std::vector<std::string> args;
    std::string view;                // the main dialog's class
    std::string awaited;             // the status line during the wait
    bool linkBox = false;            // "Selecteer op het apparaat Link" comes first
    bool speechFile = false;         // a file dialog asks for the speech file first
    std::function<void(const std::filesystem::path& home)> prepare;
};

// The hourglass: another cursor than the one the dialog shows when idle, and
// named so when a cursor theme gave it a name (without one the toolkit takes
// the X font's watch, which has none).
bool IsBusyCursor(const Display::Cursor& c, const Display::Cursor& usual)
{
    if (c.width <= 0 || c.SameImage(usual))
        return false;
    return c.name.empty() || c.name == "wait" || c.name == "watch";
}

void ReadWhileTheDeviceMakesItWait(const Flow& f)
{
    Display d(f.name, 1280, 1024, "openbox");
    ASSERT_TRUE(d.Ready());
    const std::filesystem::path home = d.OutputDir() / (f.name + "-home");
    std::filesystem::create_directories(home);
    if (f.prepare)
        f.prepare(home);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    Program p(d, f.program, f.args, f.name);
    ASSERT_TRUE(p.Started());
    const Match dialog = All({Kind('W'), OfView(f.view)});
    const Match status = All({Kind('W'), WithId(kStatus)});
    const Match box = All({Kind('W'), OfClass("QMessageBox")});
    ASSERT_TRUE(p.WaitFor(dialog, "the main dialog"));
    ASSERT_TRUE(p.WaitForStable(dialog, "the main dialog at rest"));

    // The pointer over the dialog before the read: the usual one.
    Item line = p.WaitForStable(status, "the status line");
    ASSERT_TRUE(line);
    d.Move(line.CentreX(), line.CentreY());
    const Display::Cursor usual = d.PointerCursor();
    ASSERT_GT(usual.width, 0) << "no cursor image from the X server";

    ASSERT_TRUE(p.ClickOn(All({Kind('W'), WithId(kLezen)}), "Lezen"));
    if (f.speechFile) {
        const Match fileDialog = All({Kind('W'), OfClass("QFileDialog")});
        ASSERT_TRUE(p.WaitForStable(fileDialog, "the file dialog"));
        const std::string file = (d.OutputDir() / "gelezen.zavsp").string();
        d.Type(file);
        ASSERT_TRUE(WaitUntil([&] { return static_cast<bool>(p.Find(All({OfClass("QLineEdit"), WithText(file)}))); }));
        d.Key("Return");
        ASSERT_TRUE(p.WaitGone(fileDialog, "the file dialog after Return"));
    }
    if (f.linkBox) {
        ASSERT_TRUE(p.WaitForStable(box, "Selecteer op het apparaat Link"));
        d.Key("Return");
        ASSERT_TRUE(p.WaitGone(box, "the box after Return"));
    }

    // The wait: the status line says what is awaited.
    const Match waiting = All({Kind('W'), WithId(kStatus), WithText(f.awaited)});
    ASSERT_TRUE(p.WaitFor(waiting, "the status line \"" + f.awaited + "\" during the wait"));
    const Item shown = p.WaitForStable(dialog, "the main dialog during the wait");
    line = p.Find(waiting);
    ASSERT_TRUE(shown && line);

    // The hourglass over the dialog.
    d.Move(line.CentreX(), line.CentreY());
    Display::Cursor busy;
    EXPECT_TRUE(WaitUntil([&] {
        busy = d.PointerCursor();
        return IsBusyCursor(busy, usual);
    })) << "the pointer over the dialog is not the hourglass during the wait (cursor \"" << busy.name << "\")";
    d.Screenshot(f.name + "-wait");

    // A window over the dialog for half a second, then gone: the dialog's
    // own pixels are back within 200 ms.
    const int x = shown.windowX, y = shown.windowY, w = shown.windowW, h = shown.windowH;
    const std::vector<unsigned long> before = d.Pixels(x, y, w, h);
    const unsigned long cover = d.Cover(x, y, w, h);
    EXPECT_NE(d.Pixels(x, y, w, h), before) << "the covering window does not show";
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    d.Uncover(cover);
    std::vector<unsigned long> after;
    const bool repainted = WaitUntil(
        [&] {
            after = d.Pixels(x, y, w, h);
            return after == before;
        },
        std::chrono::milliseconds(200));
    if (!repainted)
        d.Screenshot(f.name + "-uncovered");
    EXPECT_TRUE(repainted) << "the dialog did not paint itself again within 200 ms of the covering window going";

    // The window manager's ping is answered.
    EXPECT_TRUE(d.AnswersPing(shown.window, std::chrono::seconds(3))) << "no answer to _NET_WM_PING during the wait";

    // A click on "Annuleren" ends nothing under the transfer.
    ASSERT_TRUE(p.ClickOn(All({Kind('W'), WithId(kAnnuleren)}), "Annuleren"));
    EXPECT_TRUE(p.Find(dialog)) << "the dialog went during the transfer";
    EXPECT_TRUE(p.Find(waiting)) << "the wait ended before the checks were done: the device's answer came too soon";

    // The read ends in its message; then the pointer is the usual one again.
    ASSERT_TRUE(p.WaitForStable(box, "the message of the failed read"));
    d.Key("Return");
    ASSERT_TRUE(p.WaitGone(box, "the message after Return"));
    line = p.WaitForStable(status, "the status line after the read");
    d.Move(line.CentreX(), line.CentreY());
    EXPECT_TRUE(WaitUntil([&] { return d.PointerCursor().SameImage(usual); })) << "the hourglass stays after the read";
    EXPECT_TRUE(p.Running());
}

// A silent serial device: the handshake's tries run out one after another.
void SilentSerialDevice(const std::filesystem::path& home, const std::string& devicePath)
{
    ChooseDevicePort(home, devicePath);
    InHome(home, [&] {
        const vesk::Profile profile(vesk::Profile::kEditorProfileName);
        ASSERT_TRUE(profile.WriteProfileInt("Computer", "verbinding", 2).ok());
    });
}

TEST(TransferWait, ParvexReadingFromAUsbDeviceThatAnswersLate)
{
    ReadWhileTheDeviceMakesItWait({"parvex-usb-wait", ProgramPath("vesk_usbsim_tools"), {"parvex"}, "CParvexMainDlg",
                                   " Wacht op de gegevens van het apparaat", false, false, {}});
}

TEST(TransferWait, TramloReadingFromAUsbDeviceThatAnswersLate)
{
    ReadWhileTheDeviceMakesItWait({"tramlo-usb-wait", ProgramPath("vesk_usbsim_tools"), {"tramlo"}, "CTramloMainDlg",
                                   " Lees nu de spraak van het apparaat", false, true, {}});
}

TEST(TransferWait, ParvexReadingFromASilentSerialDevice)
{
    vesk::sim::DeviceModel model;
    model.faults.noAnswer = true;
    vesk::sim::SerialDeviceSim device(model);
    ReadWhileTheDeviceMakesItWait({"parvex-serial-wait", ProgramPath("Parvex"), {}, "CParvexMainDlg",
                                   " Probeer verbinding te maken", true, false,
                                   [&](const std::filesystem::path& home) { SilentSerialDevice(home, device.path()); }});
}

TEST(TransferWait, TramloReadingFromASilentSerialDevice)
{
    vesk::sim::DeviceModel model;
    model.faults.noAnswer = true;
    vesk::sim::SerialDeviceSim device(model);
    ReadWhileTheDeviceMakesItWait({"tramlo-serial-wait", ProgramPath("Tramlo"), {}, "CTramloMainDlg",
                                   " Probeer verbinding te maken", true, true,
                                   [&](const std::filesystem::path& home) { SilentSerialDevice(home, device.path()); }});
}

}  // namespace
}  // namespace realinput
