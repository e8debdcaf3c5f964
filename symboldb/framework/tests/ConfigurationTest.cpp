// The configuration file's folder and name rules, the registry of database
// kinds with its factory, and the database and vocabulary base classes.

#include <gtest/gtest.h>

#include "platform/base/Folders.h"
#include "platform/base/MessageBox.h"
#include "platform/base/Paths.h"
#include "platform/components/Registry.h"
#include "platform/settings/RegKey.h"
#include "symboldb/framework/CompressedDB.h"
#include "symboldb/framework/Database.h"
#include "symboldb/framework/DatabaseClasses.h"
#include "symboldb/framework/DatabaseHost.h"
#include "symboldb/framework/GlarvinIniFile.h"
#include "TestSupport.h"

using namespace vesk;
using namespace vesk::glarvin;
using namespace vesk::glarvin::testing;

namespace {

// A vocabulary on a container, as the picture kinds are.
class TTestVocabulary : public TVocabulary {
public:
    // Imports nothing; it keeps the file names so that a test can see what was asked for and how
    // often.
    bool ImportFile(const CString& fileName) override
    {
        imported.push_back(fileName);
        return true;
    }
    std::vector<CString> imported;
    bool GetData(std::int32_t, int, TListObject*& data) override
    {
        data = nullptr;
        return false;
    }
    bool ReleaseData(TListObject*) override { return true; }
    // The class name under which the factory made this object. All registered kinds share this one
    // C++ class, so only this field tells them apart.
    CString madeAs;
};

// The object is both the database and the owner its container refers to, so it must exist before
// the container is made. The container then goes to CreateFromIni together with the section to
// read.
std::unique_ptr<TDatabase> makeTest(TGlarvinIniFile& ini, const CString& section, const char* as)
{
    auto db = std::make_unique<TTestVocabulary>();
    db->madeAs = as;
    auto* raw = db.get();
    db->CreateFromIni(&ini, section, std::make_unique<TCompressedDB>(*raw));
    return db;
}

// A manager that knows a few records and hands out one base database.
class FakeManager : public IDatabaseManager {
public:
    // Notes every request, also one it cannot meet, and gives the base only for its own id. The
    // pointer is not owned: the test keeps the database alive.
    TDatabase* OpenDatabase(std::int32_t id, std::uint8_t) override
    {
        opened.push_back(id);
        return id == baseId ? base : nullptr;
    }
    void KeepOpen(std::int32_t id) override { kept.push_back(id); }
    bool HasRecord(std::int32_t id, bool& isPrivate) const override
    {
        // Set on every call, also for an id that is not known, so the caller never reads an old
        // value.
        isPrivate = id == privateId;
        return id == publicId || id == privateId;
    }
    bool StrictNames() const override { return strict; }
    TDatabase* NamesDatabase() override { return names; }
    bool strict = false;
    TDatabase* names = nullptr;

