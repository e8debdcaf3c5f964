#pragma once
// The editor's pictures, drawn by the program itself: the toolbar button
// strips, the splash picture, the about-box picture and the program icon.
// They show what the editor is for: a board of picture cells that speaks.

#include "platform/gfx/RasterSurface.h"
#include "platform/ui/Resources.h"

namespace editor_art {

inline constexpr int kSplashWidth = 518;
inline constexpr int kSplashHeight = 314;
inline constexpr int kAboutWidth = 101;
inline constexpr int kAboutHeight = 67;
inline constexpr int kIconSize = 32;

// One 16 x 16 image per button id, left to right.
vesk::RasterImage ToolbarStrip(const std::vector<vesk::UINT>& buttonIds);
vesk::gfx::RasterSurface SplashPicture();
vesk::gfx::RasterSurface AboutPicture();
vesk::RasterImage ProgramIcon();

}  // namespace editor_art
