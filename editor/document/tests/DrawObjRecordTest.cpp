// The drawn objects' records in sheet files: assembled byte by byte for old
// (version 3) and new (version 7) files, and round trips for every version.

#include <gtest/gtest.h>

#include <climits>

#include "editor/document/CDrawFiguur.h"
#include "editor/document/CDrawPoly.h"
#include "editor/document/CDrawRect.h"
#include "editor/document/CDrawText.h"
#include "editor/document/tests/DrawObjTestSupport.h"

using namespace vesk::gfx;
using vesk::CString;

namespace {

// Feeds both the record bytes and the comparison in expectBase, so a change here alters both sides
// together.
LOGFONT sampleFont()
{
    LOGFONT lf;
    lf.lfHeight = -24;
    lf.lfWeight = FW_BOLD;
    lf.lfItalic = 1;
    lf.lfFaceName = "Arial";
    return lf;
}

// The base record: position (-10, 20, 30, -40), pen on with an inside-frame
// pen 2 wide in red, brush off with a grey solid brush, the sample font,
// the text, and from version 4 the text colour 0x123456.
RecordBytes baseRecord(int version, const std::string& text, const std::vector<std::uint8_t>& font = sampleFont().ToBytes())
{
    // The calls append in file order. The position takes bytes 0 to 15, the pen 16 to 33, the
    // brush 34 to 47, and the font starts at byte 48. Two tests below cut the record by these
    // offsets, so a moved field means adjusting them as well.
    RecordBytes b;
    b.w32(-10).w32(20).w32(30).w32(-40);
    b.w16(1).w32(PS_INSIDEFRAME).w32(2).w32(2).w32(0x0000FF);
    b.w16(0).w32(BS_SOLID).w32(0xC0C0C0).w32(0);
    b.raw(font).str(text);
    if (version >= 4)
        b.w32(0x123456);
    return b;
}

// Mirrors the values written by baseRecord, so the two must change together. A version 3 record
// carries no text colour and must give 0. The text is not compared here because each test passes
// its own.
void expectBase(const CDrawObj& obj, int version)
{
    EXPECT_EQ(obj.m_position, (Rect{-10, 20, 30, -40}));
    EXPECT_TRUE(obj.m_bPen);
    EXPECT_EQ(obj.m_logpen.lopnStyle, unsigned(PS_INSIDEFRAME));
    EXPECT_EQ(obj.m_logpen.lopnWidth, (Point{2, 2}));
    EXPECT_EQ(obj.m_logpen.lopnColor, 0x0000FFu);
    EXPECT_FALSE(obj.m_bBrush);
    EXPECT_EQ(obj.m_logbrush.lbColor, 0xC0C0C0u);
    EXPECT_EQ(obj.m_logfont, sampleFont());
    EXPECT_EQ(obj.m_textColor, version >= 4 ? 0x123456u : 0u);
    EXPECT_EQ(obj.m_nFileVersion, version);
}

std::string pictureRecord(const std::string& kind, const std::vector<std::uint8_t>& data)
{
    RecordBytes b;
    // The kind goes in as a short string, followed by four zero values, the length and the data.
    // The length is taken from the data, so the test of a false length has to build its record by
    // hand.
    b.str(kind).w32(0).w32(0).w32(0).w32(0).w32(static_cast<std::int64_t>(data.size())).raw(data);
    return b.str();
}

std::vector<std::uint8_t> tinyBmp()
{
    // The two left columns are red, the two right ones blue. A row takes 4 * 3 = 12 bytes and
    // needs no padding, so the file is 54 + 24 = 78 bytes long.
    return MakeBmp(4, 2, [](int x, int) { return x < 2 ? RGB(255, 0, 0) : RGB(0, 0, 255); });
}

// Gives each test a fresh host, so what loading reports to it can be checked without leftovers.
// The host is declared before scoped because members are destroyed in reverse order: it must exist
// for as long as it is installed.
class DrawObjRecords : public ::testing::Test {
protected:
    TestHost host;
    ScopedDrawObjHost scoped{host};
};

}  // namespace

