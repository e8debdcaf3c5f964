#pragma once
// Key events of the toolkit as the component library's handlers see them:
// a virtual key with its shift state, and typed characters. Internal to the layer.

#include "platform/components/Control.h"

class QKeyEvent;

namespace vesk {

// The numeric pad's plus and minus.
inline constexpr unsigned short VK_ADD = 0x6B;
inline constexpr unsigned short VK_SUBTRACT = 0x6D;

unsigned short ComponentKeyOf(const QKeyEvent& event);
TShiftState ShiftStateOf(const QKeyEvent& event);
// Runs the handler that fits the event; true when one used it.
bool DispatchKeyEvent(const QKeyEvent& event, const TKeyEvent& down, const TKeyEvent& up, const TKeyPressEvent& press);

}  // namespace vesk
