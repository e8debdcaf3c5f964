// "Afdrukken..." and "Afdrukvoorbeeld" in the running editor on the sample
// set: through the menu's command routing to the print dialog, and from there
// to a PDF file whose pages are turned into pictures and probed.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <filesystem>
#include <string>

#include "editor/app/tests/SampleSetApp.h"
#include "editor/document/CVeskDoc.h"
#include "editor/views/CVeskView.h"
#include "platform/gfx/RasterSurface.h"
#include "platform/ui/DialogRunner.h"
#include "platform/ui/DocTemplate.h"
#include "platform/ui/View.h"
#include "testing/EventLoopWait.h"
#include "testing/PdfPages.h"

using namespace vesk;
using vesk::test::PdfPage;
using vesk::test::PdfPageCount;
using vesk::test::PdfPicture;
using vesk::test::Rgb;

namespace {

bool Near(const PdfPicture& page, int x, int y, Rgb want) { return vesk::test::Near(page.Pixel(x, y), want); }

// Runs the editor on the three-sheet sample set. A fatal failure in SetUp keeps the test body from
// running, so a machine without the PDF tools reports that one cause instead of a row of failed
// probes.
class PrintCommandTest : public SampleSetApp {
protected:
    PrintCommandTest() : SampleSetApp("vesk-print-command") {}
    void SetUp() override
    {
        ASSERT_TRUE(vesk::test::PdfToolsInstalled()) << "pdftoppm and pdfinfo (Debian poppler-utils) are needed";
        SampleSetApp::SetUp();
        // An ASSERT inside Start leaves only Start itself; the macro passes the failure on, so
        // that SetUp stops too.
        ASSERT_NO_FATAL_FAILURE(Start(sample.base(), Window::Placed, Idle::OnePass));
        ASSERT_EQ(app.Sheet().m_nAantalBladen, 3);
    }
    bool Execute(UINT id) { return app.MainFrame()->ExecuteCommand(id) != FALSE; }

