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

// Sends a PDF document to the queue and waits a short while for the job to
// be taken or refused, keeping the window painted meanwhile. Empty when the
// queue took the job; otherwise a Dutch message that names the printer and
// the reason.
CString SubmitPdfJob(const CString& printer, const CString& title, std::string_view pdf);

}  // namespace vesk
