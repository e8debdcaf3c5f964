// The sheet file: fixtures of every version read to the right model, the
// writer reproduces a version-7 file byte for byte, and broken files fail
// cleanly without touching the rest of the set.
#include <gtest/gtest.h>

#include "editor/document/CDrawBliss.h"
#include "editor/document/CDrawFiguur.h"
#include "editor/document/CDrawGlarvin.h"
#include "editor/document/CDrawGlarvinZav.h"
#include "editor/document/CDrawPoly.h"
#include "editor/document/CDrawRect.h"
#include "editor/document/CDrawText.h"
#include "editor/document/CVeskDoc.h"
#include "editor/document/DocumentStrings.h"
#include "editor/document/SaveMedium.h"
#include "editor/document/SymbolObjectFactory.h"
#include "editor/document/tests/SheetFixture.h"
#include "platform/base/Archive.h"
#include "platform/base/AtomicSaveFile.h"
#include "platform/base/MemFile.h"
#include "platform/base/StringTable.h"

using namespace sheetfixture;
using vesk::CString;

namespace {

// The values lie inside the limits the reader enforces (scale 120 is under 140, 1 display row is
// fewer than 3 rows), so they must come back unchanged. The five colours all differ, so a reader
// that swaps two of them is caught.
Header richHeader(unsigned version)
{
    Header h;
    h.version = version;
    h.columns = 4;
    h.rows = 3;
    h.displayType = 1;
    h.thickness = 8;
    h.gridWidth = 3;
    h.kind = 1;
    h.place[0] = 0, h.place[1] = 1, h.place[2] = 0, h.place[3] = 0;
    h.displayRows = 1;
    h.counter = 0x1234;
    h.gridColour = 0x112233;
    h.blissScale = 120;
    h.sheet = 0xABCDEF;
    h.display = 0x010203;
    h.text = 0x040506;
    h.selection = 0x0000FF;
    h.fontSize = 3;
    h.onTop = 1;
    h.alongFrame = 1;
    return h;
}

// A rectangle object's own fields after its base record: shape, rounding.
void rectFields(Bytes& f) { f.u16(1).u32(20).u32(30); }

// A 1 x 1 bitmap of 24 bits per pixel: a red dot.
std::string redDot()
{
    Bytes bmp;
    // The sizes must agree with what follows: 14 bytes of file header plus 40 of bitmap header put
    // the pixels at offset 54, and one padded row of 4 bytes makes the file 58 long. The model
    // check relies on that 58.
    bmp.raw("BM").u32(58).u32(0).u32(54);
    bmp.u32(40).u32(1).u32(1).u16(1).u16(24).u32(0).u32(4).u32(2835).u32(2835).u32(0).u32(0);
    // A pixel is stored blue, green, red, so 0, 0, 255 is red. The fourth byte pads the 3-byte row
    // to the multiple of 4 that the format demands.
    bmp.u8(0).u8(0).u8(255).u8(0);
    return bmp.b;
}

// Versions 4 to 7: a rectangle, a text and a second rectangle (class by
// index), a type-10 cell, an infrared cell and a synthesizer cell (without
// text, to be repaired, unless asked for one that needs no repair), a
// polygon and a picture.
Bytes richSheet(unsigned version, bool repairable = true)
{
    // Classes and objects share one running number in file order, each taking the next when it
    // first appears. Inserting or moving an object here shifts the later numbers and can break the
    // reference by index in cell 1.
    Bytes f;
    header(f, richHeader(version));
    // cell 0: one rectangle (class 1, object 2)
    f.u16(1);
    newClass(f, "CDrawRect");
    drawObjBase(f, version, -100, 50, 100, -50, "vierkant", 0x0000FF);
    rectFields(f);
    // The cell's own value, type and text follow its object list, and the colour comes after them.
    // From version 4 on the colour is in the file, so it is written here without a test of the
    // version.
    vak(f, version, 0x41, 0, "A");
    f.u32(0x00FF00);
    // cell 1: a text (class 3, object 4), then a rectangle of class 1 (object 5)
    f.u16(2);
    newClass(f, "CDrawText");
    drawObjBase(f, version, -310, -230, 310, 230, "hallo");
    f.u16(4).u16(0x40).str("hallo").str("hallo");
    // The high bit marks a class reference and the low bits its number: 0x8001 is class 1, the
    // CDrawRect introduced in cell 0. No class name follows, just the object's fields.
    f.u16(0x8001);
    drawObjBase(f, version, -10, 10, 10, -10, "rond");
    rectFields(f);
    vak(f, version, 5, 10, "");
    f.u32(0xFF000000);
    // cell 2: infrared code; cell 3: synthesizer text to be repaired
    f.u16(0);
    // The value needs more than 16 bits on purpose: versions 6 and 7 return 0x00010203, while 4
    // and 5 return 0x0203.
    vak(f, version, 0x00010203, 26, "tv");
    f.u32(0xFF000000);
    f.u16(0);
    // An empty text makes the reader fill in the text of the last object read, so the model then
    // differs from the file. Tests that compare bytes pass false, which stores a text that is left
    // alone.
    vak(f, version, 0x20, 14, repairable ? "" : "ja\xFE");
    f.u32(0xFF000000);
    // cell 4: a triangle (class 6, object 7) with room for five points
    f.u16(1);
    newClass(f, "CDrawPoly");
    drawObjBase(f, version, -100, 100, 100, -100, "drie");
    // The first number is the count of points in use, the second the room. Three coordinate pairs
    // follow, not five, so the reader has to go by the first.
    f.u16(3).u16(5);
    for (int xy : {-100, -100, 0, 100, 100, -100})
        f.u32(static_cast<std::uint32_t>(xy));
    vak(f, version, 0x20, 0, "");
    f.u32(0xFF000000);
    // cell 5: a picture (class 8, object 9): kind code, two texts, place, then
    // the picture's own record: kind word, bounds, size, the file's bytes
    f.u16(1);
    newClass(f, "CDrawFiguur");
    drawObjBase(f, version, -310, 230, 310, -230, "rood.bmp");
    f.u16(0).str("rood.bmp").str("rood").u16(0x80);
    const std::string dot = redDot();
    f.str("BMP").u32(0).u32(0).u32(0).u32(0).u32(static_cast<std::uint32_t>(dot.size())).raw(dot);
    vak(f, version, 0x20, 0, "");
    f.u32(0xFF000000);
    // Six cells are written above, and 250 more complete the 256 a sheet file holds whatever its
    // grid size.
    emptyCells(f, version, 250);
    // Version 7 ends with 16 custom colours of 4 bytes; older files stop after the last cell. The
    // entries all differ, the last being 15 * 0x010101 = 0x0F0F0F, so a shifted table shows.
    if (version >= 7)
        for (std::uint32_t i = 0; i < 16; ++i)
            f.u32(i * 0x010101);
    return f;
}

// Adds opening and model checking to the shared sheet fixture, which supplies the app, the
// temporary folder and the recorded message boxes. The result of the latest open is kept in a
// member, so a test must look at it before opening the next file.
class CVeskDocSerializeTest : public SheetTest {
protected:
    std::unique_ptr<CVeskDoc> open(const Bytes& f, const char* name = "blad.K01")
    {
        // The document is returned even when opening fails, because the tests of broken files
        // inspect what state it was left in.
        auto doc = std::make_unique<CVeskDoc>();
        opened = doc->OnOpenDocument(stored(writeFile(dir, name, f)));
        return doc;
    }
    // Expects the contents of richSheet after cell 3 has been repaired, so a sheet built with
    // repairable set to false needs that repair first. A failed ASSERT leaves this function but
    // not the test that called it.
    void expectRichModel(const CVeskDoc& doc, unsigned version)
    {
        const BladInstellingen& b = doc.m_blad;
        EXPECT_EQ(b.columns, 4);
        EXPECT_EQ(b.rows, 3);
        EXPECT_EQ(b.displayType, 1);
        EXPECT_EQ(b.selectionThickness, 8);
        EXPECT_EQ(b.gridWidth, 3);
        EXPECT_EQ(b.selectionKind, 1);
        EXPECT_EQ(b.selectionPlace, (std::array<std::int32_t, 4>{0, 1, 0, 0}));
        EXPECT_EQ(b.displayRows, 1);
        EXPECT_EQ(b.changeCounter, 0x1234);
        EXPECT_EQ(b.gridColour, 0x112233u);
        EXPECT_EQ(b.sheetColour, 0xABCDEFu);
        EXPECT_EQ(b.displayColour, 0x010203u);
        EXPECT_EQ(b.textColour, 0x040506u);
        EXPECT_EQ(b.selectionColour, 0x0000FFu);
        EXPECT_EQ(b.displayFontSize, 3);
        EXPECT_EQ(b.displayOnTop, 1);
        EXPECT_EQ(b.symbolsAlongFrame, 1);
        EXPECT_EQ(app->m_nBlissScale, 120);
        EXPECT_EQ(app->m_nFileVersion, static_cast<int>(version));

        ASSERT_EQ(doc.m_objects[0].GetCount(), 1);
        auto* rect = dynamic_cast<CDrawRect*>(doc.m_objects[0].GetHead());
        ASSERT_NE(rect, nullptr);
        EXPECT_EQ(rect->m_position, (CDrawObj::Rect{-100, 50, 100, -50}));
        EXPECT_EQ(rect->m_text, "vierkant");
        EXPECT_EQ(rect->m_textColor, 0x0000FFu);
        EXPECT_EQ(rect->m_nShape, 1);
        // Objects read belong to the sheet that read them.
        EXPECT_EQ(rect->m_pDocument, static_cast<const vesk::CDocument*>(&doc));
        EXPECT_EQ(doc.m_vak[0].m_nValue, 0x41);
        EXPECT_EQ(doc.m_vak[0].m_strText, "A");
        EXPECT_EQ(doc.m_kleur[0].m_crColour, 0x00FF00u);

        ASSERT_EQ(doc.m_objects[1].GetCount(), 2);
        auto* text = dynamic_cast<CDrawText*>(doc.m_objects[1].GetHead());
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->m_captionText, "hallo");
        EXPECT_EQ(text->m_nTextPlace, 0x40);
        EXPECT_NE(dynamic_cast<CDrawRect*>(doc.m_objects[1].GetTail()), nullptr);