    // With -1 no record is known as public or private until a test fills these in.
    std::int32_t baseId = 0, publicId = -1, privateId = -1;
    TDatabase* base = nullptr;
    std::vector<std::int32_t> opened, kept;
};

// Both roots are emptied because the configuration reads settings from either; a value left by one
// test would change the folders found in the next. The results are not checked.
void clearRegistry()
{
    RegKey::DeleteTree(RegRoot::CurrentUser, "SOFTWARE\\Tolvanic").ok();
    RegKey::DeleteTree(RegRoot::LocalMachine, "SOFTWARE\\Tolvanic").ok();
}

class ConfigurationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        clearRegistry();
        // The list of classes is global, so it is emptied before the test kinds are registered and
        // again in TearDown.
        ClearDatabaseClasses();
        RegisterDatabaseClass("TTestDB", {[](TGlarvinIniFile& i, const CString& s) { return makeTest(i, s, "TTestDB"); }, {}});
        // A second name for the same kind: the object is marked "TNamesDB", which the factory test
        // expects for its Alias section.
        RegisterDatabaseClass("TConceptDB", {[](TGlarvinIniFile& i, const CString& s) { return makeTest(i, s, "TNamesDB"); }, {}});
        RegisterDatabaseClass("TNamesDB", {[](TGlarvinIniFile& i, const CString& s) { return makeTest(i, s, "TNamesDB"); }, {}});
        RegisterDatabaseClass("TNamesDBEx", {[](TGlarvinIniFile& i, const CString& s) { return makeTest(i, s, "TNamesDBEx"); }, {}});
        std::filesystem::create_directories(dir / "Databases/Plaatjes");
        std::filesystem::create_directories(dir / "Databases/Private");
        // Ends in a slash because the expected names are made by adding the file name straight to
        // it.
        base = dir.stored("Databases") + "/";
        ASSERT_TRUE(RegKey::Create(RegRoot::CurrentUser, "SOFTWARE\\Tolvanic\\Glarvin")->SetString("BasePath", base).ok());
        LibraryLanguages() = {};
    }
    void TearDown() override
    {
        clearRegistry();
        ClearDatabaseClasses();
        // A test's manager is a local variable and no longer exists here, so the global pointer to
        // it must not stay set for the next test.
        SetDatabaseManager(nullptr);
        LibraryLanguages() = {};
    }

    // An empty container saved once.
    void makeContainer(const std::string& relative)
    {
        TDwFileIO owner;
        TCompressedDB store(owner);
        owner.SetFileName(dir.stored(relative));
        owner.SetModified(true);
        // A failing ASSERT leaves only this helper; the calling test goes on.
        ASSERT_TRUE(store.Save());
    }

    // Writes the text as Glarvin.ini in the base folder and opens it, replacing the file of an
    // earlier call in the same test.
    std::unique_ptr<TGlarvinIniFile> ini(const std::string& text)
    {
        writeFile(dir / "Databases/Glarvin.ini", text);
        return std::make_unique<TGlarvinIniFile>(dir.stored("Databases/Glarvin.ini"));
    }

    ScratchFolder dir;
    CString base;
    ScriptedMessageBoxes boxes;
};

}  // namespace

TEST_F(ConfigurationTest, FoldersFollowRegistryIniAndDefaults)
{
    // The parts are joined with exactly one backslash, also when the second already begins with
    // one. An empty part adds nothing.
    EXPECT_EQ(TGlarvinIniFile::CombinePath("C:\\Data", "\\Sub\\a.dat"), "C:\\Data\\Sub\\a.dat");
    EXPECT_EQ(TGlarvinIniFile::CombinePath("", "a.dat"), "a.dat");
    EXPECT_EQ(TGlarvinIniFile::CombinePath("C:\\Data\\", ""), "C:\\Data\\");

    // One section for each form of Path: a lone backslash for the base folder itself, a network
    // share, a folder below the base, a drive, and one for the private databases.
    auto cfg = ini("[Preferences]\r\nPrivPath=D:\\Eigen\r\n"
                   "[Basis]\r\nPath=\\\r\n[Share]\r\nPath=\\\\server\\beeld\r\n[Sub]\r\nPath=Plaatjes\r\n"
                   "[Drive]\r\nPath=E:\\X\r\n[PrivateDB]\r\nPath=mijn\r\n");
    EXPECT_EQ(cfg->GetBasePath(), base);
    EXPECT_EQ(cfg->GetDatabasePath("Basis"), base);
    // A share or a drive is taken as it stands, without the base in front; the closing backslash
    // is added when it is not there.
    EXPECT_EQ(cfg->GetDatabasePath("Share"), "\\\\server\\beeld\\");
    EXPECT_EQ(cfg->GetDatabasePath("Sub"), base + "Plaatjes\\");
    EXPECT_EQ(cfg->GetDatabasePath("Drive"), "E:\\X\\");
    EXPECT_EQ(cfg->GetPrivatePath(), "D:\\Eigen\\");
    // The section name matches without regard to case, and a relative path in this section is put
    // behind the private folder and not behind the base.
    EXPECT_EQ(cfg->GetSectionPath("privatedb"), "D:\\Eigen\\mijn\\");

    // The registry wins over the ini file, and the folders are read once until ClearPaths.
    ASSERT_TRUE(RegKey::Create(RegRoot::LocalMachine, "SOFTWARE\\Tolvanic\\Glarvin")->SetString("PrivPath", "F:\\P").ok());
    EXPECT_EQ(cfg->GetPrivatePath(), "D:\\Eigen\\");
    cfg->ClearPaths();
    EXPECT_EQ(cfg->GetPrivatePath(), "F:\\P\\");
    // The file has no entry for the category database, so this is the number used by default.
    EXPECT_EQ(cfg->GetCategoryDatabaseId(), 1998121101);
}

