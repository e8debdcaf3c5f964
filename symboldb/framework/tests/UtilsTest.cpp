// The library's free routines: splitting, escapes, colours, fitting, languages and messages.

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>

#include "platform/base/MessageBox.h"
#include "symboldb/framework/Utils.h"

using namespace vesk;
using namespace vesk::glarvin;

TEST(Utils, Splitting)
{
    // Each row gives the text, the separator and both results: the head that is returned and the
    // rest that stays in the string, with the separator itself dropped.
    struct Case {
        const char* text;
        char ch;
        bool outsideBrackets;
        const char* head;
        const char* rest;
    };
    // Without a separator the whole text is the head and the rest is empty. The last row shows an
    // unclosed bracket hiding the commas after it, so "(a,b" stays whole.
    const Case cases[] = {
        {"a,b,c", ',', false, "a", "b,c"},
        {"abc", ',', false, "abc", ""},
        {",x", ',', false, "", "x"},
        {"f(a,b),c", ',', true, "f(a,b)", "c"},
        {"\"x,y\",z", ',', true, "\"x,y\"", "z"},
        {"[a,b]", ',', true, "[a,b]", ""},
        {"(a,b", ',', true, "(a,b", ""},
    };
    for (const auto& c : cases) {
        // A fresh copy for each case, because the split functions shorten the string they are
        // given.
        CString s = c.text;
        const CString head = c.outsideBrackets ? SplitAtCharOutsideBrackets(c.ch, s) : SplitAtChar(c.ch, s);
        EXPECT_EQ(head, c.head) << c.text;
        EXPECT_EQ(s, c.rest) << c.text;
    }

    // The last argument is the fallback for a token that is not a number: "x" gives -1. An
    // exhausted string gives 0 instead, so the two cases can be told apart here.
    CString s = "12;x;";
    EXPECT_EQ(SplitIntAtChar(';', s, -1), 12);
    EXPECT_EQ(SplitIntAtChar(';', s, -1), -1);
    EXPECT_EQ(SplitIntAtChar(';', s, -1), 0);  // nothing left

    // An empty source returns false and must leave the token as it was.
    CString empty, token = "ongemoeid";
    EXPECT_FALSE(NextToken(',', empty, token, TrimToken::Yes));
    EXPECT_EQ(token, "ongemoeid");
    // The tab splitter keeps the spaces around a token; NextToken below removes them when asked
    // to.
    CString t = " a \tb";
    EXPECT_TRUE(SplitTabToken(t, token));
    EXPECT_EQ(token, " a ");
    CString u = " a ,b";
    EXPECT_TRUE(NextToken(',', u, token, TrimToken::Yes));
    EXPECT_EQ(token, "a");
}

TEST(Utils, TrimsParenthesesAndEscapes)
{
    EXPECT_EQ(TrimTabsAndSpaces("\t a b \t"), "a b");
    // Only spaces are stripped here, so the leading tab stays and shields the space behind it.
    EXPECT_EQ(TrimSpaces("\t a "), "\t a");
    // The first output moves the parenthesis to the end, the second only drops the parentheses.
    CString moved = "x", joined = "y";
    EXPECT_TRUE(SplitLeadingParenthesis("(de) hond", moved, joined));
    EXPECT_EQ(moved, "hond (de)");
    EXPECT_EQ(joined, "de hond");
    // Matching follows the nesting: the group ends at the bracket that balances the first one, not
    // at the first closing bracket. Outer spaces are dropped.
    EXPECT_TRUE(SplitLeadingParenthesis(" ((a) b) c ", moved, joined));
    EXPECT_EQ(moved, "c ((a) b)");
    // Reset to a known value, so that the check at the end proves the two refused texts wrote
    // nothing to it.
    moved = "x";
    EXPECT_FALSE(SplitLeadingParenthesis("(alleen)", moved, joined));
    EXPECT_FALSE(SplitLeadingParenthesis("hond (de)", moved, joined));
    EXPECT_EQ(moved, "x");

    EXPECT_EQ(ExpandEscapes("a/Rb"), "a\r\nb");
    // A slash at the very end has no letter to form an escape with and is kept.
    EXPECT_EQ(ExpandEscapes("a/nb/tc/"), "a\r\nb\tc/");
    EXPECT_EQ(IncludeTrailingBackslash("c:\\a"), "c:\\a\\");
    EXPECT_EQ(IncludeTrailingBackslash("c:\\a\\"), "c:\\a\\");
    // An empty path must stay empty; adding a backslash would turn it into the root.
    EXPECT_EQ(IncludeTrailingBackslash(""), "");
}

