/*
 * Draws the editor's own pictures in code: the toolbar images, the splash and about pictures and
 * the program icon. The toolbar goes pixel by pixel through Icon into one wide image, while the
 * other pictures are painted through a device context on a raster surface. DrawCellPictogram
 * serves both the splash and the about picture. In each surface function an inner block ends the
 * context and backend before the surface is handed on, so nothing is still attached to it by then.
 */
#include "editor/shell/EditorArt.h"

#include <cmath>
#include <cstdlib>

#include "editor/shell/EditorIds.h"
#include "platform/gfx/Brush.h"
#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/Font.h"
#include "platform/gfx/Pen.h"
#include "platform/gfx/RasterSurface.h"

using namespace vesk;
using namespace editor_ids;
using gfx::RGB;

namespace editor_art {
namespace {

// A small pixel painter for the 16 x 16 button images (0xAARRGGBB).
class Icon {
public:
    // Keeps a reference to the image, so the image must outlive the painter and have its pixels
    // allocated before the first stroke. x0 is the left edge of this button's slot.
    Icon(RasterImage& img, int x0) : img_(img), x0_(x0) {}
    void px(int x, int y, std::uint32_t c)
    {
        // Anything outside the 16 x 16 slot is dropped, so a stroke cannot run into the
        // neighbouring button. In an image 64 wide, point (3, 2) of the slot at 16 lands at index
        // 2 * 64 + 19 = 147.
        if (x < 0 || x >= 16 || y < 0 || y >= 16)
            return;
        img_.pixels[static_cast<size_t>(y) * static_cast<size_t>(img_.width) + static_cast<size_t>(x0_ + x)] = c;
    }
    void line(int x1, int y1, int x2, int y2, std::uint32_t c)
    {
        // Bresenham's line with dy kept negative, so one error term serves all directions. Both
        // end points are painted, and equal ones give a single pixel. From (0, 0) to (4, 2) it
        // paints (0, 0), (1, 1), (2, 1), (3, 2) and (4, 2).
        const int dx = std::abs(x2 - x1), dy = -std::abs(y2 - y1);
        const int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
        int err = dx + dy;
        for (;;) {
            px(x1, y1, c);
            if (x1 == x2 && y1 == y2)
                break;
            // Taken once before either test, so that both judge the same error and one round can
            // step in x and y together.
            const int e2 = 2 * err;
            if (e2 >= dy) {
                err += dy;
                x1 += sx;
            }
            if (e2 <= dx) {
                err += dx;
                y1 += sy;
            }
        }
    }
    void rect(int l, int t, int r, int b, std::uint32_t c)
    {
        // The right and bottom edges are part of the figure, unlike those of a Windows rectangle.
        line(l, t, r, t, c);
        line(r, t, r, b, c);
        line(r, b, l, b, c);
        line(l, b, l, t, c);
    }
    void fill(int l, int t, int r, int b, std::uint32_t c)
    {
        // Both bounds are included: 5 to 7 in each direction paints nine pixels.
        for (int y = t; y <= b; ++y)
            for (int x = l; x <= r; ++x)
                px(x, y, c);
    }
    void ellipse(int l, int t, int r, int b, std::uint32_t c, bool filled)
    {
        // The centre may fall between two pixels, hence the halves in floating point. For the box
        // (1, 3, 14, 12) it is (7.5, 7.5), with radii 6.5 and 4.5.
        const double cx = (l + r) / 2.0, cy = (t + b) / 2.0, rx = (r - l) / 2.0, ry = (b - t) / 2.0;
        for (int y = t; y <= b; ++y)
            for (int x = l; x <= r; ++x) {
                // d is the squared distance from the centre, scaled so that the edge lies at about
                // 1; the 0.01 prevents a division by zero for a box one pixel wide or high. An
                // outline keeps 0.55 to 1, roughly the outer quarter of the radius. In the box
                // above, (2, 7) gives about 0.73 and is drawn, while (7, 7) gives about 0.02 and
                // is painted only when filled.
                const double d = ((x - cx) * (x - cx)) / (rx * rx + 0.01) + ((y - cy) * (y - cy)) / (ry * ry + 0.01);
                if (filled ? d <= 1.0 : (d <= 1.0 && d >= 0.55))
                    px(x, y, c);
            }
    }

private:
    RasterImage& img_;
    int x0_;
};

// The top byte FF makes these colours opaque, against the fully transparent 0 that ToolbarStrip
// starts from.
constexpr std::uint32_t kBlack = 0xFF000000u;
constexpr std::uint32_t kWhite = 0xFFFFFFFFu;
constexpr std::uint32_t kBlue = 0xFF1E5AC8u;
constexpr std::uint32_t kYellow = 0xFFF2C230u;
constexpr std::uint32_t kRed = 0xFFD2323Cu;
constexpr std::uint32_t kGreen = 0xFF2E9E4Au;
constexpr std::uint32_t kGrey = 0xFF808080u;
constexpr std::uint32_t kSky = 0xFF8CC8F0u;

void DrawButton(Icon& ic, UINT id)
{
    // Later strokes replace earlier ones, so within a case the order matters: a fill comes before
    // its outline, and what lies in front comes last.
    switch (id) {
    case ID_FILE_NEW:
        ic.fill(3, 1, 11, 14, kWhite);
        ic.rect(3, 1, 12, 14, kBlack);
        ic.line(10, 1, 12, 3, kBlack);
        ic.fill(5, 5, 7, 7, kBlue), ic.fill(8, 5, 10, 7, kYellow), ic.fill(5, 9, 7, 11, kGreen), ic.fill(8, 9, 10, 11, kRed);
        break;
    case ID_FILE_OPEN:
        ic.fill(1, 5, 12, 13, kYellow);
        ic.rect(1, 5, 12, 13, kBlack);
        ic.line(1, 5, 3, 3, kBlack), ic.line(3, 3, 6, 3, kBlack), ic.line(6, 3, 7, 5, kBlack);
        ic.line(10, 2, 14, 2, kBlue), ic.line(14, 2, 14, 6, kBlue);
        break;
    case ID_FILE_SAVE:
        ic.fill(2, 2, 13, 13, kBlue);
        ic.rect(2, 2, 13, 13, kBlack);
        ic.fill(4, 2, 11, 6, kWhite);
        ic.fill(5, 9, 10, 13, kGrey);
        break;
    case ID_FILE_PRINT:
        ic.fill(4, 1, 11, 6, kWhite), ic.rect(4, 1, 11, 6, kBlack);
        ic.fill(1, 6, 14, 11, kGrey), ic.rect(1, 6, 14, 11, kBlack);
        ic.fill(4, 10, 11, 14, kWhite), ic.rect(4, 10, 11, 14, kBlack);
        ic.px(12, 8, kGreen);
        break;
    case ID_EDIT_CUT:
        ic.line(4, 1, 10, 10, kBlack), ic.line(11, 1, 5, 10, kBlack);
        ic.ellipse(1, 9, 6, 14, kRed, false), ic.ellipse(9, 9, 14, 14, kRed, false);
        break;
    case ID_EDIT_COPY:
        ic.fill(1, 1, 8, 10, kWhite), ic.rect(1, 1, 8, 10, kBlack);
        ic.fill(6, 5, 14, 14, kWhite), ic.rect(6, 5, 14, 14, kBlack);
        ic.line(8, 8, 12, 8, kBlue), ic.line(8, 10, 12, 10, kBlue), ic.line(8, 12, 11, 12, kBlue);
        break;
    case ID_EDIT_PASTE:
        ic.fill(2, 2, 12, 14, 0xFFB07830u), ic.rect(2, 2, 12, 14, kBlack);
        ic.fill(5, 1, 9, 3, kGrey);
        ic.fill(7, 7, 14, 14, kWhite), ic.rect(7, 7, 14, 14, kBlack);
        break;
    case ID_TOOL_SELECT:
        // Fills the arrow head row by row, the right end moving out by six tenths of a pixel per
        // row: row 2 is x 4 alone, row 7 runs from 4 to 7 and row 11 from 4 to 9.
        for (int i = 0; i < 10; ++i)
            ic.line(4, 2 + i, 4 + i * 6 / 10, 2 + i, kBlack);
        ic.line(4, 2, 4, 13, kBlack), ic.line(4, 13, 7, 10, kBlack), ic.line(7, 10, 10, 14, kBlack);
        break;
    case ID_TOOL_LINE:
        ic.line(2, 13, 13, 2, kBlack), ic.line(3, 13, 13, 3, kBlack);
        break;
    case ID_TOOL_RECT:
        ic.rect(2, 3, 13, 12, kBlack), ic.rect(3, 4, 12, 11, kBlack);
        break;
    case ID_TOOL_ROUNDRECT:
        ic.line(4, 3, 11, 3, kBlack), ic.line(4, 12, 11, 12, kBlack), ic.line(2, 5, 2, 10, kBlack), ic.line(13, 5, 13, 10, kBlack);
        ic.line(2, 5, 4, 3, kBlack), ic.line(11, 3, 13, 5, kBlack), ic.line(13, 10, 11, 12, kBlack), ic.line(4, 12, 2, 10, kBlack);
        break;
    case ID_TOOL_ELLIPSE:
        ic.ellipse(1, 3, 14, 12, kBlack, false);
        break;
    case ID_TOOL_FREEHAND:
        ic.line(1, 10, 3, 6, kBlack), ic.line(3, 6, 5, 9, kBlack), ic.line(5, 9, 8, 4, kBlack), ic.line(8, 4, 10, 11, kBlack),
            ic.line(10, 11, 14, 5, kBlack);
        break;
    case ID_INSERT_TEXT:
        ic.line(3, 13, 7, 2, kBlack), ic.line(8, 2, 12, 13, kBlack), ic.line(7, 2, 8, 2, kBlack), ic.line(5, 9, 10, 9, kBlack);
        ic.line(4, 13, 8, 2, kBlack);
        break;
    case ID_INSERT_PICTURE:
        ic.fill(1, 2, 14, 13, kSky), ic.rect(1, 2, 14, 13, kBlack);
        ic.ellipse(9, 4, 12, 7, kYellow, true);
        // One green column per x, from row 12 up to at most row 8. It is a single pixel at x 6 and
        // reaches full height at x 2 and from x 10 on, which makes a valley.
        for (int x = 2; x <= 13; ++x)
            ic.line(x, 12, x, std::max(8, 12 - std::abs(x - 6)), kGreen);
        break;
    case ID_INSERT_BLISS:
        // A heart-like Bliss stroke figure: "feeling".
        ic.line(2, 12, 13, 12, kBlue);
        ic.line(3, 6, 7, 10, kBlue), ic.line(12, 6, 8, 10, kBlue);
        ic.ellipse(2, 2, 7, 7, kBlue, false), ic.ellipse(8, 2, 13, 7, kBlue, false);
        break;
    case ID_INSERT_GLARVIN:
        ic.ellipse(1, 1, 14, 14, kYellow, true), ic.ellipse(1, 1, 14, 14, kBlack, false);
        ic.px(5, 5, kBlack), ic.px(10, 5, kBlack), ic.px(5, 6, kBlack), ic.px(10, 6, kBlack);
        ic.line(4, 9, 6, 11, kBlack), ic.line(6, 11, 9, 11, kBlack), ic.line(9, 11, 11, 9, kBlack);
        break;
    case ID_PREV_SHEET:
        // The columns grow from one pixel at x 4 to rows 3 to 13 at x 9, so the head points left.
        // The next-sheet case shrinks them in the same way to point right.
        for (int i = 0; i < 6; ++i)
            ic.line(4 + i, 8 - i, 4 + i, 8 + i, kBlue);
        ic.fill(10, 6, 13, 10, kBlue);
        break;
    case ID_NEXT_SHEET:
        for (int i = 0; i < 6; ++i)
            ic.line(5 + i, 8 - (5 - i), 5 + i, 8 + (5 - i), kBlue);
        ic.fill(2, 6, 5, 10, kBlue);
        break;
    // An id without a picture of its own still gets a grey square, so its slot in the strip is not
    // blank.
    default:
        ic.rect(2, 2, 13, 13, kGrey);
        break;
    }
}

// A board of coloured picture cells with simple pictograms, drawn through
// the device context like everything else the editor draws.
void DrawCellPictogram(gfx::DeviceContext& dc, const gfx::Rect& r, int kind)
{
    // s is a third of the shorter side, so a figure reaching s to both sides of the centre fits
    // inside the cell. A 70 x 56 cell gives s = 18 and a figure 36 wide.
    const int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
    const int s = std::min(r.right - r.left, r.bottom - r.top) / 3;
    gfx::ScopedSelect<gfx::PenPtr> pen(dc, gfx::CreatePen(gfx::PS_SOLID, 3, RGB(30, 30, 30)));
    // Kinds repeat after six: 6, 7 and 8 give the face, the house and the balloon again. The cases
    // have braces because they declare objects, and C++ does not let a later label jump past
    // those.
    switch (kind % 6) {
    case 0: {  // a smiling face
        gfx::ScopedSelect<gfx::BrushPtr> b(dc, gfx::CreateSolidBrush(RGB(255, 214, 60)));
        dc.Ellipse(cx - s, cy - s, cx + s, cy + s);
        gfx::ScopedSelect<gfx::BrushPtr> eyes(dc, gfx::CreateSolidBrush(RGB(30, 30, 30)));
        dc.Ellipse(cx - s / 2 - 2, cy - s / 3 - 2, cx - s / 2 + 3, cy - s / 3 + 3);
        dc.Ellipse(cx + s / 2 - 2, cy - s / 3 - 2, cx + s / 2 + 3, cy - s / 3 + 3);
        dc.MoveTo(cx - s / 2, cy + s / 4);
        dc.LineTo(cx - s / 4, cy + s / 2);
        dc.LineTo(cx + s / 4, cy + s / 2);
        dc.LineTo(cx + s / 2, cy + s / 4);
        break;
    }
    case 1: {  // a house
        gfx::ScopedSelect<gfx::BrushPtr> b(dc, gfx::CreateSolidBrush(RGB(200, 70, 60)));
        const gfx::Point roof[] = {{cx - s, cy}, {cx, cy - s}, {cx + s, cy}};
        dc.Polygon(roof, 3);
        // Selected after the roof is drawn, so the roof keeps the first brush and the walls get
        // this one.
        gfx::ScopedSelect<gfx::BrushPtr> w(dc, gfx::CreateSolidBrush(RGB(250, 250, 240)));
        dc.Rectangle(cx - s * 3 / 4, cy, cx + s * 3 / 4, cy + s);
        break;
    }
    case 2: {  // a speech balloon
        gfx::ScopedSelect<gfx::BrushPtr> b(dc, gfx::CreateSolidBrush(RGB(255, 255, 255)));
        dc.RoundRect(cx - s, cy - s, cx + s, cy + s / 2, 12, 12);
        dc.MoveTo(cx - s / 3, cy + s / 2);
        dc.LineTo(cx - s / 2, cy + s);
        dc.LineTo(cx, cy + s / 2);
        break;
    }
    case 3: {  // a person
        gfx::ScopedSelect<gfx::BrushPtr> b(dc, gfx::CreateSolidBrush(RGB(90, 160, 230)));
        dc.Ellipse(cx - s / 3, cy - s, cx + s / 3, cy - s / 3);
        dc.MoveTo(cx, cy - s / 3);
        dc.LineTo(cx, cy + s / 2);
        dc.MoveTo(cx - s * 2 / 3, cy - s / 8);
        dc.LineTo(cx + s * 2 / 3, cy - s / 8);
        dc.MoveTo(cx - s / 2, cy + s);
        dc.LineTo(cx, cy + s / 2);
        dc.LineTo(cx + s / 2, cy + s);
        break;
    }
    case 4: {  // a heart
        gfx::ScopedSelect<gfx::BrushPtr> b(dc, gfx::CreateSolidBrush(RGB(220, 50, 80)));
        const gfx::Point heart[] = {{cx, cy + s}, {cx - s, cy - s / 4}, {cx - s / 2, cy - s}, {cx, cy - s / 2},
                                    {cx + s / 2, cy - s}, {cx + s, cy - s / 4}};
        dc.Polygon(heart, 6);
        break;
    }
    default: {  // a sun
        gfx::ScopedSelect<gfx::BrushPtr> b(dc, gfx::CreateSolidBrush(RGB(255, 190, 40)));
        dc.Ellipse(cx - s / 2, cy - s / 2, cx + s / 2, cy + s / 2);
        // Eight rays 45 degrees apart, starting clear of the disc: with s = 18 the disc has radius
        // 9 and the ray to the right runs from 12 to 18.
        for (int i = 0; i < 8; ++i) {
            const double a = i * 3.14159265 / 4;
            dc.MoveTo(cx + static_cast<int>(std::cos(a) * s * 0.7), cy + static_cast<int>(std::sin(a) * s * 0.7));
            dc.LineTo(cx + static_cast<int>(std::cos(a) * s), cy + static_cast<int>(std::sin(a) * s));
        }
        break;
    }
    }
}

gfx::LOGFONT TitleFont(int height, int weight)
{
    gfx::LOGFONT lf;
    // A negative height asks for the height of the characters themselves, without the font's
    // internal leading, as in the Windows LOGFONT.
    lf.lfHeight = -height;
    lf.lfWeight = weight;
    lf.lfFaceName = "Arial";
    return lf;
}

}  // namespace

RasterImage ToolbarStrip(const std::vector<UINT>& buttonIds)
{
    RasterImage img;
    // Separators take no room in the strip. New, separator, open gives a count of 2 and a width of
    // 32, so a button's image index is its place among the real buttons.
    int count = 0;
    for (UINT id : buttonIds)
        count += id != ID_SEPARATOR;
    img.width = 16 * count;
    img.height = 16;
    // Transparent where no stroke is drawn, so the bar's face shows through.
    img.pixels.assign(static_cast<size_t>(img.width) * 16u, 0x00000000u);
    int slot = 0;
    for (UINT id : buttonIds) {
        if (id == ID_SEPARATOR)
            continue;
        // slot moves on for real buttons only. It must skip the same ids as the count above, as px
        // checks the place within a slot but not whether the slot lies inside the image.
        Icon ic(img, 16 * slot++);
        DrawButton(ic, id);
    }
    return img;
}

gfx::RasterSurface SplashPicture()
{
    gfx::RasterSurface surface(kSplashWidth, kSplashHeight, RGB(24, 60, 130));
    {
    gfx::RasterBackend backend(surface);
    gfx::DeviceContext dc(backend);
    // The board: three rows of four cells in the device's bright colours.
    static const gfx::COLORREF kCells[] = {RGB(255, 240, 160), RGB(190, 230, 255), RGB(200, 245, 200), RGB(255, 205, 210)};
    const int cellW = 70, cellH = 56, left = 272, top = 40, gap = 8;
    // Nine cells, with colours running along the diagonals so that neighbours differ. Row 1,
    // column 2 covers (428, 104) to (498, 160), takes colour 3 and shows kind 5, the sun.
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            const gfx::Rect r{left + col * (cellW + gap), top + row * (cellH + gap), left + col * (cellW + gap) + cellW,
                              top + row * (cellH + gap) + cellH};
            dc.FillSolidRect(r, kCells[(row + col) % 4]);
            DrawCellPictogram(dc, r, row * 3 + col);
        }
    // The device's frame around the board.
    {
        gfx::ScopedSelect<gfx::PenPtr> pen(dc, gfx::CreatePen(gfx::PS_SOLID, 4, RGB(240, 240, 240)));
        // The frame goes round cells that are already painted; a filling brush would cover them.
        gfx::ScopedSelect<gfx::BrushPtr> none(dc, gfx::DeviceContext::GetStockBrush(gfx::NULL_BRUSH));
        dc.RoundRect(left - 14, top - 14, left + 3 * cellW + 2 * gap + 14, top + 3 * cellH + 2 * gap + 14, 18, 18);
    }
    // Without this, the text would be set on boxes in the background colour instead of straight on
    // the blue.
    dc.SetBkMode(gfx::TRANSPARENT);
    dc.SetTextColor(RGB(255, 255, 255));
    {
        gfx::ScopedSelect<gfx::FontPtr> f(dc, gfx::CreateFontIndirect(TitleFont(38, gfx::FW_BOLD)));
        dc.TextOut(24, 60, "Vesk Color");
    }
    {
        gfx::ScopedSelect<gfx::FontPtr> f(dc, gfx::CreateFontIndirect(TitleFont(16, gfx::FW_NORMAL)));
        dc.TextOut(26, 126, CString::FromUtf8("Bladen maken voor"));
        dc.TextOut(26, 148, CString::FromUtf8("de spraakcomputer"));
        dc.TextOut(26, 190, CString::FromUtf8("Even geduld..."));
        dc.SetTextColor(RGB(255, 214, 60));
        dc.TextOut(26, 270, "Versie 6.00");
    }
    }
    return surface;
}

