// The editor end to end, the way a user sends: start it on (a copy of) the
// sample set, choose the device's port in the port dialog, "Zend blad(en)",
// watch the progress dialog come and go; the device then holds every sheet
// exactly as the editor renders it. Also the read-back into the set's ".ir"
// file, "Informatie" and the commands' enabling while a transfer runs.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QWidget>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "editor/document/CVeskDoc.h"
#include "editor/shell/CMainFrame.h"
#include "editor/shell/CSplashWnd.h"
#include "editor/shell/CVeskApp.h"
#include "editor/shell/EditorIds.h"
#include "editor/shell/StartupTimer.h"
#include "editor/transfer/CComPoortDlg.h"
#include "editor/transfer/CTransfer.h"
#include "editor/transfer/tests/ProgressOf.h"
#include "editor/transfer/TransferStrings.h"
#include "editor/views/CVeskView.h"
#include "editor/views/SheetImage.h"
#include "editor/document/NeighbourServices.h"
#include "editor/transfer/CIrBibliothekenDlg.h"
#include "editor/views/SmallDialogTemplates.h"
#include "platform/base/MessageBox.h"
#include "platform/comm/SerialPortList.h"
#include "infrared/CLumioApp.h"
#include "platform/settings/Profile.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/DialogRunner.h"
#include "platform/ui/DocTemplate.h"
#include "testing/DeviceModel.h"
#include "testing/SerialDeviceSim.h"
#include "testing/SimClock.h"
#include "testing/ScopedTempDir.h"
#include "testing/TurnUntil.h"
#include "testing/usb/SimUsbDevice.h"

using namespace vesk;
using namespace editor_ids;

namespace {

constexpr unsigned kDevicePort = 9;

class EditorSendTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::string sample = VESK_SAMPLE_SET;
        ASSERT_TRUE(std::filesystem::exists(sample + ".K01")) << "the build writes the sample set first";
        // A copy: the read-back writes beside the set.
        const auto from = std::filesystem::path(sample).parent_path();
        for (const auto& e : std::filesystem::directory_iterator(from))
            // Another test program may hold the sample set open: its lock is not part of the copy.
            if (e.path().extension() != ".Locked")
                std::filesystem::copy_file(e.path(), dir / e.path().filename(),
                                           std::filesystem::copy_options::overwrite_existing);
        base = (dir / "voorbeeld").string();