TEST(Utils, ContrastColours)
{
    EXPECT_EQ(ContrastColorByValue(0xFFFFFF), 0xFFFFFF);
    EXPECT_EQ(ContrastColorByValue(0), 0);
    EXPECT_EQ(ContrastColorByValue(0x0000AD), 0);         // value 173 / 255 = 0.678
    EXPECT_EQ(ContrastColorByValue(0x0000AE), 0xFFFFFF);  // value 174 / 255 = 0.682
    // The weighted sum of the channels decides: 77 for red, 150 for green (150 * 255 = 38250). The
    // rows 32512 and 32768 enclose the switch from white to black. 0x20000000 has three zero
    // colour bytes yet gives black, unlike 0x000000, so the high byte counts too.
    const struct {
        TColor in;
        TColor out;
    } cases[] = {
        {0x000000, 0xFFFFFF}, {0xFFFFFF, 0}, {0x20000000, 0}, {0x1FFFFFFF, 0},
        {0x0000FF, 0xFFFFFF},   // red: 77 * 255 = 19635
        {0x00FF00, 0},          // green: 38250
        {0x7F7F7F, 0xFFFFFF},   // 256 * 127 = 32512, just below the line
        {0x808080, 0},          // 256 * 128 = 32768
    };
    for (const auto& c : cases)
        EXPECT_EQ(ContrastColor(c.in), c.out) << std::hex << c.in;
    double v, s, h;
    // Hue is a fraction of the full circle, so blue at 240 degrees is 4/6.
    RgbToHsv(0, 0, 255, v, s, h);
    EXPECT_DOUBLE_EQ(v, 1.0);
    EXPECT_DOUBLE_EQ(s, 1.0);
    EXPECT_NEAR(h, 4.0 / 6.0, 1e-9);
    // Here (0 - 128) / 255 / 6 is about -0.084; adding a full turn gives 0.916.
    RgbToHsv(255, 0, 128, v, s, h);
    EXPECT_GT(h, 0.9);  // a negative sector wraps around
}

TEST(Utils, FittingShapesIntoRectangles)
{
    // The result is the largest centred rectangle with the ratio w to h. For 200 x 100 in a square
    // of 100 the height becomes 50, leaving 25 above and below. A zero side has no ratio, so the
    // rectangle comes back unchanged.
    const struct {
        TRect rect;
        int w, h;
        TRect out;
    } fits[] = {
        {{0, 0, 100, 100}, 200, 100, {0, 25, 100, 75}},
        {{0, 0, 100, 100}, 100, 200, {25, 0, 75, 100}},
        {{10, 10, 110, 60}, 1, 1, {35, 10, 85, 60}},
        {{0, 0, 100, 100}, 0, 5, {0, 0, 100, 100}},
        // Wider than an int holds: (4294967295 - 101) / 2 comes off each side.
        {{INT_MIN, 0, INT_MAX, 101}, 1, 1, {-51, 0, 50, 101}},
        {{0, INT_MIN, 101, INT_MAX}, 1, 1, {0, -51, 101, 50}},
    };
    for (const auto& f : fits)
        EXPECT_EQ(FitAspectRect(f.rect, f.w, f.h), f.out) << f.w << "x" << f.h;

    // The height may not exceed size and the width may not exceed size times ratio; smaller shapes
    // are enlarged to reach a limit. A side of zero or less leaves both values untouched.
    const struct {
        int size, w, h;
        double ratio;
        int outW, outH;
    } scales[] = {
        // Sizes worked out by hand: multiply, then divide rounding to the nearest whole number.
        {100, 50, 100, 1.0, 50, 100},
        {100, 200, 100, 1.0, 100, 50},
        {100, 300, 100, 1.5, 150, 50},
        {40, 100, 150, 1.0, 27, 40},   // 100 x 40 / 150 = 26.67
        {40, 300, 100, 1.5, 60, 20},   // wider than 1.5: width 40 x 1.5, height 100 x 60 / 300
        {40, 100, 100, 1.5, 40, 40},
        {10, 7, 3, 2.5, 23, 10},       // 70 / 3 = 23.33
        {10, 5, 3, 2.0, 17, 10},       // 50 / 3 = 16.67
        {50, 300, 71, 1.5, 75, 18},    // 71 x 75 / 300 = 17.75
        {31, 400, 100, 1.3, 40, 10},   // 31 x 1.3 = 40.3
        {100, 0, 100, 1.0, 0, 100},
        {100, 100, -1, 1.0, 100, -1},
    };
    for (const auto& c : scales) {
        // Copies, as ScaleSizeToFit writes its results over its inputs.
        int w = c.w, h = c.h;
        ScaleSizeToFit(c.size, w, h, c.ratio);
        EXPECT_EQ(w, c.outW) << c.w << "x" << c.h << " into " << c.size;
        EXPECT_EQ(h, c.outH) << c.w << "x" << c.h << " into " << c.size;
    }
}