// Version 3 is checked by its fields alone. StoreObject writes the newest layout, which includes
// the text colour that a version 3 record lacks, so the bytes could not match.
TEST_F(DrawObjRecords, RectangleRecordsOfVersion3And7)
{
    for (int version : {3, 7}) {
        const std::string bytes =
            RecordBytes().newClass("CDrawRect").raw(baseRecord(version, "vak").str()).w16(1).w32(16).w32(24).str();
        auto obj = LoadObject(bytes, version);
        ASSERT_TRUE(obj.ok()) << obj.error().describe();
        // LoadObject asks the archive for a CDrawObj, so this cast proves that the class name in
        // the record chose the type.
        auto* r = dynamic_cast<CDrawRect*>(obj->get());
        ASSERT_NE(r, nullptr);
        expectBase(*r, version);
        EXPECT_EQ(r->m_text, "vak");
        EXPECT_EQ(r->m_nShape, CDrawRect::roundRectangle);
        EXPECT_EQ(r->m_roundness, (Point{16, 24}));
        EXPECT_EQ(host.lastReadText, "vak");
        // Written back, a version-7 record is the same bytes.
        if (version == 7) {
            EXPECT_EQ(StoreObject(*r), bytes);
        }
    }
}

TEST_F(DrawObjRecords, TextRecordsOfVersion7KeepBothStrings)
{
    // The kind comes first, then the place, the caption and the display text. The two strings
    // differ, so reading them in the wrong order would show.
    const std::string bytes = RecordBytes()
                                  .newClass("CDrawText")
                                  .raw(baseRecord(7, "tekst").str())
                                  .w16(4)
                                  .w16(TextPlaceBelow)
                                  .str("onder")
                                  .str("toon")
                                  .str();
    auto obj = LoadObject(bytes, 7);
    ASSERT_TRUE(obj.ok()) << obj.error().describe();
    auto* t = dynamic_cast<CDrawText*>(obj->get());
    ASSERT_NE(t, nullptr);
    expectBase(*t, 7);
    EXPECT_EQ(t->m_nKind, 4);
    EXPECT_EQ(t->m_nTextPlace, TextPlaceBelow);
    EXPECT_EQ(t->m_captionText, "onder");
    EXPECT_EQ(t->m_displayText, "toon");
    EXPECT_EQ(StoreObject(*t), bytes);
}

// These old records end after the kind, without a place or strings of their own. Loading drops the
// last character of the base text and uses the result for all three texts: "Hallo!" becomes
// "Hallo", while an empty text stays empty.
TEST_F(DrawObjRecords, OldTextRecordsTakeTheirCaptionFromTheBaseText)
{
    struct Case { int version; std::string stored; std::string caption; };
    const Case cases[] = {
        {1, "Hallo!", "Hallo"},
        {2, "Hallo!", "Hallo"},
        {3, "Hallo!", "Hallo"},
        {3, "", ""},  // nothing to shorten
    };
    for (const auto& c : cases) {
        // Set again in each round because loading an old text record clears it. Otherwise the
        // check below would hold from the second case on, whatever the load did.
        host.captions.scaled = true;
        const std::string bytes = RecordBytes().newClass("CDrawText").raw(baseRecord(c.version, c.stored).str()).w16(4).str();
        auto obj = LoadObject(bytes, c.version);
        ASSERT_TRUE(obj.ok()) << obj.error().describe();
        auto* t = dynamic_cast<CDrawText*>(obj->get());
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->m_text, c.caption.c_str());
        EXPECT_EQ(t->m_captionText, c.caption.c_str());
        EXPECT_EQ(t->m_displayText, c.caption.c_str());
        EXPECT_EQ(t->m_nTextPlace, TextPlaceAbove);
        EXPECT_EQ(t->m_textColor, 0u);
        // Old text objects had left and right the other way round.
        EXPECT_EQ(t->m_position, (Rect{30, 20, -10, -40}));
        EXPECT_FALSE(host.captions.scaled);
        // The program-wide last text is the one read, before it was shortened.
        EXPECT_EQ(host.lastReadText, c.stored.c_str());
        // Saved again, it has the new layout.
        auto again = LoadObject(StoreObject(*t), 7);
        ASSERT_TRUE(again.ok());
        // The new layout must not be shortened a second time: "Hallo" stays "Hallo" and does not
        // become "Hall".
        EXPECT_EQ(dynamic_cast<CDrawText*>(again->get())->m_captionText, c.caption.c_str());
    }
}

