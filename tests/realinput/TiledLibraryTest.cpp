// A library opened from the main window's "= Bibliotheek =" box while the set
// is tiled side by side and a sheet is minimised: its window opens in sight,
// in the area above the icon, and takes its place in the tile beside the
// sheets, none over another.

#include <gtest/gtest.h>

#include <string>

#include "tests/realinput/TiledSheets.h"
#include "tests/realinput/UiSession.h"

using namespace realinput;

namespace {


Match LibraryFrame() { return All({Kind('W'), OfClass("QMdiSubWindow"), TitleStarts("Bibliotheek: ")}); }

TEST(RealInputTiledLibrary, ALibraryOpenedBesideAnIconJoinsTheTileAboveIt)
{
    UiSession s("tiled-library", WriteSampleLibrary);
    ASSERT_TRUE(s.Ready());
    Program& p = s.P();
    TileTheSet(p);
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(p.ClickOn(All({Kind('T'), WithText("minimize"), Titled(FrameTitle(3))}), "the minimise button of sheet 3"));
    ASSERT_TRUE(WaitUntil([&] { return IsIcon(Frame(p, 3)); })) << "sheet 3 was not minimised";

    ASSERT_TRUE(p.ClickOn(All({OfClass("QComboBox"), WithId(kLibraryBox)}), "the library box"));
    ASSERT_TRUE(p.ClickOn(All({Kind('I'), WithText("Voorbeeld")}), "the library Voorbeeld in the list"));
    ASSERT_TRUE(p.WaitFor(All({OfView("CVeskVlib"), TitleStarts("Bibliotheek: ")}), "the library window"));
    EXPECT_TRUE(s.PointerFree("choosing the library"));

    // Once the frames have come to rest: the library's frame lies in the
    // area above the icon, and no two of the frames in sight overlap.
    const Item area = p.WaitFor(All({Kind('W'), OfClass("QMdiArea")}), "the area of the child windows");
    ASSERT_TRUE(area);
    Item library, icon;
    std::string wrong;
    EXPECT_TRUE(WaitUntil([&] {
        library = p.Find(LibraryFrame());
        icon = Frame(p, 3);
        wrong.clear();
        if (!library || !icon || !IsIcon(icon)) {
            wrong = "the library frame or the icon is gone";
            return false;
        }
        if (!area.Contains(library) || library.y + library.h > icon.y)
            wrong += "the library frame (" + Place(library) + ") is not above the icon (" + Place(icon) + ") in the area (" +
                     Place(area) + "); ";
        for (int n = 1; n <= 2; ++n) {
            const Item sheet = Frame(p, n);
            if (!sheet || IsIcon(sheet) || Overlap(sheet, library) || Overlap(sheet, icon))
                wrong += FrameTitle(n) + " (" + Place(sheet) + ") is not in the tile beside the library frame; ";
        }
        return wrong.empty();
    })) << wrong;
    // On the screen where the editor has it, and its cells in sight, not only its title bar.
    EXPECT_TRUE(p.WaitForStable(LibraryFrame(), "the library frame in sight"));
    const Item view = p.Find(All({OfView("CVeskVlib"), TitleStarts("Bibliotheek: ")}));
    EXPECT_GT(p.ClientOf(view).h, 100) << "the library shows no cells: " << Place(view);
    // For people to look at: the library in the tile above the icon.
    s.D().Screenshot("tiled-library");
    ASSERT_TRUE(p.Running()) << "the editor ended";
}

}  // namespace