        EnsureUiApplication();
        // The window's thread never waits on the link.
        CTransfer::SetLinkOnWindowThreadFatal(true);
        startup_timer::Reset();
        CSplashWnd::Enable(false);
        SerialPortList::setScanMachine(false);
        sim.attachAs(kDevicePort);
        app = std::make_unique<CVeskApp>();
        app->SetCommandLine({base});
        ASSERT_TRUE(app->InitInstance());
        if (CSplashWnd* splash = CSplashWnd::Current())
            splash->Hide();
        idle(3);
        ASSERT_EQ(app->Sheet().m_nAantalBladen, 3);
    }
    void TearDown() override
    {
        // The settings outlive the test: the libraries' folder goes back to
        // the one beside the program.
        (void)CLumioApp::Profile().DeleteProfileEntry("ir", "path");
        if (app) {
            app->CloseAllDocuments(TRUE);
            if (app->m_pMainWnd)
                app->m_pMainWnd->DestroyWindow();
            app.reset();
        }
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        startup_timer::Reset();
    }
    CMainFrame& Main() { return *app->MainFrame(); }
    void idle(int n)
    {
        for (int i = 0; i < n; ++i) {
            app->OnIdle(0);
            Main().OnIdleUpdateCmdUI();
            QCoreApplication::processEvents();
        }
    }
    // Steps the transfer until it is over (bounded in time, for one that hangs).
    void stepToEnd()
    {
        CTransfer& t = app->Transfer();
        test::TurnWhileProgressing([&] { app->TransferStep(); }, [&] { return !t.Busy(); }, [&] { return ProgressOf(t); });
        ASSERT_FALSE(t.Busy());
    }
    // "Zend blad(en)" through the menu command, run to its end.
    void sendAll()
    {
        ASSERT_TRUE(Main().ExecuteCommand(ID_ZEND_BLADEN));
        stepToEnd();
    }
    // The user picks COM n in the port dialog and presses OK.
    void choosePort(unsigned n)
    {
        DialogRunner runner;
        runner.OnDialog(CComPoortDlg::IDD, [n](CDialog& d) {
            CComboBox* box = d.GetComboBox(CComPoortDlg::IDC_POORT);
            ASSERT_NE(box, nullptr);
            const int index = box->FindStringExact(-1, CString::Format("COM%u", n));
            ASSERT_GE(index, 0);
            UserPicks(d, CComPoortDlg::IDC_POORT, index);
            EXPECT_EQ(d.GetDlgItemText(CComPoortDlg::IDC_STATUS), " vrij");
            UserClicks(d, IDOK);
        });
        ASSERT_TRUE(Main().ExecuteCommand(ID_POORT_INSTELLEN));
    }
    bool enabled(UINT id) { return Main().QueryCommandState(id).m_bEnabled != 0; }
    // The device holds every sheet as the editor draws it for a 'C' device.
    void expectDeviceHoldsTheSet()
    {
        const auto& docs = app->SheetTemplate()->Documents();
        ASSERT_EQ(docs.size(), 3u);
        std::lock_guard lock(model.mutex());
        ASSERT_EQ(model.sheets.sheets.size(), 3u);
        // The send gives infrared codes their slots from one table for the whole set.
        std::unique_ptr<IIrTable> irTable = app->CreateIrTable();
        app->Sheet().m_pIrTable = irTable.get();
        for (int i = 0; i < 3; ++i) {
            auto* doc = dynamic_cast<CVeskDoc*>(docs[static_cast<std::size_t>(i)]);
            ASSERT_NE(doc, nullptr);
            auto* view = dynamic_cast<CVeskView*>(doc->GetFirstView());
            ASSERT_NE(view, nullptr);
            const auto savedExt = doc->m_windowExt;
            doc->m_windowExt = doc->m_viewportExt = {640, 480};
            app->Sheet().m_nTransferState = CTransfer::TS_RENDER;
            app->Sheet().m_nDeviceType = 'C';
            std::vector<std::uint8_t> image(0x96000), data(CVeskDoc::kDataBlockSize);
            ASSERT_TRUE(sheet_image::Render(*view, image.data(), image.size(), 'C'));
            image.resize(307200);
            doc->VulBladData(data.data());
            app->Sheet().m_nTransferState = 0;
            app->Sheet().m_nDeviceType = 0;
            doc->m_windowExt = savedExt;
            EXPECT_TRUE(model.sheets.sheets[i + 1].image == image) << "sheet " << i + 1;
            EXPECT_TRUE(model.sheets.sheets[i + 1].data == data) << "sheet " << i + 1;
        }
        app->Sheet().m_pIrTable = nullptr;
    }

    const vesk::test::ScopedTempDir scratch{"vesk-editor-send"};
    const std::filesystem::path dir = scratch.path();
    std::string base;
    ScriptedMessageBoxes boxes;
    sim::DeviceModel model;
    sim::SerialDeviceSim sim{model};
    sim::SimClock clock;
    ScopedClock scopedClock{clock};
    std::unique_ptr<CVeskApp> app;
};

