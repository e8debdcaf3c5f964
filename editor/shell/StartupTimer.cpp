/*
 * Runs one timer per run, tracked by three variables that all frames share: whether it was
 * started, which frame owns it, and whether its work is done.
 */
#include "editor/shell/StartupTimer.h"

#include "editor/shell/CVeskApp.h"
#include "editor/shell/EditorIds.h"
#include "platform/ui/Wnd.h"

namespace startup_timer {
namespace {
bool g_started = false;
vesk::CWnd* g_owner = nullptr;
bool g_done = false;
}  // namespace

void OnChildCreated(vesk::CWnd& frame)
{
    if (g_started)
        return;
    g_started = true;
    g_owner = &frame;
    frame.SetTimer(editor_ids::kStartupTimer, editor_ids::kStartupTimerMs);
}

void OnTick(vesk::CWnd& frame)
{
    CVeskApp* app = VeskApp();
    // Until the symbol-database library is in use each tick does nothing.
    if (!app || !app->Sheet().m_bGlarvinInUse)
        return;
    // Stopped before the work, which is meant to happen once.
    frame.KillTimer(editor_ids::kStartupTimer);
    g_done = true;
    app->CloseGlarvinDatabases();
    app->UpdateAllDocuments();
}

void OnChildDestroyed(vesk::CWnd& frame)
{
    if (&frame != g_owner)
        return;
    g_owner = nullptr;
    // Only unfinished work reopens the start; once g_done is set, later frames start no timer
    // until Reset.
    if (!g_done)
        g_started = false;
}

bool Started() { return g_started; }

void Reset()
{
    g_started = false;
    g_owner = nullptr;
    g_done = false;
}

}  // namespace startup_timer
