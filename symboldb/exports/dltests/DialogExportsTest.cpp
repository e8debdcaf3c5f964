// The concept dialog as a caller of the loaded library meets it through
// ChooseConcept: the sound class, whose "&Afspelen" plays through ALSA, and
// the editing mode, whose additions go into a private database's files and
// come back when the library starts again. Each start of the library runs in
// a child process of its own; the user's part is played on the dialog's own
// widgets.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <dlfcn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "platform/base/MessageBox.h"
#include "platform/base/Paths.h"
#include "platform/components/Form.h"
#include "platform/settings/RegKey.h"
#include "samples/symboldb/SymbolSamples.h"
#include "symboldb/exports/GlarvinApi.h"
#include "symboldb/framework/CompressedDB.h"
#include "symboldb/framework/DwFileIO.h"
#include "symboldb/framework/tests/TestSupport.h"
#include "testing/FormUser.h"
#include "testing/InChild.h"

using namespace vesk;
using vesk::glarvin::testing::readFile;
using vesk::glarvin::testing::writeFile;

namespace {

constexpr std::int32_t kSoundsId = 103;
constexpr std::int32_t kPrivateId = 5001;
constexpr std::int32_t kBel = 3001, kAppel = 1, kHond = 3, kBal = 5;

CString utf8(const char* s) { return CString::FromUtf8(s); }

// A tone of 8-bit mono samples at 8000 Hz as a whole WAVE image, and its samples alone.
struct Tone {
    std::string samples;
    std::string wave;
    Tone()
    {
        for (int i = 0; i < 2400; ++i)
            samples += static_cast<char>(128 + (i % 16 < 8 ? 60 : -60));
        auto u32 = [](std::string& s, std::uint32_t v) {
            for (int k = 0; k < 4; ++k)
                s += static_cast<char>((v >> (8 * k)) & 0xFF);
        };
        std::string body = "WAVEfmt ";
        u32(body, 16);
        body += std::string("\x01\x00\x01\x00", 4);
        u32(body, 8000);
        u32(body, 8000);
        body += std::string("\x01\x00\x08\x00", 4);
        body += "data";
        u32(body, static_cast<std::uint32_t>(samples.size()));
        body += samples;
        wave = "RIFF";
        u32(wave, static_cast<std::uint32_t>(body.size()));
        wave += body;
    }
};

// A sound database of one entry, written as the sound kind stores its entries.
bool writeSounds(const std::filesystem::path& file, const std::string& wave)
{
    glarvin::TDwFileIO owner;
    owner.SetNoWarnings(true);
    owner.SetFileName(ToStoredPath(file));
    glarvin::TCompressedDB store(owner);
    owner.SetModified(true);
    if (!store.Save())
        return false;
    const std::filesystem::path item = file.parent_path() / "bel.wav";
    writeFile(item, wave);
    int syn = -1;
    const bool ok = store.Insert(ToStoredPath(item), kBel, syn) >= 0 && store.Save();
    owner.Unlock();
    return ok;
}

struct Library {
    void* lib = nullptr;
    decltype(&::ChooseConcept) chooseConcept = nullptr;
    decltype(&::GetConceptList) getConceptList = nullptr;
    decltype(&::GetSubCatInfo) getSubCatInfo = nullptr;
    decltype(&::OpenDatabase) openDatabase = nullptr;
    decltype(&::CloseDatabase) closeDatabase = nullptr;
    decltype(&::GetName) getName = nullptr;
    decltype(&::HasCC) hasCC = nullptr;
    decltype(&::InitDatabaseLanguage) initDatabaseLanguage = nullptr;

