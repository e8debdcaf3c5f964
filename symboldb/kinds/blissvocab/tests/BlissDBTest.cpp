// The Bliss vocabulary: concept codes and Bliss numbers both ways, words, the
// text and category databases of the own symbols, item sizes, and drawing
// through a recording device context; with small data made here and with the
// sample Bliss data.

#include <gtest/gtest.h>

#include <fstream>

#include <QImage>

#include "bliss/core/BlissData.h"
#include "platform/base/MessageBox.h"
#include "platform/base/Paths.h"
#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/RasterSurface.h"
#include "platform/gfx/RecordingBackend.h"
#include "platform/settings/IniFile.h"
#include "platform/settings/SettingsPaths.h"
#include "samples/bliss/BlissWriter.h"
#include "symboldb/framework/DatabaseClasses.h"
#include "symboldb/framework/GlarvinIniFile.h"
#include "symboldb/framework/tests/TestSupport.h"
#include "symboldb/kinds/blissvocab/BlissDB.h"

using namespace vesk;
using namespace vesk::glarvin;
using namespace vesk::glarvin::testing;
using bliss_writer::Element;

namespace {

Element line(int x, int y, int length, int angle = 0) { return {4, x, y, 256, 0, angle, length, 0, 0}; }

// Standard symbols 1..5 (only 1 drawn) and own symbols 20001..20003.
void writeSmallSet(const std::filesystem::path& folder)
{
    bliss_writer::SetBuilder b(5, 3);
    b.AddSymbol(1, "huis", {line(0, 0, 256), line(0, 0, 256, 90)});
    b.AddSymbol(20001, "mijn fiets", {line(0, 0, 128)});
    b.AddSymbol(20002, "oma", {line(0, 0, 64, 90)});
    b.AddSymbol(20003, "opa", {line(0, 0, 300)});
    const auto f = b.Build();
    writeBytes(folder / "BLISS.TBL", f.tbl);
    writeBytes(folder / "BLISS.SYM", f.sym);
    writeBytes(folder / "BLISS.WRD", f.wrd);
    // The builder's result gives three of the four files; this one is written by hand, and without
    // it the set would not load. The stream is a temporary, so the file is closed and complete at
    // the end of the statement.
    std::ofstream(folder / "BLISS.FNT") << "#65;L0,0,32,128\n";
}

// Each test has its own folder, ini file and database, but the Bliss data are shared by the whole
// process. The order is therefore: write the data files if the test makes its own, call
// useBlissFolder, then open, which reads the count of own symbols from the data loaded at that
// moment.
class BlissDBTest : public ::testing::Test {
protected:
    void useBlissFolder(const std::filesystem::path& folder)
    {
        ASSERT_TRUE(IniFile(WinIni()).WriteString("BLISS", "BLISSPATH", ToStoredPath(folder)).ok());
        // Needed even when data are loaded, as they may be those of an earlier test. A failed
        // ASSERT in here ends this helper, not the test that called it.
        ASSERT_TRUE(ReloadGlarvinBlissData());
    }

    // The returned pointer belongs to db and ends with the next call. extra is appended to the
    // [Bliss] section, so it must consist of full lines. Null means that creation failed or that
    // the object is of another class.
    TBlissDB* open(const std::string& extra = "")
    {
        RegisterBlissDB();
        writeFile(dir / "Glarvin.ini", "[Bliss]\r\nClass=TBlissDB\r\nID=1998102802\r\nPath=" + dir.path().string() +
                                           "/\r\n" + extra);
        ini = std::make_unique<TGlarvinIniFile>(dir.stored("Glarvin.ini"));
        db.reset();
        if (!CreateDatabaseFromIni(*ini, "Bliss", db, omRead))
            return nullptr;
        return dynamic_cast<TBlissDB*>(db.get());
    }

    // The win.ini setting outlives the test object, so it is reset here; the Bliss data already
    // loaded stay in memory until the next reload.
    void TearDown() override { IniFile(WinIni()).WriteString("BLISS", "BLISSPATH", "").ok(); }

    ScriptedMessageBoxes boxes;
    ScratchFolder dir;
    std::unique_ptr<TGlarvinIniFile> ini;
    // Declared last and so destroyed first, before the ini file and the folder it was made from.
    std::unique_ptr<TDatabase> db;
};

}  // namespace

