// Tramlo's boxes right after its file dialog: "Schrijven", a speech file
// named in "Openen" and taken with Return, then "Selecteer op het apparaat
// Link" and the boxes of the send that follows. Each box comes up centred on
// the main dialog, round after round, while the window manager is still busy
// with the file dialog that went.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "testing/DeviceModel.h"
#include "testing/SerialDeviceSim.h"
#include "testing/realinput/RealInput.h"
#include "tests/realinput/DevicePort.h"

namespace realinput {
namespace {

constexpr int kSchrijven = 1003;
constexpr int kBrowse = 1012;
constexpr int kStatus = 1008;
constexpr int kRounds = 10;

// A speech file of the colour device: the headed image of one KiB.
void WriteSpeechFile(const std::filesystem::path& file)
{
    std::string s = {static_cast<char>(0x98), 0x76, 1, 'C', 0x12, 0x34, 0x67, static_cast<char>(0x89), 1, 0};
    for (int i = 0; i < 1024; ++i)
        s += static_cast<char>(i * 7);
    std::ofstream(file, std::ios::binary) << s;
}

TEST(TramloBox, BoxesAfterTheFileDialogComeUpCentredOnTheMainDialog)
{
    vesk::sim::DeviceModel model;
    vesk::sim::SerialDeviceSim device(model);
    Display d("tramlo-box", 1280, 1024, "openbox");
    ASSERT_TRUE(d.Ready());
    const std::filesystem::path home = d.OutputDir() / "tramlo-home";
    std::filesystem::create_directories(home);
    // The device on a port of its own, chosen before the start: no box at the start.
    ChooseDevicePort(home, device.path());
    ASSERT_FALSE(HasFatalFailure());
    const std::filesystem::path speech = d.OutputDir() / "spraak.zavsp";
    WriteSpeechFile(speech);
    Program p(d, ProgramPath("Tramlo"), {}, "tramlo");
    ASSERT_TRUE(p.Started());
    const Match mainDialog = All({Kind('W'), OfView("CTramloMainDlg")});
    const Match box = All({Kind('W'), OfClass("QMessageBox")});
    const Match fileDialog = All({Kind('W'), OfClass("QFileDialog")});
    ASSERT_TRUE(p.WaitFor(mainDialog, "the main dialog"));

    // What the box is told before it is checked, as the window system tells
    // it on a busy machine: nothing; that it is a title bar higher, where its
    // frame's corner belongs, as a window manager does that worked out the
    // place before it had framed the box; or that it has the size its window
    // was made with, a report that comes late, after the box took its own.
    enum class Told { Nothing, FrameCorner, FirstSize };
    // Checks the box shown now and answers it with OK; false when none shows.
    const auto centredBox = [&](const std::string& text, Told told = Told::Nothing) {
        Item shown;
        Item owner;
        if (told != Told::Nothing) {
            shown = Settled(p, box);
            ASSERT_TRUE(shown) << "no box";
            if (told == Told::FrameCorner) {
                // Openbox's frame of the test display: a border of 1, a title bar of 20 over it.
                d.TellWindowItIsAt(shown.window, shown.windowX - 1, shown.windowY - 20, shown.windowW, shown.windowH);
            } else {
                // A new top-level window of the toolkit is 100 by 30.
                d.TellWindowItIsAt(shown.window, shown.windowX, shown.windowY, 100, 30);
            }
        }
        WaitUntil([&] {
            shown = Settled(p, box);
            owner = Settled(p, mainDialog);
            // The X server agrees with the program on where the box is.
            return shown && owner && std::abs(shown.CentreX() - owner.CentreX()) <= 2 &&
                   std::abs(shown.CentreY() - owner.CentreY()) <= 2 && d.Shows(shown, Point{shown.CentreX(), shown.CentreY()});
        });
        ASSERT_TRUE(shown && owner);
        if (!text.empty()) {
            EXPECT_TRUE(p.Find(All({OfClass("QLabel"), WithText(text)}))) << "the box does not say " << text;
        }
        const std::string where = "box " + Place(shown) + ", main dialog " + Place(owner);
        EXPECT_NEAR(shown.CentreX(), owner.CentreX(), 2) << where;
        EXPECT_NEAR(shown.CentreY(), owner.CentreY(), 2) << where;
        ASSERT_TRUE(p.ClickOn(All({OfClass("QPushButton"), WithText("OK"), Titled("Tramlo")}), "OK of the box"));
        // A failed link may answer with the same text again, in a box of its own.
        ASSERT_TRUE(WaitUntil([&] {
            const Item next = p.Find(box);
            return !next || next.window != shown.window;
        })) << "the box stays after OK";
    };
    // The file dialog that the button opens, the speech file named in it and taken with Return.
    const auto chooseWithReturn = [&](int button, const std::string& what) {
        ASSERT_TRUE(p.ClickOn(All({Kind('W'), WithId(button)}), what));
        ASSERT_TRUE(p.WaitForStable(fileDialog, "the file dialog Openen"));
        // The file name field has the focus.
        d.Type(speech.string());
        ASSERT_TRUE(WaitUntil([&] { return static_cast<bool>(p.Find(All({OfClass("QLineEdit"), WithText(speech.string())}))); }))
            << "the typed name shows in the file dialog";
        d.Key("Return");
        ASSERT_TRUE(p.WaitGone(fileDialog, "the file dialog after Return"));
    };

    for (int round = 1; round <= kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        // "...": a speech file is no update file; the box says so and the
        // dialog forgets the file kept from the round before.
        chooseWithReturn(kBrowse, "...");
        centredBox("Geen geldig Zav bestand", Told::FirstSize);
        if (HasFatalFailure())
            return;
        // "Schrijven": the box that asks for the link, and those of the send after it.
        chooseWithReturn(kSchrijven, "Schrijven");
        centredBox("Selecteer op het apparaat Link", Told::FrameCorner);
        if (HasFatalFailure())
            return;
        for (;;) {
            ASSERT_TRUE(WaitUntil([&] { return p.Find(box) || p.Find(All({Kind('W'), WithId(kStatus)})).text.empty(); }))
                << "neither a box nor the end of the send";
            if (!p.Find(box))
                break;
            centredBox("");
            if (HasFatalFailure())
                return;
        }
    }
    ASSERT_TRUE(p.Running()) << "Tramlo ended: " << p.HowItEnded();
}

// A report of a place the box was asked to take earlier, coming after the
// box has moved on (on a busy machine, after it was activated), is the
// window system catching up, not the user: the box goes back to the centre
// of its dialog, where the X server has it.
TEST(TramloBox, ALateReportOfAnEarlierPlaceLeavesTheBoxCentred)
{
    Display d("tramlo-box-late", 1280, 1024, "openbox");
    ASSERT_TRUE(d.Ready());
    const std::filesystem::path home = d.OutputDir() / "tramlo-home";
    std::filesystem::create_directories(home);
    vesk::sim::DeviceModel model;
    vesk::sim::SerialDeviceSim device(model);
    ChooseDevicePort(home, device.path());
    ASSERT_FALSE(HasFatalFailure());
    const std::filesystem::path speech = d.OutputDir() / "spraak.zavsp";
    WriteSpeechFile(speech);
    Program p(d, ProgramPath("Tramlo"), {}, "tramlo");
    ASSERT_TRUE(p.Started());
    const Match mainDialog = All({Kind('W'), OfView("CTramloMainDlg")});
    const Match box = All({Kind('W'), OfClass("QMessageBox")});
    const Match fileDialog = All({Kind('W'), OfClass("QFileDialog")});
    ASSERT_TRUE(p.WaitFor(mainDialog, "the main dialog"));
    const auto centred = [&](Item* shown, Item* owner) {
        return WaitUntil([&] {
            *shown = Settled(p, box);
            *owner = Settled(p, mainDialog);
            return *shown && *owner && std::abs(shown->CentreX() - owner->CentreX()) <= 2 &&
                   std::abs(shown->CentreY() - owner->CentreY()) <= 2 && d.Shows(*shown, Point{shown->CentreX(), shown->CentreY()});
        });
    };

    // "...": a speech file is no update file, and a box says so.
    ASSERT_TRUE(p.ClickOn(All({Kind('W'), WithId(kBrowse)}), "..."));
    ASSERT_TRUE(p.WaitForStable(fileDialog, "the file dialog Openen"));
    d.Type(speech.string());
    d.Key("Return");
    ASSERT_TRUE(p.WaitGone(fileDialog, "the file dialog after Return"));
    Item first, owner;
    ASSERT_TRUE(centred(&first, &owner)) << "box " << Place(first) << ", main dialog " << Place(owner);

    // The user moves the main dialog; the box goes along.
    d.MoveWindowTo(owner.window, owner.windowX + 120, owner.windowY + 80);
    Item moved;
    ASSERT_TRUE(WaitUntil([&] {
        moved = Settled(p, mainDialog);
        return moved && moved.x != owner.x;
    })) << "the main dialog did not move";
    Item shown;
    ASSERT_TRUE(centred(&shown, &moved)) << "box " << Place(shown) << ", main dialog " << Place(moved);
    ASSERT_NE(shown.x, first.x);

    // Then the report of its first place arrives.
    d.TellWindowItIsAt(shown.window, first.windowX, first.windowY, first.windowW, first.windowH);
    EXPECT_TRUE(centred(&shown, &moved)) << "box " << Place(shown) << ", main dialog " << Place(moved);
    ASSERT_TRUE(p.ClickOn(All({OfClass("QPushButton"), WithText("OK"), Titled("Tramlo")}), "OK of the box"));
    ASSERT_TRUE(p.WaitGone(box, "the box after OK"));
    ASSERT_TRUE(p.Running()) << "Tramlo ended: " << p.HowItEnded();
}

}  // namespace
}  // namespace realinput
