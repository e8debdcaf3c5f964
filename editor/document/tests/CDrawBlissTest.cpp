// Bliss symbol objects: records of every version, the word repair on reading,
// and drawing through a recording Bliss holder.

#include <gtest/gtest.h>

#include "editor/document/CDrawBliss.h"
#include "editor/document/tests/SymbolObjectTestSupport.h"

using vesk::CString;
using vesk::gfx::Rect;

namespace {

const Rect kBlissRect{-310, -230, 310, 230};  // stored upside down, as the cell command makes it

// Feeds hand-assembled records to the reader, so that the layout is checked without relying on the
// writer. It also makes symbols through the factory, as the application does.
class CDrawBlissTest : public SymbolObjectTest {
protected:
    // Reports a failed load and returns null, so callers assert the pointer before using it.
    // Ownership moves from the load result to the typed pointer.
    std::unique_ptr<CDrawBliss> load(const std::string& bytes, int version)
    {
        auto obj = LoadObject(bytes, version);
        EXPECT_TRUE(obj.ok()) << obj.error().describe();
        if (!obj.ok())
            return nullptr;
        auto* bliss = dynamic_cast<CDrawBliss*>(obj->get());
        EXPECT_NE(bliss, nullptr);
        obj->release();
        return std::unique_ptr<CDrawBliss>(bliss);
    }
    // A version 2+ record after the base record.
    static std::string record(int version, const std::string& baseText, int number, int size,
                              const std::string& word, const std::string& display, int flags, int place)
    {
        RecordBytes b;
        b.newClass("CDrawBliss");
        BaseRecord(b, kBlissRect, baseText, version);
        b.w16(0).w16(number).w16(size).str(word).str(display).w16(flags).w16(place);
        return b.str();
    }
    // Version 1 has no word, display text or text place of its own: the word comes from the base
    // text and the place from two bits of the flags.
    static std::string recordV1(const std::string& baseText, int number, int size, int flags)
    {
        RecordBytes b;
        b.newClass("CDrawBliss");
        BaseRecord(b, kBlissRect, baseText, 1);
        b.w16(0).w16(number).w16(size).w16(flags);
        return b.str();
    }
    // The factory returns a base pointer; the static cast holds because MakeBliss makes a
    // CDrawBliss.
    std::unique_ptr<CDrawBliss> make(int number, int size, int flags, const char* word)
    {
        return std::unique_ptr<CDrawBliss>(static_cast<CDrawBliss*>(
            factory.MakeBliss(kBlissRect, number, size, flags, CString(word)).release()));
    }
};

}  // namespace

TEST_F(CDrawBlissTest, VersionSevenRecordAssembledByHandReadsAndIsWhatTheWriterWrites)
{
    // The size of 150 lies above the limit on purpose: it must read as 140, and the writer check
    // below therefore expects 140.
    const std::string bytes = record(7, "huis", 1234, 150, "huis", "Huis!", 0x1002, TextPlaceBelow);
    auto bliss = load(bytes, 7);
    ASSERT_TRUE(bliss);
    EXPECT_EQ(bliss->m_nBlissNr, 1234);
    EXPECT_EQ(bliss->m_nSize, 140);  // never above 140 after reading
    EXPECT_EQ(bliss->m_strWord, "huis");
    EXPECT_EQ(bliss->m_strDisplayText, "Huis!");
    EXPECT_EQ(bliss->m_nFlags, 0x1002);
    EXPECT_EQ(bliss->m_nTextPlace, TextPlaceBelow);
    EXPECT_EQ(bliss->m_nKind, 0);
    EXPECT_EQ(bliss->m_position, kBlissRect);
    // Reading also updates the app's highest Bliss number and its count of Bliss symbols.
    EXPECT_EQ(app->m_nHighestBliss, 1234);
    EXPECT_EQ(app->m_nBlissCount, 1);

    // The writer puts the word into the base text and lays the fields out the same way.
    auto made = make(1234, 140, 0x1002, "huis");
    SetBaseFields(*made);
    // This base text must not reach the file: the expected record holds the word "huis" in its
    // place.
    made->m_text = "iets anders";
    made->m_strDisplayText = "Huis!";
    made->m_nTextPlace = TextPlaceBelow;
    EXPECT_EQ(StoreObject(*made), record(7, "huis", 1234, 140, "huis", "Huis!", 0x1002, TextPlaceBelow));
}