    template <class T>
    void bind(T& fn, const char* name)
    {
        fn = reinterpret_cast<T>(dlsym(lib, name));
        ASSERT_NE(fn, nullptr) << name;
    }
    void load()
    {
        lib = dlopen((ExecutableFolder() / "libGlarvin32.so").c_str(), RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(lib, nullptr) << dlerror();
        bind(chooseConcept, "ChooseConcept");
        bind(getConceptList, "GetConceptList");
        bind(getSubCatInfo, "GetSubCatInfo");
        bind(openDatabase, "OpenDatabase");
        bind(closeDatabase, "CloseDatabase");
        bind(getName, "GetName");
        bind(hasCC, "HasCC");
        bind(initDatabaseLanguage, "InitDatabaseLanguage");
        // Dutch, as the editor sets it straight after loading.
        initDatabaseLanguage(0x13);
    }
    ~Library()
    {
        if (lib)
            dlclose(lib);
    }

    struct Choice {
        std::int32_t result = -1, id = 0, cc = 0, syn = 1, nameIndex = 0;
        std::string text;
    };
    Choice choose(std::int32_t flags, std::int32_t classIndex, std::int32_t id, std::int32_t cc, const char* start = "")
    {
        Choice c;
        c.id = id;
        c.cc = cc;
        char buffer[101] = {};
        std::strncpy(buffer, start, 100);
        c.result = chooseConcept(flags, classIndex, &c.id, &c.cc, &c.syn, &c.nameIndex, buffer, 100);
        c.text = buffer;
        return c;
    }
    std::vector<std::int32_t> conceptsIn(std::initializer_list<int> key)
    {
        std::uint8_t k[GLARVIN_KEY_SIZE] = {};
        k[0] = static_cast<std::uint8_t>(key.size());
        int i = 1;
        for (int c : key)
            k[i++] = static_cast<std::uint8_t>(c);
        std::vector<std::int32_t> codes(static_cast<size_t>(std::max(getConceptList(k, 0, nullptr, 0), 0)));
        getConceptList(k, 0, codes.data(), static_cast<std::int32_t>(codes.size()));
        return codes;
    }
    // The names of a concept in the concept-names database, joined as the names kind joins them.
    std::string conceptNames(std::int32_t cc)
    {
        void* names = nullptr;
        if (openDatabase(samples::kSampleConceptNamesId, &names) != GLARVIN_S_OK)
            return "-";
        char buffer[101] = {};
        getName(names, cc, 0, buffer, 100);
        closeDatabase(names);
        return buffer;
    }
};

// The answer of a name box: its text replaced, then OK.
TFormRunner::Script answer(const char* text, CString* caption = nullptr, CString* prompt = nullptr)
{
    return [text, caption, prompt](TForm& form) {
        if (caption)
            *caption = form.Caption();
        if (prompt)
            for (QObject* o : form.Dialog()->findChildren<QObject*>())
                if (o->metaObject()->className() == QStringLiteral("QLabel"))
                    *prompt = CString::FromUtf8(o->property("text").toString().toStdString().c_str());
        sim::TypeText(form, text);
        sim::ClickButton(form, "OK");
    };
}

class DialogExportsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegKey::DeleteTree(RegRoot::CurrentUser, "SOFTWARE\\Tolvanic").ok();
        samples::SampleSpec sample;
        sample.categories = {{"1", "Eten", "Food"}, {"2", "Dieren", "Animals"}, {"3", "Spelen", "Play"},
                             {"4", "Geluiden", "Sounds"}};
        auto add = [&sample](std::int32_t cc, const char* nl, const char* en, const char* category, bool pictogram) {
            samples::SampleConcept c;
            c.cc = cc;
            c.dutch = {nl};
            c.english = {en};
            c.categories = {category};
            c.shape = static_cast<int>(cc);
            c.colour = 0x3060C0;
            c.pictogram = pictogram;
            sample.concepts.push_back(c);
        };
        add(kAppel, "appel", "apple", "1", true);
        add(2, "peer", "pear", "1", true);
        add(kHond, "hond", "dog", "2", true);
        add(4, "kat", "cat", "2", true);
        add(kBal, "bal", "ball", "3", true);
        add(kBel, "bel", "bell", "4", false);
        sample.databases.push_back({"Geluiden", {"Name=Geluiden", "Class=TSoundDB", "ID=" + std::to_string(kSoundsId),
                                                 "DBFileName=" + ToStoredPath(dir / "Geluiden.dat").str()}});
        std::string error;
        ASSERT_TRUE(samples::WriteSymbolDatabases(dir.path(), sample, error)) << error;
        ASSERT_TRUE(writeSounds(dir / "Geluiden.dat", tone.wave));
        // The user's private database: a copy of the pictograms, listed by its ini file in the private folder.
        std::filesystem::create_directories(privateFolder());
        std::filesystem::copy_file(dir / "Pictogrammen.dat", privateFolder() / "Eigen.dat");
        writeFile(privateFolder() / "Eigen.ini",
                  "[PrivateDB]\r\nClass=TImgDB\r\nID=" + std::to_string(kPrivateId) + "\r\nDBFileName=Eigen.dat\r\n");
        auto key = RegKey::Create(RegRoot::CurrentUser, "SOFTWARE\\Tolvanic\\Glarvin");
        ASSERT_TRUE(key->SetString("BasePath", dir.stored("") + "/").ok());
        ASSERT_TRUE(key->SetString("PrivPath", ToStoredPath(privateFolder()) + "/").ok());
    }
    void TearDown() override { RegKey::DeleteTree(RegRoot::CurrentUser, "SOFTWARE\\Tolvanic").ok(); }
    std::filesystem::path privateFolder() const { return dir / "eigen"; }