        // Cell 1 has type 10 and value 5, and reading it marks place 5 as in use. Place 4 is named
        // by no cell and must still be free.
        EXPECT_EQ(app->m_strPlaceState[5], vesk::LoadString(IDS_IN_GEBRUIK));
        EXPECT_EQ(app->m_strPlaceState[4], vesk::LoadString(IDS_IS_VRIJ));
        EXPECT_EQ(doc.m_vak[2].m_nValue, version >= 6 ? 0x00010203 : 0x0203);
        // The text of the object read last repairs the synthesizer cell.
        EXPECT_EQ(doc.m_vak[3].m_strText, CString("rond") + TextSeparator);
        // This object is read after the synthesizer cell. Had the repair waited until the whole
        // sheet was read, cell 3 would have got a later text than "rond".
        auto* poly = dynamic_cast<CDrawPoly*>(doc.m_objects[4].GetHead());
        ASSERT_NE(poly, nullptr);
        EXPECT_EQ(poly->PointCount(), 3);
        EXPECT_EQ(poly->Points()[1], (CDrawObj::Point{0, 100}));
        auto* picture = dynamic_cast<CDrawFiguur*>(doc.m_objects[5].GetHead());
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->m_secondText, "rood");
        EXPECT_EQ(picture->m_nTextPlace, 0x80);
        EXPECT_EQ(picture->m_figuur.Kind(), "BMP");
        EXPECT_EQ(picture->m_figuur.Data().size(), 58u);
        // Cell 100 is one of the empty cells. Finding its defaults intact shows that the reader
        // was still in step with the file after the six filled cells of varying length.
        EXPECT_EQ(doc.m_vak[100].m_nValue, 0x20);
        EXPECT_EQ(doc.m_kleur[100].m_crColour, 0xFF000000u);
    }

    bool opened = false;
};

