// The database manager: its list from the configuration and the private
// folder, blocked ids, shared objects with reference counts, and edit mode.

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/base/MessageBox.h"
#include "platform/settings/RegKey.h"
#include "symboldb/framework/DBManager.h"
#include "symboldb/framework/DatabaseClasses.h"
#include "TestSupport.h"

using namespace vesk;
using namespace vesk::glarvin;
using namespace vesk::glarvin::testing;

namespace {

// Carries no data of its own. The cycle test needs a vocabulary that can be built from an ini
// section, and there the Extends links alone matter.
class TPlainVocabulary : public TVocabulary {
public:
    bool GetData(std::int32_t, int, TListObject*&) override { return false; }
    bool ReleaseData(TListObject*) override { return true; }
};

class DBManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Settings left by an earlier run would otherwise be mixed with this one. BasePath must be
        // in place before a manager is built, since it points to the scratch folder.
        RegKey::DeleteTree(RegRoot::CurrentUser, "SOFTWARE\\Tolvanic").ok();
        ASSERT_TRUE(RegKey::Create(RegRoot::CurrentUser, "SOFTWARE\\Tolvanic\\Glarvin")
                        ->SetString("BasePath", dir.stored("") + "/").ok());
        // The class table is shared by the whole process, so it is emptied before the standard
        // classes are put in.
        ClearDatabaseClasses();
        RegisterDatabaseClasses();
        std::filesystem::create_directories(dir / "Private");
        for (const char* f : {"a.dat", "b.dat", "Private/eigen.dat"})
            writeFile(dir / f, "");
        // Category 1 exists both here, with code 5, and in the private file, with code 6. Finding
        // 6 in the manager's category database therefore proves a merge.
        writeFile(dir / "a.cat", "0=A\r\n1=Eten\r\n\t5\r\n");
        writeFile(dir / "b.cat", "0=B\r\n");
        writeFile(dir / "Private/eigen.cat", "0=E\r\n1=Eten\r\n\t6\r\n2=Eigen\r\n\t90000\r\n");
        writeFile(dir / "Private/eigen.ini", "[PrivateDB]\r\nClass=TCategoryDB\r\nID=86500\r\nDBFileName=eigen.dat\r\n");
        // No weg.dat is created, so this private database must not appear in the list.
        writeFile(dir / "Private/weg.ini", "[PrivateDB]\r\nClass=TCategoryDB\r\nID=86501\r\nDBFileName=weg.dat\r\n");
        // The list of blocked ids, with 12 as its one entry; the section Blocked below carries
        // that id.
        writeFile(dir / "Private/DWDB.ini", "[General]\r\ncnt=1\r\nID0=12\r\n");
        // Five sections, of which three can be listed: NoId has no ID line and the class of
        // Unknown is not registered. Blocked stays listed and is refused when opened.
        writeFile(dir / "Glarvin.ini", "[Databases]\r\nCount=5\r\nDB0=A\r\nDB1=B\r\nDB2=Blocked\r\nDB3=NoId\r\nDB4=Unknown\r\n"
                                       "[A]\r\nClass=TCategoryDB\r\nID=1998121101\r\nDBFileName=a.dat\r\nName13=Alfa\r\n"
                                       "[B]\r\nClass=TCategoryDB\r\nID=11\r\nDBFileName=b.dat\r\n"
                                       "[Blocked]\r\nClass=TCategoryDB\r\nID=12\r\nDBFileName=b.dat\r\n"
                                       "[NoId]\r\nClass=TCategoryDB\r\nDBFileName=b.dat\r\n"
                                       "[Unknown]\r\nClass=TGeenDB\r\nID=13\r\nDBFileName=b.dat\r\n");
        ini = std::make_unique<TGlarvinIniFile>(dir.stored("Glarvin.ini"));
        // 0x13 is the primary language of 0x0413, and Name13 in section A is the name that goes
        // with it.
        LibraryLanguages() = {0x0413, 0x13, 0x13};
    }
    void TearDown() override
    {
        // The manager goes first, while the classes and settings its databases were made with
        // still exist. The registry key and the language list outlive a test and have to be put
        // back by hand.
        manager.reset();
        ClearDatabaseClasses();
        RegKey::DeleteTree(RegRoot::CurrentUser, "SOFTWARE\\Tolvanic").ok();
        LibraryLanguages() = {};
    }

    // Members are destroyed in reverse order, so the folder outlasts the ini file and the manager
    // that work in it.
    ScratchFolder dir;
    std::unique_ptr<TGlarvinIniFile> ini;
    std::unique_ptr<TDBManager> manager;
    ScriptedMessageBoxes boxes;
};

}  // namespace

