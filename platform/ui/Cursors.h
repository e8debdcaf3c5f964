#pragma once
// Pointer shapes by the platform's cursor ids, and the shape over the whole
// program while something waits.

#include "platform/ui/UiTypes.h"

namespace vesk {

inline constexpr UINT IDC_ARROW = 32512;
inline constexpr UINT IDC_IBEAM = 32513;
inline constexpr UINT IDC_WAIT = 32514;
inline constexpr UINT IDC_CROSS = 32515;
inline constexpr UINT IDC_UPARROW = 32516;
inline constexpr UINT IDC_SIZE = 32640;  // older name of the four-way arrow
inline constexpr UINT IDC_ICON = 32641;
inline constexpr UINT IDC_SIZENWSE = 32642;
inline constexpr UINT IDC_SIZENESW = 32643;
inline constexpr UINT IDC_SIZEWE = 32644;
inline constexpr UINT IDC_SIZENS = 32645;
inline constexpr UINT IDC_SIZEALL = 32646;
inline constexpr UINT IDC_NO = 32648;
inline constexpr UINT IDC_HAND = 32649;

// The shape over every window of the program until RestoreProgramCursor;
// calls nest.
void SetProgramCursor(UINT cursorId);
void RestoreProgramCursor();

}  // namespace vesk
