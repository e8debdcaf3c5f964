#pragma once
// Drawing a picture into a rectangle of a canvas: fitting it by its aspect
// ratio, placing it left, right or centred, black and white on request, and
// the diagonal marks that some drawing modifiers stand for.

#include "platform/components/Canvas.h"
#include "symboldb/framework/Database.h"

namespace vesk::glarvin {

class TGraphic;

// Drawing modifiers of the picture kinds.
enum : int {
    dmBlackWhite = 5,  // black and white
    dmStretch = 7,     // fill the rectangle, aspect ratio not kept
};

// The largest width:height rectangle centred in rect; false and an empty target for a width or height below 1.
bool FitPictureRect(const TRect& rect, int width, int height, TRect& target);
// Moves the target to rect's left edge (0) or right edge (1); other values leave it.
void AlignPictureRect(const TRect& rect, int alignment, TRect& target);

// Marks of modifiers 9 to 14: one stroke or a cross, black, red or white.
void DrawModifierMarks(TCanvas& canvas, const TRect& rect, const TModifiers& modifiers);

// Plays a metafile into rect with every colour made black or white; false for other pictures or a broken metafile.
bool DrawMetafileMonochrome(TCanvas& canvas, const TRect& rect, const TGraphic& metafile);

// The shared picture drawer: fitted and aligned (or stretched with modifier 7),
// black and white with modifier 5, then the modifier marks. False when nothing could be drawn.
bool DrawGraphicInRect(TCanvas& canvas, const TGraphic& graphic, const TRect& rect, int alignment,
                       const TModifiers& modifiers);

}  // namespace vesk::glarvin