TEST_F(ConfigurationTest, FileNamesAreLookedForInTheDatabaseFolders)
{
    // Each file lies in one folder only, so the cases below show which places are searched, not
    // which of them comes first.
    writeFile(dir / "Databases/Plaatjes/p.dat", "x");
    writeFile(dir / "Databases/b.dat", "x");
    std::filesystem::create_directories(dir / "Elders");
    writeFile(dir / "Elders/r.dat", "x");
    // A registry value named after the section gives one more folder for that section's files.
    ASSERT_TRUE(RegKey::Create(RegRoot::CurrentUser, "SOFTWARE\\Tolvanic\\Glarvin\\Databases")
                    ->SetString("Sub", dir.stored("Elders")).ok());
    auto cfg = ini("[Sub]\r\nPath=Plaatjes\r\nA=p.dat\r\nB=b.dat\r\nC=r.dat\r\nD=weg.dat\r\nE=" +
                   dir.stored("Elders/r.dat").str() + "\r\nF=PLAATJES\\P.DAT\r\n");
    EXPECT_EQ(cfg->GetFileName("Sub", "A"), base + "Plaatjes\\p.dat");
    // Not in the section's folder Plaatjes, so it is found in the base folder.
    EXPECT_EQ(cfg->GetFileName("Sub", "B"), base + "b.dat");
    EXPECT_EQ(cfg->GetFileName("Sub", "C"), dir.stored("Elders") + "\\r.dat");
    // A file that is found nowhere gives an empty name, the same as a key that does not exist.
    EXPECT_EQ(cfg->GetFileName("Sub", "D"), "");
    EXPECT_EQ(cfg->GetFileName("Sub", "E"), dir.stored("Elders/r.dat"));
    EXPECT_EQ(cfg->GetFileName("Sub", "F"), base + "PLAATJES\\P.DAT");  // found without regard to case
    EXPECT_EQ(cfg->GetFileName("Sub", "Geen"), "");
}

TEST_F(ConfigurationTest, NamesByLanguageWithFallbacks)
{
    // The two digits behind Name are the primary language in hex, the low part of a Windows
    // language id: 0x0413 looks for Name13.
    auto cfg = ini("[Alle]\r\nName=Pictures\r\nName13=Pictogrammen\r\nName07=Bilder\r\n"
                   "[Duits]\r\nName07=Bilder\r\n[Niets]\r\nID=4\r\n");
    EXPECT_EQ(cfg->GetName("Alle", 0x0413), "Pictogrammen");
    EXPECT_EQ(cfg->GetName("Alle", 0x0409), "Pictures");
    // 0x0409 and 0x0809 are both English, primary language 09. There is no Name09, so both get the
    // plain Name.
    EXPECT_EQ(cfg->GetName("Alle", 0x0809), "Pictures");
    EXPECT_EQ(cfg->GetName("Alle", 0), "Pictogrammen");  // the library's current language
    // Only a German name and no plain Name: Dutch ends at the section's own name, until the user's
    // default language below is German and Name07 is used.
    EXPECT_EQ(cfg->GetName("Duits", 0x0413), "Duits");
    LibraryLanguages().userDefault = 0x07;
    EXPECT_EQ(cfg->GetName("Duits", 0x0413), "Bilder");
    EXPECT_EQ(cfg->GetName("Niets", 0x0413), "Niets");
    // The text may match the name in any language, without regard to case: "pict" is in the plain
    // and the Dutch name, "BILD" in the German one. An empty text matches nothing.
    EXPECT_TRUE(cfg->SectionHasName("Alle", "pict"));
    EXPECT_TRUE(cfg->SectionHasName("Alle", "BILD"));
    EXPECT_FALSE(cfg->SectionHasName("Alle", "hond"));
    EXPECT_FALSE(cfg->SectionHasName("Alle", ""));
}

