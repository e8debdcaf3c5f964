// Picture-symbol sets: a two-part set built here opens by class name, decodes
// pixel-exact at 1, 8 and 24 bits, names its symbols in the chosen language,
// maps ids across parts, draws aligned, and refuses broken files.

#include <gtest/gtest.h>

#include "platform/base/MessageBox.h"
#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/RasterSurface.h"
#include "samples/symboldb-kinds/PcsWriter.h"
#include "symboldb/framework/DatabaseClasses.h"
#include "symboldb/framework/GlarvinIniFile.h"
#include "symboldb/framework/tests/TestSupport.h"
#include "symboldb/kinds/pcs/PCSDB.h"
#include "symboldb/kinds/pictures/Graphic.h"

using namespace vesk;
using namespace vesk::gfx;
using namespace vesk::glarvin;
using namespace vesk::glarvin::testing;
using vesk::samples::PcsSymbol;
using vesk::samples::pcsFile;

namespace {

// 8 x 4, 1 bit: a checker of black and white.
Dib oneBit()
{
    auto d = Dib::create(8, 4, 1).value();
    d.palette()[0] = RgbQuad::fromRgb(0x000000);
    d.palette()[1] = RgbQuad::fromRgb(0xFFFFFF);
    // Neighbours differ in both directions, so a shift by a single pixel or row would show.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x)
            d.setPixel(x, y, (x + y) % 2);
    return d;
}

// 3 x 2, 8 bits: six palette colours.
Dib eightBit()
{
    auto d = Dib::create(3, 2, 8).value();
    const std::uint32_t colours[6] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0x00FFFF, 0x123456};
    // Indices start at 10, so a palette that is shifted or cut short gives wrong colours. For i =
    // 4, pixel (1, 1) gets index 14 and colour 0x00FFFF. The width of 3 also makes the rows need
    // padding.
    for (int i = 0; i < 6; ++i) {
        d.palette()[static_cast<size_t>(i + 10)] = RgbQuad::fromRgb(colours[i]);
        d.setPixel(i % 3, i / 3, static_cast<std::uint32_t>(i + 10));
    }
    return d;
}

// 2 x 6, 24 bits: the top half red, the rest blue, one odd pixel.
Dib twentyFourBit()
{
    auto d = Dib::create(2, 6, 24).value();
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 2; ++x)
            d.setPixel(x, y, y < 3 ? 0xFF0000 : 0x0000FF);
    // Without this pixel the picture would look the same mirrored left to right.
    d.setPixel(1, 5, 0x00FF00);
    return d;
}

// Only languages 0 and 9 are set: the fallback language and the upper end of the clamped range.
PcsSymbol symbol(const char* name0, const char* name9, Dib d)
{
    PcsSymbol s;
    s.names[0] = name0;
    s.names[9] = name9;
    s.bitmap = std::move(d);
    return s;
}

// A failed ASSERT leaves only this helper, and the calling test goes on. Sizes are compared first
// because the loops run over the wanted picture's extent and would otherwise read outside a
// smaller one.
void expectSamePixels(const TGraphic* g, const Dib& want, const char* what)
{
    ASSERT_NE(g, nullptr) << what;
    const Dib* got = g->Picture.bitmap();
    ASSERT_NE(got, nullptr) << what;
    ASSERT_EQ(got->width(), want.width()) << what;
    ASSERT_EQ(got->height(), want.height()) << what;
    for (int y = 0; y < want.height(); ++y)
        for (int x = 0; x < want.width(); ++x)
            ASSERT_EQ(got->pixel(x, y), want.pixel(x, y)) << what << " at " << x << "," << y;
}

// The members are built in this order, each on the one above it, so they must not be rearranged.
struct Raster {
    RasterSurface surface{100, 100, RGB(255, 255, 255)};
    RasterBackend backend{surface};
    DeviceContext dc{backend};
    TCanvas canvas{dc};
    // Converts the surface's colour to the 0xRRGGBB form in which the tests write their
    // expectations.
    std::uint32_t at(int x, int y) const { return RasterSurface::toNative(surface.getPixel(x, y)); }
};

class PCSDBTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterPCSDB();
        // Parts Food (as "Foodc.pcs", beside a decoy "Food.pcs") and Verbs; ids run 1, 2 in Food and 3 in Verbs.
        writeFile(dir / "Foodc.pcs", pcsFile({symbol("brood", "", oneBit()), symbol("appel", "apple", eightBit())}));
        // Were this file opened too, the total would be 4 and the id of "lopen" would move.
        writeFile(dir / "Food.pcs", pcsFile({symbol("fout", "", eightBit())}));
        writeFile(dir / "Verbs.pcs", pcsFile({symbol("lopen", "walk", twentyFourBit())}));
        // Code 103 points on purpose at id 4, one past the three symbols.
        writeFile(dir / "codes.txt", "100\t1\r\n101\t2\r\n102\t3\r\n103\t4\r\n");
        // 12 lies beyond the last language, so the tests that keep this setting run with language
        // 9.
        writeIni(12);
    }

    // Replaces both the file and the ini object. A database that is already open keeps its old
    // settings until open() is called again. The path ends in "/" because the part names are
    // appended to it directly.
    void writeIni(int language, const char* ccFile = "codes.txt")
    {
        writeFile(dir / "Glarvin.ini", "[PCS]\r\nClass=TPCSDB\r\nID=30\r\nPath=" + dir.path().string() +
                                           "/\r\nDBFileName=codes.txt\r\nCCFile=" + ccFile +
                                           "\r\nLanguage=" + std::to_string(language) + "\r\n");
        ini = std::make_unique<TGlarvinIniFile>(dir.stored("Glarvin.ini"));
    }

    // The database stays owned by db, so the returned pointer is good only until the next call.
    // The old one is dropped first, so a failed creation cannot leave it behind.
    TPCSDB* open()
    {
        db.reset();
        if (!CreateDatabaseFromIni(*ini, "PCS", db, omRead))
            return nullptr;
        return dynamic_cast<TPCSDB*>(db.get());
    }

    ScriptedMessageBoxes boxes;
    ScratchFolder dir;
    std::unique_ptr<TGlarvinIniFile> ini;
    // Declared last and so destroyed first: the part files are closed before the folder object
    // goes.
    std::unique_ptr<TDatabase> db;
};

}  // namespace

TEST_F(PCSDBTest, SymbolsDecodePixelExactAcrossParts)
{
    TPCSDB* pcs = open();
    ASSERT_NE(pcs, nullptr);
    EXPECT_EQ(FamilyOf(pcs), vfDrawable);
    // "Foodc.pcs" and "Verbs.pcs"; the other nine names have no file and are passed over.
    EXPECT_EQ(pcs->PartCount(), 2);
    EXPECT_EQ(pcs->TotalCount, 3);
    struct Case {
        int cc;
        Dib want;
        const char* what;
    };
    const Case cases[] = {{100, oneBit(), "1 bit"}, {101, eightBit(), "8 bits"}, {102, twentyFourBit(), "24 bits"}};
    for (const auto& c : cases) {
        TListObject* data = nullptr;
        ASSERT_TRUE(pcs->GetData(c.cc, 1, data)) << c.what;
        expectSamePixels(dynamic_cast<TGraphic*>(data), c.want, c.what);
        std::uint8_t kind = 0;
        EXPECT_TRUE(pcs->GetDataKind(data, kind));
        EXPECT_EQ(kind, 2);
        EXPECT_TRUE(pcs->ReleaseData(data));
    }
    // Id 4 lies beyond the last part; 99 is not in the map.
    TListObject* data = nullptr;
    EXPECT_FALSE(pcs->GetData(103, 1, data));
    EXPECT_FALSE(pcs->GetData(99, 1, data));
    EXPECT_EQ(pcs->HasCC(102), 1);
    EXPECT_EQ(pcs->HasCC(99), 0);
    TIntegerList codes;
    pcs->GetCCList(codes);
    // The list includes 103: the map reports the codes it was given, whether or not a part holds
    // the symbol.
    EXPECT_EQ(codes.Count(), 4);
}

TEST_F(PCSDBTest, IdsRunThroughThePartsWithoutGaps)
{
    TPCSDB* pcs = open();
    ASSERT_NE(pcs, nullptr);
    struct Case {
        int id;
        int part;  // 0 Food, 1 Verbs, -1 none
        int index;
    };
    // Covers the first and last id of a part, the step into the next one, and 0, 4 and -5 outside
    // the range. Id 3 passes Food's two entries and becomes index 0 of Verbs.
    const Case cases[] = {{0, -1, -1}, {1, 0, 0}, {2, 0, 1}, {3, 1, 0}, {4, -1, -1}, {-5, -1, -1}};
    for (const auto& c : cases) {
        int index = -2;
        TPCSFile* f = pcs->FindFile(c.id, index);
        EXPECT_EQ(f != nullptr, c.part >= 0) << c.id;
        if (f) {
            EXPECT_EQ(index, c.index) << c.id;
            // The two parts are told apart by their number of entries, 2 against 1.
            EXPECT_EQ(f->Count(), c.part == 0 ? 2 : 1) << c.id;
        }
    }
}

