// Golden primitive lists of the Bliss elements: each class and variant and
// every indicator drawn on a recording canvas, compared with lists worked out
// by hand from the element geometry. The grid is mapped one unit to one pixel
// on a 512-unit target at the origin, so grid (x, y) lands on canvas
// (x, 512 - y); elements stand at (256, 256).
//
// The lists are written as the figures they draw, not as the calls that draw
// them: "L a,b c,d" a straight stroke, "A box start end" a canvas arc,
// "E box" an ellipse and "R box" a rectangle outline, "fill" when the brush
// is solid (a dot). Strokes that run on from one another may be drawn as one
// line-to after another or each with its own move; both give the same lines.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/components/Canvas.h"
#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/RecordingBackend.h"
#include "symboldb/kinds/blisselements/BlissElements.h"

using namespace vesk;
using namespace vesk::glarvin;

namespace {

std::string Pt(gfx::Point p) { return std::to_string(p.x) + "," + std::to_string(p.y); }
// A box as left, top, right, bottom with left <= right and top <= bottom, whichever corners were given.
std::string Box(const gfx::Rect& r)
{
    return std::to_string(std::min(r.left, r.right)) + "," + std::to_string(std::min(r.top, r.bottom)) + "," +
           std::to_string(std::max(r.left, r.right)) + "," + std::to_string(std::max(r.top, r.bottom));
}

// Keeps the figures drawn, in order.
class FigureRecorder : public gfx::RecordingBackend {
public:
    FigureRecorder() : RecordingBackend({520, 520}) {}
    void draw(const gfx::DcState& state, const gfx::DrawCall& call) override
    {
        const bool filled = state.brush && state.brush->style() == gfx::BS_SOLID;
        switch (call.op) {
        case gfx::DrawOp::MoveTo:
            at_ = call.points.back();
            break;
        case gfx::DrawOp::LineTo: {
            const gfx::Point from = call.points.size() > 1 ? call.points.front() : at_;
            at_ = call.points.back();
            figures.push_back("L " + Pt(from) + " " + Pt(at_));
            break;
        }
        case gfx::DrawOp::Arc:
            figures.push_back("A " + Box(call.rect) + " " + Pt(call.points.at(0)) + " " + Pt(call.points.at(1)));
            break;
        case gfx::DrawOp::Ellipse:
            figures.push_back("E " + Box(call.rect) + (filled ? " fill" : ""));
            break;
        case gfx::DrawOp::Rectangle:
            figures.push_back("R " + Box(call.rect) + (filled ? " fill" : ""));
            break;
        default:
            figures.push_back("other " + Describe(state, call, false));
        }
    }
    std::vector<std::string> figures;

private:
    gfx::Point at_{};
};

template <typename T>
std::unique_ptr<T> At256(int scale = 256, int variant = 0, int angle = 0)
{
    auto e = std::make_unique<T>();
    e->X = 256;
    e->Y = 256;
    e->Scale = scale;
    e->SetVariant(variant);
    e->Angle = angle;
    return e;
}

std::vector<std::string> Figures(TBlissElement& e, int penWidth = 1)
{
    FigureRecorder rec;
    gfx::DeviceContext dc(rec);
    TCanvas canvas(dc);
    canvas.Pen.Width = penWidth;
    TBlissDrawTarget target{canvas, {0, 0, 512, 512}, 1.0, 0, 0};
    e.Draw(target);
    return rec.figures;
}

using Figs = std::vector<std::string>;

std::unique_ptr<TBlissRectangle> Rect(int variant)
{
    auto r = At256<TBlissRectangle>(256, variant);
    r->Width = 200;
    r->Height = 100;
    return r;
}

std::unique_ptr<TBlissTriangle> Triangle(int variant)
{
    auto t = At256<TBlissTriangle>(256, variant);
    t->Width = 200;
    t->Height = 200;
    return t;
}

std::unique_ptr<TBlissArrow> Arrow(int variant)
{
    auto a = At256<TBlissArrow>(256, variant);
    a->Shaft = 200;
    a->Head = 64;
    return a;
}

std::unique_ptr<TBlissWave> Wave(int direction)
{
    auto w = At256<TBlissWave>();
    w->Direction = static_cast<std::uint8_t>(direction);
    return w;
}

}  // namespace

