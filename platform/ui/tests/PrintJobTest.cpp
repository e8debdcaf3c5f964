// Print jobs: the pages of a view kept in memory, and the same pages painted
// onto the system's print preview, where they must show as drawn.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <filesystem>
#include <fstream>

#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/RasterSurface.h"
#include "platform/ui/PrintJob.h"
#include "platform/ui/View.h"
#include "platform/ui/WinApp.h"
#include "testing/EventLoopWait.h"
#include "testing/ScopedTempDir.h"

namespace vesk {
namespace {

// A red square of 600 by 600 pixels in the top left corner of every page.
class SquareView : public CView {
public:
    void OnPrint(CDC* dc, CPrintInfo* info) override
    {
        ++printed;
        dc->FillSolidRect({0, 0, 600, 600}, gfx::RGB(255, 0, 0));
    }
    int printed = 0;
};

TEST(PrintJob, PagesOfAViewAreKeptAtPrintResolution)
{
    EnsureUiApplication();
    SquareView view;
    CPrintInfo info;
    info.SetMaxPage(2);
    info.m_nToPage = 2;
    info.m_nCopies = 2;
    CPrintJob job;
    view.PrintPages(info, job);
    ASSERT_EQ(job.PageCount(), 4);
    EXPECT_EQ(view.printed, 4);
    const gfx::RasterSurface& page = job.KeptPages().back();
    EXPECT_EQ(page.width(), 1240);
    EXPECT_EQ(page.height(), 1754);
    EXPECT_EQ(page.getPixel(10, 10), gfx::RGB(255, 0, 0));
    EXPECT_EQ(page.getPixel(700, 10), gfx::RGB(255, 255, 255));
}

TEST(PrintJob, APreviewShowsThePageAsDrawn)
{
    EnsureUiApplication();
    SquareView view;
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setFullPage(true);
    QPrintPreviewWidget preview(&printer);
    QObject::connect(&preview, &QPrintPreviewWidget::paintRequested, [&view](QPrinter* target) {
        QPainter painter;
        ASSERT_TRUE(painter.begin(target));
        CPrintJob job(*target, painter);
        CPrintInfo info;
        info.SetMaxPage(1);
        info.m_nToPage = 1;
        view.PrintPages(info, job);
        painter.end();
    });
    preview.resize(600, 800);
    preview.show();
    // The page fills most of the window; its top left quarter is the square.
    int red = 0, white = 0;
    auto look = [&] {
        const QImage shot = preview.grab().toImage();
        red = white = 0;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x) {
                const QRgb p = shot.pixel(x, y);
                red += qRed(p) > 200 && qGreen(p) < 60 && qBlue(p) < 60;
                white += qRed(p) > 240 && qGreen(p) > 240 && qBlue(p) > 240;
            }
        return red > 20000 && white > 50000;
    };
    // The preview draws and places its page in later turns of the event loop.
    vesk::test::ProcessEventsUntil(look);
    EXPECT_GT(red, 20000) << "the square shows on the page";
    EXPECT_GT(white, 50000) << "the rest of the page is white";
}

// A printer's own margins: the page that a view draws is the printable area,
// whose top left corner lies a margin away from the paper's, so nothing is
// cut off at the top and the left.
TEST(PrintJob, APrinterDrawsThePageWithinItsMargins)
{
    EnsureUiApplication();
    QPrinter printer(QPrinter::HighResolution);
    PreparePrinter(printer);
    EXPECT_FALSE(printer.fullPage());
    // What a printer's driver reports: letter paper with half an inch it cannot print.
    printer.setPageSize(QPageSize(QPageSize::Letter));
    ASSERT_TRUE(printer.setPageMargins(QMarginsF(0.5, 0.5, 0.5, 0.5), QPageLayout::Inch));
    SquareView view;
    gfx::Size page;
    QPrintPreviewWidget preview(&printer);
    QObject::connect(&preview, &QPrintPreviewWidget::paintRequested, [&](QPrinter* target) {
        QPainter painter;
        ASSERT_TRUE(painter.begin(target));
        CPrintJob job(*target, painter);
        page = job.PageSize();
        CPrintInfo info;
        info.SetMaxPage(1);
        info.m_nToPage = 1;
        view.PrintPages(info, job);
        painter.end();
    });
    preview.resize(600, 800);
    preview.show();
    // Where the paper and the square are in the preview, once it shows them.
    QRect paper, square;
    auto look = [&] {
        const QImage shot = preview.grab().toImage();
        paper = square = QRect();
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x) {
                const QRgb p = shot.pixel(x, y);
                const bool red = qRed(p) > 200 && qGreen(p) < 60 && qBlue(p) < 60;
                const bool white = qRed(p) > 240 && qGreen(p) > 240 && qBlue(p) > 240;
                if (red || white)
                    paper |= QRect(x, y, 1, 1);
                if (red)
                    square |= QRect(x, y, 1, 1);
            }
        return paper.width() > 200 && !square.isEmpty();
    };
    vesk::test::ProcessEventsUntil(look);
    // 8.5 by 11 inches less half an inch each side, at 150 pixels an inch.
    EXPECT_EQ(page, (gfx::Size{1125, 1500}));
    ASSERT_GT(paper.width(), 200);
    ASSERT_FALSE(square.isEmpty());
    // On paper 1275 pixels wide the square starts 75 pixels in and is 600 wide.
    const double scale = paper.width() / 1275.0;
    EXPECT_NEAR((square.left() - paper.left()) / scale, 75, 8);
    EXPECT_NEAR((square.top() - paper.top()) / scale, 75, 8);
    EXPECT_NEAR(square.width() / scale, 600, 10);
}

}  // namespace
}  // namespace vesk

namespace vesk {
namespace {

TEST(PrintJob, APrinterThatIsNotThereIsSaidAndNothingPrints)
{
    EnsureUiApplication();
    CPrintInfo info;
    info.m_strPrinterName = "Bestaat-niet";
    CPrintJob job(info);
    EXPECT_FALSE(job.IsOpen());
    EXPECT_EQ(job.Error(), "De printer \"Bestaat-niet\" is niet gevonden.");
    EXPECT_FALSE(job.Close());
}

TEST(PrintJob, APdfFileReplacesAnOlderOneOnlyWhenComplete)
{
    EnsureUiApplication();
    const vesk::test::ScopedTempDir scratch("vesk-print-job");
    const std::filesystem::path& dir = scratch.path();
    const std::filesystem::path pdf = dir / "bladen.pdf";
    { std::ofstream(pdf) << "oud"; }
    CPrintInfo info;
    info.m_strOutputPath = CString::FromUtf8(pdf.string());
    SquareView view;
    {
        CPrintJob job(info);
        ASSERT_TRUE(job.IsOpen());
        info.SetMaxPage(1);
        info.m_nToPage = 1;
        view.PrintPages(info, job);
        // Until the job is closed the old file stays.
        std::ifstream old(pdf);
        std::string text;
        old >> text;
        EXPECT_EQ(text, "oud");
        ASSERT_TRUE(job.Close());
    }
    std::ifstream in(pdf, std::ios::binary);
    std::string head(4, '\0');
    in.read(head.data(), 4);
    EXPECT_EQ(head, "%PDF");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1) << "nothing else left";
}

}  // namespace
}  // namespace vesk
