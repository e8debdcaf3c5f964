// The sample databases beside the programs, read through the one Glarvin.ini
// there as the library reads them: every listed database opens, is offered in
// the concept dialog as the kind it is, and each concept it holds has a Dutch
// name; the sound database is chosen and played in the concept dialog.

#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <set>

#include "platform/base/MessageBox.h"
#include "platform/components/Beep.h"
#include "platform/components/Canvas.h"
#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/RasterSurface.h"
#include "platform/components/Form.h"
#include "platform/settings/RegKey.h"
#include "platform/sound/SoundService.h"
#include "samples/symboldb/SymbolSamples.h"
#include "symboldb/dialogs/DlgChooseConcept.h"
#include "symboldb/framework/DBManager.h"
#include "symboldb/framework/DatabaseClasses.h"
#include "symboldb/framework/GlarvinIniFile.h"
#include "symboldb/framework/IntegerList.h"
#include "symboldb/framework/Vocabularies.h"
#include "symboldb/kinds/RegisterKinds.h"
#include "symboldb/kinds/blisselements/TBlissDBEx.h"
#include "symboldb/kinds/names/NamesDB.h"

using namespace vesk;
using namespace vesk::glarvin;
namespace s = vesk::samples;

namespace {

// Stands in for the sound output and notes what would have been played. The two lists grow
// together, so the same index in both belongs to one call.
class RecordingSink : public sound::SoundSink {
public:
    Status Play(std::shared_ptr<const std::vector<std::uint8_t>> image, const sound::WaveImage&, bool sync) override
    {
        // Copies the bytes, so the check after the dialog has closed doesn't depend on the
        // caller's buffer.
        images.emplace_back(image->begin(), image->end());
        syncFlags.push_back(sync);
        return {};
    }
    void Stop() override {}
    std::vector<std::string> images;
    std::vector<bool> syncFlags;
};

// Gives each test a manager on the generated Glarvin.ini, with empty settings and freshly
// registered database classes.
class SampleKinds : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Settings left by an earlier run could change what the manager does. The outcome is
        // dropped on purpose, as the key may well not exist.
        RegKey::DeleteTree(RegRoot::CurrentUser, "SOFTWARE\\Tolvanic").ok();
        // The registered classes are shared by the whole process, so they are cleared before being
        // filled. This comes before the manager is made, because the Class keys in the ini refer
        // to these classes.
        ClearDatabaseClasses();
        RegisterDatabaseClasses();
        RegisterDatabaseKinds();
        ini = std::make_unique<TGlarvinIniFile>(CString(VESK_SYMBOLDB_DIR "/Glarvin.ini"));
        manager = std::make_unique<TDBManager>(*ini);
        manager->Initialize("", 0, true);
        // The same number as the id of the Dutch names database.
        manager->SetLanguage(0x13);
    }
    void TearDown() override
    {
        // The manager and the databases it opened go before the classes they were made from are
        // cleared.
        manager.reset();
        ClearDatabaseClasses();
        RegKey::DeleteTree(RegRoot::CurrentUser, "SOFTWARE\\Tolvanic").ok();
    }
    // Takes ownership of the list the vocabulary creates; no list gives an empty set. As a set it
    // ignores order and repeats, so it can be compared with the expected codes directly.
    std::set<std::int32_t> Codes(TVocabulary& v)
    {
        std::unique_ptr<TIntegerList> list(v.CreateCCList());
        std::set<std::int32_t> codes;
        for (int i = 0; list && i < list->Count(); ++i)
            codes.insert(list->Get(i));
        return codes;
    }

    ScriptedMessageBoxes boxes;
    // Declared before the manager, which is built on it, so that it is destroyed after it.
    std::unique_ptr<TGlarvinIniFile> ini;
    std::unique_ptr<TDBManager> manager;
};

