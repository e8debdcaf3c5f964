// The installed editor: started from the read-only prefix it finds its
// libraries and shared files; driven in-process with the program folder
// taken from the prefix, the word forms it edits, the set it saves, sends
// with its infrared table and whose table it reads back all go to the user's
// folder, and an editor started again finds them there. The installed symbol
// library, loaded as the editor loads it, adds a concept to the user's
// private database in the user's folder.

#include "tests/install/InstallFixture.h"

#include <QCoreApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <thread>

#include <dlfcn.h>
#include <sys/wait.h>

#include "editor/document/CVeskDoc.h"
#include "editor/document/NeighbourServices.h"
#include "editor/document/SheetSet.h"
#include "editor/shell/CMainFrame.h"
#include "editor/shell/CSplashWnd.h"
#include "editor/shell/CVeskApp.h"
#include "editor/shell/EditorIds.h"
#include "editor/shell/StartupTimer.h"
#include "editor/shell/tests/CloseEditor.h"
#include "editor/transfer/CComPoortDlg.h"
#include "editor/transfer/CTransfer.h"
#include "editor/transfer/TransferStrings.h"
#include "platform/base/Clock.h"
#include "platform/base/MessageBox.h"
#include "platform/base/Paths.h"
#include "platform/comm/SerialPortList.h"
#include "platform/components/Form.h"
#include "platform/settings/Profile.h"
#include "platform/settings/RegKey.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/DialogRunner.h"
#include "platform/ui/DocTemplate.h"
#include "platform/ui/PropertySheet.h"
#include "symboldb/exports/GlarvinApi.h"
#include "testing/DeviceModel.h"
#include "testing/FormUser.h"
#include "testing/InChild.h"
#include "testing/SerialDeviceSim.h"
#include "testing/SimClock.h"
#include "testing/TempSettingsHome.h"
#include "wordforms/CAutoVPropSheet.h"
#include "wordforms/VennikResources.h"

using namespace vesk;
using namespace editor_ids;
using namespace install_test;

