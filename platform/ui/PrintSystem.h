#pragma once
// The print system's queues (CUPS). The toolkit's print engine hands a job to
// a queue and forgets it, so a queue that refuses or aborts the job would go
// unnoticed; jobs for a printer are therefore sent from here, and what the
// print system answers is told in Dutch.

#include <string_view>

#include "platform/base/CString.h"

namespace vesk {

// The queue the system prints to when none is named (the user's or the
// server's default); empty when there is none or no print system runs.
CString DefaultPrinterName();

// Whether the print system knows the queue ("name" or "name/instance").
bool PrinterKnown(const CString& printer);

// What became of a job sent to a queue.
struct QueueAnswer {
    // The queue has the job: printed, on its way, or waiting in the queue
    // for a stopped printer (then it prints once the printer is started).
    bool sent = false;
    // Not sent: why, naming the printer. Sent: empty, or that the job waits
    // in the queue and why; printing again would give a second copy.
    CString message;
};

// Sends a PDF document to the queue and watches it a short while, keeping
// the window painted meanwhile (a modal loop: no idle work, no commands). A
// job that is not sent is not left in the queue, except one whose send to
// the printer failed and that the queue keeps to try again: that one counts
// as not sent, as it may never print, and the message says it is kept.
QueueAnswer SubmitPdfJob(const CString& printer, const CString& title, std::string_view pdf);

}  // namespace vesk
