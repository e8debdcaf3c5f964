// Files given to the editor from outside (the command line, a drop on the
// main window, a later start from the desktop): each kind opens as the
// editor's own commands open it, or the user is told in Dutch why not.

#include <chrono>
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <map>
#include <thread>

#include "editor/document/CVeskDlib.h"
#include "editor/document/SheetSetNames.h"
#include "editor/shell/tests/EditorAppTest.h"
#include "platform/ui/ShellOpen.h"
#include "platform/ui/View.h"
#include "testing/EventLoopWait.h"
#include "testing/SheetSetCopy.h"

using namespace vesk;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

const char* const kGeenBladInfo = "Dit bestand bevat geen geldige blad informatie.";

std::string SetOpenText(const std::string& path)
{
    return "Het bestand " + path +
           " is niet geopend.\n\nEr zijn al bladen geopend. Sluit eerst de geopende bladen en open het bestand daarna opnieuw.";
}
std::string NotFoundText(const std::string& path) { return "Het bestand " + path + " is niet gevonden."; }
std::string NotSheetText(const std::string& path)
{
    return "Het bestand " + path + " is geen blad en geen bibliotheek blad van Vesk Color en kan niet worden geopend.";
}
std::string NoFirstSheetText(const std::string& path)
{
    return "De bladen van " + path + " zijn niet geopend: blad 1 van deze bladen is niet gevonden.";
}

TEST(GivenFileKind, TheExtensionSaysWhatAFileIs)
{
    using Kind = SheetSetNames::GivenFile;
    const std::pair<const char*, Kind> cases[] = {
        {"/home/an/bladen/voorbeeld.K01", Kind::SheetFile},
        {"/home/an/bladen/voorbeeld.k02", Kind::SheetFile},
        {"voorbeeld.K09", Kind::SheetFile},
        {"voorbeeld.K10", Kind::SheetFile},
        {"voorbeeld.K120", Kind::SheetFile},
        {"voorbeeld.k120", Kind::SheetFile},
        {"oud.ZV1", Kind::SheetFile},
        {"oud.zv9", Kind::SheetFile},
        {"oud.ZVA", Kind::SheetFile},
        {"oud.zvk", Kind::SheetFile},  // sheet 20
        {"dieren.zvl", Kind::LibrarySheet},
        {"dieren.ZVL", Kind::LibrarySheet},
        {"/home/an/bladen/voorbeeld", Kind::BaseName},
        {"/home/an/mijn.bladen/voorbeeld", Kind::BaseName},  // a dot in a folder is no extension
        {"voorbeeld.K121", Kind::Other},
        {"voorbeeld.K00", Kind::Other},
        {"voorbeeld.K1", Kind::Other},
        {"voorbeeld.K001", Kind::Other},
        {"voorbeeld.K", Kind::Other},
        {"oud.ZVM", Kind::Other},
        {"oud.ZV0", Kind::Other},
        {"notities.txt", Kind::Other},
        {"voorbeeld.oud.K01", Kind::Other},  // its set would be "voorbeeld", another one
        {"/home/an/.K01", Kind::Other},
    };
    for (const auto& [path, kind] : cases)
        EXPECT_EQ(SheetSetNames::KindOfGivenFile(path), kind) << path;
}

class GivenFile : public EditorAppTest<> {
protected:
    GivenFile() : EditorAppTest("vesk-given") {}
    void SetUp() override
    {
        EditorAppTest::SetUp();
        test::CopySheetSet(VESK_SAMPLE_SET, folder_ / "voorbeeld");
    }
    CString PathOf(const std::string& name) const { return CString::FromUtf8((folder_ / name).string()); }
    void Write(const std::string& name, const std::string& bytes) const
    {
        std::ofstream(folder_ / name, std::ios::binary) << bytes;
    }
    // A library sheet: the sample's first sheet saved as one.
    CString MakeLibrary(const std::string& name) const
    {
        fs::copy_file(folder_ / "voorbeeld.K01", folder_ / name);
        return PathOf(name);
    }
    size_t LibrarySheets() { return app.LibraryTemplate()->Documents().size(); }
    void CloseSet()
    {
        app.CloseBladen();
        ASSERT_EQ(app.Sheet().m_nAantalBladen, 0);
    }
};