namespace {

constexpr unsigned kDevicePort = 9;

class InstalledApp : public CVeskApp {
public:
    bool InitOle() override { return true; }
    int ProbeUsb() override { return 0; }
    int ScreenBitsPerPixel() override { return 24; }
};

class EditorInstallTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(guard.Installed()) << "the fixture test vesk_install_prefix installs " << Prefix();
        EnsureUiApplication();
        SerialPortList::setScanMachine(false);
        sim.attachAs(kDevicePort);
    }

    // Starts an installed program offscreen in the empty current folder, with
    // this test's user folder; its process id.
    pid_t Start(const char* program)
    {
        const std::string path = (Prefix() / "bin" / program).string();
        const std::string log = (home.path() / (std::string(program) + ".log")).string();
        const pid_t child = ::fork();
        if (child == 0) {
            ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
            ::setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
            if (!std::freopen(log.c_str(), "w", stderr))
                ::_exit(126);
            ::execl(path.c_str(), path.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        return child;
    }
    // Still running: it started, its libraries were found.
    static bool Running(pid_t child)
    {
        int status = 0;
        return ::waitpid(child, &status, WNOHANG) == 0;
    }
    static void Stop(pid_t child)
    {
        // A child already reaped is not signalled: its number may be another program's by now.
        if (!Running(child))
            return;
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
    }

    void StartEditor(InstalledApp& app)
    {
        startup_timer::Reset();
        CSplashWnd::Enable(false);
        ASSERT_TRUE(app.InitInstance());
        if (CSplashWnd* splash = CSplashWnd::Current())
            splash->Hide();
        Idle(app, 3);
    }
    static void EndEditor(InstalledApp& app)
    {
        for (CDocument* doc : app.AllDocuments())
            doc->SetModifiedFlag(FALSE);
        CloseEditor(app);
    }
    static void Idle(InstalledApp& app, int n)
    {
        for (int i = 0; i < n; ++i) {
            app.OnIdle(0);
            app.MainFrame()->OnIdleUpdateCmdUI();
            QCoreApplication::processEvents();
        }
    }

    sim::TempSettingsHome home;
    PrefixGuard guard;
    Profile editor{Profile::kEditorProfileName};
    ScriptedMessageBoxes boxes;
    DialogRunner runner;
    sim::DeviceModel model;
    sim::SerialDeviceSim sim{model};
    sim::SimClock clock;
    ScopedClock scopedClock{clock};
};

TEST_F(EditorInstallTest, TheInstalledProgramsStartAndFindTheirLibrariesAndSharedFiles)
{
    // Bliss, the symbol databases and the word forms switched on: the editor
    // loads the libraries from lib and their data from share/vesk at start,
    // and says in its settings which folders it used.
    ASSERT_TRUE(editor.WriteProfileString("bliss", "active", "YES").ok());
    ASSERT_TRUE(editor.WriteProfileString("glarvin", "activeCW", "YES").ok());
    ASSERT_TRUE(editor.WriteProfileString("WoordVv", "active", "YES").ok());
    const pid_t veskColor = Start("VeskColor");
    // Start-up reads the word forms last; the word-form library makes its
    // folder entry when it first looks for its files.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (std::chrono::steady_clock::now() < deadline && Running(veskColor) &&
           Profile("vennik").GetProfileString("file", "path", "?") == "?")
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    std::this_thread::sleep_for(std::chrono::seconds(3));
    EXPECT_TRUE(Running(veskColor)) << "see " << (home.path() / "VeskColor.log");
    Stop(veskColor);

    EXPECT_EQ(editor.GetProfileString("bliss", "active"), "YES");
    EXPECT_EQ(editor.GetProfileString("bliss", "blisspath"), ToStoredPath(Prefix() / "share" / "vesk"));
    EXPECT_EQ(editor.GetProfileString("glarvin", "activeCW"), "YES");
    EXPECT_EQ(editor.GetProfileString("glarvin", "glarvinpathCW"), ToStoredPath(Prefix() / VESK_PRIVATE_LIBDIR));
    EXPECT_EQ(editor.GetProfileString("WoordVv", "active"), "YES");

    // The two transfer programs start and stay up with their main dialog.
    for (const char* tool : {"Parvex", "Tramlo"}) {
        const pid_t child = Start(tool);
        std::this_thread::sleep_for(std::chrono::seconds(3));
        EXPECT_TRUE(Running(child)) << tool << ", see " << (home.path() / (std::string(tool) + ".log"));
        Stop(child);
    }
}