TEST_F(ConfigurationTest, ConfigurationFileIsFoundByTheRules)
{
    // Found nowhere: the name beside the program is given all the same.
    EXPECT_EQ(GetIniFileName(), ToStoredPath(ExecutableFolder()) + "/Glarvin.ini");
    // Each step adds a place that goes before the earlier ones: first the base folder's file beats
    // the program folder, then the DatabaseList value beats the base folder, where the file still
    // exists.
    writeFile(dir / "Databases/Glarvin.ini", "");
    EXPECT_EQ(GetIniFileName(), base + "Glarvin.ini");
    writeFile(dir / "Lijst.ini", "");
    ASSERT_TRUE(RegKey::Create(RegRoot::LocalMachine, "SOFTWARE\\Tolvanic\\Glarvin")
                    ->SetString("DatabaseList", dir.stored("Lijst.ini")).ok());
    EXPECT_EQ(GetIniFileName(), dir.stored("Lijst.ini"));
}

TEST_F(ConfigurationTest, PrivateIniFileWritesOnlyWhenChanged)
{
    writeFile(dir / "Databases/Private/Mijn plaatjes.ini", "[PrivateDB]\r\nName=x\r\n");
    {
        TPrivateIniFile p(dir.stored("Databases/Private/Mijn plaatjes.ini"));
        // The private file's name without its extension is the database's name, in spite of the
        // Name entry, which can still be read as an ordinary value.
        EXPECT_EQ(p.GetName("PrivateDB", 0x0413), "Mijn plaatjes");
        EXPECT_EQ(p.ReadString("PrivateDB", "Name", ""), "x");
    }
    // Read after the object is gone, since that is the moment when changes are written; with no
    // changes the file keeps its bytes.
    EXPECT_EQ(readFile(dir / "Databases/Private/Mijn plaatjes.ini"), "[PrivateDB]\r\nName=x\r\n");
    {
        TPrivateIniFile p(dir.stored("Databases/Private/Mijn plaatjes.ini"));
        p.WriteString("PrivateDB", "ID", "86500");
        // The new value is still only in memory here; the file gets it when the block ends, and
        // the object below reads it back.
        EXPECT_EQ(readFile(dir / "Databases/Private/Mijn plaatjes.ini"), "[PrivateDB]\r\nName=x\r\n");
    }
    TPrivateIniFile again(dir.stored("Databases/Private/Mijn plaatjes.ini"));
    EXPECT_EQ(again.ReadInteger("PrivateDB", "ID", 0), 86500);
}

TEST_F(ConfigurationTest, FactoryChoosesTheClassByFilesAndNames)
{
    makeContainer("Databases/namen.dat");
    makeContainer("Databases/extra.dat");
    // ExGone names an extended file that does not exist and gets the ordinary class and file;
    // ExThere has both and gets the extended pair. OnlyEx has neither Class nor an extended file,
    // and Unknown names a class that is not registered.
    auto cfg = ini("[Alias]\r\nClass=tconceptdb\r\nDBFileName=namen.dat\r\nID=7\r\n"
                   "[ExGone]\r\nClass=TNamesDB\r\nClassEx=TNamesDBEx\r\nDBFileName=namen.dat\r\nDBFileNameEx=weg.dat\r\n"
                   "[ExThere]\r\nClass=TNamesDB\r\nClassEx=TNamesDBEx\r\nDBFileName=namen.dat\r\nDBFileNameEx=extra.dat\r\n"
                   "[OnlyEx]\r\nClassEx=TNamesDBEx\r\nDBFileName=namen.dat\r\n"
                   "[Unknown]\r\nClass=TGeenDB\r\nDBFileName=namen.dat\r\n"
                   "[Broken]\r\nClass=TTestDB\r\nDBFileName=kapot.dat\r\n");
    // Four bytes are too few for a container: the file is found and the class is known, but the
    // open fails and the factory gives no object.
    writeFile(dir / "Databases/kapot.dat", "DWDB");
    struct Case {
        const char* section;
        bool made;
        const char* as;
        const char* file;
    };
    const Case cases[] = {
        {"Alias", true, "TNamesDB", "namen.dat"},
        {"ExGone", true, "TNamesDB", "namen.dat"},
        {"ExThere", true, "TNamesDBEx", "extra.dat"},
        {"OnlyEx", false, "", ""},
        {"Unknown", false, "", ""},
        {"Broken", false, "", ""},
        {"Missing", false, "", ""},
    };
    for (const auto& c : cases) {
        std::unique_ptr<TDatabase> db;
        EXPECT_EQ(CreateDatabaseFromIni(*cfg, c.section, db, omRead), c.made) << c.section;
        EXPECT_EQ(db != nullptr, c.made) << c.section;
        if (db) {
            // The cast holds because every class registered in SetUp makes a TTestVocabulary.
            EXPECT_EQ(static_cast<TTestVocabulary&>(*db).madeAs, c.as) << c.section;
            EXPECT_EQ(db->FileName(), base + c.file) << c.section;
        }
    }
    std::unique_ptr<TDatabase> db;
    ASSERT_TRUE(CreateDatabaseFromIni(*cfg, "Alias", db, omRead));
    EXPECT_EQ(db->ID, 7);
    EXPECT_TRUE(TDatabase::CanCreateFromIni(*cfg, "Alias"));
    EXPECT_FALSE(TDatabase::CanCreateFromIni(*cfg, "Missing"));
}

