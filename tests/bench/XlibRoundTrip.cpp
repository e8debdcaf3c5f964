/*
 * Syncs the application's own Xlib display, or returns false without one.
 */
#include "XlibRoundTrip.h"

#include <QGuiApplication>

#if defined(VESK_BENCH_XLIB) && QT_CONFIG(xcb)
#include <X11/Xlib.h>

bool XlibRoundTrip()
{
    auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->display())
        return false;
    // False keeps queued events for the toolkit; True would discard them.
    XSync(x11->display(), False);
    return true;
}
#else
bool XlibRoundTrip() { return false; }
#endif