TEST_F(DBManagerTest, ListsConfiguredAndPrivateDatabasesAndMergesPrivateCategories)
{
    manager = std::make_unique<TDBManager>(*ini);
    manager->Initialize("", 0, true);
    ASSERT_EQ(manager->Count(), 4);  // A, B, Blocked and the private one; not NoId, Unknown or weg
    EXPECT_EQ(manager->NameOf(0), "Alfa");
    // The private section gives no name, and the database is listed under its file name without
    // extension, after the configured ones.
    EXPECT_EQ(manager->NameOf(3), "eigen");
    EXPECT_EQ(manager->FindDBInfo(0), nullptr);
    EXPECT_EQ(manager->FindDBInfo(-5), nullptr);
    // Part of the name in another case is enough: "alf" finds "Alfa".
    EXPECT_EQ(manager->FindDBInfoByName("alf"), manager->Items(0));
    bool isPrivate = false;
    EXPECT_TRUE(manager->HasRecord(86500, isPrivate));
    EXPECT_TRUE(isPrivate);

    TCategoryDB* cats = manager->CategoryDB();
    ASSERT_NE(cats, nullptr);
    EXPECT_EQ(cats->Language, 0x13);
    EXPECT_TRUE(cats->FindCategory(CString("\x01", 1))->HasCC(6, false));  // merged from the private file
    EXPECT_NE(cats->FindCategory(CString("\x02", 1)), nullptr);
    // Merging private categories does not count as an edit of the category database.
    EXPECT_FALSE(cats->Modified());

    // Without merging, the private categories stay out.
    manager->Initialize("", 0, false);
    EXPECT_FALSE(manager->CategoryDB()->FindCategory(CString("\x01", 1))->HasCC(6, false));
}

TEST_F(DBManagerTest, SharedObjectsBlockedIdsAndEditMode)
{
    manager = std::make_unique<TDBManager>(*ini);
    manager->Initialize("", 0, false);
    // Blocking works at opening: the id yields no object although its entry can still be found.
    EXPECT_EQ(manager->OpenDatabase(12, omRead), nullptr);
    EXPECT_NE(manager->FindDBInfo(12), nullptr);
    TDatabase* first = manager->OpenDatabase(11, omRead);
    ASSERT_NE(first, nullptr);
    // The second open shares the object and raises the count to 2. The close below brings it back
    // to 1, so the object has to stay alive.
    EXPECT_EQ(manager->OpenDatabase(11, omRead), first);
    EXPECT_TRUE(manager->IsLiveDatabase(first));
    manager->CloseDatabase(11);
    EXPECT_TRUE(manager->IsLiveDatabase(first));
    EXPECT_EQ(manager->FindDBInfo(11)->referenceCount, 1);

    // Opened again for editing: the loaded object switches to edit mode without a reload.
    TDatabase* edit = manager->OpenDatabase(11, omReadForEdit);
    EXPECT_EQ(edit, first);
    EXPECT_TRUE(edit->ForEdit());
    manager->CloseDatabase(11);
    manager->CloseDatabase(11);
    // The count went from 1 to 2 with the edit open and to 0 with two closes, which frees the
    // object. From here on first may be compared but not dereferenced.
    EXPECT_FALSE(manager->IsLiveDatabase(first));
    manager->CloseDatabase(11);  // one close too many frees nothing and counts nothing below zero
    EXPECT_EQ(manager->FindDBInfo(11)->referenceCount, 0);

    // Someone else's lock keeps a reopened object read-only, and the open still succeeds.
    TDatabase* again = manager->OpenDatabase(11, omRead);
    // The lock file appears while the object is already open for reading, so it is the switch to
    // edit mode that has to notice it.
    writeFile(dir / "b.cat.Locked", "Joost\r\n");
    TDatabase* stillRead = manager->OpenDatabase(11, omReadForEdit);
    EXPECT_EQ(stillRead, again);
    EXPECT_FALSE(stillRead->ForEdit());
    EXPECT_TRUE(manager->IsDatabaseOfClass(11, -1));
    EXPECT_FALSE(manager->IsDatabaseOfClass(11, 0));
}

