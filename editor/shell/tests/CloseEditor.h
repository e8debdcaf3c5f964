#pragma once
// Ends an editor a test started: its documents closed as at the end of a
// session, its main window destroyed, the deferred deletions run and the
// start-up clock reset for the next editor in the same process.

#include <QCoreApplication>

#include "editor/shell/CVeskApp.h"
#include "editor/shell/StartupTimer.h"

inline void CloseEditor(CVeskApp& app)
{
    app.CloseAllDocuments(TRUE);
    if (app.m_pMainWnd)
        app.m_pMainWnd->DestroyWindow();
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    startup_timer::Reset();
}
