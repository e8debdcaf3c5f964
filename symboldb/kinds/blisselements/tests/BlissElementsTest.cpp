/*
 * Tests the Bliss elements and their store from three sides: element arithmetic, the binary file
 * format, and the pixels that drawing leaves behind. Make builds an element from its common
 * fields, and the tests then set the fields that belong to one class. The store tests either write
 * with one store and read with another, or join bytes from StoreFile, Le32 and Record so that
 * flags, counts and truncation can be chosen freely. The drawing tests send elements through
 * Raster's canvas onto an in-memory surface and look at its pixels. Grid y grows upwards while
 * pixel rows grow downwards, so a row is 512 minus the grid y.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/components/Canvas.h"
#include "platform/components/Streams.h"
#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/RasterSurface.h"
#include "platform/gfx/RecordingBackend.h"
#include "symboldb/framework/Crc32.h"
#include "symboldb/framework/DwFileIO.h"
#include "symboldb/kinds/blisselements/BlissStore.h"

using namespace vesk;
using namespace vesk::glarvin;

namespace {

constexpr gfx::COLORREF kWhite = gfx::RGB(255, 255, 255);
constexpr gfx::COLORREF kBlack = gfx::RGB(0, 0, 0);
constexpr gfx::COLORREF kRed = gfx::RGB(255, 0, 0);

// The variant goes through SetVariant instead of being assigned, because each class reduces it to
// its own range there; the tests rely on that by passing values such as 7 or -1.
template <typename T>
std::unique_ptr<T> Make(int x, int y, int scale, int variant = 0, int angle = 0)
{
    auto e = std::make_unique<T>();
    e->X = x;
    e->Y = y;
    e->Scale = scale;
    e->SetVariant(variant);
    e->Angle = angle;
    return e;
}

// A canvas on a 512 × 512 raster: one pixel per grid unit, grid y 512 at the top.
struct Raster {
    // The order of these members matters: each one is built from the one before it, and C++
    // initialises members in the order they are declared.
    gfx::RasterSurface surface{520, 520, kWhite};
    gfx::RasterBackend backend{surface};
    gfx::DeviceContext dc{backend};
    TCanvas canvas{dc};
    TBlissDrawTarget target{canvas, {0, 0, 512, 512}, 1.0, 0, 0};

    Raster() { canvas.Pen.Width = 1; }
    // Pixel of a grid point.
    gfx::COLORREF at(int x, int y) const { return surface.getPixel(x, 512 - y); }
    // Looks at the whole surface, including the strip outside the 512-unit target. The stored
    // pixels are in the surface's native form, so the colour is converted before it is compared.
    int count(gfx::COLORREF c) const
    {
        return static_cast<int>(std::count(surface.pixels().begin(), surface.pixels().end(),
                                            gfx::RasterSurface::toNative(c)));
    }
};

// A store file with the right checksum over the given reference and symbol bytes.
std::string StoreFile(std::uint32_t references, const std::string& body)
{
    std::string header(TBlissStore::kHeaderSize, '\0');
    // Writes the low byte first, so the header has the same bytes on any host.
    const auto put = [&header](int at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            header[static_cast<size_t>(at + i)] = static_cast<char>(v >> (8 * i));
    };
    put(0, TBlissStore::kMagic);
    put(8, 2);
    put(12, 7);
    put(16, references);
    // Must come after the other fields are in place, since the checksum covers everything from
    // byte 8 to the end of the header. The first 8 bytes, magic and checksum, are not covered, and
    // neither is the body.
    put(4, UpdateCRC32(0, header.data() + 8, TBlissStore::kHeaderSize - 8));
    return header + body;
}

// Low byte first: 20001 is 0x4E21 and becomes the bytes 21 4E 00 00.
std::string Le32(std::uint32_t v)
{
    std::string s(4, '\0');
    for (int i = 0; i < 4; ++i)
        s[static_cast<size_t>(i)] = static_cast<char>(v >> (8 * i));
    return s;
}

std::string Record(const TBlissElement& e)
{
    TBlissRecord r;
    e.WriteRecord(r);
    return std::string(reinterpret_cast<const char*>(r.data()), r.size());
}

}  // namespace

TEST(BlissElements, VariantsGrowthAndShrinkFollowEachClass)
{
    // The expected values show the divisor of each class: 5 for the rectangle (7 gives 2), 4 for
    // the circle (6 gives 2), 2 for the arc (3 gives 1) and 3 for the arrow (4 gives 1).
    auto rect = Make<TBlissRectangle>(0, 0, 256, -1);
    EXPECT_EQ(rect->Variant, -1) << "the remainder keeps the dividend's sign";
    rect->SetVariant(7);
    EXPECT_EQ(rect->Variant, 2);
    EXPECT_EQ(Make<TBlissCircle>(0, 0, 256, 6)->Variant, 2);
    EXPECT_EQ(Make<TBlissCircleArc>(0, 0, 256, 3)->Variant, 1);
    EXPECT_EQ(Make<TBlissArrow>(0, 0, 256, 4)->Variant, 1);

    auto line = Make<TBlissLine>(0, 0, 64);
    line->Shrink();
    EXPECT_EQ(line->Scale, 13);
    // Growing is not the reverse of shrinking: here a line gains 32, from 100 to 132, while the
    // arc below drops from 65 to 32, its half without the fraction.
    line->Scale = 100;
    line->Grow();
    EXPECT_EQ(line->Scale, 132);
    auto arc = Make<TBlissCircleArc>(0, 0, 65);
    arc->Shrink();
    EXPECT_EQ(arc->Scale, 32);

    auto arrow = Make<TBlissArrow>(0, 0, 256);
    // An arrow can grow through its shaft: 90 becomes 2 x 90 + 1 = 181.
    arrow->Shaft = 90;
    EXPECT_TRUE(arrow->CanGrow());
    arrow->Grow();
    EXPECT_EQ(arrow->Shaft, 181);

    // A string of one character becomes a character, and back.
    TBlissString s;
    s.Text = {'A'};
    s.CharWidth = 40;
    TBlissChar c;
    c.Assign(s);
    EXPECT_EQ(c.Char, 'A');
    EXPECT_EQ(c.CharWidth, 40);
    auto clone = c.Clone();
    // Clone returns the base type. The cast to a reference throws if the copy is of another class,
    // so it checks the type as well as the value.
    EXPECT_EQ(dynamic_cast<TBlissChar&>(*clone).Char, 'A');
}

TEST(BlissStore, WritesAndReadsBackSymbolsAndReferences)
{
    TDwFileIO file;
    TBlissStore store(file);
    store.DatabaseNumber = 42;
    auto symbol = std::make_unique<TBlissSymbol>();
    symbol->Id = 20001;
    auto square = Make<TBlissSquare>(100, 200, 256, 2, 45);
    square->Width = 128;
    square->Height = 128;
    symbol->Elements.push_back(std::move(square));
    auto text = Make<TBlissString>(10, 20, 256);
    text->Text = {'a', 'b', 'c'};
    text->CharWidth = 64;
    text->CharHeight = 128;
    symbol->Elements.push_back(std::move(text));
    auto indicator = Make<TBlissIndicator>(256, 400, 64);
    indicator->Kind = 17;
    symbol->Elements.push_back(std::move(indicator));
    store.Symbols.Items.push_back(std::move(symbol));
    // The last argument decides the place among the synonyms of a number: false appends, true puts
    // the reference first. Number 500 therefore ends up with 20002 as synonym 1 and 20001 as
    // synonym 2, the reverse of the order of the calls.
    store.AddReference(500, 20001, false);
    store.AddReference(500, 20002, true);
    store.AddReference(100, 20003, false);

    TMemoryStream out;
    ASSERT_TRUE(store.WriteTo(out));
    // Header, three references, a symbol header and one record per drawn character.
    EXPECT_EQ(out.Size(), 66 + 3 * 12 + 9 + 5 * 26);

    // A second store with its own file object, so that whatever is found below can only have come
    // from the stream.
    TDwFileIO file2;
    TBlissStore back(file2);
    TMemoryStream in(out.Data());
    ASSERT_TRUE(back.ReadFrom(in));
    EXPECT_EQ(back.DatabaseNumber, 42);
    ASSERT_EQ(back.Symbols.Items.size(), 1u);
    const TBlissSymbol& s = *back.Symbols.Items[0];
    // Five records come back as three elements, because the three character records are joined
    // into one string again.
    ASSERT_EQ(s.Elements.size(), 3u);
    const auto& sq = dynamic_cast<const TBlissSquare&>(*s.Elements[0]);
    EXPECT_EQ(sq.Width, 128);
    EXPECT_EQ(sq.Angle, 45);
    EXPECT_EQ(sq.Variant, 2);
    const auto& str = dynamic_cast<const TBlissString&>(*s.Elements[1]);
    EXPECT_EQ(str.Text, (std::vector<std::uint16_t>{'a', 'b', 'c'}));
    EXPECT_EQ(dynamic_cast<const TBlissIndicator&>(*s.Elements[2]).Kind, 17);

    std::int32_t id = 0;
    EXPECT_TRUE(back.GetSymbolId(500, 0, id)) << "synonym 0 answers for synonym 1";
    EXPECT_EQ(id, 20002) << "a reference added first is synonym 1";
    EXPECT_TRUE(back.GetSymbolId(500, 2, id));
    EXPECT_EQ(id, 20001);
    // Only two synonyms exist for 500. A failed lookup also overwrites id with -1, so a caller
    // can't go on using the result of an earlier call.
    EXPECT_FALSE(back.GetSymbolId(500, 3, id));
    EXPECT_EQ(id, -1);
    EXPECT_EQ(back.GetSynCount(500), 2);
    EXPECT_EQ(back.GetSymbol(500, 2), back.FindSymbol(20001));
}

TEST(BlissStore, ReadsWhatIsThereAndRefusesABadHeader)
{
    auto square = Make<TBlissSquare>(1, 2, 256);
    square->Width = 50;
    square->Height = 999;  // a square's height is its width, whatever the file holds
    auto c1 = Make<TBlissChar>(0, 50, 256);
    c1->Char = 'x';
    auto c2 = Make<TBlissChar>(40, 50, 256);
    c2->Char = 'y';
    // A symbol starts with 9 bytes: its id in four, a flag byte, and the record count in four. The
    // two characters share y 50 and follow one another in the file, which is what lets them merge.
    const std::string symbolA = Le32(20001) + std::string(1, '\0') + Le32(3) + Record(*square) + Record(*c1) +
                                Record(*c2);
    // A flagged symbol is passed over with its records.
    const std::string flagged = Le32(20009) + std::string(1, '\1') + Le32(1) + Record(*square);
    // The last symbol is cut in its second record.
    const std::string cut = Le32(20002) + std::string(1, '\0') + Le32(2) + Record(*square) + Record(*square).substr(0, 10);

    TDwFileIO file;
    TBlissStore store(file);
    TMemoryStream in(StoreFile(0, symbolA + flagged + cut));
    ASSERT_TRUE(store.ReadFrom(in));
    ASSERT_EQ(store.Symbols.Items.size(), 2u);
    EXPECT_EQ(store.Symbols.Items[0]->Id, 20001);
    ASSERT_EQ(store.Symbols.Items[0]->Elements.size(), 2u) << "consecutive characters on one line merge";
    EXPECT_EQ(dynamic_cast<TBlissSquare&>(*store.Symbols.Items[0]->Elements[0]).Height, 50);
    EXPECT_EQ(dynamic_cast<TBlissString&>(*store.Symbols.Items[0]->Elements[1]).Text.size(), 2u);
    EXPECT_EQ(store.Symbols.Items[1]->Id, 20002);
    EXPECT_EQ(store.Symbols.Items[1]->Elements.size(), 1u);

    // The same store is read into again, so this also checks that ReadFrom drops the symbols of
    // the previous file. A header with nothing after it is a valid, empty store.
    TMemoryStream headerOnly(StoreFile(0, ""));
    EXPECT_TRUE(store.ReadFrom(headerOnly));
    EXPECT_TRUE(store.Symbols.Items.empty());

    std::string broken = StoreFile(0, symbolA);
    // Byte 30 lies in the checked part of the 66-byte header. A CRC-32 detects every single-bit
    // change, so this one flip is enough to have the file refused.
    broken[30] ^= 1;  // covered by the checksum
    TMemoryStream bad(broken);
    EXPECT_FALSE(store.ReadFrom(bad));
    EXPECT_TRUE(store.Symbols.Items.empty());

    // A reference count beyond the file ends at the file's end.
    TMemoryStream lying(StoreFile(1000000, Le32(5) + Le32(1) + Le32(20001)));
    // The header claims 1000000 references, but just one of 12 bytes follows. Reading still
    // succeeds and keeps that one.
    EXPECT_TRUE(store.ReadFrom(lying));
    EXPECT_EQ(store.ReferenceCount(), 1);
}

TEST(BlissDrawing, OpenSidesArrowsAndDots)
{
    {
        Raster r;
        // At full scale the rectangle spans x 156 to 356 and grid y 206 to 306 about its centre.
        // Variant 2 leaves out the side at x 356, which is where the last probe looks.
        auto rect = Make<TBlissRectangle>(256, 256, 256, 2);  // no right side
        rect->Width = 200;
        rect->Height = 100;
        rect->Draw(r.target);
        EXPECT_EQ(r.at(200, 206), kBlack) << "top side";
        EXPECT_EQ(r.at(156, 256), kBlack) << "left side";
        EXPECT_EQ(r.at(356, 256), kWhite) << "right side left open";
    }
    {
        Raster r;
        // The feet stand at grid y 156 and the apex at 356. The base would cross (256, 156), and
        // the apex probe sits one unit below the tip.
        auto tri = Make<TBlissTriangle>(256, 256, 256, 1);  // no base
        tri->Width = 200;
        tri->Height = 200;
        tri->Draw(r.target);
        EXPECT_EQ(r.at(256, 156), kWhite) << "base left open";
        EXPECT_EQ(r.at(256, 355), kBlack) << "apex";
    }
    {
        Raster r;
        auto arrow = Make<TBlissArrow>(256, 256, 256, 1);  // head only
        arrow->Shaft = 200;
        arrow->Head = 64;
        arrow->Draw(r.target);
        const int d = 45;  // nint(64 × √2/2)
        EXPECT_EQ(r.at(256 + d, 256), kBlack) << "tip d right of X";
        // A shaft of 200 centred on X would run from x 156 to 356 and cover this point.
        EXPECT_EQ(r.at(200, 256), kWhite) << "no shaft";
    }
    {
        // A circle smaller than 16 units after scaling is a dot, filled with a thin pen.
        Raster r;
        // Radius 128 at scale 8 is 128 x 8 / 256 = 4 units, well below the limit of 16. The dot is
        // drawn smaller still, which is why x 260, four units from the centre, stays white.
        auto dot = Make<TBlissCircle>(256, 256, 8);
        dot->Radius = 128;
        dot->Draw(r.target);
        EXPECT_EQ(r.at(256, 256), kBlack);
        EXPECT_EQ(r.at(257, 257), kBlack);
        EXPECT_EQ(r.at(260, 256), kWhite);
    }
}

TEST(BlissDrawing, HighlightColoursOneOrAllAndPutsColoursBack)
{
    TBlissSymbol symbol;
    for (int i = 0; i < 2; ++i) {
        // The lines run from x 156 to 356 at grid y 100 and 300, so a probe at x 256 meets exactly
        // one of them.
        auto line = Make<TBlissLine>(256, 100 + 200 * i, 256);
        line->Length = 200;
        symbol.Elements.push_back(std::move(line));
    }
    // The highlight is the zero-based index of an element: 1 colours the second line, -1 colours
    // none, and kBlissHighlightAll colours both.
    const struct {
        int highlight;
        bool firstRed, secondRed;
    } cases[] = {{-1, false, false}, {1, false, true}, {kBlissHighlightAll, true, true}};
    for (const auto& c : cases) {
        Raster r;
        // A pen colour that is neither the highlight red nor black, so that a missing restore
        // after Draw would show.
        r.canvas.Pen.Color = 0x00FF00;
        symbol.Draw(r.canvas, {0, 0, 512, 512}, 1.0, 0, 0, c.highlight);
        EXPECT_EQ(r.at(256, 100) == kRed, c.firstRed) << c.highlight;
        EXPECT_EQ(r.at(256, 300) == kRed, c.secondRed) << c.highlight;
        EXPECT_EQ(r.canvas.Pen.Color, 0x00FF00);
    }
}

TEST(BlissDrawing, EveryIndicatorDrawsInsideItsExtent)
{
    for (int kind = 0; kind < 25; ++kind) {
        Raster r;
        r.canvas.Pen.Width = 2;
        auto ind = Make<TBlissIndicator>(256, 256, 64);
        ind->Kind = static_cast<std::uint8_t>(kind);
        ind->Draw(r.target);
        TRect bounds;
        ind->GetBounds(bounds);
        EXPECT_EQ(r.canvas.Pen.Width, 2) << "pen width put back";
        const int inked = r.count(kBlack);
        // Kind 15 draws nothing, so there are no pixels to hold against its extent.
        if (kind == 15) {
            EXPECT_EQ(inked, 0);
            continue;
        }
        EXPECT_GT(inked, 0) << kind;
        // Every drawn pixel lies within the extent, give or take the pen and the bows' bulge.
        const int margin = 24;
        for (int y = 0; y < r.surface.height(); ++y)
            for (int x = 0; x < r.surface.width(); ++x)
                if (r.surface.getPixel(x, y) == kBlack) {
                    const int gy = 512 - y;
                    // ASSERT leaves the whole test at the first stray pixel, which avoids one
                    // message for every pixel but also skips the remaining kinds. The vertical
                    // checks use gy because Top is the larger value in grid units.
                    ASSERT_GE(x, bounds.Left - margin) << kind;
                    ASSERT_LE(x, bounds.Right + margin) << kind;
                    ASSERT_LE(gy, bounds.Top + margin) << kind;
                    ASSERT_GE(gy, bounds.Bottom - margin) << kind;
                }
    }
}

TEST(BlissDrawing, BoundsOfEachClass)
{
    struct Case {
        std::unique_ptr<TBlissElement> e;
        TRect expected;  // left, top, right, bottom; top >= bottom
    };
    // Turned by 90 degrees, a length of 64 becomes y 100 plus and minus 32 with no width at all.
    // The rectangle below has scale 128, so its 100 x 60 shrinks to 50 x 30.
    auto line = Make<TBlissLine>(100, 100, 256, 0, 90);
    line->Length = 64;
    auto rect = Make<TBlissRectangle>(100, 100, 128);
    rect->Width = 100;
    rect->Height = 60;
    // A circle this small is a dot, and its bounds are taken as 16 units to each side rather than
    // its radius of 10: 50 - 16 = 34 and 50 + 16 = 66.
    auto small = Make<TBlissCircle>(50, 50, 256);
    small->Radius = 10;
    // Arcs reach one unit further at the right and the top, hence 101 there but -100 at the
    // bottom.
    auto half = Make<TBlissCircle>(0, 0, 256, 2);  // an arc of 180 degrees about the right
    half->Radius = 100;
    auto heart = Make<TBlissHeart>(0, 0, 100, 1);
    auto wave = Make<TBlissWave>(0, 0, 256);
    wave->Direction = 2;
    // Kind 20 is 192 wide here, just as it is at scale 64 in the golden test. The scale of 40 sets
    // only the height, 20 units up and down.
    auto ind = Make<TBlissIndicator>(0, 0, 40);
    ind->Kind = 20;
    auto str = Make<TBlissString>(0, 0, 256);
    str->Text = {'a', 'b'};
    str->CharWidth = 40;
    str->CharHeight = 100;
    Case cases[] = {
        {std::move(line), {100, 132, 100, 68}},
        {std::move(rect), {75, 115, 125, 85}},
        {std::move(small), {34, 66, 66, 34}},
        {std::move(half), {0, 101, 101, -100}},
        {std::move(heart), {0, 50, 50, -50}},
        {std::move(wave), {-128, 32, 128, -32}},
        {std::move(ind), {-96, 20, 96, -20}},
        {std::move(str), {0, 100, 132, 0}},
    };
    for (Case& c : cases) {
        TRect r;
        c.e->GetBounds(r);
        // Dereferencing gives the dynamic type, so a failure names the concrete class instead of
        // the base.
        EXPECT_EQ(r, c.expected) << typeid(*c.e).name();
    }
}

TEST(BlissElements, PlacesAndSizesFromADamagedFileStayInsideTheIntRange)
{
    // A square at the far end of the int range, as a broken record may hold it.
    TBlissRecord record{};
    const auto put32 = [&record](int at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            record[static_cast<size_t>(at + i)] = static_cast<std::uint8_t>(v >> (8 * i));
    };
    // Bytes 0 and 4 hold X and Y, here the largest and the smallest 32-bit integer. ReadRecord is
    // expected to pull them in to plus and minus 2 to the 24th, which leaves room to add sizes
    // later.
    put32(0, 0x7FFFFFFF);
    put32(4, 0x80000000);
    put32(8, 256);
    put32(16, 0x7FFFFFF0);
    put32(20, 0x7FFFFFF0);
    record[15] = static_cast<std::uint8_t>(TBlissRecordType::Square);
    auto square = TBlissElement::Create(TBlissRecordType::Square);
    square->ReadRecord(record);
    EXPECT_EQ(square->X, 1 << 24);
    EXPECT_EQ(square->Y, -(1 << 24));
    TRect bounds;
    square->GetBounds(bounds);  // sums of places and sizes: no overflow
    // If a sum had wrapped round, the right edge could come out left of the left edge.
    EXPECT_LT(bounds.Left, bounds.Right);
    // A double of 1e15 does not fit an int, and converting it directly is undefined in C++. The
    // result stops at 2 to the 28th either way, while ordinary values are simply rounded.
    EXPECT_EQ(BlissRound(1e15), 1 << 28);
    EXPECT_EQ(BlissRound(-1e15), -(1 << 28));
    EXPECT_EQ(BlissRound(2.4), 2);
}
