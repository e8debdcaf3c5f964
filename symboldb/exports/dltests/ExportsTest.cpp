// The library as the editor meets it: loaded by name, every export bound with
// dlsym, started against an empty configuration and against a folder of
// databases, and unloaded again.

#include <gtest/gtest.h>

#include "platform/components/Form.h"

#include <cstring>
#include <dlfcn.h>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "platform/base/Paths.h"
#include "platform/settings/RegKey.h"
#include "symboldb/exports/GlarvinApi.h"
#include "testing/InChild.h"
#include "testing/ScopedTempDir.h"

using namespace vesk;

namespace {

struct Exports {
    void* lib = nullptr;
    decltype(&::GetConceptList) getConceptList = nullptr;
    decltype(&::GetSubCatInfo) getSubCatInfo = nullptr;
    decltype(&::GetDataType) getDataType = nullptr;
    decltype(&::GetWHRatioH) getWHRatioH = nullptr;
    decltype(&::GetWHRatio) getWHRatio = nullptr;
    decltype(&::InitDatabaseLanguage) initDatabaseLanguage = nullptr;
    decltype(&::RemoveBtnImages) removeBtnImages = nullptr;
    decltype(&::GetName) getName = nullptr;
    decltype(&::GetText) getText = nullptr;
    decltype(&::DrawH) drawH = nullptr;
    decltype(&::Draw) draw = nullptr;
    decltype(&::ReleaseData) releaseData = nullptr;
    decltype(&::GetData) getData = nullptr;
    decltype(&::HasCC) hasCC = nullptr;
    decltype(&::CloseDatabase) closeDatabase = nullptr;
    decltype(&::OpenDatabase) openDatabase = nullptr;
    decltype(&::IsDatabaseOfClass) isDatabaseOfClass = nullptr;
    decltype(&::GetDBInfoByID) getDBInfoByID = nullptr;
    decltype(&::GetDBInfo) getDBInfo = nullptr;
    decltype(&::SelectSymbol) selectSymbol = nullptr;
    decltype(&::GetBasePath) getBasePath = nullptr;

    template <class T>
    void bind(T& fn, const char* name)
    {
        fn = reinterpret_cast<T>(dlsym(lib, name));
        EXPECT_NE(fn, nullptr) << name;
    }

    bool load()
    {
        const auto path = ExecutableFolder() / "libGlarvin32.so";
        lib = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!lib)
            return false;
        bind(getConceptList, "GetConceptList");
        bind(getSubCatInfo, "GetSubCatInfo");
        bind(getDataType, "GetDataType");
        bind(getWHRatioH, "GetWHRatioH");
        bind(getWHRatio, "GetWHRatio");
        bind(initDatabaseLanguage, "InitDatabaseLanguage");
        bind(removeBtnImages, "RemoveBtnImages");
        bind(getName, "GetName");
        bind(getText, "GetText");
        bind(drawH, "DrawH");
        bind(draw, "Draw");
        bind(releaseData, "ReleaseData");
        bind(getData, "GetData");
        bind(hasCC, "HasCC");
        bind(closeDatabase, "CloseDatabase");
        bind(openDatabase, "OpenDatabase");
        bind(isDatabaseOfClass, "IsDatabaseOfClass");
        bind(getDBInfoByID, "GetDBInfoByID");
        bind(getDBInfo, "GetDBInfo");
        bind(selectSymbol, "SelectSymbol");
        bind(getBasePath, "GetBasePath");
        return true;
    }
    ~Exports()
    {
        if (lib)
            dlclose(lib);
    }
};

void writeFile(const std::filesystem::path& p, const std::string& text)
{
    std::ofstream(p, std::ios::binary) << text;
}

