// Parvex's main dialog driven as a user would, against the simulated device.

#include <gtest/gtest.h>

#include <filesystem>

#include <QGuiApplication>

#include "devicelink/CProgress.h"
#include "platform/settings/Profile.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/DialogRunner.h"
#include "platform/ui/UiThread.h"
#include "platform/ui/WinApp.h"
#include "tools/CComPoortDlg.h"
#include "tools/CParvexMainDlg.h"
#include "tools/ToolResources.h"
#include "tools/ToolStrings.h"
#include "tools/CWordListImage.h"
#include "tools/tests/ToolDeviceFixture.h"
#include "tools/tests/ToolTestUtil.h"

using namespace vesk;
using namespace tools_ids;

class ParvexDialogTest : public ToolDeviceFixture {
protected:
    ParvexDialogTest()
    {
        EnsureUiApplication();
        previousFolder = std::filesystem::current_path();
        std::filesystem::current_path(dir.path());
    }
    ~ParvexDialogTest() override { std::filesystem::current_path(previousFolder); }

    // Runs the main dialog with `script` acting on it, then closes it.
    void Run(std::function<void(CParvexMainDlg&)> script, std::function<void()> nested = {})
    {
        runner.OnDialog(IDD_PARVEX, [&](CDialog& d) {
            script(static_cast<CParvexMainDlg&>(d));
            UserClicks(d, IDCANCEL);
        });
        // Dialogs the script opens come after the main dialog's script.
        if (nested)
            nested();
        CComPort comPort;
        CUsbFunctie usb;
        CProgress progress;
        CParvexMainDlg dlg(comPort, usb, progress);
        dlg.DoModal();
        for (const auto& p : runner.problems())
            ADD_FAILURE() << p;
    }

    Profile profile{Profile::kEditorProfileName};
    DialogRunner runner;
    ToolTempFolder dir;
    std::filesystem::path previousFolder;
};

TEST_F(ParvexDialogTest, ReadsTheListIntoTheWordListFolderAndWritesItBack)
{
    // The device holds a list; "Lezen" reads it into the default file.
    ToolTempFolder src;
    WriteBytes(src / "l.txt", "appel\r\nbanaan\r\n");
    std::vector<std::uint8_t> image(CWordListImage::kImageSize);
    CWordListImage('C').TextToImage(1, Stored(src / "l.txt"), CString(), image.data());
    image.resize(65536);
    model.setArea(6, image);
    const auto folder = home.path() / "woordenlijsten";
    Run([&](CParvexMainDlg& d) {
        EXPECT_EQ(d.GetDlgItemText(IDC_FILENAME), CString("woordvoorspellijst.txt"));
        UserClicks(d, IDC_LEZEN);
        // Another name typed in the field: the read goes there, in the folder.
        UserTypes(d, IDC_FILENAME, "Mijn Lijst.txt");
        UserClicks(d, IDC_LEZEN);
        // The own list, without the standard list, goes back to the device.
        WriteBytes(folder / "Mijn Lijst.txt", "citroen\r\nappel\r\n");
        UserClicks(d, IDC_STANDAARD);
        UserClicks(d, IDC_SCHRIJVEN);
        EXPECT_EQ(d.GetDlgItemText(IDC_STATUS), CString(" De compoort is ingesteld op COM7"));
    });
    EXPECT_EQ(ReadBytes(folder / "woordvoorspellijst.txt"), "appel\r\nbanaan\r\n");
    EXPECT_FALSE(std::filesystem::exists(folder / "Mijn Lijst.txtb")) << "no backup of a new file";
    std::string back;
    CWordListImage reread('C');
    ASSERT_EQ(reread.ImageToText(1, back, model.area(6).data()), 2);
    EXPECT_EQ(back, "appel\r\ncitroen\r\n");
    // The warning to select Link on the device came before each transfer.
    int links = 0;
    for (const auto& b : boxes.shown())
        links += b.text == ParvexString(116);
    EXPECT_EQ(links, 3);
    EXPECT_EQ(profile.GetProfileString("Kovanta", "WV"), Stored(folder / "Mijn Lijst.txt"));
    EXPECT_EQ(profile.GetProfileInt("Kovanta", "Standaard", 1), 0);
}

