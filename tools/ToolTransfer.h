#pragma once
// A transfer of Parvex or Tramlo runs beside its dialog: the link's calls,
// their time-outs and the protocol's pauses on a thread of their own, one
// after another in the protocol's order, while the dialog is painted and
// answers the window manager; the hourglass shows until the transfer ends.
// What the transfer shows (status line, bar, boxes, controls) it hands to the
// dialog's thread. Called outside a transfer, these run at once.

#include <functional>

#include "platform/base/CString.h"

namespace vesk {
class CWnd;
}

namespace tools {

// Runs transfer beside the dialog and returns once it has ended.
void RunTransfer(vesk::CWnd& dialog, const std::function<void()>& transfer);
// True on the thread of a transfer.
bool OnTransferThread();
// f on the dialog's thread, after everything handed over before; the
// transfer waits for it.
void OnDialog(const std::function<void()>& f);
// The same without waiting.
void ToDialog(std::function<void()> f);
// A message box on the dialog's thread; over it the pointer is the usual one.
int TransferBox(const vesk::CString& text, unsigned type);

}  // namespace tools
