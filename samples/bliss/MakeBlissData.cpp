// Writes the sample Bliss data: BLISS.TBL, BLISS.SYM, BLISS.WRD and BLISS.FNT
// with Bliss-like symbols drawn from our own stroke descriptions and Dutch
// words. Every base symbol also comes with each of the fifteen indicators,
// so that the editor's word list is long enough to switch Bliss on.
// Usage: vesk_make_bliss <folder>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "samples/bliss/BlissWriter.h"

using bliss_writer::Element;

namespace {

// --- elements, in symbol units with y upwards (ground line 0, sky line 256)

int Angle(double dx, double dy)
{
    // Rounds to whole degrees. atan2 gives -180 to 180, so the line below lifts negative results
    // by 360 to keep angles in 0 to 359: straight down comes out as -90 and becomes 270.
    int a = static_cast<int>(std::lround(std::atan2(dy, dx) * 180.0 / 3.14159265358979323846));
    return a < 0 ? a + 360 : a;
}

// Turns two end points into the stored form of a stroke: midpoint, direction and length. L(64, 64,
// 16, 0) has dx -48 and dy -64, which gives midpoint (40, 32), angle 233 and length 80.
Element L(int x1, int y1, int x2, int y2)
{
    // Rounded to whole units, so a slanting stroke can differ from its end points by a fraction of
    // a unit.
    const int len = static_cast<int>(std::lround(std::hypot(x2 - x1, y2 - y1)));
    // Integer division drops the half when the two coordinates add up to an odd number; even sums
    // keep the midpoint exact.
    return {4, (x1 + x2) / 2, (y1 + y2) / 2, 256, 0, Angle(x2 - x1, y2 - y1), len, 0, 0};
}
Element Circ(int x, int y, int r) { return {1, x, y, 256, 0, 0, r, 0, 0}; }
// Part of a circle: 1 three quarters, 2 half, 3 quarter, facing the angle.
Element Part(int x, int y, int r, int part, int angle) { return {1, x, y, 256, part, angle, r, 0, 0}; }
// The sweep goes in the second size slot, after the radius; the shortened form is marked by a 1 in
// the slot where other elements keep their variant.
Element Arc(int x, int y, int r, int sweep, int angle, bool shortened = false)
{
    return {2, x, y, 256, shortened ? 1 : 0, angle, r, sweep, 0};
}
Element Wave(int x, int y, int form) { return {3, x, y, 256, 0, 0, 0, 0, form}; }
// The head size comes before the angle in the parameters but after the length in the element, so
// take care when swapping arguments: they are all plain ints.
Element Arrow(int x, int y, int length, int head, int angle, int kind = 0) { return {5, x, y, 256, kind, angle, length, head, 0}; }
Element Sq(int x, int y, int side, int open = 0) { return {6, x, y, 256, open, 0, side, 0, 0}; }
Element Box(int x, int y, int w, int h, int open = 0) { return {7, x, y, 256, open, 0, w, h, 0}; }
Element Tri(int x, int y, int w, int h, int open = 0, int angle = 0) { return {8, x, y, 256, open, angle, w, h, 0}; }
Element Heart(int x, int y, int size, bool half = false) { return {9, x, y, 256, half ? 1 : 0, 0, size, 0, 0}; }
Element Chr(int x, int y, int code) { return {10, x, y, 256, 0, 0, 0, 0, code}; }
// Here the fourth slot carries the size instead of the fixed 256, and the indicator kind takes the
// slot that holds the first size in other elements.
Element Ind(int x, int y, int kind, int size) { return {11, x, y, size, 0, 0, kind, 0, 0}; }
// The chain number travels in size1, the field main overwrites once the drawn symbol's chain is
// known.
Element Sub(int x, int y, int chain) { return {0, x, y, 256, 0, 0, chain, 0, 0}; }

// The stroke font: capitals, two digits and a few accented letters.
const char* kFont =
    "#65;L0,0,32,128;L32,128,64,0;L16,64,48,64\n"
    "#66;L0,0,0,128;L0,128,32,128;L0,64,32,64;L0,0,32,0;A32,96,270,90,32;A32,32,270,90,32\n"
    "#67;E32,64,45,315,32,64\n"
    "#68;L0,0,0,128;E0,64,270,90,64,64\n"
    "#69;L0,0,0,128;L0,128,64,128;L0,64,48,64;L0,0,64,0\n"
    "#70;L0,0,0,128;L0,128,64,128;L0,64,48,64\n"
    "#71;E48,64,45,315,48,64;L96,0,96,48;L64,48,96,48\n"
    "#72;L0,0,0,128;L64,0,64,128;L0,64,64,64\n"
    "#73;L32,0,32,128\n"
    "#74;L48,128,48,32;E24,32,180,360,24,32\n"
    "#75;L0,0,0,128;L0,48,64,128;L16,64,64,0\n"
    "#76;L0,128,0,0;L0,0,64,0\n"
    "#77;L0,0,0,128;L0,128,48,48;L48,48,96,128;L96,128,96,0\n"
    "#78;L0,0,0,128;L0,128,64,0;L64,0,64,128\n"
    "#79;E48,64,0,360,48,64\n"
    "#80;L0,0,0,128;L0,128,32,128;L0,64,32,64;A32,96,270,90,32\n"
    "#81;E48,64,0,360,48,64;L56,32,96,0\n"
    "#82;C80;L16,64,64,0\n"
    "#83;A32,96,0,270,32;A32,32,180,90,32\n"
    "#84;L32,0,32,128;L0,128,64,128\n"
    "#85;L0,128,0,32;L64,128,64,32;E32,32,180,360,32,32\n"
    "#86;L0,128,32,0;L32,0,64,128\n"
    "#87;L0,128,24,0;L24,0,48,80;L48,80,72,0;L72,0,96,128\n"
    "#88;L0,0,64,128;L0,128,64,0\n"
    "#89;L0,128,32,64;L64,128,32,64;L32,64,32,0\n"
    "#90;L0,128,64,128;L64,128,0,0;L0,0,64,0\n"
    "#50;A32,96,300,180,32;L48,68,0,0;L0,0,64,0\n"
    "#51;A32,96,270,180,32;A32,32,180,90,32\n"
    "#105;L32,0,32,80;D32,112\n"
    "'\x8E;C'A;T160\n"   // A with diaeresis
    "'\x90;C69;P160\n"   // E with acute
    "#194;C65;Q160\n"    // A with circumflex
    "#192;C65;R160\n";   // A with grave

// The indicator forms every base symbol also comes in, by indicator kind.
const char* const kForms[15] = {"handeling", "verleden", "toekomst", "ding",     "beschrijving",
                                "bijwoord",  "meervoud", "lijdend",  "actief",   "voorwaarde",
                                "gebiedend", "vorm",     "tegendeel", "deel",    "gevoel"};

struct Base {
    std::string word;   // code page 850
    // Result of AddChain for this symbol. The indicator forms refer to it, so the strokes are
    // stored once and shared by all sixteen forms.
    int chain;
};

}  // namespace

