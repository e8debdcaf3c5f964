// Print jobs: the pages of a view kept in memory, and the same pages painted
// onto the system's print preview, where they must show as drawn.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPrintPreviewWidget>
#include <QPrinter>

#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/RasterSurface.h"
#include "platform/ui/PrintJob.h"
#include "platform/ui/View.h"
#include "platform/ui/WinApp.h"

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
    for (int i = 0; i < 20; ++i)
        QApplication::processEvents();
    const QImage shot = preview.grab().toImage();
    // The page fills most of the window; its top left quarter is the square.
    int red = 0, white = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) {
            const QRgb p = shot.pixel(x, y);
            red += qRed(p) > 200 && qGreen(p) < 60 && qBlue(p) < 60;
            white += qRed(p) > 240 && qGreen(p) > 240 && qBlue(p) > 240;
        }
    EXPECT_GT(red, 20000) << "the square shows on the page";
    EXPECT_GT(white, 50000) << "the rest of the page is white";
}

}  // namespace
}  // namespace vesk
