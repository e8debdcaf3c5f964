// The transfer's three dialogs: the progress bars and their percentages, the
// port dialog's states and OK rule, and the installed infrared libraries.
#include <QCoreApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QImage>
#include <QMouseEvent>
#include <QStyle>
#include <QTest>
#include <QWidget>
#include <filesystem>
#include <functional>
#include <fstream>

#include <gtest/gtest.h>
#include <unistd.h>

#include "devicelink/CComPort.h"
#include "editor/transfer/CComPoortDlg.h"
#include "editor/transfer/CIrBibliothekenDlg.h"
#include "editor/transfer/CTramloDlg.h"
#include "platform/base/MessageBox.h"
#include "platform/comm/SerialPortList.h"
#include "platform/settings/RegKey.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/DialogRunner.h"
#include "platform/ui/WinApp.h"
#include "testing/SerialDeviceSim.h"
#include "testing/ScopedTempDir.h"
#include "testing/TempSettingsHome.h"

using namespace vesk;

namespace {

TEST(CTramloDlg, BarsShowTheirPercentageAndShareTheLastOne)
{
    EnsureUiApplication();
    CTramloDlg dlg;
    dlg.Start();
    ASSERT_TRUE(dlg.IsOpen());
    EXPECT_EQ(dlg.PercentText(4), "0%");
    dlg.SetProgress(4, 100, 100);
    EXPECT_EQ(dlg.PercentText(4), "100%");
    dlg.SetProgress(2, 1, 10);
    dlg.SetProgress(1, 250, 100);  // beyond the maximum
    EXPECT_EQ(dlg.PercentText(1), "100%") << "a position above the maximum shows 100%";
    dlg.SetProgress(2, 1, 10);
    dlg.SetProgress(1, 0, 0);  // a stream shorter than one bar step
    EXPECT_EQ(dlg.PercentText(1), "100%");
    EXPECT_EQ(dlg.BarPosition(1), 1) << "drawn full";
    dlg.SetProgress(2, 3, 10);
    EXPECT_EQ(dlg.PercentText(2), "30%");
    EXPECT_EQ(dlg.BarPosition(2), 3);
    // One last percentage for all bars: the same value on another bar is passed over.
    dlg.SetProgress(3, 30, 100);
    EXPECT_EQ(dlg.PercentText(3), "0%");
    // Bar 0 resets the three item bars, not the total, and keeps the percentage.
    dlg.SetProgress(0, 100, 100);
    EXPECT_EQ(dlg.PercentText(2), "0%");
    EXPECT_EQ(dlg.BarPosition(2), 0);
    EXPECT_EQ(dlg.PercentText(4), "100%");
    EXPECT_EQ(dlg.LastPercent(), 100);
    dlg.SetStatusText("Maak verbinding");
    EXPECT_EQ(dlg.StatusText(), "Maak verbinding");
    dlg.Stop();
    EXPECT_FALSE(dlg.IsOpen());
    dlg.SetProgress(4, 1, 2);  // harmless without a window
    dlg.SetStatusText("Zonder venster");

    // The next transfer gets a new window, and its steps show in it.
    dlg.Start();
    ASSERT_TRUE(dlg.IsOpen());
    EXPECT_EQ(dlg.PercentText(2), "0%");
    dlg.SetProgress(2, 7, 10);
    EXPECT_EQ(dlg.PercentText(2), "70%");
    EXPECT_EQ(dlg.BarPosition(2), 7);
    dlg.SetStatusText("Verzend beeld 1");
    EXPECT_EQ(dlg.StatusText(), "Verzend beeld 1");
    dlg.Stop();
}

TEST(CTramloDlg, OnlyTheTransferClosesIt)
{
    // No command of the user ends the dialog: the transfer goes on, so its
    // progress must stay in view until the transfer itself closes it.
    EnsureUiApplication();
    CTramloDlg dlg;
    dlg.Start();
    ASSERT_TRUE(dlg.IsOpen());
    QWidget* window = dlg.GetWidget();
    const struct {
        const char* what;
        std::function<void()> act;
    } attempts[] = {
        {"Escape", [&] { QTest::keyClick(window, Qt::Key_Escape); }},
        {"Enter", [&] { QTest::keyClick(window, Qt::Key_Return); }},
        {"the window manager's close", [&] { window->close(); }},
    };
    for (const auto& a : attempts) {
        dlg.Start();  // shown again should an earlier attempt have hidden it
        a.act();
        EXPECT_TRUE(dlg.IsOpen() && dlg.IsWindowVisible()) << a.what << " closed the progress dialog";
    }
    dlg.SetProgress(4, 1, 2);
    EXPECT_EQ(dlg.PercentText(4), "50%") << "the dialog still shows the transfer";
    dlg.Stop();
    EXPECT_FALSE(dlg.IsOpen());
}

class PortDialogTest : public ::testing::Test {
protected:
    PortDialogTest()
    {
        EnsureUiApplication();
        SerialPortList::setScanMachine(false);
        SerialPortList::clearExplicit();
        SerialPortList::setExplicit(3, device.path());
        SerialPortList::setExplicit(4, "/dev/vesk-no-such-port");
    }
    ~PortDialogTest() override { SerialPortList::clearExplicit(); }

    // Runs the dialog for `port`; the script picks `pick` and presses OK
    // (and Cancel when OK left it open). Returns the dialog's result.
    int run(CComPort& ports, unsigned port, const char* pick, CString* stateShown, bool* stayedOpen)
    {
        CComPoortDlg dlg(ports);
        dlg.m_nPort = port;
        DialogRunner runner;
        runner.OnDialog(CComPoortDlg::IDD, [&](CDialog& d) {
            CComboBox* box = d.GetComboBox(CComPoortDlg::IDC_POORT);
            if (pick)
                UserPicks(d, CComPoortDlg::IDC_POORT, box->FindStringExact(-1, pick));
            *stateShown = d.GetDlgItemText(CComPoortDlg::IDC_STATUS);
            UserClicks(d, IDOK);
            *stayedOpen = d.GetSafeHwnd() != nullptr && d.IsWindowVisible();
            if (*stayedOpen)
                UserClicks(d, IDCANCEL);
        });
        const int r = dlg.DoModal();
        chosen = dlg.m_nPort;
        return r;
    }

