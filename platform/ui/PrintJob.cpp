#include "platform/ui/PrintJob.h"

#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <filesystem>
#include <optional>

#include "platform/base/FileSystem.h"
#include "platform/base/MessageBox.h"
#include "platform/gfx/RasterSurface.h"
#include "platform/ui/DialogRunner.h"
#include "platform/ui/PrintSystem.h"
#include "platform/ui/View.h"
#include "platform/ui/WidgetText.h"
#include "platform/ui/WinApp.h"
#include "platform/ui/Wnd.h"

namespace vesk {

namespace {
// A4 at kPrintDpi: 210 by 297 mm.
constexpr gfx::Size kA4Pixels{1240, 1754};

// A copy with opaque pixels: a preview keeps the picture after the page's
// surface is reused, and plays it back through paths that honour alpha,
// which the surface leaves at 0.
QImage ToImage(const gfx::RasterSurface& page)
{
    QImage image(page.width(), page.height(), QImage::Format_RGB32);
    for (int y = 0; y < page.height(); ++y) {
        const std::uint32_t* from = page.row(y);
        auto* to = reinterpret_cast<std::uint32_t*>(image.scanLine(y));
        for (int x = 0; x < page.width(); ++x)
            to[x] = from[x] | 0xFF000000u;
    }
    return image;
}
}  // namespace

struct CPrintJob::Impl {
    // A PDF file: written into memory, then saved beside the target and
    // renamed over it, so a failed job leaves an older file as it was.
    std::filesystem::path pdfPath;
    QBuffer pdfBytes;
    std::unique_ptr<QPdfWriter> pdf;
    QPagedPaintDevice* device = nullptr;
    QPainter ownPainter;
    QPainter* painter = nullptr;
    // A printer's queue, which gets the PDF document.
    CString printerName;
    // A memory job.
    bool keep = false;
    gfx::Size keptPage = kA4Pixels;
    std::vector<gfx::RasterSurface> kept;