TEST_F(GivenFile, ASheetFileOpensItsWholeSetAndAnythingElseIsTold)
{
    Start();
    Write("notities.txt", "boodschappen\n");
    Write("LEESMIJ", "Lees mij eerst.\n");
    Write("kapot.K01", std::string(64, 'x'));
    fs::copy_file(folder_ / "voorbeeld.K02", folder_ / "los.K02");  // a set without its first sheet
    struct Case {
        std::string name;
        int sheets;         // of the set opened
        std::string box;    // the one message shown, empty for none
    };
    const Case cases[] = {
        {"voorbeeld.K02", 3, ""},
        {"voorbeeld.K03", 3, ""},
        {"voorbeeld.k01", 3, ""},  // the name as the desktop may spell it
        {"voorbeeld", 3, ""},      // a base name, as scripts give it
        {"notities.txt", 0, NotSheetText((folder_ / "notities.txt").string())},
        {"weg.K01", 0, NotFoundText((folder_ / "weg.K01").string())},
        {"weg.txt", 0, NotFoundText((folder_ / "weg.txt").string())},
        {"weg.zvl", 0, NotFoundText((folder_ / "weg.zvl").string())},
        {"kapot.K01", 0, kGeenBladInfo},
        {"los.K02", 0, NoFirstSheetText((folder_ / "los.K02").string())},
        {"LEESMIJ", 0, NotSheetText((folder_ / "LEESMIJ").string())},  // a file without a sheet number
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const size_t before = boxes.count();
        app.OpenGivenFile(PathOf(c.name));
        EXPECT_EQ(app.Sheet().m_nAantalBladen, c.sheets);
        EXPECT_EQ(app.SheetTemplate()->Documents().size(), static_cast<size_t>(c.sheets));
        if (c.box.empty()) {
            EXPECT_EQ(boxes.count(), before);
        } else {
            ASSERT_EQ(boxes.count(), before + 1);
            EXPECT_EQ(boxes.lastText().ToUtf8(), c.box);
        }
        if (c.sheets > 0) {
            EXPECT_EQ(app.Sheet().m_strBaseName, PathOf("voorbeeld"));
            ASSERT_NO_FATAL_FAILURE(CloseSet());
        }
        EXPECT_EQ(LibrarySheets(), 0u);
    }
}

TEST_F(GivenFile, WhileASetIsOpenAnotherSetsFileIsNotOpenedAndTheUserIsTold)
{
    Start();
    fs::create_directory(folder_ / "ander");
    test::CopySheetSet(VESK_SAMPLE_SET, folder_ / "ander" / "ander");
    app.OpenGivenFile(PathOf("voorbeeld.K01"));
    ASSERT_EQ(app.Sheet().m_nAantalBladen, 3);
    for (const std::string name : {"ander/ander.K02", "voorbeeld.K02", "ander/ander"}) {
        SCOPED_TRACE(name);
        const size_t before = boxes.count();
        // As handed over by a later start and as dropped on the main window.
        app.OnShellOpenFile(PathOf(name));
        app.MainFrame()->OnDropFiles({vesk::GivenFile{PathOf(name)}});
        ASSERT_EQ(boxes.count(), before + 2);
        EXPECT_EQ(boxes.shown()[before].text.ToUtf8(), SetOpenText((folder_ / name).string()));
        EXPECT_EQ(boxes.lastText().ToUtf8(), SetOpenText((folder_ / name).string()));
        EXPECT_EQ(app.Sheet().m_nAantalBladen, 3);
        EXPECT_EQ(app.SheetTemplate()->Documents().size(), 3u);
        EXPECT_EQ(app.Sheet().m_strBaseName, PathOf("voorbeeld"));
    }
    ASSERT_NO_FATAL_FAILURE(CloseSet());
}

