// The update check and the download dialog against a loopback HTTP server
// that the test starts: the progress arithmetic, the version comparison, a
// complete download, broken, stopped and stalled ones (nothing left behind),
// a missing file, a server that never answers, and the menu command.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "editor/shell/CDownloadDlg.h"
#include "editor/shell/CUpdate.h"
#include "editor/shell/EditorIds.h"
#include "editor/shell/tests/AppFixture.h"
#include "editor/shell/tests/CloseEditor.h"
#include "editor/shell/tests/LoopbackHttpServer.h"
#include "platform/base/Folders.h"
#include "platform/base/MessageBox.h"
#include "platform/ui/DialogRunner.h"
#include "platform/ui/WinApp.h"
#include "testing/ScopedTempDir.h"

using namespace vesk;
using Answer = LoopbackHttpServer::Answer;

namespace {

// Byte i is (i * 7 + 3) & 0xFF: 3, 10, 17 and so on. As 7 is odd, 256 bytes in a row all differ,
// so a shift of a few bytes shows up in a comparison. The first zero byte is at i = 219 (1536 &
// 0xFF), so longer payloads also show whether data is cut off at a zero.
std::string Payload(std::size_t n)
{
    std::string s(n, '\0');
    for (std::size_t i = 0; i < n; ++i)
        s[i] = static_cast<char>((i * 7 + 3) & 0xFF);
    return s;
}

// Opened in binary so that the bytes come back unchanged. A file that cannot be opened gives an
// empty string, not an error, so a missing archive fails the comparison with a payload that is not
// empty.
std::string ReadBytes(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(CUpdateVersion, TheFirstFieldThatDiffersDecides)
{
    const ProgramVersion program{6, 1, 0, 0};
    const struct {
        const char* line;
        bool newer;
    } rows[] = {
        {"0006000100000000", false},  // the same version
        {"0006000100010000", true},   // only the release is larger
        {"0006000100000001", true},   // only the build
        {"0007000000000000", true},
        {"0005000900000000", false},  // 9 > 1, but 5 < 6: older
        {"0006000000090009", false},
        {"000600010000000", false},   // 15 characters
        {"00060001000000000", false}, // 17 characters
        {"0006000a00000000", false},  // not a number
        {"", false},
    };
    // A line of the wrong length or with a letter in it gives the same result as an older version:
    // not newer.
    for (const auto& r : rows)
        EXPECT_EQ(CUpdate::IsNewer(r.line, program), r.newer) << r.line;
    // Leading zeros do not make a field octal: 0012 is 12 and 0045 is 45.
    EXPECT_EQ(CUpdate::ParseVersionText("0012000300450678"), (ProgramVersion{12, 3, 45, 678}));
    EXPECT_EQ(CUpdate::ReadProgramVersion(SHELL_STAMPED_PROGRAM), (ProgramVersion{1, 2, 0, 0}));
    EXPECT_EQ(CUpdate::ReadProgramVersion(SHELL_PLAIN_LIBRARY), std::nullopt);
}

// The order of the members matters: folder is filled from scratch, so scratch has to be declared
// first. They are destroyed in reverse order, so the server is gone before the scratch folder.
class DownloadTest : public ::testing::Test {
protected:
    void SetUp() override { EnsureUiApplication(); }

    // The dialog with `script` acting on it once it is up.
    void RunDialog(const std::function<void(CDownloadDlg&)>& script, int timeoutMs = 5000)
    {
        // The folder and the time-out are set before DoModal, because the script already runs
        // inside that call.
        CDownloadDlg dlg(CString(server.Base()));
        dlg.m_folder = folder;
        dlg.m_nTimeoutMs = timeoutMs;
        // Runs while DoModal is busy. The scripts read the outcome right after they click the
        // download button, so that click must return only when the transfer is over; IsDownloading
        // checks this. ADD_FAILURE does not leave the function, so the click on IDOK still follows
        // and DoModal can return.
        runner.OnDialog(CDownloadDlg::IDD, [&](CDialog& d) {
            script(static_cast<CDownloadDlg&>(d));
            if (static_cast<CDownloadDlg&>(d).IsDownloading())
                ADD_FAILURE() << "still downloading";
            UserClicks(d, IDOK);
        });
        EXPECT_EQ(dlg.DoModal(), IDOK);
        EXPECT_TRUE(runner.problems().empty());
    }
    // The {} is a default directory_iterator, which is the end of the range. The count takes in
    // the entries directly in the folder, subfolders too, so an unpacked folder would add one.
    std::size_t FilesLeft() const { return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(folder), {})); }