    Tone tone;
    glarvin::testing::ScratchFolder dir;
};

}  // namespace

TEST_F(DialogExportsTest, TheSoundClassPlaysTheChosenSoundThroughAlsa)
{
    // An ALSA device that writes what it is given to a file, in a configuration of its own.
    const std::filesystem::path played = dir / "gespeeld.raw";
    writeFile(dir / "asound.conf", "pcm.vesktest {\n type file\n slave.pcm { type null }\n file \"" + played.string() +
                                       "\"\n format \"raw\"\n}\n");
    sim::inChild([&] {
        ::setenv("ALSA_CONFIG_PATH", (dir / "asound.conf").c_str(), 1);
        ::setenv("VESK_SOUND_DEVICE", "vesktest", 1);
        ScriptedMessageBoxes boxes;
        Library x;
        x.load();
        TFormRunner runner;
        runner.OnForm("DlgChooseConcept", [&](TForm& form) {
            QPushButton* play = sim::FormButton(form, "&Afspelen");
            ASSERT_NE(play, nullptr);
            EXPECT_TRUE(play->isVisibleTo(form.Dialog()));
            play->click();
            sim::ClickButton(form, "OK");
        });
        const Library::Choice c = x.choose(0, 3, kSoundsId, kBel);
        EXPECT_EQ(c.result, GLARVIN_S_OK);
        EXPECT_EQ(c.id, kSoundsId);
        EXPECT_EQ(c.cc, kBel);
        EXPECT_EQ(c.text, "bel");
        EXPECT_TRUE(runner.problems().empty());
        EXPECT_EQ(boxes.count(), 0u);
        // The device got the WAVE's samples, byte for byte.
        EXPECT_EQ(readFile(played), tone.samples);

        // A drawable class shows no play button.
        runner.OnForm("DlgChooseConcept", [&](TForm& form) {
            EXPECT_FALSE(sim::FormButton(form, "&Afspelen")->isVisibleTo(form.Dialog()));
            sim::ClickButton(form, "Annuleren");
        });
        EXPECT_EQ(x.choose(0, 0, 0, 0).result, GLARVIN_S_FALSE);
        EXPECT_EQ(x.choose(0, 5, 0, 0).result, GLARVIN_E_INVALIDARG);
    });
}