TEST_F(ConfigurationTest, AFolderGivenInFullIsTakenAsItStands)
{
    std::filesystem::create_directories(dir.path() / "Elders");
    std::filesystem::create_directories(dir.path() / "Databases/Sub");
    // The same name in the base folder and in Elders, so the test can see which of the two is
    // taken.
    makeContainer("Databases/namen.dat");
    makeContainer("Elders/namen.dat");
    auto cfg = ini("[Full]\r\nClass=TNamesDB\r\nPath=" + dir.stored("Elders").str() + "\r\nDBFileName=namen.dat\r\n" +
                   "[Gone]\r\nClass=TNamesDB\r\nPath=" + dir.stored("Weg").str() + "\r\nDBFileName=namen.dat\r\n" +
                   "[Relative]\r\nClass=TNamesDB\r\nPath=Sub\\\r\nDBFileName=namen.dat\r\n");
    EXPECT_TRUE(TDatabase::CanCreateFromIni(*cfg, "Full"));
    const CString file = cfg->GetFileName("Full", "DBFileName");
    EXPECT_TRUE(FileExists(file));
    EXPECT_GE(file.Find("Elders"), 0) << file.ToUtf8();
    // The base folder has a namen.dat, but a full path that does not exist is not replaced by it.
    EXPECT_FALSE(TDatabase::CanCreateFromIni(*cfg, "Gone")) << "a folder that is not there";
    // Sub exists but is empty, and the file is found in the base folder. That step back needs Sub
    // to exist: once it is removed, the same section fails.
    EXPECT_TRUE(TDatabase::CanCreateFromIni(*cfg, "Relative"));
    std::filesystem::remove_all(dir.path() / "Databases/Sub");
    EXPECT_FALSE(TDatabase::CanCreateFromIni(*cfg, "Relative")) << "no Sub in the base folder";
}

