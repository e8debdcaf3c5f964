#pragma once
// The common dialogs: open and save a file, choose a colour, choose a font.
// Each runs through the dialog runner when one is installed (tests) and
// otherwise shows the toolkit's dialog.

#include "platform/ui/ColorDialog.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/FontDialog.h"
