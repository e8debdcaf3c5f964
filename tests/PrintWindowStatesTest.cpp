// "Afdrukken..." and "Afdrukvoorbeeld" in every state of the active window,
// through the menu's command routing: offered while sheets are open, and
// printing (the print dialog's "Selectie") and previewing the sheet in front,
// also while its window is an icon. With the drawing window active it is the
// sheet the drawing belongs to; with a library window active, as an icon, no
// sheet is in front and the first sheet is the one.

#include <gtest/gtest.h>

#include <QMdiSubWindow>
#include <vector>

#include "editor/document/CVeskDtek.h"
#include "editor/shell/EditorIds.h"
#include "platform/gfx/RasterSurface.h"
#include "testing/EventLoopWait.h"
#include "testing/PdfPages.h"
#include "tests/E2eFixture.h"
#include "tests/SamplePrintedSheet.h"

using namespace vesk;
using namespace editor_ids;

namespace {

// The sample sheet on a page as the preview shows it.
int SampleSheetOn(const gfx::RasterSurface& page)
{
    return test::SampleSheetOn([&page](int x, int y) {
        const gfx::COLORREF c = page.getPixel(x, y);
        return test::Rgb{static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF), static_cast<int>((c >> 16) & 0xFF)};
    });
}

class PrintWindowStates : public E2eFixture {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(test::PdfToolsInstalled()) << "pdftoppm and pdfinfo (Debian poppler-utils) are needed";
        E2eFixture::SetUp();
        if (HasFatalFailure())
            return;
        OpenSet();
        // Sheet 2 in front: the first sheet would be printed by mistake.
        Activate(2);
        ASSERT_EQ(app_.MainFrame()->MDIGetActive(), ViewOf(2)->GetParentFrame());
    }
    static QMdiSubWindow* Sub(CFrameWnd* frame) { return qobject_cast<QMdiSubWindow*>(frame->GetWidget()); }
    // As the window's title-bar button does; the window stays the active one.
    void Minimise(CFrameWnd* frame)
    {
        Sub(frame)->showMinimized();
        ASSERT_TRUE(test::ProcessEventsUntil([&] { return Sub(frame)->isMinimized(); }));
        Settle();
        ASSERT_TRUE(frame->IsIconic());
        ASSERT_EQ(app_.MainFrame()->MDIGetActive(), frame) << "the icon is not the active window";
    }

    // The menu offers both; "Afdrukken..." with "Selectie" prints one page,
    // of that sheet; the preview shows that sheet. The drawing window in
    // sight greys "Afdrukken" as its own command.
    void ExpectPrintsSheet(int sheet, bool printOffered = true)
    {
        ASSERT_TRUE(Enabled(ID_FILE_PRINT_PREVIEW)) << "Afdrukvoorbeeld is greyed";
        if (!printOffered) {
            EXPECT_FALSE(Enabled(ID_FILE_PRINT)) << "Afdrukken is offered";
            ExpectPreviewsSheet(sheet);
            return;
        }
        ASSERT_TRUE(Enabled(ID_FILE_PRINT)) << "Afdrukken is greyed";
        const std::filesystem::path pdf = folder_ / "selectie.pdf";
        std::filesystem::remove(pdf);
        runner_.OnPrintDialog([&](CPrintInfo& info) {
            EXPECT_EQ(info.m_nMinPage, 1u);
            EXPECT_EQ(info.m_nMaxPage, 3u);
            EXPECT_TRUE(info.m_bSelectionAllowed);
            info.m_bSelection = true;
            info.m_strOutputPath = ToStoredPath(pdf);
            return IDOK;
        });
        ASSERT_TRUE(Command(ID_FILE_PRINT));
        ASSERT_EQ(test::PdfPageCount(pdf), 1);
        EXPECT_EQ(test::SampleSheetOn(test::PdfPage(pdf, 1)), sheet) << "the printed page";
        ExpectPreviewsSheet(sheet);
    }
    void ExpectPreviewsSheet(int sheet)
    {
        std::vector<int> previewed;
        runner_.OnPrintPreview([&](const std::vector<gfx::RasterSurface>& pages) {
            for (const gfx::RasterSurface& page : pages)
                previewed.push_back(SampleSheetOn(page));
        });
        ASSERT_TRUE(Command(ID_FILE_PRINT_PREVIEW));
        EXPECT_EQ(previewed, std::vector<int>{sheet}) << "the preview";
        EXPECT_TRUE(runner_.problems().empty()) << runner_.problems().front();
        EXPECT_TRUE(boxes_.shown().empty()) << boxes_.lastText().ToUtf8();
    }
};

