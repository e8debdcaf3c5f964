// Writes the sample main word-form file "vvMain.vennikinfo": a few dozen Dutch
// verbs, nouns, adjectives, pronouns and other words, in the library's own
// scrambled format. Usage: vesk_make_word_forms <folder>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/base/CString.h"
#include "wordforms/CFileAv.h"
#include "wordforms/CVvData.h"

using vesk::CString;

namespace {

// One row of the sample table: a type code and the eight form slots. What a slot holds depends on
// the type code, so slots go by position and unused ones are written as empty strings.
struct Entry {
    const char* type;
    CVvData::Forms forms;
};

// The list is built on the first call and lives until the program ends, so the returned reference
// stays good. Equal forms are repeated and not left empty, as in "wil", "wil", "wil". The same
// word may stand under two codes: "zij" is there as "p!" and as "P!", both with "3".
const std::vector<Entry>& Entries()
{
    static const std::vector<Entry> list = {
        {"W!", {"loop", "loopt", "loopt", "lopen", "liep", "liepen", "gelopen", "Z"}},
        {"W!", {"eet", "eet", "eet", "eten", "at", "aten", "gegeten", "H"}},
        {"W!", {"drink", "drinkt", "drinkt", "drinken", "dronk", "dronken", "gedronken", "H"}},
        {"W!", {"slaap", "slaapt", "slaapt", "slapen", "sliep", "sliepen", "geslapen", "H"}},
        {"W!", {"speel", "speelt", "speelt", "spelen", "speelde", "speelden", "gespeeld", "H"}},
        {"W!", {"ga", "gaat", "gaat", "gaan", "ging", "gingen", "gegaan", "Z"}},
        {"W!", {"kom", "komt", "komt", "komen", "kwam", "kwamen", "gekomen", "Z"}},
        {"W!", {"zie", "ziet", "ziet", "zien", "zag", "zagen", "gezien", "H"}},
        {"W!", {"wil", "wil", "wil", "willen", "wilde", "wilden", "gewild", "H"}},
        {"W!", {"lees", "leest", "leest", "lezen", "las", "lazen", "gelezen", "H"}},
        {"W!", {"fiets", "fietst", "fietst", "fietsen", "fietste", "fietsten", "gefietst", "H"}},
        {"W!", {"zwem", "zwemt", "zwemt", "zwemmen", "zwom", "zwommen", "gezwommen", "H"}},
        {"Z!", {"hond", "honden", "hondje", "", "", "", "", ""}},
        {"Z!", {"kat", "katten", "katje", "", "", "", "", ""}},
        {"Z!", {"huis", "huizen", "huisje", "", "", "", "", ""}},
        {"Z!", {"boek", "boeken", "boekje", "", "", "", "", ""}},
        {"Z!", {"bal", "ballen", "balletje", "", "", "", "", ""}},
        {"Z!", {"appel", "appels", "appeltje", "", "", "", "", ""}},
        {"Z!", {"school", "scholen", "schooltje", "", "", "", "", ""}},
        {"Z!", {"fiets", "fietsen", "fietsje", "", "", "", "", ""}},
        {"Z!", {"kind", "kinderen", "kindje", "", "", "", "", ""}},
        {"Z!", {"moeder", "moeders", "moedertje", "", "", "", "", ""}},
        {"Z!", {"vader", "vaders", "vadertje", "", "", "", "", ""}},
        {"B!", {"groot", "grote", "", "", "", "", "", ""}},
        {"B!", {"klein", "kleine", "", "", "", "", "", ""}},
        {"B!", {"mooi", "mooie", "", "", "", "", "", ""}},
        {"B!", {"lief", "lieve", "", "", "", "", "", ""}},
        {"B!", {"warm", "warme", "", "", "", "", "", ""}},
        {"B!", {"koud", "koude", "", "", "", "", "", ""}},
        {"p!", {"ik", "1", "", "", "", "", "", ""}},
        {"p!", {"jij", "2", "", "", "", "", "", ""}},
        {"p!", {"hij", "3", "", "", "", "", "", ""}},
        {"p!", {"zij", "3", "", "", "", "", "", ""}},
        {"P!", {"wij", "1", "", "", "", "", "", ""}},
        {"P!", {"jullie", "2", "", "", "", "", "", ""}},
        {"P!", {"zij", "3", "", "", "", "", "", ""}},
        {"O!", {"ja", "", "", "", "", "", "", ""}},
        {"O!", {"nee", "", "", "", "", "", "", ""}},
        {"O!", {"dank je wel", "", "", "", "", "", "", ""}},
        {"O!", {"alsjeblieft", "", "", "", "", "", "", ""}},
    };
    return list;
}

}  // namespace

// Fills a table in memory, encodes it, writes the bytes to a temporary file and renames that to
// the final name. It returns 2 for wrong usage, 1 when writing or renaming fails and 0 when the
// file is in place.
int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "gebruik: %s <map>\n", argv[0]);
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::error_code ec;
    // This form reports through ec and does not throw. If the folder cannot be made, opening the
    // temporary file below fails and the flush test ends the run with 1.
    std::filesystem::create_directories(folder, ec);
    CVvData table;  // filled as read, so that it saves nothing by itself
    for (const Entry& e : Entries())
        table.AppendRead(0, e.type, e.forms);
    CFileAv file(&table);
    // The 0 is the same first argument that AppendRead got for each entry above; change them
    // together.
    const std::vector<std::uint8_t> bytes = file.Encode(0);
    // The temporary file stands in the same folder as the target, so the rename stays within one
    // file system.
    const std::filesystem::path target = folder / "vvMain.vennikinfo", temp = folder / "vvMain.vennikinfo.tmp";
    {
        // The inner block closes the stream before the rename, which Windows may refuse for a file
        // that is still open.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // Flushing pushes the buffered bytes out, so a full disk shows up here and not unseen in
        // the destructor. A failed open or write also leaves the stream in a failed state and ends
        // here, before an existing target is touched.
        if (!out.flush()) {
            std::fprintf(stderr, "De woordvervoeging kon niet worden geschreven in %s\n", folder.c_str());
            return 1;
        }
    }
    // Replaces a target left by an earlier run. The call sets ec anew, so an error from
    // create_directories does not carry over into the exit code.
    std::filesystem::rename(temp, target, ec);
    return ec ? 1 : 0;
}