TEST_F(DrawObjRecords, PolygonRecordsOfVersion3And7)
{
    for (int version : {3, 7}) {
        // After the base record come the point count 3, the capacity 10 and the coordinates. Only
        // the three counted points are stored, not ten; LoadObject refuses a record with bytes
        // left over, so reading by capacity would fail.
        const std::string bytes = RecordBytes()
                                      .newClass("CDrawPoly")
                                      .raw(baseRecord(version, "p").str())
                                      .w16(3)
                                      .w16(10)
                                      .w32(0).w32(0).w32(100).w32(0).w32(-5).w32(70)
                                      .str();
        auto obj = LoadObject(bytes, version);
        ASSERT_TRUE(obj.ok()) << obj.error().describe();
        auto* p = dynamic_cast<CDrawPoly*>(obj->get());
        ASSERT_NE(p, nullptr);
        expectBase(*p, version);
        EXPECT_EQ(p->PointCount(), 3);
        EXPECT_EQ(p->Capacity(), 10);
        // Handles count from 1, so handle 3 is the last point.
        EXPECT_EQ(p->GetHandle(3), (Point{-5, 70}));
        if (version == 7) {
            EXPECT_EQ(StoreObject(*p), bytes);
        }
    }
}

// The count wins over the capacity. Four points follow a stated capacity of 2, and reading must
// make room for all of them; handle 4 shows that the last one arrived intact.
TEST_F(DrawObjRecords, PolygonWhoseCountExceedsItsCapacityGetsRoomForItsPoints)
{
    const std::string bytes = RecordBytes()
                                  .newClass("CDrawPoly")
                                  .raw(baseRecord(7, "p").str())
                                  .w16(4)
                                  .w16(2)
                                  .w32(0).w32(0).w32(10).w32(0).w32(10).w32(10).w32(0).w32(10)
                                  .str();
    auto obj = LoadObject(bytes, 7);
    ASSERT_TRUE(obj.ok()) << obj.error().describe();
    auto* p = dynamic_cast<CDrawPoly*>(obj->get());
    EXPECT_EQ(p->PointCount(), 4);
    EXPECT_GE(p->Capacity(), 4);
    EXPECT_EQ(p->GetHandle(4), (Point{0, 10}));
}

TEST_F(DrawObjRecords, PictureRecordsOfVersion3And7)
{
    const auto bmp = tinyBmp();
    for (int version : {3, 7}) {
        // The host lives through both rounds, so its counter starts again at zero and each load
        // must report exactly one picture.
        host.picturesRead = 0;
        // Here the two texts come before the place, the reverse of the order in a CDrawText
        // record.
        const std::string bytes = RecordBytes()
                                      .newClass("CDrawFiguur")
                                      .raw(baseRecord(version, "f").str())
                                      .w16(0)
                                      .str("eerste")
                                      .str("tweede")
                                      .w16(TextPlaceAbove)
                                      .raw(pictureRecord("BMP", bmp))
                                      .str();
        auto obj = LoadObject(bytes, version);
        ASSERT_TRUE(obj.ok()) << obj.error().describe();
        auto* f = dynamic_cast<CDrawFiguur*>(obj->get());
        ASSERT_NE(f, nullptr);
        expectBase(*f, version);
        EXPECT_EQ(f->m_nKind, 0);
        EXPECT_EQ(f->m_firstText, "eerste");
        EXPECT_EQ(f->m_secondText, "tweede");
        EXPECT_EQ(f->m_nTextPlace, TextPlaceAbove);
        EXPECT_EQ(f->m_figuur.Kind(), "BMP");
        EXPECT_EQ(f->m_figuur.Data(), bmp);
        EXPECT_TRUE(f->m_figuur.IsLoaded());
        EXPECT_EQ(host.picturesRead, 1);
        if (version == 7) {
            EXPECT_EQ(StoreObject(*f), bytes);
        }
    }
}

