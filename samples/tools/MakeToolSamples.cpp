// Writes the sample content of the transfer tools into a folder: word lists
// for Parvex (folder "woordenlijsten"), update files for Tramlo (folder
// "update", one subfolder per device kind) and speech files (folder
// "spraak"). Everything is made here; nothing is copied from anywhere.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/base/CString.h"
#include "tools/CZavFile.h"

namespace fs = std::filesystem;

namespace {

// Everyday Dutch words for word prediction (written as UTF-8 here, stored
// in Windows-1252).
const char* const kWords[] = {
    "aardappel", "aardbei", "achter", "adres", "afspraak", "alleen", "altijd", "ambulance", "appel", "april",
    "arm", "augustus", "auto", "avond", "baby", "bad", "bakker", "bal", "banaan", "bank",
    "bed", "beer", "been", "begin", "beker", "bellen", "beneden", "berg", "beter", "bezig",
    "bibliotheek", "bier", "bijna", "bloem", "boek", "boer", "boom", "boot", "boter", "boven",
    "brief", "bril", "broek", "broer", "brood", "brug", "buiten", "bus", "café", "cadeau",
    "chocolade", "computer", "dag", "dak", "dank", "danken", "december", "deur", "dichtbij", "dinsdag",
    "dochter", "dokter", "donderdag", "donker", "dorst", "douche", "draaien", "drinken", "droog", "duim",
    "duur", "eend", "eerst", "eieren", "eten", "familie", "februari", "feest", "fiets", "film",
    "fles", "foto", "fruit", "gang", "gauw", "geel", "geld", "genoeg", "gezellig", "gisteren",
    "glas", "goed", "gras", "groen", "groot", "haar", "hallo", "hand", "hart", "heel",
    "helpen", "hemd", "herfst", "hier", "hoed", "hond", "honger", "hoofd", "horen", "huis",
    "huilen", "ijsje", "januari", "jarig", "jas", "jongen", "juli", "juni", "kaart", "kaas",
    "kabouter", "kamer", "kapot", "kast", "kat", "keuken", "kijken", "kind", "kip", "klaar",
    "klein", "kleren", "klok", "knie", "koffie", "koken", "komen", "koning", "kopen", "korf",
    "koud", "kousen", "kruis", "kussen", "lachen", "lamp", "land", "lang", "lekker", "lenen",
    "lepel", "lepelen", "leraar", "lezen", "licht", "liefde", "liggen", "links", "lopen", "lucht",
    "maandag", "maart", "maken", "mama", "man", "mand", "medicijn", "meer", "meisje", "melk",
    "mes", "middag", "misschien", "moe", "moeder", "mond", "morgen", "muziek", "naam", "nacht",
    "neus", "niets", "nieuw", "november", "nummer", "ochtend", "oktober", "olifant", "oma", "ontbijt",
    "ooit", "oor", "opa", "oranje", "oud", "ouders", "paard", "pakken", "pannenkoek", "papa",
    "papier", "park", "pasen", "pen", "peer", "piano", "pijn", "plas", "plein", "pop",
    "potlood", "praten", "prima", "puzzel", "raam", "radio", "regen", "rechts", "rijst", "rood",
    "rugzak", "ruïne", "rustig", "samen", "schaar", "school", "schoen", "schrijven", "september", "slapen",
    "sleutel", "snel", "soep", "spelen", "spijt", "sport", "staan", "stad", "stil", "stoel",
    "straat", "strand", "stuk", "suiker", "taart", "tafel", "tand", "tas", "tekenen", "telefoon",
    "televisie", "tijd", "toilet", "tomaat", "trein", "trui", "tuin", "twee", "uitje", "vakantie",
    "vallen", "vader", "varken", "veel", "verdriet", "verhaal", "vies", "vis", "vlees", "vliegtuig",
    "voet", "vogel", "vol", "voorzichtig", "vork", "vragen", "vriend", "vriendin", "vrijdag", "vrolijk",
    "vuur", "waar", "wachten", "warm", "wassen", "water", "week", "weekend", "weer", "wiel",
    "wind", "winkel", "winter", "woensdag", "wolk", "worst", "zaterdag", "zee", "zeep", "zeggen",
    "zingen", "zitten", "zoet", "zomer", "zon", "zondag", "zoon", "zout", "zuster", "zwaar",
    "zwembad", "zwemmen", "één", "geëmigreerd", "rolstoel", "ziekenhuis", "ergotherapeut", "logopedist", "knuffel", "spraakcomputer",
};

// The word "misschien" is also in kWords. The two tables go to separate files and nothing here
// compares them, so a word may stand in both.
const char* const kStandardWords[] = {"alsjeblieft", "bedankt", "goedemorgen", "goedemiddag", "goedenavond",
                                       "welterusten", "hoeveel", "wanneer", "waarom", "misschien"};

// One "left=right" pair per entry, written out as it stands. The right side may equal the left, as
// in "ui=ui", and may hold several words with spaces between them.
const char* const kSynthesizer[] = {"ui=ui", "eeuw=ee uw", "ijs=eis", "logopedist=lo go pe dist", "zee=zee ee", "jus=zjuu",
                                    "café=ka fee", "museum=mu see jum"};
const char* const kStandardSynthesizer[] = {"bv=bee vee", "enz=enzovoort", "mvg=met vriendelijke groet"};
// Keys may come back from kStandardSynthesizer with another right side: "bv" is "bijvoorbeeld"
// here and "bee vee" there. They do not clash, because main writes each table to its own file.
const char* const kAbbreviations[] = {"bv=bijvoorbeeld", "enz=enzovoort", "mvg=met vriendelijke groet", "tzt=te zijner tijd",
                                      "zsm=zo snel mogelijk", "ivm=in verband met"};

// Turns each UTF-8 literal into the program's own text encoding and ends it with CR LF, the last
// line included. The folder of p must exist already, since nothing here makes it; main creates it
// before the first call.
void WriteLines(const fs::path& p, const std::vector<const char*>& lines)
{
    // Binary mode keeps the explicit "\r\n" as it is. In text mode Windows would turn the "\n"
    // into a second CR LF pair and leave "\r\r\n" in the file.
    std::ofstream out(p, std::ios::binary);
    for (const char* l : lines)
        out << vesk::CString::FromUtf8(l).str() << "\r\n";
}

// Takes the length from the array type, so a table can grow without a count to keep in step. It
// needs a real array, not a pointer. The vector copies just the pointers, which stay good because
// they point at string literals.
template <size_t N>
std::vector<const char*> Lines(const char* const (&a)[N])
{
    return std::vector<const char*>(a, a + N);
}

// Makes n bytes that depend on nothing but n and seed, so each run writes the same files.
// Different seeds keep the samples apart: seed 1 starts with byte 17, seed 2 with byte 34.
std::string Pattern(size_t n, unsigned seed)
{
    std::string s(n, '\0');
    // Because 131 is odd, 256 bytes in a row within one KiB block hold each byte value once. The
    // term i / 1024 shifts each block by one, so neighbouring blocks differ: with seed 1, byte 0
    // is 17 and byte 1024 is 18. Without it the data would repeat every 256 bytes.
    for (size_t i = 0; i < n; ++i)
        s[i] = static_cast<char>((i * 131 + seed * 17 + i / 1024) & 0xFF);
    return s;
}

// Makes the parent folders first, so callers can name a path several levels deep. Binary mode
// keeps pattern bytes that happen to equal a line feed from being changed.
void WriteFile(const fs::path& p, const std::string& bytes)
{
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
}

// Builds a ten-byte header and then kib KiB of pattern. The kind letter is the fourth byte and the
// size is in the last two.
std::string UpdateImage(char kind, size_t kib, unsigned seed)
{
    // The size in KiB is stored low byte first: 64 gives 0x40 0x00, and 300 would give 0x2C 0x01.
    // It must stay below 65536 to fit in two bytes. The casts on 0x98 and 0x89 are needed because
    // a braced list refuses to narrow values that a signed char cannot hold.
    std::string s = {static_cast<char>(0x98), 0x76, 0, kind, 0x12, 0x34, 0x67, static_cast<char>(0x89),
                     static_cast<char>(kib & 0xFF), static_cast<char>(kib >> 8)};
    return s + Pattern(kib * 1024, seed);
}

}  // namespace