TEST_F(ParvexDialogTest, AWordListFolderOfTheCurrentFolderKeepsTheListsRead)
{
    // Started where the user keeps word lists (the sample folder, say), the
    // lists read go there; started anywhere else they go to the user's folder.
    ToolTempFolder src;
    WriteBytes(src / "l.txt", "peer\r\n");
    std::vector<std::uint8_t> image(CWordListImage::kImageSize);
    CWordListImage('C').TextToImage(1, Stored(src / "l.txt"), CString(), image.data());
    image.resize(65536);
    model.setArea(6, image);
    std::filesystem::create_directories(dir.path() / "woordenlijsten");
    Run([&](CParvexMainDlg& d) { UserClicks(d, IDC_LEZEN); });
    EXPECT_EQ(ReadBytes(dir.path() / "woordenlijsten" / "woordvoorspellijst.txt"), "peer\r\n");
    EXPECT_FALSE(std::filesystem::exists(home.path() / "woordenlijsten" / "woordvoorspellijst.txt"));
}

TEST_F(ParvexDialogTest, ControlsFollowTheFileType)
{
    (void)profile.WriteProfileInt("Kovanta", "Type", 0);
    Run([&](CParvexMainDlg& d) {
        for (int id : {IDC_BROWSE, IDC_KLADBLOK, IDC_LEZEN, IDC_SCHRIJVEN, IDC_COMPOORT})
            EXPECT_FALSE(d.GetDlgItem(id)->IsWindowEnabled()) << id;
        UserClicks(d, IDC_PAGINA);
        EXPECT_TRUE(d.GetDlgItem(IDC_LEZEN)->IsWindowEnabled());
        EXPECT_FALSE(d.GetDlgItem(IDC_SCHRIJVEN)->IsWindowEnabled());
        EXPECT_EQ(d.GetDlgItemText(IDC_FILENAME), CString("pagina.txt"));
        UserClicks(d, IDC_SYNTHESIZER);
        EXPECT_TRUE(d.GetDlgItem(IDC_SCHRIJVEN)->IsWindowEnabled());
        EXPECT_EQ(d.GetDlgItemText(IDC_FILENAME), CString("synthesizerlijst.txt"));
    });
    EXPECT_EQ(profile.GetProfileInt("Kovanta", "Type", 1), 2);
}

TEST_F(ParvexDialogTest, ResultsShowTheirMessagesAndLinkCodesTheLinkMessage)
{
    const struct {
        int result;
        unsigned id;
    } rows[] = {{-1, 104}, {-3, 106}, {-4, 107}, {-8, 111}, {-9, 113}, {-10, 114}, {-11, 115}, {-100, 112}, {-22, 106}, {-32, 106}};
    for (const auto& r : rows) {
        CParvexMainDlg::ShowResultMessage(r.result);
        EXPECT_EQ(boxes.lastText(), ParvexString(r.id)) << r.result;
        EXPECT_FALSE(boxes.lastText().IsEmpty());
    }
}

TEST_F(ParvexDialogTest, ReadingPagesAndAFailedReadKeepTheFile)
{
    WriteBytes(home.path() / "woordenlijsten" / "x", "");
    std::filesystem::create_directories(home.path() / "woordenlijsten");
    WriteBytes(home.path() / "woordenlijsten" / "pagina.txt", "mijn pagina's\r\n");
    model.locked()->faults.echo['F'] = '?';
    Run([&](CParvexMainDlg& d) {
        UserClicks(d, IDC_PAGINA);
        UserClicks(d, IDC_LEZEN);
    });
    EXPECT_EQ(boxes.lastText(), ParvexString(106));
    EXPECT_EQ(ReadBytes(home.path() / "woordenlijsten" / "pagina.txt"), "mijn pagina's\r\n");
}

TEST_F(ParvexDialogTest, TheTextEditorGetsThePathAsOneArgument)
{
    const auto stub = dir / "editor.sh";
    WriteBytes(stub, "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > \"$(dirname \"$0\")/args.txt\"\n");
    std::filesystem::permissions(stub, std::filesystem::perms::owner_all);
    (void)profile.WriteProfileString("Kovanta", "Teksteditor", Stored(stub));
    (void)profile.WriteProfileString("Kovanta", "WV", Stored(dir / "met spatie" / "lijst.txt"));
    Run([&](CParvexMainDlg& d) { UserClicks(d, IDC_KLADBLOK); });
    EXPECT_EQ(ReadBytes(dir / "args.txt"), "1|" + (dir / "met spatie" / "lijst.txt").string());
}