TEST_F(DialogExportsTest, EditingModeAddsConceptsAndCategoriesToThePrivateDatabase)
{
    constexpr std::int32_t editing = 2;
    sim::inChild([&] {
        ScriptedMessageBoxes boxes;
        Library x;
        x.load();
        TFormRunner runner;

        // A new name in the chosen category: asked, added, chosen.
        boxes.Answer(IDYES);
        runner.OnForm("DlgChooseConcept", [&](TForm& form) {
            EXPECT_TRUE(sim::FormButton(form, "Concept toevoegen")->isVisibleTo(form.Dialog()));
            EXPECT_TRUE(sim::FormButton(form, "Categorie toevoegen")->isVisibleTo(form.Dialog()));
            sim::ChooseCategory(form, "Dieren");
            sim::TypeText(form, "giraf");
            sim::ClickButton(form, "OK");
        });
        Library::Choice c = x.choose(editing, 0, kPrivateId, 0);
        ASSERT_EQ(c.result, GLARVIN_S_OK);
        EXPECT_EQ(boxes.lastText(), utf8("Weet u zeker dat u een nieuw concept\r\n \"giraf\"\r\nin categorie\r\n \"Dieren\"\r\n"
                                         "wilt maken?\r\n\r\nLET OP:  U kunt geen bestaand concept naar een andere "
                                         "categorie verplaatsen!"));
        EXPECT_EQ(c.id, kPrivateId);
        EXPECT_GE(c.cc, 86400);  // a private code
        EXPECT_EQ(c.text, "giraf");
        const std::int32_t giraf = c.cc;
        EXPECT_EQ(x.conceptsIn({2}), (std::vector<std::int32_t>{kHond, 4, giraf}));

        // OK remembered the category: with none chosen, the next concept goes there too.
        CString prompt;
        runner.OnForm("DlgChooseConcept", [&](TForm& form) { sim::ClickButton(form, "Concept toevoegen"); });
        runner.OnForm("InputQuery", answer("zebra", nullptr, &prompt));
        boxes.Answer(IDYES);
        c = x.choose(editing, 0, kPrivateId, 0);
        ASSERT_EQ(c.result, GLARVIN_S_OK);
        EXPECT_EQ(prompt, utf8("Nieuw concept voor categorie \"Dieren\""));
        EXPECT_EQ(c.text, "zebra");
        EXPECT_EQ(x.conceptsIn({2}).size(), 4u);
        EXPECT_EQ(x.conceptNames(giraf), "giraf");  // one name: the second addition did not copy it again

        // A name that another category holds: the user is asked whether to see it, declines, and
        // declines the new concept too; the dialog stays open until cancelled.
        const std::size_t before = boxes.count();
        boxes.Answer(IDNO).Answer(IDNO);
        runner.OnForm("DlgChooseConcept", [&](TForm& form) {
            sim::ChooseCategory(form, "Spelen");
            sim::TypeText(form, "hond");
            sim::ClickButton(form, "OK");
            EXPECT_EQ(form.ModalResult(), mrNone);
            sim::ClickButton(form, "Annuleren");
        });
        EXPECT_EQ(x.choose(editing, 0, kPrivateId, 0).result, GLARVIN_S_FALSE);
        ASSERT_EQ(boxes.count(), before + 2);
        EXPECT_EQ(boxes.shown()[before].text,
                  utf8("Er zijn reeds één of meerdere concepten met de naam \"hond\" in andere categorieën.\r\n\r\n"
                       "Wilt u de zoek resultaten zien?"));
        EXPECT_EQ(boxes.shown()[before + 1].text,
                  utf8("Weet u zeker dat u een nieuw concept\r\n \"hond\"\r\nin categorie\r\n \"Spelen\"\r\nwilt maken?"
                       "\r\n\r\nLET OP:  U kunt geen bestaand concept naar een andere categorie verplaatsen!\r\n\r\n"
                       "OPMERKING: Een ander concept met dezelfde naam is reeds aanwezig in de volgende categorieën"
                       "\r\n \"Dieren\""));
        // Asked again, the user looks and takes the concept that is there.
        boxes.Answer(IDYES).Answer(IDYES);
        runner.OnForm("DlgChooseConcept", [&](TForm& form) {
            sim::ChooseCategory(form, "Spelen");
            sim::TypeText(form, "hond");
            sim::ClickButton(form, "OK");
        });
        c = x.choose(editing, 0, kPrivateId, 0);
        EXPECT_EQ(c.result, GLARVIN_S_OK);
        EXPECT_EQ(c.cc, kHond);
        EXPECT_EQ(boxes.lastText(), utf8("Het concept\r\n\"hond\"\r\ngevonden in de categorie\r\n\"Dieren\".\r\n\r\n"
                                         "Symbool aan dit concept toevoegen?"));

        // A new category under Dieren, and a concept in it.
        CString caption;
        runner.OnForm("DlgChooseConcept", [&](TForm& form) {
            sim::ChooseCategory(form, "Dieren");
            sim::ClickButton(form, "Categorie toevoegen");
            sim::ClickButton(form, "Concept toevoegen");
        });
        runner.OnForm("InputQuery", answer("Vogels", &caption));
        runner.OnForm("InputQuery", answer("mus"));
        boxes.Answer(IDYES);
        c = x.choose(editing, 0, kPrivateId, 0);
        ASSERT_EQ(c.result, GLARVIN_S_OK);
        EXPECT_EQ(caption, "Categorie makenDieren");
        EXPECT_EQ(c.text, "mus");
        EXPECT_GE(c.cc, 86400);
        EXPECT_TRUE(runner.problems().empty());
        EXPECT_EQ(runner.unusedScripts(), 0u);
        EXPECT_EQ(boxes.unusedAnswers(), 0u);
    });

    // The private database's own files hold the additions: a line of code and name each.
    const std::string names = readFile(privateFolder() / "Eigen.Names");
    auto codeOf = [&names](const std::string& name) {
        const size_t at = names.find("\t" + name + "\r\n");
        const size_t start = at == std::string::npos ? at : names.rfind('\n', at);
        return at == std::string::npos ? 0 : std::stoi(names.substr(start == std::string::npos ? 0 : start + 1));
    };
    const std::int32_t giraf = codeOf("giraf"), mus = codeOf("mus");
    ASSERT_GE(giraf, 86400) << names;
    ASSERT_GE(mus, 86400) << names;
    EXPECT_NE(codeOf("zebra"), 0) << names;
    const std::string categories = readFile(privateFolder() / "Eigen.cat");
    EXPECT_NE(categories.find("2=Dieren"), std::string::npos) << categories;
    EXPECT_NE(categories.find("2.1=Vogels"), std::string::npos) << categories;

    // Started again, the library finds them in the tree and by name.
    sim::inChild([&] {
        ScriptedMessageBoxes boxes;
        Library x;
        x.load();
        const std::vector<std::int32_t> dieren = x.conceptsIn({2});
        EXPECT_NE(std::find(dieren.begin(), dieren.end(), giraf), dieren.end());
        EXPECT_EQ(x.conceptsIn({2, 1}), std::vector<std::int32_t>{mus});
        std::uint8_t subs[GLARVIN_SUBCAT_SIZE] = {};
        const std::uint8_t key[GLARVIN_KEY_SIZE] = {1, 2};
        ASSERT_EQ(x.getSubCatInfo(key, subs, 1), 1);
        EXPECT_STREQ(reinterpret_cast<const char*>(subs + 11), "Vogels");
        TFormRunner runner;
        runner.OnForm("DlgChooseConcept", [&](TForm& form) { sim::ClickButton(form, "OK"); });
        const Library::Choice c = x.choose(editing, 0, kPrivateId, 0, "giraf");
        EXPECT_EQ(c.result, GLARVIN_S_OK);
        EXPECT_EQ(c.cc, giraf);
        EXPECT_EQ(c.text, "giraf");
        EXPECT_EQ(boxes.count(), 0u);
    });
}