TEST_F(EditorInstallTest, WordFormsAndASentSetGoToTheUsersFolderAndAreFoundAgain)
{
    SetProgramFolderForTests(Prefix() / "bin");
    ASSERT_TRUE(IsInstalledLayout());
    const fs::path user = home.path();
    const CString share = ToStoredPath(Prefix() / "share" / "vesk");
    const CString base = ToStoredPath(user / "bladen" / "mijnset");
    {
        InstalledApp app;
        StartEditor(app);
        CMainFrame& frame = *app.MainFrame();

        // Word forms from the installed lists: a new word, and a word of the main list changed.
        ASSERT_TRUE(frame.ExecuteCommand(ID_WOORDVV_GEBRUIKEN));
        ASSERT_TRUE(app.Sheet().m_bWordFormsInUse);
        runner.OnSheet([&](CPropertySheet& s) {
            auto& sheet = dynamic_cast<CAutoVPropSheet&>(s);
            ASSERT_TRUE(s.SetActivePage(2));
            UserTypes(*s.GetPage(2), vennik_ids::IDC_ZN_ENKELVOUD, "Wolk");
            UserTypes(*s.GetPage(2), vennik_ids::IDC_ZN_MEERVOUD, "wolken");
            UserClicks(s, IDOK);
            const int kat = sheet.WordList().Box()->FindStringExact(-1, "kat");
            ASSERT_GE(kat, 0);
            UserDoubleClicks(s, vennik_ids::IDC_WOORDLIJST, kat);
            UserTypes(*s.GetPage(2), vennik_ids::IDC_ZN_VERKLEIN, "katertje");
            UserClicks(s, ID_APPLY_NOW);
            UserClicks(s, IDCANCEL);
        });
        ASSERT_TRUE(frame.ExecuteCommand(ID_WOORDVV_BEWERKEN));
        EXPECT_TRUE(fs::exists(user / "vennik" / "vvUser.vennikinfo"));
        EXPECT_TRUE(fs::exists(user / "vennik" / "vvMain.vennikinfo")) << "the changed main list is the user's copy";

        // The installed sample set, saved as the user's own.
        ASSERT_TRUE(app.OpenBladen(share + "/voorbeeld/voorbeeld"));
        Idle(app, 3);
        ASSERT_EQ(app.Sheet().m_nAantalBladen, 3);
        fs::create_directories(user / "bladen");
        ASSERT_TRUE(app.Bladen().SaveBladenAs(base + ".K01"));
        EXPECT_TRUE(fs::exists(user / "bladen" / "mijnset.K01"));

        // Sent to the device, with the infrared table built from the installed library.
        runner.OnDialog(CComPoortDlg::IDD, [](CDialog& d) {
            CComboBox* box = d.GetComboBox(CComPoortDlg::IDC_POORT);
            ASSERT_NE(box, nullptr);
            const int index = box->FindStringExact(-1, CString::Format("COM%u", kDevicePort));
            ASSERT_GE(index, 0);
            UserPicks(d, CComPoortDlg::IDC_POORT, index);
            UserClicks(d, IDOK);
        });
        ASSERT_TRUE(frame.ExecuteCommand(ID_POORT_INSTELLEN));
        const std::size_t boxesBefore = boxes.count();
        ASSERT_TRUE(frame.ExecuteCommand(ID_ZEND_BLADEN));
        for (int i = 0; i < 200000 && app.Transfer().Running(); ++i)
            Idle(app, 1);
        ASSERT_FALSE(app.Transfer().Running());
        for (std::size_t i = boxesBefore; i < boxes.count(); ++i)
            ADD_FAILURE() << boxes.shown()[i].text.ToUtf8();
        {
            std::lock_guard lock(model.mutex());
            EXPECT_EQ(model.sheets.sheets.size(), 3u);
        }
        // The library's table (area 251) holds the sample set's infrared codes.
        const auto library = model.area(251);
        ASSERT_FALSE(library.empty()) << "the infrared table was sent";
        EXPECT_LT(std::count(library.begin(), library.end(), 0xFF), static_cast<long>(library.size()));

        // The device's table read back is kept with the set, in the user's folder.
        const auto control = model.area(250);
        std::string expected(0x20000, '\0');
        std::copy(control.begin(), control.begin() + static_cast<long>(std::min(control.size(), expected.size())),
                  expected.begin());
        ASSERT_TRUE(frame.ExecuteCommand(ID_OPSLAAN_IR));
        for (int i = 0; i < 200000 && app.Transfer().Running(); ++i)
            app.TransferStep();
        EXPECT_EQ(boxes.lastText(), TransferString(transfer_ids::IDS_IR_GELEZEN));
        EXPECT_TRUE(ReadFile(user / "bladen" / "mijnset.ir") == expected);
        EndEditor(app);
    }
    EXPECT_TRUE(runner.problems().empty());

    // The editor started again finds the user's words and set.
    {
        InstalledApp app;
        StartEditor(app);
        // Word forms were left on: the start reads the user's lists.
        ASSERT_TRUE(app.Sheet().m_bWordFormsInUse);
        const std::vector<CString> words = app.Sheet().m_pWordList->Entries();
        EXPECT_NE(std::find(words.begin(), words.end(), CString("wolk")), words.end());
        IWordFormLibrary& forms = *app.Sheet().m_pWordForms;
        ASSERT_TRUE(forms.AutovvOpenDatabase(1));
        EXPECT_EQ(forms.AutovvGetString('Z', "kat"), "Z!%kat%katten%katertje%%%%%%");
        EXPECT_TRUE(forms.AutovvCloseDatabase());
        ASSERT_TRUE(app.OpenBladen(base));
        EXPECT_EQ(app.Sheet().m_nAantalBladen, 3);
        EndEditor(app);
    }
    EXPECT_NE(ReadFile(user / "vennik" / "vvMain.vennikinfo"),
              ReadFile(Prefix() / "share" / "vesk" / "vennik" / "vvMain.vennikinfo"));
}

}  // namespace