TEST_F(ParvexDialogTest, ThePortDialogKeepsTriesInRangeAndRefusesAnAbsentPort)
{
    (void)profile.WriteProfileInt("Computer", "verbinding", 2);
    DialogRunner runner;
    runner.OnDialog(IDD_PARVEX, [&](CDialog& d) {
        UserClicks(d, IDC_COMPOORT);
        UserClicks(d, IDC_COMPOORT);
        UserClicks(d, IDCANCEL);
    });
    runner.OnDialog(IDD_PARVEX_COMPOORT, [&](CDialog& p) {
        EXPECT_EQ(p.GetDlgItemText(IDC_PORT_STATE), ParvexString(2005));
        EXPECT_EQ(p.GetDlgItemText(IDC_TRIES_LABEL), CString("pogingen"));
        UserTypes(p, IDC_TRIES, "12");
        EXPECT_EQ(p.GetDlgItemText(IDC_TRIES), CString("1"));
        EXPECT_EQ(p.GetDlgItemText(IDC_TRIES_LABEL), CString("poging"));
        UserTypes(p, IDC_TRIES, "3");
        UserClicks(p, IDOK);
    });
    runner.OnDialog(IDD_PARVEX_COMPOORT, [&](CDialog& p) {
        auto& dlg = static_cast<tools::CComPoortDlg&>(p);
        EXPECT_EQ(dlg.m_nTries, 3);
        UserTypes(p, IDC_TRIES, "0");
        // 0 stays and leaves the label as it was.
        EXPECT_EQ(p.GetDlgItemText(IDC_TRIES), CString("0"));
        EXPECT_EQ(p.GetDlgItemText(IDC_TRIES_LABEL), CString("pogingen"));
        // A port that is not there cannot be confirmed.
        dlg.m_nPort = 9;
        UserClicks(p, IDOK);
        EXPECT_FALSE(p.HasEnded());
        // Closed another way: the caller keeps its port and tries.
        p.OnCancel();
    });
    CComPort comPort;
    CUsbFunctie usb;
    CProgress progress;
    CParvexMainDlg dlg(comPort, usb, progress);
    dlg.DoModal();
    for (const auto& p : runner.problems())
        ADD_FAILURE() << p;
    EXPECT_EQ(profile.GetProfileInt("Computer", "verbinding", 1), 3);
    EXPECT_EQ(profile.GetProfileInt("Computer", "com", 0), 7);
}

TEST_F(ParvexDialogTest, AChosenFileStaysTheFileWhateverTheCaseOfItsName)
{
    // A device list of abbreviations, read into a file chosen outside the
    // word-list folder whose name has capitals.
    ToolTempFolder src;
    WriteBytes(src / "l.txt", "bv=bijvoorbeeld\r\n");
    std::vector<std::uint8_t> image(CWordListImage::kImageSize);
    CWordListImage('C').TextToImage(4, Stored(src / "l.txt"), CString(), image.data());
    image.resize(65536);
    model.setArea(14, image);
    ToolTempFolder elsewhere;
    WriteBytes(elsewhere / "Afkortingen.TXT", "oud\r\n");
    runner.OnFileDialog([&](CFileDialog& f) {
        EXPECT_TRUE(f.IsOpenDialog());
        f.SetChosenPath(Stored(elsewhere / "Afkortingen.TXT"));
        return IDOK;
    });
    Run(
        [&](CParvexMainDlg& d) {
            UserClicks(d, IDC_VERKORT);
            UserClicks(d, IDC_BROWSE);
            EXPECT_EQ(d.GetDlgItemText(IDC_FILENAME), CString("Afkortingen.TXT"));
            UserTypes(d, IDC_FILENAME, "afkortingen.txt");
            UserClicks(d, IDC_LEZEN);
            UserClicks(d, IDC_OVER);
        },
        [&] { runner.OnDialog(IDD_PARVEX_ABOUT, [](CDialog& about) { UserClicks(about, IDOK); }); });
    EXPECT_EQ(ReadBytes(elsewhere / "Afkortingen.TXT"), "bv=bijvoorbeeld\r\n");
    EXPECT_EQ(ReadBytes(elsewhere / "Afkortingen.txtb"), "oud\r\n");
    EXPECT_FALSE(std::filesystem::exists(home.path() / "woordenlijsten" / "afkortingen.txt"));
    EXPECT_EQ(profile.GetProfileString("Kovanta", "VERK"), Stored(elsewhere / "Afkortingen.TXT"));
    EXPECT_EQ(runner.ranTemplates().back(), IDD_PARVEX_ABOUT);
}