std::int32_t i32At(const std::uint8_t* p)
{
    std::int32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

std::array<std::uint8_t, GLARVIN_KEY_SIZE> key(std::initializer_list<int> chars)
{
    std::array<std::uint8_t, GLARVIN_KEY_SIZE> k{};
    k[0] = static_cast<std::uint8_t>(chars.size());
    int i = 1;
    for (int c : chars)
        k[static_cast<size_t>(i++)] = static_cast<std::uint8_t>(c);
    return k;
}

class ExportsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegKey::DeleteTree(RegRoot::CurrentUser, "SOFTWARE\\Tolvanic").ok();
        ASSERT_TRUE(RegKey::Create(RegRoot::CurrentUser, "SOFTWARE\\Tolvanic\\Glarvin")
                        ->SetString("BasePath", ToStoredPath(base) + "/")
                        .ok());
    }
    void TearDown() override
    {
        RegKey::DeleteTree(RegRoot::CurrentUser, "SOFTWARE\\Tolvanic").ok();
    }

    void writeConfiguration()
    {
        const std::string longName(150, 'L');
        writeFile(base / "Glarvin.ini", "[Databases]\r\nCount=4\r\nDB0=Categorie\r\nDB1=Lang\r\nDB2=Geblokkeerd\r\nDB3=Zonder\r\n"
                                        "[Categorie]\r\nClass=TCategoryDB\r\nID=1998121101\r\nDBFileName=cat.dat\r\n"
                                        "Name=Categories\r\nName13=Categorie\xEB" "n\r\n"
                                        "[Lang]\r\nClass=TCategoryDB\r\nID=77\r\nDBFileName=lang.dat\r\nName=" + longName + "\r\n"
                                        "[Geblokkeerd]\r\nClass=TCategoryDB\r\nID=78\r\nDBFileName=lang.dat\r\n"
                                        "[Zonder]\r\nClass=TCategoryDB\r\nDBFileName=lang.dat\r\n");
        for (const char* f : {"cat.dat", "lang.dat", "lang.cat"})
            writeFile(base / f, "");
        writeFile(base / "cat.cat", "!1\r\n0=Root\r\n$09=Root\r\n\t3, 1\r\n"
                                    "1=Food\r\n$09=Food\r\n\t1200, 1201\r\n1.2=Fruit\r\n$09=Fruit\r\n\t1305\r\n"
                                    "2=Animals\r\n$09=Animals\r\n\t10\r\n");
        std::filesystem::create_directories(base / "Private");
        writeFile(base / "Private/DWDB.ini", "[General]\r\ncnt=1\r\nID0=78\r\n");
    }

    void emptyConfiguration();
    void configured();
    const vesk::test::ScopedTempDir scratch{"glarvin-exports"};
    const std::filesystem::path base = scratch.path();
};

}  // namespace

TEST_F(ExportsTest, EmptyConfigurationLoadsWithNoDatabases)
{
    // A configuration that lists nothing (the sample one beside the programs is not taken then).
    writeFile(base / "Glarvin.ini", "[Databases]\r\nCount=0\r\n");
    sim::inChild([&] { emptyConfiguration(); });
}

TEST_F(ExportsTest, DatabasesCategoriesHandlesAndRefusals)
{
    writeConfiguration();
    sim::inChild([&] { configured(); });
}

void ExportsTest::emptyConfiguration()
{
    Exports x;
    ASSERT_TRUE(x.load()) << dlerror();
    EXPECT_EQ(x.getDBInfo(nullptr, 0), 0);
    // The databases folder is the registry's, by the buffer rule.
    const std::string folder = (ToStoredPath(base) + "/").str();
    ASSERT_EQ(x.getBasePath(nullptr, 0), static_cast<std::int32_t>(folder.size()));
    std::string text(folder.size() + 1, 'x');
    EXPECT_EQ(x.getBasePath(text.data(), static_cast<std::int32_t>(folder.size())), static_cast<std::int32_t>(folder.size()));
    EXPECT_EQ(text, folder + '\0');
    EXPECT_EQ(x.getBasePath(text.data(), 3), 3);
    EXPECT_EQ(text.substr(0, 4), folder.substr(0, 3) + '\0');
    void* handle = nullptr;
    EXPECT_EQ(x.openDatabase(1998121101, &handle), GLARVIN_E_INVALIDARG);
    const auto root = key({});
    EXPECT_EQ(x.getConceptList(root.data(), 1, nullptr, 0), 0);
    EXPECT_EQ(x.getSubCatInfo(root.data(), nullptr, 0), 0);
}