TEST_F(PrintWindowStates, TheSheetInFrontInANormalWindow) { ExpectPrintsSheet(2); }

TEST_F(PrintWindowStates, TheSheetInFrontMaximised)
{
    CFrameWnd* frame = ViewOf(2)->GetParentFrame();
    app_.MainFrame()->MDIMaximize(frame);
    ASSERT_TRUE(test::ProcessEventsUntil([&] { return Sub(frame)->isMaximized(); }));
    Settle();
    ExpectPrintsSheet(2);
}

// Printing changes no cell: an icon's sheet prints as it did in sight.
TEST_F(PrintWindowStates, TheSheetInFrontMinimised)
{
    Minimise(ViewOf(2)->GetParentFrame());
    ExpectPrintsSheet(2);
}

TEST_F(PrintWindowStates, ALibraryWindowMinimisedInFront)
{
    const std::filesystem::path library = folder_ / "Dieren.ZVL";
    ASSERT_TRUE(Sheet(2)->SaveAsLibrary(ToStoredPath(library)).ok());
    app_.OpenLibrarySheet(ToStoredPath(library));
    Settle();
    ASSERT_EQ(app_.LibraryTemplate()->Documents().size(), 1u);
    CFrameWnd* frame = app_.LibraryTemplate()->Documents().front()->GetFirstView()->GetParentFrame();
    app_.MainFrame()->MDIActivate(frame);
    Settle();
    Minimise(frame);
    // Sheet 2 was in front before the library sheet.
    ExpectPrintsSheet(2);
}

// The drawing window edits a cell of sheet 3, and sheet 2 was in front after
// it opened: in every state of the drawing window its own sheet is the one.
enum class DrawingWindowState { Normal, Maximised, Minimised };

class PrintFromDrawingWindow : public PrintWindowStates, public ::testing::WithParamInterface<DrawingWindowState> {};

TEST_P(PrintFromDrawingWindow, TheSheetTheDrawingBelongsTo)
{
    Activate(3);
    Click(3, 1, 0);
    ASSERT_TRUE(Command(ID_TEKENING_BEWERKEN));
    CVeskDtek* drawing = app_.Sheet().m_pDrawingDoc;
    ASSERT_NE(drawing, nullptr);
    ASSERT_EQ(drawing->Owner(), Sheet(3));
    Activate(2);
    CFrameWnd* frame = drawing->GetFirstView()->GetParentFrame();
    app_.MainFrame()->MDIActivate(frame);
    Settle();
    ASSERT_EQ(app_.MainFrame()->MDIGetActive(), frame);
    switch (GetParam()) {
    case DrawingWindowState::Normal:
        break;
    case DrawingWindowState::Maximised:
        app_.MainFrame()->MDIMaximize(frame);
        ASSERT_TRUE(test::ProcessEventsUntil([&] { return Sub(frame)->isMaximized(); }));
        Settle();
        break;
    case DrawingWindowState::Minimised:
        Minimise(frame);
        break;
    }
    if (HasFatalFailure())
        return;
    ExpectPrintsSheet(3, GetParam() == DrawingWindowState::Minimised);
}

INSTANTIATE_TEST_SUITE_P(States, PrintFromDrawingWindow,
                         ::testing::Values(DrawingWindowState::Normal, DrawingWindowState::Maximised, DrawingWindowState::Minimised),
                         [](const ::testing::TestParamInfo<DrawingWindowState>& info) {
                             switch (info.param) {
                             case DrawingWindowState::Normal: return "Normal";
                             case DrawingWindowState::Maximised: return "Maximised";
                             case DrawingWindowState::Minimised: return "Minimised";
                             }
                             return "Unknown";
                         });

}  // namespace
