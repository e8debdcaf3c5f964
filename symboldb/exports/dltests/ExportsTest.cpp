// The library as the editor meets it: loaded by name, every export bound with
// dlsym, started against an empty configuration and against a folder of
// databases, and unloaded again.

#include <gtest/gtest.h>

#include "platform/components/Form.h"

#include <climits>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "platform/base/Paths.h"
#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/RecordingBackend.h"
#include "platform/settings/RegKey.h"
#include "symboldb/exports/GlarvinApi.h"
#include "testing/InChild.h"
#include "testing/ScopedTempDir.h"

using namespace vesk;

namespace {

// Runs the built shared library in child processes, each started against its own registry key and
// folder of ini and data files. A fixture writes the configuration first, because loading the
// library is what starts it; the child then opens the library, binds the exports and calls them as
// plain C functions. Helpers build the binary inputs (category keys, a sign file, a glyph file)
// and read integers back out of returned records. The checks cover the listing of databases,
// buffer limits, handle counting, category queries, a cancelled dialog, and drawing into extreme
// rectangles. When the bound exports go out of scope the library is closed, still inside the
// child.
struct Exports {
    void* lib = nullptr;
    // The pointer types come from the API header through decltype, which does not evaluate its
    // operand, so the test program needs no link-time reference to the library. A signature
    // changed in the header changes here too.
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

    // A missing export is recorded as a failure but does not stop the binding, so one run names
    // every missing export. The pointer then stays null, and a later call through it would crash
    // the child.
    template <class T>
    void bind(T& fn, const char* name)
    {
        fn = reinterpret_cast<T>(dlsym(lib, name));
        EXPECT_NE(fn, nullptr) << name;
    }

    bool load()
    {
        const auto path = ExecutableFolder() / "libGlarvin32.so";
        // The library's constructor function calls StartLibrary inside this dlopen, so the
        // registry key and the ini files must already be written. That constructor swallows
        // standard exceptions, so a successful load does not prove that the manager was made.
        // RTLD_NOW makes unresolved symbols fail here instead of at a first call.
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
        // Closing the last reference runs the library's destructor function and with it
        // StopLibrary. Objects declared after the Exports object, such as a form runner, are
        // destroyed before this happens.
        if (lib)
            dlclose(lib);
    }
};

void writeFile(const std::filesystem::path& p, const std::string& text)
{
    std::ofstream(p, std::ios::binary) << text;
}

// Copies the bytes because a record in a byte buffer need not be aligned for a 32-bit read; the
// value is taken in the machine's own byte order.
std::int32_t i32At(const std::uint8_t* p)
{
    std::int32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

// Builds a category key: the length in the first byte, then one byte per level, the rest zero.
// key({}) is the root, and key({1}) starts 1, 1, 0. The path is not checked against the array, so
// it may have at most GLARVIN_KEY_SIZE - 1 levels.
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
        // The result is dropped on purpose, since the tree need not exist yet. Clearing it keeps
        // settings of an earlier run out of this one.
        RegKey::DeleteTree(RegRoot::CurrentUser, "SOFTWARE\\Tolvanic").ok();
        // The trailing slash is part of the stored value; emptyConfiguration expects GetBasePath
        // to return it unchanged.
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
        // Longer than the name field of a database record, so that configured() can see the name
        // cut to 99 characters.
        const std::string longName(150, 'L');
        // Four sections are counted but three have an ID, so the list has three entries: Zonder is
        // left out. Name13 is the name for primary language 0x13, which configured() selects with
        // 0x0413.
        writeFile(base / "Glarvin.ini", "[Databases]\r\nCount=4\r\nDB0=Categorie\r\nDB1=Lang\r\nDB2=Geblokkeerd\r\nDB3=Zonder\r\n"
                                        "[Categorie]\r\nClass=TCategoryDB\r\nID=1998121101\r\nDBFileName=cat.dat\r\n"
                                        "Name=Categories\r\nName13=Categorie\xEB" "n\r\n"
                                        "[Lang]\r\nClass=TCategoryDB\r\nID=77\r\nDBFileName=lang.dat\r\nName=" + longName + "\r\n"
                                        "[Geblokkeerd]\r\nClass=TCategoryDB\r\nID=78\r\nDBFileName=lang.dat\r\n"
                                        "[Zonder]\r\nClass=TCategoryDB\r\nDBFileName=lang.dat\r\n");
        for (const char* f : {"cat.dat", "lang.dat", "lang.cat"})
            writeFile(base / f, "");
        // The numbers are picked for the queries in configured(): the root holds 3 and 1, out of
        // order, and the whole tree holds six codes. Fruit lies below Food as 1.2, so the root has
        // two direct subcategories, not three.
        writeFile(base / "cat.cat", "!1\r\n0=Root\r\n$09=Root\r\n\t3, 1\r\n"
                                    "1=Food\r\n$09=Food\r\n\t1200, 1201\r\n1.2=Fruit\r\n$09=Fruit\r\n\t1305\r\n"
                                    "2=Animals\r\n$09=Animals\r\n\t10\r\n");
        std::filesystem::create_directories(base / "Private");
        // Blocks ID 78, the Geblokkeerd section: it still appears in the list, but opening it is
        // refused.
        writeFile(base / "Private/DWDB.ini", "[General]\r\ncnt=1\r\nID0=78\r\n");
    }