// A program that used the dialog and ends without unloading the library, its
// toolkit application never destroyed: the library stops among the exit work,
// after the toolkit has taken down what it made after the library was loaded,
// and the program still ends cleanly.
TEST_F(DialogExportsTest, AProgramEndsCleanlyWithTheDialogStillMade)
{
    std::fflush(nullptr);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        static ScriptedMessageBoxes* boxes = new ScriptedMessageBoxes;
        static Library* x = new Library;  // kept loaded to the end
        x->load();
        TFormRunner runner;
        // The user opens the list of databases, closes it, and cancels: the
        // list keeps the application's focus, so destroying it later reaches
        // the toolkit's focus handling.
        runner.OnForm("DlgChooseConcept", [&](TForm& form) {
            auto* combo = form.Dialog()->findChild<QComboBox*>();
            ASSERT_NE(combo, nullptr);
            combo->showPopup();
            combo->hidePopup();
            sim::TypeText(form, "hond");
            sim::ClickButton(form, "Annuleren");
        });
        EXPECT_EQ(x->choose(0, 0, 0, 0).result, GLARVIN_S_FALSE);
        EXPECT_TRUE(runner.problems().empty());
        EXPECT_EQ(boxes->count(), 0u);
        std::fflush(nullptr);
        std::exit(::testing::Test::HasFailure() ? 2 : 0);  // with the process's exit work, unlike inChild
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0) << "2: the child's failures are printed above; else its end failed";
}