    sim::TempSettingsHome home;
    sim::DeviceModel model;
    sim::SerialDeviceSim device{model};
    unsigned chosen = 0;
};

TEST_F(PortDialogTest, FreePortClosesABusyOneStaysOpen)
{
    CComPort ports;
    CString state;
    bool open = false;
    EXPECT_EQ(run(ports, 3, "COM4", &state, &open), IDCANCEL);
    EXPECT_EQ(state, " bezet");
    EXPECT_TRUE(open);
    EXPECT_EQ(run(ports, 4, "COM3", &state, &open), IDOK);
    EXPECT_EQ(state, " vrij");
    EXPECT_FALSE(open);
    EXPECT_EQ(chosen, 3u);
}

// A right double-click on the dialog shows the overview of all ports.
TEST_F(PortDialogTest, RightDoubleClickShowsThePortOverview)
{
    CComPort ports;
    ScriptedMessageBoxes boxes;
    CComPoortDlg dlg(ports);
    dlg.m_nPort = 3;
    DialogRunner runner;
    runner.OnDialog(CComPoortDlg::IDD, [&](CDialog& d) {
        QMouseEvent click(QEvent::MouseButtonDblClick, QPointF(5, 5), QPointF(5, 5), Qt::RightButton, Qt::RightButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(d.GetWidget(), &click);
        std::filesystem::create_directories(VESK_ARTEFACT_DIR);
        d.GetWidget()->grab().toImage().save(VESK_ARTEFACT_DIR "/port-dialog.png", "PNG");
        UserClicks(d, IDOK);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_NE(boxes.lastText().Find("COM3"), -1) << boxes.lastText().ToUtf8();
}

// The frame has room for the whole title, in the bold title font beside the
// window's icon and close box: it is not cut to "Communicat… ort instellen".
TEST_F(PortDialogTest, TheDialogIsWideEnoughForItsTitle)
{
    CComPort ports;
    CComPoortDlg dlg(ports);
    DialogRunner runner;
    runner.OnDialog(CComPoortDlg::IDD, [&](CDialog& d) {
        QWidget* w = d.GetWidget();
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Communicatiepoort instellen"));
        QFont title = QFontDatabase::systemFont(QFontDatabase::TitleFont);
        title.setBold(true);
        const int bar = w->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, w);
        EXPECT_GE(w->width(), QFontMetrics(title).horizontalAdvance(QStringLiteral("Communicatiepoort instellen")) + 2 * bar);
        UserClicks(d, IDCANCEL);
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
}

// On a machine without a free port OK closes with the port as it was set.
TEST_F(PortDialogTest, WithoutFreePortsOkTakesWhatIsSet)
{
    SerialPortList::clearExplicit();
    SerialPortList::setExplicit(4, "/dev/vesk-no-such-port");
    CComPort ports;
    ASSERT_FALSE(ports.anyPortFree);
    CString state;
    bool open = true;
    EXPECT_EQ(run(ports, 7, nullptr, &state, &open), IDOK);
    EXPECT_FALSE(open);
    EXPECT_EQ(chosen, 7u);
}

class IrLibrariesTest : public ::testing::Test {
protected:
    IrLibrariesTest() { EnsureUiApplication(); }
    void setPath(const std::string& path)
    {
        auto key = RegKey::Create(RegRoot::CurrentUser, "Software\\Hollarin\\lumio\\ir");
        ASSERT_TRUE(key.ok());
        ASSERT_TRUE(key->SetString("path", path).ok());
    }

    sim::TempSettingsHome home;
    const vesk::test::ScopedTempDir scratch{"vesk-lumio"};
    const std::filesystem::path folder = scratch.path();
};

TEST_F(IrLibrariesTest, FindsTheFilesOfTheFolderWithOrWithoutSeparator)
{
    // Without a stored folder the libraries installed beside the program count.
    CIrBibliothekenDlg beside;
    EXPECT_TRUE(beside.CheckInstalled()) << "the sample libraries beside the program";
    setPath(folder.string());
    CIrBibliothekenDlg none;
    EXPECT_FALSE(none.CheckInstalled()) << "a folder without libraries";

    std::ofstream(folder / "sony.lumio") << "x";
    for (const std::string& path : {folder.string(), folder.string() + "/"}) {
        setPath(path);
        CIrBibliothekenDlg dlg;
        EXPECT_TRUE(dlg.CheckInstalled()) << path;
        EXPECT_EQ(dlg.m_bPresent, (std::array<int, 5>{0, 0, 0, 1, 0})) << path;
    }

    // The boxes show what is there; a click does not change them.
    CIrBibliothekenDlg dlg;
    ASSERT_TRUE(dlg.CheckInstalled());
    DialogRunner runner;
    UINT akai = 1, sony = 0;
    runner.OnDialog(CIrBibliothekenDlg::IDD, [&](CDialog& d) {
        UserClicks(d, CIrBibliothekenDlg::IDC_AKAI);
        akai = d.IsDlgButtonChecked(CIrBibliothekenDlg::IDC_AKAI);
        sony = d.IsDlgButtonChecked(CIrBibliothekenDlg::IDC_AKAI + 3);
        UserClicks(d, IDOK);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(akai, 0u);
    EXPECT_EQ(sony, 1u);
}

}  // namespace