TEST_F(GivenFile, ALibrarySheetOpensInItsOwnWindowWithOrWithoutASet)
{
    Start();
    const CString dieren = MakeLibrary("dieren.zvl");
    const CString eten = MakeLibrary("Eten.ZVL");

    // No set open: the library's window alone.
    app.OpenGivenFile(dieren);
    ASSERT_EQ(LibrarySheets(), 1u);
    EXPECT_EQ(app.Sheet().m_nAantalBladen, 0);
    EXPECT_FALSE(app.Sheet().m_bLibrarySwitch);
    CDocument* lib = app.LibraryTemplate()->Documents().front();
    ASSERT_NE(dynamic_cast<CVeskDlib*>(lib), nullptr);
    EXPECT_EQ(lib->GetPathName(), dieren);
    CFrameWnd* frame = lib->GetFirstView()->GetParentFrame();
    EXPECT_TRUE(frame->IsWindowVisible());
    EXPECT_EQ(boxes.count(), 0u);

    // Another one takes its place, as with the library box.
    app.OpenGivenFile(eten);
    ASSERT_EQ(LibrarySheets(), 1u);
    EXPECT_EQ(app.LibraryTemplate()->Documents().front()->GetPathName(), eten);

    // Its window closed, the editor goes on as before: a set opens and closes.
    app.LibraryTemplate()->Documents().front()->GetFirstView()->GetParentFrame()->OnClose();
    test::ProcessEventsUntil([&] { return LibrarySheets() == 0; });
    EXPECT_EQ(LibrarySheets(), 0u);
    EXPECT_EQ(app.Sheet().m_nAantalBladen, 0);
    app.OnIdle(0);
    app.OpenGivenFile(PathOf("voorbeeld.K02"));
    EXPECT_EQ(app.Sheet().m_nAantalBladen, 3);

    // With a set open a library sheet opens too: it is no sheet of the set.
    app.OpenGivenFile(dieren);
    EXPECT_EQ(LibrarySheets(), 1u);
    EXPECT_EQ(app.Sheet().m_nAantalBladen, 3);
    EXPECT_EQ(boxes.count(), 0u);
    ASSERT_NO_FATAL_FAILURE(CloseSet());
    EXPECT_EQ(LibrarySheets(), 0u) << "closing the set closes its library sheets";
}

TEST_F(GivenFile, ALibrarySheetThatCannotBeReadLeavesNoWindow)
{
    Start();
    Write("kapot.zvl", std::string(64, 'x'));
    auto snapshot = [&] {
        std::map<std::string, std::string> files;
        for (const auto& e : fs::recursive_directory_iterator(folder_))
            if (e.is_regular_file()) {
                std::ifstream in(e.path(), std::ios::binary);
                files[e.path().string()].assign(std::istreambuf_iterator<char>(in), {});
            }
        return files;
    };
    const auto before = snapshot();
    app.OpenGivenFile(PathOf("kapot.zvl"));
    test::ProcessEventsUntil([&] { return LibrarySheets() == 0; });
    EXPECT_EQ(LibrarySheets(), 0u);
    ASSERT_EQ(boxes.count(), 1u) << "told once";
    EXPECT_EQ(boxes.lastText().ToUtf8(), kGeenBladInfo);
    EXPECT_EQ(app.Sheet().m_nAantalBladen, 0);
    EXPECT_FALSE(app.Sheet().m_bLibrarySwitch);
    EXPECT_TRUE(app.Sheet().m_bLoadSucceeded);
    EXPECT_EQ(snapshot(), before) << "no file changed";
}

TEST_F(GivenFile, TheCommandLineFileOpensAsAGivenFile)
{
    // A folder name outside ASCII, as the system gives it: UTF-8.
    fs::create_directory(folder_ / "\xc3\xa9\xc3\xa9n");
    test::CopySheetSet(VESK_SAMPLE_SET, folder_ / "\xc3\xa9\xc3\xa9n" / "set");
    app.SetCommandLine({(folder_ / "\xc3\xa9\xc3\xa9n" / "set.K03").string()});
    Start();
    EXPECT_EQ(app.Sheet().m_nAantalBladen, 3);
    EXPECT_EQ(app.Sheet().m_strBaseName, PathOf("\xc3\xa9\xc3\xa9n/set"));
    EXPECT_EQ(boxes.count(), 0u);
    ASSERT_NO_FATAL_FAILURE(CloseSet());
}

TEST_F(GivenFile, TheCommandLineNamingNoSheetFileStartsWithoutASetAndSaysSo)
{
    Write("brief.odt", "PK");
    app.SetCommandLine({(folder_ / "brief.odt").string()});
    Start();
    EXPECT_EQ(app.Sheet().m_nAantalBladen, 0);
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.lastText().ToUtf8(), NotSheetText((folder_ / "brief.odt").string()));
    EXPECT_TRUE(app.MainFrame()->IsWindowVisible());
}

