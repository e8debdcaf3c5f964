// The files the libraries and tools write, each saved through the object the
// suite saves it with and read back through the suite's own reader.

#include "FileKind.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

#include "editor/transfer/CTransfer.h"
#include "platform/base/Paths.h"
#include "platform/components/MemIniFile.h"
#include "platform/settings/Profile.h"
#include "symboldb/framework/Category.h"
#include "symboldb/framework/CompressedDB.h"
#include "symboldb/framework/DwFileIO.h"
#include "symboldb/framework/NamedFilesDB2.h"
#include "symboldb/kinds/blisselements/BlissStore.h"
#include "symboldb/kinds/dialect/DialectDb.h"
#include "symboldb/kinds/glyphs/Glyph.h"
#include "symboldb/kinds/glyphs/GlyphDB.h"
#include "symboldb/kinds/names/NamesDB.h"
#include "symboldb/kinds/signs/CompositionDB.h"
#include "symboldb/kinds/signs/SignComposition.h"
#include "symboldb/kinds/texts/TextDB.h"
#include "tools/CFileWv.h"
#include "tools/CTramloMainDlg.h"
#include "tools/CZavFile.h"
#include "wordforms/CFileAv.h"
#include "wordforms/CVvData.h"
#include "wordforms/VennikFiles.h"

using namespace vesk;
using namespace vesk::glarvin;
namespace fs = std::filesystem;