TEST_F(PCSDBTest, NamesInTheChosenLanguageWithFallback)
{
    struct Case {
        int language;
        int cc;
        const char* name;
    };
    // Language 12 is clamped to 9, where 101 has "apple" but 100 has an empty name and falls back
    // to "brood". Language -3 is clamped to 0 and gives "appel".
    const Case cases[] = {{12, 101, "apple"}, {12, 100, "brood"}, {9, 102, "walk"}, {-3, 101, "appel"}, {0, 102, "lopen"}};
    for (const auto& c : cases) {
        // The language is read only while the database is created, hence a new ini and a new
        // open() for each case.
        writeIni(c.language);
        TPCSDB* pcs = open();
        ASSERT_NE(pcs, nullptr);
        EXPECT_EQ(pcs->Language, std::clamp(c.language, 0, 9));
        CString name;
        EXPECT_TRUE(pcs->GetDescription(c.cc, 1, name));
        EXPECT_EQ(name, c.name) << c.language << "/" << c.cc;
    }
    CString name;
    // Uses the database left open by the last case. Code 103 is in the map but its id has no part,
    // so the call fails with an empty name.
    EXPECT_FALSE(static_cast<TPCSDB&>(*db).GetDescription(103, 1, name));
    EXPECT_EQ(name, "");
}

TEST_F(PCSDBTest, WithoutAConceptMapEveryLookupFailsQuietly)
{
    // No such file exists in the folder, so no map is made. The parts still open and creation
    // succeeds, which is why only the lookups fail.
    writeIni(0, "weg.txt");
    TPCSDB* pcs = open();
    ASSERT_NE(pcs, nullptr);
    EXPECT_EQ(pcs->Map(), nullptr);
    EXPECT_EQ(pcs->HasCC(100), 0);
    TListObject* data = nullptr;
    EXPECT_FALSE(pcs->GetData(100, 1, data));
    Raster r;
    EXPECT_FALSE(pcs->Draw(r.canvas, {0, 0, 100, 100}, 100, 1, {}, nullptr, 2));
}

TEST_F(PCSDBTest, SymbolsDrawFittedAndAligned)
{
    TPCSDB* pcs = open();
    ASSERT_NE(pcs, nullptr);
    // The 24-bit symbol is 2 x 6: a band 33 wide at the left, in the middle or at the right.
    struct Case {
        std::uint8_t alignment;
        int filledX;
        int emptyX;
    };
    // Scaled to a height of 100 the symbol is 2 * 100 / 6 = 33 wide. The sample columns 5, 50 and
    // 95 lie well inside the left, middle and right band, away from rounding at the edges. The red
    // and blue halves meet at y = 50, so rows 10 and 60 fall on either side.
    for (const Case c : {Case{0, 5, 50}, Case{1, 95, 50}, Case{2, 50, 5}}) {
        Raster r;
        ASSERT_TRUE(pcs->Draw(r.canvas, {0, 0, 100, 100}, 102, 1, {}, nullptr, c.alignment));
        EXPECT_EQ(r.at(c.filledX, 10), 0xFF0000u) << int(c.alignment);
        EXPECT_EQ(r.at(c.filledX, 60), 0x0000FFu) << int(c.alignment);
        EXPECT_EQ(r.at(c.emptyX, 10), 0xFFFFFFu) << int(c.alignment);
    }
    TListObject* data = nullptr;
    ASSERT_TRUE(pcs->GetData(100, 1, data));
    int w = 0, h = 0;
    // 8 x 4 is wider than high, so the width becomes 40 and the height 4 * 40 / 8 = 20.
    EXPECT_TRUE(pcs->GetScaledItemSize(data, {}, 40, w, h));
    EXPECT_EQ(std::make_pair(w, h), std::make_pair(40, 20));
    Raster r;
    // Draws the object already fetched, without going through the map again; the same call with
    // null must be refused.
    EXPECT_TRUE(pcs->DrawH(r.canvas, {0, 0, 100, 100}, data, {}, nullptr, 2));
    pcs->ReleaseData(data);
    EXPECT_FALSE(pcs->DrawH(r.canvas, {0, 0, 100, 100}, nullptr, {}, nullptr, 2));
}

