/*
 * Turns a Qt key and its modifiers into the virtual key code and the flag bits that accelerators
 * are written with. Neither function keeps state; a key without a counterpart gives 0.
 */
#include "platform/ui/KeyCodes.h"

namespace vesk {

WORD VirtualKeyOf(int qtKey)
{
    // Letters, digits and function keys are contiguous in both code sets, so the offset carries
    // over: Key_C is 2 past Key_A and gives 'C'.
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)
        return static_cast<WORD>('A' + (qtKey - Qt::Key_A));
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
        return static_cast<WORD>('0' + (qtKey - Qt::Key_0));
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12)
        return static_cast<WORD>(VK_F1 + (qtKey - Qt::Key_F1));
    switch (qtKey) {
    case Qt::Key_Backspace: return VK_BACK;
    case Qt::Key_Tab: return VK_TAB;
    case Qt::Key_Return:
    case Qt::Key_Enter: return VK_RETURN;
    case Qt::Key_Shift: return VK_SHIFT;
    case Qt::Key_Control: return VK_CONTROL;
    case Qt::Key_Alt: return VK_MENU;
    case Qt::Key_Escape: return VK_ESCAPE;
    case Qt::Key_Space: return VK_SPACE;
    case Qt::Key_PageUp: return VK_PRIOR;
    case Qt::Key_PageDown: return VK_NEXT;
    case Qt::Key_End: return VK_END;
    case Qt::Key_Home: return VK_HOME;
    case Qt::Key_Left: return VK_LEFT;
    case Qt::Key_Up: return VK_UP;
    case Qt::Key_Right: return VK_RIGHT;
    case Qt::Key_Down: return VK_DOWN;
    case Qt::Key_Insert: return VK_INSERT;
    case Qt::Key_Delete: return VK_DELETE;
    // Qt marks the keypad by a modifier, not by the key, so a minus from the main row also becomes
    // VK_SUBTRACT.
    case Qt::Key_Asterisk: return VK_MULTIPLY;
    case Qt::Key_Plus: return VK_ADD;
    case Qt::Key_Minus: return VK_SUBTRACT;
    case Qt::Key_Slash: return VK_DIVIDE;
    default: return 0;
    }
}

// Modifiers other than these three are dropped.
BYTE ModifiersOf(Qt::KeyboardModifiers modifiers)
{
    BYTE m = 0;
    if (modifiers & Qt::ShiftModifier)
        m |= FSHIFT;
    if (modifiers & Qt::ControlModifier)
        m |= FCONTROL;
    if (modifiers & Qt::AltModifier)
        m |= FALT;
    return m;
}

}  // namespace vesk
