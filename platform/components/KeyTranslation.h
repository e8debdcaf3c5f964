#pragma once
// Key events of the toolkit as the component library's handlers see them:
// a virtual key with its shift state, and typed characters. Internal to the layer.

#include "platform/components/Control.h"
#include "platform/ui/UiTypes.h"

class QKeyEvent;

namespace vesk {

unsigned short ComponentKeyOf(const QKeyEvent& event);
TShiftState ShiftStateOf(const QKeyEvent& event);
// Runs the handler that fits the event; true when one used it.
bool DispatchKeyEvent(const QKeyEvent& event, const TKeyEvent& down, const TKeyEvent& up, const TKeyPressEvent& press);

}  // namespace vesk
