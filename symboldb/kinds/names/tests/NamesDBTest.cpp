// The names vocabulary: its file in both layouts, name editing, merging and
// importing, and a database made by class name, edited, saved and reopened.

#include <gtest/gtest.h>
#include <zip.h>

#include "platform/base/MessageBox.h"
#include "symboldb/framework/DatabaseClasses.h"
#include "symboldb/framework/DatabaseHost.h"
#include "symboldb/framework/GlarvinIniFile.h"
#include "symboldb/framework/TextFile.h"
#include "symboldb/framework/tests/TestSupport.h"
#include "symboldb/kinds/names/NamesDB.h"

using namespace vesk;
using namespace vesk::glarvin;
using namespace vesk::glarvin::testing;

namespace {

// Puts each item on one line of text as CC/Syn/Name/Extra/Rest, closed by "|", in stored order, so
// a single string comparison checks sorting, numbering and column split together. An unused column
// still leaves its slash: a bare name shows as "10/1/hond//|".
std::string dump(const TNamesDB& db)
{
    std::string s;
    for (const TNameItem& i : db.Items())
        s += std::to_string(i.CC) + "/" + std::to_string(i.Syn) + "/" + i.Name.str() + "/" + i.Extra.str() + "/" +
             i.Rest.str() + "|";
    return s;
}

// Returns void because ASSERT_TRUE needs that. A failed read ends only this helper, and the
// calling test runs on with whatever was read.
template <class DB>
void readText(DB& db, const std::string& text)
{
    TTextFile f(text);
    ASSERT_TRUE(db.ReadNames(f));
}

// EXPECT_TRUE instead of ASSERT_TRUE, since the function returns a value. After a failed write the
// text so far is still returned and compared.
template <class DB>
std::string writeText(DB& db)
{
    TTextFile f;
    EXPECT_TRUE(db.WriteNames(f));
    return f.Content();
}

// A text-to-concept tree stream with the one word "ja" for concept 42, as the tree files hold it.
std::string treeWithJa()
{
    auto item = [](char c) { return std::string("\x06\x01", 2) + c; };
    const std::string nodeClass = "TT2CTreeNode";
    // The explicit counts keep the zero bytes, where a string built from the bare literal would
    // stop at the first one. The class name is preceded by its length in one byte, 12 for
    // "TT2CTreeNode".
    std::string s = std::string("\0\0\1\0\0\0\0\0", 8) + '\x06' + static_cast<char>(nodeClass.size()) + nodeClass +
                    std::string("\0\0\3\0\1\0\1\0", 8);
    // The entry is serialised by its own WriteTo, so only the nodes around it are spelled out by
    // hand. Code 42 is what the companion tree test looks up again under "ja".
    TT2CInfo e;
    e.Cc = 42;
    e.Syn = 1;
    e.AddRecord(TGrammaticalInfoRec{});
    s += item('j') + item('\x01') + item('a') + item('\x03') + std::string("\x02\x01", 2) + e.WriteTo();
    // One zero byte closes the stream. Appending the literal "\0" would add nothing, because it
    // counts as an empty C string.
    return s + std::string(1, '\0');
}

void writeZip(const std::filesystem::path& archive, const std::string& member)
{
    int error = 0;
    // ZIP_TRUNCATE drops an existing archive, so a second call for the same path replaces the tree
    // instead of adding to it.
    zip_t* z = zip_open(archive.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(z, nullptr);
    // The last argument 0 leaves the buffer with the caller. libzip reads it no earlier than
    // zip_close, so member must stay alive until then; a temporary passed by the caller does, as
    // it lives to the end of the call.
    zip_source_t* src = zip_source_buffer(z, member.data(), member.size(), 0);
    ASSERT_GE(zip_file_add(z, "Tree.dat", src, ZIP_FL_OVERWRITE), 0);
    ASSERT_EQ(zip_close(z), 0);
}

}  // namespace

TEST(NamesDBTest, ReadsBothLayoutsAndTheirEdgeCases)
{
    struct Case {
        const char* name;
        const char* text;
        bool numbered;
        const char* items;
        const char* header;
    };
    // The first line with a code settles the layout: code, number and name make it numbered, so
    // "7<TAB>3" without a name is plain and "3" becomes the name. Plain synonyms count on per code
    // over the whole file, which gives "reu" number 2 although "kat" stands between. Numbered
    // files keep their own numbers, gaps included: once the lines with -2 and with an empty name
    // are skipped, "kar" is still synonym 3.
    const Case cases[] = {
        {"numbered by first data line", "10\t2\thond\r\n", true, "10/2/hond//|", ""},
        {"plain list of two", "10\thond, reu\r\n", false, "10/1/hond//|10/2/reu//|", ""},
        {"a lone comma among names", "10\ta,,,b\r\n", false, "10/1/a//|10/2/,//|10/3/b//|", ""},
        {"names spread over lines", "10\thond\r\n5\tkat\r\n10\treu\r\n", false, "5/1/kat//|10/1/hond//|10/2/reu//|", ""},
        {"first comment is the header", "; kop\r\n; tweede\r\n\r\n  10\thond  \r\n", false, "10/1/hond//|", "; kop"},
        {"lines without a code skipped", "x\thond\r\n10\tkat\r\nabc\r\n", false, "10/1/kat//|", ""},
        {"numbered keeps the rest verbatim", "7\t1\tboom\tgroot\thout\r\n", true, "7/1/boom//groot\thout|", ""},
        {"a digit without a name is plain", "7\t3\r\n", false, "7/1/3//|", ""},
        {"a lone CR ends a line", "10\thond\r10\treu,kat\r\r10\tx\f\v,y\r\n", false,
         "10/1/hond//|10/2/reu//|10/3/kat//|10/4/x//|10/5/y//|", ""},
        {"a lone LF ends a line", "10\t1\thond\n11\t1\tkat", true, "10/1/hond//|11/1/kat//|", ""},
        {"numbered lines that are not numbered skipped", "7\t1\tboom\r\n7\t-2\tstruik\r\n7\t2\t\t\r\n7\t3\tkar\r\n", true,
         "7/1/boom//|7/3/kar//|", ""},
    };
    for (const auto& c : cases) {
        TNamesDB db;
        readText(db, c.text);
        EXPECT_EQ(db.Numbered, c.numbered) << c.name;
        EXPECT_EQ(dump(db), c.items) << c.name;
        EXPECT_EQ(db.Header, c.header) << c.name;
    }
}

TEST(NamesDBTest, WritesWhatReadsBackTheSame)
{
    struct Case {
        const char* name;
        const char* in;
        const char* out;
    };
    // In the first case "hond, reu" is split over two lines, only the first comment survives as
    // the header, and ",," is read as the single name ",", which is written back as one comma.
    const Case cases[] = {
        {"plain: one name per line", "; kop\r\n; weg\r\n10\thond, reu\r\n10\t,,\r\n", "; kop\r\n10\thond\r\n10\treu\r\n10\t,\r\n"},
        {"numbered with a rest", "7\t1\tboom\tgroot\r\n7\t2\tstruik\r\n", "7\t1\tboom\tgroot\r\n7\t2\tstruik\r\n"},
    };
    for (const auto& c : cases) {
        TNamesDB db;
        readText(db, c.in);
        const std::string written = writeText(db);
        EXPECT_EQ(written, c.out) << c.name;
        // The written text goes into a fresh database, so equal dumps show that nothing was lost,
        // even where the text itself differs from the input.
        TNamesDB again;
        readText(again, written);
        EXPECT_EQ(dump(again), dump(db)) << c.name;
    }
}

TEST(NamesDBTest, ANameWithNothingInItIsNotWrittenSoTheFileKeepsItsLayout)
{
    // An empty name of a lower code would head the file and make it read as a plain list.
    auto check = [](auto& db, auto& again) {
        readText(db, "10\t1\thond\r\n");
        // An empty text is accepted and does create an item in memory; only the writer leaves it
        // out. Code 5 is chosen because it sorts before 10.
        ASSERT_TRUE(db.SetName(5, 1, ""));
        const std::string written = writeText(db);
        readText(again, written);
        EXPECT_TRUE(again.Numbered) << written;
        EXPECT_EQ(dump(again), "10/1/hond//|") << written;
    };
    // Both classes go through the same check because TNamesDBEx has its own WriteNames, so a rule
    // kept by the base writer says nothing about the extended one.
    TNamesDB names, namesAgain;
    check(names, namesAgain);
    TNamesDBEx extended, extendedAgain;
    check(extended, extendedAgain);
}

TEST(NamesDBTest, APlainNameWithATabIsWrittenWholeInTheNumberedLayout)
{
    auto check = [](auto& db, auto& again) {
        // The file is plain, so the TAB belongs to the name and does not start a column. GetName
        // shows it as "; ", giving "hond; dier".
        readText(db, "10\thond\tdier\r\n");
        ASSERT_TRUE(db.SetName(11, 1, "Brood; om te eten"));  // a description: the file becomes numbered
        readText(again, writeText(db));
        CString before, after;
        ASSERT_TRUE(db.GetName(10, 1, before));
        ASSERT_TRUE(again.GetName(10, 1, after));
        EXPECT_EQ(after, before);
        // The comparison with before would also pass if both sides were wrong in the same way, so
        // the exact text is checked too.
        EXPECT_EQ(after, "hond; dier");
        EXPECT_EQ(writeText(again), writeText(db));
    };
    TNamesDB names, namesAgain;
    check(names, namesAgain);
    TNamesDBEx extended, extendedAgain;
    check(extended, extendedAgain);

    // Written plain, "3<TAB>0<TAB>bol" would head the file and read as synonym 0 of a numbered file.
    TNamesDB plain;
    // The line for code 10 comes first and makes the file plain, so "0<TAB>bol" is one name of
    // code 3. Sorting then moves code 3 to the top, and the writer must turn to the numbered
    // layout, with the name as "0; bol" under synonym 1.
    readText(plain, "10\thond\r\n3\t0\tbol\r\n");
    EXPECT_EQ(writeText(plain), "3\t1\t0; bol\r\n10\t1\thond\r\n");
}

TEST(NamesDBTest, PlainFileKeepsDescriptionsAndCommasBySwitchingToNumbered)
{
    TNamesDB db;
    readText(db, "10\thond\r\n");
    ASSERT_TRUE(db.SetName(10, 2, "Brood; om te eten"));
    // In a plain file this line would read back as two names, "ja" and "nee". The count of 1 for
    // code 11 at the end shows that it stayed whole.
    ASSERT_TRUE(db.SetName(11, 1, "ja, nee"));  // one name with a comma in it
    const std::string written = writeText(db);
    TNamesDB again;
    readText(again, written);
    EXPECT_EQ(dump(again), dump(db));
    CString d;
    EXPECT_TRUE(again.GetDescription(10, 2, d));
    EXPECT_EQ(d, "om te eten");
    EXPECT_EQ(again.HasCC(11), 1);
}

TEST(NamesDBTest, NameEditing)
{
    TNamesDB db;
    readText(db, "10\ta, b\r\n20\tc\r\n");
    CString s;
    EXPECT_TRUE(db.GetName(10, 0, s));
    EXPECT_EQ(s, "a, b");
    EXPECT_TRUE(db.GetName(10, 2, s));
    EXPECT_EQ(s, "b");
    // A failed lookup also clears the output: s still held "b" from the call before.
    EXPECT_FALSE(db.GetName(10, 3, s));
    EXPECT_EQ(s, "");

    // A word and "; " and a second text: the second text is the description.
    ASSERT_TRUE(db.SetName(20, 1, "kat; een huisdier"));
    EXPECT_TRUE(db.GetDescription(20, 1, s));
    EXPECT_EQ(s, "een huisdier");
    EXPECT_TRUE(db.GetName(20, 1, s));
    EXPECT_EQ(s, "kat");

    // Inserting at a taken number moves the later names up instead of doubling the number.
    ASSERT_TRUE(db.Insert(10, 1, "nul"));
    EXPECT_EQ(dump(db), "10/1/nul//|10/2/a//|10/3/b//|20/1/kat//een huisdier|");
    // Code 10 has three names here, so 4, directly behind the last, is the highest number Insert
    // accepts; 5 would leave a gap.
    EXPECT_FALSE(db.Insert(10, 5, "te ver"));
    EXPECT_TRUE(db.Insert(10, 4, "d"));
    EXPECT_EQ(db.HasCC(10), 4);

    // Deleting closes the gap: "b" goes from 3 to 2 and "d" from 4 to 3.
    ASSERT_TRUE(db.DeleteName(10, 2));
    EXPECT_EQ(dump(db), "10/1/nul//|10/2/b//|10/3/d//|20/1/kat//een huisdier|");
    EXPECT_FALSE(db.DeleteName(10, 9));

    // Syn 0 replaces the list.
    ASSERT_TRUE(db.SetName(10, 0, "x, y"));
    EXPECT_EQ(db.HasCC(10), 2);

    // One name moves to the end of another code; all names move behind the target's own.
    EXPECT_EQ(db.ChangeCC(10, 1, 20), 2);
    EXPECT_EQ(dump(db), "10/1/y//|20/1/kat//een huisdier|20/2/x//|");
    EXPECT_EQ(db.ChangeCC(20, 0, 30), 2);
    EXPECT_EQ(db.ChangeCC(99, 0, 30), -1);
    EXPECT_EQ(db.ChangeCC(30, 1, 30), -1);
    EXPECT_EQ(dump(db), "10/1/y//|30/1/kat//een huisdier|30/2/x//|");

    // Line breaks in a name would split its line on save.
    ASSERT_TRUE(db.SetName(40, 1, "twee\r\nregels"));
    EXPECT_TRUE(db.GetName(40, 1, s));
    // CR and LF are each replaced by a space, hence two spaces.
    EXPECT_EQ(s, "twee  regels");

    TIntegerList codes;
    db.GetCCList(codes);
    // A code is listed once however many names it has: 30 has two and still counts as one of 10,
    // 30 and 40.
    ASSERT_EQ(codes.Count(), 3);
    EXPECT_EQ(codes.Get(0), 10);
    EXPECT_EQ(codes.Get(2), 40);
    EXPECT_TRUE(db.DeleteName(30, -1));
    EXPECT_EQ(db.HasCC(30), 0);
}

TEST(NamesDBTest, PrivateCodesAreWrittenOnlyWhenKept)
{
    TNamesDB db;
    readText(db, "10\ta\r\n86400\teigen\r\n");
    EXPECT_EQ(writeText(db), "10\ta\r\n");
    // The private code was read and stayed in memory; only the writer left it out, so setting the
    // flag brings it back without another read.
    db.KeepPrivateCodes = true;
    EXPECT_EQ(writeText(db), "10\ta\r\n86400\teigen\r\n");
}

TEST(NamesDBTest, ExtendedNamesCarryAnExtraColumn)
{
    TNamesDBEx db;
    readText(db, "5\t1\tfiets\tfiets\\plaatjes\\fiets.bmp\tvervoer\r\n5\t3\tkar\t\r\n");
    EXPECT_EQ(dump(db), "5/1/fiets/fiets\\plaatjes\\fiets.bmp/vervoer|5/3/kar//|");
    // Ex locates by number: position 2 holds synonym 3.
    CString s;
    EXPECT_FALSE(db.GetName(5, 2, s));
    EXPECT_TRUE(db.GetName(5, 3, s));
    EXPECT_TRUE(db.GetExtra(5, 1, false, s));
    EXPECT_EQ(s, "fiets\\plaatjes\\fiets.bmp");
    // The writer leaves out the name that heads the extra; expanding puts it back.
    EXPECT_EQ(writeText(db), "5\t1\tfiets\t\\plaatjes\\fiets.bmp\tvervoer\r\n5\t3\tkar\t\r\n");
    TNamesDBEx again;
    readText(again, writeText(db));
    // The stored extra starts at the backslash, so expanding puts "fiets" in front of it. The
    // stored value itself stays short, as the dump below shows.
    EXPECT_TRUE(again.GetExtra(5, 1, true, s));
    EXPECT_EQ(s, "fiets\\plaatjes\\fiets.bmp");
    EXPECT_TRUE(again.SetExtra(5, 3, "wagen"));
    // An extra can only be set on a name that exists; code 6 has none yet.
    EXPECT_FALSE(again.SetExtra(6, 1, "x"));
    // In the extended class the first "; " starts the extra and the second the description, so the
    // text fills all three fields.
    ASSERT_TRUE(again.SetName(6, 1, "boot; water; zee"));
    EXPECT_EQ(dump(again), "5/1/fiets/\\plaatjes\\fiets.bmp/vervoer|5/3/kar/wagen/|6/1/boot/water/zee|");
}

TEST(NamesDBTest, MergeAndImportAddBehindTheOwnNames)
{
    ScratchFolder dir;
    writeFile(dir / "import.txt", "10\t1\tb\tbeschrijving\r\n20\t1\tc\r\n");
    TNamesDB db;
    readText(db, "10\ta\r\n");
    // Merging is off by default, and the import is refused even though the file exists.
    EXPECT_FALSE(db.ImportFile(dir.stored("import.txt")));  // merging is not allowed
    db.MergeAllowed = true;
    EXPECT_FALSE(db.ImportFile(dir.stored("weg.txt")));
    ASSERT_TRUE(db.ImportFile(dir.stored("import.txt")));
    // The imported "b" was synonym 1 in its own file and becomes 2 behind "a", with its
    // description. Code 20 is new here, so "c" keeps number 1.
    EXPECT_EQ(dump(db), "10/1/a//|10/2/b//beschrijving|20/1/c//|");
    EXPECT_TRUE(db.Modified());
}

namespace {

// A manager that holds one other names database, and counts what was opened and given back.
class OneDatabaseManager : public IDatabaseManager {
public:
    // The manager keeps ownership and hands out a pointer to its own member; the borrower gives it
    // back through CloseDatabase and must not delete it.
    TDatabase* OpenDatabase(std::int32_t id, std::uint8_t) override
    {
        if (id != 7)
            return nullptr;
        ++opened;
        return &other;
    }
    // The comparison adds 1 for id 7 and 0 for any other id.
    void CloseDatabase(std::int32_t id) override { closed += id == 7; }
    void KeepOpen(std::int32_t) override {}
    bool HasRecord(std::int32_t, bool&) const override { return false; }
    bool StrictNames() const override { return false; }
    TDatabase* NamesDatabase() override { return nullptr; }
    TNamesDB other;
    int opened = 0;
    int closed = 0;
};

}  // namespace

TEST(NamesDBTest, ImportDatabaseMergesAnotherDatabaseByItsId)
{
    OneDatabaseManager manager;
    readText(manager.other, "10\tb\r\n30\tz\r\n");
    IDatabaseManager* previous = DatabaseManager();
    SetDatabaseManager(&manager);
    TNamesDB db;
    readText(db, "10\ta\r\n");
    db.MergeAllowed = true;
    ASSERT_TRUE(db.ImportDatabase(7));
    EXPECT_EQ(dump(db), "10/1/a//|10/2/b//|30/1/z//|");
    EXPECT_EQ(manager.opened, 1);
    EXPECT_EQ(manager.closed, 1) << "given back after the merge";
    EXPECT_FALSE(db.ImportDatabase(8)) << "a database that does not open";
    db.MergeAllowed = false;
    EXPECT_FALSE(db.ImportDatabase(7)) << "merging is not allowed";
    // The refused import also opened database 7 and gave it back, which makes two. The failed id 8
    // adds nothing.
    EXPECT_EQ(manager.closed, 2);
    SetDatabaseManager(previous);
}

TEST(NamesDBTest, MadeByClassNameEditedSavedAndReopened)
{
    ScriptedMessageBoxes boxes;
    ScratchFolder dir;
    // The ini file names the class as text, so the kinds must be registered before
    // CreateDatabaseFromIni can make one.
    RegisterNamesDB();
    writeFile(dir / "Namen.txt", "; namen\r\n10\thond\r\n");
    writeFile(dir / "Glarvin.ini", "[Namen]\r\nClass=TConceptDB\r\nID=3\r\nDBFileName=" + dir.stored("Namen.txt").str() +
                                       "\r\n");
    TGlarvinIniFile ini(dir.stored("Glarvin.ini"));
    {
        std::unique_ptr<TDatabase> db;
        ASSERT_TRUE(CreateDatabaseFromIni(ini, "Namen", db, omReadForEdit));
        // The ini file asks for "TConceptDB", and the cast shows that this name yields a TNamesDB
        // as well.
        auto* names = dynamic_cast<TNamesDB*>(db.get());
        ASSERT_NE(names, nullptr);
        EXPECT_EQ(FamilyOf(names), vfNames);
        EXPECT_EQ(names->ID, 3);
        ASSERT_TRUE(names->SetName(10, 2, "reu"));
        ASSERT_TRUE(names->Save());
        names->Unlock();
    }
    // The new name has no description or comma, so the file stays plain and "reu" gets a line of
    // its own; the header comment is kept.
    EXPECT_EQ(readFile(dir / "Namen.txt"), "; namen\r\n10\thond\r\n10\treu\r\n");
    std::unique_ptr<TDatabase> db;
    ASSERT_TRUE(CreateDatabaseFromIni(ini, "Namen", db, omRead));
    CString s;
    EXPECT_TRUE(static_cast<TNamesDB&>(*db).GetName(10, 0, s));
    EXPECT_EQ(s, "hond, reu");
}

// A name never holds a line break: a lone CR ends the line whichever layout the
// file has, and what was read saves and reopens unchanged.
TEST(NamesDBTest, ALoneCarriageReturnEndsTheLineInBothLayoutsAndSurvivesASave)
{
    ScriptedMessageBoxes boxes;
    ScratchFolder dir;
    RegisterNamesDB();
    const struct {
        const char* layout;
        const char* text;
    } cases[] = {
        {"plain", "10\thond\r11\tkat\rmuis\r\n"},
        {"numbered", "10\t1\thond\r11\t1\tkat\rmuis\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.layout);
        writeFile(dir / "Namen.Names", c.text);
        writeFile(dir / "Glarvin.ini", "[Namen]\r\nClass=TNamesDB\r\nID=3\r\nDBFileName=" +
                                           dir.stored("Namen.Names").str() + "\r\n");
        TGlarvinIniFile ini(dir.stored("Glarvin.ini"));
        // Opens the database from the ini file, reports the name count and first name of codes 10
        // and 11, and on request saves it. The first call saves, the second only reads what the
        // first one wrote.
        auto names = [&](bool save) {
            std::unique_ptr<TDatabase> db;
            if (!CreateDatabaseFromIni(ini, "Namen", db, save ? omReadForEdit : omRead))
                return std::string("not opened");
            auto& vocabulary = static_cast<TNamesDB&>(*db);
            std::string s;
            for (int cc : {10, 11}) {
                CString name;
                s += std::to_string(vocabulary.HasCC(cc)) + ":" +
                     (vocabulary.GetName(cc, 1, name) ? name.str() : std::string("-")) + ";";
            }
            if (save) {
                // Nothing was edited, so the database is marked as changed by hand before saving.
                vocabulary.SetModified(true);
                EXPECT_TRUE(vocabulary.Save());
                vocabulary.Unlock();
            }
            return s;
        };
        // The lone CR cuts "muis" off from "kat". What remains is a line without a code, which is
        // skipped, so code 11 has one name in both layouts.
        EXPECT_EQ(names(true), "1:hond;1:kat;");
        const std::string saved = readFile(dir / "Namen.Names");
        // Each CR is taken with the character after it. At the very end of the file substr returns
        // the CR alone, so a lone CR there fails too.
        for (std::size_t at = saved.find('\r'); at != std::string::npos; at = saved.find('\r', at + 1))
            EXPECT_EQ(saved.substr(at, 2), "\r\n") << "a lone CR written at " << at;
        EXPECT_EQ(names(false), "1:hond;1:kat;") << readFile(dir / "Namen.Names");
    }
}

TEST(NamesDBTest, ExtendedNamesLoadTheirCompanionTree)
{
    ScriptedMessageBoxes boxes;
    ScratchFolder dir;
    writeFile(dir / "Namen.txt", "42\t1\tja\tx\r\n");
    // The archive must exist before SetFileName, which derives "Namen_T2C.dat" from "Namen.txt"
    // but leaves T2CFileName empty when there is no such file.
    writeZip(dir / "Namen_T2C.dat", treeWithJa());
    {
        TNamesDBEx db;
        db.SetFileName(dir.stored("Namen.txt"));
        EXPECT_EQ(db.T2CFileName, dir.stored("Namen_T2C.dat"));
        ASSERT_TRUE(db.Open(omRead));
        ASSERT_NE(db.TextToConceptTree(), nullptr);
        auto* ja = static_cast<TT2CTreeNode*>(db.TextToConceptTree()->FindWord("ja"));
        ASSERT_NE(ja, nullptr);
        EXPECT_EQ(ja->Entries[0]->Cc, 42);
    }
    // A broken tree costs the tree, not the names.
    writeZip(dir / "Namen_T2C.dat", "geen boom");
    TNamesDBEx db;
    db.SetFileName(dir.stored("Namen.txt"));
    ASSERT_TRUE(db.Open(omRead));
    EXPECT_EQ(db.TextToConceptTree(), nullptr);
    EXPECT_EQ(db.HasCC(42), 1);
    // Without a companion file there is no tree.
    TNamesDBEx alone;
    writeFile(dir / "Ander.txt", "1\t1\ta\t\r\n");
    alone.SetFileName(dir.stored("Ander.txt"));
    EXPECT_TRUE(alone.T2CFileName.IsEmpty());
    ASSERT_TRUE(alone.Open(omRead));
    EXPECT_EQ(alone.TextToConceptTree(), nullptr);
}