// Each object is stored once in the newest layout, and the same bytes are then read as versions 4
// to 7. This works only while those versions share one layout; a field added for a later version
// would need a different set of bytes per version.
TEST_F(DrawObjRecords, EveryKindRoundTripsThroughEveryNewerVersion)
{
    CDrawRect rect(Rect{-100, 90, 80, -70});
    rect.m_nShape = CDrawRect::line;
    rect.m_logpen.lopnColor = RGB(10, 20, 30);
    CDrawText text(Rect{-310, -230, 310, 230});
    text.m_nTextPlace = TextPlaceAbove;
    // The accented letters take the round trip beyond ASCII, and the plain display text differs so
    // that the two strings cannot be mixed up unnoticed.
    text.m_captionText = CString::FromUtf8("één");
    text.m_displayText = "een";
    CDrawPoly poly(Rect{0, 0, 0, 0});
    for (Point p : {Point{-1, -2}, Point{30, 4}, Point{5, 60}})
        poly.AddPoint(p);
    CDrawFiguur pic(Rect{-200, 200, 200, -200});
    pic.m_secondText = "bijschrift";
    pic.m_nTextPlace = TextPlaceBelow;
    // Without a loaded picture, the round trip would say nothing about picture data.
    ASSERT_TRUE(pic.m_figuur.LoadBytes(tinyBmp(), "BMP"));

    const CDrawObj* objects[] = {&rect, &text, &poly, &pic};
    for (const CDrawObj* obj : objects) {
        const std::string bytes = StoreObject(*obj);
        for (int version = 4; version <= 7; ++version) {
            auto back = LoadObject(bytes, version);
            ASSERT_TRUE(back.ok()) << back.error().describe();
            EXPECT_EQ((*back)->GetRuntimeClass(), obj->GetRuntimeClass());
            EXPECT_EQ(StoreObject(**back), bytes) << obj->GetRuntimeClass()->m_lpszClassName << " v" << version;
        }
    }
}

TEST_F(DrawObjRecords, FaceNameWithoutTerminatorIsCutAt31Bytes)
{
    std::vector<std::uint8_t> font = sampleFont().ToBytes();
    // Bytes 28 to 59 of the font are the 32-byte face name. Filled with letters it has no closing
    // zero, so reading must stop by itself after 31 characters instead of running on into whatever
    // follows.
    for (std::size_t i = 28; i < 60; ++i)
        font[i] = 'A';
    const std::string bytes = RecordBytes().newClass("CDrawRect").raw(baseRecord(7, "x", font).str()).w16(0).w32(16).w32(16).str();
    auto obj = LoadObject(bytes, 7);
    ASSERT_TRUE(obj.ok()) << obj.error().describe();
    EXPECT_EQ((*obj)->m_logfont.lfFaceName, std::string(31, 'A'));
}

TEST_F(DrawObjRecords, BrokenRecordsAreRefused)
{
    const auto bmp = tinyBmp();
    const std::string base = baseRecord(7, "x").str();
    struct Case { const char* what; std::string bytes; };
    // The 60 bytes kept of the second base record reach 12 bytes into the font, which starts at
    // byte 48. The polygon announces three points and brings one. The picture claims 4294967280
    // bytes where 78 follow, so its length has to be held against what the file really contains.
    const Case cases[] = {
        {"rectangle cut in its rounding", RecordBytes().newClass("CDrawRect").raw(base).w16(0).w32(16).str()},
        {"base record cut in its font", RecordBytes().newClass("CDrawRect").raw(base.substr(0, 60)).str()},
        {"polygon with fewer points than its count",
         RecordBytes().newClass("CDrawPoly").raw(base).w16(3).w16(3).w32(0).w32(0).str()},
        {"picture claiming more bytes than the file holds",
         RecordBytes().newClass("CDrawFiguur").raw(base).w16(0).str("").str("").w16(0)
             .str("BMP").w32(0).w32(0).w32(0).w32(0).w32(0xFFFFFFF0).raw(bmp).str()},
        {"text record without its strings", RecordBytes().newClass("CDrawText").raw(base).w16(4).w16(0x80).str()},
    };
    for (const auto& c : cases) {
        // LoadObject turns an exception thrown during reading into a failed result, so a refused
        // record shows up here as an error value.
        auto obj = LoadObject(c.bytes, 7);
        EXPECT_FALSE(obj.ok()) << c.what;
    }
}

