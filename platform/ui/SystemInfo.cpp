/*
 * Answers desktop questions in the style of the Windows calls by asking Qt. Each public function
 * first makes sure that the application object exists, as Qt's palette, screen and event calls
 * depend on it. Nothing is cached here, so each call sees the current palette, screen or key
 * state.
 */
#include "platform/ui/SystemInfo.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPalette>
#include <QScreen>

#include "platform/ui/WinApp.h"

namespace vesk {

namespace {
// Red goes in the lowest byte: red 0x12, green 0x34 and blue 0x56 give 0x00563412.
COLORREF ToColorRef(const QColor& c)
{
    return static_cast<COLORREF>(c.red() | (c.green() << 8) | (c.blue() << 16));
}
}  // namespace

COLORREF GetSysColor(int index)
{
    EnsureUiApplication();
    const QPalette pal = QApplication::palette();
    switch (index) {
    case COLOR_WINDOW: return ToColorRef(pal.color(QPalette::Base));
    case COLOR_WINDOWTEXT: return ToColorRef(pal.color(QPalette::WindowText));
    case COLOR_HIGHLIGHT: return ToColorRef(pal.color(QPalette::Highlight));
    case COLOR_HIGHLIGHTTEXT: return ToColorRef(pal.color(QPalette::HighlightedText));
    case COLOR_BTNFACE: return ToColorRef(pal.color(QPalette::Button));
    case COLOR_BTNSHADOW: return ToColorRef(pal.color(QPalette::Dark));
    // Taken from the palette's disabled group, as grey text is the ordinary text colour of a
    // disabled widget.
    case COLOR_GRAYTEXT: return ToColorRef(pal.color(QPalette::Disabled, QPalette::Text));
    case COLOR_BTNTEXT: return ToColorRef(pal.color(QPalette::ButtonText));
    case COLOR_BTNHIGHLIGHT: return ToColorRef(pal.color(QPalette::Light));
    default: return 0;
    }
}

int GetSystemMetrics(int index)
{
    EnsureUiApplication();
    QScreen* s = QGuiApplication::primaryScreen();
    if (!s)
        return 0;
    switch (index) {
    case SM_CXSCREEN: return s->geometry().width();
    case SM_CYSCREEN: return s->geometry().height();
    default: return 0;
    }
}

int ScreenBitsPerPixel()
{
    EnsureUiApplication();
    QScreen* s = QGuiApplication::primaryScreen();
    // Without a screen 24 is assumed, so a caller never gets a depth of 0.
    return s ? s->depth() : 24;
}

short GetKeyState(int vkey)
{
    EnsureUiApplication();
    // Modifiers are asked of the window system at this moment, while the mouse buttons are as of
    // the events Qt has already handled.
    const Qt::KeyboardModifiers mods = QGuiApplication::queryKeyboardModifiers();
    const Qt::MouseButtons buttons = QGuiApplication::mouseButtons();
    bool down = false;
    switch (vkey) {
    case VK_SHIFT: down = mods & Qt::ShiftModifier; break;
    case VK_CONTROL: down = mods & Qt::ControlModifier; break;
    case VK_MENU: down = mods & Qt::AltModifier; break;
    case VK_LBUTTON: down = buttons & Qt::LeftButton; break;
    case VK_RBUTTON: down = buttons & Qt::RightButton; break;
    case VK_MBUTTON: down = buttons & Qt::MiddleButton; break;
    default: break;
    }
    // As a short, 0x8000 is -32768, so both a test for less than 0 and a test of the high bit
    // work.
    return down ? static_cast<short>(0x8000) : 0;
}

void MessageBeep(UINT) 
{
    EnsureUiApplication();
    QApplication::beep();
}

void ProcessPendingMessages()
{
    EnsureUiApplication();
    ModalLoopScope loop;
    // Returns when no events wait, or after about 50 milliseconds if they keep coming. Handlers
    // run inside this call, so a caller's data may have changed when it returns.
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
}

}  // namespace vesk
