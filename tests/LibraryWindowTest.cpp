// Library sheets as a user meets them: picked in the main frame's library
// box, shown in their own window, a cell picked and dragged onto a sheet,
// which keeps it after "Opslaan"; the library file is never written.

#include <gtest/gtest.h>

#include <QApplication>
#include <QAbstractItemView>
#include <QComboBox>
#include <QCoreApplication>
#include <QImage>
#include <QTest>
#include <QWidget>
#include <fstream>
#include <iterator>
#include <map>

#include "editor/document/CDrawText.h"
#include "editor/document/CVeskDlib.h"
#include "editor/shell/CLibraryToolBar.h"
#include "editor/shell/EditorIds.h"
#include "editor/views/CVeskVlib.h"
#include "editor/views/SmallDialogTemplates.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Dialog.h"
#include "testing/EventLoopWait.h"
#include "testing/PointerInput.h"
#include "tests/E2eFixture.h"

using namespace vesk;
using namespace editor_ids;
using gfx::Point;

namespace {

std::string FileBytes(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class LibraryWindow : public E2eFixture {
protected:
    // A library sheet of 3 by 3 cells whose cell (1, 1) holds the text "Bal",
    // made from a new sheet, in a library folder of its own.
    void MakeLibrary()
    {
        OpenSet();
        ASSERT_TRUE(Command(ID_FILE_NEW));
        Activate(4);
        Click(4, 1, 1);
        runner_.OnDialog(IDD_TEKST, [](CDialog& d) {
            UserTypes(d, IDC_TEKST, CString("Bal"));
            UserClicks(d, IDOK);
        });
        ASSERT_TRUE(Command(ID_MENU_INSERT_TEXT));
        ASSERT_EQ(Sheet(4)->m_objects[1 + 16].GetCount(), 1);
        // Cell (2, 2) has only a colour and a function.
        Sheet(4)->m_kleur[2 + 2 * 16].m_crColour = 0x00FF00;
        Sheet(4)->m_vak[2 + 2 * 16].m_nType = 4;
        // The grid of the library, set as the layout page would.
        Sheet(4)->m_blad.columns = Sheet(4)->m_blad.rows = 3;
        std::filesystem::create_directories(folder_ / "bib");
        ASSERT_TRUE(Sheet(4)->SaveAsLibrary(ToStoredPath(folder_ / "bib" / "Dieren.ZVL")).ok());
        ASSERT_TRUE(Command(ID_FILE_SAVE));
        app_.Sheet().m_strLibraryFolder = ToStoredPath(folder_ / "bib") + "/";
        app_.FillLibraryCombo();
        app_.SetLibraryComboTitle();
    }
    // Picks the library in the main frame's box, as a user does.
    CVeskVlib* OpenFromCombo(const char* name)
    {
        CComboBox* combo = app_.m_pLibraryBar->Combo();
        const int index = combo->FindStringExact(-1, CString(name));
        EXPECT_GE(index, 0) << name << " is offered in the library box";
        combo->ShowDropDown(TRUE);
        Settle();
        combo->SetCurSel(combo->FindStringExact(-1, CString(name)));
        combo->ShowDropDown(FALSE);
        Settle();
        const auto& docs = app_.LibraryTemplate()->Documents();
        if (docs.empty())
            return nullptr;
        EXPECT_EQ(combo->GetLBText(combo->GetCurSel()), CString(name)) << "the box shows the library chosen";
        return dynamic_cast<CVeskVlib*>(docs.back()->GetFirstView());
    }
    // Sheet 2 active, with the library window beside it, both whole.
    void PlaceBesideSheet2(CVeskVlib* view)
    {
        Activate(2);
        app_.MainFrame()->MoveWindow(0, 0, 900, 600);
        ViewOf(2)->GetParentFrame()->MoveWindow(420, 0, 420, 480);
        view->GetParentFrame()->MoveWindow(0, 0, 410, 400);
        view->GetParentFrame()->ActivateFrame(SW_SHOW);
        Settle();
    }
    // A free cell of sheet 2 (-1: none). The sample's sheets are full, so
    // the sheet gets one more column first.
    int FreeCellOfSheet2()
    {
        Sheet(2)->m_blad.columns += 1;
        Sheet(2)->UpdateAllViews(nullptr);
        Settle();
        for (int r = 0; r < Sheet(2)->m_blad.UsedRows(); ++r)
            for (int c = 0; c < Sheet(2)->m_blad.columns; ++c)
                if (Sheet(2)->m_objects[c + 16 * r].IsEmpty() && Sheet(2)->m_vak[c + 16 * r].m_nType == 0)
                    return c + 16 * r;
        return -1;
    }
};

TEST_F(LibraryWindow, OpensFromTheLibraryBoxWithItsGeometry)
{
    MakeLibrary();
    CVeskVlib* view = OpenFromCombo("Dieren");
    ASSERT_NE(view, nullptr) << "the library sheet opens in the library view";
    CVeskDlib* lib = view->GetDocument();
    EXPECT_EQ(lib->m_nColumns, 3);
    EXPECT_EQ(lib->m_objects[1 + 16].GetCount(), 1);
    EXPECT_EQ(view->GetParentFrame()->GetWindowText().ToUtf8().rfind("Bibliotheek: ", 0), 0u);

    // Three columns of 213 units: the last unit of the sheet belongs to no cell.
    int column = -1, row = -1;
    view->CellAt({638, 10}, column, row);
    EXPECT_EQ(column, 2);
    EXPECT_EQ(row, 0);
    view->CellAt({639, 10}, column, row);
    EXPECT_EQ(column, -1);
    EXPECT_EQ(row, -1);
    view->CellAt({10, 479}, column, row);
    EXPECT_EQ(row, 2);
    view->CellAt({10, 480}, column, row);
    EXPECT_EQ(row, -1) << "3 rows of 160 units end at 480";

    // The picture: grid lines in black, the cell with its text, kept to look at.
    view->GetParentFrame()->MoveWindow(0, 0, 700, 560);
    const Point cell11 = view->LogicalToClient({320, 240});
    view->OnLButtonDown(MK_LBUTTON, cell11);
    view->Invalidate(FALSE);
    Settle();
    const QImage image = view->GetWidget()->grab().toImage();
    auto at = [&](int x, int y) {
        const Point p = view->LogicalToClient({x, y});
        return image.pixel(p.x, p.y) & 0xFFFFFF;
    };
    EXPECT_EQ(at(213, 80), 0u) << "grid line between columns 0 and 1";
    EXPECT_EQ(at(533, 80), 0xFFFFFFu) << "an empty cell is the white sheet";
    EXPECT_EQ(at(214, 240), 0u) << "the picked cell is framed with a wide pen";
    EXPECT_EQ(at(214, 80), 0xFFFFFFu) << "beside an unpicked cell only the thin grid line";
    EXPECT_EQ(image.pixel(image.width() - 2, image.height() - 2) & 0xFFFFFF, 0xC0C0C0u)
        << "around the sheet the background";
    std::filesystem::create_directories(VESK_ARTEFACT_DIR);
    // The whole main window, as the user sees it.
    app_.MainFrame()->GetWidget()->grab().toImage().save(
        QString::fromStdString(std::string(VESK_ARTEFACT_DIR) + "/library-view.png"), "PNG");
    view->OnLButtonUp(0, cell11);
}

// The box worked as a user works it, with the program's idle processing
// running (nothing calls the idle hook by hand): the title is out of the list
// while it is down and back, selected, when it closes without a choice; the
// library chosen with the keys or the pointer opens, the one open before closes.
TEST_F(LibraryWindow, TheBoxOpensTheLibraryChosenByKeysOrByThePointer)
{
    MakeLibrary();
    std::filesystem::copy_file(folder_ / "bib" / "Dieren.ZVL", folder_ / "bib" / "Zee.ZVL");
    app_.FillLibraryCombo();
    app_.SetLibraryComboTitle();
    CComboBox* box = app_.m_pLibraryBar->Combo();
    auto* combo = qobject_cast<QComboBox*>(box->GetWidget());
    ASSERT_NE(combo, nullptr);
    ASSERT_EQ(box->GetCount(), 3);
    const CString title("= Bibliotheek =");
    auto libraries = [&] {
        std::vector<std::string> names;
        for (CDocument* d : app_.LibraryTemplate()->Documents())
            names.push_back(std::filesystem::path(d->GetPathName().ToUtf8()).filename().string());
        return names;
    };
    // Only the event loop: idle work runs when the queue is empty, as in the program.
    app_.EnableIdleProcessing();
    auto until = [](const std::function<bool()>& done) { return vesk::test::ProcessEventsUntil(done); };
    auto down = [&] { return box->GetDroppedState() && box->FindStringExact(-1, title) < 0; };
    QWindow* window = combo->window()->windowHandle();
    combo->window()->activateWindow();
    ASSERT_TRUE(until([&] { return QApplication::activeWindow() == combo->window(); }));
    combo->setFocus(Qt::OtherFocusReason);

    // Alt+Down, then Escape: nothing chosen.
    QTest::keyClick(window, Qt::Key_Down, Qt::AltModifier);
    ASSERT_TRUE(until(down)) << "the title leaves the list while it is down";
    QTest::keyClick(window, Qt::Key_Escape);
    ASSERT_TRUE(until([&] { return !box->GetDroppedState() && box->GetCurSel() == 0; }));
    EXPECT_EQ(box->GetLBText(0), title);
    EXPECT_EQ(box->GetCount(), 3);
    EXPECT_TRUE(libraries().empty());

    // F4, End, Enter: the last library.
    QTest::keyClick(window, Qt::Key_F4);
    ASSERT_TRUE(until(down));
    QTest::keyClick(window, Qt::Key_End);
    QTest::keyClick(window, Qt::Key_Return);
    ASSERT_TRUE(until([&] { return !libraries().empty(); })) << "the chosen library opens when the list closes";
    EXPECT_EQ(libraries(), (std::vector<std::string>{"Zee.zvl"}));
    EXPECT_EQ(box->GetLBText(box->GetCurSel()), "Zee");
    EXPECT_EQ(app_.m_strChosenLibrary, "Zee");

    // The pointer: a click on the box drops the list, a click on "Dieren" chooses it.
    // The list must be fully up again first, or the click only closes it.
    ASSERT_TRUE(until([&] { return !box->GetDroppedState() && QApplication::activePopupWidget() == nullptr; }));
    {
        // A release later than the double-click interval after the press closes
        // the list again, as a long press does. The test's input runs the event
        // loop between the two, which on a busy machine can take that long; a
        // user's queued release is taken before any timer.
        const int interval = QApplication::doubleClickInterval();
        QApplication::setDoubleClickInterval(60'000);
        vesk::testing::Pointer(combo).Click(combo->rect().center());
        QApplication::setDoubleClickInterval(interval);
    }
    ASSERT_TRUE(until(down));
    QAbstractItemView* list = combo->view();
    const int row = combo->findText("Dieren");
    ASSERT_GE(row, 0);
    const QPoint item = list->visualRect(list->model()->index(row, 0)).center();
    vesk::testing::Pointer onList(list->viewport());
    onList.Move(item);
    onList.Click(item);
    ASSERT_TRUE(until([&] { return libraries() == std::vector<std::string>{"Dieren.zvl"}; }))
        << "the library open before is closed, the chosen one opened";
    EXPECT_FALSE(box->GetDroppedState());
    CVeskVlib* view = dynamic_cast<CVeskVlib*>(app_.LibraryTemplate()->Documents().front()->GetFirstView());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetDocument()->m_objects[1 + 16].GetCount(), 1) << "the library sheet's cell with its text";
}

// The same drag as a pointer makes it: press on the library's cell, moves
// and the release over a free cell of a sheet beside it, all delivered
// through the window; the cell lands there and the pointer is free again.
TEST_F(LibraryWindow, ACellDraggedByThePointerLandsInTheSheet)
{
    MakeLibrary();
    CVeskVlib* view = OpenFromCombo("Dieren");
    ASSERT_NE(view, nullptr);
    PlaceBesideSheet2(view);
    const int target = FreeCellOfSheet2();
    ASSERT_GE(target, 0);
    Point over = PointOf(ViewOf(2), target % 16, target / 16);
    ASSERT_GE(over.x, 0);
    ViewOf(2)->ClientToScreen(&over);
    view->ScreenToClient(&over);

    const Point down = view->LogicalToClient({320, 240});
    vesk::testing::Pointer mouse(view->GetWidget());
    mouse.Press({down.x, down.y});
    EXPECT_EQ(QWidget::mouseGrabber(), view->GetWidget());
    mouse.Move({over.x, over.y});
    EXPECT_TRUE(ViewOf(2)->IsCaretShown()) << "the grey marker shows over the sheet";
    mouse.Release({over.x, over.y});
    Settle();
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    EXPECT_FALSE(ViewOf(2)->IsCaretShown());
    ASSERT_EQ(Sheet(2)->m_objects[target].GetCount(), 1);
    auto* text = dynamic_cast<CDrawText*>(Sheet(2)->m_objects[target].GetHead());
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->m_captionText.ToUtf8(), "Bal");
}

// A library sheet the reader refuses, picked in the box: the user is told, no
// library window is left (not even an empty one) and no file in the library
// folder changes. The one open before it
// was closed for it, as for any other choice.
TEST_F(LibraryWindow, ALibrarySheetTheReaderRefusesIsToldAndLeavesNoWindow)
{
    MakeLibrary();
    const std::filesystem::path bib = folder_ / "bib";
    std::string cut = FileBytes(bib / "Dieren.ZVL");
    cut.resize(cut.size() / 2);
    const struct {
        const char* name;
        std::string bytes;
        const char* told;  // nullptr: the archive's own message
    } cases[] = {
        {"Geen", std::string("PK\x03\x04 geen blad", 15), "Dit bestand bevat geen geldige blad informatie."},
        {"Leeg", std::string(), nullptr},
        {"Kapot", cut, nullptr},
    };
    for (const auto& c : cases)
        std::ofstream(bib / (std::string(c.name) + ".ZVL"), std::ios::binary) << c.bytes;
    app_.FillLibraryCombo();
    app_.SetLibraryComboTitle();
    auto snapshot = [&] {
        std::map<std::string, std::string> files;
        for (const auto& e : std::filesystem::directory_iterator(bib))
            files[e.path().filename().string()] = FileBytes(e.path());
        return files;
    };
    const auto before = snapshot();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(OpenFromCombo("Dieren"), nullptr);
        const size_t shown = boxes_.count();
        EXPECT_EQ(OpenFromCombo(c.name), nullptr) << "no library window";
        EXPECT_TRUE(app_.LibraryTemplate()->Documents().empty()) << "the library open before was closed for it";
        ASSERT_EQ(boxes_.count(), shown + 1) << "told once";
        if (c.told) {
            EXPECT_EQ(boxes_.lastText().ToUtf8(), c.told);
        }
        EXPECT_FALSE(app_.Sheet().m_bLibrarySwitch);
        EXPECT_TRUE(app_.Sheet().m_bLoadSucceeded) << "later opens start afresh";
    }
    EXPECT_EQ(snapshot(), before) << "no file of the library folder changed";
    // A good library still opens afterwards.
    CVeskVlib* view = OpenFromCombo("Dieren");
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetDocument()->m_objects[1 + 16].GetCount(), 1);
}