int main(int argc, char** argv)
{
    // Exit code 2 means wrong usage; 1 is kept for files that could not be written.
    if (argc != 2) {
        std::fprintf(stderr, "Gebruik: vesk_make_bliss <map>\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    // The error code overload does not throw. If the folder cannot be made, the output streams
    // below fail to open and the program ends with exit code 1.
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);

    // Counts first: the standard range holds 800 numbers, the rest is extended.
    constexpr int kStd = 800;
    // Filled in the order of the descriptions, which is also the order in which the symbols get
    // their numbers.
    std::vector<Base> bases;
    // Looked up with at(), which throws for a word that has no chain yet, so a misspelt or too
    // early sub-symbol name stops the program instead of drawing something else.
    std::map<std::string, int> chainOf;

    // The symbols are described first (their count sets the files' headers)
    // and written below, each after the symbols it draws as sub-symbols.
    struct Desc {
        std::string word;
        std::vector<Element> elements;
        std::vector<std::string> subs;   // names whose chains the elements' sub-symbols use, in order
    };
    std::vector<Desc> descs;
    // Only queues a description. The order of the calls matters twice: a symbol must come after
    // those it names in subs, and its position decides its number.
    auto add = [&](const std::string& w, std::vector<Element> e, std::vector<std::string> subs = {}) {
        descs.push_back({w, std::move(e), std::move(subs)});
    };
    // Shared by most composed symbols; the elements are copied before their chain is filled in, so
    // this one keeps chain 0.
    const Element S = Sub(0, 0, 0);   // a sub-symbol placeholder, filled from `subs`

    // With x and y as the middle of each shape, the box runs from 0 to 192 and the roof from 192
    // to 256, which makes them meet and end at the sky line.
    add("huis", {Box(128, 96, 256, 192), Tri(128, 224, 256, 64, 1)});
    add("persoon", {Circ(64, 224, 32), L(64, 192, 64, 64), L(64, 64, 16, 0), L(64, 64, 112, 0), L(16, 144, 112, 144)});
    add("man", {S, Arrow(176, 160, 96, 32, 90)}, {"persoon"});
    add("vrouw", {S, Tri(176, 160, 64, 64)}, {"persoon"});
    add("water", {Wave(128, 128, 1)});
    add("mond", {Part(128, 128, 96, 2, 270)});
    add("eten", {S, Arrow(128, 224, 96, 32, 270)}, {"mond"});
    add("drinken", {S, Wave(224, 160, 3)}, {"mond"});
    add("gaan", {L(32, 0, 96, 128), L(160, 0, 96, 128), Arrow(192, 192, 128, 32, 0)});
    add("hart", {Heart(128, 96, 192)});
    add("willen", {S, Wave(128, 256, 1)}, {"hart"});
    add("blij", {S, Arrow(240, 128, 128, 32, 90)}, {"hart"});
    add("verdrietig", {S, Arrow(240, 128, 128, 32, 270)}, {"hart"});
    add("ja", {Chr(64, 64, 'J'), Chr(144, 64, 'A')});
    add("nee", {Chr(32, 64, 'N'), Chr(112, 64, 'E'), Chr(192, 64, 'E')});
    add("oog", {Arc(128, 64, 112, 100, 90), Arc(128, 192, 112, 100, 270), Circ(128, 128, 24)});
    add("oor", {Part(128, 128, 96, 1, 0)});
    add("hand", {L(64, 0, 64, 160), L(64, 160, 192, 224), L(64, 160, 160, 96)});
    add("been", {L(128, 256, 128, 0), L(128, 0, 192, 0)});
    add("zon", {Circ(128, 128, 64), L(128, 208, 128, 256), L(128, 48, 128, 0), L(48, 128, 0, 128), L(208, 128, 256, 128)});
    add("maan", {Part(128, 128, 96, 2, 180), Arc(176, 128, 96, 120, 180, true)});
    add("ster", {Tri(128, 112, 192, 128), Tri(128, 144, 192, 128, 0, 180)});
    add("aarde", {L(0, 0, 256, 0), Box(128, -32, 256, 64, 3)});
    add("lucht", {L(0, 256, 256, 256), Wave(128, 192, 2)});
    add("vuur", {Wave(96, 128, 3), Wave(160, 128, 4)});
    add("boom", {L(128, 0, 128, 160), Circ(128, 192, 64)});
    add("bloem", {L(128, 0, 128, 128), Circ(128, 176, 48), Heart(80, 64, 48, true)});
    add("dier", {Box(128, 128, 192, 64), L(48, 96, 48, 0), L(208, 96, 208, 0), Circ(224, 192, 32)});
    add("vis", {Arc(128, 64, 112, 110, 90), Arc(128, 192, 112, 110, 270), Tri(224, 128, 64, 64, 0, 90)});
    add("vogel", {Part(96, 128, 64, 2, 90), Part(160, 128, 64, 2, 90)});
    add("auto", {Circ(64, 40, 40), Circ(192, 40, 40), Box(128, 128, 256, 96, 3)});
    add("deur", {Box(128, 128, 128, 256, 1), Circ(160, 128, 8)});
    add("raam", {Sq(128, 128, 192), L(128, 32, 128, 224), L(32, 128, 224, 128)});
    add("bed", {L(0, 64, 256, 64), L(0, 0, 0, 160), L(256, 0, 256, 96)});
    add("stoel", {L(64, 0, 64, 256), L(64, 96, 192, 96), L(192, 96, 192, 0)});
    add("tafel", {L(0, 160, 256, 160), L(32, 160, 32, 0), L(224, 160, 224, 0)});
    add("boek", {Box(64, 128, 128, 192), Box(192, 128, 128, 192)});
    add("school", {S, Chr(96, 16, 'S')}, {"huis"});
    add("geld", {Circ(128, 128, 80), L(128, 64, 128, 192)});
    // Names are handed out in element order: S receives the chain of "huis" and the second Sub
    // that of "geld". Swapping either list alone would swap the two drawings.
    add("winkel", {S, Sub(64, 16, 0)}, {"huis", "geld"});
    add("klok", {Circ(128, 128, 112), L(128, 128, 128, 208), L(128, 128, 192, 128)});
    add("dag", {S, L(0, 0, 256, 0)}, {"zon"});
    add("nacht", {S, L(0, 0, 256, 0)}, {"maan"});
    add("groot", {Arrow(64, 128, 128, 48, 180), Arrow(192, 128, 128, 48, 0)});
    add("klein", {Arrow(32, 128, 64, 48, 0, 1), Arrow(224, 128, 64, 48, 180, 1)});
    add("goed", {Circ(128, 128, 96), Arrow(128, 128, 128, 48, 90)});
    add("slecht", {Circ(128, 128, 96), Arrow(128, 128, 128, 48, 270)});
    add("omhoog", {Arrow(128, 128, 256, 64, 90)});
    add("omlaag", {Arrow(128, 128, 256, 64, 270)});
    add("vooruit", {Arrow(128, 128, 256, 64, 0)});
    add("achteruit", {Arrow(128, 128, 256, 64, 180)});
    add("binnen", {Box(128, 128, 192, 192, 3), Circ(128, 96, 16)});
    add("buiten", {Box(128, 96, 192, 192, 3), Circ(128, 240, 16)});
    add("praten", {S, Arrow(128, 208, 96, 32, 90, 0)}, {"mond"});
    add("horen", {S, Arrow(16, 128, 96, 32, 0, 2)}, {"oor"});
    add("zien", {S, Arrow(240, 128, 96, 32, 0)}, {"oog"});
    add("denken", {Part(128, 96, 128, 2, 90), Arrow(128, 160, 96, 32, 270)});
    add("weten", {Part(128, 96, 128, 2, 90), Sq(128, 80, 48)});
    add("slapen", {S, Chr(176, 112, 'Z')}, {"bed"});
    add("spelen", {Circ(128, 96, 64), Wave(128, 224, 2)});
    add("werken", {L(32, 32, 224, 224), L(32, 224, 224, 32), Sq(128, 128, 64)});
    add("helpen", {S, Arrow(224, 128, 96, 32, 90)}, {"hand"});
    add("vriend", {S, Heart(192, 128, 96)}, {"persoon"});
    // The name is listed twice because each sub-symbol element uses up one entry; both end up with
    // the same chain, the second drawn 128 units to the right.
    add("familie", {S, Sub(128, 0, 0)}, {"persoon", "persoon"});
    add("kind", {Circ(64, 160, 24), L(64, 136, 64, 48), L(64, 48, 32, 0), L(64, 48, 96, 0)});
    // Sub-symbols nest: this one draws "vrouw", which itself draws "persoon". Its indicator forms
    // add one more level on top.
    add("moeder", {S, Circ(224, 64, 16)}, {"vrouw"});
    add("vader", {S, Circ(224, 64, 16)}, {"man"});
    add("ziek", {S, L(176, 64, 240, 128), L(176, 128, 240, 64)}, {"persoon"});
    add("pijn", {S, L(192, 32, 240, 96), L(240, 96, 192, 160)}, {"hart"});
    add("muziek", {S, Circ(192, 64, 24), L(216, 64, 216, 192)}, {"oor"});
    add("ziekenhuis", {S, L(128, 48, 128, 144), L(80, 96, 176, 96)}, {"huis"});
    add("liefde", {Heart(128, 96, 192), Heart(128, 96, 96)});
    // The escapes work because 'n' is not a hexadecimal digit. A letter from a to f directly after
    // \x82 would be read as part of the escape.
    add("\x82\x82n", {Chr(96, 0, '1')});   // "één" in code page 850
    add("vraag", {Chr(96, 0, '?')});
    add("uitroep", {Chr(96, 0, '!')});
    add("punt", {Chr(96, 0, '.')});
    add("komma", {Chr(96, 0, ',')});
    add("nul", {Chr(96, 0, '0')});
    add("twee", {Chr(96, 0, '2')});
    add("drie", {Chr(96, 0, '3')});
    add("kaas", {Tri(128, 96, 256, 192, 0), Circ(96, 64, 16), Circ(160, 96, 12)});
    // Two encodings meet here: the word holds the letter as byte 0x8E of code page 850, while the
    // element carries 0xC4, its Latin-1 code.
    add("\x8E", {Chr(96, 0, 0xC4)});   // the letter A with diaeresis

    const int baseCount = static_cast<int>(descs.size());
    // Sixteen is the plain symbol plus its fifteen indicator forms. The 82 descriptions above give
    // 1312 symbols.
    const int total = baseCount * 16;
    // Of 1312 symbols, 800 are standard and 512 extended. Fewer than 50 base symbols would make
    // the second count negative, so the list must not shrink below that.
    bliss_writer::SetBuilder b(kStd, total - kStd);
    for (const Desc& d : descs) {
        // A copy, since the descriptions are const here and the chains have to be filled in.
        std::vector<Element> elements = d.elements;
        std::size_t nextSub = 0;
        // Each type 0 element takes the next name from subs; elements of other types are skipped
        // and do not use one up.
        for (Element& e : elements)
            if (e.type == 0 && nextSub < d.subs.size())
                e.size1 = chainOf.at(d.subs[nextSub++]);
        // Must be recorded before the next description is handled, because that one may already
        // draw this symbol.
        const int chain = b.AddChain(elements);
        chainOf[d.word] = chain;
        bases.push_back({d.word, chain});
    }
    // Numbers: the base symbols first, then each base with each indicator.
    int linear = 0;
    // Linear positions count from 1. Up to 800 they are the number itself; after that 801 becomes
    // 20001 and the last one, 1312, becomes 20512.
    auto numberOf = [&](int i) { return i <= kStd ? i : i - kStd + 20000; };
    // Gives the base symbols the numbers 1 to 82, all within the standard range.
    for (const Base& base : bases)
        b.AddSymbolAt(numberOf(++linear), base.word, base.chain);
    // The kind is the outer loop, so all bases with one indicator stand together. "huis
    // (verleden)" has kind 1 and lands on 2 * 82 + 1 = 165; "vriend (actief)" is the first past
    // 800 and gets 20001.
    for (int kind = 0; kind < 15; ++kind)
        for (const Base& base : bases) {
            // Two elements are enough: a reference to the base chain and the indicator at height
            // 320, above the sky line at 256.
            const int chain = b.AddChain({Sub(0, 0, base.chain), Ind(128, 320, kind, 64)});
            // The form name follows a space and an opening bracket. The data test tells base
            // symbols from forms by exactly that pair, so base words must not contain it.
            b.AddSymbolAt(numberOf(++linear), base.word + " (" + kForms[kind] + ")", chain);
        }

    // Called once every chain and symbol has been added, since the three files are made from the
    // whole set.
    const auto files = b.Build();
    auto write = [&](const char* name, const std::vector<std::uint8_t>& bytes) {
        // Binary mode keeps the bytes as they are; on Windows text mode would expand each 0x0A in
        // the tables to two bytes.
        std::ofstream out(folder / name, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return static_cast<bool>(out);
    };
    // Written from the string as it stands. Its stream state is tested together with the other
    // three files below.
    std::ofstream font(folder / "BLISS.FNT", std::ios::binary | std::ios::trunc);
    font << kFont;
    // The tests stop at the first failure, so files after a failed one are not attempted.
    if (!write("BLISS.TBL", files.tbl) || !write("BLISS.SYM", files.sym) || !write("BLISS.WRD", files.wrd) || !font) {
        std::fprintf(stderr, "Kan de Bliss bestanden niet schrijven in %s\n", folder.c_str());
        return 1;
    }
    // Reports the base symbols first and then all words, forms included: 82 and 1312 with the
    // present list.
    std::printf("%d Bliss symbolen, %d woorden geschreven in %s\n", baseCount, total, folder.c_str());
    return 0;
}