    const vesk::test::ScopedTempDir scratch{"vesk-download"};
    const std::filesystem::path folder = scratch.path();
    LoopbackHttpServer server;
    DialogRunner runner;
    ScriptedMessageBoxes boxes;
};

TEST_F(DownloadTest, TheBarFollowsThePercentageAndRepaintsOnlyOnAChange)
{
    RunDialog([](CDownloadDlg& d) {
        CUpdate& bar = d.Progress();
        // Measured at 0 %, where BarRight is still the left edge of the bar. A full bar is 4
        // pixels narrower than its frame.
        const int width = bar.Frame().Width() - 4;
        const int left = bar.BarRight();
        EXPECT_EQ(bar.Percentage(), 0);
        // The rows build on each other, because the bar keeps its percentage and a repaint depends
        // on the row before. 512 of 1000 is 51.2 and becomes 51; 513 gives 51 again, so nothing is
        // painted. 2000 of 1000 is held at 100, and -20 also gives 100, which is already on show.
        const struct {
            long long position, maximum;
            int percent;
            bool repaint;
        } rows[] = {
            {512, 1000, 51, true},
            {513, 1000, 51, false},  // the same percentage: no repaint
            {1000, 1000, 100, true},
            {0, 1000, 0, true},
            {5, 0, 0, false},                      // no length: no division by 0
            {3'000'000'000LL, 4'000'000'000LL, 75, true},  // beyond 32 bits
            {2000, 1000, 100, true},
            {-20, 1000, 100, false},  // below 0 counts as past 99
        };
        for (const auto& r : rows) {
            const int before = bar.Repaints();
            bar.SetPos(r.position, r.maximum, CUpdate::kBarColour, false);
            EXPECT_EQ(bar.Percentage(), r.percent) << r.position << "/" << r.maximum;
            EXPECT_EQ(bar.Repaints() - before, r.repaint ? 1 : 0) << r.position << "/" << r.maximum;
            // The product is divided last and rounds down: with a width of 150, 51 % ends 76
            // pixels from the left edge (7650 / 100).
            EXPECT_EQ(bar.BarRight(), left + width * r.percent / 100);
        }
        EXPECT_EQ(bar.PercentageText(), "Percentage: 100 %");
        bar.SetPos(42, 100, CUpdate::kBarColour, false);
        EXPECT_EQ(bar.PercentageText(), "Percentage: 042 %");
        // After a reset the percentage and the bar's edge no longer go together: the percentage is
        // 0, yet the bar is filled over its full width. The formula in the loop above does not
        // hold here.
        bar.Reset(true);
        EXPECT_EQ(bar.Percentage(), 0);
        EXPECT_EQ(bar.BarRight(), left + width) << "the whole bar in the button face";
        EXPECT_EQ(bar.TimeText(), "Tijd: 00.000 seconden");
    });
}

TEST_F(DownloadTest, ACompleteDownloadIsKeptUnderItsRemoteNameAndNothingElse)
{
    const std::string archive = Payload(1000);
    server.Route(CUpdate::kArchivePath, {200, archive, Answer::Complete, 0});
    RunDialog([&](CDownloadDlg& d) {
        UserClicks(d, CDownloadDlg::IDC_DOWNLOAD);
        EXPECT_EQ(d.LastOutcome().kind, CUpdate::Outcome::Done);
        EXPECT_EQ(d.Progress().Percentage(), 100);
        EXPECT_EQ(d.GetDlgItemText(CDownloadDlg::IDC_DOWNLOAD), "Download");
        // The time the download took stays on show; it does not run on.
        const CString took = d.Progress().TimeText();
        // No events are handled during this sleep, so it is not a late repaint that is looked for
        // but a text worked out from a clock that still runs. The text shows milliseconds, so 60
        // ms would be visible.
        std::this_thread::sleep_for(std::chrono::milliseconds(60));
        EXPECT_EQ(d.Progress().TimeText(), took);
    });
    EXPECT_EQ(ReadBytes(folder / "veskcolor.zip"), archive);
    EXPECT_EQ(FilesLeft(), 1u) << "no temporary file, nothing unpacked";
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_NE(boxes.lastText().Find("veskcolor.zip"), -1);
}