namespace {

// The database, word-list and speech classes take their file names as a CString in stored form;
// paths given to them pass through here, while the direct file calls and StoreSpeech take the
// fs::path itself.
CString stored(const fs::path& p) { return ToStoredPath(p); }

// The stream is a temporary, so the file is flushed and closed when the statement ends and a
// library can open it straight afterwards. Binary mode keeps the bytes as given, and an older file
// of that name is replaced.
void writeBytes(const fs::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }

// --- word forms ------------------------------------------------------------

// The word-form files live in the data folder the profile names.
void useWordFormFolder(const fs::path& file)
{
    // Only the folder goes into the profile: the table is read by bare file name and saved without
    // any path, so this must come before the first save or read of a test.
    ASSERT_TRUE(Profile("vennik").WriteProfileString("file", "path", stored(file.parent_path())));
}

// Fills the first of the eight forms and leaves the other seven empty; FindWord later looks for
// that one word.
CVvData::Forms formsOf(const char* word) { return {word, "", "", "", "", "", "", ""}; }

// The error text is dropped, because the callers need only to know whether the file was read. The
// origin must be the one the entries were set with: 0 goes with kMainFileName, 1 with
// kUserFileName.
bool readWordForms(CVvData& table, const char* fileName, int origin)
{
    CString error;
    return CFileAv(&table).ReadFileVervoeg(fileName, origin, &error);
}

// Builds three steps that share nothing but the disk and the profile. The second and third ignore
// their path argument and rely on the folder that writeOld put in the profile, so writeOld has to
// run first. Both name pointers are kept, not copied, and must outlive the FileKind; string
// literals and constants do.
FileKind wordFormKind(const char* name, const char* fileName, int origin)
{
    return {name, fileName,
            [=](const fs::path& p) {
                useWordFormFolder(p);
                CVvData table;
                table.SetEntry(origin, "Z!", 0, formsOf("hond"));
                ASSERT_TRUE(table.Save());
            },
            [=](const fs::path&) {
                // The old file is read before the change because the save writes the whole table:
                // without the read, the new file would hold "kat" but not "hond", and the reader
                // below would refuse it.
                CVvData table;
                if (!readWordForms(table, fileName, origin))
                    return false;
                // GetCount() stands where writeOld passed 0: with the one old entry read it gives
                // 1, so "kat" comes after "hond" and does not take its place.
                table.SetEntry(origin, "Z!", table.GetCount(), formsOf("kat"));
                return table.Save();
            },
            [=](const fs::path&) {
                CVvData table;
                // Looks only for "hond", which is in the file both before and after the second
                // save. An interrupted save may leave either version, and both must count as
                // readable.
                return readWordForms(table, fileName, origin) && table.FindWord("hond") >= 0;
            }};
}

// --- the symbol database ---------------------------------------------------

// A file of the symbol database: made and saved, then opened for editing,
// changed a second time and saved, then read. H holds the object and its file.
template <class H>
FileKind symbolKind(const char* name, const char* fileName, std::function<void(H&, int round)> change,
                    std::function<bool(H&)> check)
{
    // H must be constructible from a path and give its TDwFileIO through file(). Each step makes a
    // new H, so nothing held in memory by one step can help the next. The change runs with round 1
    // for the old file and round 2 for the new one; the check must ask only for what round 1 put
    // in, since that is in both versions.
    return {name, fileName,
            [=](const fs::path& p) {
                H h(p);
                h.file().SetNoWarnings(true);
                change(h, 1);
                h.file().SetModified(true);
                ASSERT_TRUE(h.file().Save());
            },
            [=](const fs::path& p) {
                H h(p);
                h.file().SetNoWarnings(true);
                // A file that does not open ends the step here; going on would save a database
                // holding round 2 alone over the old data.
                if (!h.file().Open(true))
                    return false;
                change(h, 2);
                h.file().SetModified(true);
                return h.file().Save();
            },
            [=](const fs::path& p) {
                H h(p);
                h.file().SetNoWarnings(true);
                // The check runs only on a database that did open, here with false as it is not
                // going to be changed.
                return h.file().Open(false) && check(h);
            }};
}

// The object comes from a factory and is owned here; file() gives the same object as its base, so
// what a change does through db is what symbolKind saves through file().
struct CategoryFile {
    explicit CategoryFile(const fs::path& p) : db(TCategoryDB::CreateFromFileName(stored(p))) {}
    TDwFileIO& file() { return *db; }
    std::unique_ptr<TCategoryDB> db;
};

// A database kind made directly, not through the library's registry of
// kinds, registers its handlers when asked.
template <class Db>
struct DatabaseFile {
    explicit DatabaseFile(const fs::path& p)
    {
        db.InitIOHandlers();
        db.SetFileName(stored(p));
    }
    TDwFileIO& file() { return db; }
    Db db;
};

// The path goes in through the database's own constructor, so no separate SetFileName is needed as
// in the other holders.
struct DialectFile {
    explicit DialectFile(const fs::path& p) : db(stored(p)) {}
    TDwFileIO& file() { return db; }
    TDialectDb db;
};

// A database object whose file a helper object reads and writes.
template <class Db>
struct OwnedFile {
    explicit OwnedFile(const fs::path& p) { owner.SetFileName(stored(p)); }
    TDwFileIO& file() { return owner; }
    TDwFileIO owner;
    // Must stay declared after owner: members are built in order of declaration and destroyed in
    // reverse, so the helper exists before db takes a reference to it and is still there when db
    // goes.
    Db db{owner};
};

// The picture list names files that must be there; they lie in a folder
// beside the list, which the tests keep between runs.
struct PictureListFile {
    // The list object is made last, in the body, once its folder exists and owner has its file
    // name. The folder is passed with a closing "/" because stored() gives the path without one.
    explicit PictureListFile(const fs::path& p) : pictures(p.parent_path() / "plaatjes")
    {
        fs::create_directories(pictures);
        owner.SetFileName(stored(p));
        db = std::make_unique<TNamedFilesDB2>(owner, stored(pictures) + "/");
    }
    TDwFileIO& file() { return owner; }
    fs::path pictures;
    TDwFileIO owner;
    std::unique_ptr<TNamedFilesDB2> db;
};

// Round 1 gives 500 bytes of 'b' and round 2 gives 600 bytes of 'c', so the two items differ in
// length as well as content and cannot be taken for each other.
std::string containerItem(int round) { return std::string(400 + 100 * round, static_cast<char>('a' + round)); }

// Stores one item in a container as the sample makers do: from a file.
bool storeItem(TCompressedDB& db, const fs::path& folder, int cc, int round)
{
    // The item's file name carries the round, so item1.bmp and item2.bmp lie side by side. A
    // negative result from Insert means the item was not stored.
    fs::create_directories(folder / "plaatjes");
    const fs::path item = folder / "plaatjes" / ("item" + std::to_string(round) + ".bmp");
    writeBytes(item, containerItem(round));
    int syn = -1;
    return db.Insert(stored(item), cc, syn) >= 0;
}

bool containerHolds(const fs::path& p, int cc, int round)
{
    OwnedFile<TCompressedDB> h(p);
    h.owner.SetNoWarnings(true);
    if (!h.owner.Open(false))
        return false;
    // Asks for item 1 under the code and compares every byte with what was stored, so a container
    // that opens but has lost or damaged the item does not pass.
    auto item = h.db.GetData(cc, 1);
    return item && item->ReadRest() == containerItem(round);
}

// Opens and saves through h.db, not through the owner as symbolKind does, and so has its own
// steps. The second save adds item 2 under code 2 and leaves code 1 alone, which is why the reader
// asks for code 1.
FileKind containerKind()
{
    return {"symbol container", "Pictogrammen.dat",
            [](const fs::path& p) {
                OwnedFile<TCompressedDB> h(p);
                // An empty container has no change of its own yet, so it is marked as modified and
                // saved before the first item goes in.
                h.owner.SetModified(true);
                ASSERT_TRUE(h.db.Save());
                ASSERT_TRUE(storeItem(h.db, p.parent_path(), 1, 1));
                ASSERT_TRUE(h.db.Save());
            },
            [](const fs::path& p) {
                OwnedFile<TCompressedDB> h(p);
                h.owner.SetNoWarnings(true);
                return h.db.Open(true) && storeItem(h.db, p.parent_path(), 2, 2) && h.db.Save();
            },
            [](const fs::path& p) { return containerHolds(p, 1, 1); }};
}

FileKind packedContainerKind()
{
    return {"symbol container, packed", "Klanken.dat",
            [](const fs::path& p) {
                OwnedFile<TCompressedDB> h(p);
                h.owner.SetModified(true);
                ASSERT_TRUE(h.db.Save());
                ASSERT_TRUE(storeItem(h.db, p.parent_path(), 1, 1));
                ASSERT_TRUE(storeItem(h.db, p.parent_path(), 2, 2));
                ASSERT_TRUE(h.db.Save());
            },
            [](const fs::path& p) {
                OwnedFile<TCompressedDB> h(p);
                h.owner.SetNoWarnings(true);
                // The old file holds items under codes 1 and 2; the second is deleted so that
                // packing has something to remove. The item under code 1 must survive, packed or
                // not.
                if (!h.db.Open(true) || !h.db.DeleteSyn(2, 1))
                    return false;
                try {
                    // Packing is itself the save under test, so no Save() follows. An exception
                    // becomes false, as the caller learns of a failed save by the return value.
                    return h.db.Pack();
                } catch (const std::exception&) {
                    return false;
                }
            },
            [](const fs::path& p) { return containerHolds(p, 1, 1); }};
}

// --- tools and transfer ----------------------------------------------------

std::string speechFile(int round)
{
    // A header built from twelve zero bytes, followed by 1024 bytes that all have the value of the
    // round, so the two versions have different sound data.
    const std::uint8_t header[12] = {};
    const auto head = SpeechFileHeader('C', header, 1);
    return std::string(head.begin(), head.end()) + std::string(1024, static_cast<char>(round));
}

// Round 1 fills the table with 0xF1 and round 2 with 0xF2. Both have exactly kIrTable bytes, the
// size the reader tests for.
std::string irTable(int round) { return std::string(CTransfer::kIrTable, static_cast<char>(0xF0 + round)); }

}  // namespace

