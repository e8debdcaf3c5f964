#include "LinkorHost.h"

#include <atomic>

#include "devicelink/CLinkorApp.h"
#include "platform/base/MessageBox.h"
#include "platform/base/StringTable.h"
#include "platform/ui/UiThread.h"
#include "platform/ui/WinApp.h"


namespace linkor {

namespace {

LinkorHost g_default;
std::atomic<LinkorHost*> g_host{&g_default};

}  // namespace

void LinkorHost::setWaitCursor(bool on)
{
    // The application's wait cursor; a program without an application object
    // (a test, a command-line tool) has none to show. It belongs to the
    // window's thread: a link used on a worker hands it over, in order, so
    // that it stays balanced.
    vesk::RunOnUiThread([on] {
        if (vesk::CWinApp* app = vesk::AfxGetApp()) {
            if (on)
                app->BeginWaitCursor();
            else
                app->EndWaitCursor();
        }
    });
}

void LinkorHost::messageBox(const std::string& text, const std::string& caption, bool infoIcon)
{
    // Boxes belong to the window's thread too: a link on a worker waits
    // there until the box is closed.
    vesk::CallOnUiThread([&] {
        (void)vesk::messageBoxService().Show(vesk::CString(text), vesk::CString(caption),
                                             vesk::MB_OK | (infoIcon ? vesk::MB_ICONINFORMATION : 0u));
    });
}

std::string LinkorHost::loadString(unsigned id)
{
    // The texts belong to the calling program's table.
    return vesk::LoadString(id, "").str();
}

int LinkorHost::getProfileInt(const std::string& section, const std::string& entry, int defaultValue)
{
    return theLinkorApp().profile().GetProfileInt(vesk::CString(section), vesk::CString(entry), defaultValue);
}

void LinkorHost::writeProfileInt(const std::string& section, const std::string& entry, int value)
{
    (void)theLinkorApp().profile().WriteProfileInt(vesk::CString(section), vesk::CString(entry), value);
}

LinkorHost& host() { return *g_host.load(); }

LinkorHost* setHost(LinkorHost* h)
{
    LinkorHost* previous = g_host.exchange(h ? h : &g_default);
    return previous == &g_default ? nullptr : previous;
}

}  // namespace linkor