TEST_F(DownloadTest, FailedDownloadsLeaveNothingBehindAndSaySo)
{
    const std::string archive = Payload(5000);
    // The first two rows send 1500 of the 5000 bytes and then close or stall. Rows that have to
    // run into the time-out use 300 ms to keep the test short. An answer without a length counts
    // as nothing to fetch although the archive is there, just like an empty one, and neither is a
    // failure of the connection.
    const struct {
        Answer answer;
        int timeoutMs;
        CUpdate::Outcome::Kind kind;
        HttpFailure::Kind failure;
        const char* says;
    } rows[] = {
        {{200, archive, Answer::CloseAfter, 1500}, 5000, CUpdate::Outcome::Failed, HttpFailure::Broken, "verbroken"},
        {{200, archive, Answer::Stall, 1500}, 300, CUpdate::Outcome::Failed, HttpFailure::TimedOut, "antwoordt niet"},
        {{404, "weg", Answer::Complete, 0}, 5000, CUpdate::Outcome::Failed, HttpFailure::HttpStatus, "404"},
        {{200, "", Answer::Silent, 0}, 300, CUpdate::Outcome::Failed, HttpFailure::TimedOut, "antwoordt niet"},
        {{200, archive, Answer::NoLength, 0}, 5000, CUpdate::Outcome::NothingToFetch, HttpFailure::None, "niets opgehaald"},
        {{200, "", Answer::Complete, 0}, 5000, CUpdate::Outcome::NothingToFetch, HttpFailure::None, "niets opgehaald"},
    };
    for (const auto& r : rows) {
        // The route is replaced for each row, while the server, the folder and the boxes are
        // shared. A file left by one row would therefore also fail the rows after it.
        server.Route(CUpdate::kArchivePath, r.answer);
        RunDialog([&](CDownloadDlg& d) {
            UserClicks(d, CDownloadDlg::IDC_DOWNLOAD);
            EXPECT_EQ(d.LastOutcome().kind, r.kind) << r.says;
            EXPECT_EQ(d.LastOutcome().failure.kind, r.failure) << r.says;
        }, r.timeoutMs);
        EXPECT_EQ(FilesLeft(), 0u) << r.says;
        EXPECT_NE(boxes.lastText().Find(r.says), -1) << boxes.lastText().ToUtf8();
    }
}

TEST_F(DownloadTest, TheUserStopsADownloadAndThePartIsDeleted)
{
    // The server sends 2048 of 5000 bytes, which is 40 %, and then stalls. The bar gets past 0 but
    // the download cannot finish, so there is time to press the button.
    server.Route(CUpdate::kArchivePath, {200, Payload(5000), Answer::Stall, 2048});
    RunDialog([&](CDownloadDlg& d) {
        // Once the first bytes are in, the button (now "Stoppen") is pressed.
        QTimer poll;
        // The click that starts the download does not return until it has ended, so the second
        // click has to come from a timer that fires meanwhile. The timer is stopped before that
        // click, so that a later tick cannot press the button again.
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (d.Progress().Percentage() > 0) {
                poll.stop();
                EXPECT_EQ(d.GetDlgItemText(CDownloadDlg::IDC_DOWNLOAD), "Stoppen");
                UserClicks(d, CDownloadDlg::IDC_DOWNLOAD);
            }
        });
        poll.start(5);
        UserClicks(d, CDownloadDlg::IDC_DOWNLOAD);
        EXPECT_EQ(d.LastOutcome().failure.kind, HttpFailure::Cancelled);
    });
    EXPECT_EQ(FilesLeft(), 0u);
    EXPECT_NE(boxes.lastText().Find("Gestopt"), -1);
}

