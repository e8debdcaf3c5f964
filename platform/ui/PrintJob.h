#pragma once
// One print job: the pages of one or more views, each drawn off-screen at
// kPrintDpi onto an A4 page and passed on to a printer (a PDF document sent to
// its queue, see PrintSystem.h), a PDF file, or a preview. Several views print into one job, so that a range of
// sheets ends up in one PDF file and one printer queue entry.

#include <memory>
#include <vector>

#include "platform/base/CString.h"
#include "platform/gfx/GdiTypes.h"
#include "platform/ui/UiTypes.h"

class QPagedPaintDevice;
class QPainter;
class QPrinter;

namespace vesk {

namespace gfx {
class RasterSurface;
}
struct CPrintInfo;

// Pages are drawn at this resolution; the device's 640 by 480 sheet then
// prints pixel for pixel.
inline constexpr int kPrintDpi = 150;

class CPrintJob {
public:
    // Where the pages go: the printer named in the info, else the PDF file
    // named in it.
    explicit CPrintJob(const CPrintInfo& info);
    // Pages painted onto a device that someone else opened (a preview).
    CPrintJob(QPagedPaintDevice& device, QPainter& painter);
    // Pages kept in memory (scripted previews and tests), A4 or the page given.
    CPrintJob();
    explicit CPrintJob(gfx::Size page);
    ~CPrintJob();
    CPrintJob(const CPrintJob&) = delete;
    CPrintJob& operator=(const CPrintJob&) = delete;

    bool IsOpen() const;
    // The page in pixels at kPrintDpi: the printable area of the paper, whose
    // top left corner is the origin of the pages drawn, as on a printer's
    // device context.
    gfx::Size PageSize() const;
    void AddPage(const gfx::RasterSurface& page);
    int PageCount() const { return pages_; }
    // The pages kept by a memory job.
    const std::vector<gfx::RasterSurface>& KeptPages() const;
    // Finishes the job; false when the output could not be written, or the
    // printer's queue refused or aborted the job, or keeps it only to try
    // sending it again. A job that waits in the queue of a stopped printer
    // is sent: it prints once the printer is started.
    bool Close();
    // What went wrong, in Dutch, after a failed open or close.
    const CString& Error() const { return error_; }
    // After a close that sent the job: that it waits in the printer's queue
    // and why, in Dutch; empty when it went on to print.
    const CString& Notice() const { return notice_; }

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    int pages_ = 0;
    CString error_;
    CString notice_;
};

// Closes the job and tells the user what became of it: why it failed, or
// that it waits in the printer's queue. False when it did not print.
bool CloseAndTell(CPrintJob& job);

// Sets up a printer for a job: A4, drawn within the printable area that the
// printer's own margins leave.
void PreparePrinter(QPrinter& printer);

// The printer the print dialog proposes: the one in info, else the system's
// default queue; empty when it proposes the PDF file named in info.
CString ProposedPrinter(const CPrintInfo& info);

// The print dialog of the system (printers known to CUPS, or a PDF file):
// pages, selection, copies and the destination go back into info. FALSE when
// cancelled. Scripted by DialogRunner::OnPrintDialog in tests.
BOOL RunPrintDialog(CPrintInfo& info, class CWnd* parent);

// Whether the print system (CUPS) knows at least one printer.
bool AnyPrinterInstalled();

}  // namespace vesk