TEST_F(CVeskDocSerializeTest, VersionsFourToSevenReadTheSameModel)
{
    // The same app serves all four passes, so state left by one version would show up in the next.
    for (unsigned version : {7u, 6u, 5u, 4u}) {
        SCOPED_TRACE(version);
        auto doc = open(richSheet(version));
        ASSERT_TRUE(opened);
        expectRichModel(*doc, version);
        if (version == 7)
            EXPECT_EQ(doc->m_blad.customColours[15], 15u * 0x010101);
        else
            EXPECT_EQ(doc->m_blad.customColours, BladInstellingen::WhiteCustomColours());
        EXPECT_TRUE(app->m_bLoadSucceeded);
        EXPECT_FALSE(doc->IsModified());
    }
    // Counted over all four versions: neither the repair of a cell nor the reading of an older
    // version may bring up a message.
    EXPECT_EQ(boxes.count(), 0u);
}

TEST_F(CVeskDocSerializeTest, AnOpenedSheetKeepsItsPlaceInTheSet)
{
    // Must be set before the document is constructed, since the new sheet takes its number from
    // this count. The file is named K05, yet opening it must leave the number at 4.
    app->m_nAantalBladen = 4;
    CVeskDoc doc;
    EXPECT_EQ(doc.m_blad.sheetNumber, 4);
    ASSERT_TRUE(doc.OnOpenDocument(stored(writeFile(dir, "blad.K05", richSheet(7)))));
    EXPECT_EQ(doc.m_blad.sheetNumber, 4);
}

TEST_F(CVeskDocSerializeTest, VersionFiveKeepsOnlySixteenBitsOfTheValue)
{
    Bytes f;
    header(f, richHeader(5));
    f.u16(0);
    // The largest 16-bit value has to come back as 65535. A reader that went through a signed
    // 16-bit type would return -1.
    vak(f, 5, 0xFFFF, 29, "");
    f.u32(0xFF000000);
    emptyCells(f, 5, 255);
    auto doc = open(f);
    ASSERT_TRUE(opened);
    EXPECT_EQ(doc->m_vak[0].m_nValue, 0xFFFF);
}

TEST_F(CVeskDocSerializeTest, VersionSevenLoadThenSaveIsByteIdentical)
{
    // A sheet that needs repair would be saved with the filled-in text and could not match its
    // source, hence false.
    const Bytes f = richSheet(7, false);
    auto doc = open(f);
    ASSERT_TRUE(opened);
    const auto out = dir / "opnieuw.K01";
    ASSERT_TRUE(doc->OnSaveDocument(stored(out)));
    EXPECT_TRUE(SameBytes(readFile(out), f.b));
}

