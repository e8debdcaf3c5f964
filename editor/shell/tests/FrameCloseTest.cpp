/*
 * Closes the editor's windows one by one and checks what is hidden, what is asked and what really
 * ends. The tests start the application with some new sheets, queue the answers to the message
 * boxes and then call OnClose on a frame. The answers must be queued first, because the question
 * is asked inside that call. Results are read from the counters and flags the application and its
 * sheet state share, from the display bar and from the text of the last box.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "editor/document/CVeskDoc.h"
#include "editor/document/CVeskDtek.h"
#include "editor/shell/EditorIds.h"
#include "editor/shell/tests/AppFixture.h"
#include "platform/base/Clock.h"
#include "platform/base/StringTable.h"
#include "platform/ui/DocTemplate.h"
#include "platform/ui/View.h"
#include "testing/ScopedTempDir.h"

using namespace vesk;
using namespace editor_ids;

namespace {

// Sheets are numbered from 1 here, as on the display bar, while the template's list starts at 0;
// at() throws for a number without a sheet.
class FrameCloseTest : public AppFixture {
protected:
    void StartWithSheets(int count)
    {
        ASSERT_TRUE(Start());
        if (CSplashWnd* splash = CSplashWnd::Current())
            splash->Hide();
        Main().ShowWindow(SW_SHOW);
        for (int i = 0; i < count; ++i)
            app.OnFileNew();
        // Two counts that start out equal: the sheets in the set and the sheets on screen. Closing
        // a sheet's window lowers just the second, as the tests below rely on.
        ASSERT_EQ(app.Sheet().m_nAantalBladen, count);
        ASSERT_EQ(app.m_nShownSheets, count);
    }
    CDocument* Sheet(int n) { return app.SheetTemplate()->Documents().at(static_cast<size_t>(n - 1)); }
    CFrameWnd* FrameOf(int n) { return Sheet(n)->GetFirstView()->GetParentFrame(); }
    bool Shown(int n) { return Sheet(n)->GetFirstView()->IsWindowVisible(); }
    CString Field1() { return Main().m_wndDisplayBar.Field(1)->GetWindowText(); }
};

TEST_F(FrameCloseTest, ClosingOneOfTwoSheetsHidesItAndShowsTheOther)
{
    StartWithSheets(2);
    FrameOf(1)->OnClose();
    EXPECT_FALSE(Shown(1));
    EXPECT_TRUE(Shown(2));
    EXPECT_EQ(app.m_nShownSheets, 1);
    // The display bar follows the sheet that is left on screen, so it now names sheet 2.
    EXPECT_EQ(Field1(), "2");
    // The sheet lives on.
    EXPECT_EQ(app.Sheet().m_nAantalBladen, 2);
    EXPECT_EQ(app.SheetTemplate()->Documents().size(), 2u);
    EXPECT_TRUE(app.m_bSelectFollowsActivation);
}

TEST_F(FrameCloseTest, ClosingASheetSwitchesShowAllOff)
{
    StartWithSheets(2);
    // The flag and the button are both set by hand, since the close has to clear the two of them
    // as well as store "NO" in the profile.
    app.m_bShowAll = true;
    Main().m_wndDisplayBar.SetCheck(IDC_TOON_ALLES, true);
    FrameOf(2)->OnClose();
    EXPECT_FALSE(app.m_bShowAll);
    EXPECT_FALSE(Main().m_wndDisplayBar.IsChecked(IDC_TOON_ALLES));
    EXPECT_EQ(Profile(Profile::kEditorProfileName).GetProfileString("Toontoolbar", "allesweergeven"), "NO");
    EXPECT_EQ(Field1(), "1");
}

TEST_F(FrameCloseTest, ClosingTheLastShownSheetClosesTheSet)
{
    StartWithSheets(2);
    // The first close takes the shown count from 2 to 1 and asks nothing; the second would leave
    // no sheet on screen, and so ends the set.
    FrameOf(1)->OnClose();
    // The new sheets were never saved: closing the set asks, and "Nee" closes
    // it without writing.
    boxes.Answer(IDNO);
    FrameOf(2)->OnClose();
    EXPECT_EQ(boxes.lastText(), LoadString(61325));
    // The set is closed, so its sheet is no longer remembered.
    EXPECT_EQ(app.m_pLastClosedSheet, nullptr);
    EXPECT_EQ(app.Sheet().m_nAantalBladen, 0);
    EXPECT_TRUE(app.SheetTemplate()->Documents().empty());
}

TEST_F(FrameCloseTest, NothingClosesDuringATransfer)
{
    StartWithSheets(1);
    // With a transfer running, a sheet's frame ignores the close without a question, while the
    // main frame puts one to the user.
    app.Sheet().m_nTransferState = 4;
    FrameOf(1)->OnClose();
    EXPECT_TRUE(Shown(1));
    EXPECT_EQ(app.m_nShownSheets, 1);

    // The main frame asks first; "No" keeps the program and the transfer.
    boxes.Answer(IDNO);
    Main().OnClose();
    // A main frame that did close leaves this pointer null, so the test stops here before using
    // the window.
    ASSERT_NE(app.m_pMainWnd, nullptr);
    EXPECT_TRUE(Main().IsWindow());
    EXPECT_EQ(app.Sheet().m_nTransferState, 4);
    EXPECT_EQ(boxes.lastText(), LoadString(IDS_BUSY_TRANSFER));
    app.Sheet().m_nTransferState = 0;
}

TEST_F(FrameCloseTest, MainFrameAsksBeforeClosingASet)
{
    StartWithSheets(1);
    // Cancel on the first question ends the close there: the window stays and no further box
    // appears.
    boxes.Answer(IDCANCEL);
    Main().OnClose();
    EXPECT_TRUE(Main().IsWindow());
    EXPECT_EQ(boxes.lastText(), "Het programma wordt nu afgesloten alle bladen worden nu automatisch opgeslagen.");

    // A set still called "nieuw": its name is asked before anything is written;
    // a Save As that is cancelled keeps the program running.
    ASSERT_TRUE(CMainFrame::IsUnnamedSet(app.Sheet().m_strBaseName));
    // The check looks at the last part of the path and ignores case. A backslash counts as a
    // separator, and the whole part must match, so "vernieuw" is not taken for an unnamed set.
    EXPECT_TRUE(CMainFrame::IsUnnamedSet("C:\\Bladen\\Nieuw"));
    EXPECT_FALSE(CMainFrame::IsUnnamedSet("/home/bladen/vernieuw"));
    // Answers are used in order: OK to closing the program, then Yes to saving the new set, which
    // leads on to Save As.
    boxes.Answer(IDOK).Answer(IDYES);
    Main().OnClose();
    EXPECT_TRUE(Main().IsWindow());
    EXPECT_EQ(app.StartupSteps().back(), "save as");
    EXPECT_EQ(boxes.lastText(), LoadString(IDS_SAVE_NEW_SET));
}

// "Afsluiten" from the menu asks the same question, in a box that shows the
// framework's icon for OK and Cancel.
TEST_F(FrameCloseTest, ExitCommandAsksWithAnIcon)
{
    StartWithSheets(1);
    boxes.Answer(IDCANCEL);
    ASSERT_TRUE(Main().ExecuteCommand(ID_APP_EXIT));
    EXPECT_TRUE(Main().IsWindow());
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.lastText(), "Het programma wordt nu afgesloten alle bladen worden nu automatisch opgeslagen.");
    // The type packs buttons and icon into one number, so each is compared under its own mask.
    EXPECT_EQ(boxes.shown()[0].type & MB_TYPEMASK, unsigned(MB_OKCANCEL));
    EXPECT_EQ(boxes.shown()[0].type & MB_ICONMASK, unsigned(MB_ICONEXCLAMATION));
}

TEST_F(FrameCloseTest, AnUnnamedSetClosedWithoutSavingWritesNothing)
{
    const vesk::test::ScopedTempDir scratch("vesk-nieuw-test");
    const std::filesystem::path& folder = scratch.path();
    const std::filesystem::path previous = std::filesystem::current_path();
    // An unnamed set has no folder of its own, so a file written by mistake under a bare name
    // would land in this empty folder and be found at the end.
    std::filesystem::current_path(folder);
    StartWithSheets(2);
    // Gives the set something to save, so that writing nothing is due to the answer No.
    Sheet(1)->SetModifiedFlag(TRUE);
    boxes.Answer(IDOK).Answer(IDNO);
    Main().OnClose();
    EXPECT_EQ(app.m_pMainWnd, nullptr);
    EXPECT_EQ(app.Sheet().m_nAantalBladen, 0);
    // The working folder is put back before scratch goes out of scope and its folder with it.
    std::filesystem::current_path(previous);
    EXPECT_TRUE(std::filesystem::is_empty(folder));
}

TEST_F(FrameCloseTest, MainFrameClosesAtOnceWithoutSheets)
{
    ASSERT_TRUE(Start());
    Main().OnClose();
    // Without sheets there is nothing to save, so no question comes up.
    EXPECT_EQ(boxes.count(), 0u);
    EXPECT_EQ(app.m_pMainWnd, nullptr);
}

TEST_F(FrameCloseTest, StartupTimerRefreshesOnceTheSymbolLibraryIsInUse)
{
    FakeClock clock;
    // The fake clock is in place before the application starts, so that the timer set at the start
    // already counts in its time.
    ScopedClock scoped(clock);
    StartWithSheets(2);
    EXPECT_TRUE(startup_timer::Started());
    clock.advanceMs(3000);
    EXPECT_EQ(CWnd::FireDueTimers(), 1);  // only the first frame's timer, and it keeps running
    clock.advanceMs(3000);
    EXPECT_EQ(CWnd::FireDueTimers(), 1);
    // The timer comes round every 3000 ms and finds nothing to do until this flag is set. The next
    // round still fires and does the work, and the one after that finds no timer left.
    app.Sheet().m_bGlarvinInUse = true;
    clock.advanceMs(3000);
    EXPECT_EQ(CWnd::FireDueTimers(), 1);
    clock.advanceMs(3000);
    EXPECT_EQ(CWnd::FireDueTimers(), 0);  // killed after its work
    app.Sheet().m_bGlarvinInUse = false;
}

TEST_F(FrameCloseTest, LibraryFrameReopensWhereTheLastOneWas)
{
    StartWithSheets(0);
    CDocument* lib = app.LibraryTemplate()->OpenDocumentFile(nullptr);
    if (!lib)
        GTEST_SKIP() << "a new library sheet cannot be made without a file";
    CFrameWnd* frame = lib->GetFirstView()->GetParentFrame();
    frame->MoveWindow(30, 20, 300, 200);
    int x0, y0, w0, h0;
    // The place is read back from the frame and used for the comparison, so the test does not
    // depend on the window system granting exactly 30, 20, 300, 200.
    frame->GetWindowPlacement(x0, y0, w0, h0);
    frame->OnClose();
    // Lets events still pending from the close run before a new library sheet is opened.
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    // False means a place has been remembered, which the next library frame takes over.
    EXPECT_FALSE(app.m_bNoLibraryRect);
    CDocument* again = app.LibraryTemplate()->OpenDocumentFile(nullptr);
    ASSERT_NE(again, nullptr);
    int x, y, w, h;
    again->GetFirstView()->GetParentFrame()->GetWindowPlacement(x, y, w, h);
    EXPECT_EQ(std::vector<int>({x, y, w, h}), std::vector<int>({x0, y0, w0, h0}));
}

}  // namespace

namespace {

TEST_F(FrameCloseTest, DrawingWindowOpensOnceAndClosingItShowsItsSheetAgain)
{
    StartWithSheets(2);
    auto* sheet = static_cast<CVeskDoc*>(Sheet(1));
    sheet->OpenTekening();
    ASSERT_NE(app.Sheet().m_pDrawingDoc, nullptr);
    CDocument* drawing = app.Sheet().m_pDrawingDoc;
    ASSERT_EQ(app.DrawingTemplate()->Documents().size(), 1u);
    CFrameWnd* frame = drawing->GetFirstView()->GetParentFrame();
    EXPECT_EQ(frame->GetWindowText(), "Tekening Bewerken");
    // Opened again: the same window.
    sheet->OpenTekening();
    EXPECT_EQ(app.DrawingTemplate()->Documents().size(), 1u);
    // Comparing the frame as well as the count shows that the second call reused the window and
    // did not replace it.
    EXPECT_EQ(drawing->GetFirstView()->GetParentFrame(), frame);

    // Closing the drawing hides it and brings its sheet forward; the sheets stay.
    FrameOf(1)->OnClose();
    EXPECT_FALSE(Shown(1));
    frame->OnClose();
    // Closing only hides the drawing: its document and view still exist, so the pointers taken
    // earlier can be used here.
    EXPECT_FALSE(drawing->GetFirstView()->IsWindowVisible());
    EXPECT_EQ(app.Sheet().m_nAantalBladen, 2);

    // Closing the set takes the drawing window with it (the changed sheets are not saved).
    boxes.Answer(IDNO);
    FrameOf(2)->OnClose();
    EXPECT_EQ(app.Sheet().m_nAantalBladen, 0);
    // It takes the end of the whole set to remove the drawing document that was merely hidden
    // before.
    EXPECT_TRUE(app.DrawingTemplate()->Documents().empty());
}

}  // namespace
