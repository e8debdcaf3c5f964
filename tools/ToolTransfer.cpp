/*
 * Runs a transfer beside its dialog and brings what it shows back to the dialog's thread, using a
 * per-thread flag to choose between handing a call over and running it at once.
 */
#include "tools/ToolTransfer.h"

#include <optional>

#include "platform/base/MessageBox.h"
#include "platform/ui/UiThread.h"
#include "platform/ui/WinApp.h"
#include "platform/ui/WorkBeside.h"

namespace tools {

namespace {

thread_local bool t_onTransfer = false;
// The dialog's thread only.
std::optional<vesk::CWaitCursor> g_hourglass;

}  // namespace

void RunTransfer(vesk::CWnd& dialog, const std::function<void()>& transfer)
{
    g_hourglass.emplace();
    vesk::RunBesideWindow(dialog, [&] {
        // Set inside the lambda because the flag is thread-local: it has to be true on the thread
        // that runs the transfer, not on the dialog's.
        t_onTransfer = true;
        transfer();
        t_onTransfer = false;
    });
    g_hourglass.reset();
}

bool OnTransferThread() { return t_onTransfer; }

void OnDialog(const std::function<void()>& f)
{
    if (t_onTransfer)
        vesk::CallOnUiThread(f);
    else
        f();
}

void ToDialog(std::function<void()> f)
{
    if (!t_onTransfer || !vesk::PostToUiThread(f))
        f();
}

int TransferBox(const vesk::CString& text, unsigned type)
{
    int answer = 0;
    // Capturing answer by reference works because OnDialog returns only after the box has closed.
    OnDialog([&] {
        // The box waits for the user, not for the device.
        const bool hourglass = g_hourglass.has_value();
        g_hourglass.reset();
        answer = vesk::AfxMessageBox(text, type);
        if (hourglass)
            g_hourglass.emplace();
    });
    return answer;
}

}  // namespace tools