TEST_F(CVeskDocSerializeTest, VersionSixSavedAsSevenGainsWhiteCustomColours)
{
    Bytes f = richSheet(6, false);
    auto doc = open(f);
    ASSERT_TRUE(opened);
    const auto out = dir / "zeven.K01";
    ASSERT_TRUE(doc->OnSaveDocument(stored(out)));
    Bytes expected = f;
    // The file starts with a 2-byte magic number, so byte 2 is the low byte of the version. Apart
    // from this byte and the 64 bytes of colours added at the end, the two versions must be
    // identical here.
    expected.b[2] = 7;
    for (int i = 0; i < 16; ++i)
        expected.u32(0xFFFFFF);
    EXPECT_TRUE(SameBytes(readFile(out), expected.b));
}

TEST_F(CVeskDocSerializeTest, WritingVersionSixLosesOnlyTheCustomColours)
{
    auto doc = open(richSheet(7, false));
    ASSERT_TRUE(opened);
    // The version to write is a setting of the app and does not follow from the version the sheet
    // was read in.
    app->m_nWriteVersion = 6;
    const auto six = dir / "zes.K01";
    ASSERT_TRUE(doc->OnSaveDocument(stored(six)));
    EXPECT_TRUE(SameBytes(readFile(six), richSheet(6, false).b));

    CVeskDoc back;
    ASSERT_TRUE(back.OnOpenDocument(stored(six)));
    EXPECT_EQ(back.m_vak[3].m_strText, "ja\xFE");
    // The saved cell holds "ja\xFE", while the model check expects the repaired text. The cell is
    // therefore emptied and repaired by hand, with "rond" set explicitly because cells 4 and 5
    // hold objects that were read later.
    back.m_vak[3].m_strText.Empty();
    app->m_strLastReadText = "rond";
    back.m_vak[3].RepairSynthesizerText(app->m_strLastReadText);
    expectRichModel(back, 6);
    EXPECT_EQ(back.m_blad.customColours, BladInstellingen::WhiteCustomColours());
}

// Before version 4: 16-bit colours that are ignored, display flags in the
// display-rows field, display types renumbered, no cell colours, and text
// objects whose record is only the kind code.
TEST_F(CVeskDocSerializeTest, OldVersionsAreConverted)
{
    // The Bliss symbol below is read with this factory installed on the app. The sheets from
    // richSheet hold no symbol objects and are read without it.
    SymbolObjectFactory factory;
    InstallSymbolObjects(*app, factory);
    // The first line holds the raw header fields as the file has them, the second the settings
    // expected after conversion.
    struct Case {
        unsigned version, displayType, displayRows;
        int type, alongFrame, onTop, fontSize, rows;
    };
    // In the old display-rows field the low bits are the row count, 0x1000 puts the display on top
    // and 0x2000 selects font size 2 instead of 1. So 0x3002 gives 2 rows, on top, size 2. Types 5
    // and 6 both become 1, with 6 also placing symbols along the frame, and types 3 and 4 become
    // 2.
    const Case cases[] = {
        {3, 6, 0x3002, 1, 1, 1, 2, 2},
        {3, 5, 0x1001, 1, 0, 1, 1, 1},
        {2, 4, 0x2000, 2, 0, 0, 2, 0},
        {1, 3, 0x0003, 2, 0, 0, 1, 3},
        {3, 0, 0x0000, 0, 0, 0, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.displayType);
        // Set to something other than black in every pass, so that the 0 expected below can only
        // come from the load.
        app->m_crFontColour = 0x123456;
        Header h;
        h.version = c.version;
        h.displayType = c.displayType;
        h.displayRows = c.displayRows;
        // The grid colour is the exception among the old colours: it is kept as read, while sheet
        // and display become white and text and selection black.
        h.gridColour = 0x0F0F;
        h.sheet = h.display = 0x1234;
        h.text = h.selection = 0x5678;
        // The expected sizes are 1 and 2, so a 4 coming back would mean this field was used
        // instead of the 0x2000 flag.
        h.fontSize = 4;
        Bytes f;
        header(f, h);
        f.u16(1);
        newClass(f, "CDrawText");
        // Left and right are swapped on purpose: the object must come back with left at -300. The
        // text loses its exclamation mark and becomes the caption, since this old record has no
        // caption of its own.
        drawObjBase(f, c.version, 300, 200, -300, -200, "oud!");
        f.u16(4);
        vak(f, c.version, 0x41, 0, "");
        // A Bliss symbol: version 1 keeps its text place in the flags.
        f.u16(1);
        newClass(f, "CDrawBliss");
        drawObjBase(f, c.version, -310, -230, 310, 230, "zon");
        // Kind code, symbol number and size. The size of 200 is over the limit and must come back
        // as 140.
        f.u16(0).u16(12).u16(200);
        // Version 1 stores one word, 0x0083, which splits into text place 0x80 and flags 0x0003.
        // From version 2 on the two are separate words after the texts, so both branches must give
        // the same object.
        if (c.version >= 2)
            f.str("zon").str("zon").u16(0x0003).u16(0x80);
        else
            f.u16(0x0083);
        vak(f, c.version, 0x20, 0, "");
        emptyCells(f, c.version, 254);
        auto doc = open(f);
        ASSERT_TRUE(opened);
        const BladInstellingen& b = doc->m_blad;
        EXPECT_EQ(b.displayType, c.type);
        EXPECT_EQ(b.symbolsAlongFrame, c.alongFrame);
        EXPECT_EQ(b.displayOnTop, c.onTop);
        EXPECT_EQ(b.displayFontSize, c.fontSize);
        EXPECT_EQ(b.displayRows, c.rows);
        EXPECT_EQ(b.gridColour, 0x0F0Fu);
        EXPECT_EQ(b.sheetColour, 0xFFFFFFu);
        EXPECT_EQ(b.displayColour, 0xFFFFFFu);
        EXPECT_EQ(b.textColour, 0u);
        EXPECT_EQ(b.selectionColour, 0u);
        EXPECT_EQ(app->m_crFontColour, 0u);
        // Files this old carry no cell colours, so filled cells (0 and 1) and an empty one (255)
        // must all get the default.
        for (int cell : {0, 1, 255})
            EXPECT_EQ(doc->m_kleur[cell].m_crColour, 0xFF000000u);
        auto* text = dynamic_cast<CDrawText*>(doc->m_objects[0].GetHead());
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->m_captionText, "oud");
        EXPECT_EQ(text->m_position.left, -300);
        EXPECT_EQ(text->m_nTextPlace, 0x80);
        auto* bliss = dynamic_cast<CDrawBliss*>(doc->m_objects[1].GetHead());
        ASSERT_NE(bliss, nullptr);
        EXPECT_EQ(bliss->m_nBlissNr, 12);
        EXPECT_EQ(bliss->m_nSize, 140);
        EXPECT_EQ(bliss->m_nTextPlace, 0x80);
        EXPECT_EQ(bliss->m_nFlags, 0x0003);
    }
}