TEST(PCSFileTest, RunLengthCode)
{
    // The size bytes contain zeros, so that string is given its length, and the closing zero is
    // added separately because a plain literal would lose it.
    const std::string packed = std::string("\x05\x00\x00\x00", 4) + "\x03\x41\xF2\x42\x43" + std::string(1, '\0');
    EXPECT_EQ(UnpackPCSData(packed), "AAABC");
    // The densest code, ten repeats of 240 in twenty bytes, unpacks: sizes are bounded by what the bytes can give.
    std::string dense = std::string("\x60\x09\x00\x00", 4);
    // The size 0x0960 is 2400, exactly 120 times the twenty code bytes, so it sits right on the
    // limit. There is no closing zero: the data ends by running out. In the literal, 'x' is not a
    // hex digit and so ends the escape.
    for (int i = 0; i < 10; ++i)
        dense += "\xF0x";
    EXPECT_EQ(UnpackPCSData(dense), std::string(2400, 'x'));
    struct Case {
        const char* name;
        std::string packed;
    };
    // The last size cases hit different limits. 0x40000000 exceeds the fixed maximum of 64 MiB.
    // 0x00400000 is below it, but three code bytes can give at most 360. In the copy case F5 asks
    // for five bytes and only one is left.
    const Case broken[] = {
        {"shorter than announced", std::string("\x06\x00\x00\x00\x03\x41\x00", 7)},
        {"longer than announced", std::string("\x02\x00\x00\x00\x03\x41\x00", 7)},
        {"copy past the end", std::string("\x05\x00\x00\x00\xF5\x41", 6)},
        {"repeat without its byte", std::string("\x05\x00\x00\x00\x05", 5)},
        {"a size of gigabytes", std::string("\x00\x00\x00\x40\x03\x41\x00", 7)},
        {"more than the packed bytes can give", std::string("\x00\x00\x40\x00\xF0\x41\x00", 7)},
        {"no size", std::string("\x01\x00", 2)},
    };
    for (const auto& c : broken) {
        try {
            UnpackPCSData(c.packed);
            // Reached only when nothing was thrown.
            ADD_FAILURE() << c.name;
        } catch (const TPCSException& e) {
            EXPECT_STREQ(e.what(), "Error in symbol data") << c.name;
        }
    }
}

TEST(PCSFileTest, BrokenFilesGiveTheirErrors)
{
    ScratchFolder dir;
    const std::string good = pcsFile({symbol("a", "", twentyFourBit()), symbol("b", "", oneBit())});
    // Patches a copy, so each case differs from the valid file in a single field.
    auto withU32 = [&](size_t at, std::uint32_t v) {
        std::string b = good;
        putU32(b, at, v);
        return b;
    };
    struct Case {
        const char* name;
        std::string bytes;
        const char* error;
    };
    // The first entry's data offset, which follows the 24-byte header and the entry's two words.
    const std::uint32_t firstBlock = u32At(good, 24 + 4);
    // An index end of 30 is passed by the first entry, which cannot end before 24 + 18 = 42. The
    // file cut to 40 bytes already fails the count check, as (40 - 24) / 18 leaves room for no
    // entry at all.
    const Case cases[] = {
        {"wrong magic, valid index", withU32(0, 0x01FCA056), "Not a PCS file"},
        {"too short for a header", good.substr(0, 10), "Not a PCS file"},
        {"index passes its end", withU32(16, 30), "PCS file index corrupt"},
        {"count the file cannot hold", withU32(8, 0x7FFFFFFF), "PCS file index corrupt"},
        {"index cut off", good.substr(0, 40), "PCS file index corrupt"},
    };
    for (const auto& c : cases) {
        writeFile(dir / "x.pcs", c.bytes);
        try {
            TPCSFile f(dir.stored("x.pcs"));
            ADD_FAILURE() << c.name;
        } catch (const TPCSException& e) {
            EXPECT_STREQ(e.what(), c.error) << c.name;
        }
    }
    // Symbol blocks that lie: a length past the end, an offset past the end, a wrong unpacked size.
    const Case symbols[] = {
        {"packed length past the end", withU32(firstBlock, 0x10000000), "Error in symbol data"},
        {"data offset past the end", withU32(24 + 4, 0x7FFFFFF0), "Error in symbol data"},
        {"unpacked size differs", withU32(firstBlock + 4, u32At(good, firstBlock + 4) + 1), "Error in symbol data"},
    };
    for (const auto& c : symbols) {
        writeFile(dir / "x.pcs", c.bytes);
        // Must open without error: the constructor does not look at symbol blocks, so these faults
        // appear only in GetBitmap.
        TPCSFile f(dir.stored("x.pcs"));
        ASSERT_EQ(f.Count(), 2) << c.name;
        try {
            f.GetBitmap(0);
            ADD_FAILURE() << c.name;
        } catch (const TPCSException& e) {
            EXPECT_STREQ(e.what(), c.error) << c.name;
        }
        // The failure at index 0 must not affect its neighbour, which has its own offset and is
        // sought afresh. An index past the end gives null and does not throw.
        EXPECT_NE(f.GetBitmap(1), nullptr) << c.name;
        EXPECT_EQ(f.GetBitmap(2), nullptr);
    }
}

TEST_F(PCSDBTest, ABrokenPartStopsTheDatabaseFromBeingMade)
{
    // Longer than the 24-byte header, so it is the magic number that fails and not the length.
    writeFile(dir / "Verbs.pcs", "not a pcs file at all, but long enough");
    // Food has already been opened when Verbs throws, yet no database with only some of its parts
    // is handed out.
    EXPECT_EQ(open(), nullptr);
    EXPECT_EQ(db, nullptr);
}
