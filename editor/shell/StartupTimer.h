#pragma once
// The child frames' start-up timer (timer 1, every 3000 ms): the first child
// frame of the run starts it; at its first tick while the symbol-database
// library is in use, the databases are closed and every view is redrawn, so
// that every symbol is drawn from freshly opened databases.

namespace vesk {
class CWnd;
}

namespace startup_timer {

// Called from a child frame's creation: starts the timer on the first one.
void OnChildCreated(vesk::CWnd& frame);
// Timer 1 of a child frame.
void OnTick(vesk::CWnd& frame);
// A frame that goes while its timer has not done its work hands the timer on
// to the next child frame.
void OnChildDestroyed(vesk::CWnd& frame);
// Whether a child frame has started the timer.
bool Started();
// Forgets the timer (a new run, and tests).
void Reset();

}  // namespace startup_timer