TEST_F(CDrawBlissTest, VersionOneKeepsTextPlaceInTheFlags)
{
    // The text place is flags AND 0xC0, so both bits set mean no caption at all.
    const struct {
        // For 0x10C2 the place is 0xC0 and 0x1002 remains. The last case shows that the flags keep
        // only bits 0-1 and 12-15: 0xFFFF leaves 0xF003, not 0xFF3F.
        int flags, place, rest;
    } cases[] = {
        {0x10C2, 0xC0, 0x1002},
        {0x1082, TextPlaceAbove, 0x1002},
        {0x0041, TextPlaceBelow, 0x0001},
        {0xFFFF, 0xC0, 0xF003},
    };
    for (const auto& c : cases) {
        auto bliss = load(recordV1("zon", 7, 100, c.flags), 1);
        ASSERT_TRUE(bliss);
        EXPECT_EQ(bliss->m_nTextPlace, c.place) << std::hex << c.flags;
        EXPECT_EQ(bliss->m_nFlags, c.rest) << std::hex << c.flags;
        EXPECT_EQ(bliss->m_strWord, "zon");
        EXPECT_EQ(bliss->m_strDisplayText, "zon");
        EXPECT_EQ(bliss->m_textColor, 0u);  // no text colour before version 4
    }
}