TEST_F(DownloadTest, ClosingTheDialogDuringADownloadStopsItFirst)
{
    server.Route(CUpdate::kArchivePath, {200, Payload(5000), Answer::Stall, 2048});
    // RunDialog is not used here: it would report the running download and click IDOK itself, and
    // the outcome is needed after DoModal has returned.
    CDownloadDlg dlg(CString(server.Base()));
    dlg.m_folder = folder;
    runner.OnDialog(CDownloadDlg::IDD, [](CDialog& d) {
        auto& download = static_cast<CDownloadDlg&>(d);
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (download.Progress().Percentage() > 0) {
                poll.stop();
                // IDOK does not end the dialog at once. Right after the click the download is
                // still winding up; the dialog then closes without a second click, and DoModal
                // still returns IDOK.
                UserClicks(d, IDOK);
                EXPECT_TRUE(download.IsDownloading()) << "it stops first";
            }
        });
        poll.start(5);
        UserClicks(d, CDownloadDlg::IDC_DOWNLOAD);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(runner.problems().empty());
    EXPECT_EQ(dlg.LastOutcome().failure.kind, HttpFailure::Cancelled);
    EXPECT_EQ(FilesLeft(), 0u);
    EXPECT_EQ(boxes.count(), 0u) << "closing says nothing more";
}

// The menu command in the running editor, with this test's server as the
// update server and a program file stamped 1.2.0.0.
class UpdateApp : public TracingApp {
public:
    CString UpdateServer() override { return server; }
    std::filesystem::path ProgramFile() override { return SHELL_STAMPED_PROGRAM; }
    CString server;
};

class UpdateCommandTest : public ::testing::Test {
protected:
    // The old current folder is saved before the first ASSERT, because TearDown also runs after a
    // fatal failure here and needs it. The server address is set before InitInstance.
    void SetUp() override
    {
        EnsureUiApplication();
        startup_timer::Reset();
        CSplashWnd::Enable(false);
        previous = std::filesystem::current_path();
        // The download lands in the user's folder, not in the current one.
        std::filesystem::current_path(folder);
        app.server = CString(server.Base());
        app.m_nUpdateTimeoutMs = 2000;
        ASSERT_TRUE(app.InitInstance());
        if (CSplashWnd* splash = CSplashWnd::Current())
            splash->Hide();
    }
    // Runs before the members are destroyed, so the current folder has left the scratch folder by
    // the time that goes.
    void TearDown() override
    {
        CloseEditor(app);
        std::filesystem::current_path(previous);
    }
    // Returns after the whole check, with its boxes and dialogs, has ended. Answers and dialog
    // handlers must therefore be set up before the call.
    bool Execute() { return app.MainFrame()->ExecuteCommand(editor_ids::ID_NIEUWE_VERSIE) != FALSE; }

    const vesk::test::ScopedTempDir scratch{"vesk-update-command"};
    const std::filesystem::path folder = scratch.path();
    std::filesystem::path previous;
    LoopbackHttpServer server;
    UpdateApp app;
    ScriptedMessageBoxes boxes;
    DialogRunner runner;
};

TEST_F(UpdateCommandTest, TheSameVersionOnTheServerIsSaidToBeTheNewest)
{
    server.Route(CUpdate::kVersionPath, {200, "0001000200000000\r\n", Answer::Complete, 0});
    ASSERT_TRUE(Execute());
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.lastText(), "U gebruikt de nieuwste versie van Vesk Color (1.2.0.0).");
    EXPECT_EQ(server.Requests(), 1) << "only the version text was asked for";
}