// "Afdrukken..." in the library window prints the library sheet on one page.
TEST_F(LibraryWindow, PrintsTheLibrarySheetOnOnePage)
{
    MakeLibrary();
    CVeskVlib* view = OpenFromCombo("Dieren");
    ASSERT_NE(view, nullptr);
    const std::filesystem::path pdf = folder_ / "bibliotheek.pdf";
    UINT maxPage = 0;
    runner_.OnPrintDialog([&](CPrintInfo& info) {
        maxPage = info.GetMaxPage();
        info.m_strOutputPath = ToStoredPath(pdf);
        return IDOK;
    });
    const gfx::Size extent = view->GetDocument()->m_cellExt;
    ASSERT_TRUE(Enabled(ID_FILE_PRINT));
    ASSERT_TRUE(Command(ID_FILE_PRINT));
    EXPECT_EQ(maxPage, 1u);
    EXPECT_TRUE(std::filesystem::exists(pdf));
    EXPECT_GT(std::filesystem::file_size(pdf), 0u);
    EXPECT_EQ(view->GetDocument()->m_cellExt, extent) << "the screen scale comes back";
    EXPECT_TRUE(runner_.problems().empty());
}

// The grey background reaches the last column and row of the window also
// where the scale rounds them away: sizes at which a logical unit is not a
// whole number of pixels at the edge (column, row, or both).
TEST_F(LibraryWindow, TheBackgroundReachesEveryEdge)
{
    MakeLibrary();
    CVeskVlib* view = OpenFromCombo("Dieren");
    ASSERT_NE(view, nullptr);
    QWidget* widget = view->GetWidget();
    const QSize sizes[] = {{1190, 893}, {946, 709}, {803, 602}, {794, 595}};
    for (const QSize& size : sizes) {
        widget->resize(size);
        view->OnSize(0, size.width(), size.height());
        const QImage image = widget->grab().toImage();
        ASSERT_EQ(image.size(), size);
        int other = 0;
        for (int y = 0; y < size.height(); ++y)
            other += (image.pixel(size.width() - 1, y) & 0xFFFFFF) != 0xC0C0C0u;
        for (int x = 0; x < size.width(); ++x)
            other += (image.pixel(x, size.height() - 1) & 0xFFFFFF) != 0xC0C0C0u;
        EXPECT_EQ(other, 0) << size.width() << "x" << size.height();
    }
}

