// Started with "Toon alles" and "Toon naast elkaar" on: the program opens the
// set and tiles it before the window manager has maximised the main window.
// Once it has, the sheets lie side by side over the whole area of the child
// windows, none over another, and the X server shows the main window where
// the program believes it is.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/realinput/EditorSession.h"
#include "tests/realinput/TiledSheets.h"

using namespace realinput;

namespace {

// What keeps the sheets from filling the area: empty when every sheet lies in
// it, none over another, and together they cover it.
std::string TileGaps(Program& p, const Item& area)
{
    std::vector<Item> frames;
    for (int n = 1; n <= kSheets; ++n)
        frames.push_back(Frame(p, n));
    std::string gaps;
    long long covered = 0;
    for (size_t a = 0; a < frames.size(); ++a) {
        const Item& f = frames[a];
        if (!f)
            return FrameTitle(static_cast<int>(a) + 1) + " is not shown";
        if (!area.Contains(f))
            gaps += f.title + " (" + Place(f) + ") reaches out of the area; ";
        for (size_t b = a + 1; b < frames.size(); ++b)
            if (frames[b] && Overlap(f, frames[b]))
                gaps += f.title + " overlaps " + frames[b].title + "; ";
        covered += static_cast<long long>(f.w) * f.h;
    }
    const long long whole = static_cast<long long>(area.w) * area.h;
    if (covered != whole)
        gaps += "the sheets cover " + std::to_string(covered) + " of the " + std::to_string(whole) + " pixels of the area (" +
                Place(area) + ")";
    return gaps;
}

TEST(RealInputStartSideBySide, TheSheetsFillTheAreaOfTheMaximisedMainWindow)
{
    Editor editor("start-side-by-side", [](const std::filesystem::path& home, const std::filesystem::path&) {
        WriteEditorProfile(home, "Toontoolbar", "allesweergeven", "YES");
        WriteEditorProfile(home, "Toontoolbar", "naastweergeven", "YES");
    });
    ASSERT_TRUE(editor.display.Ready());
    Display& d = editor.display;
    Program& p = *editor.program;
    ASSERT_TRUE(p.Running());

    // The main window maximised: as wide as the screen, as the window
    // manager sees it (the unmaximised window is 800 pixels wide).
    Item area;
    ASSERT_TRUE(WaitUntil([&] {
        area = p.Find(All({Kind('W'), OfClass("QMdiArea")}));
        return area && area.windowW == d.Width() && d.Shows(area, Point{area.CentreX(), area.CentreY()});
    })) << "the main window is not maximised: " << area.windowW << "x" << area.windowH << " at " << area.windowX << ","
        << area.windowY;
    std::string gaps;
    EXPECT_TRUE(WaitUntil([&] {
        area = p.Find(All({Kind('W'), OfClass("QMdiArea")}));
        return area && (gaps = TileGaps(p, area)).empty();
    })) << gaps;
    // Each sheet where the X server shows the program's window, on top there.
    for (int n = 1; n <= kSheets; ++n) {
        const Item frame = p.WaitForStable(All({Kind('W'), OfClass("QMdiSubWindow"), Titled(FrameTitle(n))}), FrameTitle(n));
        EXPECT_TRUE(d.Shows(frame, Point{frame.CentreX(), frame.CentreY()})) << FrameTitle(n) << " at " << Place(frame);
    }
    // For people to look at: the set as it comes up.
    d.Screenshot("start-side-by-side");
}

}  // namespace
