/*
 * Draws one picture into a rectangle: the target is fitted and aligned, or is the whole rectangle
 * when stretched, then the picture goes in and the diagonal marks go on top. Black and white has
 * two routes: bitmaps are recoloured pixel by pixel before drawing, while metafiles have their
 * records rewritten as they play. The helpers let exceptions through; DrawGraphicInRect is the one
 * place that catches and reports them.
 */
#include "symboldb/kinds/pictures/PictureDrawing.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "platform/base/Helpers.h"
#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/Pen.h"
#include "platform/gfx/metafile/Emf.h"
#include "platform/gfx/metafile/EmfPlayer.h"
#include "platform/gfx/metafile/WmfToEmf.h"
#include "symboldb/framework/ErrorReport.h"
#include "symboldb/framework/Utils.h"
#include "symboldb/kinds/pictures/Graphic.h"

namespace vesk::glarvin {

namespace {

// Copies the bytes, so the offset needs no alignment. There is no bounds check: the caller tests
// the record's size first.
std::uint32_t readU32(const std::vector<std::uint8_t>& r, size_t at)
{
    std::uint32_t v = 0;
    std::memcpy(&v, r.data() + at, 4);
    return v;
}

void writeU32(std::vector<std::uint8_t>& r, size_t at, std::uint32_t v) { std::memcpy(r.data() + at, &v, 4); }

gfx::Rect toGfx(const TRect& r) { return {r.Left, r.Top, r.Right, r.Bottom}; }

// Each pixel becomes the nearer of black and white; JPEG images become grey instead.
gfx::Picture reducedColours(const gfx::Picture& picture, bool grey)
{
    // The caller must have made sure that bitmap() is not null.
    const gfx::Dib& src = *picture.bitmap();
    auto made = gfx::Dib::create(src.width(), src.height(), 24);
    // Without room for the new bitmap the picture is drawn in its own colours rather than not at
    // all.
    if (!made.ok())
        return gfx::Picture::fromDib(src);
    gfx::Dib out = std::move(made).value();
    for (int y = 0; y < src.height(); ++y)
        for (int x = 0; x < src.width(); ++x) {
            const std::uint32_t p = src.pixel(x, y);
            const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
            std::uint32_t v;
            if (grey) {
                // The weights add up to 256, so the shift keeps the result within 0 to 255: (0,
                // 200, 0) gives 30000 >> 8 = 117.
                const int l = (77 * r + 150 * g + 29 * b) >> 8;
                v = (static_cast<std::uint32_t>(l) << 16) | (static_cast<std::uint32_t>(l) << 8) | static_cast<std::uint32_t>(l);
            } else {
                // Compares the mean with 127.5 without dividing: a sum of 382 gives 764 < 765 and
                // turns black, 383 gives 766 and turns white.
                v = 2 * (r + g + b) < 3 * 255 ? 0 : 0xFFFFFF;
            }
            out.setPixel(x, y, v);
        }
    out.setPelsPerMeter(src.xPelsPerMeter(), src.yPelsPerMeter());
    return gfx::Picture::fromDib(std::move(out));
}

}  // namespace

bool FitPictureRect(const TRect& rect, int width, int height, TRect& target)
{
    if (width < 1 || height < 1) {
        target = TRect{};
        return false;
    }
    target = FitAspectRect(rect, width, height);
    return true;
}

void AlignPictureRect(const TRect& rect, int alignment, TRect& target)
{
    // Taken before an edge moves, since Width() depends on both edges. Top and bottom are left
    // alone, so a target 50 wide in 0 to 100 goes to 50 to 100 for alignment 1.
    const int w = target.Width();
    if (alignment == 0) {
        target.Left = rect.Left;
        target.Right = rect.Left + w;
    } else if (alignment == 1) {
        target.Right = rect.Right;
        target.Left = rect.Right - w;
    }
}

void DrawModifierMarks(TCanvas& canvas, const TRect& rect, const TModifiers& m)
{
    if (!(m.Has(9) || m.Has(10) || m.Has(11) || m.Has(12) || m.Has(13) || m.Has(14)))
        return;
    const TPen saved = canvas.Pen;
    // Red goes before white and white before black, so 9 with 13 is white and 11 with 14 is red.
    // TColor keeps red in its low byte.
    canvas.Pen.Color = m.Has(11) || m.Has(12) ? 0x0000FF : m.Has(13) || m.Has(14) ? 0xFFFFFF : 0;
    canvas.Pen.Style = TPenStyle::psSolid;
    canvas.Pen.Width = MulDiv(std::min(rect.Width(), rect.Height()), 5, 100);
    canvas.MoveTo(rect.Left, rect.Bottom);
    canvas.LineTo(rect.Right, rect.Top);
    // The rising stroke is drawn for any of the six modifiers; the even ones add the falling
    // stroke and make a cross.
    if (m.Has(10) || m.Has(12) || m.Has(14)) {
        canvas.MoveTo(rect.Left, rect.Top);
        canvas.LineTo(rect.Right, rect.Bottom);
    }
    canvas.Pen = saved;
}

bool DrawMetafileMonochrome(TCanvas& canvas, const TRect& rect, const TGraphic& metafile)
{
    const gfx::Picture& p = metafile.Picture;
    // A WMF is played as the enhanced metafile it converts to, as the copy into a new enhanced metafile did.
    std::optional<Result<gfx::Emf>> converted;
    const gfx::Emf* emf = p.emf();
    if (!emf && p.wmf()) {
        // The optional owns the metafile that emf will point to, so it has to stay alive until
        // playing has ended.
        converted.emplace(gfx::ConvertWmfToEmf(*p.wmf()));
        if (!converted->ok())
            return false;
        emf = &converted->value();
    }
    if (!emf)
        return false;
    gfx::DeviceContext& dc = canvas.Handle();
    auto callback = [](gfx::EmfPlayer& player, std::vector<std::uint8_t>& r) -> Status {
        gfx::DeviceContext& pdc = player.dc();
        // A record too short for its 8-byte header gets type 0, matches none of the cases below
        // and keeps its bytes.
        const std::uint32_t type = r.size() >= 8 ? readU32(r, 0) : 0;
        if ((type == gfx::EMR_SETTEXTCOLOR || type == gfx::EMR_SETBKCOLOR) && r.size() >= 12) {
            const std::uint32_t c = readU32(r, 8);
            const auto bw = static_cast<std::uint32_t>(ContrastColorByValue(static_cast<TColor>(c & 0xFFFFFF)));
            // The top byte of the colour is kept as it was; the lower three take the new value.
            writeU32(r, 8, (c & 0xFF000000u) | (bw & 0xFFFFFF));
            if (type == gfx::EMR_SETBKCOLOR)
                pdc.SelectStockObject(gfx::BLACK_PEN);
        } else if (type == gfx::EMR_CREATEPEN && r.size() >= 28) {
            // After the header and the pen's index come the style at 12, the width as a point at
            // 16 and the colour at 24. The width is kept.
            writeU32(r, 12, 0);  // solid
            writeU32(r, 24, 0);  // black
        } else if (type == gfx::EMR_CREATEBRUSHINDIRECT && r.size() >= 20 && readU32(r, 12) == 0) {
            const std::uint32_t c = readU32(r, 16);
            // One channel above 80 is enough for white, unlike the mean used for bitmap pixels:
            // (81, 0, 0) is a white brush but a black pixel.
            const bool light = (c & 0xFF) > 80 || ((c >> 8) & 0xFF) > 80 || ((c >> 16) & 0xFF) > 80;
            writeU32(r, 16, light ? 0xFFFFFF : 0);
        }
        const gfx::PenPtr pen = pdc.GetCurrentPen();
        if (pen && pen->style() == gfx::PS_SOLID && (pen->color() & 0xFFFFFF) == 0)
            return player.playRecord(r);
        pdc.SelectStockObject(gfx::BLACK_PEN);
        const Status played = player.playRecord(r);
        if (pen)
            pdc.SelectObject(pen);
        return played;
    };
    return gfx::EnumEnhMetaFile(dc, *emf, toGfx(rect), callback).ok();
}

namespace {

bool drawGraphic(TCanvas& canvas, const TGraphic& graphic, const TRect& rect, int alignment,
                 const TModifiers& modifiers)
{
    TRect target = rect;
    if (!modifiers.Has(dmStretch)) {
        if (!FitPictureRect(rect, graphic.Width(), graphic.Height(), target))
            return false;
        AlignPictureRect(rect, alignment, target);
    }
    // Of the bitmaps only JPEG goes grey; the others become pure black or white. A picture that is
    // neither metafile nor bitmap keeps its colours.
    bool drawn;
    if (!modifiers.Has(dmBlackWhite))
        drawn = canvas.StretchDraw(target, graphic.Picture);
    else if (graphic.IsMetafile())
        drawn = DrawMetafileMonochrome(canvas, target, graphic);
    else if (graphic.Picture.bitmap())
        drawn = canvas.StretchDraw(target, reducedColours(graphic.Picture, graphic.Kind == TGraphicKind::Jpeg));
    else
        drawn = canvas.StretchDraw(target, graphic.Picture);
    // The marks follow the target, not the full rectangle, and are drawn even when the picture
    // itself returned false.
    DrawModifierMarks(canvas, target, modifiers);
    return drawn;
}

}  // namespace

bool DrawGraphicInRect(TCanvas& canvas, const TGraphic& graphic, const TRect& rect, int alignment,
                       const TModifiers& modifiers)
{
    // A picture that fails to draw is reported and leaves the rest of the sheet to be drawn.
    try {
        return drawGraphic(canvas, graphic, rect, alignment, modifiers);
    } catch (const std::exception& e) {
        ReportRoutineException("DrawExternalImage", e.what());
    } catch (...) {
        ReportRoutineException("DrawExternalImage", "Unknown exception");
    }
    return false;
}

}  // namespace vesk::glarvin