TEST_F(DBManagerTest, NoCategoryDatabaseLeavesItNull)
{
    writeFile(dir / "Glarvin.ini", "[Databases]\r\nCount=1\r\nDB0=B\r\n[B]\r\nClass=TCategoryDB\r\nID=11\r\nDBFileName=b.dat\r\n");
    TGlarvinIniFile other(dir.stored("Glarvin.ini"));
    manager = std::make_unique<TDBManager>(other);
    // Merging is asked for with no category database to merge into. B is a TCategoryDB as well, so
    // the class alone does not make a database the category database.
    manager->Initialize("", 0, true);
    EXPECT_EQ(manager->CategoryDB(), nullptr);
    // The local ini file is gone by the time TearDown runs, so the manager built on it is released
    // here.
    manager.reset();
}

TEST_F(DBManagerTest, BasesThatExtendEachOtherDoNotLoop)
{
    TDatabaseClass plain;
    plain.createFromIni = [](TGlarvinIniFile& i, const CString& section) -> std::unique_ptr<TDatabase> {
        auto db = std::make_unique<TPlainVocabulary>();
        db->CreateFromIni(&i, section, nullptr);
        return db;
    };
    RegisterDatabaseClass("TPlain", plain);
    // 21 and 22 extend each other, 23 extends itself, and 24 is outside the cycle but leads into
    // it. Opening a database opens its base, so 21 would ask for 22, which asks for 21 again,
    // without end.
    writeFile(dir / "Glarvin.ini", "[Databases]\r\nCount=4\r\nDB0=A\r\nDB1=B\r\nDB2=Self\r\nDB3=Fine\r\n"
                                   "[A]\r\nClass=TPlain\r\nID=21\r\nDBFileName=a.dat\r\nExtends=22\r\n"
                                   "[B]\r\nClass=TPlain\r\nID=22\r\nDBFileName=b.dat\r\nExtends=21\r\n"
                                   "[Self]\r\nClass=TPlain\r\nID=23\r\nDBFileName=b.dat\r\nExtends=23\r\n"
                                   "[Fine]\r\nClass=TPlain\r\nID=24\r\nDBFileName=b.dat\r\nExtends=22\r\n");
    // The fixture's own ini object was made before this file was rewritten, so a new one reads the
    // new sections.
    TGlarvinIniFile cyclic(dir.stored("Glarvin.ini"));
    manager = std::make_unique<TDBManager>(cyclic);
    manager->Initialize("", 0, false);
    EXPECT_EQ(manager->OpenDatabase(21, omRead), nullptr);
    EXPECT_EQ(manager->OpenDatabase(23, omRead), nullptr);
    // A failed open has to give back the references it took on the way, or the entry would look in
    // use for good.
    EXPECT_EQ(manager->FindDBInfo(21)->referenceCount, 0);
    EXPECT_EQ(manager->OpenDatabase(24, omRead), nullptr);  // its base sits in the cycle
    manager.reset();
}

TEST_F(DBManagerTest, ImportDatabaseMergesAnotherDatabaseAndGivesItBack)
{
    writeFile(dir / "b.cat", "0=B\r\n3=Dieren\r\n\t40, 41\r\n");
    manager = std::make_unique<TDBManager>(*ini);
    manager->Initialize("", 0, true);
    TCategoryDB* a = manager->CategoryDB();
    ASSERT_NE(a, nullptr);

    // The data file of a database, from the section that configures it, private ones from their own settings.
    auto dataFile = [this](std::int32_t id) {
        std::string f = manager->DataFileName(id, "DBFileName").ToUtf8();
        std::replace(f.begin(), f.end(), '\\', '/');
        return f;
    };
    EXPECT_TRUE(dataFile(11).ends_with("/b.dat")) << dataFile(11);
    EXPECT_TRUE(dataFile(86500).ends_with("/Private/eigen.dat")) << dataFile(86500);
    EXPECT_EQ(manager->DataFileName(999, "DBFileName"), "");

    EXPECT_TRUE(a->ImportDatabase(11));
    const TCategory* dieren = a->FindCategory("\x03");
    ASSERT_NE(dieren, nullptr);
    EXPECT_TRUE(dieren->HasCC(40, false));
    EXPECT_TRUE(dieren->HasCC(41, false));
    // The import opens the source itself and must close it again; nothing else holds 11 open here,
    // so its object is gone.
    EXPECT_EQ(manager->FindDBInfo(11)->database, nullptr) << "closed again after the import";

    EXPECT_FALSE(a->ImportDatabase(12)) << "a blocked id does not open";
    EXPECT_FALSE(a->ImportDatabase(999)) << "no such database";
    EXPECT_FALSE(a->ImportDatabase(1998121101)) << "not into itself";
}
