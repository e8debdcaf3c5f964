#pragma once
// What the suite asks of the desktop: system colours, screen size and depth,
// the state of keys and mouse buttons, beeps, and letting waiting messages
// through during long work.

#include "platform/ui/UiTypes.h"

namespace vesk {

// System colour indexes.
inline constexpr int COLOR_WINDOW = 5;
inline constexpr int COLOR_WINDOWTEXT = 8;
inline constexpr int COLOR_HIGHLIGHT = 13;
inline constexpr int COLOR_HIGHLIGHTTEXT = 14;
inline constexpr int COLOR_BTNFACE = 15;
inline constexpr int COLOR_3DFACE = COLOR_BTNFACE;
inline constexpr int COLOR_BTNSHADOW = 16;
inline constexpr int COLOR_GRAYTEXT = 17;
inline constexpr int COLOR_BTNTEXT = 18;
inline constexpr int COLOR_BTNHIGHLIGHT = 20;

// The colour (0x00BBGGRR) the desktop uses for the index; black for others.
COLORREF GetSysColor(int index);

// Metrics.
inline constexpr int SM_CXSCREEN = 0;
inline constexpr int SM_CYSCREEN = 1;
int GetSystemMetrics(int index);
// Bits per pixel of the primary screen (24 or 32 on today's desktops).
int ScreenBitsPerPixel();

// Mouse buttons as virtual keys.
inline constexpr int VK_LBUTTON = 0x01;
inline constexpr int VK_RBUTTON = 0x02;
inline constexpr int VK_MBUTTON = 0x04;
// Negative (high bit set) while the key or button is down: Shift, Control,
// Alt and the mouse buttons; 0 for keys this system does not report.
short GetKeyState(int vkey);

// Sound types of MessageBeep.
void MessageBeep(UINT type = 0);

// Lets waiting messages (painting, timers, input) through during long work.
void ProcessPendingMessages();

}  // namespace vesk