// Most kinds add to the old content: names, for example, get number 10 in round 1 and 20 in round
// 2, and the check asks for 10. Where the save replaces everything, as with the word list, the
// check accepts either version. A new kind must keep to one of these two ways.
std::vector<FileKind> libraryFileKinds()
{
    return {
        wordFormKind("word forms", kMainFileName, 0),
        wordFormKind("own word forms", kUserFileName, 1),
        symbolKind<CategoryFile>(
            "category file", "Alles.cat",
            [](CategoryFile& h, int round) {
                // The key is one character whose code is the round, '\x01' or '\x02'; the check
                // builds the same key. Round 1 thus stores "Eten" with 90001, and round 2 adds
                // "Drinken" with 90002.
                const CString key(static_cast<char>(round), 1);
                h.db->AddCategory(key, round == 1 ? "Eten" : "Drinken", false);
                h.db->AddCCToCategory(key, 90000 + round);
            },
            [](CategoryFile& h) {
                const TCategory* c = h.db->FindCategory(CString('\x01', 1));
                return c && c->HasCC(90001, false);
            }),
        symbolKind<DatabaseFile<TNamesDB>>(
            "names", "Namen.txt",
            [](DatabaseFile<TNamesDB>& h, int round) { h.db.SetName(10 * round, 1, round == 1 ? "hond" : "kat"); },
            [](DatabaseFile<TNamesDB>& h) { return h.db.HasCC(10) != 0; }),
        symbolKind<DatabaseFile<TTextDB>>(
            "texts", "Teksten.txt",
            [](DatabaseFile<TTextDB>& h, int round) { h.db.Add(10 * round, round == 1 ? "de hond" : "de kat"); },
            [](DatabaseFile<TTextDB>& h) { return h.db.HasCC(10) != 0; }),
        symbolKind<DialectFile>(
            "dialect file", "Dialect.dat",
            [](DialectFile& h, int round) {
                // The check reads entry 0 and expects 10, so the round 1 entry must still come
                // first after round 2 has added 20. It tests Count() before that, so an empty file
                // gives false.
                TDialectData e;
                e.CC = 10 * round;
                e.Kind = TDialectKind::Text;
                e.Text = round == 1 ? "gsm" : "mobieltje";
                h.db.AddEntry(e);
            },
            [](DialectFile& h) { return h.db.Count() >= 1 && h.db.Entry(0).CC == 10; }),
        symbolKind<DatabaseFile<TGlyphDB>>(
            "glyph file", "Gebaren.glf",
            [](DatabaseFile<TGlyphDB>& h, int round) {
                // Each round adds one glyph, with the round as its code and a single diagonal
                // line. The line moves into the glyph and the glyph into the database, which owns
                // both from then on.
                auto g = std::make_unique<TGlyph>();
                g->Code = static_cast<std::uint32_t>(round);
                g->RefPoint = {128, 128};
                auto line = std::make_unique<TLine>();
                line->Points = {{0, 0}, {255, 255}};
                g->Elements.push_back(std::move(line));
                h.db.Glyphs.Items.push_back(std::move(g));
            },
            [](DatabaseFile<TGlyphDB>& h) { return h.db.HasGlyph(1); }),
        symbolKind<OwnedFile<TCompositionDB>>(
            "composition file", "Samenstellingen.dat",
            [](OwnedFile<TCompositionDB>& h, int round) {
                auto c = std::make_unique<TComposition>();
                c->Id = round;
                h.db.Compositions.push_back(std::move(c));
                // Round 1 links 501 to composition 1, and the check expects that 1 back; round 2
                // links 502 to composition 2.
                h.db.AddRef(500 + round, round);
            },
            [](OwnedFile<TCompositionDB>& h) { return h.db.FindRef(501, 1) == 1; }),
        symbolKind<OwnedFile<TBlissStore>>(
            "Bliss element store", "Bliss.dat",
            [](OwnedFile<TBlissStore>& h, int round) { h.db.AddReference(500 + round, 20000 + round, false); },
            [](OwnedFile<TBlissStore>& h) {
                // Starts at 0, so a lookup that reports success without filling in the id still
                // fails the comparison with 20001.
                std::int32_t id = 0;
                return h.db.GetSymbolId(501, 1, id) && id == 20001;
            }),
        symbolKind<PictureListFile>(
            "picture list", "Plaatjes.txt",
            [](PictureListFile& h, int round) {
                // The picture is written before Insert, as the list accepts only files that exist.
                // Round 2 uses number 20, so the count for 10 stays at 1.
                const fs::path picture = h.pictures / ("p" + std::to_string(round) + ".bmp");
                writeBytes(picture, "plaatje");
                int syn = -1;
                ASSERT_GE(h.db->Insert(stored(picture), 10 * round, syn), 0);
            },
            [](PictureListFile& h) { return h.db->GetSynCount(10) == 1; }),
        containerKind(),
        packedContainerKind(),
        {"symbol-database settings", "Glarvin.ini",
         [](const fs::path& p) {
             TMemIniFile ini(stored(p));
             ini.WriteString("Algemeen", "Taal", "NL");
             ASSERT_TRUE(ini.UpdateFile().ok());
         },
         [](const fs::path& p) {
             // Opened on the old file and given a key in another section, so "Taal" is still "NL"
             // after the update.
             TMemIniFile ini(stored(p));
             ini.WriteString("Map", "Pad", "C:\\Glarvin");
             return ini.UpdateFile().ok();
         },
         [](const fs::path& p) { return TMemIniFile(stored(p)).ReadString("Algemeen", "Taal", "") == "NL"; }},
        {"infrared table read back", "voorbeeld.ir",
         [](const fs::path& p) {
             // The name is passed without ".ir", which SaveIrTable adds itself; the reader looks
             // at the full path.
             const std::string t = irTable(1);
             ASSERT_TRUE(CTransfer::SaveIrTable((p.parent_path() / "voorbeeld").string(),
                                                reinterpret_cast<const std::uint8_t*>(t.data())));
         },
         [](const fs::path& p) {
             const std::string t = irTable(2);
             return CTransfer::SaveIrTable((p.parent_path() / "voorbeeld").string(),
                                           reinterpret_cast<const std::uint8_t*>(t.data()));
         },
         // The transfer sends a table of exactly this size and refuses any other.
         [](const fs::path& p) { return fs::file_size(p) == CTransfer::kIrTable; }},
        {"word list", "Woorden.txt", [](const fs::path& p) { ASSERT_EQ(CFileWv::WriteWithBackup(stored(p), "hond\r\n"), 0); },
         [](const fs::path& p) { return CFileWv::WriteWithBackup(stored(p), "kat\r\nmuis\r\n") == 0; },
         [](const fs::path& p) {
             // The second save replaces the whole list, so the first line is "hond" from the old
             // version or "kat" from the new one.
             CFileWv list;
             CString first;
             return list.OpenRead(stored(p)) && list.ReadLine(first) && (first == "hond" || first == "kat");
         }},
        {"speech read from the device", "spraak.zavsp",
         [](const fs::path& p) {
             // StoreSpeech returns 0 on success; backedUp only receives its answer and is not
             // looked at.
             bool backedUp = false;
             ASSERT_EQ(CTramloMainDlg::StoreSpeech(p, speechFile(1), backedUp), 0u);
         },
         [](const fs::path& p) {
             bool backedUp = false;
             return CTramloMainDlg::StoreSpeech(p, speechFile(2), backedUp) == 0;
         },
         [](const fs::path& p) { return CZavFile().OpenHeadedFile(stored(p)); }},
    };
}