TEST_F(ConfigurationTest, OpenModesExtendsAndSynonymCounts)
{
    // Makes a container and fills it through a vocabulary opened for editing, as Add needs the
    // edit lock. The item file is written anew for each code, with the code and the container's
    // name as its content.
    auto fill = [&](const std::string& name, std::initializer_list<int> codes) {
        makeContainer("Databases/" + name);
        TTestVocabulary v;
        v.SetContainer(std::make_unique<TCompressedDB>(v));
        v.SetFileName(dir.stored("Databases/" + name));
        ASSERT_TRUE(v.Open(omReadForEdit));
        for (int cc : codes) {
            writeFile(dir / "item", std::to_string(cc) + name);
            v.Container()->Add(dir.stored("item"), cc);
        }
        ASSERT_TRUE(v.Save());
    };
    // Code 5 has two synonyms in the base and one in the database that extends it, so the counts
    // below tell the two sources apart.
    fill("basis.dat", {5, 5, 6});
    fill("eigen.dat", {5});
    auto cfg = ini("[Basis]\r\nClass=TTestDB\r\nDBFileName=basis.dat\r\nID=1998102801\r\n"
                   "[Eigen]\r\nClass=TTestDB\r\nDBFileName=eigen.dat\r\nID=86401\r\nExtends=1998102801\r\n");
    // Declared before the manager and the database that extends it, so it is destroyed after both.
    std::unique_ptr<TDatabase> baseDb;
    ASSERT_TRUE(CreateDatabaseFromIni(*cfg, "Basis", baseDb, omRead));
    EXPECT_FALSE(baseDb->UseBase);
    FakeManager manager;
    manager.baseId = 1998102801;
    manager.base = baseDb.get();
    // The manager's answer about an id decides whether that database may be saved: 86401 is
    // private, the base is public.
    manager.privateId = 86401;
    manager.publicId = 1998102801;
    SetDatabaseManager(&manager);

    std::unique_ptr<TDatabase> own;
    // Extends makes the open ask the manager for the base. The merge flag is passed on, and
    // without an edit mode the database stays read-only.
    ASSERT_TRUE(CreateDatabaseFromIni(*cfg, "Eigen", own, omRead | omMergeAllowed));
    auto& vocab = static_cast<TVocabulary&>(*own);
    EXPECT_TRUE(vocab.BaseFlag);
    EXPECT_TRUE(vocab.UseBase);
    EXPECT_TRUE(vocab.MergeAllowed);
    EXPECT_FALSE(vocab.ForEdit());
    EXPECT_EQ(manager.kept, std::vector<std::int32_t>{1998102801});
    // Two synonyms from the base plus one of its own.
    EXPECT_EQ(vocab.HasCC(5), 3);
    auto codes = vocab.CreateCCList();
    EXPECT_EQ(codes->Count(), 3);  // 5 and 6 from the base, then 5 again
    // With both flags off only its own container counts.
    vocab.SetExtendFlags(false, false);
    EXPECT_EQ(vocab.HasCC(5), 1);
    // Private codes start at 86400.
    EXPECT_TRUE(TVocabulary::IsPrivateCC(86400));
    EXPECT_FALSE(TVocabulary::IsPrivateCC(86399));

    // A base the manager cannot open fails the open; the factory gives nothing.
    manager.base = nullptr;
    std::unique_ptr<TDatabase> orphan;
    EXPECT_FALSE(CreateDatabaseFromIni(*cfg, "Eigen", orphan, omRead));

    // Open(0) reads nothing; a public configured database never saves.
    TTestVocabulary unread;
    unread.SetContainer(std::make_unique<TCompressedDB>(unread));
    unread.SetFileName(dir.stored("Databases/basis.dat"));
    EXPECT_TRUE(unread.Open(0));
    // Open(0) succeeds without loading, so code 5 is not there although the file has it twice.
    EXPECT_EQ(unread.HasCC(5), 0);
    baseDb->SetModified(true);
    // Refused because the database is public; this is no error for the user, so no message box
    // appears.
    EXPECT_FALSE(baseDb->Save());
    EXPECT_FALSE(baseDb->Writable);
    EXPECT_EQ(boxes.count(), 0u);
    // A private one saves, and a refused save says why.
    own->SetModified(true);
    EXPECT_FALSE(own->Save());  // opened without the edit lock
    // Writable tells whether the database may be saved at all, and a private one may. This save
    // failed only because the file was opened without the edit lock.
    EXPECT_TRUE(own->Writable);
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.shown()[0].caption, "Error writing DB-File");
    EXPECT_EQ(boxes.shown()[0].text, "File opened in read-only mode.");
}

TEST_F(ConfigurationTest, ExtendedFileWinsInCreateFromIni)
{
    // One byte is no container, but no container object is passed in and nothing is opened:
    // CreateFromIni only has to find the names.
    writeFile(dir / "Databases/a.dat", "x");
    writeFile(dir / "Databases/b.dat", "x");
    auto cfg = ini("[S]\r\nDBFileName=a.dat\r\nDBFileNameEx=b.dat\r\nExtends=0\r\n");
    TTestVocabulary v;
    v.CreateFromIni(cfg.get(), "S", nullptr);
    EXPECT_EQ(v.FileName(), base + "b.dat");
    // Extends=0 means no base.
    EXPECT_FALSE(v.BaseFlag);
    // Without a container the answer is -1, different from the 0 for a container that does not
    // have the code.
    EXPECT_EQ(v.HasCC(1), -1);
    CString d;
    EXPECT_FALSE(v.GetDescription(1, 1, d));
}