void ExportsTest::configured()
{
    Exports x;
    ASSERT_TRUE(x.load()) << dlerror();

    // The list: three configured sections with an ID (the blocked one is listed, not opened).
    EXPECT_EQ(x.getDBInfo(nullptr, 0), 3);
    std::vector<std::uint8_t> records(4 * GLARVIN_DBINFO_SIZE, 0xAA);
    EXPECT_EQ(x.getDBInfo(records.data(), 0), 0);
    EXPECT_EQ(records[0], 0xAA);
    EXPECT_EQ(x.getDBInfo(records.data(), 2), 2);
    EXPECT_EQ(i32At(records.data()), 1998121101);
    const char* longName = reinterpret_cast<const char*>(records.data() + GLARVIN_DBINFO_SIZE + 8);
    EXPECT_EQ(std::strlen(longName), 99u);
    EXPECT_EQ(records[2 * GLARVIN_DBINFO_SIZE], 0xAA);  // the third record is not touched
    std::uint8_t one[GLARVIN_DBINFO_SIZE];
    EXPECT_EQ(x.getDBInfoByID(999, one), GLARVIN_E_INVALIDARG);
    EXPECT_EQ(x.getDBInfoByID(77, nullptr), GLARVIN_E_INVALIDARG);
    x.initDatabaseLanguage(0x0409);
    ASSERT_EQ(x.getDBInfoByID(1998121101, one), GLARVIN_S_OK);
    EXPECT_STREQ(reinterpret_cast<const char*>(one + 8), "Categories");
    x.initDatabaseLanguage(0x0413);
    ASSERT_EQ(x.getDBInfoByID(1998121101, one), GLARVIN_S_OK);
    EXPECT_STREQ(reinterpret_cast<const char*>(one + 8), "Categorie\xEBn");
    EXPECT_EQ(x.isDatabaseOfClass(77, 5), GLARVIN_E_INVALIDARG);
    EXPECT_EQ(x.isDatabaseOfClass(999, 0), GLARVIN_S_FALSE);
    EXPECT_EQ(x.isDatabaseOfClass(77, 0), GLARVIN_S_FALSE);  // a category database is no vocabulary

    // Opening: counted references on one object; stale and null handles are refused.
    EXPECT_EQ(x.openDatabase(77, nullptr), GLARVIN_E_POINTER);
    void* h1 = nullptr;
    void* h2 = nullptr;
    EXPECT_EQ(x.openDatabase(78, &h1), GLARVIN_E_INVALIDARG);
    EXPECT_EQ(x.openDatabase(999, &h1), GLARVIN_E_INVALIDARG);
    ASSERT_EQ(x.openDatabase(77, &h1), GLARVIN_S_OK);
    ASSERT_EQ(x.openDatabase(77, &h2), GLARVIN_S_OK);
    EXPECT_EQ(h1, h2);
    EXPECT_EQ(x.closeDatabase(h1), GLARVIN_S_OK);
    EXPECT_EQ(x.hasCC(h1, 1), -1);  // still open, but no vocabulary
    std::int32_t type = 0;
    EXPECT_EQ(x.getDataType(h1, 1, nullptr), GLARVIN_E_INVALIDARG);
    EXPECT_EQ(x.getDataType(h1, 1, &type), GLARVIN_E_HANDLE);
    EXPECT_EQ(x.draw(h1, nullptr, 0, 0, 10, 10, 1, 1, 0), GLARVIN_E_HANDLE);
    EXPECT_EQ(x.getText(h1, 1, nullptr, 0), -1);
    EXPECT_EQ(x.getName(h1, 1, 1, nullptr, 0), -1);
    void* data = nullptr;
    EXPECT_EQ(x.getData(h1, 1, 1, &data), GLARVIN_E_HANDLE);
    EXPECT_EQ(x.closeDatabase(h2), GLARVIN_S_OK);
    EXPECT_EQ(x.closeDatabase(h2), GLARVIN_E_HANDLE);  // gone
    EXPECT_EQ(x.closeDatabase(nullptr), GLARVIN_E_HANDLE);
    int notADatabase = 0;
    EXPECT_EQ(x.closeDatabase(&notADatabase), GLARVIN_E_HANDLE);
    EXPECT_EQ(x.hasCC(nullptr, 1), -1);
    float ratio = 5.0f;
    EXPECT_EQ(x.getWHRatioH(nullptr, nullptr, &ratio), GLARVIN_E_HANDLE);
    EXPECT_EQ(ratio, 0.0f);
    EXPECT_EQ(x.releaseData(nullptr, nullptr), GLARVIN_E_HANDLE);

    // The category tree of the configured category database.
    const auto root = key({});
    EXPECT_EQ(x.getConceptList(root.data(), 0, nullptr, 0), 2);
    std::int32_t codes[10] = {};
    EXPECT_EQ(x.getConceptList(root.data(), 1, codes, 10), 6);
    EXPECT_EQ(codes[0], 1);
    EXPECT_EQ(codes[5], 1305);
    const auto food = key({1});
    EXPECT_EQ(x.getConceptList(food.data(), 1, codes, 2), 2);
    EXPECT_EQ(codes[1], 1201);
    const auto none = key({9});
    EXPECT_EQ(x.getConceptList(none.data(), 1, codes, 10), 0);
    EXPECT_EQ(x.getSubCatInfo(root.data(), nullptr, 0), 2);
    std::vector<std::uint8_t> subs(2 * GLARVIN_SUBCAT_SIZE);
    EXPECT_EQ(x.getSubCatInfo(root.data(), subs.data(), 5), 2);
    EXPECT_EQ(subs[0], 1);
    EXPECT_EQ(subs[1], 1);
    EXPECT_STREQ(reinterpret_cast<const char*>(subs.data() + 11), "Food");
    EXPECT_STREQ(reinterpret_cast<const char*>(subs.data() + GLARVIN_SUBCAT_SIZE + 11), "Animals");

    // The concept dialog cancelled by the user leaves the caller's values alone.
    std::int32_t id = 7, cc = 8, syn = 9;
    EXPECT_EQ(x.selectSymbol(nullptr, &cc, &syn, nullptr, 0), GLARVIN_E_INVALIDARG);
    vesk::TFormRunner runner;
    runner.OnForm("DlgChooseConcept", [](vesk::TForm& form) { form.Close(vesk::mrCancel); });
    EXPECT_EQ(x.selectSymbol(&id, &cc, &syn, nullptr, 0), GLARVIN_S_FALSE);
    EXPECT_EQ(id + cc + syn, 24);
    EXPECT_EQ(runner.ran(), std::vector<std::string>{"DlgChooseConcept"});
    x.removeBtnImages();
}
