/*
 * Turns Qt key events into the virtual keys, shift sets and characters that the component handlers
 * take. DispatchKeyEvent tries the key handler first and, for a press it left unused, offers the
 * typed character to the press handler.
 */
#include "platform/components/KeyTranslation.h"

#include <QKeyEvent>

#include "platform/ui/KeyCodes.h"

namespace vesk {

unsigned short ComponentKeyOf(const QKeyEvent& event)
{
    // Qt gives keypad plus and minus the same key() as the main block; only the modifier tells
    // them apart.
    if (event.modifiers() & Qt::KeypadModifier) {
        if (event.key() == Qt::Key_Plus)
            return VK_ADD;
        if (event.key() == Qt::Key_Minus)
            return VK_SUBTRACT;
    }
    return VirtualKeyOf(event.key());
}

TShiftState ShiftStateOf(const QKeyEvent& event)
{
    TShiftState s = 0;
    if (event.modifiers() & Qt::ShiftModifier)
        s |= ssShift;
    if (event.modifiers() & Qt::AltModifier)
        s |= ssAlt;
    if (event.modifiers() & Qt::ControlModifier)
        s |= ssCtrl;
    return s;
}

bool DispatchKeyEvent(const QKeyEvent& event, const TKeyEvent& down, const TKeyEvent& up, const TKeyPressEvent& press)
{
    const unsigned short key = ComponentKeyOf(event);
    const TShiftState shift = ShiftStateOf(event);
    if (event.type() == QEvent::KeyRelease)
        return up && key && up(key, shift);
    // Key 0 skips the down handler, yet its text can still reach press below.
    if (down && key && down(key, shift))
        return true;
    // Typed characters: Latin-1 covers what the list's first letter needs.
    const QString text = event.text();
    if (press && text.size() == 1 && text[0].unicode() < 256)
        return press(static_cast<char>(text[0].unicode()));
    return false;
}

}  // namespace vesk
