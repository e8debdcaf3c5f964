// Library sheets with the real mouse: a library chosen in the main window's
// "= Bibliotheek =" box opens its own window; a cell dragged from it onto a
// sheet lands there, and the sheet saved with "Opslaan" holds it.

#include <gtest/gtest.h>

#include "editor/document/CDrawRect.h"
#include "tests/realinput/EditorSession.h"

using namespace realinput;

namespace {


class Library : public EditorGroup<Library> {
protected:
    static void SetUpTestSuite()
    {
        editor_ = new Editor("library", WriteSampleLibrary);
    }
    Item LibraryView() { return P().Find(All({OfView("CVeskVlib"), TitleStarts("Bibliotheek: ")})); }
    // The library's window, opened by choosing it in the box when it is not open yet.
    void OpenLibrary()
    {
        if (LibraryView())
            return;
        ASSERT_TRUE(P().ClickOn(All({OfClass("QComboBox"), WithId(kLibraryBox)}), "the library box"));
        ASSERT_TRUE(P().ClickOn(All({Kind('I'), WithText("Voorbeeld")}), "the library Voorbeeld in the list"));
        ASSERT_TRUE(P().WaitFor(All({OfView("CVeskVlib"), TitleStarts("Bibliotheek: ")}), "the library window"));
        ExpectPointerFree("choosing the library");
    }
};

// The list of the box drops down on a click; a click on a library's name opens it.
TEST_F(Library, ChoosingALibraryInTheBoxOpensItsWindow)
{
    // The box as the editor comes up: no library chosen, none open.
    ASSERT_NO_FATAL_FAILURE(Fresh());
    P().WaitFor(All({OfView("CVeskView"), Titled("Vesk Color - Blad: 1")}), "the first sheet");
    const Item box = P().WaitFor(All({OfClass("QComboBox"), WithId(kLibraryBox)}), "the library box");
    ASSERT_TRUE(box);
    EXPECT_EQ(box.text, "= Bibliotheek =");
    ASSERT_TRUE(P().ClickOn(All({OfClass("QComboBox"), WithId(kLibraryBox)}), "the library box"));
    const Item entry = P().WaitForStable(All({Kind('I'), WithText("Voorbeeld")}), "the library Voorbeeld in the list");
    ASSERT_TRUE(entry);
    EXPECT_TRUE(D().PopupShown()) << "the list is a popup window";
    ASSERT_TRUE(P().ClickOn(All({Kind('I'), WithText("Voorbeeld")}), "the library Voorbeeld in the list"));
    const Item view = P().WaitFor(All({OfView("CVeskVlib"), TitleStarts("Bibliotheek: ")}), "the library window");
    ASSERT_TRUE(view);
    EXPECT_NE(view.title.find("Voorbeeld"), std::string::npos) << view.title;
    EXPECT_TRUE(WaitUntil([&] { return !D().PopupShown(); })) << "the list closes";
    ExpectPointerFree("choosing the library");
    EXPECT_EQ(P().Find(All({OfClass("QComboBox"), WithId(kLibraryBox)})).text, "Voorbeeld") << "the box shows the library chosen";
}

TEST_F(Library, ACellDraggedFromTheLibraryOntoASheetIsSavedWithIt)
{
    ASSERT_NO_FATAL_FAILURE(OpenLibrary());
    ASSERT_TRUE(LibraryView()) << "the library window is open";
    // A new, empty sheet to drop on, saved once so that its layout can be read;
    // made from the first sheet's window (the library window has no "Nieuw").
    P().WaitFor(All({OfView("CVeskView"), Titled("Vesk Color - Blad: 1")}), "the first sheet");
    ASSERT_TRUE(P().ClickOn(TitleBarOf("Vesk Color - Blad: 1"), "the first sheet's title bar"));
    ASSERT_TRUE(WaitUntil([&] { return static_cast<bool>(P().Find(All({OfClass("QMdiSubWindow"), Titled("Vesk Color - Blad: 1"), Flagged('a')}))); }));
    D().Key("ctrl+n");
    Item sheet = P().WaitFor(All({OfView("CVeskView"), Titled("Vesk Color - Blad: 4")}), "the new sheet");
    ASSERT_TRUE(sheet);
    const std::filesystem::path file = editor_->File(4);
    MenuCommand(D(), P(), "&Bestand", kSave);
    ASSERT_TRUE(WaitUntil([&] { return SavedSheet(file).Opened(); })) << "the new sheet is saved";
    const BladInstellingen sheetLayout = SavedSheet(file).Layout();

    // The library window beside the sheet: its title bar dragged to the right.
    const Item frame = P().WaitFor(All({OfClass("QMdiSubWindow"), TitleStarts("Bibliotheek: ")}), "the library frame");
    ASSERT_TRUE(frame);
    const Target titleBar = TitleBarOf(frame.title);
    const Match sheetView = All({OfView("CVeskView"), Titled("Vesk Color - Blad: 4")});
    // To the right of the sheet, 100 pixels lower: found in the same look as the title bar.
    const Target besideSheet = [&](const std::vector<Item>& look) {
        const Aim bar = titleBar(look), beside = On(sheetView)(look);
        if (!bar || !beside)
            return Aim{};
        return Aim{beside.item, Point{beside.item.x + beside.item.w + 100 + 80, bar.at.y + 100}};
    };
    ASSERT_TRUE(P().DragBetween(titleBar, besideSheet, "the library window's title bar and the place beside the sheet"));
    sheet = P().Find(sheetView);
    Item library;
    ASSERT_TRUE(WaitUntil([&] {
        library = LibraryView();
        return library && library.x > sheet.x + sheet.w;
    })) << "the library window is moved beside the sheet";
    ExpectPointerFree("moving the library window");

    // The library holds the sample's first sheet, 4 columns and 5 rows (the
    // library view draws no display band); its cell (1, 0) holds the red rectangle.
    BladInstellingen libraryLayout;
    libraryLayout.columns = 4;
    libraryLayout.rows = 5;
    ASSERT_TRUE(P().DragBetween(OnClientOf(All({OfView("CVeskVlib"), TitleStarts("Bibliotheek: ")}), Cell(libraryLayout, 1, 0)),
                                On(sheetView, Cell(sheetLayout, 2, 2)), "the library's cell (1, 0) and the sheet's cell (2, 2)", 1, 16));
    ExpectPointerFree("dragging the cell from the library");
    // For people to look at: the library window and the sheet with the cell dropped on it.
    D().Screenshot("library-drag");
    const auto before = std::filesystem::last_write_time(file);
    // Saved from the sheet's window: a click on its title bar brings it forward.
    ASSERT_TRUE(P().ClickOn(TitleBarOf("Vesk Color - Blad: 4"), "the title bar of sheet 4"));
    ASSERT_TRUE(WaitUntil([&] { return static_cast<bool>(P().Find(All({OfClass("QMdiSubWindow"), Titled("Vesk Color - Blad: 4"), Flagged('a')}))); }));
    MenuCommand(D(), P(), "&Bestand", kSave);
    ASSERT_TRUE(WaitUntil([&] {
        std::error_code e;
        return std::filesystem::last_write_time(file, e) != before && SavedSheet(file).Opened();
    })) << "the sheet is saved";
    ExpectPointerFree("saving");

    SavedSheet saved(file);
    ASSERT_TRUE(saved.Opened());
    CDrawObjList& cell = saved.Cell(2, 2);
    ASSERT_EQ(cell.GetCount(), 1) << "the dropped cell holds the library cell's rectangle";
    auto* r = dynamic_cast<CDrawRect*>(cell.GetHead());
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->m_nShape, 0);
    EXPECT_EQ(r->m_text, "Rood");
}

}  // namespace
