// The Bliss vocabulary inside the database manager: the words of the user's
// own Bliss symbols join the concept names and the word index, and their
// category "eigen symbolen" joins the category tree.

#include <gtest/gtest.h>
#include <zip.h>

#include <fstream>

#include "platform/base/MessageBox.h"
#include "platform/settings/IniFile.h"
#include "platform/settings/RegKey.h"
#include "platform/settings/SettingsPaths.h"
#include "samples/bliss/BlissWriter.h"
#include "symboldb/framework/DBManager.h"
#include "symboldb/framework/DatabaseClasses.h"
#include "symboldb/framework/T2CTree.h"
#include "symboldb/framework/tests/TestSupport.h"
#include "symboldb/kinds/blissvocab/BlissDB.h"
#include "symboldb/kinds/names/NamesDB.h"

using namespace vesk;
using namespace vesk::glarvin;
using bliss_writer::Element;
using vesk::glarvin::testing::writeBytes;

namespace {

// Standard symbols 1..5 and own symbols 20001..20003.
void writeBlissData(const std::filesystem::path& folder)
{
    // One and the same element serves for the drawings, because the tests look at words and codes
    // and not at shapes.
    const Element line{4, 0, 0, 256, 0, 0, 128, 0, 0};
    // Room for five standard and three own symbols. Of the standard ones just number 1 is filled,
    // so numbers 2 to 5 stay without a word.
    bliss_writer::SetBuilder b(5, 3);
    b.AddSymbol(1, "huis", {line});
    b.AddSymbol(20001, "mijn fiets", {line});
    b.AddSymbol(20002, "oma", {line});
    b.AddSymbol(20003, "opa", {line});
    const auto f = b.Build();
    writeBytes(folder / "BLISS.TBL", f.tbl);
    writeBytes(folder / "BLISS.SYM", f.sym);
    writeBytes(folder / "BLISS.WRD", f.wrd);
    std::ofstream(folder / "BLISS.FNT") << "#65;L0,0,32,128\n";
}

// A text-to-concept archive for the language's names with the one word "ja": a language
// with such a tree is what makes the manager build its own word index.
void writeTree(const std::filesystem::path& archive)
{
    // Has the shape the class name gets below: the byte 6, a length byte, then the characters.
    // Here the length is 1.
    auto item = [](char c) { return std::string("\x06\x01", 2) + c; };
    const std::string nodeClass = "TT2CTreeNode";
    // The lengths are passed explicitly because these literals hold zero bytes. Without the 8, the
    // string would end at its first zero and come out empty.
    std::string tree = std::string("\0\0\1\0\0\0\0\0", 8) + '\x06' + static_cast<char>(nodeClass.size()) + nodeClass +
                       std::string("\0\0\3\0\1\0\1\0", 8);
    TT2CInfo e;
    e.Cc = 42;
    e.Syn = 1;
    e.AddRecord(TGrammaticalInfoRec{});
    // The word is spelled letter by letter, j and then a. The entry's bytes come from TT2CInfo
    // itself, so the test does not repeat their layout.
    tree += item('j') + item('\x01') + item('a') + item('\x03') + std::string("\x02\x01", 2) + e.WriteTo();
    // Appending the literal "\0" would add nothing, hence the count and character form.
    tree += std::string(1, '\0');
    int error = 0;
    zip_t* z = zip_open(archive.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    // A fatal assertion leaves just this function. start() would go on without the archive, but
    // the test already counts as failed.
    ASSERT_NE(z, nullptr);
    // The last argument 0 leaves the memory with the caller, so tree has to live until zip_close,
    // which is what reads it and writes the archive.
    zip_source_t* src = zip_source_buffer(z, tree.data(), tree.size(), 0);
    ASSERT_GE(zip_file_add(z, "Tree.dat", src, ZIP_FL_OVERWRITE), 0);
    ASSERT_EQ(zip_close(z), 0);
}

// SetUp prepares the process-wide settings, languages and database classes, and start() then
// writes the library and builds the manager. A test has to call start() before it uses manager.
class BlissManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The result is dropped on purpose, since there may be no key left over to delete.
        RegKey::DeleteTree(RegRoot::CurrentUser, "SOFTWARE\\Tolvanic").ok();
        ASSERT_TRUE(RegKey::Create(RegRoot::CurrentUser, "SOFTWARE\\Tolvanic\\Glarvin")
                        ->SetString("BasePath", dir.stored("") + "/").ok());
        // Process-wide, so TearDown empties it again. 0x0413 is 1043, the ID that start() gives
        // the Nederlands section.
        LibraryLanguages() = {0x0413, 0x13, 0x13};
        std::filesystem::create_directories(dir / "Bliss");
        writeBlissData(dir / "Bliss");
        ASSERT_TRUE(IniFile(WinIni()).WriteString("BLISS", "BLISSPATH", ToStoredPath(dir / "Bliss")).ok());
        // Comes after the files are written and their folder is entered in the settings, so that
        // the reload finds both.
        ASSERT_TRUE(ReloadGlarvinBlissData());
        // The class registry outlives a test, so it is emptied before it is filled. The names
        // registered here are what the Class keys in Glarvin.ini refer to.
        ClearDatabaseClasses();
        RegisterDatabaseClasses();
        RegisterNamesDB();
        RegisterBlissDB();
    }
    void TearDown() override
    {
        // The manager goes first, while the classes and settings it was built with still exist.
        manager.reset();
        ClearDatabaseClasses();
        IniFile(WinIni()).WriteString("BLISS", "BLISSPATH", "").ok();
        RegKey::DeleteTree(RegRoot::CurrentUser, "SOFTWARE\\Tolvanic").ok();
        LibraryLanguages() = {};
    }