TEST_F(EditorSendTest, ChoosePortThenSendTheSetWithTheProgressDialog)
{
    choosePort(kDevicePort);
    EXPECT_EQ(app->m_nComPort, kDevicePort);
    EXPECT_EQ(Profile(Profile::kEditorProfileName).GetProfileInt("Computer", "com", 0), static_cast<int>(kDevicePort));

    ASSERT_TRUE(enabled(ID_ZEND_BLADEN));
    ASSERT_TRUE(Main().ExecuteCommand(ID_ZEND_BLADEN));
    CTransfer& transfer = app->Transfer();
    EXPECT_EQ(transfer.State(), CTransfer::TS_START);
    bool dialogSeen = false, disabledWhileRunning = true, portStayedEnabled = true, ownedByMain = true;
    bool shotTaken = false;
    // Idle turns, with the window's events, until the send is over.
    test::TurnUntil([&] {
        idle(1);
        if (transfer.Running()) {
            dialogSeen |= transfer.ProgressDialog().IsOpen();
            // A window of its own, owned by the main window: it stays in front
            // of it, also when the main window is maximised or activated.
            if (QWidget* w = transfer.ProgressDialog().GetWidget())
                ownedByMain &= w->isWindow() && w->parentWidget() == Main().GetWidget();
            for (UINT id : {ID_ZEND_BLADEN, ID_ZEND_SELECTIEF, ID_OPSLAAN_IR, ID_INFORMATIE, ID_FILE_CLOSE})
                disabledWhileRunning &= !enabled(id);
            portStayedEnabled &= enabled(ID_POORT_INSTELLEN);
            // A screenshot of the running send, kept with the build: once the
            // worker has had the dialog opened, which may take a while.
            QWidget* dialog = transfer.ProgressDialog().GetWidget();
            if (!shotTaken && dialog && transfer.ProgressDialog().IsOpen() &&
                transfer.State() == CTransfer::TS_SEND_IMAGE) {
                const QImage shot = dialog->grab().toImage();
                std::filesystem::create_directories(VESK_ARTEFACT_DIR);
                shot.save(VESK_ARTEFACT_DIR "/transfer-progress.png", "PNG");
                shotTaken = true;
            }
        }
    }, [&] { return !transfer.Running(); });
    ASSERT_FALSE(transfer.Running());
    EXPECT_TRUE(dialogSeen);
    EXPECT_TRUE(ownedByMain);
    EXPECT_TRUE(disabledWhileRunning);
    EXPECT_TRUE(portStayedEnabled);
    EXPECT_FALSE(transfer.ProgressDialog().IsOpen());
    for (const auto& b : boxes.shown())
        ADD_FAILURE() << b.text.ToUtf8();
    EXPECT_TRUE(enabled(ID_ZEND_BLADEN));

    expectDeviceHoldsTheSet();
}

// A device that answers the end of a block after the read has given up:
// that send fails with its message, and the next send from the same editor
// connects at once (the late answer shifts none of its handshake's) and
// brings every sheet over intact.
TEST_F(EditorSendTest, LateBlockEndFailsOneSendAndTheNextGetsThrough)
{
    choosePort(kDevicePort);
    model.locked()->faults.lateBlockEnd = 5;
    sendAll();
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.lastText().ToUtf8(), "Verzend fout: Frame 1\nProbeer het opnieuw");
    // The late answer comes in while the user reads the message.
    clock.sleepMs(3000);

    sendAll();
    EXPECT_EQ(boxes.count(), 1u) << boxes.lastText().ToUtf8();
    expectDeviceHoldsTheSet();
}

// Over USB nothing an earlier read left on the line reaches the next one:
// not a block that came after its read had given up, nor the half of the
// device's block the read-back does not take.
TEST_F(EditorSendTest, SecondUsbReadBackWritesTheDevicesTable)
{
    struct Case {
        const char* what;
        int lateAnswers;
        unsigned firstMessage;
    };
    const Case cases[] = {
        {"device answers late once", 1, transfer_ids::IDS_ONTVANGST_FOUT},
        {"half of the block left unread", 0, transfer_ids::IDS_IR_GELEZEN},
    };
    auto table = [](std::uint8_t generation) {
        std::vector<std::uint8_t> t(0x20000);
        for (std::size_t i = 0; i < t.size(); ++i)
            t[i] = static_cast<std::uint8_t>(i * 7 + i / 256 + generation);
        return t;
    };
    auto irFile = [&] {
        std::ifstream in(base + ".ir", std::ios::binary);
        return std::vector<std::uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sim::DeviceModel usbModel;
        sim::SimUsbDevice dev(usbModel, 99);
        dev.lateAnswers = c.lateAnswers;
        sim::SimUsbBus::attach(&dev);
        const std::vector<std::uint8_t> before = irFile();
        usbModel.setArea(250, table(1));
        ASSERT_TRUE(Main().ExecuteCommand(ID_OPSLAAN_IR));
        stepToEnd();
        EXPECT_EQ(boxes.lastText(), TransferString(c.firstMessage));
        EXPECT_TRUE(irFile() == (c.lateAnswers ? before : table(1)));

        usbModel.setArea(250, table(2));
        ASSERT_TRUE(Main().ExecuteCommand(ID_OPSLAAN_IR));
        stepToEnd();
        sim::SimUsbBus::detach(&dev);
        EXPECT_EQ(boxes.lastText(), TransferString(transfer_ids::IDS_IR_GELEZEN));
        EXPECT_TRUE(irFile() == table(2)) << "the file holds the device's table";
        EXPECT_EQ(dev.openHandles, 0);
    }
}