TEST_F(UpdateCommandTest, ANewerVersionIsOfferedAndFetchedWithTheDownloadDialog)
{
    const std::string archive = Payload(3000);
    server.Route(CUpdate::kVersionPath, {200, "0001000200010000", Answer::Complete, 0});
    server.Route(CUpdate::kArchivePath, {200, archive, Answer::Complete, 0});
    boxes.Answer(IDYES);
    runner.OnDialog(CDownloadDlg::IDD, [](CDialog& d) {
        UserClicks(d, CDownloadDlg::IDC_DOWNLOAD);
        UserClicks(d, IDOK);
    });
    ASSERT_TRUE(Execute());
    EXPECT_TRUE(runner.problems().empty());
    // The first box is the offer, the second the message at the end of the download.
    ASSERT_EQ(boxes.count(), 2u);
    EXPECT_EQ(boxes.shown()[0].text, "Er is een nieuwe versie van Vesk Color: 1.2.1.0.\nU gebruikt versie 1.2.0.0.\n\n"
                                     "De nieuwe versie nu ophalen?");
    EXPECT_EQ(ReadBytes(UserDataFolder() / "update" / "veskcolor.zip"), archive);
    EXPECT_FALSE(std::filesystem::exists(folder / "veskcolor.zip"));

    // Saying no fetches nothing more.
    boxes.Answer(IDNO);
    ASSERT_TRUE(Execute());
    // The version text and the archive made two requests; the second check adds one for the
    // version text.
    EXPECT_EQ(server.Requests(), 3);
}

TEST_F(UpdateCommandTest, NoServerAndAMissingVersionTextAreSaidPlainly)
{
    // A port nobody listens on: nothing to connect to.
    {
        // The server is destroyed at the end of this block while app.server keeps its address, so
        // the command finds the port closed.
        LoopbackHttpServer gone;
        app.server = CString(gone.Base());
    }
    ASSERT_TRUE(Execute());
    EXPECT_NE(boxes.lastText().Find("geen verbinding"), -1) << boxes.lastText().ToUtf8();

    // The fixture's own server runs but has no route for the version text, so it answers 404.
    app.server = CString(server.Base());
    ASSERT_TRUE(Execute());
    EXPECT_NE(boxes.lastText().Find("404"), -1) << boxes.lastText().ToUtf8();
    EXPECT_EQ(boxes.count(), 2u);
    EXPECT_FALSE(std::filesystem::exists(folder / "veskcolor.zip"));
}

// A server that takes the question and never answers: the user stops the
// check from its window long before the time-out, and a second check asked
// for meanwhile starts nothing.
TEST_F(UpdateCommandTest, TheUserStopsACheckAndOnlyOneRunsAtATime)
{
    server.Route(CUpdate::kVersionPath, {200, "", Answer::Silent, 0});
    app.m_nUpdateTimeoutMs = 15000;
    bool secondOff = false, stopped = false;
    // Set before Execute, which does not return while the server is silent. The handler runs
    // inside that call, 300 ms in and far from the 15000 ms time-out. The Execute in it is the
    // second check, and the single request counted below shows that it asked the server nothing.
    QTimer::singleShot(300, [&] {
        secondOff = !app.MainFrame()->QueryCommandState(editor_ids::ID_NIEUWE_VERSIE).m_bEnabled;
        Execute();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->windowTitle() == "Controleren op nieuwe versie")
                if (auto* button = w->findChild<QPushButton*>()) {
                    button->click();
                    stopped = true;
                }
    });
    ASSERT_TRUE(Execute());
    EXPECT_TRUE(stopped) << "the check's window with its button";
    EXPECT_TRUE(secondOff);
    EXPECT_EQ(server.Requests(), 1);
    // A check that ran on to its time-out would have said so in a box.
    EXPECT_EQ(boxes.count(), 0u) << boxes.lastText().ToUtf8();
    // The command is available again, so the mark of a running check is cleared after a stop as
    // well.
    EXPECT_TRUE(app.MainFrame()->QueryCommandState(editor_ids::ID_NIEUWE_VERSIE).m_bEnabled);
}

// Closing the main window while the server is asked stops the check; the
// program ends without touching the windows that went.
TEST_F(UpdateCommandTest, ClosingTheEditorDuringACheckStopsIt)
{
    server.Route(CUpdate::kVersionPath, {200, "", Answer::Silent, 0});
    app.m_nUpdateTimeoutMs = 15000;
    QTimer::singleShot(300, [&] { app.MainFrame()->OnClose(); });
    // The result is not looked at, because the main window has been closed by the time the call
    // returns. TearDown still calls CloseEditor afterwards, which has to cope with an editor that
    // is already closed.
    Execute();
    // A check that ran on to its time-out would have said so in a box.
    EXPECT_EQ(boxes.count(), 0u) << boxes.lastText().ToUtf8();
}

}  // namespace
