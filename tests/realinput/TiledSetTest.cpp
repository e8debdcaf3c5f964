// Every sheet shown side by side ("Toon alles", "Toon naast elkaar"), frames
// minimised and restored with their title-bar buttons: the icons along the
// bottom never lie over the cells of a sheet in sight, a restored frame
// takes its place in the tile again, and the menu's cell commands act on a
// sheet the user sees, never on one that is only an icon: also the ones
// that the program maps itself (the Bliss and Glarvin symbols, the Bliss
// colour of a cell).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/realinput/EditorSession.h"
#include "tests/realinput/TiledSheets.h"
#include "tests/realinput/UiSession.h"

using namespace realinput;

namespace {

// The menu "Vak": "Soort vak...", "Invoegen tekst...", "Invoegen Afbeelding
// vanuit bestand...", "Invoegen Bliss symbool...", "Invoegen Glarvin
// symbool...", "Kleur vak...", "Kleur Blissvak...", "Reset kleur vak".
constexpr int kInsertBliss = 32820, kBlissColour = 32942;
const std::vector<int> kCellMenu = {32805, 32920, 32954, kInsertBliss, kInsertGlarvin, 32919, kBlissColour, 32938};
void Minimise(Program& p, int n)
{
    ASSERT_TRUE(p.ClickOn(All({Kind('T'), WithText("minimize"), Titled(FrameTitle(n))}), "the minimise button of sheet " + std::to_string(n)));
    ASSERT_TRUE(WaitUntil([&] { return IsIcon(Frame(p, n)); })) << "sheet " << n << " was not minimised";
}

void Restore(Program& p, int n)
{
    ASSERT_TRUE(p.ClickOn(All({Kind('T'), WithText("normal"), Titled(FrameTitle(n))}), "the restore button of sheet " + std::to_string(n)));
    ASSERT_TRUE(WaitUntil([&] { return !IsIcon(Frame(p, n)); })) << "sheet " << n << " did not come back from its icon";
}

// What lies where once the set has come to rest: every icon, and the cell
// area (the view's client) of every sheet in sight. Empty when an icon
// covers cells or two sheets overlap.
std::string CellsCovered(Program& p)
{
    std::vector<Item> icons, shown;
    for (int n = 1; n <= kSheets; ++n) {
        const Item f = Frame(p, n);
        if (f && IsIcon(f))
            icons.push_back(f);
        else if (f)
            shown.push_back(f);
    }
    std::string covered;
    for (const Item& frame : shown) {
        const Item view = p.Find(All({OfView("CVeskView"), Titled(frame.title)}));
        const Item cells = view ? p.ClientOf(view) : Item{};
        if (!cells)
            return frame.title + " shows no sheet";
        for (const Item& icon : icons)
            if (Overlap(icon, cells))
                covered += "the icon of " + icon.title + " (" + Place(icon) + ") covers the cells of " + frame.title + " (" +
                           Place(cells) + "); ";
        for (const Item& other : shown)
            if (other.title < frame.title && Overlap(other, frame))
                covered += other.title + " overlaps " + frame.title + "; ";
    }
    return covered;
}

TEST(RealInputTiledSet, IconsLeaveEveryCellInSightAndARestoredFrameFillsItsSlot)
{
    UiSession s("tiled-set");
    ASSERT_TRUE(s.Ready());
    Program& p = s.P();
    TileTheSet(s.P());
    if (HasFatalFailure())
        return;
    std::vector<Item> slots;
    for (int n = 1; n <= kSheets; ++n)
        slots.push_back(p.WaitForStable(All({Kind('W'), OfClass("QMdiSubWindow"), Titled(FrameTitle(n))}), "the frame of sheet " + std::to_string(n)));

    // One icon, then two; each time the sheets in sight make room for them.
    std::string covered;
    for (int n : {3, 1}) {
        Minimise(p, n);
        EXPECT_TRUE(WaitUntil([&] { return (covered = CellsCovered(p)).empty(); })) << covered;
        if (n == 3)
            // For people to look at: a tiled set with a minimised sheet.
            s.D().Screenshot("tiled-set-minimised");
    }
    // Restored one after the other: the tile makes room for each, and once
    // all are back every frame has its place of the first tile again.
    for (int n : {3, 1}) {
        Restore(p, n);
        EXPECT_TRUE(WaitUntil([&] { return (covered = CellsCovered(p)).empty(); })) << covered;
    }
    for (int n = 1; n <= kSheets; ++n) {
        const Item& slot = slots[static_cast<size_t>(n - 1)];
        Item now;
        EXPECT_TRUE(WaitUntil([&] {
            now = Frame(p, n);
            return now.x == slot.x && now.y == slot.y && now.w == slot.w && now.h == slot.h;
        })) << FrameTitle(n) << " is " << Place(now) << ", its slot " << Place(slot);
    }
    EXPECT_TRUE(s.PointerFree("restoring the frames"));
}

// Whichever frame the user minimises, the one in front then or another: the
// icon is the active frame, and the menu's cell commands are greyed and
// their keys do nothing until the user clicks into a sheet in sight; then
// they act on the cell chosen there.
TEST(RealInputTiledSet, ACommandAfterAMinimiseActsOnASheetInSightOrIsGreyed)
{
    // Both symbol libraries on, so that their commands have a cell to wait for.
    UiSession s("tiled-set-commands", [](const std::filesystem::path& home, const std::filesystem::path&) {
        WriteEditorProfile(home, "bliss", "active", "YES");
        WriteEditorProfile(home, "glarvin", "activeCW", "YES");
    });
    ASSERT_TRUE(s.Ready());
    Program& p = s.P();
    // The sample sheets: an object in cells (1,0) and (2,0) of sheet 1, and
    // in cell (0,0) of sheet 3, which an activated sheet selects.
    ASSERT_GE(s.ObjectsIn(1, 1, 0), 1);
    ASSERT_GE(s.ObjectsIn(1, 2, 0), 1);
    const int firstOfThree = s.ObjectsIn(3, 0, 0);
    ASSERT_GE(firstOfThree, 1);
    TileTheSet(s.P());
    if (HasFatalFailure())
        return;

    const auto expectGreyed = [&](const std::string& after) {
        ASSERT_TRUE(p.ClickOn(All({Kind('A'), OfClass("QAction"), WithText("Be&werken"),
                                   [](const Item& i) { return i.title.rfind("Vesk Color", 0) == 0; }}),
                              "the menu Bewerken"));
        const Item item = p.WaitFor(All({Kind('A'), Titled("Be&werken"), WithId(kClearSelection)}), "Verwijder de selectie in the menu");
        EXPECT_TRUE(item.Has('d')) << "Verwijder de selectie is offered for the cells of an icon, after " << after;
        s.D().Key("Escape");
        ASSERT_TRUE(s.PopupShows(false));
        // Its key neither.
        s.D().Key("Delete");
        EXPECT_TRUE(s.InputFree("Delete"));
    };
    // The menu "Vak" opened: with only an icon active every item is greyed,
    // with a cell chosen in sight the symbols and the Bliss colour are offered.
    const auto cellMenu = [&](const std::string& when, bool inSight, const std::string& shot) {
        ASSERT_TRUE(p.ClickOn(All({Kind('A'), OfClass("QAction"), WithText("Va&k"),
                                   [](const Item& i) { return i.title.rfind("Vesk Color", 0) == 0; }}),
                              "the menu Vak"));
        for (int id : kCellMenu) {
            const Item item = p.WaitFor(All({Kind('A'), Titled("Va&k"), WithId(id)}), "item " + std::to_string(id) + " of the menu Vak");
            if (!inSight) {
                EXPECT_TRUE(item.Has('d')) << "item " << id << " of the menu Vak is offered for the cells of an icon, " << when;
            } else if (id == kInsertBliss || id == kInsertGlarvin || id == kBlissColour) {
                EXPECT_FALSE(item.Has('d')) << "item " << id << " of the menu Vak is greyed " << when;
            }
        }
        if (!shot.empty())
            s.D().Screenshot(shot);
        s.D().Key("Escape");
        ASSERT_TRUE(s.PopupShows(false));
    };

    // Sheet 1 in front with cell (1,0) chosen; sheet 3 minimised.
    s.ClickCell(1, 1, 0);
    cellMenu("with a cell chosen in sight", true, "");
    Minimise(p, 3);
    expectGreyed("minimising a sheet behind");
    cellMenu("after minimising a sheet behind", false, "");
    // Back in sheet 1, the command empties the cell chosen there.
    s.ClickCell(1, 1, 0);
    MenuCommand(s.D(), p, "Be&werken", kClearSelection);
    EXPECT_TRUE(s.InputFree("Verwijder de selectie"));
    s.Save({1});
    EXPECT_EQ(s.ObjectsIn(1, 1, 0), 0) << "the chosen cell of sheet 1 was not emptied";
    EXPECT_EQ(s.ObjectsIn(3, 0, 0), firstOfThree) << "a cell of the minimised sheet was emptied";

    // Sheet 1, in front with cell (2,0) chosen, minimised in its turn.
    s.ClickCell(1, 2, 0);
    Minimise(p, 1);
    expectGreyed("minimising the sheet in front");
    // For people to look at: the menu "Vak" greyed over a minimised sheet.
    cellMenu("after minimising the sheet in front", false, "vak-menu-minimised");
    // A change in sheet 2, so that saving writes the set; sheet 1 would be
    // written too if the key had emptied its cell. (A click on (0,0), which
    // the activation selects, would deselect it.)
    ASSERT_GE(s.ObjectsIn(2, 1, 0), 1);
    s.ClickCell(2, 1, 0);
    s.D().Key("Delete");
    s.Save({2});
    EXPECT_EQ(s.ObjectsIn(2, 1, 0), 0) << "Delete did not empty the chosen cell of sheet 2";
    EXPECT_GE(s.ObjectsIn(1, 2, 0), 1) << "a cell of the minimised sheet was emptied";
    EXPECT_EQ(s.ObjectsIn(3, 0, 0), firstOfThree);
    ASSERT_TRUE(p.Running()) << "the editor ended";
}

}  // namespace