TEST_F(EditorSendTest, ReadBackWritesTheSetsIrFileAndInformationShowsTheVersions)
{
    // On USB (the serial read-back is in the transfer's own tests).
    sim::SimUsbDevice dev(model, 99);
    sim::SimUsbBus::attach(&dev);
    std::vector<std::uint8_t> table(0x20000);
    for (std::size_t i = 0; i < table.size(); ++i)
        table[i] = static_cast<std::uint8_t>(i * 7);
    model.setArea(250, table);
    ASSERT_TRUE(Main().ExecuteCommand(ID_OPSLAAN_IR));
    stepToEnd();
    EXPECT_EQ(boxes.lastText(), TransferString(transfer_ids::IDS_IR_GELEZEN));
    std::ifstream in(base + ".ir", std::ios::binary);
    const std::vector<std::uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_TRUE(file == table);

    ASSERT_TRUE(Main().ExecuteCommand(ID_INFORMATIE));
    stepToEnd();
    EXPECT_EQ(boxes.lastText().ToUtf8(),
              "Informatie over het aangesloten apparaat:\n\nVersie gewenst:\t\t1.11\nVersie aanwezig:\t\t3.12");
    EXPECT_EQ(dev.openHandles, 0);

    // With the device on USB the port dialog does not open.
    DialogRunner runner;
    runner.OnDialog(CComPoortDlg::IDD, [](CDialog&) { ADD_FAILURE() << "the port dialog opened"; });
    ASSERT_TRUE(Main().ExecuteCommand(ID_POORT_INSTELLEN));
}

}  // namespace

namespace {

TEST_F(EditorSendTest, SelectiveSendTakesTheRangeFromItsDialog)
{
    choosePort(kDevicePort);
    DialogRunner runner;
    runner.OnDialog(IDD_ZEND_SELECTIEF, [](CDialog& d) {
        EXPECT_EQ(d.GetDlgItemText(IDC_VAN), "1");
        EXPECT_EQ(d.GetDlgItemText(IDC_TOT), "3");
        UserTypes(d, IDC_VAN, "2");
        UserClicks(d, IDOK);
    });
    ASSERT_TRUE(Main().ExecuteCommand(ID_ZEND_SELECTIEF));
    stepToEnd();
    EXPECT_EQ(boxes.count(), 0u) << boxes.lastText().ToUtf8();
    std::lock_guard lock(model.mutex());
    EXPECT_EQ(model.sheets.sheets.count(1), 0u);
    EXPECT_EQ(model.sheets.sheets.count(2), 1u);
    EXPECT_EQ(model.sheets.sheets.count(3), 1u);
}

TEST_F(EditorSendTest, SymbolDisplaysOfDifferentLayoutsStopBothSends)
{
    const auto& docs = app->SheetTemplate()->Documents();
    auto* a = dynamic_cast<CVeskDoc*>(docs[0]);
    auto* b = dynamic_cast<CVeskDoc*>(docs[1]);
    a->m_blad.displayType = b->m_blad.displayType = 1;
    a->m_blad.columns = b->m_blad.columns = 4;
    a->m_blad.rows = 4;
    b->m_blad.rows = 5;
    EXPECT_TRUE(app->CheckSymbolDisplayLayout());
    // Sends anyway past the sheet check's question, then stops at the layout.
    DialogRunner runner;
    runner.OnDialog(IDD_ZEND_SELECTIEF, [](CDialog&) { ADD_FAILURE() << "the range dialog opened"; });
    for (UINT id : {ID_ZEND_BLADEN, ID_ZEND_SELECTIEF}) {
        boxes.Answer(IDYES);
        ASSERT_TRUE(Main().ExecuteCommand(id));
        EXPECT_EQ(boxes.lastText(), TransferString(transfer_ids::IDS_LAYOUT_VERSCHILT));
        EXPECT_FALSE(app->Transfer().Running());
    }
    b->m_blad.rows = 4;
    EXPECT_FALSE(app->CheckSymbolDisplayLayout());
}

TEST_F(EditorSendTest, ClosingThePortDialogKeepsThePortAndWritesNothing)
{
    const Profile profile(Profile::kEditorProfileName);
    ASSERT_TRUE(profile.WriteProfileInt("Computer", "com", 4).ok());  // a port that is not there
    const unsigned before = app->m_nComPort;
    DialogRunner runner;
    runner.OnDialog(CComPoortDlg::IDD, [](CDialog& d) {
        UserPicks(d, CComPoortDlg::IDC_POORT, 0);
        UserClicks(d, IDCANCEL);
    });
    ASSERT_TRUE(Main().ExecuteCommand(ID_POORT_INSTELLEN));
    EXPECT_EQ(app->m_nComPort, before);
    EXPECT_EQ(profile.GetProfileInt("Computer", "com", 0), 4);
}

}  // namespace