TEST_F(CVeskDocSerializeTest, BlissScaleAndGridAreBroughtIntoRange)
{
    struct Case {
        unsigned scale, columns, rows, displayRows;
        int wantScale, wantColumns, wantRows, wantDisplayRows;
    };
    // A scale of 0 becomes 100 and one above 140 becomes 140, while 50 stays. Columns and rows are
    // held to 1 to 16. Display rows may be at most one less than the rows after that correction:
    // 17 rows become 16, so 30 display rows become 15, and with a single row none remain.
    const Case cases[] = {
        {0, 8, 8, 0, 100, 8, 8, 0},
        {200, 16, 16, 15, 140, 16, 16, 15},
        {140, 1, 1, 0, 140, 1, 1, 0},
        {50, 0, 0, 3, 50, 1, 1, 0},
        {100, 40, 17, 30, 100, 16, 16, 15},
        {100, 3, 2, 2, 100, 3, 2, 1},
    };
    for (const Case& c : cases) {
        // Scale and columns together give each case its own number, such as 100040 for the fifth.
        SCOPED_TRACE(c.scale * 1000 + c.columns);
        Header h;
        h.blissScale = c.scale;
        h.columns = c.columns;
        h.rows = c.rows;
        h.displayRows = c.displayRows;
        Bytes f;
        header(f, h);
        emptyCells(f, 7, 256);
        // The 16 custom colours of 4 bytes that close a version-7 file; without them the file
        // would end too early.
        f.zeros(64);
        auto doc = open(f);
        ASSERT_TRUE(opened);
        EXPECT_EQ(app->m_nBlissScale, c.wantScale);
        EXPECT_EQ(doc->m_blad.columns, c.wantColumns);
        EXPECT_EQ(doc->m_blad.rows, c.wantRows);
        EXPECT_EQ(doc->m_blad.displayRows, c.wantDisplayRows);
    }
}

// The open path's own report, as opposed to a message of the sheet.
constexpr unsigned kOpenFailed = ~0u;

