// Menus and the cell-type dialog with real input: a menu entry chosen by
// the mouse, by Alt and a letter and by F10, the cell context menu by a right
// click, and the drop-down lists of "Soort vak" picked by the mouse. Each
// result is checked in the set saved with "Opslaan" and read back; after every
// mouse action the pointer is free.

#include <gtest/gtest.h>

#include "tests/realinput/UiSession.h"

using namespace realinput;

namespace {

constexpr int kCellType = 32805;        // "Soort vak..."

// The sample's first sheet has a rectangle in cell (1,0): each way of reaching
// "Verwijder de selectie" empties it and leaves the other cells. Each way
// starts in an editor of its own (see the note at the end of this file).
template <int Way>
struct MenuWay {
    static constexpr const char* kNames[] = {"menu-mouse", "menu-alt", "menu-f10", "menu-context"};
    static constexpr const char* kName = kNames[Way];
    static constexpr const char* kWindowManager = "openbox";
    static void Prepare(const std::filesystem::path&, const std::filesystem::path&) {}
};

template <int Way>
class MenuWays : public UiGroup<MenuWay<Way>> {
protected:
    using UiGroup<MenuWay<Way>>::S;
    using UiGroup<MenuWay<Way>>::D;
    using UiGroup<MenuWay<Way>>::P;