TEST_F(LibraryWindow, PickingPutsTheCellOnTheClipboardAndUnpicks)
{
    MakeLibrary();
    CVeskVlib* view = OpenFromCombo("Dieren");
    ASSERT_NE(view, nullptr);
    view->GetParentFrame()->MoveWindow(0, 0, 700, 560);
    Settle();
    EmptyClipboard();
    const Point cell11 = view->LogicalToClient({320, 240});
    view->OnLButtonDown(MK_LBUTTON, cell11);
    view->OnLButtonUp(0, cell11);
    EXPECT_TRUE(CVeskView::CanPaste()) << "a picked cell with objects is on the clipboard";
    EXPECT_EQ(view->m_nPickState, CVeskVlib::NothingPicked) << "the release ends the pick";

    // An empty cell is picked but offers nothing.
    EmptyClipboard();
    ASSERT_TRUE(view->GetDocument()->m_objects[1].IsEmpty());
    const Point cell10 = view->LogicalToClient({320, 80});
    view->OnLButtonDown(MK_LBUTTON, cell10);
    EXPECT_EQ(view->m_nPickState, CVeskVlib::Picked);
    EXPECT_FALSE(CVeskView::CanPaste());
    EXPECT_FALSE(Enabled(57634)) << "nothing worth copying";
    view->OnLButtonUp(0, cell10);

    // A cell with only a colour and a function goes along only with all data.
    ASSERT_TRUE(view->GetDocument()->m_objects[2 + 2 * 16].IsEmpty());
    const Point cell22 = view->LogicalToClient({533, 400});
    for (bool allData : {false, true}) {
        if (allData) {
            ASSERT_TRUE(Command(249));
            EXPECT_EQ(app_.MainFrame()->QueryCommandState(249).m_nCheck, 1);
        }
        EmptyClipboard();
        view->OnLButtonDown(MK_LBUTTON, cell22);
        EXPECT_EQ(Enabled(57634), allData);
        EXPECT_EQ(CVeskView::CanPaste(), allData);
        view->OnLButtonUp(0, cell22);
    }
    ASSERT_TRUE(Command(249));
}

