// The sample databases, as the library finds them through its base folder:
// every listed database is made by its class name and answers for its codes.

#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>

#include "platform/base/MessageBox.h"
#include "platform/base/Paths.h"
#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/RasterSurface.h"
#include "platform/settings/RegKey.h"
#include "platform/sound/WaveImage.h"
#include "symboldb/framework/DatabaseClasses.h"
#include "symboldb/framework/GlarvinIniFile.h"
#include "symboldb/kinds/dialect/DialectDb.h"
#include "symboldb/kinds/names/NamesDB.h"
#include "symboldb/kinds/pcs/PCSDB.h"
#include "symboldb/kinds/pictures/ImgDB.h"
#include "symboldb/kinds/sound/SoundDB.h"
#include "symboldb/kinds/texts/TextDB.h"

using namespace vesk;
using namespace vesk::glarvin;

namespace {

// Opens the sample databases directly through their classes and checks names, drawings, sounds and
// dialect entries. SetUp registers the kinds, stores the base path and only then reads the ini
// file; open looks a section up in that file and makes its database. The fixture owns what was
// opened, and the tests work with borrowed pointers that stay valid until it is destroyed.
class SampleDatabasesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterNamesDB();
        RegisterTextDB();
        RegisterImgDB();
        RegisterPCSDB();
        RegisterSoundDB();
        // A failed ASSERT in SetUp makes the framework skip the test body, so the tests do not run
        // with an empty ini pointer. The closing slash lets a file name be joined to the path
        // directly.
        ASSERT_TRUE(RegKey::Create(RegRoot::CurrentUser, "SOFTWARE\\Tolvanic\\Glarvin")
                        ->SetString("BasePath", ToStoredPath(std::filesystem::path(VESK_SYMBOLKINDS_DIR)) + "/")
                        .ok());
        ini = std::make_unique<TGlarvinIniFile>(GetIniFileName());
    }

    // Returns null when the section gives no database or one of another class; in the second case
    // the database is destroyed on return. Otherwise ownership moves to opened and the caller only
    // borrows the pointer.
    template <class Kind>
    Kind* open(const char* section)
    {
        std::unique_ptr<TDatabase> db;
        EXPECT_TRUE(CreateDatabaseFromIni(*ini, section, db, omRead)) << section;
        // A dynamic_cast of null gives null, so a failed creation needs no check of its own.
        auto* kind = dynamic_cast<Kind*>(db.get());
        if (kind)
            opened.push_back(std::move(db));
        return kind;
    }

    // Members are destroyed in reverse order: the databases go first, then the ini file, then the
    // message boxes.
    ScriptedMessageBoxes boxes;
    std::unique_ptr<TGlarvinIniFile> ini;
    std::vector<std::unique_ptr<TDatabase>> opened;
};

}  // namespace

TEST_F(SampleDatabasesTest, EveryListedDatabaseOpensAndAnswers)
{
    EXPECT_EQ(ini->ReadInteger("Databases", "Count", 0), 4);
    auto* names = open<TNamesDB>("Namen");
    auto* pictures = open<TImgDB>("Plaatjes");
    auto* symbols = open<TPCSDB>("Symbolen");
    auto* sounds = open<TSoundDB>("Geluiden");
    ASSERT_TRUE(names && pictures && symbols && sounds);

    CString s;
    EXPECT_TRUE(names->GetName(1002, 0, s));
    EXPECT_EQ(s, "huis, woning");

    // Every picture and symbol that has a name draws into a cell; all of them side by side are kept to look at.
    gfx::RasterSurface sheet(7 * 110, 110);
    gfx::RasterBackend sheetBackend(sheet);
    gfx::DeviceContext sheetDc(sheetBackend);
    TCanvas sheetCanvas(sheetDc);
    int cell = 0;
    // The list type is spelled out because the two pointers have different types and meet only in
    // their common base.
    for (TDrawableVocabulary* v : std::initializer_list<TDrawableVocabulary*>{pictures, symbols}) {
        auto codes = v->CreateCCList();
        // Without this check an empty list would skip the inner loop and pass without drawing
        // anything.
        ASSERT_GT(codes->Count(), 0);
        for (int i = 0; i < codes->Count(); ++i) {
            const std::int32_t cc = codes->Get(i);
            EXPECT_TRUE(names->GetName(cc, 1, s)) << cc;
            gfx::RasterSurface surface(100, 100);
            gfx::RasterBackend backend(surface);
            gfx::DeviceContext dc(backend);
            TCanvas canvas(dc);
            EXPECT_TRUE(v->Draw(canvas, {0, 0, 100, 100}, cc, 1, {}, nullptr, 2)) << cc;
            int inked = 0;
            // At least 101 of the 10,000 pixels must differ from white, about one percent, so a
            // blank result fails while thin line drawings still pass.
            for (std::uint32_t p : surface.pixels())
                inked += p != 0xFFFFFF;
            EXPECT_GT(inked, 100) << cc;
            // Cells are 110 wide with a border of 5 around each drawing: cell 2 starts at 225 and
            // ends at 325. The sheet has room for seven, the last ending at 765 of 770.
            const int left = 5 + 110 * cell++;
            v->Draw(sheetCanvas, {left, 5, left + 100, 105}, cc, 1, {}, nullptr, 2);
        }
    }
    // QImage uses the pixel memory without copying it, so sheet must outlive shot. Format_RGB32
    // fits the surface's 32-bit pixels.
    QImage shot(reinterpret_cast<const uchar*>(sheet.pixels().data()), sheet.width(), sheet.height(), QImage::Format_RGB32);
    std::filesystem::create_directories(VESK_ARTEFACT_DIR);
    EXPECT_TRUE(shot.save(VESK_ARTEFACT_DIR "/sample-symbol-databases.png", "PNG"));
    EXPECT_TRUE(symbols->GetDescription(107, 1, s));
    EXPECT_EQ(s, "lopen");

    for (std::int32_t cc : {3001, 3002, 3003}) {
        TListObject* data = nullptr;
        ASSERT_TRUE(sounds->GetData(cc, 1, data)) << cc;
        // image refers to the string inside the sound object, so ReleaseData may only follow once
        // the wave has been parsed.
        const std::string& image = static_cast<TSoundData*>(data)->Stream.Data();
        auto wave = sound::ParseWave({reinterpret_cast<const std::uint8_t*>(image.data()), image.size()});
        EXPECT_TRUE(wave.ok()) << cc;
        sounds->ReleaseData(data);
        EXPECT_TRUE(names->GetName(cc, 1, s)) << cc;
    }

    TDialectDb dialect(ini->GetBasePath() + "Dialect.dat");
    const TDialectData* e = dialect.FindEntry(101, 1004, 1, TDialectMode::Text);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->Text, "bol");
    // The same code is found with 2 as third argument and not with 1, which shows that the lookup
    // tells the two apart.
    EXPECT_NE(dialect.FindEntry(101, 1002, 2, TDialectMode::Concept), nullptr);
    EXPECT_EQ(dialect.FindEntry(101, 1002, 1, TDialectMode::Concept), nullptr);
}
