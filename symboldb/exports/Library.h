#pragma once
// The library's start-up and shut-down, and what lives between them.

#include "symboldb/framework/DBManager.h"

namespace vesk::glarvin {

void StartLibrary();
void StopLibrary();
// The one manager; null outside the library's life.
TDBManager* Manager();
// Whether the product name of the system says 2000 or XP; read by the Bliss drawing.
bool IsWindows2000OrXP();

}  // namespace vesk::glarvin