// Several files dropped at once: each is judged as a single one is (one set
// opens, the others are told), a library sheet opens as the library box opens
// one; what did not open is told in one box, and no file is written.
TEST_F(GivenFile, SeveralDroppedFilesAreEachJudgedAndToldInOneBox)
{
    Start();
    fs::create_directory(folder_ / "ander");
    test::CopySheetSet(VESK_SAMPLE_SET, folder_ / "ander" / "ander");
    const CString dieren = MakeLibrary("dieren.zvl");
    const auto bytesOf = [&] {
        std::map<fs::path, std::string> all;
        for (const auto& e : fs::recursive_directory_iterator(folder_))
            // The lock of the set that opens is the editor's own, not a change to the set.
            if (e.is_regular_file() && e.path().extension() != ".Locked") {
                std::ifstream in(e.path(), std::ios::binary);
                all[e.path()] = std::string(std::istreambuf_iterator<char>(in), {});
            }
        return all;
    };
    const auto before = bytesOf();
    app.MainFrame()->OnDropFiles({vesk::GivenFile{PathOf("voorbeeld.K02")}, vesk::GivenFile{PathOf("ander/ander.K01")}, vesk::GivenFile{dieren}});
    EXPECT_EQ(app.Sheet().m_nAantalBladen, 3);
    EXPECT_EQ(app.Sheet().m_strBaseName, PathOf("voorbeeld"));
    EXPECT_EQ(LibrarySheets(), 1u) << "the library sheet opened too";
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.lastText().ToUtf8(), SetOpenText((folder_ / "ander/ander.K01").string()));
    EXPECT_EQ(bytesOf(), before) << "no file changed";

    // With the set open: both sets told in the one box, the library sheet opens again.
    app.MainFrame()->OnDropFiles({vesk::GivenFile{PathOf("ander/ander.K02")}, vesk::GivenFile{dieren}, vesk::GivenFile{PathOf("voorbeeld.K01")}});
    ASSERT_EQ(boxes.count(), 2u);
    EXPECT_EQ(boxes.lastText().ToUtf8(),
              SetOpenText((folder_ / "ander/ander.K02").string()) + "\n\n" + SetOpenText((folder_ / "voorbeeld.K01").string()));
    EXPECT_EQ(LibrarySheets(), 1u);
    EXPECT_EQ(app.Sheet().m_strBaseName, PathOf("voorbeeld"));
    EXPECT_EQ(bytesOf(), before) << "no file changed";
    ASSERT_NO_FATAL_FAILURE(CloseSet());
}

// Files the editor cannot name: said so, never "niet gevonden"; files handed
// over while the editor was busy are told in one box.
TEST_F(GivenFile, NamesTheEditorCannotHoldAreToldTrulyAndTogether)
{
    Start();
    // Folders whose names the editor's code page lacks, and one not in UTF-8.
    for (const char* dir : {"\xc5\x81\xc3\xb3\x64\xc5\xba", "\xe6\x97\xa5\xe6\x9c\xac", "caf\xe9"}) {
        fs::create_directory(folder_ / dir);
        test::CopySheetSet(VESK_SAMPLE_SET, folder_ / dir / "set");
    }
    const auto unusable = [&](const std::string& shown) {
        return "Het bestand " + (folder_ / shown).string() +
               " is niet geopend: de naam van het bestand of van een map bevat tekens die Vesk Color niet kan gebruiken."
               "\n\nGeef het bestand en zijn map een naam zonder deze tekens.";
    };
    std::vector<vesk::GivenFile> files = {
        GivenFileOf((folder_ / "\xc5\x81\xc3\xb3\x64\xc5\xba" / "set.K01").string()),
        GivenFileOf((folder_ / "\xe6\x97\xa5\xe6\x9c\xac" / "set.K01").string()),
        GivenFileOf((folder_ / "caf\xe9" / "set.K01").string()),
        vesk::GivenFile{PathOf("weg.K01")},
    };
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(files[i].trouble, vesk::GivenFile::Trouble::NameUnusable) << i;
    EXPECT_EQ(GivenFileOf("/home/an/Zo\xc3\xab/set.K01").trouble, vesk::GivenFile::Trouble::None) << "the code page has it";
    app.OnShellOpenFiles(files, 0);
    EXPECT_EQ(app.Sheet().m_nAantalBladen, 0);
    ASSERT_EQ(boxes.count(), 1u) << "one box for all";
    EXPECT_EQ(boxes.lastText().ToUtf8(), unusable("?\xc3\xb3\x64?/set.K01") + "\n\n" + unusable("?" "?/set.K01") + "\n\n" +
                                             unusable("caf?/set.K01") + "\n\n" + NotFoundText((folder_ / "weg.K01").string()));
}