// Each broken file gives its report; a sheet opened before keeps its
// content, and the set's table of used places and symbol count stay as they
// were.
TEST_F(CVeskDocSerializeTest, BrokenFilesFailCleanly)
{
    // Stays open during all the failures and marks place 5 as in use. Both its content and that
    // mark are checked again at the end.
    auto good = open(richSheet(7), "goed.K01");
    ASSERT_TRUE(opened);

    SymbolObjectFactory factory;
    InstallSymbolObjects(*app, factory);
    // Taken before the broken files, each of which may already have produced a database symbol by
    // the time reading breaks off.
    const int symbols = app->m_nSymbolCount;

    // A sheet whose first cells hold a database symbol, mark place 7 and an
    // infrared cell, then break.
    auto brokenAfter = [](auto&& tail) {
        Bytes f;
        header(f, Header{});
        f.u16(1);
        newClass(f, "CDrawGlarvin");
        drawObjBase(f, 7, -310, 230, 310, -230, "");
        f.u16(0).u32(0x7718A115).u32(5).u32(1).str("a").str("a").u16(0);
        // Together with the symbol above, this cell is complete and valid. A reader that updated
        // the app while reading would leave place 7 taken and the symbol count one too high.
        vak(f, 7, 7, 10, "");
        f.u32(0xFF000000);
        f.u16(0);
        vak(f, 7, 1, 26, "");
        f.u32(0xFF000000);
        // The tail starts at cell 2, so its first word is the length of that cell's object list.
        tail(f);
        return f;
    };
    Bytes truncated = richSheet(7);
    truncated.b.resize(truncated.b.size() / 2);
    struct Case {
        const char* name;
        Bytes file;
        bool opens;       // the wrong magic and a newer version open as an empty 8 x 8 sheet
        unsigned message;
    };
    // A text length of 0xFF means a 16-bit length follows, and 0xFFFF there means a 32-bit one;
    // 0xFFFE marks a wide string instead. A list count of 0xFFFF also moves on to 32 bits. In
    // brokenAfter the class has number 1 and the object 2, so 0x8005 refers to a class that does
    // not exist and 0x0002 to an object rather than a class.
    const Case cases[] = {
        {"wrong magic", Bytes{}.u16(0x0A78).u16(7).zeros(100), true, 0},
        {"version 8", Bytes{}.u16(0x0A79).u16(8).zeros(100), true, IDS_NIEUWERE_VERSIE},
        {"truncated", truncated, false, kOpenFailed},
        {"huge string", brokenAfter([](Bytes& f) { f.u16(0).u32(0x20).u32(0).u8(0xFF).u16(0xFFFF).u32(0x7FFFFFFF); }), false,
         kOpenFailed},
        {"huge list", brokenAfter([](Bytes& f) { f.u16(0xFFFF).u32(0x40000000); }), false, kOpenFailed},
        {"bad class index", brokenAfter([](Bytes& f) { f.u16(1).u16(0x8005); }), false, kOpenFailed},
        {"object where a class belongs", brokenAfter([](Bytes& f) { f.u16(1).u16(0x0002); }), false, kOpenFailed},
        {"unknown class", brokenAfter([](Bytes& f) { f.u16(1); newClass(f, "CDrawOnbekend"); f.zeros(200); }), false,
         kOpenFailed},
        {"wide string", brokenAfter([](Bytes& f) { f.u16(0).u32(0x20).u32(0).u8(0xFF).u16(0xFFFE).u8(1).u16('a'); }),
         false, kOpenFailed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set afresh for every case, so that false afterwards is the work of this open and not of
        // an earlier one.
        app->m_bLoadSucceeded = true;
        const std::size_t before = boxes.count();
        auto doc = open(c.file, "kapot.K02");
        EXPECT_EQ(opened, c.opens);
        if (c.message == kOpenFailed) {
            // The framework's report, naming the file.
            ASSERT_EQ(boxes.count(), before + 1);
            EXPECT_NE(boxes.lastText().Find(stored(dir / "kapot.K02").view()), -1);
        } else if (c.message) {
            ASSERT_EQ(boxes.count(), before + 1);
            EXPECT_EQ(boxes.lastText(), vesk::LoadString(c.message));
        } else {
            EXPECT_EQ(boxes.count(), before);
        }
        if (c.opens) {
            EXPECT_FALSE(app->m_bLoadSucceeded);
        }
        // This holds for failed opens too: the document must look like a new 8 x 8 sheet, with
        // nothing of the cells read before the break.
        EXPECT_EQ(doc->m_blad.columns, 8);
        EXPECT_EQ(doc->m_blad.rows, 8);
        for (const auto& list : doc->m_objects)
            EXPECT_TRUE(list.IsEmpty());
        EXPECT_EQ(doc->m_vak[0].m_nType, 0);
        EXPECT_EQ(app->m_strPlaceState[7], vesk::LoadString(IDS_IS_VRIJ));
        EXPECT_EQ(app->m_nSymbolCount, symbols);
    }
    EXPECT_EQ(good->m_objects[1].GetCount(), 2);
    EXPECT_EQ(app->m_strPlaceState[5], vesk::LoadString(IDS_IN_GEBRUIK));
}

// Old database symbols of the database that moved become new database
// symbols once the sheet is read; others stay as they are.
TEST_F(CVeskDocSerializeTest, OldDatabaseSymbolsAreConvertedAfterLoading)
{
    SymbolObjectFactory factory;
    InstallSymbolObjects(*app, factory);
    // Writes the old record: kind code, database number, 16-bit concept code, another 16-bit word,
    // two texts and the text place. The two objects below differ in nothing but the database
    // number.
    auto zav = [](Bytes& f, unsigned version, std::uint32_t database) {
        drawObjBase(f, version, -310, 230, 310, -230, "");
        f.u16(0).u32(database).u16(0x1234).u16(2).str("boom").str("de boom").u16(0x40);
    };
    Bytes f;
    header(f, richHeader(5));
    f.u16(2);
    newClass(f, "CDrawGlarvinZav");
    zav(f, 5, 0x0BE8B525);
    f.u16(0x8001);
    zav(f, 5, 0x01020304);
    vak(f, 5, 0x20, 0, "");
    f.u32(0xFF000000);
    emptyCells(f, 5, 255);
    auto doc = open(f);
    ASSERT_TRUE(opened);
    ASSERT_EQ(doc->m_objects[0].GetCount(), 2);
    // One of the two keeps its old class and now stands first; the converted one is found at the
    // tail. Code that relies on the order of objects in a cell must allow for this.
    EXPECT_NE(dynamic_cast<CDrawGlarvinZav*>(doc->m_objects[0].GetHead()), nullptr);
    auto* symbol = dynamic_cast<CDrawGlarvin*>(doc->m_objects[0].GetTail());
    ASSERT_NE(symbol, nullptr);
    EXPECT_EQ(symbol->m_nDatabaseId, 0x7718A115);
    EXPECT_EQ(symbol->m_nConceptCode, 0x1234);
    EXPECT_EQ(symbol->m_strSecondText, "de boom");
    EXPECT_EQ(symbol->m_position, (CDrawObj::Rect{-310, 230, 310, -230}));
    // The count covers the converted symbol alone, not the old one that stayed.
    EXPECT_EQ(app->m_nSymbolCount, 1);
    EXPECT_EQ(boxes.lastText(), vesk::LoadString(IDS_GLARVINZAV_OMGEZET));
}

// Version 6 keeps 16 bits of a database symbol's concept code and synonym.
TEST_F(CVeskDocSerializeTest, VersionSixCutsDatabaseSymbolCodesToSixteenBits)
{
    SymbolObjectFactory factory;
    InstallSymbolObjects(*app, factory);
    CVeskDoc doc;
    // Both codes are just too large for 16 bits: 0x12345 is cut to 0x2345 and 0x10002 to 2 in
    // version 6, while version 7 keeps them whole.
    doc.m_objects[7].AddTail(factory.MakeGlarvin(CDrawObj::Rect{-310, 230, 310, -230}, 0x7718A115, 0x12345, 0x10002,
                                                 "boom").release());
    // Placed after the database symbol, whose record differs between the versions. If writer and
    // reader disagreed about its length, this number would not come back as 1234.
    doc.m_objects[7].AddTail(factory.MakeBliss(CDrawObj::Rect{-310, -230, 310, 230}, 1234, 100, 0, "huis").release());
    for (int version : {7, 6}) {
        SCOPED_TRACE(version);
        app->m_nWriteVersion = version;
        const auto path = dir / ("v" + std::to_string(version) + ".K01");
        ASSERT_TRUE(doc.OnSaveDocument(stored(path)));
        CVeskDoc back;
        ASSERT_TRUE(back.OnOpenDocument(stored(path)));
        ASSERT_EQ(back.m_objects[7].GetCount(), 2);
        auto* symbol = dynamic_cast<CDrawGlarvin*>(back.m_objects[7].GetHead());
        ASSERT_NE(symbol, nullptr);
        EXPECT_EQ(symbol->m_nConceptCode, version == 7 ? 0x12345 : 0x2345);
        EXPECT_EQ(symbol->m_nSynonym, version == 7 ? 0x10002 : 2);
        EXPECT_EQ(symbol->m_strFirstText, "boom");
        auto* bliss = dynamic_cast<CDrawBliss*>(back.m_objects[7].GetTail());
        ASSERT_NE(bliss, nullptr);
        EXPECT_EQ(bliss->m_nBlissNr, 1234);
    }
}

// A medium whose saves run out of room after a number of bytes.
class FullDisk : public SaveMedium {
public:
    // Installs itself and remembers the medium it replaces, which the destructor puts back. Keep
    // such an object in a scope no wider than the save it should spoil, and end nested ones in
    // reverse order.
    explicit FullDisk(unsigned room) : room_(room), previous_(SetSaveMedium(this)) {}
    ~FullDisk() override { SetSaveMedium(previous_); }
    std::unique_ptr<vesk::CFile> OpenForSave(const CString& path, vesk::CFileException* err) override
    {
        auto file = std::make_unique<Limited>(room_);
        if (!file->Open(path, vesk::CFile::modeWrite, err))
            return nullptr;
        return file;
    }

private:
    // Derives from the real atomic save file, so the cleanup after a failed save is the one the
    // program itself uses.
    class Limited : public vesk::CAtomicSaveFile {
    public:
        explicit Limited(unsigned room) : left_(room) {}
        void Write(const void* data, unsigned count) override
        {
            // The block is refused as a whole before anything is subtracted, because the unsigned
            // remainder would otherwise wrap round to a huge amount of room.
            if (count > left_)
                throw vesk::CFileException(vesk::CFileException::diskFull, 28, GetFilePath());
            left_ -= count;
            vesk::CAtomicSaveFile::Write(data, count);
        }

    private:
        unsigned left_;
    };
    unsigned room_;
    SaveMedium* previous_;
};

TEST_F(CVeskDocSerializeTest, AFailedSaveLeavesTheOldFileWholeAndSaysSo)
{
    const Bytes f = richSheet(7);
    const auto path = writeFile(dir, "blad.K01", f);
    CVeskDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(stored(path)));
    doc.m_vak[0].m_strText = "gewijzigd";
    // The text was changed directly in the member, so the flag has to be raised by hand. It must
    // still be up after the failed save, or the change could be lost without a question.
    doc.SetModifiedFlag();
    {
        // An empty cell takes at least 15 bytes (2 for the list count, 4 value, 4 type, 1 text
        // length, 4 colour), so the 250 empty cells alone need 3750 and the sheet cannot fit in
        // 3000.
        FullDisk disk(3000);
        EXPECT_FALSE(doc.OnSaveDocument(stored(path)));
    }
    EXPECT_TRUE(SameBytes(readFile(path), f.b));
    EXPECT_TRUE(doc.IsModified());
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_NE(boxes.lastText().Find(stored(path).view()), -1);
    // Nothing of the failed attempt is left beside the sheet.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1);
}

