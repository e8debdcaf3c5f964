// Printing sheets: the scale arithmetic, the header text, and a sheet printed
// through the view's print hooks, probed on the page in memory and in the PDF
// file (turned into a picture by pdftoppm).
#include <cstdlib>
#include <filesystem>
#include <string>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <gtest/gtest.h>

#include "editor/document/CDrawRect.h"
#include "editor/document/CVeskDoc.h"
#include "editor/document/DrawObjHost.h"
#include "editor/document/SheetApp.h"
#include "editor/document/SheetDrawObjHost.h"
#include "editor/views/CVeskView.h"
#include "editor/views/SheetPrint.h"
#include "editor/views/SheetViewState.h"
#include "editor/views/tests/SheetColours.h"
#include "platform/base/MessageBox.h"
#include "platform/gfx/RasterSurface.h"
#include "platform/ui/PrintJob.h"
#include "platform/ui/View.h"
#include "platform/ui/WinApp.h"
#include "testing/EventLoopWait.h"
#include "testing/ScopedTempDir.h"

using vesk::CString;
using vesk::gfx::COLORREF;
using vesk::gfx::Size;

namespace {

TEST(SheetPrint, ScaleAndWindowExtentFollowThePageWidth)
{
    const struct {
        int right;
        int scale;
        Size extent;
    } rows[] = {
        {2480, 1, {640, 480}},   // A4 at 300 dpi
        {4960, 3, {213, 160}},   // A4 at 600 dpi
        {2559, 1, {640, 480}},
        {2560, 2, {320, 240}},
        {1240, 1, {640, 480}},   // narrower than 1280: scale 1, not a division by 0
        {0, 1, {640, 480}},
        {-5, 1, {640, 480}},
        {12800, 10, {64, 48}},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(sheet_print::SheetScale(r.right), r.scale) << r.right;
        EXPECT_EQ(sheet_print::SheetWindowExtent(r.right), r.extent) << r.right;
    }
}

TEST(SheetPrint, LibraryScaleFollowsThePageHeightButKeepsTheSheetOnThePage)
{
    const struct {
        int right, bottom;
        int scale;
        Size extent;
    } rows[] = {
        {12800, 6400, 5, {128, 96}},  // landscape: the height decides
        {2480, 3508, 1, {640, 480}},  // portrait A4 at 150 dpi: the width holds it back
        {9920, 14032, 7, {91, 68}},   // portrait A4 at 600 dpi
        {640, 480, 1, {640, 480}},    // smaller than 1280: scale 1
        {0, 0, 1, {640, 480}},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(sheet_print::LibraryScale(r.right, r.bottom), r.scale) << r.right << "x" << r.bottom;
        EXPECT_EQ(sheet_print::LibraryWindowExtent(r.right, r.bottom), r.extent) << r.right << "x" << r.bottom;
    }
}

TEST(SheetPrint, HeaderNamesTheSheetAndTheSetWithoutItsExtensionOnly)
{
    const struct {
        int number;
        const char* path;
        const char* want;
    } rows[] = {
        {3, "/home/juf/bladen/voorbeeld", "Blad: 3 - /home/juf/bladen/voorbeeld"},
        {1, "C:\\BLADEN\\SET.IDVESK", "Blad: 1 - C:\\BLADEN\\SET"},
        {12, "/home/juf/v1.2/klas", "Blad: 12 - /home/juf/v1.2/klas"},
        {2, "", "Blad: 2 - "},
    };
    for (const auto& r : rows)
        EXPECT_EQ(sheet_print::HeaderText(r.number, r.path), r.want) << r.path;
    EXPECT_FALSE(sheet_print::FooterText().IsEmpty());
}

class SheetPrintViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        vesk::EnsureUiApplication();
        app->m_nAantalBladen = 3;
        app->m_strBaseName = "/tmp/klas/bladen";
        doc.m_bAutoDelete = FALSE;
        view = new CVeskView;
        view->CreateView(nullptr, &doc);
        doc.m_windowExt = {1700, 1300};  // as a resized window left it
        doc.m_viewportExt = {640, 480};
        doc.m_blad.sheetNumber = 1;
        doc.m_blad.columns = 2;
        doc.m_blad.rows = 2;
        doc.m_blad.sheetColour = kGrey;
        doc.m_blad.gridColour = kBlack;
        doc.m_blad.gridWidth = 1;
        doc.m_kleur[1].m_crColour = kRed;
        // A green block in the middle of cell 16 (column 0, row 1).
        auto* rect = new CDrawRect(vesk::gfx::Rect{-100, 100, 100, -100});
        rect->m_logbrush.lbColor = kGreen;
        rect->m_bBrush = true;
        rect->m_bPen = false;
        doc.m_nCurCol = 0;
        doc.m_nCurRow = 1;
        doc.Add(rect);
        // Active with a selected cell: the selection frame must not print.
        view->OnActivateView(TRUE, view, nullptr);
    }
    void TearDown() override { view->DestroyWindow(); }

    // Dark pixels in a band of rows, as printed text leaves them.
    static int DarkIn(const vesk::gfx::RasterSurface& s, int top, int bottom)
    {
        int n = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = 0; x < 600; ++x)
                if (s.getPixel(x, y) == kBlack)
                    ++n;
        return n;
    }

    ScopedSheetApp app;
    ScopedSheetViewState state;
    SheetDrawObjHost host;
    ScopedDrawObjHost installHost{host};
    vesk::ScriptedMessageBoxes boxes;
    CVeskDoc doc;
    CVeskView* view = nullptr;
};

