/*
 * Builds descriptions of sample symbol databases in memory and turns such a description into
 * files. StandardSymbolSample lays out categories and concepts with their pictures;
 * StandardSymbolSampleWithKinds starts from that result and adds picture-less concepts, further
 * ini sections, a concept map and a dialect text. WriteSymbolDatabases takes the finished
 * SampleSpec, fills the picture store first, then writes names, extra files and category tree, and
 * Glarvin.ini last. The concept code cc ties it together: the same number keys a picture, its
 * lines in the names files and its entry in the category tree.
 */
#include "samples/symboldb/SymbolSamples.h"

#include <array>
#include <cmath>
#include <fstream>

#include "platform/base/Paths.h"
#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/image/Dib.h"
#include "platform/gfx/metafile/EmfRecorder.h"
#include "symboldb/framework/CompressedDB.h"
#include "symboldb/framework/DwFileIO.h"

namespace vesk::samples {

namespace fs = std::filesystem;
using namespace vesk::gfx;

namespace {

// Text in the spec is UTF-8 while the text files are written in code page 1252, so an "ë" goes in
// as two bytes and comes out as one. Apply it once per string: text that is already converted is
// no longer valid UTF-8.
std::string cp1252(const std::string& utf8) { return CString::FromUtf8(utf8.c_str()).str(); }

// Replaces the whole content of the file. An open that fails leaves the stream in its failed
// state, the output then does nothing, and the one test at the end reports that as false too.
bool writeText(const fs::path& p, const std::string& text)
{
    // Binary mode keeps the bytes as given: the texts carry their own \r\n, which text mode on
    // Windows would turn into \r\r\n, and pictures pass through here as well.
    std::ofstream out(p, std::ios::binary);
    out << text;
    return static_cast<bool>(out);
}

// Vector pictures: a few shapes on 100 x 100 units, filled with the concept's colour.
std::string vectorPicture(int shape, std::uint32_t colour)
{
    // The recorder must outlive the device context that draws into it. The inner block ends the
    // context first, and the recorded bytes are read after that.
    EmfRecorder rec(100, 100);
    {
        DeviceContext dc(rec);
        // The colour has red in its high byte, a COLORREF has it in the low one, so the parts are
        // taken out and put together again: 0x3060C0 becomes RGB(0x30, 0x60, 0xC0), which is
        // 0x00C06030.
        const COLORREF fill = RGB((colour >> 16) & 0xFF, (colour >> 8) & 0xFF, colour & 0xFF);
        dc.SelectObject(CreatePen(PS_SOLID, 3, RGB(0, 0, 0)));
        dc.SelectObject(CreateSolidBrush(fill));
        // Shape numbers may run past the eight pictures and wrap: 8 is the circle again, 9 the
        // square, and 30 is 30 % 8 = 6, the face.
        switch (shape % 8) {
        case 0: dc.Ellipse(10, 10, 90, 90); break;
        case 1: dc.Rectangle(15, 15, 85, 85); break;
        case 2: {
            const Point p[] = {{50, 8}, {92, 88}, {8, 88}};
            dc.Polygon(p, 3);
            break;
        }
        case 3: {
            Point p[10];
            // Ten points 36 degrees apart, starting straight up because y grows downwards, with
            // the radius switching between 42 for the tips and 18 for the notches. Point 0 is (50,
            // 8); point 1, at -54 degrees, is 50 + 10.58 and 50 - 14.56, cut off to (60, 35).
            for (int i = 0; i < 10; ++i) {
                const double a = -M_PI / 2 + i * M_PI / 5;
                const double r = i % 2 ? 18 : 42;
                p[i] = {static_cast<int>(50 + r * std::cos(a)), static_cast<int>(50 + r * std::sin(a))};
            }
            dc.Polygon(p, 10);
            break;
        }
        case 4: {  // a house
            const Point roof[] = {{10, 45}, {50, 10}, {90, 45}};
            dc.Polygon(roof, 3);
            // The walls start at y = 45, where the base of the roof lies, so the two shapes join
            // without a gap.
            dc.Rectangle(20, 45, 80, 90);
            break;
        }
        case 5: {  // a diamond
            const Point p[] = {{50, 5}, {95, 50}, {50, 95}, {5, 50}};
            dc.Polygon(p, 4);
            break;
        }
        case 6:  // a face
            dc.Ellipse(10, 10, 90, 90);
            // The head has to be drawn before this brush is selected, as it would otherwise be
            // filled black like the eyes. The mouth dips to y = 72 in the middle, which is lower
            // on the page and so makes a smile.
            dc.SelectObject(CreateSolidBrush(RGB(0, 0, 0)));
            dc.Ellipse(32, 32, 42, 42);
            dc.Ellipse(58, 32, 68, 42);
            dc.MoveTo(30, 62);
            dc.LineTo(50, 72);
            dc.LineTo(70, 62);
            break;
        default:  // a cross
            // Two filled bars, the second painted over the first, so the outline of the lying bar
            // runs across the standing one in the middle.
            dc.Rectangle(38, 10, 62, 90);
            dc.Rectangle(10, 38, 90, 62);
            break;
        }
    }
    const auto b = rec.bytes();
    return std::string(b.begin(), b.end());
}

// A 48 x 48 bitmap: stripes of the colour and white, framed in black.
std::string bitmapPicture(std::uint32_t colour)
{
    // At 24 bits a row takes 48 * 3 = 144 bytes, already a multiple of four, so rows need no
    // padding, and there is no colour table. The fixed offset in the file header below relies on
    // the latter.
    auto d = Dib::create(48, 48, 24).value();
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 48; ++x) {
            // Two pixels on each side: 0 and 1, and 46 and 47.
            const bool frame = x < 2 || y < 2 || x > 45 || y > 45;
            // Stripes are six pixels wide and odd ones take the colour: x = 2 to 5 is white, 6 to
            // 11 coloured, and so on up to 42 to 45, coloured, against the right frame.
            d.setPixel(x, y, frame ? 0u : ((x / 6) % 2 ? colour : 0xFFFFFFu));
        }
    // A packed bitmap starts at its info header, so the 14 bytes of the file header that a .bmp
    // has in front are put together here by hand.
    const auto packed = d.toPacked();
    std::string f = "BM";
    // Appends the lowest byte first, as the bitmap format wants it whatever the byte order of the
    // machine: 6966, or 0x1B36, becomes 36 1B 00 00.
    auto u32 = [&f](std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            f += static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    // Size of the whole file. With a 40-byte info header and 48 rows of 144 bytes that is 14 + 40
    // + 6912 = 6966.
    u32(static_cast<std::uint32_t>(14 + packed.size()));
    u32(0);
    // Where the pixels start: 14 bytes of file header and 40 of info header. Another bit depth
    // with a colour table would move them further on, and this number with them.
    u32(54);
    f.append(packed.begin(), packed.end());
    return f;
}

// Gives the names of one concept as one field: {"huis", "woning"} becomes "huis, woning". The
// place in the list is the synonym number, counted from 1, so the order must be kept. The result
// is already in code page 1252, and an empty list gives an empty string.
std::string joined(const std::vector<std::string>& names)
{
    std::string s;
    for (const std::string& n : names)
        s += (s.empty() ? "" : ", ") + cp1252(n);
    return s;
}

// Fills the picture store by way of a temporary file, since Insert takes the path of a picture and
// not its bytes. The store is saved twice: once empty, to find out early that the file can't be
// made, and once with the pictures in it.
bool writePictures(const fs::path& folder, const SampleSpec& sample, std::string& error)
{
    const fs::path file = folder / "Pictogrammen.dat";
    // A store left by an earlier run goes first, so that its pictures don't stay beside the new
    // ones. Removing a file that isn't there is no error.
    fs::remove(file);
    glarvin::TDwFileIO owner;
    owner.SetFileName(ToStoredPath(file));
    glarvin::TCompressedDB store(owner);
    // Nothing has been inserted yet, so the store is marked as modified by hand before the Save
    // that is to create the file.
    owner.SetModified(true);
    if (!store.Save()) {
        error = "kan " + file.string() + " niet maken";
        return false;
    }
    const fs::path item = folder / "picture.tmp";
    for (const SampleConcept& c : sample.concepts) {
        if (!c.pictogram)
            continue;
        // One picture per synonym; later synonyms get the next shape.
        for (size_t s = 0; s < std::max<size_t>(c.dutch.size(), 1); ++s) {
            // Broken comes before everything else and holds for all synonyms of the concept; a
            // bitmap is drawn for the first synonym only. "hond" has shape 30 and two names, so it
            // gets 30 % 8 = 6, a face, and for "waf" 31 % 8 = 7, a cross. A concept without Dutch
            // names still gets one picture.
            const std::string bytes = c.broken                ? std::string("geen plaatje")
                                      : c.bitmap && s == 0 ? bitmapPicture(c.colour)
                                                           : vectorPicture(c.shape + static_cast<int>(s), c.colour);
            if (!writeText(item, bytes)) {
                error = "kan " + item.string() + " niet schrijven";
                return false;
            }
            // Set to -1 again for each picture, so no number from the previous Insert is carried
            // into the next. Its value afterwards isn't used; a negative return is what counts as
            // failure.
            int syn = -1;
            if (store.Insert(ToStoredPath(item), c.cc, syn) < 0) {
                error = "concept " + std::to_string(c.cc) + " niet opgeslagen";
                return false;
            }
        }
    }
    fs::remove(item);
    // The result is held back until after Unlock, so the file is let go whether or not this Save
    // succeeded.
    const bool saved = store.Save();
    owner.Unlock();
    if (!saved)
        error = "kan " + file.string() + " niet opslaan";
    return saved;
}

// Builds the tree as text, one block per category in the order of the list. Category 1 gives
// "1=Food and drink", "$13=Eten en drinken", "$09=Food and drink" and then a tab with "24, 25, 26,
// 27, 28, 29, 30".
std::string categoryFile(const SampleSpec& sample)
{
    // The root with its names. The numbers after the dollar signs are hexadecimal and equal the
    // ids of the Dutch and English names databases, 0x13 and 9.
    std::string s = "!1\r\n0=Alles\r\n$13=Alles\r\n$09=All\r\n";
    for (const SampleCategory& cat : sample.categories) {
        s += cat.keyText + "=" + cp1252(cat.english) + "\r\n";
        s += "$13=" + cp1252(cat.dutch) + "\r\n$09=" + cp1252(cat.english) + "\r\n";
        std::string codes;
        // Key texts are compared whole, so "1" doesn't collect the concepts of "1.1". A concept
        // with two categories is listed under both: "kat", 32, appears in 2.1 and in 2.2. A key
        // text that matches no category leaves the concept out of the tree without an error.
        for (const SampleConcept& c : sample.concepts)
            for (const std::string& k : c.categories)
                if (k == cat.keyText)
                    codes += (codes.empty() ? "" : ", ") + std::to_string(c.cc);
        // A category without concepts keeps its names but gets no line of codes.
        if (!codes.empty())
            s += "\t" + codes + "\r\n";
    }
    return s;
}

}  // namespace

// Stops at the first failure with the message set and leaves what was written until then in place.
bool WriteSymbolDatabases(const fs::path& folder, const SampleSpec& sample, std::string& error)
{
    // Taking an error code keeps this call from throwing. The code isn't looked at: a folder that
    // couldn't be made shows when the picture store in it can't be saved.
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (!writePictures(folder, sample, error))
        return false;
    std::string dutch, english;
    // Concepts without a pictogram are included, because databases of the other kinds need their
    // names too. A line is the code, a tab and the names, such as "31", tab, "hond, waf".
    for (const SampleConcept& c : sample.concepts) {
        dutch += std::to_string(c.cc) + "\t" + joined(c.dutch) + "\r\n";
        english += std::to_string(c.cc) + "\t" + joined(c.english) + "\r\n";
    }
    const auto stored = [&folder](const char* name) { return ToStoredPath(folder / name).str(); };
    // The 5 stands for the fixed sections DB0 to DB4 and returns in the loop below, where further
    // databases go on from DB5. Both must change together when a fixed section is added. The
    // standard sample with kinds has 12 more, so Count is 17 and the last is DB16.
    std::string ini = "[Databases]\r\nCount=" + std::to_string(5 + sample.databases.size()) +
                      "\r\nDB0=Pictogrammen\r\nDB1=Nederlands\r\nDB2=English\r\nDB3=Conceptnamen\r\nDB4=Categorieen\r\n";
    for (size_t i = 0; i < sample.databases.size(); ++i)
        ini += "DB" + std::to_string(5 + i) + "=" + sample.databases[i].section + "\r\n";
    // Section names here must match the DB0 to DB4 entries above. Ids are written in decimal, so
    // the Dutch names get ID=19.
    ini += "[Pictogrammen]\r\nName=Voorbeeld pictogrammen\r\nClass=TImgDB\r\nID=" +
           std::to_string(kSamplePictureDatabaseId) + "\r\nDBFileName=" + stored("Pictogrammen.dat") +
           "\r\n[Nederlands]\r\nName=Nederlandse namen\r\nClass=TNamesDB\r\nID=" + std::to_string(kSampleDutchNamesId) +
           "\r\nDBFileName=" + stored("Nederlands.txt") +
           "\r\n[English]\r\nName=English names\r\nClass=TNamesDB\r\nID=" + std::to_string(kSampleEnglishNamesId) +
           "\r\nDBFileName=" + stored("English.txt") +
           "\r\n[Conceptnamen]\r\nName=Conceptnamen\r\nClass=TNamesDB\r\nID=" + std::to_string(kSampleConceptNamesId) +
           "\r\nDBFileName=" + stored("Conceptnamen.txt") +
           "\r\n[Categorieen]\r\nName=Categorieën\r\nClass=TCategoryDB\r\nID=" + std::to_string(kSampleCategoryId) +
           "\r\nDBFileName=" + stored("Categorieen.dat") + "\r\n";
    for (const SampleDatabase& db : sample.databases) {
        ini += "[" + db.section + "]\r\n";
        for (const std::string& key : db.keys)
            ini += key + "\r\n";
    }
    // These bytes go out as they are, so whoever fills the list has to convert them beforehand.
    for (const auto& [name, bytes] : sample.files)
        if (!writeText(folder / name, bytes)) {
            error = "kan " + (folder / name).string() + " niet schrijven";
            return false;
        }
    if (!sample.dialect.empty() && !writeText(folder / "Dialect.dat", sample.dialect)) {
        error = "kan " + (folder / "Dialect.dat").string() + " niet schrijven";
        return false;
    }
    // The chain ends at the first write that fails, which is why the message can name just the
    // folder. Glarvin.ini comes last, so it isn't written unless the files before it were. The
    // concept names get the same text as the English names, and the category tree goes into the
    // .cat file beside an empty .dat.
    if (!writeText(folder / "Nederlands.txt", dutch) || !writeText(folder / "English.txt", english) ||
        !writeText(folder / "Conceptnamen.txt", english) || !writeText(folder / "Categorieen.dat", "") ||
        !writeText(folder / "Categorieen.cat", categoryFile(sample)) ||
        !writeText(folder / "Glarvin.ini", cp1252(ini))) {
        error = "kan de bestanden in " + folder.string() + " niet schrijven";
        return false;
    }
    return true;
}

// Codes are handed out in order: the words get 1 to 117 and the coloured shapes 118 to 227. They
// depend on nothing but the position in the tables below.
SampleSpec StandardSymbolSample()
{
    SampleSpec sample;
    sample.categories = {
        {"1", "Eten en drinken", "Food and drink"}, {"1.1", "Fruit", "Fruit"},
        {"1.2", "Groente", "Vegetables"},          {"1.3", "Drinken", "Drinks"},
        {"2", "Dieren", "Animals"},                 {"2.1", "Huisdieren", "Pets"},
        {"2.2", "Boerderij", "Farm"},               {"3", "Mensen", "People"},
        {"4", "Lichaam", "Body"},                   {"5", "Kleding", "Clothes"},
        {"6", "Vervoer", "Transport"},              {"7", "Huis", "House"},
        {"8", "Gevoelens", "Feelings"},             {"9", "Doen", "Actions"},
        {"10", "Vormen en kleuren", "Shapes and colours"},
    };
    struct Word {
        const char* nl;
        const char* en;
        const char* cat;
    };
    // The position in this table, counted from 1, is the concept code: "aardappel" is 13, "water"
    // 18, "eten" 103. The tests name such codes, and indices 30 and 31 are used below, so a word
    // put in the middle shifts them all.
    static const Word words[] = {
        {"appel", "apple", "1.1"}, {"peer", "pear", "1.1"}, {"banaan", "banana", "1.1"},
        {"sinaasappel", "orange", "1.1"}, {"druif", "grape", "1.1"}, {"aardbei", "strawberry", "1.1"},
        {"kers", "cherry", "1.1"}, {"citroen", "lemon", "1.1"}, {"meloen", "melon", "1.1"},
        {"wortel", "carrot", "1.2"}, {"tomaat", "tomato", "1.2"}, {"sla", "lettuce", "1.2"},
        {"aardappel", "potato", "1.2"}, {"ui", "onion", "1.2"}, {"komkommer", "cucumber", "1.2"},
        {"boon", "bean", "1.2"}, {"erwt", "pea", "1.2"}, {"water", "water", "1.3"},
        {"melk", "milk", "1.3"}, {"thee", "tea", "1.3"}, {"koffie", "coffee", "1.3"},
        {"sap", "juice", "1.3"}, {"limonade", "lemonade", "1.3"}, {"brood", "bread", "1"},
        {"kaas", "cheese", "1"}, {"soep", "soup", "1"}, {"taart", "cake", "1"},
        {"ijs", "ice cream", "1"}, {"koekje", "biscuit", "1"}, {"pap", "porridge", "1"},
        {"hond", "dog", "2.1"}, {"kat", "cat", "2.1"}, {"konijn", "rabbit", "2.1"},
        {"vis", "fish", "2.1"}, {"hamster", "hamster", "2.1"}, {"vogel", "bird", "2.1"},
        {"koe", "cow", "2.2"}, {"varken", "pig", "2.2"}, {"schaap", "sheep", "2.2"},
        {"paard", "horse", "2.2"}, {"kip", "chicken", "2.2"}, {"eend", "duck", "2.2"},
        {"geit", "goat", "2.2"}, {"leeuw", "lion", "2"}, {"olifant", "elephant", "2"},
        {"beer", "bear", "2"}, {"aap", "monkey", "2"}, {"giraf", "giraffe", "2"},
        {"mama", "mum", "3"}, {"papa", "dad", "3"}, {"broer", "brother", "3"},
        {"zus", "sister", "3"}, {"opa", "grandpa", "3"}, {"oma", "grandma", "3"},
        {"juf", "teacher", "3"}, {"dokter", "doctor", "3"}, {"vriend", "friend", "3"},
        {"baby", "baby", "3"}, {"hoofd", "head", "4"}, {"hand", "hand", "4"},
        {"voet", "foot", "4"}, {"oog", "eye", "4"}, {"oor", "ear", "4"},
        {"neus", "nose", "4"}, {"mond", "mouth", "4"}, {"buik", "belly", "4"},
        {"arm", "arm", "4"}, {"been", "leg", "4"}, {"broek", "trousers", "5"},
        {"trui", "jumper", "5"}, {"jas", "coat", "5"}, {"schoen", "shoe", "5"},
        {"sok", "sock", "5"}, {"muts", "hat", "5"}, {"jurk", "dress", "5"},
        {"pyjama", "pyjamas", "5"}, {"auto", "car", "6"}, {"bus", "bus", "6"},
        {"fiets", "bicycle", "6"}, {"trein", "train", "6"}, {"vliegtuig", "aeroplane", "6"},
        {"boot", "boat", "6"}, {"rolstoel", "wheelchair", "6"}, {"taxi", "taxi", "6"},
        {"bed", "bed", "7"}, {"stoel", "chair", "7"}, {"tafel", "table", "7"},
        {"deur", "door", "7"}, {"raam", "window", "7"}, {"lamp", "lamp", "7"},
        {"bad", "bath", "7"}, {"wc", "toilet", "7"}, {"keuken", "kitchen", "7"},
        {"tuin", "garden", "7"}, {"blij", "happy", "8"}, {"verdrietig", "sad", "8"},
        {"boos", "angry", "8"}, {"bang", "afraid", "8"}, {"moe", "tired", "8"},
        {"ziek", "ill", "8"}, {"pijn", "pain", "8"}, {"verliefd", "in love", "8"},
        {"eten", "eat", "9"}, {"drinken", "drink", "9"}, {"slapen", "sleep", "9"},
        {"spelen", "play", "9"}, {"lopen", "walk", "9"}, {"zitten", "sit", "9"},
        {"lezen", "read", "9"}, {"schrijven", "write", "9"}, {"luisteren", "listen", "9"},
        {"kijken", "look", "9"}, {"wassen", "wash", "9"}, {"helpen", "help", "9"},
        {"zingen", "sing", "9"}, {"dansen", "dance", "9"}, {"zwemmen", "swim", "9"},
    };
    std::int32_t cc = 1;
    int n = 0;
    for (const Word& w : words) {
        SampleConcept c;
        c.cc = cc++;
        c.dutch = {w.nl};
        c.english = {w.en};
        c.categories = {w.cat};
        c.shape = n;
        // The remainder is taken before the addition, so the colour is 0x3060C0 plus something
        // below 0xA0A0A0. The highest possible value is 0xD1015F, which still fits in 24 bits.
        // Word 0 gets 0x3060C0 and word 1 gets 0x3B7FC7.
        c.colour = 0x3060C0u + static_cast<std::uint32_t>(n * 0x0B1F07) % 0xA0A0A0u;
        // True for n = 0, 17, 34 and so on up to 102: seven of the 117 words.
        c.bitmap = n % 17 == 0;
        ++n;
        sample.concepts.push_back(c);
    }
    // Two synonyms and a concept in two categories, as real databases have them.
    sample.concepts[30].dutch = {"hond", "waf"};  // hond
    // Kept as long as the Dutch list, so that synonym 2 is "waf" in one language and "doggy" in
    // the other.
    sample.concepts[30].english = {"dog", "doggy"};
    sample.concepts[31].categories.push_back("2.2");  // kat
    static const struct {
        const char* nl;
        const char* en;
        std::uint32_t rgb;
    } colours[] = {{"rode", "red", 0xE02020}, {"blauwe", "blue", 0x2040E0}, {"groene", "green", 0x20A040},
                   {"gele", "yellow", 0xF0D020}, {"oranje", "orange", 0xF08020}, {"paarse", "purple", 0x8030B0},
                   {"roze", "pink", 0xF090C0}, {"bruine", "brown", 0x805020}, {"grijze", "grey", 0x909090},
                   {"zwarte", "black", 0x202020}, {"witte", "white", 0xF8F8F8}};
    // The position is the shape number for vectorPicture, so the order must follow its cases.
    // "rondje" and "blokje", 8 and 9, wrap to the circle and the square and look like "cirkel" and
    // "vierkant".
    static const char* shapes[][2] = {{"cirkel", "circle"}, {"vierkant", "square"}, {"driehoek", "triangle"},
                                      {"ster", "star"},     {"huisje", "little house"}, {"ruit", "diamond"},
                                      {"gezicht", "face"},  {"kruis", "cross"},   {"rondje", "round"},
                                      {"blokje", "block"}};
    for (int s = 0; s < 10; ++s)
        for (const auto& col : colours) {
            SampleConcept c;
            // Eleven colours per shape, so the code is 118 + 11 * shape + colour: "rode cirkel" is
            // 118, "rode vierkant" 129 and "witte blokje" 227.
            c.cc = cc++;
            c.dutch = {std::string(col.nl) + " " + shapes[s][0]};
            c.english = {std::string(col.en) + " " + shapes[s][1]};
            c.categories = {"10"};
            c.shape = s;
            c.colour = col.rgb;
            sample.concepts.push_back(c);
        }
    return sample;
}

// The two folders go into the ini text only; nothing is read from or written to them here.
SampleSpec StandardSymbolSampleWithKinds(const fs::path& kinds, const fs::path& signs)
{
    SampleSpec sample = StandardSymbolSample();
    sample.categories.push_back({"11", "Natuur", "Nature"});
    sample.categories.push_back({"12", "Spelen", "Play"});
    sample.categories.push_back({"13", "Praten", "Talking"});
    sample.categories.push_back({"14", "Geluiden", "Sounds"});
    // Concepts that only the other kinds show; apple, bread, walking, eating and
    // the rest keep the codes the pictograms have.
    const struct {
        // These codes start at 1001, clear of the 1 to 227 that the standard sample hands out by
        // counting.
        std::int32_t cc;
        std::vector<std::string> nl, en;
        const char* cat;
    } more[] = {
        {kCcZon, {"zon"}, {"sun"}, "11"},
        {kCcHuis, {"huis", "woning"}, {"house", "home"}, "7"},
        {kCcBoom, {"boom"}, {"tree"}, "11"},
        {kCcBal, {"bal"}, {"ball"}, "12"},
        {kCcPersoon, {"persoon"}, {"person"}, "3"},
        {kCcHallo, {"hallo"}, {"hello"}, "13"},
        {kCcJa, {"ja"}, {"yes"}, "13"},
        {kCcHogeToon, {"hoge toon"}, {"high tone"}, "14"},
        {kCcLageToon, {"lage toon"}, {"low tone"}, "14"},
        {kCcDeurbel, {"deurbel"}, {"doorbell"}, "14"},
    };
    for (const auto& m : more) {
        SampleConcept c;
        c.cc = m.cc;
        c.dutch = m.nl;
        c.english = m.en;
        c.categories = {m.cat};
        // Keeps the concept out of Pictogrammen.dat, while its names and its place in the tree are
        // still written.
        c.pictogram = false;
        sample.concepts.push_back(c);
    }
    // Folders relative to the base folder, the folder of Glarvin.ini, as an installation has them.
    const auto folderOf = [](const fs::path& folder) {
        // Joined part by part so that the text has backslashes on any platform and ends in one:
        // "databases" / "pcs" becomes "databases\pcs\". An empty path gives an empty text.
        std::string text;
        for (const fs::path& part : folder)
            text += part.string() + "\\";
        return text;
    };
    const auto id = [](std::int32_t n) { return "ID=" + std::to_string(n); };
    // Databases refer to each other by id: Gebaren uses 104, the glyphs, and BlissElementen
    // extends 108, the Bliss base. The order here decides the DB numbers, from DB5 on.
    sample.databases = {
        {"Plaatjes", {"Name=Voorbeeldplaatjes", "Class=TImgDB", id(kSamplePlaatjesId), "Path=" + folderOf(kinds),
                      "DBFileName=Plaatjes.dat"}},
        {"Symbolen", {"Name=Voorbeeldsymbolen", "Class=TPCSDB", id(kSampleSymbolenId), "Path=" + folderOf(kinds / "pcs"),
                      "DBFileName=codes.txt", "CCFile=codes.txt", "Language=0"}},
        {"Geluiden", {"Name=Voorbeeldgeluiden", "Class=TSoundDB", id(kSampleGeluidenId), "Path=" + folderOf(kinds),
                      "DBFileName=Geluiden.dat"}},
        // The glyph database finds its file from the base folder, not from a Path.
        {"Gebarendelen", {"Name=Gebarendelen", "Class=TGlyphDB", id(kSampleGlyphsId),
                          "DBFileName=" + folderOf(signs) + "gebaren.gly"}},
        {"Gebaren", {"Name=Voorbeeldgebaren", "Class=TSignPSDB", id(kSampleGebarenId), "Path=" + folderOf(signs),
                     "Uses=" + std::to_string(kSampleGlyphsId), "DBFileName=gebaren.dps"}},
        {"BlissBasis", {"Name=Bliss-basis", "Class=TBlissDBEx", id(kSampleBlissBaseId), "Path=" + folderOf(signs),
                        "DBFileName=blissbasis.bex"}},
        // Symbols of its own beside those of the base, whose synonyms come first.
        {"BlissElementen", {"Name=Bliss uit elementen", "Class=TBlissDBEx", id(kSampleBlissElementsId),
                            "Extends=" + std::to_string(kSampleBlissBaseId), "Path=" + folderOf(signs),
                            "DBFileName=blissplus.bex"}},
        {"Streepjescodes", {"Name=Streepjescodes", "Class=TBarcodeDB", id(kSampleBarcodesId)}},
        // Picture symbols drawn as metafiles: in black and white record by record.
        {"Pictosymbolen", {"Name=Voorbeeldpictosymbolen", "Class=TPCScDB", id(kSamplePictoSymbolsId),
                           "Path=" + folderOf(kinds), "DBFileName=Pictosymbolen.dat"}},
        // A sentence per concept, its comma-separated parts the concept's synonyms.
        {"Teksten", {"Name=Voorbeeldteksten", "Class=TTextDB", id(kSampleTextsId), "Path=" + folderOf(kinds),
                     "DBFileName=Teksten.txt"}},
        // Names in Dutch as spoken in Belgium: asked for when the Dutch names have none.
        {"Vlaams", {"Name=Vlaamse namen", "Class=TNamesDBEx", id(kSampleFlemishNamesId), "Path=" + folderOf(kinds),
                    "DBFileName=Vlaams.txt"}},
        // The Bliss symbols of the Bliss data beside the programs; the concept map gives
        // standard symbols the codes of the sample's words, the own symbols have codes of their own.
        {"Bliss", {"Name=Bliss symbolen", "Class=TBlissDB", id(kSampleBlissId), "CCFile=Bliss-codes.txt"}},
    };
    // Bliss numbers of the sample Bliss data (samples/bliss) for words of this sample.
    const struct {
        const char* word;
        int number;
    } bliss[] = {{"huis", 1},  {"persoon", 2}, {"water", 5},  {"eten", 7},   {"drinken", 8},  {"blij", 12},
                 {"verdrietig", 13}, {"ja", 14}, {"oog", 16},  {"oor", 17},   {"hand", 18},    {"been", 19},
                 {"zon", 20},  {"boom", 26},   {"vis", 29},   {"vogel", 30}, {"auto", 31},    {"deur", 32},
                 {"raam", 33}, {"bed", 34},    {"stoel", 35}, {"tafel", 36}};
    // A word is looked up by the first Dutch name of a concept, and the first match ends the
    // search, so it gives one line at most: "huis" gives 1002 and 1, "water" gives 18 and 5. This
    // has to follow the loop that adds the further concepts, or "huis", "persoon", "ja", "zon" and
    // "boom" would be left out silently.
    std::string codes;
    for (const auto& b : bliss)
        for (const SampleConcept& c : sample.concepts)
            if (!c.dutch.empty() && c.dutch.front() == b.word) {
                codes += std::to_string(c.cc) + "\t" + std::to_string(b.number) + "\r\n";
                break;
            }
    // The file name is the one the CCFile key of the Bliss section gives.
    sample.files.push_back({"Bliss-codes.txt", codes});
    // In Flanders a ball is a "bol", and nobody says "woning" (the Dutch names' second synonym of huis).
    sample.dialect = "; Vlaams\r\n0\t" + std::to_string(kCcBal) + "\t0\tbol\r\n" + std::to_string(kSampleDutchNamesId) +
                     "\t" + std::to_string(kCcHuis) + "\t2\r\n";
    return sample;
}

}  // namespace vesk::samples
