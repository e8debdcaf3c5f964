// Every sheet shown ("Toon alles") and tiled side by side ("Toon naast
// elkaar"): a frame minimised with its title-bar button becomes an icon along
// the bottom that no other frame covers, also when the set is tiled again,
// and the icon's restore button brings the sheet back. Each frame in turn,
// the active one and the others, twice over: a title-bar button works at the
// first click, also on an icon that moved up under the pointer.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/realinput/EditorSession.h"
#include "tests/realinput/TiledSheets.h"

using namespace realinput;

namespace {

// The sheet frames as the probe sees them now.
std::vector<Item> SheetFrames(Program& p)
{
    std::vector<Item> frames;
    for (const Item& i : p.FindAll(All({Kind('W'), OfClass("QMdiSubWindow")})))
        if (i.title.rfind(kFrameTitlePrefix, 0) == 0)
            frames.push_back(i);
    return frames;
}

TEST(RealInputTiledFrames, AMinimisedFrameKeepsItsIconInSightAndComesBackFromIt)
{
    Editor editor("tiled-frames");
    ASSERT_TRUE(editor.display.Ready());
    Display& d = editor.display;
    Program& p = *editor.program;
    TileTheSet(p);
    if (HasFatalFailure())
        return;
    const Item area = p.WaitFor(All({Kind('W'), OfClass("QMdiArea")}), "the area of the child windows");
    ASSERT_TRUE(area);

    for (int round = 0; round < 2; ++round) {
        for (int n : {kSheets, 1, 2}) {
            SCOPED_TRACE("round " + std::to_string(round) + ", sheet " + std::to_string(n));
            ASSERT_TRUE(p.ClickOn(All({Kind('T'), WithText("minimize"), Titled(FrameTitle(n))}), "the minimise button"));
            Item icon;
            ASSERT_TRUE(WaitUntil([&] {
                icon = p.Find(All({Kind('W'), OfClass("QMdiSubWindow"), Titled(FrameTitle(n))}));
                return icon && IsIcon(icon);
            })) << "one click on the minimise button did not minimise the frame";
            // The icon lies inside the area, along its bottom, and no frame in front covers any of it.
            EXPECT_TRUE(area.Contains(icon)) << "icon at " << icon.x << "," << icon.y << " " << icon.w << "x" << icon.h;
            EXPECT_GT(icon.y + icon.h, area.y + area.h - 2 * icon.h) << "the icon is not along the bottom";
            EXPECT_TRUE(WaitUntil([&] { return !p.Find(All({Kind('W'), OfClass("QMdiSubWindow"), Titled(FrameTitle(n))})).Has('o'); }))
                << "another frame covers the icon";

            // Its restore button, clicked where the icon shows, brings the sheet back.
            ASSERT_TRUE(p.ClickOn(All({Kind('T'), WithText("normal"), Titled(FrameTitle(n))}), "the icon's restore button"));
            ASSERT_TRUE(WaitUntil([&] {
                const Item view = p.Find(All({OfView("CVeskView"), Titled(FrameTitle(n))}));
                return view && view.w > 100 && view.h > 100;
            })) << "the sheet did not come back from its icon";
            EXPECT_TRUE(WaitUntil([&] { return d.PointerFree(); }, std::chrono::seconds(5))) << "the pointer stays grabbed";
        }
    }

    // Tiled again while a frame is minimised ("Toon naast elkaar" off and
    // on): the other frames leave the icon its place along the bottom.
    ASSERT_TRUE(p.ClickOn(All({Kind('T'), WithText("minimize"), Titled(FrameTitle(2))}), "the minimise button"));
    ASSERT_TRUE(WaitUntil([&] { return IsIcon(p.Find(All({Kind('W'), OfClass("QMdiSubWindow"), Titled(FrameTitle(2))}))); }));
    const auto tileAgain = [&] {
        for (bool on : {false, true}) {
            ASSERT_TRUE(p.ClickOn(All({OfClass("QCheckBox"), WithId(kShowSideBySide)}), "Toon naast elkaar"));
            ASSERT_TRUE(WaitUntil([&] { return p.Find(All({OfClass("QCheckBox"), WithId(kShowSideBySide)})).Has('c') == on; }));
        }
    };
    tileAgain();
    Item icon;
    ASSERT_TRUE(WaitUntil([&] {
        icon = p.Find(All({Kind('W'), OfClass("QMdiSubWindow"), Titled(FrameTitle(2))}));
        return icon && IsIcon(icon) && !icon.Has('o');
    })) << "another frame covers the icon";
    for (const Item& other : SheetFrames(p))
        if (other.title != icon.title) {
            EXPECT_FALSE(Overlap(icon, other)) << other.title << " is tiled over the icon's place";
        }
    // For people to look at: the tiled set above the icon.
    d.Screenshot("tiled-minimised");
    ASSERT_TRUE(p.ClickOn(All({Kind('T'), WithText("normal"), Titled(FrameTitle(2))}), "the icon's restore button"));
    EXPECT_TRUE(WaitUntil([&] {
        const Item view = p.Find(All({OfView("CVeskView"), Titled(FrameTitle(2))}));
        return view && view.w > 100 && view.h > 100;
    })) << "the sheet did not come back from its icon";

    // Two icons: when the first is restored the second moves up into its
    // place, under the pointer at rest, and a second click there restores it.
    tileAgain();
    for (int n : {1, 3}) {
        ASSERT_TRUE(p.ClickOn(All({Kind('T'), WithText("minimize"), Titled(FrameTitle(n))}), "the minimise button"));
        ASSERT_TRUE(WaitUntil([&] { return IsIcon(p.Find(All({Kind('W'), OfClass("QMdiSubWindow"), Titled(FrameTitle(n))}))); }));
    }
    const Item first = p.ClickOn(All({Kind('T'), WithText("normal"), Titled(FrameTitle(1))}), "the first icon's restore button");
    ASSERT_TRUE(first);
    ASSERT_TRUE(WaitUntil([&] {
        const Item next = p.Find(All({Kind('T'), WithText("normal"), Titled(FrameTitle(3))}));
        return next && next.x <= first.CentreX() && first.CentreX() < next.x + next.w && next.y <= first.CentreY() &&
               first.CentreY() < next.y + next.h;
    })) << "the second icon did not move up into the first one's place";
    // Deliberately where the pointer already is, not where the button is looked up again.
    d.Click(first.CentreX(), first.CentreY());
    EXPECT_TRUE(WaitUntil([&] {
        const Item view = p.Find(All({OfView("CVeskView"), Titled(FrameTitle(3))}));
        return view && view.w > 100 && view.h > 100;
    })) << "the click on the icon that came under the pointer was lost";
    ASSERT_TRUE(p.Running()) << "the editor ended";
}

}  // namespace