// The cell dragged from the library lands in the sheet under the mouse and
// is saved with the set; the library file stays exactly as it was.
TEST_F(LibraryWindow, ACellDraggedOntoASheetIsSavedWithIt)
{
    MakeLibrary();
    const std::filesystem::path libFile = folder_ / "bib" / "Dieren.ZVL";
    const std::string before = FileBytes(libFile);
    CVeskVlib* view = OpenFromCombo("Dieren");
    ASSERT_NE(view, nullptr);
    PlaceBesideSheet2(view);
    CVeskView* sheet = ViewOf(2);
    const int target = FreeCellOfSheet2();
    ASSERT_GE(target, 0);
    Point over = PointOf(sheet, target % 16, target / 16);
    ASSERT_GE(over.x, 0);
    sheet->ClientToScreen(&over);
    view->ScreenToClient(&over);

    const Point down = view->LogicalToClient({320, 240});
    view->OnLButtonDown(MK_LBUTTON, down);
    view->OnMouseMove(MK_LBUTTON, over);
    EXPECT_TRUE(sheet->IsCaretShown()) << "the grey marker shows over the sheet";
    view->OnLButtonUp(0, over);
    EXPECT_FALSE(sheet->IsCaretShown());
    ASSERT_EQ(Sheet(2)->m_objects[target].GetCount(), 1);
    EXPECT_TRUE(Sheet(2)->IsModified());
    EXPECT_FALSE(view->GetDocument()->IsModified());

    Activate(2);
    ASSERT_TRUE(Command(ID_FILE_SAVE));
    ASSERT_TRUE(Command(ID_FILE_CLOSE));
    OpenSet(4);
    ASSERT_EQ(Sheet(2)->m_objects[target].GetCount(), 1);
    auto* text = dynamic_cast<CDrawText*>(Sheet(2)->m_objects[target].GetHead());
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->m_captionText.ToUtf8(), "Bal");
    EXPECT_EQ(FileBytes(libFile), before) << "a library sheet is never written";
}

}  // namespace
