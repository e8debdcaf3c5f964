// Database symbols and their older record: records by version, the
// conversion of old symbols, drawing through a recording holder with the
// table of open databases, and giving cached data back.

#include <gtest/gtest.h>

#include "editor/document/CDrawGlarvin.h"
#include "editor/document/CDrawGlarvinZav.h"
#include "editor/document/CVeskDoc.h"
#include "editor/document/tests/SymbolObjectTestSupport.h"
#include "platform/base/MessageBox.h"

using vesk::CString;
using vesk::gfx::Rect;

namespace {

// Stored with the top above the bottom, unlike the Bliss rectangle. The holder is given these
// logical coordinates, which is why they appear as they stand in the expected logs.
const Rect kSymbolRect{-310, 230, 310, -230};
constexpr int kDb = 0x01020304;
// One of the databases drawn on a black background.
constexpr int kBlackDb = 0x7718A115;

// Runs records and drawing against a recording holder whose log shows the order of the database
// calls. Drawing tests call useDatabases() first; without it a symbol draws a failure text
// instead.
class CDrawGlarvinTest : public SymbolObjectTest {
protected:
    // Releases the object only when it has the expected type; otherwise the load result keeps it
    // and frees it.
    template <class T>
    std::unique_ptr<T> load(const std::string& bytes, int version)
    {
        auto obj = LoadObject(bytes, version);
        EXPECT_TRUE(obj.ok()) << obj.error().describe();
        if (!obj.ok())
            return nullptr;
        auto* typed = dynamic_cast<T*>(obj->get());
        EXPECT_NE(typed, nullptr);
        if (typed)
            obj->release();
        return std::unique_ptr<T>(typed);
    }
    // Lays out a record by hand: the database id always takes 32 bits, while concept code and
    // synonym take 32 when wide is set and 16 otherwise. The caller must match wide to the
    // version: true for 7, false for 6.
    static std::string record(int version, bool wide, int db, std::int64_t conceptCode, std::int64_t synonym,
                              const std::string& first, const std::string& second, int place)
    {
        RecordBytes b;
        b.newClass("CDrawGlarvin");
        BaseRecord(b, kSymbolRect, "\x7F", version);
        b.w16(0).w32(db);
        if (wide)
            b.w32(conceptCode).w32(synonym);
        else
            b.w16(static_cast<int>(conceptCode)).w16(static_cast<int>(synonym));
        b.str(first).str(second).w16(place);
        return b.str();
    }
    std::unique_ptr<CDrawGlarvin> make(int db, int conceptCode = 4321, int synonym = 2)
    {
        auto obj = std::unique_ptr<CDrawGlarvin>(static_cast<CDrawGlarvin*>(
            factory.MakeGlarvin(kSymbolRect, db, conceptCode, synonym, CString("huis")).release()));
        return obj;
    }
    void useDatabases()
    {
        // Both are needed to draw: the switch turns the library on, and the list tells which
        // databases are installed.
        app->m_bGlarvinInUse = true;
        glarvin.known = {{kDb, "Plaatjes"}, {kBlackDb, "Zwart"}};
    }
};

// Writes with the archive's version, as a sheet file of that version does.
std::string StoreAs(const CDrawObj& obj, int version)
{
    vesk::CMemFile f;
    vesk::CArchive ar(&f, vesk::CArchive::store);
    // Set before the object is written, because the version decides the layout of its fields.
    ar.SetFileVersion(version);
    ar << static_cast<const vesk::CObject*>(&obj);
    // Closing writes out what the archive still buffers, so it must come before the bytes are
    // taken from the file.
    ar.Close();
    return f.Detach();
}

}  // namespace