TEST_F(SampleKinds, EveryDatabaseOpensAsItsKindAndItsConceptsHaveDutchNames)
{
    // The five fixed databases and the twelve that StandardSymbolSampleWithKinds adds.
    ASSERT_EQ(manager->Count(), 17) << "every database of Glarvin.ini is installed";
    auto* dutch = dynamic_cast<TNamesDB*>(manager->OpenDatabase(s::kSampleDutchNamesId, omRead));
    ASSERT_NE(dutch, nullptr);
    // For each id the full set of codes, with the first Dutch name of each. Codes below 1000 are
    // positions in the word table of the standard sample. A database that isn't in the map is
    // checked just for opening and for its family.
    const std::map<std::int32_t, std::map<std::int32_t, const char*>> expected = {
        {s::kSamplePlaatjesId, {{s::kCcZon, "zon"}, {s::kCcHuis, "huis"}, {s::kCcBoom, "boom"}, {s::kCcBal, "bal"}}},
        {s::kSampleSymbolenId, {{1, "appel"}, {24, "brood"}, {107, "lopen"}}},
        {s::kSampleGeluidenId, {{s::kCcHogeToon, "hoge toon"}, {s::kCcLageToon, "lage toon"}, {s::kCcDeurbel, "deurbel"}}},
        {s::kSampleGebarenId, {{s::kCcHallo, "hallo"}, {103, "eten"}, {104, "drinken"}, {105, "slapen"}, {s::kCcJa, "ja"}}},
        {s::kSampleBlissBaseId, {{s::kCcHuis, "huis"}, {s::kCcPersoon, "persoon"}, {18, "water"}, {103, "eten"}}},
        // The base's concepts and its own.
        {s::kSampleBlissElementsId,
         {{s::kCcHuis, "huis"}, {s::kCcPersoon, "persoon"}, {18, "water"}, {103, "eten"}, {95, "blij"}}},
        {s::kSamplePictoSymbolsId, {{s::kCcZon, "zon"}, {s::kCcBoom, "boom"}, {s::kCcBal, "bal"}}},
        {s::kSampleTextsId, {{1, "appel"}, {18, "water"}, {24, "brood"}, {s::kCcHuis, "huis"}, {s::kCcHallo, "hallo"}}},
        {s::kSampleFlemishNamesId,
         {{s::kCcBal, "bal"}, {s::kCcHuis, "huis"}, {13, "aardappel"}, {23, "limonade"}, {s::kCcHallo, "hallo"}}},
    };
    for (int i = 0; i < manager->Count(); ++i) {
        const std::int32_t id = manager->IdOf(i);
        SCOPED_TRACE(manager->NameOf(i).ToUtf8());
        TDatabase* db = manager->OpenDatabase(id, omRead);
        ASSERT_NE(db, nullptr);
        // The dialogs offer a database by the family its class is registered with.
        EXPECT_EQ(manager->IsDatabaseOfClass(id, vfDrawable), dynamic_cast<TDrawableVocabulary*>(db) != nullptr);
        EXPECT_EQ(manager->IsDatabaseOfClass(id, vfSound), dynamic_cast<TSoundVocabulary*>(db) != nullptr);
        EXPECT_EQ(manager->IsDatabaseOfClass(id, vfNames), dynamic_cast<TNamesVocabulary*>(db) != nullptr);
        const auto want = expected.find(id);
        if (want == expected.end())
            continue;
        auto* vocabulary = dynamic_cast<TVocabulary*>(db);
        ASSERT_NE(vocabulary, nullptr);
        std::set<std::int32_t> codes;
        for (const auto& [cc, name] : want->second) {
            codes.insert(cc);
            CString text;
            // The name is asked of the Dutch names and not of the database under test, so the
            // Flemish database too is compared with "bal".
            EXPECT_TRUE(dutch->GetName(cc, 1, text)) << cc;
            EXPECT_EQ(text.ToUtf8(), name) << cc;
        }
        // Compares whole sets: a concept too many fails just as a missing one does.
        EXPECT_EQ(Codes(*vocabulary), codes);
    }
    // The Bliss elements extend the base: its synonyms first, then the own ones.
    auto* bliss = dynamic_cast<TVocabulary*>(manager->OpenDatabase(s::kSampleBlissElementsId, omRead));
    ASSERT_NE(bliss, nullptr);
    // HasCC gives the number of synonyms: one from the base and one of the database's own.
    EXPECT_EQ(bliss->HasCC(s::kCcHuis), 2);
    // Synonym 1 of huis comes from the base and synonym 2 from the extension. Concept 95, "blij",
    // isn't in the base, so there the own symbol is number 1.
    const struct {
        std::int32_t cc;
        int syn;
        std::int32_t symbol;
    } symbols[] = {{s::kCcHuis, 1, 101}, {s::kCcHuis, 2, 20006}, {95, 1, 20005}};
    for (const auto& sy : symbols) {
        TListObject* data = nullptr;
        ASSERT_TRUE(bliss->GetData(sy.cc, sy.syn, data)) << sy.cc << ":" << sy.syn;
        EXPECT_EQ(static_cast<TBlissSymbolHandle*>(data)->Id, sy.symbol) << sy.cc << ":" << sy.syn;
        // Data obtained with GetData is handed back to the same database, after the last use of
        // its Id.
        bliss->ReleaseData(data);
    }
    // The second huis is the base's house with the base's person beside it: wider than the house alone.
    int inkedWidth[3] = {};
    // Indexed by synonym number, so element 0 stays unused.
    for (int syn = 1; syn <= 2; ++syn) {
        gfx::RasterSurface surface(300, 150);
        gfx::RasterBackend backend(surface);
        gfx::DeviceContext dc(backend);
        TCanvas canvas(dc);
        ASSERT_TRUE(manager->DrawConcept(canvas, {0, 0, 300, 150}, s::kSampleBlissElementsId, s::kCcHuis, syn,
                                         TModifiers{}, nullptr, 2))
            << syn;
        // Start values outside the surface: if nothing is drawn the width becomes -1 - 300 = -301,
        // and the check for more than 20 fails.
        int left = 300, right = -1;
        for (int y = 0; y < 150; ++y)
            for (int x = 0; x < 300; ++x)
                if (surface.getPixel(x, y) != gfx::RGB(255, 255, 255)) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        inkedWidth[syn] = right - left;
        std::filesystem::create_directories(VESK_ARTEFACT_DIR);
        // The image uses the pixels of the surface without copying them, so it has to be saved
        // while the surface exists. The picture is there to be looked at; whether saving worked
        // isn't checked.
        QImage(reinterpret_cast<const uchar*>(surface.pixels().data()), surface.width(), surface.height(),
               QImage::Format_RGB32)
            .save(QString::fromStdString(std::string(VESK_ARTEFACT_DIR) + "/bliss-huis-" + std::to_string(syn) + ".png"));
    }
    EXPECT_GT(inkedWidth[1], 20);
    // At least about half as wide again. The product is taken first, so a width of 41 gives 123 /
    // 2 = 61.
    EXPECT_GT(inkedWidth[2], inkedWidth[1] * 3 / 2);

    // The Bliss symbols: standard symbols by the concept map, the own symbols by codes of their own,
    // whose words join the concept names and whose category joins the tree.
    auto* blissDb = dynamic_cast<TDrawableVocabulary*>(manager->OpenDatabase(s::kSampleBlissId, omRead));
    ASSERT_NE(blissDb, nullptr);
    EXPECT_EQ(blissDb->HasCC(s::kCcHuis), 1);
    // The category of the own symbols has the single character 0xFF as its key. It isn't in the
    // sample's category list; opening the Bliss database brings it in.
    TCategory* own = manager->CategoryDB()->FindCategory("\xFF");
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->GetDisplayName(), "eigen symbolen");
    ASSERT_GT(own->CCCount(), 100);
    EXPECT_EQ(own->GetCC(0), 86400 + 20001);
    CString blissWord, word;
    ASSERT_TRUE(blissDb->GetDescription(86400 + 20001, 1, blissWord));
    EXPECT_NE(blissWord.Find(" ("), -1) << "an own symbol is a base word with an indicator: " << blissWord.ToUtf8();
    // Asks the names in general and not the Bliss database, which shows that the words of the own
    // symbols were added to them.
    EXPECT_TRUE(manager->ConceptText(manager->NamesDatabase(), nullptr, 86400 + 20001, 1, word));
    EXPECT_EQ(word, blissWord);
    gfx::RasterSurface blissSurface(100, 100);
    gfx::RasterBackend blissBackend(blissSurface);
    gfx::DeviceContext blissDc(blissBackend);
    TCanvas blissCanvas(blissDc);
    // One standard symbol, found through the concept map, and one own symbol. Only the success of
    // the drawing is checked here, not the pixels.
    EXPECT_TRUE(manager->DrawConcept(blissCanvas, {0, 0, 100, 100}, s::kSampleBlissId, s::kCcHuis, 1, TModifiers{},
                                     nullptr, 2));
    EXPECT_TRUE(manager->DrawConcept(blissCanvas, {0, 0, 100, 100}, s::kSampleBlissId, 86400 + 20001, 1, TModifiers{},
                                     nullptr, 2));

    // The barcodes stand for every concept the concept names know, the own Bliss words' included.
    auto* barcodes = dynamic_cast<TVocabulary*>(manager->OpenDatabase(s::kSampleBarcodesId, omRead));
    ASSERT_NE(barcodes, nullptr);
    // The folder names have no influence on the concepts, so any two will do. The sample counts
    // 117 words, 110 coloured shapes and 10 further concepts, 237 in all.
    EXPECT_EQ(Codes(*barcodes).size(),
              s::StandardSymbolSampleWithKinds("a", "b").concepts.size() + static_cast<size_t>(own->CCCount()));
    EXPECT_EQ(barcodes->HasCC(s::kCcDeurbel), 1);
}