gfx::RasterSurface AboutPicture()
{
    gfx::RasterSurface surface(kAboutWidth, kAboutHeight, RGB(24, 60, 130));
    {
    gfx::RasterBackend backend(surface);
    gfx::DeviceContext dc(backend);
    for (int i = 0; i < 4; ++i) {
        // i % 2 is the column and i / 2 the row: cell 3 runs from (52, 35) to (94, 63). The kinds
        // 0 to 3 give face, house, balloon and person.
        const gfx::Rect r{6 + (i % 2) * 46, 4 + (i / 2) * 31, 6 + (i % 2) * 46 + 42, 4 + (i / 2) * 31 + 28};
        dc.FillSolidRect(r, i % 2 ? RGB(190, 230, 255) : RGB(255, 240, 160));
        DrawCellPictogram(dc, r, i);
    }
    }
    return surface;
}

RasterImage ProgramIcon()
{
    gfx::RasterSurface surface(kIconSize, kIconSize, RGB(24, 60, 130));
    {
        gfx::RasterBackend backend(surface);
        gfx::DeviceContext dc(backend);
        const gfx::COLORREF colours[] = {RGB(255, 214, 60), RGB(90, 160, 230), RGB(46, 158, 74), RGB(220, 50, 80)};
        // Four squares of 12 pixels with 2 between them; the last covers (17, 17) to (29, 29).
        for (int i = 0; i < 4; ++i)
            dc.FillSolidRect({3 + (i % 2) * 14, 3 + (i / 2) * 14, 15 + (i % 2) * 14, 15 + (i / 2) * 14}, colours[i]);
    }
    return OpaqueImage(surface);
}

}  // namespace editor_art