TEST_F(CDrawGlarvinTest, RecordsOfVersionsSixAndSevenAssembledByHand)
{
    // Both codes need more than 16 bits, so that cutting them shows: in version 6, 0x12345678
    // becomes 0x5678 and 0x10002 becomes 2.
    const std::string v7 = record(7, true, kDb, 0x12345678, 0x10002, "huis", "Huis", TextPlaceAbove);
    auto sym = load<CDrawGlarvin>(v7, 7);
    ASSERT_TRUE(sym);
    EXPECT_EQ(sym->m_nDatabaseId, kDb);
    EXPECT_EQ(sym->m_nConceptCode, 0x12345678);
    EXPECT_EQ(sym->m_nSynonym, 0x10002);
    EXPECT_EQ(sym->m_strFirstText, "huis");
    EXPECT_EQ(sym->m_strSecondText, "Huis");
    EXPECT_EQ(sym->m_nTextPlace, TextPlaceAbove);
    EXPECT_EQ(app->m_nSymbolCount, 1);

    // The writer lays the same bytes out; version 6 keeps only 16 bits of the codes.
    SetBaseFields(*sym);
    EXPECT_EQ(StoreAs(*sym, 7), v7);
    const std::string v6 = record(6, false, kDb, 0x5678, 0x0002, "huis", "Huis", TextPlaceAbove);
    EXPECT_EQ(StoreAs(*sym, 6), v6);
    // The lost high halves do not come back: reading version 6 gives the short codes.
    auto old = load<CDrawGlarvin>(v6, 6);
    ASSERT_TRUE(old);
    EXPECT_EQ(old->m_nConceptCode, 0x5678);
    EXPECT_EQ(old->m_nSynonym, 2);
    EXPECT_EQ(app->m_nSymbolCount, 2);
}

TEST_F(CDrawGlarvinTest, InMemoryCopiesReadWhatTheyWrote)
{
    // An archive without a version (the clipboard's) writes and reads the newest layout.
    auto sym = make(kDb, 0x23456789, 0x30001);
    vesk::CMemFile f;
    {
        // The inner block ends the archive's life before the file's bytes are detached.
        vesk::CArchive ar(&f, vesk::CArchive::store);
        ar << static_cast<const vesk::CObject*>(sym.get());
        ar.Close();
    }
    // Version 0 stands for an archive without a file version. Codes above 16 bits come back whole,
    // so both directions used the wide layout.
    auto copy = load<CDrawGlarvin>(f.Detach(), 0);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->m_nConceptCode, 0x23456789);
    EXPECT_EQ(copy->m_nSynonym, 0x30001);
}

TEST_F(CDrawGlarvinTest, OldRecordIsWrittenBackAsItWasRead)
{
    RecordBytes b;
    b.newClass("CDrawGlarvinZav");
    BaseRecord(b, kSymbolRect, "x", 5);
    // 0xBEEF has its top bit set and must read as 48879, not as a negative number.
    b.w16(3).w32(CDrawGlarvinZav::kOldDatabaseId).w16(0xBEEF).w16(7).str("vijf").str("Vijf").w16(TextPlaceBelow);
    auto zav = load<CDrawGlarvinZav>(b.str(), 5);
    ASSERT_TRUE(zav);
    EXPECT_EQ(zav->m_nDatabaseId, CDrawGlarvinZav::kOldDatabaseId);
    EXPECT_EQ(zav->m_nConceptCode, 0xBEEF);
    EXPECT_EQ(zav->m_nSynonym, 7);
    EXPECT_EQ(zav->m_strFirstText, "vijf");
    EXPECT_EQ(zav->m_strSecondText, "Vijf");
    EXPECT_EQ(zav->m_nTextPlace, TextPlaceBelow);

    SetBaseFields(*zav);
    zav->m_text = "x";
    RecordBytes same;
    same.newClass("CDrawGlarvinZav");
    // The base part is written in the version 7 layout, yet the codes of this older class stay 16
    // bits wide.
    BaseRecord(same, kSymbolRect, "x", 7);
    same.w16(3).w32(CDrawGlarvinZav::kOldDatabaseId).w16(0xBEEF).w16(7).str("vijf").str("Vijf").w16(TextPlaceBelow);
    EXPECT_EQ(StoreObject(*zav), same.str());

    // Nothing is drawn for it.
    zav->Draw(dc);
    EXPECT_TRUE(recorder.calls().empty());
}