    // The base class is constructed before this member, so folder can already be used here.
    std::filesystem::path pdf = folder / "klas.pdf";
    DialogRunner runner;
};

TEST_F(PrintCommandTest, AfdrukkenPrintsEverySheetOnItsOwnPageOfOnePdf)
{
    // The script stands in for the user at the print dialog: it checks what was proposed, changes
    // it, and its return value is the button pressed.
    runner.OnPrintDialog([&](CPrintInfo& info) {
        EXPECT_EQ(info.m_nMinPage, 1u);
        EXPECT_EQ(info.m_nMaxPage, 3u);
        EXPECT_TRUE(info.m_bSelectionAllowed);
        EXPECT_EQ(info.m_strOutputPath, CString::FromUtf8(sample.base()) + ".pdf") << "proposed beside the set";
        info.m_strOutputPath = CString::FromUtf8(pdf.string());
        return IDOK;
    });
    ASSERT_TRUE(Execute(ID_FILE_PRINT));
    EXPECT_TRUE(runner.problems().empty());
    EXPECT_TRUE(boxes.shown().empty());
    ASSERT_EQ(PdfPageCount(pdf), 3);

    // Sheet 1: 4 by 4 cells of 160 by 120 units with a band below; cell 0
    // pale yellow, cell 1 the red rectangle; its header says "Blad: 1".
    const PdfPicture one = PdfPage(pdf, 1);
    ASSERT_FALSE(one.IsNull());
    // The probes follow from the cell size: x 20 lies in the first column (0 to 160), x 240 is the
    // middle of the second (160 to 320), and x 800 is past the right edge at 4 * 160 = 640.
    EXPECT_TRUE(Near(one, 20, 20, Rgb{255, 255, 192})) << "cell 0";
    EXPECT_TRUE(Near(one, 240, 60, Rgb{230, 60, 60})) << "the red rectangle of cell 1";
    EXPECT_TRUE(Near(one, 800, 60, Rgb{255, 255, 255})) << "the page beside the sheet";
    // Sheet 2: 3 by 2 cells on its pale blue sheet colour.
    const PdfPicture two = PdfPage(pdf, 2);
    EXPECT_TRUE(Near(two, 600, 200, Rgb{240, 248, 255})) << "sheet 2's colour";
    // Cell numbers go up by 16 for each row, so cell 16 is the first cell of the second row; with
    // two rows, y 300 falls in the lower half of the sheet.
    EXPECT_TRUE(Near(two, 60, 300, Rgb{255, 255, 192})) << "sheet 2's cell 16";
    // Sheet 3: the display band on top.
    const PdfPicture three = PdfPage(pdf, 3);
    EXPECT_FALSE(Near(three, 20, 200, Rgb{255, 255, 255}));
    for (const PdfPicture* page : {&one, &two, &three}) {
        int header = 0;
        // The strip lies just below the sheet's 480 units. Only dark pixels count: black sums to
        // 0, while the red rectangle sums to 350 and pale yellow to 702.
        for (int y = 498; y < 522; ++y)
            for (int x = 0; x < 600; ++x) {
                const Rgb p = page->Pixel(x, y);
                header += p.r + p.g + p.b < 300;  // dark: the header's letters
            }
        EXPECT_GT(header, 100) << "each page has its header";
    }
    // The screen's scale is back on every sheet.
    for (CDocument* doc : app.SheetTemplate()->Documents())
        EXPECT_NE(dynamic_cast<CVeskDoc*>(doc)->m_windowExt, (gfx::Size{640, 480}));
}

TEST_F(PrintCommandTest, SelectionPrintsOnlyTheSheetInFrontAndCancelWritesNothing)
{
    app.OnNextSheet();
    // Bringing a frame to the front may finish only in the event loop.
    ASSERT_TRUE(vesk::test::ProcessEventsUntil([&] {
        CVeskView* front = app.PrintingView();
        // sheetNumber counts from 0, so 1 is sheet 2. The view and its document are tested first
        // because either may be null while the frames change places.
        return front && front->GetDocument() && front->GetDocument()->m_blad.sheetNumber == 1;
    })) << "sheet 2 did not come to the front";
    runner.OnPrintDialog([&](CPrintInfo& info) {
        info.m_bSelection = true;
        info.m_strOutputPath = CString::FromUtf8(pdf.string());
        return IDOK;
    });
    ASSERT_TRUE(Execute(ID_FILE_PRINT));
    ASSERT_EQ(PdfPageCount(pdf), 1);
    EXPECT_TRUE(Near(PdfPage(pdf, 1), 600, 200, Rgb{240, 248, 255})) << "sheet 2";

    const std::filesystem::path other = folder / "niet.pdf";
    runner.OnPrintDialog([&](CPrintInfo& info) {
        info.m_strOutputPath = CString::FromUtf8(other.string());
        return IDCANCEL;
    });
    // Cancelling still counts as a handled command, so the missing file is what shows that nothing
    // was printed.
    ASSERT_TRUE(Execute(ID_FILE_PRINT));
    EXPECT_FALSE(std::filesystem::exists(other));

    // A page range, twice.
    runner.OnPrintDialog([&](CPrintInfo& info) {
        // Sheets 2 and 3 in two copies make 4 pages. The path already holds the one-page PDF from
        // above, so the count also shows that the old file is replaced and not added to.
        info.m_nFromPage = 2;
        info.m_nToPage = 3;
        info.m_nCopies = 2;
        info.m_strOutputPath = CString::FromUtf8(pdf.string());
        return IDOK;
    });
    ASSERT_TRUE(Execute(ID_FILE_PRINT));
    EXPECT_EQ(PdfPageCount(pdf), 4);
    EXPECT_TRUE(runner.problems().empty());
}

TEST_F(PrintCommandTest, AFolderThatCannotBeWrittenIsReported)
{
    runner.OnPrintDialog([&](CPrintInfo& info) {
        info.m_strOutputPath = "/nonexistent-folder/klas.pdf";
        return IDOK;
    });
    // The command itself succeeds here as well; the failure is seen only in the single message
    // box, which must name the path.
    ASSERT_TRUE(Execute(ID_FILE_PRINT));
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_NE(boxes.shown()[0].text.Find("/nonexistent-folder/klas.pdf"), -1);
}

TEST_F(PrintCommandTest, AfdrukvoorbeeldShowsTheSheetInFrontAsItPrints)
{
    // The starting value of -1 makes the test fail if the preview script is never called.
    int pages = -1;
    gfx::COLORREF cell0 = 0;
    runner.OnPrintPreview([&](const std::vector<gfx::RasterSurface>& shown) {
        pages = static_cast<int>(shown.size());
        // Without a page, cell0 stays 0 and the colour check fails, instead of reading past an
        // empty vector.
        if (!shown.empty())
            cell0 = shown[0].getPixel(20, 20);
    });
    ASSERT_TRUE(Execute(ID_FILE_PRINT_PREVIEW));
    EXPECT_EQ(pages, 1);
    // The same point and colour as cell 0 of sheet 1 in the PDF test, so preview and print are
    // held to one result.
    EXPECT_EQ(cell0, gfx::RGB(255, 255, 192));
    EXPECT_TRUE(runner.problems().empty());
}

}  // namespace