TEST_F(BlissDBTest, CodesMapToNumbersBothWays)
{
    writeSmallSet(dir.path());
    useBlissFolder(dir.path());
    // Code 102 leads to own symbol 20002, which also has the code 106402 by the offset rule: two
    // codes, one symbol.
    writeFile(dir / "codes.txt", "100\t1\r\n101\t3\r\n102\t20002\r\n");
    TBlissDB* bliss = open("CCFile=codes.txt\r\n");
    ASSERT_NE(bliss, nullptr);
    EXPECT_EQ(FamilyOf(bliss), vfDrawable);
    EXPECT_EQ(bliss->ExtendedCount, 3);
    struct Case {
        std::int32_t cc;
        int number;
        int hasCC;
        const char* word;
    };
    // 86400 + 20000 and 86400 + 20004 lie just outside the three own symbols, one on each side.
    const Case cases[] = {
        {86400 + 20001, 20001, 1, "mijn fiets"},
        {86400 + 20003, 20003, 1, "opa"},
        {86400 + 20000, 0, 0, ""},
        {86400 + 20004, 0, 0, ""},
        {100, 1, 1, "huis"},   // a standard symbol only through the map
        {86400 + 1, 0, 0, ""},
        {101, 3, 1, ""},       // a valid number without a symbol or word
        {102, 20002, 1, "oma"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(bliss->NumberOfCode(c.cc), c.number) << c.cc;
        EXPECT_EQ(bliss->HasCC(c.cc), c.hasCC) << c.cc;
        CString word;
        // An empty word in the table means that the call must fail and leave the string empty.
        EXPECT_EQ(bliss->GetDescription(c.cc, 1, word), *c.word != 0) << c.cc;
        EXPECT_EQ(word, c.word) << c.cc;
        TListObject* data = nullptr;
        EXPECT_EQ(bliss->GetData(c.cc, 1, data), c.number > 0) << c.cc;
        if (data) {
            EXPECT_EQ(static_cast<TBlissNumber*>(data)->Number, c.number);
            bliss->ReleaseData(data);
        }
    }
    EXPECT_EQ(TBlissDB::CodeOfNumber(20002), 86400 + 20002);
    EXPECT_EQ(TBlissDB::CodeOfNumber(19999), 0);

    TTextDB* texts = bliss->GetTextDB();
    ASSERT_EQ(texts->Count(), 3);
    CString s;
    EXPECT_TRUE(texts->GetText(86400 + 20002, s));
    EXPECT_EQ(s, "oma");
    TIntegerList codes;
    // The map's three codes stay out of this list, and the lowest code comes first because the
    // texts are sorted.
    bliss->GetCCList(codes);
    EXPECT_EQ(codes.Count(), 3);
    EXPECT_EQ(codes.Get(0), 86400 + 20001);
    // What the vocabulary shows: the concept map's codes and the own symbols'.
    auto shown = bliss->CreateCCList();
    // Three map codes and three own ones: 102 and 106402 both count, since codes are compared and
    // not symbols.
    EXPECT_EQ(shown->Count(), 6);
    for (std::int32_t cc : {100, 101, 102, 86400 + 20001, 86400 + 20002, 86400 + 20003})
        EXPECT_TRUE(shown->Contains(cc)) << cc;

    TCategoryDB* categories = bliss->GetCategoryDB();
    CString name;
    EXPECT_TRUE(categories->Root().GetName(categories->Language, name));
    EXPECT_EQ(name, "Bliss");
    ASSERT_EQ(categories->Root().SubCategoryCount(), 1);
    TCategory* own = categories->Root().GetSubCategory(0);
    EXPECT_EQ(own->KeyChar(), 255);
    EXPECT_TRUE(own->GetName(categories->Language, name));
    EXPECT_EQ(name, "eigen symbolen");
    EXPECT_EQ(own->CCCount(), 3);
    EXPECT_TRUE(own->HasCC(86400 + 20003, false));
}

TEST_F(BlissDBTest, SizesAndDrawing)
{
    writeSmallSet(dir.path());
    useBlissFolder(dir.path());
    TBlissDB* bliss = open();
    ASSERT_NE(bliss, nullptr);
    EXPECT_EQ(bliss->Map(), nullptr);
    int w = 0, h = 0;
    EXPECT_TRUE(bliss->GetSizeByCC(86400 + 20003, 1, {}, w, h));
    EXPECT_EQ(h, TBlissDB::kReferenceHeight);
    EXPECT_GT(w, 0);
    int wShort = 0;
    // The line of 64 turned by 90 must come out narrower than the level one of 300, at the same
    // height.
    EXPECT_TRUE(bliss->GetSizeByCC(86400 + 20002, 1, {}, wShort, h));
    EXPECT_EQ(h, 250);
    EXPECT_LT(wShort, w);
    EXPECT_FALSE(bliss->GetSizeByCC(86400 + 20004, 1, {}, w, h));

    gfx::RecordingBackend backend{{640, 480}};
    gfx::DeviceContext dc{backend};
    TCanvas canvas{dc};
    // A black background and a pen of the default colour: the ink turns white.
    canvas.Brush.Color = 0;
    canvas.Pen.Color = 0x1FFFFFFF;
    ASSERT_TRUE(bliss->Draw(canvas, {0, 0, 100, 100}, 86400 + 20003, 1, {}, nullptr, 2));
    EXPECT_EQ(canvas.Pen.Color, 0xFFFFFF);
    EXPECT_FALSE(backend.calls().empty());
    EXPECT_NE(backend.text().find("ffffff"), std::string::npos) << backend.text();
    // A refused code must not reach the device context at all, not even to save its state or
    // select a pen.
    const size_t before = backend.calls().size();
    EXPECT_FALSE(bliss->Draw(canvas, {0, 0, 100, 100}, 86400 + 20004, 1, {}, nullptr, 2));
    EXPECT_EQ(backend.calls().size(), before);
    // A handle on the stack is enough for DrawH, which reads the number during the call; it must
    // not go to ReleaseData, which deletes what it is given.
    TBlissNumber number(20001);
    EXPECT_TRUE(bliss->DrawH(canvas, {0, 0, 100, 100}, &number, {}, nullptr, 0));
    // 4 is among the standard numbers of the small set but has no symbol, so DrawH must answer
    // false instead of reporting an empty drawing as done.
    TBlissNumber none(4);
    EXPECT_FALSE(bliss->DrawH(canvas, {0, 0, 100, 100}, &none, {}, nullptr, 0));
}

TEST_F(BlissDBTest, WorksWithTheSampleBlissData)
{
    useBlissFolder(VESK_BLISS_DIR);
    TBlissDB* bliss = open();
    ASSERT_NE(bliss, nullptr);
    EXPECT_GT(bliss->ExtendedCount, 100);
    const std::int32_t cc = TBlissDB::CodeOfNumber(20001);
    EXPECT_EQ(bliss->NumberOfCode(cc), 20001);
    CString word;
    EXPECT_TRUE(bliss->GetDescription(cc, 1, word));
    EXPECT_FALSE(word.IsEmpty());
    // Own symbols in cells of 100 x 100, left, centred and right, and one in a narrow cell; kept to look at.
    gfx::RasterSurface sheet(560, 120);
    gfx::RasterBackend backend(sheet);
    gfx::DeviceContext dc(backend);
    TCanvas canvas(dc);
    const struct {
        int number, left, width;
        std::uint8_t alignment;
    } cells[] = {{20001, 10, 100, 0}, {20002, 120, 100, 2}, {20003, 230, 100, 1}, {20004, 340, 100, 2}, {20005, 450, 40, 2}};
    for (const auto& c : cells) {
        canvas.Pen.Color = 0x808080;
        // A clear brush counts as a white background, so the symbols come out black, which is what
        // the pixel count below looks for; the grey frames are not counted.
        canvas.Brush.Style = TBrushStyle::bsClear;
        canvas.Rectangle(c.left - 1, 9, c.left + c.width + 1, 111);
        // Set anew for each cell: the frame left the pen grey, a colour of its own that the symbol
        // would otherwise be drawn in.
        canvas.Pen.Color = 0x1FFFFFFF;
        EXPECT_TRUE(bliss->Draw(canvas, {c.left, 10, c.left + c.width, 110}, TBlissDB::CodeOfNumber(c.number), 1, {},
                                nullptr, c.alignment))
            << c.number;
    }
    int inked = 0;
    for (std::uint32_t p : sheet.pixels())
        inked += p == 0;
    EXPECT_GT(inked, 200);
    // QImage wraps these pixels without copying them, so sheet has to live as long as shot.
    QImage shot(reinterpret_cast<const uchar*>(sheet.pixels().data()), sheet.width(), sheet.height(), QImage::Format_RGB32);
    std::filesystem::create_directories(VESK_ARTEFACT_DIR);
    EXPECT_TRUE(shot.save(VESK_ARTEFACT_DIR "/bliss-vocabulary.png", "PNG"));
}

TEST(BlissDrawRectTest, NarrowRectanglesLowerTheSymbolCentred)
{
    struct Case {
        TRect rect;
        int measured;
        TRect drawn;
    };
    // In the third case the height is 100 * 30 / 120 = 25, and 12 above the middle at 50 gives top
    // 38 and bottom 63. A rectangle exactly as wide as the symbol, and a measured width of 0, come
    // back unchanged.
    const Case cases[] = {
        {{0, 0, 40, 100}, 60, {0, 17, 40, 84}},     // 67 high around the middle
        {{10, 20, 70, 120}, 60, {10, 20, 70, 120}},  // wide enough
        {{0, 0, 30, 100}, 120, {0, 38, 30, 63}},
        {{0, 0, 40, 100}, 0, {0, 0, 40, 100}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BlissDrawRect(c.rect, c.measured), c.drawn) << c.measured;
}