TEST_F(CDrawGlarvinTest, DamagedRecordsGiveTheArchiveError)
{
    const std::string v7 = record(7, true, kDb, 1, 2, "huis", "Huis", 0);
    const std::string v6 = record(6, false, kDb, 1, 2, "huis", "Huis", 0);
    RecordBytes zav;
    zav.newClass("CDrawGlarvinZav");
    BaseRecord(zav, kSymbolRect, "x", 5);
    zav.w16(0).w32(1).w16(2).w16(3).str("a").str("b").w16(0);
    const struct {
        const std::string& bytes;
        int version;
    } records[] = {{v7, 7}, {v6, 6}, {zav.str(), 5}};
    for (const auto& r : records) {
        // The whole record must load first; otherwise the failures below would prove nothing about
        // the cuts.
        ASSERT_TRUE(LoadObject(r.bytes, r.version).ok());
        for (std::size_t n = 0; n < r.bytes.size(); ++n)
            EXPECT_FALSE(LoadObject(r.bytes.substr(0, n), r.version).ok()) << n;
    }
    // A text whose length runs past the record.
    std::string huge = v7;
    const std::size_t at = huge.find("\x04huis\x04Huis");
    ASSERT_NE(at, std::string::npos);
    // Two escapes lead to a 32-bit length: FF, then FF FF, then 0x10000000, some 268 million
    // characters. The explicit size of 7 is needed because the bytes contain zeros, which would
    // end a plain literal early.
    huge.replace(at, 1, std::string("\xFF\xFF\xFF\x00\x00\x00\x10", 7));
    auto obj = LoadObject(huge, 7);
    ASSERT_FALSE(obj.ok());
    // The reader must report that the data ran out, not some other kind of error.
    EXPECT_EQ(obj.error().kind, vesk::ErrorKind::EndOfData);
}

TEST_F(CDrawGlarvinTest, OldSymbolsOfTheMovedDatabaseAreConverted)
{
    CVeskDoc doc;
    CDrawGlarvinZav zav(Rect{-100, 100, 100, -100});
    // The conversion depends on this id; the same symbol with another id is refused below.
    zav.m_nDatabaseId = CDrawGlarvinZav::kOldDatabaseId;
    zav.m_nConceptCode = 600;
    zav.m_nSynonym = 3;
    zav.m_strFirstText = "vijf";
    zav.m_strSecondText = "Vijf";
    zav.m_nTextPlace = TextPlaceAbove;
    std::unique_ptr<CDrawObj> made = factory.Convert(zav, doc);
    auto* sym = dynamic_cast<CDrawGlarvin*>(made.get());
    ASSERT_NE(sym, nullptr);
    EXPECT_EQ(sym->m_nDatabaseId, CDrawGlarvinZav::kNewDatabaseId);
    EXPECT_EQ(sym->m_position, zav.m_position);
    EXPECT_EQ(sym->m_nConceptCode, 600);
    EXPECT_EQ(sym->m_nSynonym, 3);
    EXPECT_EQ(sym->m_strFirstText, "vijf");
    EXPECT_EQ(sym->m_strSecondText, "Vijf");
    EXPECT_EQ(sym->m_nTextPlace, TextPlaceAbove);
    // The document passed to Convert becomes the owner of the new symbol.
    EXPECT_EQ(sym->m_pDocument, &doc);

    zav.m_nDatabaseId = kDb;  // other databases stay as they are
    EXPECT_EQ(factory.Convert(zav, doc), nullptr);
    auto other = make(kDb);
    // A symbol of the newer class is no candidate, whatever its database.
    EXPECT_EQ(factory.Convert(*other, doc), nullptr);
}

TEST_F(CDrawGlarvinTest, SheetConversionGoesThroughTheFactory)
{
    // Catches the message that the conversion shows, so the test can count it: one box.
    vesk::ScriptedMessageBoxes boxes;
    CVeskDoc doc;
    auto* zav = new CDrawGlarvinZav(kSymbolRect);
    zav->m_nDatabaseId = CDrawGlarvinZav::kOldDatabaseId;
    doc.m_objects[3].AddTail(zav);
    doc.ConvertGlarvinZav(true);
    // The new symbol takes the old one's place in the list, so the cell still holds one object.
    ASSERT_EQ(doc.m_objects[3].GetCount(), 1);
    EXPECT_NE(dynamic_cast<CDrawGlarvin*>(doc.m_objects[3].GetHead()), nullptr);
    EXPECT_EQ(app->m_nSymbolCount, 1);
    EXPECT_EQ(boxes.count(), 1u);
}