TEST_F(CDrawBlissTest, ReadingRepairsMissingWordsFromTheLibrary)
{
    // Number 20005 belongs to the extended symbols, so whether its word may be looked up depends
    // on blissExtendedCount: a count of 5 leaves it out, a count of 7 takes it in.
    bliss.words = {{12, "vogel"}, {20005, "fiets"}};
    const std::string none(1, CDrawObj::NoTextYet);
    // An empty base text, or the NoTextYet mark, asks the library for the word, which then fills
    // all three texts. Any other base text wins over the stored word: "boom" replaces "huis" and
    // "Huis". When the library cannot supply a word, version 7 keeps its stored word and display
    // text and copies the word to the base text, while version 1 has nothing but the mark.
    const struct {
        const char* what;
        bool inUse;
        int extended;
        std::string bytes;
        int version;
        const char* word;
        const char* display;
        const char* base;
    } cases[] = {
        {"v1 without text", true, 0, recordV1(none, 12, 100, 0), 1, "vogel", "vogel", "vogel"},
        {"v1, library off", false, 0, recordV1(none, 12, 100, 0), 1, "\x7F", "\x7F", "\x7F"},
        {"v1 with its text", true, 0, recordV1("mus", 12, 100, 0), 1, "mus", "mus", "mus"},
        {"v7 empty base text", true, 0, record(7, "", 12, 100, "oud", "Oud", 0, 0), 7, "vogel", "vogel", "vogel"},
        {"v7 base text differs", true, 0, record(7, "boom", 12, 100, "huis", "Huis", 0, 0), 7, "boom", "boom",
         "boom"},
        {"extended past the library", true, 5, record(7, none, 20005, 100, "x", "y", 0, 0), 7, "x", "y", "x"},
        {"extended in the library", true, 7, record(7, none, 20005, 100, "x", "y", 0, 0), 7, "fiets", "fiets",
         "fiets"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        app->m_bBlissInUse = c.inUse;
        state->blissExtendedCount = c.extended;
        auto obj = load(c.bytes, c.version);
        ASSERT_TRUE(obj);
        EXPECT_EQ(obj->m_strWord, c.word);
        EXPECT_EQ(obj->m_strDisplayText, c.display);
        EXPECT_EQ(obj->m_text, c.base);
    }
    // Each of the seven loads counts one symbol, also those whose word was not found in the
    // library.
    EXPECT_EQ(app->m_nBlissCount, 7);
    EXPECT_EQ(app->m_nHighestBliss, 20005);
}

TEST_F(CDrawBlissTest, DamagedRecordsGiveTheArchiveError)
{
    const std::string good = record(7, "huis", 1, 100, "huis", "Huis", 0, 0);
    std::string hugeString = good;
    // The word's length byte claims a long string that the record does not hold.
    const std::size_t wordAt = good.find("\x04huis\x04Huis");
    ASSERT_NE(wordAt, std::string::npos);
    // A length byte of 0xFF announces a 16-bit length, here the bytes F0 FF: 0xFFF0, or 65520
    // characters, far more than the record holds.
    hugeString[wordAt] = '\xFF';
    hugeString.insert(wordAt + 1, "\xF0\xFF");
    for (const std::string& bytes : {good.substr(0, good.size() - 1), hugeString}) {
        auto obj = LoadObject(bytes, 7);
        EXPECT_FALSE(obj.ok());
    }
    // A record cut anywhere fails, in either layout.
    const std::string v1 = recordV1("zon", 7, 100, 0x10C2);
    // Starts at zero bytes and stops one short of the full record, which is complete and would
    // load.
    for (std::size_t n = 0; n < good.size(); ++n)
        EXPECT_FALSE(LoadObject(good.substr(0, n), 7).ok()) << n;
    for (std::size_t n = 0; n < v1.size(); ++n)
        EXPECT_FALSE(LoadObject(v1.substr(0, n), 1).ok()) << n;
}

TEST_F(CDrawBlissTest, DrawsThroughTheLibraryInDeviceUnits)
{
    app->m_bBlissInUse = true;
    // Flags: place in bits 0-1, thick strokes when bits 12-15 are 1; the pen
    // goes one wider with the thick-pen setting.
    const struct {
        // Place 1 gives vertical alignment 2, place 2 centres both ways, and 3 acts like 0. The
        // pen is -1 when nothing asks for thick strokes, 2 for either the flag or the setting, and
        // 3 for both. Flags 0x2000 hold 2 in bits 12-15, which does not count as thick.
        int flags;
        bool thickSetting;
        int centreH, alignV, pen;
    } cases[] = {
        {0, false, 0, 0, -1},      {1, false, 0, 2, -1},     {2, false, 1, 1, -1},
        {3, false, 0, 0, -1},      {0x1000, false, 0, 0, 2}, {0x1000, true, 0, 0, 3},
        {0, true, 0, 0, 2},        {0x2000, false, 0, 0, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flags);
        state->blissThickPen = c.thickSetting;
        // The holder gathers calls over all cases, so it is emptied to leave just the calls of
        // this one.
        bliss.draws.clear();
        bliss.penWidths.clear();
        auto obj = make(321, 100, c.flags, "huis");
        obj->Draw(dc);
        ASSERT_EQ(bliss.draws.size(), 1u);
        const auto& d = bliss.draws[0];
        EXPECT_EQ(d.number, 321);
        // (-310, 230) is device (10, 10); the symbol is 620 by 460 pixels.
        EXPECT_EQ(d.x, 10);
        EXPECT_EQ(d.y, 10);
        EXPECT_EQ(d.width, 620);
        EXPECT_EQ(d.height, 460);
        EXPECT_EQ(d.size, 100);
        EXPECT_EQ(d.centreH, c.centreH);
        EXPECT_EQ(d.alignV, c.alignV);
        EXPECT_EQ(d.guides, 0);
        EXPECT_EQ(bliss.penWidths, std::vector<int>{c.pen});
    }
    EXPECT_TRUE(state->blissDrawn);
}

TEST_F(CDrawBlissTest, SizeIsScaledAndCappedAt140)
{
    app->m_bBlissInUse = true;
    const struct {
        // The cap comes after scaling: 140 at 120 percent would be 168 and is drawn at 140, while
        // 140 at 50 percent gives 70.
        int scale, size, drawn;
    } cases[] = {{120, 100, 120}, {120, 140, 140}, {100, 80, 80}, {50, 140, 70}};
    for (const auto& c : cases) {
        app->m_nBlissScale = c.scale;
        bliss.draws.clear();
        make(5, c.size, 0, "a")->Draw(dc);
        ASSERT_EQ(bliss.draws.size(), 1u);
        EXPECT_EQ(bliss.draws[0].size, c.drawn) << c.scale << " " << c.size;
    }
}

TEST_F(CDrawBlissTest, CaptionTakesItsRoomFromTheSymbol)
{
    app->m_bBlissInUse = true;
    host.captions.active = true;
    // Without a caption the symbol is 460 pixels high, from 10 to 470. The height left over is
    // checked by bounds, and the edge away from the caption must not move.
    for (int place : {TextPlaceBelow, TextPlaceAbove}) {
        SCOPED_TRACE(place);
        bliss.draws.clear();
        recorder.clear();
        auto obj = make(5, 100, 0, "huis");
        obj->m_nTextPlace = place;
        obj->Draw(dc);
        ASSERT_EQ(bliss.draws.size(), 1u);
        const auto& d = bliss.draws[0];
        EXPECT_GT(d.height, 300);
        EXPECT_LT(d.height, 460);
        // Below: the symbol keeps its top edge; above: its bottom edge.
        if (place == TextPlaceBelow)
            EXPECT_EQ(d.y, 10);
        else
            EXPECT_EQ(d.y + d.height, 470);
        EXPECT_NE(drawn().find("\"huis\""), std::string::npos);
    }
}

TEST_F(CDrawBlissTest, FailureTextsStandInForTheSymbol)
{
    auto obj = make(5, 100, 0, "huis");
    obj->Draw(dc);  // library off
    EXPECT_TRUE(bliss.draws.empty());
    EXPECT_NE(drawn().find("Bliss symbool"), std::string::npos);
    EXPECT_NE(drawn().find("Zet het gebruik van Bliss aan."), std::string::npos);
    // With the library off nothing is drawn from it, so blissDrawn stays false; below, a draw that
    // was tried sets it even though it failed.
    EXPECT_FALSE(state->blissDrawn);

    app->m_bBlissInUse = true;
    // For the Bliss holder 0 means failure, the opposite of the database symbol calls, where 0 is
    // success.
    bliss.drawResult = 0;
    recorder.clear();
    obj->Draw(dc);
    EXPECT_EQ(bliss.draws.size(), 1u);
    EXPECT_NE(drawn().find("staat niet in de database."), std::string::npos);
    EXPECT_TRUE(state->blissDrawn);
}

TEST_F(CDrawBlissTest, PickingAndCloning)
{
    auto obj = make(77, 90, 0x1001, "kat");
    obj->m_strDisplayText = "Kat";
    obj->m_nTextPlace = TextPlaceAbove;
    // A colour other than 0, so that the check on the copy can tell a fresh pen from a copied one.
    obj->m_logpen.lopnColor = 0xFF;
    EXPECT_TRUE(obj->Intersects(Rect{0, 0, 10, 10}));
    // The symbol's right edge is at 310, so a rectangle starting at 311 just misses it.
    EXPECT_FALSE(obj->Intersects(Rect{311, 0, 400, 10}));

    std::unique_ptr<CDrawObj> copy(obj->Clone());
    auto* c = dynamic_cast<CDrawBliss*>(copy.get());
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->m_position, obj->m_position);
    EXPECT_EQ(c->m_nBlissNr, 77);
    EXPECT_EQ(c->m_nSize, 90);
    EXPECT_EQ(c->m_nFlags, 0x1001);
    EXPECT_EQ(c->m_strWord, "kat");
    EXPECT_EQ(c->m_strDisplayText, "Kat");
    EXPECT_EQ(c->m_nTextPlace, TextPlaceAbove);
    EXPECT_EQ(c->m_logpen.lopnColor, 0u);  // pen and brush start anew

    obj->m_nKind = 1;  // objects of other kinds cannot be picked
    EXPECT_FALSE(obj->Intersects(Rect{0, 0, 10, 10}));
}