TEST_F(SheetPrintViewTest, APagePrintsTheSheetPixelForPixelWithHeaderAndFooterAndRestoresTheExtent)
{
    vesk::CPrintJob job;
    view->PrintSheet(job);
    ASSERT_EQ(job.PageCount(), 1);
    const vesk::gfx::RasterSurface& page = job.KeptPages().front();
    ASSERT_EQ(page.width(), 1240);  // A4 at 150 dpi: the sheet prints at scale 1
    const struct {
        int x, y;
        COLORREF want;
        const char* what;
    } probes[] = {
        {100, 100, kGrey, "cell 0 in the sheet colour"},
        {420, 100, kRed, "cell 1 in its own colour"},
        {160, 360, kGreen, "the drawn block in cell 16"},
        {40, 260, kGrey, "cell 16 around the block"},
        {320, 100, kBlack, "grid between the columns"},
        {100, 240, kBlack, "grid between the rows"},
        {0, 300, kBlack, "grid: left edge"},
        {5, 245, kGrey, "no selection frame on the selected cell"},
        {700, 100, kWhite, "the page beside the sheet"},
        {300, 1000, kWhite, "the page below the texts"},
    };
    for (const auto& p : probes)
        EXPECT_EQ(page.getPixel(p.x, p.y), p.want) << p.what << " at " << p.x << "," << p.y;
    EXPECT_GT(DarkIn(page, 498, 522), 100) << "header line at 500";
    EXPECT_GT(DarkIn(page, 528, 552), 100) << "footer line at 530";
    EXPECT_EQ(DarkIn(page, 482, 496), 0);
    EXPECT_EQ(doc.m_windowExt, (Size{1700, 1300})) << "the screen's extent is back";
    EXPECT_EQ(doc.m_nSelectionState, 1);
}

TEST_F(SheetPrintViewTest, CaptionsAndCornerMarksPrintWhenSwitchedOn)
{
    doc.m_vak[1].m_nType = ToRaw(CellType::SheetReference);
    doc.m_vak[1].m_nValue = 2;
    app->m_bCornerMarks = true;
    app->m_bCellInfo = true;
    vesk::CPrintJob job;
    view->PrintSheet(job);
    ASSERT_EQ(job.PageCount(), 1);
    const vesk::gfx::RasterSurface& page = job.KeptPages().front();
    // Cell 1 spans x 320..640, y 0..240: its folded corner is in the top right.
    EXPECT_EQ(page.getPixel(632, 8), kGrey) << "corner mark: the sheet colour";
    EXPECT_EQ(page.getPixel(600, 50), kRed);
    int caption = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 330; x < 600; ++x)
            if (page.getPixel(x, y) != kRed && page.getPixel(x, y) != kGrey && page.getPixel(x, y) != kBlack)
                ++caption;
    EXPECT_GT(caption, 50) << "the cell's caption";
}

// The first page of a PDF file as a picture at 150 dpi.
QImage PdfPage(const std::filesystem::path& pdf, int page = 1)
{
    const std::filesystem::path png = pdf.parent_path() / ("pagina-" + std::to_string(page));
    std::filesystem::remove(png.string() + ".png");
    const std::string cmd = "pdftoppm -r 150 -png -singlefile -f " + std::to_string(page) + " -l " + std::to_string(page) +
                            " '" + pdf.string() + "' '" + png.string() + "'";
    EXPECT_EQ(std::system(cmd.c_str()), 0) << "pdftoppm (Debian poppler-utils) is needed";
    return QImage(QString::fromStdString(png.string() + ".png"));
}

