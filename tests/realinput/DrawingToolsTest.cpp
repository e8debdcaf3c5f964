// Drawing a cell in "Tekening Bewerken" with the real mouse, in a normal and
// in a maximised drawing frame: the window opened by a double click on the
// cell, every tool chosen on the tool bar and used by a drag, objects moved,
// sized by a handle and deleted, a symbol's properties opened by a double
// click; each time the sheet saved with "Opslaan" from the menu and the file
// read back. After every mouse action the pointer must be free.

#include <gtest/gtest.h>

#include <cstdlib>

#include "editor/document/CDrawBliss.h"
#include "editor/document/CDrawPoly.h"
#include "editor/document/CDrawRect.h"
#include "tests/realinput/EditorSession.h"

using namespace realinput;

namespace {

// Commands of the drawing tools and of the main window.
constexpr int kSelect = 32770, kLine = 32771, kRect = 32772, kRoundRect = 32773, kEllipse = 32774, kPoly = 32782;
constexpr const char* kDrawingTitle = "Tekening Bewerken";

// Drawing units may differ from the drag by the rounding of a pixel or two.
constexpr int kSlack = 4;

::testing::AssertionResult Near(const CDrawObj::Rect& got, int left, int top, int right, int bottom)
{
    if (std::abs(got.left - left) <= kSlack && std::abs(got.top - top) <= kSlack && std::abs(got.right - right) <= kSlack &&
        std::abs(got.bottom - bottom) <= kSlack)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "rectangle (" << got.left << ", " << got.top << ")-(" << got.right << ", "
                                         << got.bottom << "), expected about (" << left << ", " << top << ")-(" << right
                                         << ", " << bottom << ")";
}

template <bool Maximised>
class DrawingSession : public EditorGroup<DrawingSession<Maximised>> {
protected:
    static void SetUpTestSuite()
    {
        editor_ = new Editor(Maximised ? "drawing-maximised" : "drawing", [](const std::filesystem::path& home, const std::filesystem::path&) {
            // Bliss in use, so that a Bliss symbol's properties open.
            WriteEditorProfile(home, "bliss", "active", "YES");
        });
        drawn_ = 0;
    }
    void SetUp() override
    {
        Group::SetUp();
        if (this->HasFatalFailure())
            return;
        // Every case begins at the first sheet, as the editor comes up.
        ShowSheet(1);
    }

    using Group = EditorGroup<DrawingSession<Maximised>>;
    using Group::D;
    using Group::editor_;
    using Group::ExpectPointerFree;
    using Group::P;

    // The sheet a case drew every tool on, saved; 0 while no case has.
    static inline int drawn_ = 0;