TEST_F(ConfigurationTest, StrictNamesImportTheLanguagesNameFile)
{
    makeContainer("Databases/Pictures.dat");
    // The name is the database file's name without extension, then "nl" for the Dutch library
    // language, then .sna.
    writeFile(dir / "Databases/Picturesnl.sna", "namen");
    auto cfg = ini("[P]\r\nClass=TTestDB\r\nDBFileName=Pictures.dat\r\n");
    TTestVocabulary names;
    FakeManager manager;
    manager.names = &names;
    SetDatabaseManager(&manager);
    LibraryLanguages().current = 0x0413;
    std::unique_ptr<TDatabase> db;
    ASSERT_TRUE(CreateDatabaseFromIni(*cfg, "P", db, omRead));
    EXPECT_TRUE(names.imported.empty());  // strict names off
    manager.strict = true;
    // The same section again, now with strict names: creating the database has the manager's names
    // database import the file.
    ASSERT_TRUE(CreateDatabaseFromIni(*cfg, "P", db, omRead));
    ASSERT_EQ(names.imported.size(), 1u);
    EXPECT_EQ(names.imported[0], base + "Picturesnl.sna");
    LibraryLanguages().current = 0x0409;  // no names file for English here
    // A language without a names file does not make the creation fail; the count stays at one.
    ASSERT_TRUE(CreateDatabaseFromIni(*cfg, "P", db, omRead));
    EXPECT_EQ(names.imported.size(), 1u);
}

TEST_F(ConfigurationTest, TheInstalledDatabasesAreReadAndPrivateOnesAreTheUsers)
{
    // Nothing configured: the databases installed with the suite (share/vesk
    // of an installed tree) are read, and private databases, which the user
    // adds to, live in the user's folder.
    clearRegistry();
    std::filesystem::create_directories(dir / "prefix/bin");
    std::filesystem::create_directories(dir / "prefix/share/vesk");
    writeFile(dir / "prefix/share/vesk/Glarvin.ini", "[Databases]\r\nCount=0\r\n");
    // The installed databases are looked for from the program folder, bin, by way of its neighbour
    // share/vesk.
    SetProgramFolderForTests(dir / "prefix/bin");
    const CString name = GetIniFileName();
    EXPECT_EQ(name, dir.stored("prefix/share/vesk") + "/Glarvin.ini");
    TGlarvinIniFile cfg(name);
    EXPECT_EQ(cfg.GetBasePath(), dir.stored("prefix/share/vesk") + "/");
    EXPECT_EQ(cfg.GetPrivatePath(), ToStoredPath(UserDataFolder() / "Private") + "/");
    EXPECT_TRUE(std::filesystem::is_directory(UserDataFolder() / "Private"));
    // The program folder is a global setting, so it is put back for the tests that follow.
    SetProgramFolderForTests({});
}

TEST_F(ConfigurationTest, TheInstalledDatabasesNamedInTheSettingsKeepPrivateOnesInTheUsersFolder)
{
    // The installed folder named as the databases' folder, however spelt,
    // leaves the private databases in the user's folder; another folder
    // keeps them beside its databases.
    clearRegistry();
    std::filesystem::create_directories(dir / "prefix/bin");
    std::filesystem::create_directories(dir / "prefix/share/vesk");
    std::filesystem::create_directories(dir / "elders");
    // A second path to the same folder: gedeeld/vesk is prefix/share/vesk. A comparison of the
    // path texts would take it for another folder.
    std::filesystem::create_directory_symlink(dir / "prefix/share", dir / "gedeeld");
    SetProgramFolderForTests(dir / "prefix/bin");
    const CString user = ToStoredPath(UserDataFolder() / "Private") + "/";
    // The first four are the installed folder with a slash, with none, with a backslash and
    // through the link. In the last, the base keeps its own slash and "Private\" is added behind
    // it.
    const struct {
        CString basePath;
        CString privatePath;
    } cases[] = {
        {dir.stored("prefix/share/vesk") + "/", user},
        {dir.stored("prefix/share/vesk"), user},
        {dir.stored("prefix/share/vesk") + "\\", user},
        {dir.stored("gedeeld/vesk"), user},
        {dir.stored("elders") + "/", dir.stored("elders") + "/Private\\"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.basePath.str());
        ASSERT_TRUE(RegKey::Create(RegRoot::CurrentUser, "SOFTWARE\\Tolvanic\\Glarvin")->SetString("BasePath", c.basePath).ok());
        // A new object for each case, because a configuration reads its folders once and would go
        // on giving those of the case before.
        TGlarvinIniFile cfg(dir.stored("prefix/share/vesk") + "/Glarvin.ini");
        EXPECT_EQ(cfg.GetPrivatePath(), c.privatePath);
    }
    SetProgramFolderForTests({});
}