TEST(Utils, LanguagesAndUser)
{
    // The primary language is the low ten bits; the 2 in the bits above them is the sublanguage
    // and falls away.
    EXPECT_EQ(PrimaryLangId(0x0813), 0x13);
    // The second argument lands above the low sixteen bits: 1 gives 0x10000 on top of 0x0413.
    EXPECT_EQ(MakeLangLcid(0x0413, 1), 0x10413u);
    EXPECT_EQ(LanguageName(0x0413), "Nederlands (Nederland)");
    // An identifier without a known name gives an empty string, not an error.
    EXPECT_EQ(LanguageName(0x0411), "");
    const CString user = GetWindowsUserName();
    ASSERT_FALSE(user.IsEmpty());
    EXPECT_FALSE(user[0] >= 'a' && user[0] <= 'z');
}

TEST(Utils, MessagesGoThroughTheMessageService)
{
    ScriptedMessageBoxes boxes;
    // The answers are used in the order queued, so No belongs to the first question and Yes to the
    // second.
    boxes.Answer(IDNO).Answer(IDYES);
    EXPECT_FALSE(AskYesNo("Doorgaan & opslaan?"));
    EXPECT_TRUE(AskYesNo("Zeker?", WithCancel::Yes));
    ShowInfoMessage("Klaar");
    ASSERT_EQ(boxes.count(), 3u);
    EXPECT_EQ(boxes.shown()[0].text, "Doorgaan & opslaan?");
    EXPECT_EQ(boxes.shown()[0].type & MB_TYPEMASK, static_cast<unsigned>(MB_YESNO));
    EXPECT_EQ(boxes.shown()[1].type & MB_TYPEMASK, static_cast<unsigned>(MB_YESNOCANCEL));
    EXPECT_EQ(boxes.shown()[2].type & MB_ICONMASK, static_cast<unsigned>(MB_ICONINFORMATION));
    EXPECT_EQ(boxes.impossibleAnswers(), 0);
    // Cancel is the third button of a Yes/No/Cancel box, so asking for it as the default has to
    // set MB_DEFBUTTON3.
    EXPECT_EQ(ShowMessageDialog("Welke?", TMsgDlgType::mtConfirmation, MB_YESNOCANCEL, IDCANCEL), IDCANCEL);
    EXPECT_EQ(boxes.shown()[3].type & MB_DEFMASK, static_cast<unsigned>(MB_DEFBUTTON3));
}

TEST(Utils, FontRecordsKeepNameStyleSizeAndColour)
{
    TFont font;
    font.Name = CString('x', 40);
    font.Style = fsBold | fsUnderline;
    font.SetSize(-12);
    font.Color = 0x00112233;
    TFontRec record;
    // Filled with a non-zero pattern first, so that a padding byte the conversion forgets to clear
    // shows up.
    record.fill(0xEE);
    FontToFontRec(font, record);
    EXPECT_EQ(record[0], 32);  // the name is cut to 32 characters
    EXPECT_EQ(record[34], 0);  // padding cleared
    TFont back;
    FontRecToFont(record, back);
    EXPECT_EQ(back.Name, CString('x', 32));
    EXPECT_EQ(back.Style, fsBold | fsUnderline);
    EXPECT_EQ(back.Size(), -12);
    EXPECT_EQ(back.Color, 0x00112233);
    // Byte 0 is the length of the name. A length beyond the field must be capped at 32 when read,
    // or the bytes after the name would end up in it.
    record[0] = 200;
    FontRecToFont(record, back);
    EXPECT_EQ(back.Name.GetLength(), 32);
}

TEST(Utils, NoPrinterWhenThePrintSystemKnowsNone)
{
    // A print server that is not there knows no printers.
    ::setenv("CUPS_SERVER", "/nonexistent/cups.sock", 1);
    // Has to run between setting and clearing the variable, which counts for the whole process.
    EXPECT_FALSE(PrinterInstalled());
    ::unsetenv("CUPS_SERVER");
}