    // Brings sheet n forward with the previous- and next-sheet buttons: one sheet shows at a time.
    void ShowSheet(int n)
    {
        const std::string title = "Vesk Color - Blad: " + std::to_string(n);
        ASSERT_TRUE(WaitUntil([&] {
            if (P().Find(All({OfView("CVeskView"), Titled(title)})))
                return true;
            const Item field = P().Find(All({OfClass("QLineEdit"), WithId(124)}));
            P().ClickOn(All({Kind('A'), WithId(std::atoi(field.text.c_str()) > n ? 32948 : 32950)}), "the previous- or next-sheet button");
            return false;
        })) << "sheet " << n << " is not shown";
    }
    // The number a new sheet gets: one past the sheets saved (a new sheet is saved at once).
    int NextSheet() const
    {
        int n = 1;
        while (std::filesystem::exists(editor_->File(n)))
            ++n;
        return n;
    }
    // The view of the sheet window "Vesk Color - Blad: n" and its client area.
    Item SheetView(int n)
    {
        return P().WaitFor(All({OfView("CVeskView"), Titled("Vesk Color - Blad: " + std::to_string(n))}),
                           "the view of sheet " + std::to_string(n));
    }
    Item DrawingClient()
    {
        const Item view = P().WaitFor(DrawingView(), "the drawing view");
        return view ? P().ClientOf(view) : view;
    }
    static Match DrawingView() { return All({OfView("CVeskVtek"), Titled(kDrawingTitle)}); }
    // A point of the drawing, found afresh in its window's client area.
    static Target InDrawing(int x, int y, int dx = 0, int dy = 0) { return OnClientOf(DrawingView(), Drawing(x, y, dx, dy)); }
    void Tool(int command)
    {
        ASSERT_TRUE(P().ClickOn(All({Kind('A'), OfClass("QAction"), WithId(command), [](const Item& i) {
                                    return i.title.rfind("Vesk Color - [", 0) == 0 || i.title.rfind("Vesk Color", 0) == 0;
                                }}),
                                "the tool bar button " + std::to_string(command)));
        // The tool is chosen when the menu would show it as the radio choice: the button is checked.
        ASSERT_TRUE(WaitUntil([&] { return static_cast<bool>(P().Find(All({Kind('A'), WithId(command), Flagged('c')}))); }))
            << "tool " << command << " is not chosen";
    }
    // Opens the drawing window of a cell as a user does: a double click on the cell.
    Item OpenDrawing(int sheet, const BladInstellingen& layout, int column, int row)
    {
        const Item view = SheetView(sheet);
        if (!view)
            return view;
        const Match sheetView = All({OfView("CVeskView"), Titled("Vesk Color - Blad: " + std::to_string(sheet))});
        if (!P().DoubleClickOn(sheetView, "the cell to draw in", Cell(layout, column, row)))
            return {};
        Item client = DrawingClient();
        ExpectPointerFree("the double click that opens the drawing");
        if (client && Maximised) {
            // A double click on the frame's title bar maximises it.
            P().DoubleClickOn(TitleBarOf(kDrawingTitle), "the drawing frame's title bar");
            EXPECT_TRUE(WaitUntil([&] {
                client = DrawingClient();
                return client.w > 1000;
            })) << "the drawing frame is maximised";
            ExpectPointerFree("the double click that maximises the frame");
        }
        return client;
    }
    // Closes the drawing window with "Sluiten" of its menu.
    void CloseDrawing()
    {
        const Item frame = P().WaitFor(All({OfClass("QMdiSubWindow"), Titled(kDrawingTitle)}), "the drawing frame");
        ASSERT_TRUE(frame);
        if (!frame.Has('a')) {
            ASSERT_TRUE(P().ClickOn(TitleBarOf(kDrawingTitle), "the drawing frame's title bar"));
        }
        ASSERT_TRUE(WaitUntil([&] { return static_cast<bool>(P().Find(All({OfClass("QMdiSubWindow"), Titled(kDrawingTitle), Flagged('a')}))); }))
            << "the drawing window is not active";
        // The close button of its title bar ("Sluiten" of its menu would close every sheet).
        ASSERT_TRUE(P().ClickOn(All({Kind('T'), WithText("close"), Maximised ? OfClass("QMdi::ControllerWidget") : Titled(kDrawingTitle)}),
                                "the drawing window's close button"));
        P().WaitGone(Titled(kDrawingTitle), "the drawing window");
        ExpectPointerFree("closing the drawing window");
    }
    // Activates the sheet's window and saves with "Opslaan" from the menu;
    // returns once the file was written again and reads.
    void Save(int sheet)
    {
        namespace fs = std::filesystem;
        const fs::path file = editor_->File(sheet);
        std::error_code ec;
        const auto before = fs::last_write_time(file, ec);
        const std::string title = "Vesk Color - Blad: " + std::to_string(sheet);
        const Item frame = P().WaitFor(All({OfClass("QMdiSubWindow"), Titled(title)}), "the frame of sheet " + std::to_string(sheet));
        ASSERT_TRUE(frame);
        // A click on the frame's title bar brings it forward.
        if (!frame.Has('a')) {
            ASSERT_TRUE(P().ClickOn(TitleBarOf(title), "the title bar of sheet " + std::to_string(sheet)));
        }
        ASSERT_TRUE(WaitUntil([&] { return static_cast<bool>(P().Find(All({OfClass("QMdiSubWindow"), Titled(title), Flagged('a')}))); }))
            << "the sheet window is not active";
        MenuCommand(D(), P(), "&Bestand", kSave);
        ASSERT_TRUE(WaitUntil([&] {
            std::error_code e;
            return fs::exists(file, e) && (before == fs::file_time_type() || fs::last_write_time(file, e) != before) &&
                   SavedSheet(file).Opened();
        })) << file << " is not saved";
        ExpectPointerFree("saving through the menu");
    }
    // A new sheet, saved at once, whose layout the file tells.
    BladInstellingen NewSheet(int n)
    {
        SheetView(1);
        D().Key("ctrl+n");
        SheetView(n);
        Save(n);
        return SavedSheet(editor_->File(n)).Layout();
    }
};

// The checks are the same in a normal and a maximised drawing frame.
template <bool Maximised>
class DrawingCases : public DrawingSession<Maximised> {
protected:
    using Base = DrawingSession<Maximised>;
    using Base::D;
    using Base::P;

