#pragma once
// Work that waits on a device, run beside a window: the work goes on a
// thread of its own while the window's thread turns its event loop, so the
// window is painted, answers the window manager and runs what the work hands
// it (CallOnUiThread, PostToUiThread) as any window does. The window's own
// input is held back meanwhile: clicks and keys in it are refused, and a
// close asked for (by the window manager) is carried out once the work has
// ended. The loop sleeps until something comes; nothing polls.

#include <functional>

namespace vesk {

class CWnd;

// Runs work on its own thread and returns once it has ended and everything
// it posted before its end has run. From the window's thread only.
void RunBesideWindow(CWnd& window, const std::function<void()>& work);

}  // namespace vesk