namespace {

// Closing the program during a send asks first; going on ends the transfer
// through its clean-up (here the close itself is then cancelled).
TEST_F(EditorSendTest, ClosingTheProgramMidSendEndsTheTransferCleanly)
{
    choosePort(kDevicePort);
    ASSERT_TRUE(Main().ExecuteCommand(ID_ZEND_BLADEN));
    CTransfer& transfer = app->Transfer();
    test::TurnUntil([&] { app->TransferStep(); },
                    [&] { return transfer.State() == CTransfer::TS_SEND_IMAGE || !transfer.Busy(); });
    ASSERT_EQ(transfer.State(), CTransfer::TS_SEND_IMAGE) << boxes.lastText().ToUtf8();
    ASSERT_TRUE(transfer.ProgressDialog().IsOpen());
    boxes.Answer(IDYES).Answer(IDCANCEL);
    Main().OnClose();
    EXPECT_EQ(boxes.count(), 2u);
    EXPECT_FALSE(transfer.Running());
    EXPECT_FALSE(transfer.ProgressDialog().IsOpen());
    // The port is free for the next send, which starts from the beginning.
    ASSERT_TRUE(Main().ExecuteCommand(ID_ZEND_BLADEN));
    stepToEnd();
    EXPECT_EQ(boxes.count(), 2u) << boxes.lastText().ToUtf8();
    std::lock_guard lock(model.mutex());
    EXPECT_EQ(model.sheets.sheets.size(), 3u);
}

}  // namespace

namespace {

TEST_F(EditorSendTest, InstalledInfraredLibrariesAreShownChecked)
{
    // The sample library beside the program holds the Sony and Zav libraries.
    DialogRunner runner;
    std::vector<int> checked;
    runner.OnDialog(CIrBibliothekenDlg::IDD, [&checked](CDialog& d) {
        for (int i = 0; i < 5; ++i)
            checked.push_back(static_cast<int>(d.IsDlgButtonChecked(CIrBibliothekenDlg::IDC_AKAI + i)));
        UserClicks(d, IDOK);
    });
    ASSERT_TRUE(Main().ExecuteCommand(ID_IR_BIBLIOTHEKEN));
    EXPECT_EQ(checked, (std::vector<int>{0, 0, 0, 1, 1}));
    EXPECT_TRUE(enabled(ID_IR_BIBLIOTHEKEN));
}

TEST_F(EditorSendTest, MissingInfraredLibrariesAreSaidOnceThenTheCommandIsOff)
{
    // A library folder without any of the libraries.
    std::filesystem::create_directories(dir / "leeg");
    (void)CLumioApp::Profile().WriteProfileString("ir", "path", CString::FromUtf8((dir / "leeg").string()));
    ASSERT_TRUE(enabled(ID_IR_BIBLIOTHEKEN));
    ASSERT_TRUE(Main().ExecuteCommand(ID_IR_BIBLIOTHEKEN));
    EXPECT_EQ(boxes.lastText().ToUtf8(), "IR bibliotheek niet goed geïnstalleerd!");
    EXPECT_FALSE(enabled(ID_IR_BIBLIOTHEKEN));
}

}  // namespace