TEST_F(SheetPrintViewTest, ThePdfFileShowsTheSheetInColour)
{
    const vesk::test::ScopedTempDir scratch("vesk-print-view");
    const std::filesystem::path pdf = scratch / "blad.pdf";
    vesk::CPrintInfo info;
    info.m_strOutputPath = CString::FromUtf8(pdf.string());
    ASSERT_TRUE(view->DoPrint(info));
    const QImage page = PdfPage(pdf);
    ASSERT_FALSE(page.isNull());
    EXPECT_EQ(page.width(), 1240);
    auto near = [&page](int x, int y, QRgb want) {
        const QRgb p = page.pixel(x, y);
        return std::abs(qRed(p) - qRed(want)) < 8 && std::abs(qGreen(p) - qGreen(want)) < 8 &&
               std::abs(qBlue(p) - qBlue(want)) < 8;
    };
    EXPECT_TRUE(near(100, 100, qRgb(192, 192, 192))) << "sheet colour";
    EXPECT_TRUE(near(420, 100, qRgb(255, 0, 0))) << "cell colour";
    EXPECT_TRUE(near(160, 360, qRgb(0, 255, 0))) << "drawn block";
    // A one-pixel line may be spread over its neighbours by the PDF's scaling.
    int darkest = 255;
    for (int x = 317; x <= 323; ++x)
        darkest = std::min(darkest, qGray(page.pixel(x, 100)));
    EXPECT_LT(darkest, 128) << "grid between the columns";
    EXPECT_TRUE(near(700, 100, qRgb(255, 255, 255))) << "page";
    int header = 0;
    for (int y = 498; y < 522; ++y)
        for (int x = 0; x < 600; ++x)
            header += qGray(page.pixel(x, y)) < 100;
    EXPECT_GT(header, 100) << "the header's text";
}

TEST_F(SheetPrintViewTest, AFileThatCannotBeWrittenFailsAndLeavesTheExtent)
{
    vesk::CPrintInfo info;
    info.m_strOutputPath = "/nonexistent-folder/blad.pdf";
    EXPECT_FALSE(view->DoPrint(info));
    EXPECT_EQ(doc.m_windowExt, (Size{1700, 1300}));
}

}  // namespace

namespace {

// On a printer with margins the sheet starts at the printable area's corner,
// a margin away from the paper's edges, at the same scale as on paper without
// margins: the page's drawing rectangle is the printable area.
TEST_F(SheetPrintViewTest, OnAPrinterWithMarginsTheSheetStartsAtThePrintableArea)
{
    QPrinter printer(QPrinter::HighResolution);
    vesk::PreparePrinter(printer);
    printer.setPageSize(QPageSize(QPageSize::Letter));
    ASSERT_TRUE(printer.setPageMargins(QMarginsF(0.5, 0.5, 0.5, 0.5), QPageLayout::Inch));
    vesk::gfx::Size page;
    QPrintPreviewWidget preview(&printer);
    QObject::connect(&preview, &QPrintPreviewWidget::paintRequested, [&](QPrinter* target) {
        QPainter painter;
        ASSERT_TRUE(painter.begin(target));
        vesk::CPrintJob job(*target, painter);
        page = job.PageSize();
        view->PrintSheet(job);
        painter.end();
    });
    preview.resize(600, 800);
    preview.show();
    // The preview draws and places its page in later turns of the event loop.
    QRect paper, cell;
    auto look = [&] {
        const QImage shot = preview.grab().toImage();
        paper = cell = QRect();
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x) {
                const QColor c(shot.pixel(x, y));
                const bool white = c.red() > 240 && c.green() > 240 && c.blue() > 240;
                const bool red = c.red() > 200 && c.green() < 60 && c.blue() < 60;
                if (white || red)
                    paper |= QRect(x, y, 1, 1);
                if (red)
                    cell |= QRect(x, y, 1, 1);
            }
        return paper.width() > 200 && !cell.isEmpty();
    };
    vesk::test::ProcessEventsUntil(look);
    EXPECT_EQ(page, (Size{1125, 1500})) << "letter paper less half an inch each side at 150 dpi";
    ASSERT_GT(paper.width(), 200);
    ASSERT_FALSE(cell.isEmpty());
    // Letter paper is 1275 pixels wide at 150 dpi. The red cell 1 is the
    // sheet's top right quarter, 320 by 240 pixels from (320, 0) of the page,
    // which starts 75 pixels in from the paper's edges.
    const double scale = paper.width() / 1275.0;
    EXPECT_NEAR((cell.left() - paper.left()) / scale, 75 + 320, 8);
    EXPECT_NEAR((cell.top() - paper.top()) / scale, 75, 8);
    EXPECT_NEAR(cell.width() / scale, 320, 10);
    EXPECT_NEAR(cell.height() / scale, 240, 10);
    EXPECT_EQ(doc.m_windowExt, (Size{1700, 1300})) << "the screen's extent is back";
}

}  // namespace
