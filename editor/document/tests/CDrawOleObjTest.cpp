// Embedded objects and their items: the record kept byte for byte, damaged
// records, the extent rules, the placeholder drawing and the verb hooks.

#include <gtest/gtest.h>

#include "editor/document/CDrawItem.h"
#include "editor/document/CDrawOleObj.h"
#include "editor/document/SymbolCaption.h"
#include "editor/document/tests/SymbolObjectTestSupport.h"
#include "platform/base/MessageBox.h"

using vesk::CString;
using vesk::gfx::Rect;
using vesk::gfx::Size;

namespace {

// Checks embedded objects from two sides: how their records are read and written, and how a live
// object reacts to its item. Record builds the bytes of an object by hand, load turns them into a
// CDrawOleObj, and StoreObject must give the same bytes back. The other tests start from withItem
// and set the server's extent or the item state themselves, so no real server is needed. Object
// and item point at each other: the object owns the item, and the item refers back through
// m_pDrawObj. Verb handlers and the Ctrl query are set through static functions and must be put
// back after use.
const Rect kRect{-200, 150, 100, -50};
// The start of a compound document and a few bytes of its body.
const std::string kStorage = std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + std::string("\0\x01\x02\xFF", 4);

// Writes the object's class and base fields, its extent, then the item: three 32-bit values, a
// byte count and the storage. A negative count means the true size, 12 for kStorage; any other
// value is written as given, so that a record can claim more bytes than it has.
std::string Record(int version, const std::string& itemClass = "CDrawItem", std::int64_t count = -1,
                   const std::string& storage = kStorage)
{
    RecordBytes b;
    b.newClass("CDrawOleObj");
    BaseRecord(b, kRect, "obj", version);
    b.w32(2540).w32(1270);
    b.newClass(itemClass);
    b.w32(2).w32(7).w32(1).w32(count < 0 ? static_cast<std::int64_t>(storage.size()) : count).raw(storage);
    // Older records end after the item, so the two texts and their place must be left out or they
    // would be surplus bytes.
    if (version >= 3)
        b.str("Tekening1").str("Mijn tekening").w16(TextPlaceBelow);
    return b.str();
}

class CDrawOleObjTest : public SymbolObjectTest {
protected:
    // Gives null after reporting a failure, so callers must check the result before using it.
    std::unique_ptr<CDrawOleObj> load(const std::string& bytes, int version)
    {
        auto obj = LoadObject(bytes, version);
        EXPECT_TRUE(obj.ok()) << obj.error().describe();
        if (!obj.ok())
            return nullptr;
        auto* ole = dynamic_cast<CDrawOleObj*>(obj->get());
        EXPECT_NE(ole, nullptr);
        // Ownership is given up only when the cast succeeded. An object of another class stays
        // with the load result, which deletes it.
        if (ole)
            obj->release();
        return std::unique_ptr<CDrawOleObj>(ole);
    }
    // A new object with an item that reports extent (a server stand-in).
    std::unique_ptr<CDrawOleObj> withItem(const Rect& r, Size stored)
    {
        auto obj = std::make_unique<CDrawOleObj>(r);
        // The item holds a plain pointer to the object. The object lives on the heap, so returning
        // the unique_ptr does not change its address and the pointer stays valid.
        obj->SetItem(std::make_unique<CDrawItem>(nullptr, obj.get()));
        obj->m_extent = stored;
        return obj;
    }
};

}  // namespace

// The values differ from field to field, so two that were swapped in reading would show up here,
// while the final comparison covers the bytes that have no check of their own.
TEST_F(CDrawOleObjTest, RecordAssembledByHandRoundTripsByteForByte)
{
    const std::string bytes = Record(7);
    auto ole = load(bytes, 7);
    ASSERT_TRUE(ole);
    EXPECT_EQ(ole->m_extent, (Size{2540, 1270}));
    EXPECT_EQ(ole->m_strFirstText, "Tekening1");
    EXPECT_EQ(ole->m_strSecondText, "Mijn tekening");
    EXPECT_EQ(ole->m_nTextPlace, TextPlaceBelow);
    ASSERT_NE(ole->Item(), nullptr);
    // The back pointer is not part of the hand-made record; loading has to set it.
    EXPECT_EQ(ole->Item()->m_pDrawObj, ole.get());
    EXPECT_EQ(ole->Item()->m_dwObjectType, 2u);
    EXPECT_EQ(ole->Item()->m_dwItemNumber, 7u);
    EXPECT_EQ(ole->Item()->m_storage, std::vector<std::uint8_t>(kStorage.begin(), kStorage.end()));
    EXPECT_EQ(host.picturesRead, 1);

    EXPECT_EQ(StoreObject(*ole), bytes);
}