    // The test bodies that run in the child. They are members so that they can reach base, and
    // return void because the ASSERT macros leave the function with a plain return.
    void emptyConfiguration();
    void configured();
    void signsAtTheEdges();
    const vesk::test::ScopedTempDir scratch{"glarvin-exports"};
    // Initialised from scratch, so it must stay declared after it.
    const std::filesystem::path base = scratch.path();
};

}  // namespace

TEST_F(ExportsTest, EmptyConfigurationLoadsWithNoDatabases)
{
    // A configuration that lists nothing (the sample one beside the programs is not taken then).
    writeFile(base / "Glarvin.ini", "[Databases]\r\nCount=0\r\n");
    // The library keeps its state in a static object for the whole process; a child per test gives
    // each configuration a fresh start.
    sim::inChild([&] { emptyConfiguration(); });
}

namespace {

// Writes the lowest byte first: 500, or 0x1F4, becomes F4 01 00 00. The four bytes from at must
// already exist in the string.
void putLe32(std::string& bytes, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + static_cast<std::size_t>(i)] = static_cast<char>(v >> (8 * i));
}

std::string le32(std::uint32_t v)
{
    std::string b(4, '\0');
    putLe32(b, 0, v);
    return b;
}

// The file checksum: CRC-32 (reflected 0xEDB88320), started at 0, without a final inversion.
std::uint32_t fileCrc(const std::string& bytes, std::size_t from)
{
    std::uint32_t crc = 0;
    for (std::size_t i = from; i < bytes.size(); ++i) {
        crc ^= static_cast<std::uint8_t>(bytes[i]);
        for (int k = 0; k < 8; ++k)
            crc = (crc & 1) ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
    }
    return crc;
}

// A composition file of one sign for concept 500: composition 1, one glyph part
// 0x10 over the whole square.
std::string oneSignFile()
{
    std::string header(66, '\0');
    putLe32(header, 0, 0x53505344);
    putLe32(header, 8, 2);
    putLe32(header, 16, 1);
    // Comes after the other header fields are set, because it covers them. It starts at byte 8 to
    // leave out the first field and the checksum itself, and takes in the 58 remaining header
    // bytes but none of the records that follow.
    putLe32(header, 4, fileCrc(header, 8));
    std::string file = header + le32(500) + le32(0) + le32(1);
    // Each of the two blocks states its length before its data, and the length must match: here 4
    // + 34 = 38 bytes, in the next block five integers, two bytes and two integers, 20 + 2 + 8 =
    // 30.
    file += le32(1) + std::string(1, '\0') + le32(38) + le32(1) + std::string(34, '\0');
    file += le32(1) + std::string(1, '\1') + le32(30);
    file += le32(50) + le32(50) + le32(100) + le32(100) + le32(0x10) + std::string(2, '\0') + le32(0) + le32(0xFFFFFF);
    return file;
}

// A glyph file of the older layout (16-byte records): glyph 0x10, a diagonal
// line over the grid with its reference point in the middle.
std::string diagonalGlyphFile()
{
    std::string glyph(16, '\0'), attributes(16, '\0'), line(16, '\0');
    glyph[0] = 1;
    glyph[3] = 0x10;
    glyph[5] = 2;
    attributes[0] = 2;
    attributes[9] = attributes[10] = static_cast<char>(128);
    // The line's end, at 255 in both directions; its start stays at the zeros the record was
    // filled with. The cast keeps the bit pattern where char is signed.
    line[0] = 4;
    line[3] = line[4] = static_cast<char>(255);
    return glyph + attributes + line;
}

}  // namespace

