#pragma once
// The menus and accelerators of the drawing window and the library window.

#include "platform/ui/Resources.h"

std::vector<vesk::MenuItem> DrawingMenus(vesk::MenuItem file, vesk::MenuItem options, vesk::MenuItem view,
                                         vesk::MenuItem window, vesk::MenuItem help);
void AddDrawingAccelerators(vesk::AcceleratorTable& table);
std::vector<vesk::MenuItem> LibraryMenus(vesk::MenuItem file, vesk::MenuItem view, vesk::MenuItem window,
                                         vesk::MenuItem help);