namespace {

// The installed symbol library, loaded by name from the folder the editor
// keeps in its settings, its exports bound as the editor binds them.
struct InstalledGlarvin {
    void* lib = nullptr;
    decltype(&::ChooseConcept) chooseConcept = nullptr;
    decltype(&::GetConceptList) getConceptList = nullptr;
    decltype(&::InitDatabaseLanguage) initDatabaseLanguage = nullptr;

    void load(const CString& folder)
    {
        lib = ::dlopen((std::string(folder.str()) + "/libGlarvin32.so").c_str(), RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(lib, nullptr) << ::dlerror();
        chooseConcept = reinterpret_cast<decltype(chooseConcept)>(::dlsym(lib, "ChooseConcept"));
        getConceptList = reinterpret_cast<decltype(getConceptList)>(::dlsym(lib, "GetConceptList"));
        initDatabaseLanguage = reinterpret_cast<decltype(initDatabaseLanguage)>(::dlsym(lib, "InitDatabaseLanguage"));
        ASSERT_TRUE(chooseConcept && getConceptList && initDatabaseLanguage);
        initDatabaseLanguage(0x13);  // Dutch, as the editor sets it after loading
    }
    ~InstalledGlarvin()
    {
        if (lib)
            ::dlclose(lib);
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
};

// Runs body in a child process: a loaded library stays in its process. The
// library dates its edit locks by the clock, and a lock a simulated month
// older than its file counts as abandoned, so the child runs on the real clock.
void InChild(const std::function<void()>& body)
{
    sim::inChild([&] {
        setClock(nullptr);
        body();
    });
}

}  // namespace

TEST_F(EditorInstallTest, APrivateConceptAddedGoesToTheUsersFolderAndIsFoundAgain)
{
    constexpr std::int32_t kEditing = 2, kPrivateId = 5001;
    SetProgramFolderForTests(Prefix() / "bin");
    ASSERT_TRUE(IsInstalledLayout());
    const fs::path user = home.path();
    // The symbol databases switched on in the installed editor: it keeps the
    // installed library's folder and stores nothing for the library itself,
    // which then reads the databases installed with the suite.
    ASSERT_TRUE(editor.WriteProfileString("glarvin", "activeCW", "YES").ok());
    ASSERT_TRUE(editor.WriteProfileString("glarvin", "glarvinpathCW", ToStoredPath(Prefix() / VESK_PRIVATE_LIBDIR)).ok());
    const CString folder = editor.GetProfileString("glarvin", "glarvinpathCW");

    // The user's own database in the user's private folder: a copy of the
    // installed pictograms, listed by an ini file beside it.
    const fs::path priv = user / "Private";
    fs::create_directories(priv);
    fs::copy_file(Prefix() / "share" / "vesk" / "Pictogrammen.dat", priv / "Eigen.dat");
    fs::permissions(priv / "Eigen.dat", fs::perms::owner_write, fs::perm_options::add);
    {
        std::ofstream ini(priv / "Eigen.ini", std::ios::binary);
        ini << "[PrivateDB]\r\nClass=TImgDB\r\nID=" << kPrivateId << "\r\nDBFileName=Eigen.dat\r\n";
    }

    // As the library is left by the editor, and with the installed folder
    // named as the library's folder of databases, spelt without its separator.
    struct Case {
        const char* basePath;
        const char* name;
    };
    const std::string shared = (Prefix() / "share" / "vesk").string();
    for (const Case& c : {Case{nullptr, "cavia"}, Case{shared.c_str(), "goudvis"}}) {
        SCOPED_TRACE(c.name);
        if (c.basePath) {
            auto key = RegKey::Create(RegRoot::CurrentUser, "SOFTWARE\\Tolvanic\\Glarvin");
            ASSERT_TRUE(key.ok());
            ASSERT_TRUE(key->SetString("BasePath", c.basePath).ok());
        }
        const TreeState userBefore = StateOf(user);

        // A new name in "Huisdieren" (2.1), asked and added.
        InChild([&] {
            ScriptedMessageBoxes childBoxes;
            InstalledGlarvin x;
            x.load(folder);
            TFormRunner forms;
            childBoxes.Answer(IDYES);
            forms.OnForm("DlgChooseConcept", [&](TForm& form) {
                sim::ChooseCategory(form, "Huisdieren");
                sim::TypeText(form, c.name);
                sim::ClickButton(form, "OK");
            });
            std::int32_t id = kPrivateId, cc = 0, syn = 1, nameIndex = 0;
            char text[101] = {};
            ASSERT_EQ(x.chooseConcept(kEditing, 0, &id, &cc, &syn, &nameIndex, text, 100), GLARVIN_S_OK)
                << childBoxes.lastText().ToUtf8() << (forms.problems().empty() ? "" : forms.problems().front());
            EXPECT_EQ(childBoxes.lastText(),
                      CString::FromUtf8((std::string("Weet u zeker dat u een nieuw concept\r\n \"") + c.name +
                                         "\"\r\nin categorie\r\n \"Huisdieren\"\r\nwilt maken?\r\n\r\nLET OP:  U kunt "
                                         "geen bestaand concept naar een andere categorie verplaatsen!")
                                            .c_str()));
            EXPECT_EQ(childBoxes.count(), 1u);
            EXPECT_EQ(id, kPrivateId);
            EXPECT_GE(cc, 86400);  // a private code
            EXPECT_STREQ(text, c.name);
            const std::vector<std::int32_t> pets = x.conceptsIn({2, 1});
            EXPECT_NE(std::find(pets.begin(), pets.end(), cc), pets.end());
            EXPECT_TRUE(forms.problems().empty());
        });

        // Written: the private database's own files, in the user's folder.
        const std::string names = ReadFile(priv / "Eigen.Names");
        const std::size_t at = names.find(std::string("\t") + c.name + "\r\n");
        ASSERT_NE(at, std::string::npos) << names;
        const std::size_t line = names.rfind('\n', at);
        const std::int32_t added = std::stoi(names.substr(line == std::string::npos ? 0 : line + 1));
        EXPECT_GE(added, 86400);
        EXPECT_NE(ReadFile(priv / "Eigen.cat").find("2.1=Huisdieren"), std::string::npos);
        std::vector<std::string> changed;
        for (const auto& [path, what] : StateOf(user))
            if (auto it = userBefore.find(path); it == userBefore.end() || it->second != what)
                changed.push_back(path);
        EXPECT_NE(std::find(changed.begin(), changed.end(), "Private/Eigen.Names"), changed.end());
        EXPECT_NE(std::find(changed.begin(), changed.end(), "Private/Eigen.cat"), changed.end());

        // Started again, the library finds the concept in its category and by name.
        InChild([&] {
            ScriptedMessageBoxes childBoxes;
            InstalledGlarvin x;
            x.load(folder);
            const std::vector<std::int32_t> pets = x.conceptsIn({2, 1});
            EXPECT_NE(std::find(pets.begin(), pets.end(), added), pets.end());
            TFormRunner forms;
            forms.OnForm("DlgChooseConcept", [](TForm& form) { sim::ClickButton(form, "OK"); });
            std::int32_t id = kPrivateId, cc = 0, syn = 1, nameIndex = 0;
            char text[101] = {};
            std::strncpy(text, c.name, 100);
            EXPECT_EQ(x.chooseConcept(kEditing, 0, &id, &cc, &syn, &nameIndex, text, 100), GLARVIN_S_OK);
            EXPECT_EQ(cc, added);
            EXPECT_STREQ(text, c.name);
            EXPECT_EQ(childBoxes.count(), 0u);
            EXPECT_TRUE(forms.problems().empty());
        });
    }
}
