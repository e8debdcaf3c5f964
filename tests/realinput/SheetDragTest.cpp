// A cell dragged with the real mouse from one sheet's window to another's:
// the two cells change places, and "Opslaan" writes both sheets so.

#include <gtest/gtest.h>

#include "editor/document/CDrawRect.h"
#include "tests/realinput/EditorSession.h"

using namespace realinput;

namespace {

// Drives one running editor from the outside and judges the result only from the two sheet files
// on disk. Both sheets are first brought into view, then the drag is made, the set is saved and
// the files are read back. Each step waits for the state that the next one needs, so the order
// matters.
constexpr int kSecondField = 125, kShow = 128;

TEST(SheetDrag, ACellDraggedToAnotherSheetChangesPlacesWithTheCellThere)
{
    Editor editor("sheetdrag");
    ASSERT_TRUE(editor.display.Ready());
    Display& d = editor.display;
    Program& p = *editor.program;
    p.WaitFor(All({OfView("CVeskView"), Titled("Vesk Color - Blad: 1")}), "the first sheet");
    ASSERT_TRUE(p.ClickOn(All({OfClass("QCheckBox"), WithId(kShowSideBySide)}), "Toon naast elkaar"));
    ASSERT_TRUE(WaitUntil([&] { return static_cast<bool>(p.Find(All({OfClass("QCheckBox"), WithId(kShowSideBySide), Flagged('c')}))); }))
        << "Toon naast elkaar is ticked";
    // Sheet 2 in the second selection field, shown with " Toon ".
    const Match field = All({OfClass("QLineEdit"), WithId(kSecondField)});
    ASSERT_TRUE(p.ClickOn(field, "the second selection field"));
    // Typed keys go to whatever has the keyboard, so the "2" must wait until the field is seen to
    // have it.
    ASSERT_TRUE(WaitUntil([&] { return static_cast<bool>(p.Find(All({field, Flagged('f')}))); })) << "the field has the keyboard";
    d.Type("2");
    ASSERT_TRUE(p.ClickOn(All({OfClass("QPushButton"), WithId(kShow)}), "Toon"));
    // The program tiles the two frames side by side once both are shown.
    const auto frame = [&](int n) { return p.Find(All({OfClass("QMdiSubWindow"), Titled("Vesk Color - Blad: " + std::to_string(n))})); };
    ASSERT_TRUE(WaitUntil([&] {
        const Item one = frame(1), two = frame(2);
        // Touching frames count as side by side: with sheet 1 at x 0 and 400 wide, sheet 2 may
        // start at x 400 but not at 399.
        return one && two && one.x + one.w <= two.x && one.y == two.y && one.h == two.h;
    })) << "the sheets are shown side by side";

    // The red rectangle of sheet 1's cell (1, 0) onto sheet 2's cell (1, 0), which holds a rounded rectangle.
    const BladInstellingen layout1 = SavedSheet(editor.File(1)).Layout(), layout2 = SavedSheet(editor.File(2)).Layout();
    ASSERT_TRUE(p.DragBetween(All({OfView("CVeskView"), Titled("Vesk Color - Blad: 1")}), Cell(layout1, 1, 0),
                              All({OfView("CVeskView"), Titled("Vesk Color - Blad: 2")}), Cell(layout2, 1, 0),
                              "sheet 1's cell (1, 0) and sheet 2's cell (1, 0)", 1, 16));
    EXPECT_TRUE(WaitUntil([&] { return d.PointerFree(); }, std::chrono::seconds(5))) << "the drag left the pointer grabbed";

    namespace fs = std::filesystem;
    // Taken before the save is asked for; read afterwards, they could already be the new times and
    // the wait below would never end well.
    const auto before1 = fs::last_write_time(editor.File(1)), before2 = fs::last_write_time(editor.File(2));
    MenuCommand(d, p, "&Bestand", kSave);
    ASSERT_TRUE(WaitUntil([&] {
        std::error_code e;
        // With an error code, a file that is missing for a moment gives no exception but a time
        // that also differs from the old one. A changed time is therefore not enough, and both
        // files must open as sheets too.
        return fs::last_write_time(editor.File(1), e) != before1 && fs::last_write_time(editor.File(2), e) != before2 &&
               SavedSheet(editor.File(1)).Opened() && SavedSheet(editor.File(2)).Opened();
    })) << "both sheets are saved";
    EXPECT_TRUE(WaitUntil([&] { return d.PointerFree(); }, std::chrono::seconds(5))) << "saving left the pointer grabbed";

    SavedSheet sheet1(editor.File(1)), sheet2(editor.File(2));
    ASSERT_TRUE(sheet1.Opened() && sheet2.Opened());
    struct Expect {
        SavedSheet& sheet;
        int shape;
        const char* text;
    };
    // Crosswise on purpose: "Rood" with shape 0 started on sheet 1 and is now expected on sheet 2,
    // "Groen" with shape 1 the other way round.
    for (const Expect& e : {Expect{sheet2, 0, "Rood"}, Expect{sheet1, 1, "Groen"}}) {
        SCOPED_TRACE(e.text);
        CDrawObjList& cell = e.sheet.Cell(1, 0);
        ASSERT_EQ(cell.GetCount(), 1);
        auto* r = dynamic_cast<CDrawRect*>(cell.GetHead());
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->m_nShape, e.shape);
        EXPECT_EQ(r->m_text, e.text);
    }
}

}  // namespace