    struct Case {
        int command;
        int shape;  // 3 line, 0 rectangle, 1 rounded rectangle, 2 ellipse
        int x0, y0, x1, y1;
    };
    static constexpr Case kShapes[] = {
        {kLine, 3, -280, 200, -180, 120},
        {kRect, 0, -150, 200, -40, 110},
        {kRoundRect, 1, 10, 200, 120, 110},
        {kEllipse, 2, 150, 200, 290, 100},
    };

    // A new sheet, its cell (1, 1) drawn with every tool by drags and saved; returns its number.
    int DrawEveryTool()
    {
        const int sheet = this->NextSheet();
        const BladInstellingen layout = this->NewSheet(sheet);
        const Item client = this->OpenDrawing(sheet, layout, 1, 1);
        EXPECT_TRUE(client);
        if (!client)
            return 0;
        for (const Case& c : kShapes) {
            SCOPED_TRACE(c.command);
            this->Tool(c.command);
            EXPECT_TRUE(P().DragBetween(this->InDrawing(c.x0, c.y0), this->InDrawing(c.x1, c.y1), "the drawing"));
            this->ExpectPointerFree("a drag with a drawing tool");
        }
        // A polygon: a drag draws freehand, a click adds a corner, a double click ends it.
        this->Tool(kPoly);
        EXPECT_TRUE(P().DragBetween(this->InDrawing(-250, -20), this->InDrawing(-100, -60), "the drawing"));
        P().ClickOn(this->InDrawing(-50, -200), "the drawing");
        if (const Aim last = P().WaitForStable(this->InDrawing(-260, -190), "the drawing")) {
            D().Move(last.at.x, last.at.y);
            P().DoubleClickOn(this->InDrawing(-260, -190), "the drawing");
        }
        this->ExpectPointerFree("drawing a polygon");
        // For people to look at: the drawing made with every tool.
        D().Screenshot("every-tool");
        this->CloseDrawing();
        this->Save(sheet);
        return sheet;
    }
    // The sheet drawn with every tool, drawn now when no case did before in
    // this editor, and brought forward. Cases after the drawing work on cells
    // of their own on it, each checking that cell (1, 1) keeps the drawing.
    int DrawnSheet()
    {
        if (!this->drawn_) {
            const int sheet = DrawEveryTool();
            if (!sheet)
                return 0;
            EXPECT_EQ(SavedSheet(this->editor_->File(sheet)).Cell(1, 1).GetCount(), 5) << "every tool drew on sheet " << sheet;
            if (this->HasFailure())
                return 0;
            this->drawn_ = sheet;
        }
        this->ShowSheet(this->drawn_);
        return this->HasFailure() ? 0 : this->drawn_;
    }