TEST_F(ParvexDialogTest, ARightDoubleClickSurveysThePorts)
{
    CComPort comPort;
    DialogRunner runner;
    runner.OnDialog(IDD_PARVEX_COMPOORT, [&](CDialog& p) {
        MSG msg;
        msg.message = MSG::MouseDoubleClick;
        msg.vkey = 0x02;
        const size_t before = boxes.count();
        EXPECT_FALSE(p.PreTranslateMessage(&msg));
        EXPECT_EQ(boxes.count(), before + 1);  // the survey's overview
        msg.vkey = 0x01;
        p.PreTranslateMessage(&msg);
        EXPECT_EQ(boxes.count(), before + 1);
        p.OnCancel();
    });
    tools::CComPoortDlg dlg(comPort, tools::CComPoortDlg::Program::Parvex);
    dlg.m_nPort = 7;
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
}

// A USB read after one that failed: from its first device call on, the
// dialog shows that it is at work (the status line, the hourglass, a bar
// that moves with each step), and nothing waits before that call.
TEST_F(ParvexDialogTest, AUsbReadAfterAFailedOneShowsItIsAtWorkFromItsFirstDeviceCall)
{
    model.locked()->serialType = 'c';
    auto& dev = PlugInUsb(99);
    // A device with a sync value whose status answers end in a short packet.
    const std::uint8_t sync[4] = {'S', 'Y', 'N', 'C'};
    std::copy(sync, sync + 4, dev.chars + 4);
    sim::Bytes answer(64 + 16, 0);
    std::copy(sync, sync + 4, answer.begin());
    dev.statusPackets.assign(8, answer);
    ToolTempFolder src;
    WriteBytes(src / "l.txt", "bv=bijvoorbeeld\r\nzgn=zogenaamd\r\n");
    std::vector<std::uint8_t> image(CWordListImage::kImageSize);
    ASSERT_EQ(CWordListImage('c').TextToImage(4, Stored(src / "l.txt"), CString(), image.data()), 2);
    model.setArea(19, image);

    struct Seen {
        int request;
        std::int64_t at;
        CString status;
        bool hourglass;
        int percent;
    };
    std::vector<Seen> seen;
    CParvexMainDlg* watched = nullptr;
    bool blockLate = true;
    const auto device = dev.requestHook;
    dev.requestHook = [&](sim::SimUsbDevice& d, int request, int value, int index, char* reply) {
        // The first read's block comes after its read has timed out.
        if (request == 16 && blockLate) {
            d.lateAnswers = 1;
            blockLate = false;
        }
        // The read runs beside the dialog: what the dialog shows is looked
        // at on its thread, after everything the read handed it before.
        if (watched) {
            const std::int64_t at = clock.monotonicMs();
            CallOnUiThread([&] {
                auto* bar = dynamic_cast<CProgress*>(watched->GetDlgItem(IDC_PROGRESS));
                seen.push_back({request, at, watched->GetDlgItemText(IDC_STATUS),
                                QGuiApplication::overrideCursor() != nullptr, bar ? bar->percentage() : -1});
            });
        }
        return device(d, request, value, index, reply);
    };
    std::int64_t click = -1;
    Run([&](CParvexMainDlg& d) {
        UserClicks(d, IDC_VERKORT);
        UserClicks(d, IDC_LEZEN);
        EXPECT_EQ(boxes.lastText(), ParvexString(106)) << "the first read failed";
        watched = &d;
        click = clock.monotonicMs();
        UserClicks(d, IDC_LEZEN);
        watched = nullptr;
        EXPECT_EQ(d.GetDlgItemText(IDC_STATUS), ParvexString(127));
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    });
    dev.requestHook = device;

    // Identify, two synchronisations, the block, the end of the device's loop.
    ASSERT_EQ(seen.size(), 5u);
    const int requests[] = {1, 3, 3, 16, 4};
    const char* status[] = {" Probeer verbinding te maken", " Wacht op de gegevens van het apparaat",
                            " Wacht op de gegevens van het apparaat", " Wacht op de gegevens van het apparaat",
                            " Wacht op de gegevens van het apparaat"};
    const int percent[] = {0, 0, 33, 66, 100};
    for (size_t i = 0; i < seen.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(seen[i].request, requests[i]);
        EXPECT_EQ(seen[i].status, CString(status[i]));
        EXPECT_TRUE(seen[i].hourglass);
        EXPECT_EQ(seen[i].percent, percent[i]);
    }
    EXPECT_EQ(seen[0].at, click) << "the read waited before its first call";
    // What the failed read left is taken off without a link time-out.
    EXPECT_LT(seen[3].at - click, 1000);
    EXPECT_EQ(ReadBytes(home.path() / "woordenlijsten" / "verkortlijst.txt"), "bv=bijvoorbeeld\r\nzgn=zogenaamd\r\n");
}