TEST(BlissGolden, StraightElementsByClassAndVariant)
{
    // Rectangle 200 x 100: corners P1 (156,306) P2 (356,306) P3 (356,206) P4 (156,206) on the canvas; side i is
    // left out for variant i (1 bottom, 2 right, 3 top, 4 left); variant 5 is 0 again.
    const std::string s1 = "L 156,306 356,306", s2 = "L 356,306 356,206", s3 = "L 356,206 156,206",
                      s4 = "L 156,206 156,306";
    // Triangle 200 x 200: feet (156,356) and (356,356), apex (256,156); 1 base, 2 right, 3 left.
    const std::string t1 = "L 156,356 356,356", t2 = "L 356,356 256,156", t3 = "L 256,156 156,356";
    // Arrow: shaft 200, head 64; d = nint(64 x 0.7071) = 45, and 23 for variant 2.
    auto line = At256<TBlissLine>();
    line->Length = 200;
    auto turned = At256<TBlissLine>(256, 0, 90);
    turned->Length = 200;
    auto half = At256<TBlissLine>(128);
    half->Length = 200;
    auto square = At256<TBlissSquare>(128, 3);
    square->Width = square->Height = 200;
    const struct {
        const char* what;
        std::unique_ptr<TBlissElement> e;
        Figs expected;
    } cases[] = {
        {"line", std::move(line), {"L 156,256 356,256"}},
        {"line turned 90", std::move(turned), {"L 256,356 256,156"}},
        {"line at half scale", std::move(half), {"L 206,256 306,256"}},
        {"rectangle 0", Rect(0), {s1, s2, s3, s4}},
        {"rectangle 1", Rect(1), {s2, s3, s4}},
        {"rectangle 2", Rect(2), {s1, s3, s4}},
        {"rectangle 3", Rect(3), {s1, s2, s4}},
        {"rectangle 4", Rect(4), {s1, s2, s3}},
        {"rectangle 5", Rect(5), {s1, s2, s3, s4}},
        // A square of 200 at half scale, top left open: a = b = 50.
        {"square 3", std::move(square), {"L 206,306 306,306", "L 306,306 306,206", "L 206,206 206,306"}},
        {"triangle 0", Triangle(0), {t1, t2, t3}},
        {"triangle 1", Triangle(1), {t2, t3}},
        {"triangle 2", Triangle(2), {t1, t3}},
        {"triangle 3", Triangle(3), {t1, t2}},
        {"arrow 0", Arrow(0), {"L 356,256 156,256", "L 311,211 356,256", "L 356,256 311,301"}},
        {"arrow 1", Arrow(1), {"L 256,211 301,256", "L 301,256 256,301"}},
        {"arrow 2", Arrow(2), {"L 256,233 279,256", "L 279,256 256,279"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Figures(*c.e), c.expected) << c.what;
}

TEST(BlissGolden, CurvedElementsByClassAndVariant)
{
    // Circle and arc of radius 100: box (156,156)..(356,356); arcs get their right and bottom edge and both
    // points one further. Start (356,256) turned by -Sweep/2, end the start turned by Sweep.
    const std::string arcBox = "A 156,156,357,357 ";
    auto arc = At256<TBlissCircleArc>();
    arc->Radius = 100;
    arc->Sweep = 180;
    auto pulled = At256<TBlissCircleArc>(256, 1);  // both ends pulled in by 45 degrees
    pulled->Radius = 100;
    pulled->Sweep = 180;
    auto arcTurned = At256<TBlissCircleArc>(256, 0, 90);
    arcTurned->Radius = 100;
    arcTurned->Sweep = 180;
    auto circle = [](int variant, int radius = 100) {
        auto c = At256<TBlissCircle>(256, variant);
        c->Radius = radius;
        return c;
    };
    auto heart = [](int variant) {
        auto h = At256<TBlissHeart>(256, variant);
        h->Size = 200;
        return h;
    };
    // Heart of size 200: h = 100, q = 50, k = nint(150 x 1.511857892) = 227.
    const std::string rightLobe = "A 256,156,356,256 356,206 256,206";
    const std::string rightFlank = "A -444,-21,356,433 256,356 356,206";
    const std::string leftLobe = "A 156,156,256,256 256,206 156,206";
    const std::string leftFlank = "A 156,-21,956,433 156,206 256,356";
    const struct {
        const char* what;
        std::unique_ptr<TBlissElement> e;
        Figs expected;
    } cases[] = {
        {"arc of 180", std::move(arc), {arcBox + "257,357 257,157"}},
        {"arc of 180 pulled in", std::move(pulled), {arcBox + "328,328 328,186"}},
        {"arc of 180 turned 90", std::move(arcTurned), {arcBox + "357,257 157,257"}},
        {"circle", circle(0), {"E 156,156,356,356"}},
        // A radius of 8 is a dot: 2 pixels about the centre, filled.
        {"dot", circle(0, 8), {"E 254,254,258,258 fill"}},
        {"circle 1 (270)", circle(1), {arcBox + "186,328 186,186"}},
        {"circle 2 (180)", circle(2), {arcBox + "257,357 257,157"}},
        {"circle 3 (90)", circle(3), {arcBox + "328,328 328,186"}},
        {"heart 0", heart(0), {rightLobe, rightFlank, leftLobe, leftFlank}},
        {"heart 1", heart(1), {rightLobe, rightFlank}},
        {"wave 1", Wave(1), {"A 112,224,272,384 256,256 128,256", "A 240,128,400,288 256,256 384,256"}},
        {"wave 2", Wave(2), {"A 240,224,400,384 384,256 256,256", "A 112,128,272,288 128,256 256,256"}},
        {"wave 3", Wave(3), {"A 224,112,384,272 256,128 256,256", "A 128,240,288,400 256,384 256,256"}},
        {"wave 0", Wave(0), {"A 128,112,289,273 257,257 257,129", "A 224,240,385,401 257,257 257,385"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Figures(*c.e), c.expected) << c.what;
}

TEST(BlissGolden, EveryIndicator)
{
    // Scale 64: h = 32, h4 = 16; the pen of width 1 stays 1 (ceil of a half), so a dot is a filled circle of
    // radius 1 about its point. Parts on the canvas, for a part placed at grid x (y 256):
    const auto V = [](int x) {  // (x-32, 288) -> (x, 224) -> (x+32, 288) on the grid
        return Figs{"L " + std::to_string(x - 32) + ",224 " + std::to_string(x) + ",288",
                    "L " + std::to_string(x) + ",288 " + std::to_string(x + 32) + ",224"};
    };
    const auto dot = [](int x, int y) {  // canvas centre
        return "E " + std::to_string(x - 1) + "," + std::to_string(y - 1) + "," + std::to_string(x + 1) + "," +
               std::to_string(y + 1) + " fill";
    };
    const auto hook = [&dot](int x) {  // dot at (x, 224), stroke (x,256)->(x,240), arc box (x-16,288)..(x+16,256)
        const std::string sx = std::to_string(x);
        return Figs{dot(x, 288), "L " + sx + ",256 " + sx + ",272",
                    "A " + std::to_string(x - 16) + ",224," + std::to_string(x + 16) + ",256 " + sx + ",256 " +
                        std::to_string(x - 16) + ",240"};
    };
    // Bows: e = nint(0.7071 x 64) = 45, a circle of radius e about (x - 32) or (x + 32); side 0 box
    // (x-77, 301)..(x+13, 211), from (x, 224) to (x, 288) on the grid; side 1 box (x-13, 301)..(x+77, 211),
    // from (x, 288) to (x, 224).
    const auto bow0 = [](int x) {
        const std::string sx = std::to_string(x);
        return "A " + std::to_string(x - 77) + ",211," + std::to_string(x + 13) + ",301 " + sx + ",288 " + sx + ",224";
    };
    const auto bow1 = [](int x) {
        const std::string sx = std::to_string(x);
        return "A " + std::to_string(x - 13) + ",211," + std::to_string(x + 77) + ",301 " + sx + ",224 " + sx + ",288";
    };
    const auto join = [](std::initializer_list<Figs> parts) {
        Figs all;
        for (const Figs& p : parts)
            all.insert(all.end(), p.begin(), p.end());
        return all;
    };
    const Figs arrowBack = {"L 256,224 192,256", "L 192,256 256,288"};   // (0,+32) -> (-64,0) -> (0,-32)
    const Figs arrowFarBack = {"L 224,224 160,256", "L 160,256 224,288"};  // (-32,+32) -> (-96,0) -> (-32,-32)
    const Figs expected[25] = {
        /* 0 */ V(256),
        /* 1 */ join({V(224), {dot(288, 224)}}),
        /* 2 */ join({{dot(224, 224)}, V(288)}),
        /* 3 */ {"L 224,288 256,224", "L 256,224 288,288"},
        /* 4 */ {bow0(256)},
        /* 5 */ {bow1(256)},
        /* 6 */ hook(256),
        /* 7 */ join({hook(240), {bow0(272)}}),
        /* 8 */ join({hook(240), {bow1(288)}}),
        /* 9 */ {"L 224,224 288,256", "L 288,256 224,288"},
        /* 10 */ {"L 288,224 224,256", "L 224,256 288,288"},
        /* 11 */ {"R 224,224,288,288"},
        /* 12 */ {"L 224,288 288,224", "L 288,288 224,224"},
        /* 13 */ {"E 208,224,272,288", "E 240,224,304,288"},
        /* 14 */ {bow0(232), bow1(280)},
        /* 15 */ {},
        /* 16 */ join({arrowBack, {bow0(288)}}),
        /* 17 */ join({arrowBack, {bow1(288)}}),
        /* 18 */ {"R 184,224,248,288", "L 264,288 328,224", "L 328,288 264,224"},
        /* 19 */ join({arrowBack, hook(288)}),
        /* 20 */ join({arrowFarBack, hook(256), {bow0(288)}}),
        /* 21 */ join({arrowFarBack, hook(256), {bow1(304)}}),
        /* 22 */ {"L 224,288 288,224"},
        /* 23 */ {"L 184,288 248,224", "L 248,288 184,224", "L 264,288 328,224"},
        /* 24 */ {bow0(256), dot(288, 224)},
    };
    for (int kind = 0; kind < 25; ++kind) {
        auto ind = At256<TBlissIndicator>(64);
        ind->Kind = static_cast<std::uint8_t>(kind);
        EXPECT_EQ(Figures(*ind), expected[kind]) << "indicator " << kind;
    }
}

TEST(BlissGolden, CharactersDrawnAsStrokesAndAsText)
{
    // Characters 64 wide and 128 high at (256, 256). The dot is a circle of scale 8 and radius 128 (4 units, a
    // dot) at (X + 32, Y): canvas (288, 256). The Part lists a character's parts without fixing their order,
    // so they are compared as sets.
    const std::string dot = "E 286,254,290,258 fill";
    const auto chr = [](char c, int scale = 256, int height = 128) {
        auto e = At256<TBlissChar>(scale);
        e->Char = static_cast<std::uint16_t>(c);
        e->CharWidth = 64;
        e->CharHeight = height;
        return e;
    };
    const struct {
        const char* what;
        std::unique_ptr<TBlissChar> e;
        Figs expected;
    } cases[] = {
        {"full stop", chr('.'), {dot}},
        // (X+36, Y) -> (X+36, Y-16) -> (X+24, Y-32)
        {"comma", chr(','), {dot, "L 292,256 292,272", "L 292,272 280,288"}},
        // from (X+32, Y+32) up to (X+32, Y+128)
        {"exclamation mark", chr('!'), {dot, "L 288,224 288,128"}},
        // m = 0: arc on (256,384)..(320,320) from (288,320) to (256,352); stroke (288,288) -> (288,320)
        {"question mark", chr('?'), {dot, "A 256,128,320,192 288,192 256,160", "L 288,224 288,192"}},
        {"zero", chr('0'), {"E 256,128,320,256"}},
        // At half scale o = 64 div (2 x 2) = 16: box (272,256)..(304,320) on the grid.
        {"zero at half scale", chr('0', 128), {"E 272,192,304,256"}},
        // a = 32: the stem, the flag from (X, Y+96) and the foot 64 long.
        {"one", chr('1'), {"L 288,256 288,128", "L 256,160 288,128", "L 256,256 320,256"}},
        {"one 64 high is drawn 128 high", chr('1', 256, 64),
         {"L 288,256 288,128", "L 256,160 288,128", "L 256,256 320,256"}},
    };
    for (const auto& c : cases) {
        Figs got = Figures(*c.e);
        Figs want = c.expected;
        std::sort(got.begin(), got.end());
        std::sort(want.begin(), want.end());
        EXPECT_EQ(got, want) << c.what;
    }

    // Any other character is text in Arial, written once; a string likewise; a sub-symbol draws nothing.
    auto letter = chr('A');
    const Figs a = Figures(*letter);
    ASSERT_EQ(a.size(), 1u);
    EXPECT_EQ(a[0].rfind("other TextOut(", 0), 0u) << a[0];
    EXPECT_NE(a[0].find("\"A\""), std::string::npos) << a[0];
    EXPECT_NE(a[0].find("font=Arial"), std::string::npos) << a[0];
    auto text = At256<TBlissString>();
    text->Text = {'j', 'a'};
    text->CharWidth = 64;
    text->CharHeight = 128;
    const Figs ja = Figures(*text);
    ASSERT_EQ(ja.size(), 1u);
    EXPECT_NE(ja[0].find("\"ja\""), std::string::npos) << ja[0];
    auto sub = At256<TBlissSubSymbol>();
    sub->SymbolId = 20001;
    EXPECT_TRUE(Figures(*sub).empty());
}

TEST(BlissGolden, BoundsOfEveryClassAndIndicator)
{
    // Grid units, left, top, right, bottom; the same elements as drawn above.
    auto line = At256<TBlissLine>(256, 0, 90);
    line->Length = 200;
    auto square = At256<TBlissSquare>(128, 3);
    square->Width = square->Height = 200;
    auto arc = At256<TBlissCircleArc>();
    arc->Radius = 100;
    arc->Sweep = 180;  // S (256,156) in quadrant 4, E (256,356) in quadrant 2: the right half
    auto circle = At256<TBlissCircle>();
    circle->Radius = 100;
    auto dot = At256<TBlissCircle>();
    dot->Radius = 8;
    auto heart = At256<TBlissHeart>(256, 1);
    heart->Size = 200;
    auto chr = At256<TBlissChar>();
    chr->Char = 'A';
    chr->CharWidth = 100;
    chr->CharHeight = 120;
    const struct {
        const char* what;
        std::unique_ptr<TBlissElement> e;
        TRect expected;
    } cases[] = {
        {"line turned 90", std::move(line), {256, 356, 256, 156}},
        {"rectangle", Rect(2), {156, 306, 356, 206}},
        {"square at half scale", std::move(square), {206, 306, 306, 206}},
        {"triangle", Triangle(1), {156, 356, 356, 156}},
        {"arrow 0", Arrow(0), {156, 301, 356, 211}},
        {"arrow 1", Arrow(1), {256, 301, 301, 211}},
        {"arc of 180", std::move(arc), {256, 357, 357, 156}},
        {"circle", std::move(circle), {156, 356, 356, 156}},
        {"dot", std::move(dot), {240, 272, 272, 240}},
        {"heart 1", std::move(heart), {256, 384, 384, 128}},
        {"wave 1", Wave(1), {128, 288, 384, 224}},
        {"wave 3", Wave(3), {224, 384, 288, 128}},
        {"character", std::move(chr), {256, 316, 356, 196}},
    };
    for (const auto& c : cases) {
        TRect r;
        c.e->GetBounds(r);
        EXPECT_EQ(r, c.expected) << c.what;
    }
    // Kinds 2 and 19 are as wide as the marks they mirror or extend (1; 16 and 17): a dot left of a V reaching
    // 64 right of the centre, and a back arrow with a hook, do not fit in 64 units.
    const int widths[25] = {64, 128, 128, 64, 32, 32, 64, 64, 64, 64, 64, 64, 64,
                            64, 64, 64, 128, 128, 128, 128, 192, 192, 64, 128, 64};
    for (int kind = 0; kind < 25; ++kind) {
        auto ind = At256<TBlissIndicator>(64);
        ind->Kind = static_cast<std::uint8_t>(kind);
        TRect r;
        ind->GetBounds(r);
        EXPECT_EQ(r, (TRect{256 - widths[kind] / 2, 288, 256 + widths[kind] / 2, 224})) << "indicator " << kind;
    }
}
