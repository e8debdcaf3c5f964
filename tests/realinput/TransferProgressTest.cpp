// A send of the sheets to the simulated device, watched as a user sees it:
// the progress dialog shows the send until the send itself ends, whatever
// the user presses in it or asks of the window manager.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <mutex>
#include <string>

#include "testing/DeviceModel.h"
#include "testing/SerialDeviceSim.h"
#include "tests/realinput/DevicePort.h"
#include "tests/realinput/EditorSession.h"

namespace realinput {
namespace {

constexpr int kZendBladen = 32797;
constexpr std::size_t kSheets = 3;  // the sample set
const std::string kProgressTitle = "Blad(en) naar het apparaat";


std::size_t SheetsStored(const vesk::sim::DeviceModel& model)
{
    std::lock_guard lock(model.mutex());
    return model.sheets.sheets.size();
}

// The infrared library table (area 251) comes last: the set has no control table.
bool LastTableStored(const vesk::sim::DeviceModel& model) { return !model.area(251).empty(); }

TEST(TransferProgress, StaysThroughEscapeAndTheWindowManagersCloseUntilTheSendEnds)
{
    vesk::sim::DeviceModel model;
    vesk::sim::SerialDeviceSim device(model);
    // The send, with its 128 KiB infrared table in blocks of 16 bytes, each
    // answered by the device, lasts while the user tries to close its dialog.
    Editor editor("transfer-progress", [&](const std::filesystem::path& home, const std::filesystem::path&) {
        ChooseDevicePort(home, device.path());
    });
    Display& d = editor.display;
    Program& p = *editor.program;
    ASSERT_TRUE(d.Ready());
    ASSERT_TRUE(p.Started());

    // A send can end early with "Verzend fout ... Probeer het opnieuw" when
    // the simulated device, in this test's process, answers later than the
    // link's time-out on a fully loaded machine. The user then tries again,
    // and so does the test: the dialog must stay through a send that runs.
    const Match errorBox = All({Kind('W'), OfClass("QMessageBox")});
    for (int attempt = 1;; ++attempt) {
        SCOPED_TRACE("attempt " + std::to_string(attempt));
        model.setArea(251, {});
        MenuCommand(d, p, "&Communicatie", kZendBladen);
        ASSERT_TRUE(p.WaitFor(OfView("CTramloDlg"), "the progress dialog"));
        ASSERT_TRUE(WaitUntil([&] { return d.ActiveWindowTitle() == kProgressTitle || p.Find(errorBox); }))
            << "the progress dialog has the keyboard as it shows; active: " << d.ActiveWindowTitle();

        if (!p.Find(errorBox)) {
            d.Key("Escape");
            EXPECT_TRUE(p.Find(OfView("CTramloDlg")) || p.Find(errorBox)) << "Escape closed the progress dialog";
            ASSERT_TRUE(d.CloseWindow(kProgressTitle) || p.Find(errorBox))
                << "the window manager has no progress dialog to close";
            ASSERT_FALSE(LastTableStored(model)) << "the send ended before the dialog was tried; slow the line down";
        }

        // Every look taken while the device still waits for the rest of the send
        // finds the dialog. The send takes its time on a busy machine: the wait
        // ends as soon as the device has the table, or the send ended in a box.
        int looks = 0;
        bool shownThroughout = true;
        bool failedSend = false;
        const bool ended = WaitUntil(
            [&] {
                const bool shown = static_cast<bool>(p.Find(OfView("CTramloDlg")));
                if (LastTableStored(model))
                    return true;
                if (!shown && p.Find(errorBox)) {
                    failedSend = true;
                    return true;
                }
                ++looks;
                shownThroughout = shownThroughout && shown;
                return !shownThroughout;
            },
            HasFailure() ? Deadline() : std::chrono::milliseconds(std::chrono::minutes(5)));
        if (failedSend && attempt < 3) {
            const Item box = p.Find(errorBox);
            std::cerr << "attempt " << attempt << ": the send ended in a box; it is tried again\n";
            ASSERT_TRUE(p.ClickOn(All({OfClass("QPushButton"), WithText("OK"), Titled(box.title)}), "OK of the box"));
            ASSERT_TRUE(p.WaitGone(errorBox, "the box after OK"));
            continue;
        }
        EXPECT_FALSE(failedSend) << "every send ended in a box";
        EXPECT_TRUE(shownThroughout) << "the progress dialog went while the send ran";
        ASSERT_TRUE(ended) << "the device got " << SheetsStored(model) << " of " << kSheets << " sheets and not the infrared table";
        EXPECT_GT(looks, 0);
        break;
    }

    // The send closes it when it ends.
    EXPECT_TRUE(p.WaitGone(OfView("CTramloDlg"), "the progress dialog after the send"));
    EXPECT_EQ(SheetsStored(model), kSheets);
    EXPECT_TRUE(p.Running());
}

}  // namespace
}  // namespace realinput