// Picture data that cannot be drawn does not fail the load. The object keeps the kind and the
// bytes with IsLoaded false, so saving the sheet again loses nothing.
TEST_F(DrawObjRecords, PictureThatCannotBeRebuiltKeepsItsBytes)
{
    const std::vector<std::uint8_t> junk{'n', 'o', 'p', 'e'};
    const std::string bytes = RecordBytes()
                                  .newClass("CDrawFiguur")
                                  .raw(baseRecord(7, "f").str())
                                  .w16(0).str("").str("").w16(0)
                                  .raw(pictureRecord("EMF", junk))
                                  .str();
    auto obj = LoadObject(bytes, 7);
    ASSERT_TRUE(obj.ok()) << obj.error().describe();
    auto* f = dynamic_cast<CDrawFiguur*>(obj->get());
    EXPECT_FALSE(f->m_figuur.IsLoaded());
    EXPECT_EQ(StoreObject(*f), bytes);
}

TEST_F(DrawObjRecords, ExtremeCoordinatesFromAFileAreHandledWithoutOverflow)
{
    // Edges at both ends of 32 bits, as a damaged file may hold them.
    const std::int64_t lo = INT32_MIN;
    const std::int64_t hi = INT32_MAX;
    // Replaces the position, bytes 0 to 15, and keeps the rest of the base record. The width
    // becomes 2147483647 + 2147483648 = 4294967295, which does not fit in an int, so plain int
    // arithmetic on the edges would overflow.
    auto record = [&](const char* cls) {
        RecordBytes b;
        b.newClass(cls).w32(lo).w32(hi).w32(hi).w32(lo);
        b.raw(baseRecord(7, "x").str().substr(16));
        return b;
    };
    // The rounding, the polygon points and the four values before the picture's length are extreme
    // too, so the arithmetic particular to each class is also reached.
    const std::string bytes[] = {
        record("CDrawRect").w16(CDrawRect::roundRectangle).w32(lo).w32(hi).str(),
        record("CDrawText").w16(4).w16(TextPlaceBelow).str("a").str("a").str(),
        record("CDrawPoly").w16(2).w16(2).w32(lo).w32(hi).w32(hi).w32(lo).str(),
        record("CDrawFiguur").w16(0).str("").str("a").w16(TextPlaceAbove)
            .str("AMF").w32(lo).w32(lo).w32(hi).w32(hi).w32(0).str(),
    };
    TestView view;
    for (const auto& b : bytes) {
        auto obj = LoadObject(b, 7);
        ASSERT_TRUE(obj.ok()) << obj.error().describe();
        CDrawObj& o = **obj;
        // Runs from 0 to one past the count, so numbers on both sides of the valid handles are
        // asked for as well. The results are dropped; what counts is that the calls come through.
        for (int n = 0; n <= o.GetHandleCount() + 1; ++n)
            (void)o.GetHandle(n);
        (void)o.HitTest(Point{0, 0}, &view, true);
        (void)o.Intersects(Rect{0, 0, 1, 1});
        o.MoveHandleTo(9, Point{0, 0}, &view);
        // Comes last because it replaces the extreme position with an ordinary one, which would
        // spoil the calls above. It also moves the object without a view.
        o.MoveTo(Rect{0, 0, 10, 10}, nullptr);
    }
}