    void EveryToolDrawsByDrag()
    {
        const int sheet = DrawEveryTool();
        ASSERT_NE(sheet, 0);
        SavedSheet saved(this->editor_->File(sheet));
        ASSERT_TRUE(saved.Opened());
        CDrawObjList& cell = saved.Cell(1, 1);
        ASSERT_EQ(cell.GetCount(), 5) << "four shapes and a polygon";
        int i = 0;
        for (CDrawObj* obj : cell) {
            if (i < 4) {
                const Case& c = kShapes[i];
                auto* r = dynamic_cast<CDrawRect*>(obj);
                ASSERT_NE(r, nullptr) << "object " << i << " is a shape";
                EXPECT_EQ(r->m_nShape, c.shape) << "object " << i;
                // The corner of the release follows the mouse; the other stays at the press.
                EXPECT_TRUE(Near(r->m_position, c.x1, c.y1, c.x0, c.y0)) << "object " << i;
            } else {
                auto* poly = dynamic_cast<CDrawPoly*>(obj);
                ASSERT_NE(poly, nullptr) << "the last object is a polygon";
                ASSERT_GE(poly->PointCount(), 3);
                EXPECT_TRUE(Near({poly->Points()[0].x, poly->Points()[0].y, 0, 0}, -250, -20, 0, 0)) << "first corner";
                int minX = 1000, maxX = -1000, minY = 1000, maxY = -1000;
                for (int k = 0; k < poly->PointCount(); ++k) {
                    minX = std::min(minX, poly->Points()[k].x);
                    maxX = std::max(maxX, poly->Points()[k].x);
                    minY = std::min(minY, poly->Points()[k].y);
                    maxY = std::max(maxY, poly->Points()[k].y);
                }
                EXPECT_TRUE(Near({minX, maxY, maxX, minY}, -260, -20, -50, -200)) << "the corners span the clicks";
            }
            ++i;
        }
        if (!this->HasFailure() && !this->drawn_)
            this->drawn_ = sheet;
    }

    void MoveSizeAndDelete()
    {
        const int sheet = DrawnSheet();
        ASSERT_NE(sheet, 0);
        const BladInstellingen layout = SavedSheet(this->editor_->File(sheet)).Layout();
        const Item client = this->OpenDrawing(sheet, layout, 2, 1);
        ASSERT_TRUE(client);
        // A rectangle and an ellipse to work on.
        this->Tool(kRect);
        EXPECT_TRUE(P().DragBetween(this->InDrawing(-200, 150), this->InDrawing(-50, 50), "the drawing"));
        this->Tool(kEllipse);
        EXPECT_TRUE(P().DragBetween(this->InDrawing(50, -50), this->InDrawing(200, -150), "the drawing"));
        this->ExpectPointerFree("drawing the shapes");

        this->Tool(kSelect);
        // Move the rectangle by (40, -30): press inside it, drag, release.
        EXPECT_TRUE(P().DragBetween(this->InDrawing(-125, 100), this->InDrawing(-85, 70), "the drawing"));
        this->ExpectPointerFree("moving the rectangle");
        // Now (-160, 120)-(-10, 20) and selected: its bottom-right corner's handle to (60, -20).
        EXPECT_TRUE(P().DragBetween(this->InDrawing(-10, 20), this->InDrawing(60, -20), "the drawing"));
        this->ExpectPointerFree("dragging a handle");
        // Select the ellipse with a click on it and delete it with the Delete key.
        EXPECT_TRUE(P().ClickOn(this->InDrawing(125, -100), "the ellipse"));
        D().Key("Delete");
        this->ExpectPointerFree("selecting and deleting");
        this->CloseDrawing();
        this->Save(sheet);

        SavedSheet saved(this->editor_->File(sheet));
        ASSERT_TRUE(saved.Opened());
        CDrawObjList& cell = saved.Cell(2, 1);
        ASSERT_EQ(cell.GetCount(), 1) << "the ellipse is deleted, the rectangle stays";
        auto* r = dynamic_cast<CDrawRect*>(cell.GetHead());
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->m_nShape, 0);
        // Drawn from (-200, 150) to (-50, 50), the rectangle's first corner is
        // (-50, 50); moved, it is (-10, 20), and that corner's handle is dragged.
        EXPECT_TRUE(Near(r->m_position, 60, -20, -160, 120)) << "moved by (40, -30), then sized by the handle at the drag's end";
        EXPECT_EQ(saved.Cell(1, 1).GetCount(), 5) << "the cell drawn before keeps its objects";
    }