TEST_F(SampleKinds, TheDialectBesideTheProgramsRenamesAndHides)
{
    // Variables and not constants, because DialectText can change both; they are set again before
    // the next call.
    std::int32_t id = s::kSamplePlaatjesId, cc = s::kCcBal;
    CString text;
    // The dialect line for this concept has 0 for the database and 0 for the synonym, and it
    // applies here to database 101 and synonym 1.
    ASSERT_TRUE(manager->DialectText(id, cc, 1, text));
    EXPECT_EQ(text, "bol");
    id = s::kSampleDutchNamesId;
    cc = s::kCcHuis;
    // This line names database 19, concept 1002 and synonym 2 and has no text. The call succeeds,
    // and a code of -1 tells that the name is hidden.
    ASSERT_TRUE(manager->DialectText(id, cc, 2, text));
    EXPECT_EQ(cc, -1) << "\"woning\" is not said";
    // Other databases keep their second huis.
    std::int32_t syn = 2;
    id = s::kSampleBlissElementsId;
    cc = s::kCcHuis;
    // The hiding line is for the Dutch names alone, so the same concept and synonym in another
    // database come back unchanged.
    manager->TranslateDialect(id, cc, syn);
    EXPECT_EQ(cc, s::kCcHuis);
}

TEST_F(SampleKinds, TheSoundDatabaseIsChosenAndPlayedInTheConceptDialog)
{
    auto owned = std::make_unique<RecordingSink>();
    // Ownership passes to the sound service in the next statement. This pointer stays usable until
    // the previous sink is put back at the end, so everything is read from it before that.
    RecordingSink* sink = owned.get();
    auto previous = sound::SetSoundSink(std::move(owned));
    std::vector<TBeep> beeps;
    auto oldBeep = SetBeepSink([&beeps](TBeep b) { beeps.push_back(b); });
    {
        TDlgChooseConcept dialog(*manager);
        TFormRunner runner;
        // Set up before Execute, which shows the form and so runs these steps as the user's.
        runner.OnForm("DlgChooseConcept", [&dialog](TForm&) {
            ASSERT_TRUE(dialog.BtnPlay.Visible());
            // Execute is asked for the sound family, and Geluiden is the one database of that
            // family in the ini.
            ASSERT_EQ(dialog.CbRepresentation.Count(), 1);
            EXPECT_EQ(dialog.CbRepresentation.Items(0), "Voorbeeldgeluiden");
            dialog.EdtConcept.SetText("deurbel");
            // Called by hand so that the dialog takes in the new text before the sound is played.
            dialog.EdtConceptChange();
            dialog.BtnPlay.Click();
            dialog.BtnOK.Click();
        });
        std::int32_t cc = 0, syn = 1, id = 0, nameIndex = 0;
        CString text;
        // Code, database and text come back through the arguments; the id started as 0 and must
        // now be that of the sound database.
        ASSERT_TRUE(dialog.Execute(cc, syn, 0, vfSound, text, id, nameIndex));
        EXPECT_EQ(id, s::kSampleGeluidenId);
        EXPECT_EQ(cc, s::kCcDeurbel);
        EXPECT_EQ(text, "deurbel");
    }
    ASSERT_EQ(sink->images.size(), 1u);
    // The start of a WAV file, so the stored sound itself reached the sink.
    EXPECT_EQ(sink->images[0].substr(0, 4), "RIFF");
    EXPECT_EQ(sink->syncFlags, std::vector<bool>{true});
    EXPECT_TRUE(beeps.empty());
    // Replaces the recorder, after which the sink pointer must not be used. The beep sink is put
    // back as well, because its lambda refers to the local list of beeps.
    sound::SetSoundSink(std::move(previous));
    SetBeepSink(oldBeep);
}

}  // namespace