namespace {

// The device answers the sum of a table in 16 bits: an unchanged infrared
// library, whose sum is far above 65535, is not sent a second time.
TEST_F(EditorSendTest, SecondSendToACDeviceSendsNoUnchangedInfraredTable)
{
    choosePort(kDevicePort);
    sendAll();
    EXPECT_EQ(boxes.count(), 0u) << boxes.lastText().ToUtf8();
    const sim::Bytes library = model.area(251);
    ASSERT_EQ(library.size(), 0x20000u) << "the sample set's infrared cells fill the library";
    ASSERT_GT(model.areaSum(251), 0xFFFFu);
    EXPECT_GE(model.blocksReceived().size(), 0x20000u / 16);

    model.clearRecords();
    sendAll();
    EXPECT_EQ(boxes.count(), 0u) << boxes.lastText().ToUtf8();
    // Unchanged sheets and library: not one block went out.
    EXPECT_TRUE(model.blocksReceived().empty()) << model.blocksReceived().size() << " blocks";
    EXPECT_TRUE(model.area(251) == library);
}

// A page whose bulk data the link could not write counts for nothing, even
// though the device acknowledges the page command.
TEST_F(EditorSendTest, BulkWriteTimingOutFailsTheSendAndCountsNoSheet)
{
    struct Case {
        const char* what;
        bool fromHeader;  // the header block already times out
        unsigned message;
    };
    const Case cases[] = {
        {"header block", true, transfer_ids::IDS_BLADEN_NIET_VERZONDEN},
        {"image page", false, transfer_ids::IDS_FRAME1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sim::DeviceModel usbModel;
        sim::SimUsbDevice dev(usbModel, 99);
        dev.bulkTimeout = c.fromHeader;
        dev.requestHook = [](sim::SimUsbDevice& d, int request, int value, int, char*) {
            // After the header's page command every bulk write times out.
            if (request == 66 && value == 1)
                d.bulkTimeout = true;
            return false;
        };
        sim::SimUsbBus::attach(&dev);
        const std::size_t before = boxes.count();
        sendAll();
        sim::SimUsbBus::detach(&dev);
        EXPECT_EQ(boxes.count(), before + 1);
        EXPECT_EQ(boxes.lastText(), TransferString(c.message));
        EXPECT_EQ(app->Transfer().DoneCount(), 0);
        EXPECT_FALSE(app->Transfer().ProgressDialog().IsOpen());
        EXPECT_EQ(dev.openHandles, 0) << "the link is closed";
        std::lock_guard lock(usbModel.mutex());
        EXPECT_EQ(usbModel.sheets.sheetsStored, 0);
    }
}

// The start-up check and the "IR bibliotheken" command look for the same
// five library files; a catalogue alone is no library.
TEST_F(EditorSendTest, StartUpCheckAndCommandFindTheSameLibraries)
{
    const auto folder = dir / "ir";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "main.zavlibinfo") << "catalogus";
    (void)CLumioApp::Profile().WriteProfileString("ir", "path", CString::FromUtf8(folder.string()));
    EXPECT_FALSE(app->CheckIrInstalled());
    ASSERT_TRUE(Main().ExecuteCommand(ID_IR_BIBLIOTHEKEN));
    EXPECT_EQ(boxes.lastText().ToUtf8(), "IR bibliotheek niet goed geïnstalleerd!");
    std::ofstream(folder / "gewa.lumio") << "x";
    EXPECT_TRUE(app->CheckIrInstalled());
}

}  // namespace