    void start()
    {
        using vesk::glarvin::testing::writeFile;
        // Code 10 is "hond" in both names files, so a test can see that merging leaves existing
        // names alone.
        writeFile(dir / "namen.txt", "10\thond\r\n");
        writeFile(dir / "nederlands.txt", "10\thond\r\n");
        writeTree(dir / "nederlands_T2C.dat");
        writeFile(dir / "cats.dat", "");
        // Category 1 holds concept 10. The tests look it up by the single byte 1, not by the
        // digit.
        writeFile(dir / "cats.cat", "0=Alles\r\n1=Dieren\r\n\t10\r\n");
        // Count has to agree with the keys DB0 to DB3. The ID of the Bliss section is the number
        // by which the tests open that database.
        writeFile(dir / "Glarvin.ini",
                  "[Databases]\r\nCount=4\r\nDB0=Namen\r\nDB1=Nederlands\r\nDB2=Categorieen\r\nDB3=Bliss\r\n"
                  "[Namen]\r\nClass=TNamesDB\r\nID=1998102801\r\nDBFileName=namen.txt\r\n"
                  "[Nederlands]\r\nClass=TNamesDBEx\r\nID=1043\r\nDBFileName=nederlands.txt\r\n"
                  "[Categorieen]\r\nClass=TCategoryDB\r\nID=1998121101\r\nDBFileName=cats.dat\r\n"
                  "[Bliss]\r\nClass=TBlissDB\r\nID=1998102802\r\nPath=Bliss\r\n");
        ini = std::make_unique<TGlarvinIniFile>(dir.stored("Glarvin.ini"));
        manager = std::make_unique<TDBManager>(*ini);
        // The last argument asks for the Bliss words to be merged. The second test repeats the
        // call with false.
        manager->Initialize("", 0, true);
    }

    // Members are destroyed in reverse order: the manager before the ini file it was given, and
    // the folder last.
    vesk::glarvin::testing::ScratchFolder dir;
    ScriptedMessageBoxes boxes;
    std::unique_ptr<TGlarvinIniFile> ini;
    std::unique_ptr<TDBManager> manager;
};

}  // namespace

TEST_F(BlissManagerTest, OwnBlissWordsReachTheNamesAndTheirCategoryTheTree)
{
    start();
    // Shows that the Bliss database can be opened. It is closed again before the checks, so the
    // merged words have to be there without it being open.
    ASSERT_NE(manager->OpenDatabase(kBlissDatabaseId, omRead), nullptr);
    manager->CloseDatabase(kBlissDatabaseId);
    TDatabase* names = manager->NamesDatabase();
    ASSERT_NE(names, nullptr);

    // Every valid number from 20000 on has the code number + 86400 and its word as its name.
    const struct {
        int number;
        const char* word;
    } own[] = {{20001, "mijn fiets"}, {20002, "oma"}, {20003, "opa"}};
    // For the first symbol the code is 86400 + 20001 = 106401.
    for (const auto& o : own) {
        CString text;
        EXPECT_TRUE(manager->ConceptText(names, nullptr, 86400 + o.number, 1, text)) << o.number;
        EXPECT_EQ(text, o.word) << o.number;
    }
    CString dog;
    EXPECT_TRUE(manager->ConceptText(names, nullptr, 10, 1, dog));
    EXPECT_EQ(dog, "hond") << "the names of the names database stay";

    // The word index finds the own words under the Bliss database.
    for (const auto& o : own) {
        auto* node = static_cast<TT2CTreeNode*>(manager->TextIndex().FindWord(o.word));
        ASSERT_NE(node, nullptr) << o.word;
        // Exactly one entry also shows that a word was not added twice. The assertion guards the
        // Entries[0] below.
        ASSERT_EQ(node->Entries.size(), 1u) << o.word;
        EXPECT_EQ(node->Entries[0]->Cc, 86400 + o.number);
        EXPECT_EQ(node->Entries[0]->Syn, 1);
        EXPECT_EQ(node->Entries[0]->Source, kBlissDatabaseId);
    }

    // The category tree has "eigen symbolen" (key 255) beside its own categories, with the valid numbers' codes.
    TCategoryDB* categories = manager->CategoryDB();
    ASSERT_NE(categories, nullptr);
    ASSERT_NE(categories->FindCategory("\x01"), nullptr);
    TCategory* mine = categories->FindCategory("\xFF");
    ASSERT_NE(mine, nullptr);
    EXPECT_EQ(mine->GetDisplayName(), "eigen symbolen");
    EXPECT_TRUE(mine->Merged) << "merged data is not written to the category file";
    ASSERT_EQ(mine->CCCount(), 3);
    // The codes are expected in the order of the symbol numbers: 106401, 106402, 106403.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(mine->GetCC(i), 86400 + 20001 + i);
    EXPECT_FALSE(categories->Modified()) << "the merge is not taken for an edit";
}

TEST_F(BlissManagerTest, WithoutMergingTheBlissWordsStayOut)
{
    start();
    // start() has already merged once, so this also checks that initialising again drops what was
    // merged before.
    manager->Initialize("", 0, false);
    CString text;
    // The answer is not checked, because either outcome is fine as long as the Bliss word does not
    // come back.
    manager->ConceptText(manager->NamesDatabase(), nullptr, 86400 + 20001, 1, text);
    EXPECT_NE(text, "mijn fiets");
    EXPECT_EQ(manager->CategoryDB()->FindCategory("\xFF"), nullptr);

    // A caller working on the Bliss database itself does not get its words merged either.
    manager->Initialize("Bliss", kBlissDatabaseId, true);
    EXPECT_EQ(manager->CategoryDB()->FindCategory("\xFF"), nullptr);
}