TEST_F(CDrawGlarvinTest, DrawsThroughTheOpenDatabaseTable)
{
    useDatabases();
    auto sym = make(kDb);
    sym->Draw(dc);
    // The first draw goes by concept code and synonym, although the data has just been fetched;
    // the second hands that data to DrawH.
    sym->Draw(dc);
    // Opened once into the first free slot; the data fetched once, then drawn from it.
    const std::vector<std::string> expected = {
        "Open " + std::to_string(kDb),
        "GetData h" + std::to_string(kDb) + " 4321 2",
        "Draw h" + std::to_string(kDb) + " (-310,230,310,-230) 4321 2 mono=1",
        "DrawH h" + std::to_string(kDb) + " (-310,230,310,-230) data mono=1",
    };
    EXPECT_EQ(glarvin.log, expected);
    EXPECT_EQ(state->slots[0].id, kDb);
    EXPECT_NE(state->slots[0].handle, nullptr);
    EXPECT_EQ(state->slots[1].id, 0);

    // In colour, and another object of the same database uses the same slot.
    state->glarvinColour = true;
    glarvin.log.clear();
    // The temporary symbol dies at the end of this statement, so its ReleaseData is already in the
    // log when the size is checked.
    make(kDb, 9, 1)->Draw(dc);
    ASSERT_EQ(glarvin.log.size(), 3u);  // GetData, Draw, and ReleaseData when it goes
    EXPECT_EQ(glarvin.log[1], "Draw h" + std::to_string(kDb) + " (-310,230,310,-230) 9 1 mono=0");
}

TEST_F(CDrawGlarvinTest, CaptionTakesItsRoomFromTheSymbol)
{
    useDatabases();
    host.captions.active = true;
    auto sym = make(kDb);
    sym->m_nTextPlace = TextPlaceBelow;
    sym->Draw(dc);
    ASSERT_EQ(glarvin.log.size(), 3u);
    int l = 0, t = 0, r = 0, b = 0;
    // Entry 2 is the draw, after Open and GetData. %*s skips the handle.
    ASSERT_EQ(std::sscanf(glarvin.log[2].c_str(), "Draw %*s (%d,%d,%d,%d)", &l, &t, &r, &b), 4);
    EXPECT_EQ(t, 230);
    // With y upwards, a caption below lifts the bottom edge from -230 towards 0 while the top
    // stays at 230.
    EXPECT_GT(b, -230);
    EXPECT_LT(b, 0);
    EXPECT_NE(drawn().find("\"huis\""), std::string::npos);
}

TEST_F(CDrawGlarvinTest, FailureCasesDrawTheirTexts)
{
    auto sym = make(kDb);
    sym->Draw(dc);  // library off
    EXPECT_NE(drawn().find("Glarvin symbool"), std::string::npos);
    EXPECT_NE(drawn().find("Zet het gebruik van Glarvin aan."), std::string::npos);

    app->m_bGlarvinInUse = true;  // the database is not installed
    recorder.clear();
    sym->Draw(dc);
    EXPECT_NE(drawn().find("wordt niet ondersteund."), std::string::npos);
    // A database that is not installed is refused before any attempt to open it.
    EXPECT_TRUE(glarvin.log.empty());

    // A database that does not open keeps no slot, so the next draw tries again.
    useDatabases();
    glarvin.failOpen = true;
    recorder.clear();
    sym->Draw(dc);
    sym->Draw(dc);
    // Two draws give two entries, one attempt to open for each; nothing is fetched or drawn.
    EXPECT_EQ(glarvin.log.size(), 2u);
    EXPECT_EQ(state->slots[0].id, 0);
    EXPECT_NE(drawn().find("wordt niet ondersteund."), std::string::npos);

    // The database cannot draw the entry.
    glarvin.failOpen = false;
    // Here anything but 0 is a failure. The database opens now, so the log holds Open, GetData and
    // the failed Draw.
    glarvin.drawResult = 1;
    glarvin.log.clear();
    recorder.clear();
    sym->Draw(dc);
    EXPECT_EQ(glarvin.log.size(), 3u);
    EXPECT_NE(drawn().find("staat niet in de database."), std::string::npos);
}