// A copy of a cell through memory (as the clipboard makes one) reads what it
// wrote, whatever version the open set was read in.
TEST_F(CVeskDocSerializeTest, InMemoryCopiesReadTheVersionTheyWrote)
{
    auto doc = open(richSheet(5));
    ASSERT_TRUE(opened);
    // The app still says version 5 while the archives below are set to 7. Objects that asked the
    // app for the version instead of the archive would read their fields wrongly.
    ASSERT_EQ(app->m_nFileVersion, 5);
    vesk::CMemFile mem;
    {
        vesk::CArchive ar(&mem, vesk::CArchive::store);
        ar.SetFileVersion(7);
        doc->m_objects[1].Serialize(ar);
        // Closing flushes the archive's buffer into the memory file; detaching the memory before
        // that could miss the last bytes.
        ar.Close();
    }
    vesk::CMemFile back(mem.Detach());
    CDrawObjList copy;
    {
        vesk::CArchive ar(&back, vesk::CArchive::load);
        ar.SetFileVersion(7);
        copy.Serialize(ar);
        // Nothing may remain unread: a surplus would mean the two directions disagree about the
        // layout even if the fields looked right.
        EXPECT_EQ(ar.BytesLeft(), 0u);
    }
    ASSERT_EQ(copy.GetCount(), 2);
    auto* text = dynamic_cast<CDrawText*>(copy.GetHead());
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->m_captionText, "hallo");
    EXPECT_EQ(text->m_textColor, 0u);
    EXPECT_EQ(copy.GetTail()->m_text, "rond");
}

