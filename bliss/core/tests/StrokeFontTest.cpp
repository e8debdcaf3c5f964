/*
 * Parses small font texts and compares the flat list of numbers they become, then the calls a
 * glyph draws. A stroke is stored as a code from 1 to 9 followed by its numbers, and a 0 closes
 * the glyph. GlyphStart gives the entry where a character's strokes begin, and DrawGlyph is
 * expected to follow them from there, into other glyphs where a reference says so.
 */
#include <gtest/gtest.h>

#include "bliss/core/BlissPainter.h"
#include "bliss/core/StrokeFont.h"
#include "bliss/core/tests/BlissFixture.h"

using namespace bliss;

namespace {

std::vector<std::int32_t> Entries(const StrokeFont& f, int count)
{
    std::vector<std::int32_t> out;
    // Entries count from 1, which leaves 0 free as GlyphStart's answer for a character without a
    // glyph.
    for (int i = 1; i <= count; ++i)
        out.push_back(f.Entry(i));
    return out;
}

std::string Strokes(int n)
{
    std::string s = "#65";
    for (int i = 0; i < n; ++i)
        s += "\nL0,0,1,1";
    return s;
}

}  // namespace

TEST(StrokeFont, ParsesTheGrammar)
{
    struct Case {
        const char* name;
        std::string text;
        bool ok;
        std::vector<std::int32_t> entries;
    };
    // On the limit: 329 lines of five entries make 1645, their closing 0 one more, and "#66;P1"
    // adds 7, 1 and 0, together 1649. With 330 lines, 1650 are needed before any closing 0.
    const Case cases[] = {
        {"one line stroke", "#65;L0,0,32,128", true, {1, 0, 0, 32, 128, 0}},
        {"lone semicolon line skipped", ";\n#65;L0,0,32,128\r\n", true, {1, 0, 0, 32, 128, 0}},
        {"two glyphs", "#65;D1,2\n#66;T-5", true, {6, 1, 2, 0, 5, -5, 0}},
        {"literal reference", "#65;C'x", true, {4, 120, 0}},
        {"numbered reference", "#65;C120", true, {4, 120, 0}},
        {"stroke before a header", "L0,0,1,1", true, {0, 0, 1, 1, 0}},
        {"every stroke", "#65;A1,2,3,4,5;E1,2,3,4,5,6;P1;Q2;R3", true,
         {2, 1, 2, 3, 4, 5, 3, 1, 2, 3, 4, 5, 6, 7, 1, 8, 2, 9, 3, 0}},
        {"three numbers for a line", "#65;L0,0,32", false, {}},
        {"five numbers for a line", "#65;L0,0,32,1,1", false, {}},
        {"unknown letter", "#65;X1", false, {}},
        {"header not a number", "#abc", false, {}},
        {"number not a number", "#65;D1,z", false, {}},
        {"numbers cut to five characters", "#65;D123456,2", true, {6, 12345, 2, 0}},
        {"1649 entries fit", Strokes(329) + "\n#66;P1", true, {}},
        {"1650 entries do not", Strokes(330), false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StrokeFont f;
        EXPECT_EQ(f.Parse(c.text), c.ok);
        EXPECT_EQ(f.Loaded(), c.ok);
        // The long valid text leaves its list empty, so only the result of Parse is compared
        // there.
        if (c.ok && !c.entries.empty()) {
            EXPECT_EQ(Entries(f, static_cast<int>(c.entries.size())), c.entries);
        }
    }
}

TEST(StrokeFont, GlyphHeadersSetTheIndex)
{
    StrokeFont f;
    // A number above 255 uses its low byte; a literal header is code page 850.
    ASSERT_TRUE(f.Parse("#321;D1,2\n'\x82;D3,4\n';;D5,6"));
    // 321 is 256 + 65, so the low byte names 'A'. Each glyph takes four entries (code 6, two
    // numbers, the 0), which puts the starts at 1, 5 and 9. In the third header the first
    // semicolon is the character, the second the separator.
    EXPECT_EQ(f.GlyphStart(65), 1);
    EXPECT_EQ(f.GlyphStart(0xE9), 5);
    EXPECT_EQ(f.GlyphStart(';'), 9);
    EXPECT_EQ(f.GlyphStart(66), 0);
    EXPECT_EQ(Cp850ToCp1252(0x82), 0xE9);
    EXPECT_EQ(Cp850ToCp1252(0x41), 0x41);
    EXPECT_EQ(Cp850ToCp1252(0xC4), 0x2D);
}

TEST(StrokeFont, DrawsEachStrokeAtTheOrigin)
{
    StrokeFont f;
    ASSERT_TRUE(f.Parse("#65;L0,0,32,128;A0,96,270,90,32;E10,10,0,360,20,30;T40;D5,6;P0;Q0;R0"));
    bliss_test::Recorder r;
    BlissPainter p(r.dc, 0);
    // The origin is added to every point: the arc about (0,96) with radius 32 gets the box 68 to
    // 132 by 264 to 328. A sweep of 0 to 360 comes out as an Ellipse.
    f.DrawGlyph(p, 65, 100, 200);
    const std::vector<std::string> expected = {
        "MoveTo(100,200)", "LineTo(132,328)",
        "Arc(68,328,132,264 100,264 100,328) ccw",
        "Ellipse(90,240,130,180)",
        "SetPixel(116,240)", "Ellipse(104,252,129,227)", "SetPixel(148,240)", "Ellipse(136,252,161,227)",
        "SetPixel(105,206)", "Ellipse(93,218,118,193)",
        "MoveTo(116,208)", "LineTo(132,192)",
        "MoveTo(116,192)", "LineTo(132,208)", "LineTo(148,192)",
        "MoveTo(148,208)", "LineTo(132,192)",
    };
    std::vector<std::string> got = r.calls();
    for (auto& s : got)
        s = s.substr(0, s.find(" 000000") == std::string::npos ? s.size() : s.find(" 000000"));
    EXPECT_EQ(got, expected);
}

TEST(StrokeFont, SelfReferenceEndsAtTheDepthLimit)
{
    StrokeFont f;
    ASSERT_TRUE(f.Parse("#65;L0,0,1,1;C65"));
    bliss_test::Recorder r;
    BlissPainter p(r.dc, 0);
    f.DrawGlyph(p, 65, 0, 0);
    // The glyph itself and eight nested copies, then the reference is left out.
    EXPECT_EQ(r.calls().size(), 2u * (StrokeFont::kMaxGlyphDepth + 1));
}