// A sign drawn through the export into rectangles as wide as the int range.
TEST_F(ExportsTest, SignsDrawnIntoRectanglesAtTheEdgesOfTheIntRange)
{
    // Uses=801 ties the sign database to the glyph database that holds part 0x10. The test opens
    // 802 alone, so drawing has to reach the glyph through this link.
    writeFile(base / "Glarvin.ini", "[Databases]\r\nCount=2\r\nDB0=Delen\r\nDB1=Gebaren\r\n"
                                    "[Delen]\r\nClass=TGlyphDB\r\nID=801\r\nDBFileName=delen.gly\r\n"
                                    "[Gebaren]\r\nClass=TSignPSDB\r\nID=802\r\nUses=801\r\nDBFileName=tekens.dps\r\n");
    writeFile(base / "delen.gly", diagonalGlyphFile());
    writeFile(base / "tekens.dps", oneSignFile());
    sim::inChild([&] { signsAtTheEdges(); });
}

TEST_F(ExportsTest, DatabasesCategoriesHandlesAndRefusals)
{
    // Must come before the child loads the library, which reads the ini file while starting.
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
    // A null buffer asks for the length without the terminator. With a buffer, the size counts
    // characters and the terminator comes on top, so the buffer needs one byte more: a size of 3
    // writes three characters and a zero at index 3.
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
    // The 0xAA filling shows which bytes were written. A real buffer with room for 0 records gives
    // 0 and stays untouched, unlike the null buffer above, which asks for the count.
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
    // The section has no Name09, so English falls back to the plain Name; 0x0413 then finds
    // Name13. The change takes effect without reloading.
    x.initDatabaseLanguage(0x0409);
    ASSERT_EQ(x.getDBInfoByID(1998121101, one), GLARVIN_S_OK);
    EXPECT_STREQ(reinterpret_cast<const char*>(one + 8), "Categories");
    x.initDatabaseLanguage(0x0413);
    ASSERT_EQ(x.getDBInfoByID(1998121101, one), GLARVIN_S_OK);
    EXPECT_STREQ(reinterpret_cast<const char*>(one + 8), "Categorie\xEBn");
    // An impossible class index is an error even for a known ID, while an unknown ID with a valid
    // index is simply not of that class.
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
    // Gives back one of the two references. h1 and h2 are the same pointer, so h1 stays usable
    // until the second close.
    EXPECT_EQ(x.closeDatabase(h1), GLARVIN_S_OK);
    EXPECT_EQ(x.hasCC(h1, 1), -1);  // still open, but no vocabulary
    std::int32_t type = 0;
    EXPECT_EQ(x.getDataType(h1, 1, nullptr), GLARVIN_E_INVALIDARG);
    EXPECT_EQ(x.getDataType(h1, 1, &type), GLARVIN_E_HANDLE);
    // The null device context does no harm here: the handle is refused first, since a category
    // database cannot draw.
    EXPECT_EQ(x.draw(h1, nullptr, 0, 0, 10, 10, 1, 1, 0), GLARVIN_E_HANDLE);
    EXPECT_EQ(x.getText(h1, 1, nullptr, 0), -1);
    EXPECT_EQ(x.getName(h1, 1, 1, nullptr, 0), -1);
    void* data = nullptr;
    EXPECT_EQ(x.getData(h1, 1, 1, &data), GLARVIN_E_HANDLE);
    EXPECT_EQ(x.closeDatabase(h2), GLARVIN_S_OK);
    EXPECT_EQ(x.closeDatabase(h2), GLARVIN_E_HANDLE);  // gone
    EXPECT_EQ(x.closeDatabase(nullptr), GLARVIN_E_HANDLE);
    // The address of a plain int: there is no database behind it, yet the call has to answer with
    // an error and not crash.
    int notADatabase = 0;
    EXPECT_EQ(x.closeDatabase(&notADatabase), GLARVIN_E_HANDLE);
    EXPECT_EQ(x.hasCC(nullptr, 1), -1);
    // Starts at a value other than zero to show that a refused call still sets the result to 0.
    float ratio = 5.0f;
    EXPECT_EQ(x.getWHRatioH(nullptr, nullptr, &ratio), GLARVIN_E_HANDLE);
    EXPECT_EQ(ratio, 0.0f);
    EXPECT_EQ(x.releaseData(nullptr, nullptr), GLARVIN_E_HANDLE);

    // The category tree of the configured category database.
    const auto root = key({});
    EXPECT_EQ(x.getConceptList(root.data(), 0, nullptr, 0), 2);
    std::int32_t codes[10] = {};
    // Codes come back sorted across categories: 1, 3, 10, 1200, 1201, 1305. In file order 3 would
    // be first and 10 last.
    EXPECT_EQ(x.getConceptList(root.data(), 1, codes, 10), 6);
    EXPECT_EQ(codes[0], 1);
    EXPECT_EQ(codes[5], 1305);
    const auto food = key({1});
    // Food with its subcategories has three codes; room for two gives 1200 and 1201 and drops
    // 1305, and the result counts what was written.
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
    // Refused before a dialog appears; no script is registered for one yet.
    EXPECT_EQ(x.selectSymbol(nullptr, &cc, &syn, nullptr, 0), GLARVIN_E_INVALIDARG);
    vesk::TFormRunner runner;
    // Must be registered before the call, which does not return until the dialog is closed.
    runner.OnForm("DlgChooseConcept", [](vesk::TForm& form) { form.Close(vesk::mrCancel); });
    EXPECT_EQ(x.selectSymbol(&id, &cc, &syn, nullptr, 0), GLARVIN_S_FALSE);
    EXPECT_EQ(id + cc + syn, 24);
    EXPECT_EQ(runner.ran(), std::vector<std::string>{"DlgChooseConcept"});
    x.removeBtnImages();
}

