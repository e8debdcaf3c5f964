// Captions of symbols and embedded objects: where they go for each kind and
// place, the older records' 10-unit lift, and the failure text's font.

#include <gtest/gtest.h>

#include <cstdio>

#include "editor/document/CDrawBliss.h"
#include "editor/document/CDrawGlarvin.h"
#include "editor/document/CDrawOleObj.h"
#include "editor/document/SymbolCaption.h"
#include "editor/document/tests/SymbolObjectTestSupport.h"

using vesk::CString;
using vesk::gfx::Rect;
using vesk::gfx::RGB;

namespace {

class SymbolCaptionTest : public SymbolObjectTest {
protected:
    SymbolCaptionTest() { host.captions.active = true; }
    // The y of the first line drawn with this text, or INT32_MIN.
    int lineY(const std::string& text) const
    {
        for (const std::string& call : recorder.calls()) {
            if (call.find("\"" + text + "\"") == std::string::npos)
                continue;
            int x = 0, y = 0;
            if (std::sscanf(call.c_str(), "TextOut(%d,%d", &x, &y) == 2)
                return y;
        }
        return INT32_MIN;
    }
    int captionY(CDrawObj& obj, int version)
    {
        obj.m_nFileVersion = version;
        recorder.clear();
        CaptionReserve reserve;
        CString text("opschrift");
        EXPECT_TRUE(DrawSymbolCaption(dc, obj, text, place, layout, reserve));
        return lineY("opschrift");
    }
    int place = TextPlaceBelow;
    CaptionLayout layout = CaptionLayout::Symbol;
};

}  // namespace

TEST_F(SymbolCaptionTest, OlderRecordsLiftOrLowerTheCaptionByTen)
{
    CDrawBliss bliss(Rect{-310, -230, 310, 230});
    CDrawGlarvin symbol(Rect{-310, 230, 310, -230});
    CDrawOleObj embedded(Rect{-310, 230, 310, -230});
    // A Bliss caption above goes down for old records; every other goes up.
    const struct {
        CDrawObj* obj;
        CaptionLayout layout;
        int place, shift;
    } cases[] = {
        {&bliss, CaptionLayout::Bliss, TextPlaceBelow, 10},     {&bliss, CaptionLayout::Bliss, TextPlaceAbove, -10},
        {&symbol, CaptionLayout::Symbol, TextPlaceBelow, 10},   {&symbol, CaptionLayout::Symbol, TextPlaceAbove, 10},
        {&embedded, CaptionLayout::Embedded, TextPlaceAbove, 10},
    };
    for (const auto& c : cases) {
        place = c.place;
        layout = c.layout;
        const int now = captionY(*c.obj, 7);
        const int old = captionY(*c.obj, 3);
        ASSERT_NE(now, INT32_MIN);
        EXPECT_EQ(old - now, c.shift) << static_cast<int>(c.layout) << " " << c.place;
    }
}

TEST_F(SymbolCaptionTest, CaptionSitsAtTheEdgeItNames)
{
    CDrawGlarvin symbol(Rect{-310, 230, 310, -230});
    place = TextPlaceAbove;
    const int above = captionY(symbol, 7);
    place = TextPlaceBelow;
    const int below = captionY(symbol, 7);
    EXPECT_EQ(above, 230);
    EXPECT_LT(below, 0);
    EXPECT_GT(below, -230);

    // No caption without the setting, or with any other place.
    host.captions.active = false;
    EXPECT_EQ(captionY(symbol, 7), INT32_MIN);
    host.captions.active = true;
    place = 0xC0;
    EXPECT_EQ(captionY(symbol, 7), INT32_MIN);
}

TEST_F(SymbolCaptionTest, FailureTextUsesHalfTheProgramFontAndColour)
{
    host.textFont.lfHeight = -40;
    host.textColor = RGB(0, 128, 0);
    DrawSymbolFailureText(dc, CString("kapot"));
    const std::string calls = drawn();
    EXPECT_NE(calls.find("\"kapot\") color=008000"), std::string::npos) << calls;
    EXPECT_NE(calls.find(":-20"), std::string::npos) << calls;
    EXPECT_EQ(lineY("kapot"), 230);
    // The context's colours and mode are as they were.
    EXPECT_EQ(dc.GetTextColor(), RGB(0, 0, 0));
    EXPECT_EQ(dc.GetBkMode(), vesk::gfx::OPAQUE);
}
