/*
 * Builds enhanced metafiles in memory by two routes. The ordinary pictures are drawn through a
 * DeviceContext onto an EmfRecorder, so they hold what the recorder writes. The costly ones are
 * assembled from raw record numbers and parameter words, repeating one kind of record until the
 * asked size is reached. Either way the caller gets plain bytes to parse and play.
 */
#pragma once
// Pictures for the drawing budget's tests and benchmarks: the sample set's
// clip art, and 64 KB-class pictures of one costly record kind each.

#include <cstdint>
#include <vector>

#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/metafile/EmfRecorder.h"
#include "platform/gfx/metafile/tests/TextPictures.h"

namespace vesk::gfx::testing {

// The sample set's vector pictures: shapes with a 3-unit pen on 100 x 100.
inline std::vector<std::vector<uint8_t>> ClipArt()
{
    std::vector<std::vector<uint8_t>> out;
    for (int shape = 0; shape < 8; ++shape) {
        EmfRecorder rec(100, 100);
        {
            // The inner scope ends the context before the recorder's bytes are taken.
            DeviceContext dc(rec);
            dc.SelectObject(CreatePen(PS_SOLID, 3, RGB(0, 0, 0)));
            dc.SelectObject(CreateSolidBrush(RGB(200, 40, 40)));
            switch (shape) {
            case 0: dc.Ellipse(10, 10, 90, 90); break;
            case 1: dc.Rectangle(15, 15, 85, 85); break;
            case 2: {
                const Point p[] = {{50, 8}, {92, 88}, {8, 88}};
                dc.Polygon(p, 3);
                break;
            }
            case 3: {
                const Point p[] = {{50, 8}, {61, 35}, {90, 37}, {67, 56}, {75, 84}, {50, 68}, {25, 84}, {33, 56}, {10, 37}, {39, 35}};
                dc.Polygon(p, 10);
                break;
            }
            case 4: {
                const Point roof[] = {{10, 45}, {50, 10}, {90, 45}};
                dc.Polygon(roof, 3);
                dc.Rectangle(20, 45, 80, 90);
                break;
            }
            case 5: {
                const Point p[] = {{50, 5}, {95, 50}, {50, 95}, {5, 50}};
                dc.Polygon(p, 4);
                break;
            }
            case 6:
                dc.Ellipse(10, 10, 90, 90);
                dc.SelectObject(CreateSolidBrush(RGB(0, 0, 0)));
                dc.Ellipse(32, 32, 42, 42);
                dc.Ellipse(58, 32, 68, 42);
                dc.MoveTo(30, 62);
                dc.LineTo(50, 72);
                dc.LineTo(70, 62);
                break;
            default:
                dc.Rectangle(38, 10, 62, 90);
                dc.Rectangle(10, 38, 90, 62);
                break;
            }
        }
        out.push_back(rec.bytes());
    }
    return out;
}

enum Hostile { kRects, kFonts, kSteppedText, kBitmaps, kFloods, kPixels, kWidePens };

// The two text kinds come from helpers, the others from the loop below. A new kind needs its own
// case there: the default adds no record, so the size would never grow and the loop would not end.
inline std::vector<uint8_t> HostilePicture(Hostile kind, int w, int h, size_t bytes)
{
    if (kind == kFonts)
        return ManyFontsEmf(w, h, bytes);
    if (kind == kSteppedText)
        return ZeroAdvanceTextEmf(w, h, bytes, 1);
    TextEmf e(w, h);
    e.rec(39 /* CREATEBRUSHINDIRECT */, {1, 0 /* solid */, 0x0000FF, 0});
    e.rec(39, {2, 0, 0xFFFFFF, 0});
    if (kind == kWidePens) {
        e.rec(38 /* CREATEPEN */, {3, 0, 200, 0, 0x00FF00});
        e.select(3);
    }
    for (int i = 0; e.size() < bytes; ++i) {
        switch (kind) {
        case kRects:
            e.select(1 + i % 2);
            // Reaching one unit past each edge puts a one-unit outline off the surface, so the
            // brush covers all of it.
            e.rec(43 /* RECTANGLE */, {-1, -1, w + 1, h + 1});
            break;
        case kWidePens:
            e.rec(42 /* ELLIPSE */, {-w / 4, -h / 4, w + w / 4, h + h / 4});
            break;
        case kBitmaps: {
            // A 2 x 2 bitmap of 24 bits stretched over the whole frame.
            std::vector<int32_t> p = {0, 0, -1, -1, 0, 0, 0, 0, 2, 2, 80, 40, 120, 16, 0, 0x00CC0020, w, h};
            // The offsets count from the record's start: 8 bytes of head and 18 words make 80, and
            // the 40-byte bitmap header ends at 120. A row of two 3-byte pixels is padded from 6
            // to 8 bytes, so two rows fill the 16 bytes stated.
            for (int32_t v : {40, 2, 2, 1 | 24 << 16, 0, 16, 0, 0, 0, 0})
                p.push_back(v);
            // Adding i gives successive records different pixels.
            for (int32_t v : {int32_t(0xFF00FF00u), 0x00FF, int32_t(0x00FF00FFu), int32_t(0xFF00u)})
                p.push_back(v + i);
            e.rec(81 /* STRETCHDIBITS */, p);
            break;
        }
        case kFloods:
            // Each fill turns the whole surface from one colour to the other.
            e.select(1 + i % 2);
            // The colour sought is the one the previous fill left: i = 0 seeks white and fills
            // red, i = 1 seeks red and fills white. This needs a surface that starts white.
            e.rec(53 /* EXTFLOODFILL */, {w / 2, h / 2, i % 2 ? 0x0000FF : 0xFFFFFF, 1 /* surface */});
            break;
        case kPixels:
            e.rec(15 /* SETPIXELV */, {i % w, (i / w) % h, i});
            break;
        default:
            break;
        }
    }
    return e.bytes();
}

}  // namespace vesk::gfx::testing