// The extra bytes have no length of their own in the record, so the reader must find out where
// they stop and the count begins. They are kept in m_extra, because writing the record without
// them would change the file.
TEST_F(CDrawOleObjTest, ItemFieldsBeforeTheCountAreKept)
{
    // A flag word between the aspect and the count, and a storage that is no
    // compound document at all: both read, and both are written back as they were.
    const std::string signature("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    // The strings contain zero bytes, so they are built with an explicit length; without it they
    // would end at the first zero.
    const struct {
        const char* what;
        std::string extra;
        std::string storage;
    } cases[] = {
        {"flag word", std::string("\x01\x00", 2), signature + "rest of it"},
        {"six bytes", std::string("\x01\x00\x02\x00\x00\x00", 6), signature},
        {"plain bytes", "", "abcde"},
        {"plain and long", "", std::string(40, 'x')},
        {"empty", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RecordBytes b;
        b.newClass("CDrawOleObj");
        BaseRecord(b, kRect, "obj", 7);
        b.w32(10).w32(20);
        b.newClass("CDrawItem");
        b.w32(2).w32(7).w32(1).raw(c.extra).w32(static_cast<std::int64_t>(c.storage.size())).raw(c.storage);
        b.str("").str("onder").w16(TextPlaceBelow);
        auto ole = load(b.str(), 7);
        ASSERT_TRUE(ole);
        EXPECT_EQ(ole->Item()->m_extra, std::vector<std::uint8_t>(c.extra.begin(), c.extra.end()));
        EXPECT_EQ(ole->Item()->m_storage, std::vector<std::uint8_t>(c.storage.begin(), c.storage.end()));
        // This text follows the storage. It comes out right only if the split between extra bytes,
        // count and storage was right to the byte.
        EXPECT_EQ(ole->m_strSecondText, "onder");
        EXPECT_EQ(StoreObject(*ole), b.str());
    }
}

// The fields that version 2 lacks keep their empty values instead of being read from whatever
// follows. Storing always uses the newer layout, which is why the second load is told version 7.
TEST_F(CDrawOleObjTest, VersionTwoHoldsOnlyExtentAndItem)
{
    auto ole = load(Record(2), 2);
    ASSERT_TRUE(ole);
    EXPECT_EQ(ole->m_extent, (Size{2540, 1270}));
    EXPECT_TRUE(ole->m_strSecondText.IsEmpty());
    EXPECT_EQ(ole->m_nTextPlace, 0);
    EXPECT_EQ(ole->Item()->m_storage.size(), kStorage.size());
    // Written again it carries all five fields.
    auto again = load(StoreObject(*ole), 7);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->Item()->m_storage, ole->Item()->m_storage);
}

// Two kinds of failure are kept apart: EndOfData when the bytes run out, BadFormat when they are
// there but do not describe a CDrawItem.
TEST_F(CDrawOleObjTest, DamagedRecordsGiveTheArchiveError)
{
    const std::string good = Record(7);
    std::string nullItem = good;
    // Six bytes of class tag come before the name, so the replacement must start there. Two zero
    // bytes then stand for a null object, and the rest of the record is dropped.
    const std::size_t itemTag = good.find("CDrawItem") - 6;
    nullItem.replace(itemTag, good.size() - itemTag, std::string("\0\0", 2));
    const struct {
        const char* what;
        std::string bytes;
        vesk::ErrorKind kind;
    } cases[] = {
        {"storage longer than the file", Record(7, "CDrawItem", 0x7FFFFFF0), vesk::ErrorKind::EndOfData},
        {"storage cut short", good.substr(0, good.find("Tekening1") - 3), vesk::ErrorKind::EndOfData},
        {"texts cut short", good.substr(0, good.size() - 1), vesk::ErrorKind::EndOfData},
        {"an item of another class", Record(7, "CDrawRect"), vesk::ErrorKind::BadFormat},
        {"an item of no known class", Record(7, "CNiets"), vesk::ErrorKind::BadFormat},
        {"no item", nullItem, vesk::ErrorKind::BadFormat},
    };
    for (const auto& c : cases) {
        auto obj = LoadObject(c.bytes, 7);
        ASSERT_FALSE(obj.ok()) << c.what;
        EXPECT_EQ(obj.error().kind, c.kind) << c.what << ": " << obj.error().describe();
    }
    // Cuts the record at every possible length, from nothing to one byte short, so no field may
    // accept missing bytes as a default.
    for (std::size_t n = 0; n < good.size(); ++n)
        EXPECT_FALSE(LoadObject(good.substr(0, n), 7).ok()) << n;
}

// An object without a stored extent gets the standard place of 600 by 440 round the origin,
// whatever size was reported. Otherwise left and top stay and the size is scaled by new over old
// extent: width 100 * 200 / 100 = 200 puts right at 100, height -100 * 50 / 100 = -50 puts bottom
// at 50. An active item stores the new extent but keeps its rectangle.
TEST_F(CDrawOleObjTest, ExtentChangesPlaceAndScaleTheObject)
{
    const struct {
        const char* what;
        Size stored, reported;
        int state;
        bool changed;
        Rect after;
    } cases[] = {
        {"new object", {0, 0}, {500, 900}, CDrawItem::loadedState, true, {-300, 220, 300, -220}},
        {"zero on one axis counts as new", {0, 100}, {100, 100}, CDrawItem::loadedState, true,
         {-300, 220, 300, -220}},
        {"double width, half height", {100, 100}, {200, 50}, CDrawItem::loadedState, true, {-100, 100, 100, 50}},
        {"active items keep their place", {100, 100}, {200, 50}, CDrawItem::activeState, true, {-100, 100, 0, 0}},
        {"same extent", {100, 100}, {100, 100}, CDrawItem::loadedState, false, {-100, 100, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto obj = withItem(Rect{-100, 100, 0, 0}, c.stored);
        obj->Item()->m_serverExtent = c.reported;
        obj->Item()->m_nItemState = c.state;
        EXPECT_EQ(obj->Item()->UpdateExtent(), c.changed);
        EXPECT_EQ(obj->m_position, c.after);
        EXPECT_EQ(obj->m_extent, c.changed ? c.reported : c.stored);
    }
    // Without a server there is no extent, and nothing changes.
    auto obj = withItem(Rect{-100, 100, 0, 0}, {0, 0});
    EXPECT_FALSE(obj->Item()->UpdateExtent());
    obj->Item()->OnChange(CDrawItem::changed, 0);
    EXPECT_EQ(obj->m_position, (Rect{-100, 100, 0, 0}));
}

// The view maps x to x + 320 and y to 240 - y, so (-100, 100) becomes (220, 140). The way back
// turns (20, 40) into (-300, 200).
TEST_F(CDrawOleObjTest, ItemPositionGoesThroughTheView)
{
    TestView view;
    auto obj = withItem(Rect{-100, 100, 50, -20}, {100, 100});
    EXPECT_EQ(obj->Item()->OnGetItemPosition(&view), (Rect{220, 140, 370, 260}));

    obj->Item()->m_serverExtent = Size{300, 400};
    obj->Item()->OnChangeItemPosition(Rect{20, 40, 120, 140}, &view);
    // The extent grows from 100 by 100 to 300 by 400 in the same call, yet the rectangle stays 100
    // by 100: the place that was passed in counts, and is not scaled again.
    EXPECT_EQ(obj->m_position, (Rect{-300, 200, -200, 100}));
    EXPECT_EQ(obj->m_extent, (Size{300, 400}));
}

// The server hears of a move only while its item is active; the first move, with the item still in
// its initial state, leaves the count at 0. The limit of the drawing area holds for embedded
// objects too.
TEST_F(CDrawOleObjTest, MovingAnActiveItemTellsItsServer)
{
    TestView view;
    auto obj = withItem(Rect{-100, 100, 0, 0}, {100, 100});
    obj->MoveTo(Rect{-90, 100, 10, 0}, &view);
    EXPECT_EQ(obj->Item()->m_nItemRectsChanged, 0);
    obj->Item()->m_nItemState = CDrawItem::activeUIState;
    obj->MoveTo(Rect{-80, 100, 20, 0}, &view);
    EXPECT_EQ(obj->m_position, (Rect{-80, 100, 20, 0}));
    EXPECT_EQ(obj->Item()->m_nItemRectsChanged, 1);
    obj->MoveTo(Rect{-400, 100, 20, 0}, &view);  // outside the drawing area: stays
    EXPECT_EQ(obj->m_position, (Rect{-80, 100, 20, 0}));
}

// The left edge tells the two frames apart: the placeholder is drawn in logical units at -100, the
// tracker in pixels at -100 + 320 = 220. On paper the tracker must be absent.
TEST_F(CDrawOleObjTest, DrawsAFramedPlaceholderWithItsCaptionAndTracker)
{
    host.captions.active = true;
    auto obj = withItem(Rect{-100, 100, 100, -100}, {0, 0});
    obj->m_strSecondText = "Mijn tekening";
    obj->m_nTextPlace = TextPlaceAbove;
    obj->Draw(dc);
    std::string calls = drawn();
    EXPECT_NE(calls.find("\"Mijn tekening\""), std::string::npos) << calls;
    EXPECT_NE(calls.find("\"Ingevoegd object\""), std::string::npos) << calls;
    // The placeholder's frame below the caption, and the tracker round it in pixels.
    EXPECT_NE(calls.find("FrameRect(-100,"), std::string::npos) << calls;
    EXPECT_NE(calls.find("FrameRect(220,"), std::string::npos) << calls;

    dc.SetPrinting(true);
    // Drops the calls of the first drawing; otherwise its tracker frame would still be found
    // below.
    recorder.clear();
    obj->Draw(dc);
    calls = drawn();
    EXPECT_NE(calls.find("FrameRect(-100,"), std::string::npos) << calls;
    EXPECT_EQ(calls.find("FrameRect(220,"), std::string::npos) << calls;
}

// The height is multiplied by 600 * objectHeight and divided by (1200 - width) * 440. For the last
// row that is 30 * 600 * 220 / (1000 * 440) = 9. A width of 1200 or more makes the divisor zero or
// negative, and then the height is returned as it came, as it is when the result does not fit in
// 32 bits.
TEST_F(CDrawOleObjTest, CaptionScalingNeverDividesByZero)
{
    const struct {
        int height, width, objectHeight, expected;
    } cases[] = {
        {-20, 600, 440, -20 * 600 * 440 / (600 * 440)},
        {-20, 1200, 440, -20},          // divisor 0: unscaled
        {-20, 1500, 440, -20},          // negative divisor: unscaled
        {-2000000000, 0, 10000, -2000000000},  // beyond 32 bits: unscaled
        {30, 200, 220, 30 * 600 * 220 / (1000 * 440)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ScaleCaptionHeight(c.height, c.width, c.objectHeight, 600, 1200, 440), c.expected)
            << c.height << " " << c.width;

    host.captions.active = true;
    host.captions.scaled = true;
    // The object is 1200 wide, the width that gives divisor 0 in the table, so the same case is
    // now reached through Draw.
    auto wide = withItem(Rect{-600, 100, 600, -100}, {0, 0});
    wide->m_strSecondText = "breed";
    wide->m_nTextPlace = TextPlaceBelow;
    wide->Draw(dc);
    EXPECT_NE(drawn().find("\"breed\""), std::string::npos);
}

// EditProperties asks for the primary verb, or for the open verb while Ctrl is held.
TEST_F(CDrawOleObjTest, VerbsGoToTheHandler)
{
    auto obj = withItem(Rect{-100, 100, 0, 0}, {0, 0});
    std::vector<int> verbs;
    // The handler and the query below refer to local variables, so both must be put back before
    // the test ends. The checks in between are EXPECTs, which do not leave the function, so a
    // failure does not skip that step.
    CDrawItem::VerbHandler previous = CDrawItem::SetVerbHandler([&](CDrawItem& item, int verb) {
        EXPECT_EQ(&item, obj->Item());
        verbs.push_back(verb);
        return true;
    });
    bool ctrl = false;
    auto previousQuery = CDrawOleObj::SetCtrlKeyQuery([&] { return ctrl; });
    obj->EditProperties(nullptr);
    ctrl = true;
    obj->EditProperties(nullptr);
    EXPECT_EQ(verbs, (std::vector<int>{CDrawItem::primaryVerb, CDrawItem::openVerb}));
    CDrawOleObj::SetCtrlKeyQuery(previousQuery);
    CDrawItem::SetVerbHandler(previous);

    // Without a handler the user hears that the object cannot be opened here.
    vesk::ScriptedMessageBoxes boxes;
    EXPECT_FALSE(obj->Item()->DoVerb(CDrawItem::primaryVerb));
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_NE(boxes.lastText().Find("niet worden geopend"), -1);
}

// The copy gets an item of its own, with the same storage bytes and a back pointer to the copy,
// not to the source. Its extent of zero makes it count as new, so the first extent reported for it
// would put it in the standard place. Of the two texts only the second is carried over.
TEST_F(CDrawOleObjTest, CloneCopiesTheObjectAndStartsWithoutExtent)
{
    auto ole = load(Record(7), 7);
    ASSERT_TRUE(ole);
    std::unique_ptr<CDrawObj> copy(ole->Clone());
    auto* c = dynamic_cast<CDrawOleObj*>(copy.get());
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->m_position, kRect);
    EXPECT_EQ(c->m_extent, (Size{0, 0}));
    EXPECT_EQ(c->m_strSecondText, "Mijn tekening");
    EXPECT_TRUE(c->m_strFirstText.IsEmpty());
    EXPECT_EQ(c->m_nTextPlace, TextPlaceBelow);
    EXPECT_EQ(c->m_textColor, ole->m_textColor);
    ASSERT_NE(c->Item(), nullptr);
    EXPECT_NE(c->Item(), ole->Item());
    EXPECT_EQ(c->Item()->m_pDrawObj, c);
    EXPECT_EQ(c->Item()->m_storage, ole->Item()->m_storage);
}