    void DoubleClickOpensSymbolProperties()
    {
        // The sample's third sheet: a Bliss symbol in the first cell of its second row.
        const BladInstellingen layout = SavedSheet(this->editor_->File(3)).Layout();
        // Sheet 3 is brought forward with the previous- and next-sheet buttons.
        ASSERT_NO_FATAL_FAILURE(this->ShowSheet(3));
        const Item client = this->OpenDrawing(3, layout, 3, 1);
        ASSERT_TRUE(client);
        this->Tool(kSelect);
        ASSERT_TRUE(P().ClickOn(this->InDrawing(0, 0), "the Bliss symbol"));
        ASSERT_TRUE(P().DoubleClickOn(this->InDrawing(0, 0, 20, 20), "the Bliss symbol"));
        const Item dialog = P().WaitFor(All({OfClass("QDialog"), Titled("Bliss symbool")}), "the Bliss symbol's properties");
        ASSERT_TRUE(dialog);
        this->ExpectPointerFree("the double click on the symbol");
        ASSERT_TRUE(P().ClickOn(All({Titled("Bliss symbool"), WithText("Annuleren")}), "Annuleren"));
        P().WaitGone(Titled("Bliss symbool"), "the Bliss symbol's properties");
        this->ExpectPointerFree("closing the properties");
        this->CloseDrawing();
    }

    // Closed with Ctrl+W, the drawing window gives the sheet back with the
    // drawn cell selected: "Verwijder de selectie" empties that cell, not the
    // first one.
    void ClosingLeavesTheDrawnCellSelected()
    {
        const int sheet = DrawnSheet();
        ASSERT_NE(sheet, 0);
        const std::string title = "Vesk Color - Blad: " + std::to_string(sheet);
        const BladInstellingen layout = SavedSheet(this->editor_->File(sheet)).Layout();
        const int firstCell = SavedSheet(this->editor_->File(sheet)).Cell(0, 0).GetCount();
        const Item client = this->OpenDrawing(sheet, layout, 3, 1);
        ASSERT_TRUE(client);
        this->Tool(kRect);
        const Point a = DrawingPoint(client, -100, 100), b = DrawingPoint(client, 100, -100);
        D().Drag(a.x, a.y, b.x, b.y);
        this->ExpectPointerFree("drawing a rectangle");
        D().Key("ctrl+w");
        P().WaitGone(Titled(kDrawingTitle), "the drawing window");
        ASSERT_TRUE(WaitUntil([&] {
            return static_cast<bool>(P().Find(All({OfClass("QMdiSubWindow"), Titled(title), Flagged('a')})));
        })) << "the sheet does not come forward";
        MenuCommand(D(), P(), "Be&werken", kClearSelection);
        this->ExpectPointerFree("a command chosen from the menu bar");
        this->Save(sheet);

        SavedSheet saved(this->editor_->File(sheet));
        ASSERT_TRUE(saved.Opened());
        EXPECT_EQ(saved.Cell(3, 1).GetCount(), 0) << "the drawn cell is not the one the command emptied";
        EXPECT_EQ(saved.Cell(0, 0).GetCount(), firstCell) << "the first cell was emptied";
        EXPECT_EQ(saved.Cell(1, 1).GetCount(), 5) << "the cells drawn before keep their objects";
    }
};

using DrawingTools = DrawingCases<false>;
using DrawingToolsMaximised = DrawingCases<true>;

TEST_F(DrawingTools, EveryToolDrawsByDragAndTheSavedSheetHoldsTheShapes) { EveryToolDrawsByDrag(); }
TEST_F(DrawingTools, MoveSizeByHandleAndDeleteReachTheFile) { MoveSizeAndDelete(); }
TEST_F(DrawingTools, ClosingTheWindowLeavesTheDrawnCellSelected) { ClosingLeavesTheDrawnCellSelected(); }
TEST_F(DrawingTools, DoubleClickOnABlissSymbolOpensItsProperties) { DoubleClickOpensSymbolProperties(); }

TEST_F(DrawingToolsMaximised, EveryToolDrawsByDragAndTheSavedSheetHoldsTheShapes) { EveryToolDrawsByDrag(); }
TEST_F(DrawingToolsMaximised, MoveSizeByHandleAndDeleteReachTheFile) { MoveSizeAndDelete(); }
TEST_F(DrawingToolsMaximised, ClosingTheWindowLeavesTheDrawnCellSelected) { ClosingLeavesTheDrawnCellSelected(); }
TEST_F(DrawingToolsMaximised, DoubleClickOnABlissSymbolOpensItsProperties) { DoubleClickOpensSymbolProperties(); }

}  // namespace
