#pragma once
// Calls handed to the window's thread from any thread. They travel as the
// toolkit's own posted events, so the window's loop wakes for them (no
// polling) and runs them when it turns next, also inside a dialog's, a
// message box's or an open menu's own loop, in the order they were posted.

#include <functional>

namespace vesk {

// True on the thread the windows live on (false when there is no
// application yet).
bool IsUiThread();

// Runs f on the window's thread as soon as its loop turns. False when there
// is no application: f is then dropped.
bool PostToUiThread(std::function<void()> f);

// Runs f at once on the window's thread, or in a program without an
// application yet; from any other thread posts it.
void RunOnUiThread(std::function<void()> f);

// Runs f on the window's thread, after everything posted before it, and
// returns once it has run: at once on that thread or in a program without an
// application. The window's loop must turn meanwhile (a thread that waits
// for the caller must not be that loop's).
void CallOnUiThread(const std::function<void()>& f);

}  // namespace vesk