int main(int argc, char** argv)
{
    // Exactly one argument is accepted, the target folder; anything else ends with code 2 before a
    // file is touched.
    if (argc != 2) {
        std::fprintf(stderr, "gebruik: %s MAP\n", argv[0]);
        return 2;
    }
    const fs::path root = argv[1];
    const fs::path lists = root / "woordenlijsten";
    // Must come before the WriteLines calls, which do not make folders. A folder that is already
    // there is no error.
    fs::create_directories(lists);
    WriteLines(lists / "woordvoorspellijst.txt", Lines(kWords));
    WriteLines(lists / "standaardwoorden.txt", Lines(kStandardWords));
    WriteLines(lists / "synthesizerlijst.txt", Lines(kSynthesizer));
    WriteLines(lists / "standaardsynthesizer.txt", Lines(kStandardSynthesizer));
    WriteLines(lists / "verkortlijst.txt", Lines(kAbbreviations));
    // A braced list makes the vector directly; Lines is for the named arrays.
    WriteLines(lists / "standaardverkort.txt", {"ok=oke"});

    // With 64 KiB of pattern after the ten header bytes, this file is 65546 bytes long.
    WriteFile(root / "update" / "quenbycolor" / "pardonl-03-20.zavdsk", UpdateImage('C', 64, 1));
    WriteFile(root / "update" / "svportable" / "svportnl-01-20.zavdsk", UpdateImage('V', 64, 2));
    // These two images start with an eight-character text instead of the header from UpdateImage,
    // and carry no size field: this one is 8 + 300 * 1024 = 307208 bytes.
    WriteFile(root / "update" / "quenbycolorkelmar4" / "qcknl_400.binzav", std::string(":)->ceH|") + Pattern(300 * 1024, 3));
    WriteFile(root / "update" / "nubo2" / "nubo2nl_210.binzav", std::string(":)->deH|") + Pattern(40 * 1024, 4));

    // Speech as a device gives it: a Quenby Color's (32 KiB) and a Kelmar4's
    // (4 KiB and then 32 KiB, with the device's two header values).
    auto c = SpeechFileHeader('C', nullptr, 32);
    // Set after SpeechFileHeader has built the header, so it replaces whatever that put in the
    // third byte.
    c[2] = 2;
    WriteFile(root / "spraak" / "quenbycolor.zavsp", std::string(c.begin(), c.end()) + Pattern(32 * 1024, 5));
    const std::uint8_t head[12] = {0, 0, 0, 0x80, 1, 0, 2, 0, 32, 0, 0, 0};
    auto k = SpeechFileHeader('c', head, 32);
    // The pattern covers both parts, 36 * 1024 = 36864 bytes, although the header call is given
    // 32: the leading 4 KiB is not in that argument.
    WriteFile(root / "spraak" / "kelmar4.zavsp", std::string(k.begin(), k.end()) + Pattern((4 + 32) * 1024, 6));
    return 0;
}
