// Parvex's message boxes, opened again and again as a user does, under
// window managers that frame and place a new window each their own way: each
// box comes up centred on the main dialog.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/settings/Profile.h"
#include "testing/DeviceModel.h"
#include "testing/SerialDeviceSim.h"
#include "testing/realinput/RealInput.h"
#include "tests/realinput/DevicePort.h"

namespace realinput {
namespace {

constexpr int kKladblok = 1013;

TEST(ParvexBox, EveryBoxOpensCentredOnTheMainDialog)
{
    for (const char* manager : {"openbox", "fluxbox"}) {
        SCOPED_TRACE(manager);
        if (std::string(manager) != "openbox" && std::system(("command -v " + std::string(manager) + " > /dev/null 2>&1").c_str()) != 0)
            continue;
        vesk::sim::DeviceModel model;
        vesk::sim::SerialDeviceSim device(model);
        Display d(std::string("parvex-box-") + manager, 1280, 1024, manager);
        ASSERT_TRUE(d.Ready());
        // A free port, so that the start shows no box; a text editor that
        // cannot start, so that "Kladblok" answers with a box.
        const std::filesystem::path home = d.OutputDir() / "parvex-home";
        std::filesystem::create_directories(home);
        ChooseDevicePort(home, device.path());
        ASSERT_FALSE(HasFatalFailure());
        InHome(home, [&] {
            const vesk::Profile profile(vesk::Profile::kEditorProfileName);
            ASSERT_TRUE(profile.WriteProfileString("Kovanta", "Teksteditor", "vesk-geen-teksteditor").ok());
        });
        Program p(d, ProgramPath("Parvex"), {}, "parvex");
        ASSERT_TRUE(p.Started());
        const Match mainDialog = All({Kind('W'), OfView("CParvexMainDlg")});
        const Match box = All({Kind('W'), OfClass("QMessageBox")});
        ASSERT_TRUE(p.WaitFor(mainDialog, "the main dialog"));
        const Match kladblok = All({Kind('W'), WithId(kKladblok)});

        for (int round = 1; round <= 6; ++round) {
            SCOPED_TRACE("box " + std::to_string(round));
            // Looked up again each time: the manager may still be placing the dialog.
            ASSERT_TRUE(p.ClickOn(kladblok, "Kladblok"));
            ASSERT_TRUE(p.WaitFor(box, "the box"));
            // The box may be centred again once it is on the screen: wait for
            // it to come to rest centred; a box that stays off centre fails.
            Item shown;
            Item owner;
            WaitUntil([&] {
                shown = Settled(p, box);
                owner = Settled(p, mainDialog);
                return shown && owner && std::abs(shown.CentreX() - owner.CentreX()) <= 2 &&
                       std::abs(shown.CentreY() - owner.CentreY()) <= 2;
            });
            ASSERT_TRUE(shown && owner);
            // Both have a dialog's frame, so their windows share the centre too.
            const std::string where = "box " + Place(shown) + ", main dialog " + Place(owner);
            EXPECT_NEAR(shown.CentreX(), owner.CentreX(), 2) << where;
            EXPECT_NEAR(shown.CentreY(), owner.CentreY(), 2) << where;
            d.Key("Return");
            ASSERT_TRUE(p.WaitGone(box, "the box after Enter"));
        }
    }
}

}  // namespace
}  // namespace realinput
