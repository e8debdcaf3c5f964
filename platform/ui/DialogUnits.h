#pragma once
// Dialog units: templates place controls in units of the dialog font, a
// quarter of its average character width across and an eighth of its height
// down, so that a dialog keeps its proportions with any font.

#include <string>

namespace vesk {

struct DialogBaseUnits {
    int avgCharWidth = 0;  // pixels
    int charHeight = 0;    // pixels: ascent + descent
};

// The base units of a font given by face and point size, at 96 pixels per
// inch: the average width is taken over the 52 letters A-Z a-z, rounded as
// the platform does ((width / 26 + 1) / 2).
DialogBaseUnits BaseUnitsOfFont(const std::string& face, int points);

// Dialog units to pixels (x * avgWidth / 4, y * height / 8, rounded).
int DluToPixelsX(int x, const DialogBaseUnits& units);
int DluToPixelsY(int y, const DialogBaseUnits& units);

// The installed font family that stands in for a face of the platform.
std::string SubstituteFace(const std::string& face);

}  // namespace vesk