TEST_F(CDrawGlarvinTest, FullTableDrawsNothing)
{
    useDatabases();
    // Takes all 50 slots with ids 1000 to 1049, none of them kDb. The handles just have to be
    // non-null, so the address of the slot serves.
    for (int i = 0; i < SymbolObjectState::kSlots; ++i)
        state->slots[static_cast<std::size_t>(i)] = GlarvinSlot{1000 + i, &state->slots[static_cast<std::size_t>(i)]};
    make(kDb)->Draw(dc);
    // Without a free slot the database is not opened and no failure text appears either.
    EXPECT_TRUE(glarvin.log.empty());
    EXPECT_TRUE(recorder.calls().empty());
    // The handles are made up, so the slots are emptied before anything can pass them to the
    // holder.
    for (GlarvinSlot& slot : state->slots)
        slot = GlarvinSlot{};
}

TEST_F(CDrawGlarvinTest, SomeDatabasesDrawOnBlack)
{
    useDatabases();
    auto sym = make(kBlackDb);
    sym->Draw(dc);
    const std::string calls = drawn();
    // The rectangle is filled with black first, as the log shows by colour 000000.
    EXPECT_NE(calls.find("FillRect(-310,230,310,-230) brush=0:000000"), std::string::npos) << calls;
    // When drawing fails the rectangle is filled again with the brush that was there.
    glarvin.drawResult = 1;
    recorder.clear();
    sym->Draw(dc);
    EXPECT_NE(drawn().find("FillRect(-310,230,310,-230) brush=0:ffffff"), std::string::npos) << drawn();
    // The brush from before the draw must be selected again, also after a failure.
    EXPECT_EQ(dc.GetCurrentBrush(), vesk::gfx::DeviceContext::GetStockBrush(vesk::gfx::WHITE_BRUSH));

    for (int id : {0x7718A115, 0x7718EA1D, 0x7755F4AD, 0x77745155})
        EXPECT_TRUE(CDrawGlarvin::HasBlackBackground(id));
    EXPECT_FALSE(CDrawGlarvin::HasBlackBackground(kDb));
}

TEST_F(CDrawGlarvinTest, CachedDataGoesBackBeforeItsDatabaseCloses)
{
    useDatabases();
    const std::string h = "h" + std::to_string(kDb);
    {
        auto sym = make(kDb);
        sym->Draw(dc);
        // Cleared while the symbol still lives, so the log then holds just what its destructor
        // does.
        glarvin.log.clear();
    }
    EXPECT_EQ(glarvin.log, std::vector<std::string>{"ReleaseData " + h + " data"});

    // The database is still open from the block above: destroying a symbol gives back its data but
    // leaves the slot in use.
    auto sym = make(kDb);
    sym->Draw(dc);
    glarvin.log.clear();
    CloseSymbolDatabases();
    // The order matters: the data belongs to the open handle and has to go back before that handle
    // is closed.
    EXPECT_EQ(glarvin.log, (std::vector<std::string>{"ReleaseData " + h + " data", "Close " + h}));
    EXPECT_EQ(sym->CachedData(), nullptr);
    EXPECT_EQ(state->slots[0].id, 0);

    // Without the library nothing is called from the destructor.
    sym->Draw(dc);
    app->m_bGlarvinInUse = false;
    glarvin.log.clear();
    sym.reset();
    EXPECT_TRUE(glarvin.log.empty());
}

TEST_F(CDrawGlarvinTest, PickingAndCloning)
{
    useDatabases();
    auto sym = make(kDb, 11, 4);
    sym->m_strSecondText = "Huisje";
    sym->m_nTextPlace = TextPlaceBelow;
    // Drawn before cloning so that the original holds data. If the copy shared that pointer, both
    // destructors would give it back.
    sym->Draw(dc);
    std::unique_ptr<CDrawObj> copy(sym->Clone());
    auto* c = dynamic_cast<CDrawGlarvin*>(copy.get());
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->m_nDatabaseId, kDb);
    EXPECT_EQ(c->m_nConceptCode, 11);
    EXPECT_EQ(c->m_nSynonym, 4);
    EXPECT_EQ(c->m_strFirstText, "huis");
    EXPECT_EQ(c->m_strSecondText, "Huisje");
    EXPECT_EQ(c->m_nTextPlace, TextPlaceBelow);
    EXPECT_EQ(c->CachedData(), nullptr);  // the copy fetches its own
    EXPECT_TRUE(c->Intersects(Rect{-5, 5, 5, -5}));
    c->m_nKind = 2;
    EXPECT_FALSE(c->Intersects(Rect{-5, 5, 5, -5}));
}