    // Pages written as PDF into memory, on the paper given.
    void OpenPdf(const QPageLayout& layout)
    {
        pdfBytes.open(QIODevice::WriteOnly);
        pdf = std::make_unique<QPdfWriter>(&pdfBytes);
        pdf->setResolution(kPrintDpi);
        pdf->setPageLayout(layout);
        pdf->setCreator(QStringLiteral("Vesk Color"));
        pdf->setTitle(QStringLiteral("Vesk Color"));
        device = pdf.get();
    }
};

CPrintJob::CPrintJob(const CPrintInfo& info) : impl_(std::make_unique<Impl>())
{
    if (!info.m_strPrinterName.IsEmpty()) {
        if (!PrinterKnown(info.m_strPrinterName)) {
            error_ = CString::FromUtf8("De printer \"") + info.m_strPrinterName + CString::FromUtf8("\" is niet gevonden.");
            return;
        }
        // The printer's paper and margins, but the pages go into a PDF
        // document that is sent to the queue from here: the toolkit's own
        // engine would not say whether the queue took the job.
        QPrinter printer(QPrinter::HighResolution);
        printer.setPrinterName(ToQt(info.m_strPrinterName));
        PreparePrinter(printer);
        impl_->printerName = info.m_strPrinterName;
        impl_->OpenPdf(printer.pageLayout());
    } else {
        if (info.m_strOutputPath.IsEmpty()) {
            error_ = CString::FromUtf8("Er is geen bestand gekozen om naar af te drukken.");
            return;
        }
        impl_->pdfPath = std::filesystem::path(info.m_strOutputPath.ToUtf8());
        impl_->OpenPdf(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    }
    if (!impl_->ownPainter.begin(impl_->device)) {
        error_ = CString::FromUtf8("Het afdrukken kon niet worden gestart.");
        impl_->device = nullptr;
        return;
    }
    impl_->painter = &impl_->ownPainter;
}

CPrintJob::CPrintJob(QPagedPaintDevice& device, QPainter& painter) : impl_(std::make_unique<Impl>())
{
    impl_->device = &device;
    impl_->painter = &painter;
}

CPrintJob::CPrintJob() : impl_(std::make_unique<Impl>()) { impl_->keep = true; }

CPrintJob::CPrintJob(gfx::Size page) : CPrintJob() { impl_->keptPage = page; }

CPrintJob::~CPrintJob()
{
    if (impl_->ownPainter.isActive())
        impl_->ownPainter.end();
}

bool CPrintJob::IsOpen() const { return impl_->keep || impl_->painter != nullptr; }

gfx::Size CPrintJob::PageSize() const
{
    if (!impl_->device)
        return impl_->keptPage;
    // A printer draws from its printable area on, as the printer's device
    // context of the sheets' own platform did; a PDF file has no margins.
    const QRect area = impl_->device->pageLayout().paintRectPixels(kPrintDpi);
    if (area.width() <= 0 || area.height() <= 0)
        return kA4Pixels;
    return {area.width(), area.height()};
}

void PreparePrinter(QPrinter& printer)
{
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setFullPage(false);
}

void CPrintJob::AddPage(const gfx::RasterSurface& page)
{
    if (impl_->keep) {
        impl_->kept.push_back(page);
        ++pages_;
        return;
    }
    if (!impl_->painter)
        return;
    if (pages_ > 0)
        impl_->device->newPage();
    // The whole page, whatever the device's own resolution.
    const QRect target = impl_->painter->viewport();
    impl_->painter->drawImage(target, ToImage(page));
    ++pages_;
}

const std::vector<gfx::RasterSurface>& CPrintJob::KeptPages() const { return impl_->kept; }

bool CPrintJob::Close()
{
    if (impl_->keep)
        return true;
    if (!impl_->painter)
        return false;
    if (impl_->painter != &impl_->ownPainter) {
        impl_->painter = nullptr;
        return true;
    }
    const bool ended = impl_->ownPainter.end();
    impl_->painter = nullptr;
    if (!ended) {
        error_ = CString::FromUtf8("Het afdrukken is mislukt.");
        return false;
    }
    if (impl_->pdf) {
        impl_->pdf.reset();
        const QByteArray& bytes = impl_->pdfBytes.data();
        const std::string_view document(bytes.constData(), static_cast<size_t>(bytes.size()));
        if (!impl_->printerName.IsEmpty()) {
            const QueueAnswer answer = SubmitPdfJob(impl_->printerName, CString::FromUtf8("Vesk Color"), document);
            (answer.sent ? notice_ : error_) = answer.message;
            return answer.sent;
        }
        if (!WriteFileAtomic(impl_->pdfPath, document)) {
            error_ = CString::FromUtf8("Kan niet schrijven naar ") + CString::FromUtf8(impl_->pdfPath.string());
            return false;
        }
    }
    return true;
}

bool CloseAndTell(CPrintJob& job)
{
    if (!job.Close()) {
        AfxMessageBox(job.Error(), MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    if (!job.Notice().IsEmpty())
        AfxMessageBox(job.Notice(), MB_OK | MB_ICONINFORMATION);
    return true;
}

namespace {
class PdfEntryChooser : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && !done_) {
            done_ = true;
            if (auto* queues = watched->findChild<QComboBox*>(QStringLiteral("printers")); queues && queues->count() > 0)
                queues->setCurrentIndex(queues->count() - 1);
        }
        return false;
    }

private:
    bool done_ = false;
};
}  // namespace

CString ProposedPrinter(const CPrintInfo& info)
{
    if (!info.m_strPrinterName.IsEmpty())
        return info.m_strPrinterName;
    return DefaultPrinterName();
}

BOOL RunPrintDialog(CPrintInfo& info, CWnd* parent)
{
    if (DialogRunner* runner = DialogRunner::Active()) {
        ModalLoopScope modal;
        return runner->RunPrintDialog(info) == IDOK;
    }
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(QPageSize(QPageSize::A4));
    // The printer chosen before, else the system's default queue, else the
    // PDF file. The file is named first, whichever is proposed: a printer
    // named after it keeps it for the dialog's file field, which would
    // otherwise propose the toolkit's own name.
    const CString proposed = ProposedPrinter(info);
    if (!info.m_strOutputPath.IsEmpty())
        printer.setOutputFileName(ToQt(info.m_strOutputPath));
    if (!proposed.IsEmpty())
        printer.setPrinterName(ToQt(proposed));
    // The toolkit's dialog shows the first queue even for a PDF file; its
    // list ends with the file entry, added as the dialog shows.
    PdfEntryChooser chooser;
    // Over the modal window it was asked from (a print preview), else the caller's.
    QWidget* owner = QApplication::activeModalWidget();
    if (!owner && parent)
        owner = parent->GetWidget();
    QPrintDialog dlg(&printer, owner);
    if (proposed.IsEmpty())
        dlg.installEventFilter(&chooser);
    dlg.setWindowTitle(QStringLiteral("Afdrukken"));
    QAbstractPrintDialog::PrintDialogOptions options = QAbstractPrintDialog::PrintPageRange | QAbstractPrintDialog::PrintToFile |
                                                       QAbstractPrintDialog::PrintShowPageSize;
    if (info.m_bSelectionAllowed)
        options |= QAbstractPrintDialog::PrintSelection;
    dlg.setOptions(options);
    dlg.setMinMax(static_cast<int>(info.m_nMinPage), static_cast<int>(std::min<UINT>(info.m_nMaxPage, 0x7FFF)));
    printer.setFromTo(static_cast<int>(std::max(info.m_nFromPage, info.m_nMinPage)),
                      static_cast<int>(std::min(info.m_nToPage, info.m_nMaxPage)));
    int result;
    {
        ModalLoopScope modal;
        result = dlg.exec();
    }
    if (result != QDialog::Accepted)
        return FALSE;
    info.m_bSelection = printer.printRange() == QPrinter::Selection;
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        info.m_nFromPage = static_cast<UINT>(printer.fromPage());
        info.m_nToPage = static_cast<UINT>(std::max(printer.fromPage(), printer.toPage()));
    } else {
        info.m_nFromPage = info.m_nMinPage;
        info.m_nToPage = info.m_nMaxPage;
    }
    info.m_nCopies = static_cast<UINT>(std::max(1, printer.copyCount()));
    if (printer.outputFormat() == QPrinter::PdfFormat) {
        info.m_strPrinterName.Empty();
        info.m_strOutputPath = CString::FromUtf8(printer.outputFileName().toStdString());
    } else {
        info.m_strPrinterName = CString::FromUtf8(printer.printerName().toStdString());
    }
    return TRUE;
}

bool AnyPrinterInstalled() { return !QPrinterInfo::availablePrinterNames().isEmpty(); }

}  // namespace vesk