// A folder whose name holds a backslash is one folder.
TEST_F(GivenFile, ABackslashInAFolderNameIsPartOfTheName)
{
    Start();
    fs::create_directory(folder_ / "a\\b");
    test::CopySheetSet(VESK_SAMPLE_SET, folder_ / "a\\b" / "set");
    app.OpenGivenFile(PathOf("a\\b/set.K02"));
    EXPECT_EQ(app.Sheet().m_nAantalBladen, 3);
    EXPECT_EQ(boxes.count(), 0u);
    EXPECT_FALSE(fs::exists(folder_ / "a")) << "no folder a made";
    ASSERT_NO_FATAL_FAILURE(CloseSet());
    EXPECT_TRUE(fs::exists(folder_ / "a\\b" / "set.K03"));
    EXPECT_FALSE(fs::exists(folder_ / "a"));
}

// The running editor, seen from a later start: it takes the file, comes
// forward, and opens it in idle time.
TEST_F(GivenFile, AFileHandedOverByALaterStartOpensInTheRunningEditor)
{
    Start();
    app.MainFrame()->ShowWindow(SW_MINIMIZE);
    const std::string file = (folder_ / "voorbeeld.K02").string();
    std::future<bool> sent = std::async(std::launch::async, [&] {
        return HandFileToRunningProgram(ShellOpenChannel(CVeskApp::kShellOpenName), file);
    });
    ASSERT_TRUE(test::ProcessEventsUntil([&] { return sent.wait_for(0s) == std::future_status::ready; }));
    EXPECT_TRUE(sent.get());
    EXPECT_TRUE(test::ProcessEventsUntil([&] { return !app.MainFrame()->IsIconic(); }));
    app.EnableIdleProcessing();
    ASSERT_TRUE(test::ProcessEventsUntil([&] { return app.WaitingShellFiles() == 0; }));
    EXPECT_EQ(app.Sheet().m_nAantalBladen, 3);
    EXPECT_EQ(app.Sheet().m_strBaseName, PathOf("voorbeeld"));
    EXPECT_EQ(boxes.count(), 0u);
    ASSERT_NO_FATAL_FAILURE(CloseSet());
}

// A later start, seen from itself: with an editor running it hands its file
// over and ends before any window shows.
TEST_F(GivenFile, ALaterStartHandsItsFileOverAndEndsWithoutAWindow)
{
    std::atomic<bool> stop = false;
    std::promise<std::string> got;
    std::promise<bool> listening;
    // The running editor's channel, served from a thread of its own as another process would.
    std::unique_ptr<QThread> running(QThread::create([&] {
        std::optional<std::string> path;
        {
            ShellOpenListener listener([&](const std::string& p) { path = p; });
            listening.set_value(listener.Listen(ShellOpenChannel(CVeskApp::kShellOpenName)));
            QEventLoop loop;
            // The file is acted on once the later start confirms it, which may
            // come just after that start has ended.
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
            while (!stop && !path && std::chrono::steady_clock::now() < deadline)
                loop.processEvents(QEventLoop::WaitForMoreEvents, 50);
        }
        got.set_value(path.value_or(""));
    }));
    running->start();
    ASSERT_TRUE(listening.get_future().get());
    const fs::path before = fs::current_path();
    fs::current_path(folder_);
    app.SetCommandLine({"voorbeeld.K02"});
    const BOOL started = app.InitInstance();
    fs::current_path(before);
    if (!app.m_bHandedOver)
        stop = true;
    running->wait();
    EXPECT_FALSE(started);
    EXPECT_TRUE(app.m_bHandedOver);
    EXPECT_EQ(app.MainFrame(), nullptr);
    EXPECT_EQ(CSplashWnd::Current(), nullptr);
    EXPECT_EQ(got.get_future().get(), (folder_ / "voorbeeld.K02").string());
    EXPECT_EQ(app.ExitInstance(), 0);
}

}  // namespace