void ExportsTest::signsAtTheEdges()
{
    Exports x;
    ASSERT_TRUE(x.load()) << dlerror();
    void* signs = nullptr;
    ASSERT_EQ(x.openDatabase(802, &signs), GLARVIN_S_OK);
    ASSERT_EQ(x.hasCC(signs, 500), 1);

    const struct {
        const char* what;
        std::int32_t left, top, right, bottom, flags;
        int fromX, toX;  // of the drawn diagonal; fromX > toX: only that something is drawn
    } cases[] = {
        {"fitted into 200 by 100", 0, 0, 200, 100, 0, 50, 150},
        {"stretched over 200 by 100", 0, 0, 200, 100, 2, 0, 200},
        {"fitted into the int range", INT_MIN, INT_MIN, INT_MAX, INT_MAX, 0, 1, 0},
        {"stretched over the int range", INT_MIN, INT_MIN, INT_MAX, INT_MAX, 2, 1, 0},
        {"the int range wide, 100 high", INT_MIN, 0, INT_MAX, 100, 0, 1, 0},
        {"the int range turned over", INT_MAX, INT_MAX, INT_MIN, INT_MIN, 0, 1, 0},
    };
    for (const auto& c : cases) {
        // A new recorder for each case, so that the lines of one are not counted in the next.
        gfx::RecordingBackend rec({400, 400});
        gfx::DeviceContext dc(rec);
        EXPECT_EQ(x.draw(signs, &dc, c.left, c.top, c.right, c.bottom, 500, 1, c.flags), GLARVIN_S_OK) << c.what;
        int fromX = 0, toX = 0, y = 0, lines = 0;
        for (const std::string& call : rec.calls()) {
            // A call of another kind fails to match at once and leaves the variables as they were,
            // so fromX keeps the last MoveTo. The LineTo match counts when both numbers are read.
            std::sscanf(call.c_str(), "MoveTo(%d,%d)", &fromX, &y);
            lines += std::sscanf(call.c_str(), "LineTo(%d,%d)", &toX, &y) == 2;
        }
        EXPECT_EQ(lines, 1) << c.what;
        if (c.fromX <= c.toX) {
            EXPECT_NEAR(fromX, c.fromX, 1) << c.what;
            EXPECT_NEAR(toX, c.toX, 1) << c.what;
        }
    }
    EXPECT_EQ(x.closeDatabase(signs), GLARVIN_S_OK);
}