TEST_F(CVeskDocSerializeTest, LibrarySheetNameIsCutInTheFileNamePartOnly)
{
    // The folder name has a dot of its own. Cutting the whole path at its first dot would stop at
    // "j", whereas only "dieren.v2.zvl" may be cut, to "dieren", before ".ZVL" is added.
    const auto folder = dir / "j.doe" / "bib";
    std::filesystem::create_directories(folder);
    CVeskDoc doc;
    ASSERT_TRUE(doc.OnNewDocument());
    const CString own = doc.GetPathName();
    auto written = doc.SaveAsLibrary(stored(folder / "dieren.v2.zvl"));
    ASSERT_TRUE(written.ok());
    EXPECT_EQ(*written, stored(folder / "dieren.ZVL"));
    EXPECT_TRUE(std::filesystem::exists(folder / "dieren.ZVL"));
    // Writing a library copy must not make the document take over that file's name, or the next
    // ordinary save would go to the library.
    EXPECT_EQ(doc.GetPathName(), own);

    // The command asks for the name in the library folder and tells the main frame.
    struct SaveDialog : ICellDialogs {
        // The answer is what the dialog will return as the chosen path; the folder records which
        // one the command proposed.
        CString answer, folder;
        bool RunTekstDlg(const CString&, std::uint32_t, TekstResult&) override { return false; }
        bool RunColorDlg(std::uint32_t, std::uint32_t&) override { return false; }
        bool RunBlissKleurDlg(int, int&) override { return false; }
        bool RunPictureDlg(const CString&, const CString&, CString&) override { return false; }
        bool RunBlissNrDlg(BlissNr&) override { return false; }
        bool RunSoortVakDlg(const SoortVak&, SoortVak&) override { return false; }
        bool RunSaveLibraryDlg(const CString& f, const CString& filter, CString& path) override
        {
            EXPECT_EQ(filter, "Bibliotheek(*.zvl) | *.zvl ||");
            folder = f;
            path = answer;
            return true;
        }
    } dialog;
    dialog.answer = stored(folder / "planten.zvl");
    app->m_pDialogs = &dialog;
    app->m_strLibraryFolder = stored(folder);
    CString told;
    // Captures a local by reference, so the command has to run while that local exists. It must be
    // told the name really written, "planten.ZVL", and not the "planten.zvl" that the dialog
    // returned.
    app->m_libraryListChanged = [&](const CString& path) { told = path; };
    doc.OnSaveAsLibrary();
    EXPECT_EQ(dialog.folder, stored(folder));
    EXPECT_EQ(told, stored(folder / "planten.ZVL"));
}

}  // namespace