    void ClearTheCell()
    {
        ASSERT_EQ(S().ObjectsIn(1, 1, 0), 1);
        ASSERT_EQ(S().ObjectsIn(1, 2, 0), 1);
        S().ClickCell(1, 1, 0);
        EXPECT_TRUE(S().PointerFree("a click on a cell"));
        switch (Way) {
        case 0:
            // The mouse: the menu bar's "Bewerken", then the entry.
            MenuCommand(D(), P(), "Be&werken", kClearSelection);
            EXPECT_TRUE(S().PopupShows(false));
            EXPECT_TRUE(S().PointerFree("a command chosen from the menu bar"));
            break;
        case 1:
            // Alt and the menu's letter, then the entry's letter.
            D().Key("alt+w");
            ASSERT_TRUE(S().PopupShows(true)) << "Alt+W opens Bewerken";
            P().WaitFor(All({Kind('A'), Titled("Be&werken"), WithId(kClearSelection)}), "Verwijder de selectie in the menu");
            D().Key("v");
            EXPECT_TRUE(S().PopupShows(false));
            break;
        case 2:
            // F10 opens the menu bar's first menu; Right goes on to "Bewerken".
            D().Key("F10");
            ASSERT_TRUE(S().PopupShows(true)) << "F10 opens the menu bar's first menu";
            P().WaitFor(All({Kind('A'), Titled("&Bestand"), WithId(kSaveCommand)}), "the menu Bestand after F10");
            D().Key("Right");
            P().WaitFor(All({Kind('A'), Titled("Be&werken"), WithId(kClearSelection)}), "Verwijder de selectie in the menu");
            D().Key("v");
            EXPECT_TRUE(S().PopupShows(false));
            break;
        default: {
            // The chosen cell's context menu: a right click on it, then "Wissen".
            S().ClickCell(1, 1, 0, 3);
            ASSERT_TRUE(S().PopupShows(true)) << "a right click opens the cell's menu";
            ASSERT_TRUE(P().ClickOn(All({Kind('A'), WithText("&Wissen"), [](const Item& i) { return !i.Has('d'); }}),
                                    "Wissen in the cell's menu"));
            EXPECT_TRUE(S().PopupShows(false));
            EXPECT_TRUE(S().PointerFree("a command chosen from the context menu"));
            break;
        }
        }
        S().Save();
        EXPECT_EQ(S().ObjectsIn(1, 1, 0), 0) << "the chosen cell is empty";
        EXPECT_EQ(S().ObjectsIn(1, 2, 0), 1) << "a cell no command was given for";
    }
};

using RealInputMenuByMouse = MenuWays<0>;
using RealInputMenuByAlt = MenuWays<1>;
using RealInputMenuByF10 = MenuWays<2>;
using RealInputCellContextMenu = MenuWays<3>;

TEST_F(RealInputMenuByMouse, ClearsTheChosenCell) { ClearTheCell(); }
TEST_F(RealInputMenuByAlt, ClearsTheChosenCell) { ClearTheCell(); }
TEST_F(RealInputMenuByF10, ClearsTheChosenCell) { ClearTheCell(); }
TEST_F(RealInputCellContextMenu, ClearsTheChosenCell) { ClearTheCell(); }

struct CellTypeGroup {
    static constexpr const char* kName = "celltype";
    static constexpr const char* kWindowManager = "openbox";
    static void Prepare(const std::filesystem::path&, const std::filesystem::path&) {}
};
using RealInputCellType = UiGroup<CellTypeGroup>;

class CellTypeDialog {
public:
    explicit CellTypeDialog(UiSession& s) : s_(s) {}
    // Opens "Soort vak" for the cell through the Vak menu, by the mouse.
    Item Open(int column, int row)
    {
        s_.ClickCell(1, column, row);
        MenuCommand(s_.D(), s_.P(), "Va&k", kCellType);
        return s_.P().WaitFor(All({Kind('W'), Titled("Soort vak"), WithId(1)}), "the dialog Soort vak");
    }
    void Click(int id, const std::string& what)
    {
        ASSERT_TRUE(s_.P().ClickOn(All({Kind('W'), Titled("Soort vak"), WithId(id)}), what)) << what;
        EXPECT_TRUE(s_.PointerFree("a click on " + what));
    }
    // Opens a drop-down list by the mouse and clicks the row with the text.
    void Pick(int id, const std::string& text)
    {
        ASSERT_TRUE(s_.P().ClickOn(All({Kind('W'), Titled("Soort vak"), WithId(id), [](const Item& i) { return !i.Has('d'); }}),
                                   "list " + std::to_string(id)));
        ASSERT_TRUE(s_.PopupShows(true)) << "list " << id << " opens";
        ASSERT_TRUE(s_.P().ClickOn(All({Kind('I'), WithText(text)}), "the row " + text));
        ASSERT_TRUE(s_.PopupShows(false)) << "list " << id << " closes after the pick";
        EXPECT_TRUE(s_.PointerFree("a row picked in list " + std::to_string(id)));
        EXPECT_TRUE(WaitUntil([&] {
            return s_.P().Find(All({Kind('W'), Titled("Soort vak"), WithId(id), WithText(text)})).kind != 0;
        })) << "list " << id << " shows " << text;
    }
    void Ok()
    {
        Click(1, "OK");
        EXPECT_TRUE(s_.P().WaitGone(Titled("Soort vak"), "the dialog Soort vak"));
    }

private:
    UiSession& s_;
};

// "Speciaal" with a function picked from its list, and an infrared code
// picked by brand, device and function from the sample library (Zav, Licht,
// Dimmen: brand 1, group 0, code 2).
TEST_F(RealInputCellType, DropDownListsPickedByTheMouse)
{
    CellTypeDialog dlg(S());
    ASSERT_TRUE(dlg.Open(0, 1));
    dlg.Click(420, "Speciaal");
    ASSERT_TRUE(P().ClickOn(All({Kind('W'), Titled("Soort vak"), WithId(153)}), "the list of Speciaal"));
    // The list's third row, whatever its text.
    ASSERT_TRUE(S().PopupShows(true));
    ASSERT_TRUE(P().ClickOn(All({Kind('I'), WithId(2)}), "the third row of Speciaal"));
    ASSERT_TRUE(S().PopupShows(false));
    EXPECT_TRUE(S().PointerFree("a row picked in the list of Speciaal"));
    dlg.Ok();

    ASSERT_TRUE(dlg.Open(2, 1));
    dlg.Click(414, "Omgeving bibliotheek");
    dlg.Pick(145, "Zav");
    dlg.Pick(146, "Licht");
    dlg.Pick(147, "Dimmen");
    dlg.Ok();

    S().Save();
    SavedSheet saved(S().E().File(1));
    ASSERT_TRUE(saved.Opened());
    const CVakSpecial& special16 = saved.Doc().m_vak[16];
    EXPECT_EQ(special16.m_nType, 31);
    EXPECT_EQ(special16.m_nValue, 2);
    const CVakSpecial& ir = saved.Doc().m_vak[18];
    EXPECT_EQ(ir.m_nType, 26);
    EXPECT_EQ(ir.m_nValue, (1 << 16) | (0 << 8) | 2);
}

// Why an editor of its own for each way: under XTest input a click on a sheet
// or a key (Alt+W, F10) sent soon after a command chosen from a menu was lost
// in about half the runs, with the pointer and the keyboard both free; it was
// not seen with input at a person's pace. Until that is understood, no way
// depends on a menu command before it.

}  // namespace
