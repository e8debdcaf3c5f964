// Writes the sample databases of the vector kinds: a glyph database of heads,
// faces, shoulders, hands and movement arrows, a sign-language database of a
// few signs composed from them, and two stores of Bliss symbols built from
// elements: a base (huis, persoon, water, eten, ids below 20000) and one that
// extends it (blij, and a second huis made of the base's house and person). Each sign
// and symbol belongs to a concept code given on the command line, in this
// order: hallo, eten, drinken, slapen, ja (signs) and huis, persoon, water,
// eten, blij (Bliss).
// Usage: vesk_make_sign_samples <folder> <concept code> ...

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/components/Streams.h"
#include "symboldb/framework/DwFileIO.h"
#include "symboldb/kinds/blisselements/BlissStore.h"
#include "symboldb/kinds/glyphs/GlyphDB.h"
#include "symboldb/kinds/signs/CompositionDB.h"

using namespace vesk;
using namespace vesk::glarvin;

namespace {

// Glyph codes: the class in the top bits, as the compositions sort them.
constexpr std::uint32_t kHead = 0x200001;
// Shifted right by 18 bits, the eyes, brows, mouths and nose give 2, 3, 4 and 5, the same numbers
// as the PartClass fields that Sign fills with them. Both mouths give 4, so either fits the same
// field.
constexpr std::uint32_t kEyes = 0x080000;
constexpr std::uint32_t kBrows = 0x0C0001;
constexpr std::uint32_t kSmile = 0x100000;
constexpr std::uint32_t kOpenMouth = 0x100003;
constexpr std::uint32_t kNose = 0x140000;
constexpr std::uint32_t kShoulders = 0x240001;
// Hands and arrows leave the top bits zero, so their class is 0 and only the low bits tell them
// apart.
constexpr std::uint32_t kFlatHand = 0x000010;
constexpr std::uint32_t kFist = 0x000011;
constexpr std::uint32_t kPointingHand = 0x000012;
constexpr std::uint32_t kArrowUp = 0x000020;
constexpr std::uint32_t kArrowArc = 0x000021;

template <typename T>
T& Add(TGlyph& g, std::unique_ptr<T> e)
{
    // The reference is taken before the move, which empties e. It stays valid when the list grows,
    // since only the pointers move and not the elements.
    T& ref = *e;
    g.Elements.push_back(std::move(e));
    return ref;
}

std::unique_ptr<TPolygon> Polygon(std::uint8_t fill, TPointArray points)
{
    auto p = std::make_unique<TPolygon>();
    p->FillKind = fill;
    p->Points = std::move(points);
    return p;
}

std::unique_ptr<TEllipse> Ellipse(int cx, int cy, int rx, int ry, std::uint8_t fill)
{
    auto e = std::make_unique<TEllipse>();
    e->Center = {cx, cy};
    e->RadiusX = rx;
    e->RadiusY = ry;
    e->FillKind = fill;
    // Called last, so that it works from the final centre and radii; a later change to those
    // fields would need another call.
    e->UpdatePoints();
    return e;
}

std::unique_ptr<TLine> Line(int x1, int y1, int x2, int y2)
{
    auto l = std::make_unique<TLine>();
    l->Points = {{x1, y1}, {x2, y2}};
    return l;
}

std::unique_ptr<TBezier> Curve(TPointArray points)
{
    // Each caller passes four points, the count of one cubic curve: a start, two control points
    // and an end.
    auto b = std::make_unique<TBezier>();
    b->Points = std::move(points);
    return b;
}

TGlyph& NewGlyph(TGlyphDB& db, std::uint32_t code)
{
    auto g = std::make_unique<TGlyph>();
    g->Code = code;
    g->RefPoint = {128, 128};
    // The turning centre (points 0 and 2) is the middle of the grid too.
    g->AttrPoints[0] = g->AttrPoints[1] = 100;
    // Each point takes two entries, so entries 4 and 5 are point 2. The middle of (100, 100) and
    // (156, 156) is (128, 128), equal to RefPoint.
    g->AttrPoints[4] = g->AttrPoints[5] = 156;
    // The glyph has its own heap memory, so this reference survives later calls that add more
    // glyphs to the list.
    TGlyph& ref = *g;
    db.Glyphs.Items.push_back(std::move(g));
    return ref;
}

void MakeGlyphs(TGlyphDB& db)
{
    Add(NewGlyph(db, kHead), Ellipse(128, 128, 96, 120, 3));
    // In the glyph grid y grows downward: the eyes at 110 stand above the mouth at about 180. Left
    // and right mirror around x 128, here as 92 and 164.
    TGlyph& eyes = NewGlyph(db, kEyes);
    Add(eyes, Ellipse(92, 110, 12, 9, 2));
    Add(eyes, Ellipse(164, 110, 12, 9, 2));
    TGlyph& brows = NewGlyph(db, kBrows);
    Add(brows, Line(72, 86, 110, 80));
    Add(brows, Line(146, 80, 184, 86));
    // The control points lie at 204, below the ends at 180, so the middle hangs lower and the
    // corners point up.
    Add(NewGlyph(db, kSmile), Curve({{88, 180}, {110, 204}, {146, 204}, {168, 180}}));
    Add(NewGlyph(db, kOpenMouth), Ellipse(128, 188, 22, 16, 2));
    TGlyph& nose = NewGlyph(db, kNose);
    Add(nose, Line(128, 120, 120, 156));
    Add(nose, Line(120, 156, 134, 158));
    TGlyph& shoulders = NewGlyph(db, kShoulders);
    // The second curve mirrors the first with x replaced by 256 - x: 8 becomes 248 and 100 becomes
    // 156. A change to one side needs the same change on the other.
    Add(shoulders, Curve({{8, 250}, {20, 180}, {80, 170}, {100, 160}}));
    Add(shoulders, Curve({{156, 160}, {176, 170}, {236, 180}, {248, 250}}));
    Add(NewGlyph(db, kFlatHand),
        Polygon(3, {{96, 40}, {160, 40}, {172, 150}, {200, 120}, {214, 132}, {170, 220}, {100, 220}, {84, 150}}));
    Add(NewGlyph(db, kFist), Ellipse(128, 128, 56, 48, 3));
    TGlyph& pointing = NewGlyph(db, kPointingHand);
    Add(pointing, Polygon(3, {{90, 120}, {170, 110}, {176, 200}, {96, 210}}));
    // The finger ends at 116 to 118, slightly below the top edge of the hand there, so the two
    // shapes overlap and leave no gap.
    Add(pointing, Polygon(3, {{140, 20}, {160, 20}, {166, 116}, {146, 118}}));
    TGlyph& up = NewGlyph(db, kArrowUp);
    Add(up, Line(128, 230, 128, 40));
    // The head spans 16 to 60 and so covers the end of the shaft at 40. The arc below does the
    // same: its curve ends at 180, inside a head from 170 to 214.
    Add(up, Polygon(2, {{100, 60}, {128, 16}, {156, 60}}));
    TGlyph& arc = NewGlyph(db, kArrowArc);
    Add(arc, Curve({{40, 200}, {40, 60}, {216, 60}, {216, 180}}));
    Add(arc, Polygon(2, {{196, 170}, {236, 170}, {216, 214}}));
}

// Places a glyph by its centre in a square of the given size. These are composition coordinates,
// not glyph grid points: the shoulders are centred at (50, 58), and the parts used here are 18 to
// 34 wide.
std::unique_ptr<TSignGlyph> Part(std::uint32_t code, int cx, int cy, int size, std::uint8_t direction = 0)
{
    auto g = std::make_unique<TSignGlyph>();
    g->Code = code;
    g->CentreX = cx;
    g->CentreY = cy;
    g->Width = g->Height = size;
    g->Direction = direction;
    g->PenColor = 0;
    // White is only a starting value; Sign replaces it for the parts it receives.
    g->FillColor = 0xFFFFFF;
    return g;
}

// A head with a face and shoulders, then the hands and movements of the sign.
std::unique_ptr<TComposition> Sign(std::int32_t id, std::uint32_t mouth,
                                   std::vector<std::unique_ptr<TSignGlyph>> hands)
{
    auto c = std::make_unique<TComposition>();
    c->Id = id;
    auto shoulders = std::make_unique<TSignShoulder>(2);
    shoulders->CentreX = 50;
    shoulders->CentreY = 58;
    c->Elements.push_back(std::move(shoulders));
    auto head = std::make_unique<TSignHead>(2);
    head->Code = kHead;
    // The face is given as glyph codes, one per class, and not as drawn elements. Only the mouth
    // differs between signs, so it is the one part that is a parameter.
    head->Face.PartClass2 = kEyes;
    head->Face.PartClass3 = kBrows;
    head->Face.PartClass4 = mouth;
    head->Face.PartClass5 = kNose;
    c->Elements.push_back(std::move(head));
    for (auto& h : hands) {
        // Red is in the low byte: FF red, D8 green, B0 blue. Read the other way round it would be
        // a light blue. Arrows passed in the same list get this colour too.
        h->FillColor = 0xB0D8FF;  // a light skin tone for the hands
        c->Elements.push_back(std::move(h));
    }
    return c;
}

// Builds the list by hand because a braced initializer list can only be copied from, and a
// unique_ptr cannot be copied. A sign with one part leaves b null, and no empty entry is added.
std::vector<std::unique_ptr<TSignGlyph>> Parts(std::unique_ptr<TSignGlyph> a, std::unique_ptr<TSignGlyph> b = nullptr)
{
    std::vector<std::unique_ptr<TSignGlyph>> v;
    v.push_back(std::move(a));
    if (b)
        v.push_back(std::move(b));
    return v;
}

template <typename T>
std::unique_ptr<T> Element(int x, int y, int scale)
{
    // Sets only what the element types share; sizes, angles and variants are filled in by the
    // caller on the returned object.
    auto e = std::make_unique<T>();
    e->X = x;
    e->Y = y;
    e->Scale = scale;
    return e;
}

std::unique_ptr<TBlissSymbol> BlissSymbol(std::int32_t id)
{
    auto s = std::make_unique<TBlissSymbol>();
    s->Id = id;
    return s;
}

// Symbol ids: the base's lie below 20000, the extension's above.
constexpr std::int32_t kBaseHouse = 101, kBasePerson = 102;

// The symbols are stored even when codes is short or empty; only their references are left out.
// The codes must come in the order huis, persoon, water, eten, blij.
void MakeBliss(TBlissStore& base, TBlissStore& extension, const std::vector<std::int32_t>& codes)
{
    // House: a square with a roof.
    auto house = BlissSymbol(kBaseHouse);
    // Here y grows upward, unlike in the glyph grid. Taken around their centres, the walls reach
    // from 64 to 256 and the roof from 256 to 384, so they meet exactly.
    auto walls = Element<TBlissSquare>(128, 160, 256);
    walls->Width = walls->Height = 192;
    house->Elements.push_back(std::move(walls));
    auto roof = Element<TBlissTriangle>(128, 320, 256);
    roof->Width = 224;
    roof->Height = 128;
    roof->SetVariant(1);
    house->Elements.push_back(std::move(roof));
    // Person: a head on a body line.
    auto person = BlissSymbol(kBasePerson);
    auto head = Element<TBlissCircle>(128, 400, 256);
    head->Radius = 48;
    person->Elements.push_back(std::move(head));
    // Centred at 192 with length 320, the upright line ends at 352, where the head of radius 48
    // around 400 begins.
    auto body = Element<TBlissLine>(128, 192, 256);
    body->Length = 320;
    body->Angle = 90;
    person->Elements.push_back(std::move(body));
    // Water: two waves.
    auto water = BlissSymbol(103);
    for (int y : {160, 320}) {
        auto wave = Element<TBlissWave>(160, y, 256);
        wave->Direction = 1;
        water->Elements.push_back(std::move(wave));
    }
    // Eat: a mouth with an arrow into it.
    auto eat = BlissSymbol(104);
    auto mouth = Element<TBlissCircleArc>(128, 256, 256);
    mouth->Radius = 96;
    mouth->Sweep = 180;
    mouth->Angle = 180;
    eat->Elements.push_back(std::move(mouth));
    // The arrow sits at 352, above the arc at 256, and points down toward it.
    auto arrow = Element<TBlissArrow>(128, 352, 256);
    arrow->Shaft = 128;
    arrow->Head = 48;
    arrow->Angle = 270;
    eat->Elements.push_back(std::move(arrow));
    // Happy: a heart with the action indicator.
    auto happy = BlissSymbol(20005);
    auto heart = Element<TBlissHeart>(128, 256, 256);
    heart->Size = 192;
    happy->Elements.push_back(std::move(heart));
    auto mark = Element<TBlissIndicator>(128, 448, 64);
    mark->Kind = 0;
    happy->Elements.push_back(std::move(mark));

    // The order of this list ties three things together: the position of each code, the split
    // between the stores, and the symbol itself. A new base symbol must go before blij, and the 4
    // below must grow with it.
    std::vector<std::unique_ptr<TBlissSymbol>> symbols;
    symbols.push_back(std::move(house));
    symbols.push_back(std::move(person));
    symbols.push_back(std::move(water));
    symbols.push_back(std::move(eat));
    symbols.push_back(std::move(happy));
    for (size_t i = 0; i < symbols.size(); ++i) {
        TBlissStore& store = i < 4 ? base : extension;
        // The id is read before the symbol moves into the store, since symbols[i] is null
        // afterwards. With two codes, only house and person get a reference.
        if (i < codes.size())
            store.AddReference(codes[i], symbols[i]->Id, false);
        store.Symbols.Items.push_back(std::move(symbols[i]));
    }
    // At home: the base's house with the base's person beside it, a second synonym of huis in the extension.
    auto home = BlissSymbol(20006);
    // A sub-symbol holds only an id, not a copy, so this symbol depends on the base store for its
    // house and person. The house stays in place; the shift of 224 brings the person's line from
    // 128 to 352, clear of the roof, which ends at 240.
    auto inHouse = Element<TBlissSubSymbol>(0, 0, 256);
    inHouse->SymbolId = kBaseHouse;
    home->Elements.push_back(std::move(inHouse));
    auto inside = Element<TBlissSubSymbol>(224, 0, 256);
    inside->SymbolId = kBasePerson;
    home->Elements.push_back(std::move(inside));
    // codes[0] is huis, which the base already links to its own house; this link is kept in the
    // extension only.
    if (!codes.empty())
        extension.AddReference(codes[0], home->Id, false);
    extension.Symbols.Items.push_back(std::move(home));
}

// Writes to a temporary file beside the target and renames it, so a failed write leaves an
// existing target as it was. The stream must be a TMemoryStream, because the cast below does not
// check it.
bool Save(const std::filesystem::path& path, TStream& bytes)
{
    const std::filesystem::path temp = path.string() + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << static_cast<TMemoryStream&>(bytes).Data();
        // The stream state also keeps earlier errors, so this one test covers a failed open, a
        // failed write and a failed flush. The block closes the file before the rename.
        if (!out.flush())
            return false;
    }
    std::error_code ec;
    // With the error_code form a failed rename does not throw, so main can report it and return 1.
    std::filesystem::rename(temp, path, ec);
    return !ec;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "gebruik: %s <map> [begripcode ...]\n", argv[0]);
        // Exit code 2 means wrong usage and 1 a file that could not be written. Only the folder is
        // required; without codes the databases are written without references.
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::vector<std::int32_t> codes;
    // Text that does not start with a number becomes 0 and keeps its place, so the codes after it
    // still match their signs.
    for (int i = 2; i < argc; ++i)
        codes.push_back(static_cast<std::int32_t>(std::strtol(argv[i], nullptr, 10)));
    std::filesystem::create_directories(folder);

    TGlyphDB glyphs;
    MakeGlyphs(glyphs);
    TMemoryStream glyphBytes;
    glyphs.WriteGlyphFile(glyphBytes);

    // Declared before the database that is constructed with it, and so destroyed after it. The
    // Bliss stores follow the same order.
    TDwFileIO signFile;
    TCompositionDB signs(signFile);
    // Ids 1 to 5 follow the order of the codes on the command line, and the loop below relies on
    // that by linking code i to id i + 1. Sign 1, hallo, is a flat hand at (78, 30) with the arc
    // arrow above it at (78, 12).
    signs.Compositions.push_back(Sign(1, kSmile, Parts(Part(kFlatHand, 78, 30, 34, 1), Part(kArrowArc, 78, 12, 20))));
    signs.Compositions.push_back(Sign(2, kOpenMouth, Parts(Part(kPointingHand, 62, 62, 30, 7))));
    signs.Compositions.push_back(Sign(3, kOpenMouth, Parts(Part(kFist, 60, 64, 26), Part(kArrowUp, 76, 60, 22))));
    signs.Compositions.push_back(Sign(4, kSmile, Parts(Part(kFlatHand, 30, 46, 30, 2), Part(kFlatHand, 22, 52, 30, 2))));
    signs.Compositions.push_back(Sign(5, kSmile, Parts(Part(kFist, 74, 70, 24), Part(kArrowUp, 88, 66, 18, 4))));
    // Stops at the shorter of five signs and the given codes: with three codes, signs 4 and 5 are
    // written but have no reference.
    for (std::int32_t i = 0; i < 5 && i < static_cast<std::int32_t>(codes.size()); ++i)
        signs.AddRef(codes[static_cast<size_t>(i)], i + 1);
    TMemoryStream signBytes;
    signs.Write(signBytes);

    TDwFileIO baseFile, extensionFile;
    TBlissStore base(baseFile), extension(extensionFile);
    std::vector<std::int32_t> blissCodes;
    // The Bliss codes start at the sixth code. With five or fewer the list stays empty.
    for (size_t i = 5; i < codes.size(); ++i)
        blissCodes.push_back(codes[i]);
    MakeBliss(base, extension, blissCodes);
    TMemoryStream baseBytes, extensionBytes;
    base.WriteTo(baseBytes);
    extension.WriteTo(extensionBytes);

    // All four databases are complete in memory before the first is saved. The chain stops at the
    // first failure, so the files after it are not touched.
    const bool ok = Save(folder / "gebaren.gly", glyphBytes) && Save(folder / "gebaren.dps", signBytes) &&
                    Save(folder / "blissbasis.bex", baseBytes) && Save(folder / "blissplus.bex", extensionBytes);
    if (!ok) {
        std::fprintf(stderr, "de voorbeeldgebaren konden niet in %s worden geschreven\n", folder.string().c_str());
        return 1;
    }
    return 0;
}
