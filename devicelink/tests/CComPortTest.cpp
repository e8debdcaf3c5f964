#include "devicelink/CComPort.h"

#include <QComboBox>
#include <memory>

#include "UsbFixture.h"  // RecordingHost
#include "devicelink/CCom.h"
#include "platform/base/MessageBox.h"
#include "platform/base/StringTable.h"
#include "platform/comm/SerialPortList.h"
#include "platform/settings/Profile.h"
#include "platform/settings/RegKey.h"
#include "platform/ui/Controls.h"
#include "platform/ui/WinApp.h"
#include "testing/SerialDeviceSim.h"
#include "testing/TempSettingsHome.h"

namespace {

using vesk::SerialPortList;

// Ports: COM3 and COM10 are simulated devices, COM10 behind a Prolific name;
// COM5 opens but is a modem; COM4 is gone; COM12 is a lasting entry of the
// hive.
class CComPortTest : public ::testing::Test {
protected:
    CComPortTest()
    {
        SerialPortList::setScanMachine(false);
        SerialPortList::clearExplicit();
        SerialPortList::setExplicit(3, a.path());
        SerialPortList::setExplicit(10, b.path(), "\\Device\\ProlificSerial2");
        SerialPortList::setExplicit(5, c.path(), "\\Device\\BthModem0");
        SerialPortList::setExplicit(4, "/dev/vesk-no-such-port");
        auto key = vesk::RegKey::Create(vesk::RegRoot::LocalMachine, SerialPortList::kPathsKey);
        EXPECT_TRUE(key && key->SetString("COM12", d.path()).ok());
        previousHost = linkor::setHost(&host);
    }
    ~CComPortTest() override
    {
        linkor::setHost(previousHost);
        SerialPortList::clearExplicit();
    }

    int remembered()
    {
        return vesk::Profile("VESK windows grafische interface").GetProfileInt("COMPUTER", "Com", -1);
    }

    vesk::sim::TempSettingsHome home;
    vesk::sim::DeviceModel model;
    vesk::sim::SerialDeviceSim a{model}, b{model}, c{model}, d{model};
    RecordingHost host;
    linkor::LinkorHost* previousHost = nullptr;
};

TEST_F(CComPortTest, TableStates)
{
    CComPort ports;
    EXPECT_TRUE(ports.anyPortFree);
    struct Case {
        unsigned port;
        unsigned state;
    };
    for (const Case& c : {Case{3, 2}, Case{10, 2}, Case{12, 2}, Case{5, 3}, Case{4, 3}, Case{99, 1}}) {
        SCOPED_TRACE(c.port);
        EXPECT_EQ(ports.GetComPortState(c.port, false), c.state);
        EXPECT_EQ(ports.GetComPortState(c.port, true), c.state);
    }
    EXPECT_EQ(ports.GetComPortDevice(10), "\\Device\\ProlificSerial2");
    EXPECT_EQ(ports.GetComPortDevice(99), "");
    EXPECT_EQ(ports.GetComPortName(10), "COM10");

    // A port another program holds is busy at the next probe.
    CCom holder;
    ASSERT_TRUE(holder.SetCom(3, 115200));
    EXPECT_EQ(ports.GetComPortState(3, true), 3u);
    EXPECT_EQ(ports.GetComPortState(3, false), 2u);  // the stored state
}

TEST_F(CComPortTest, DetermineComPort)
{
    CComPort ports;
    unsigned port = 0, state = 0;

    // Nothing remembered: the first free port of the table, which is stored.
    EXPECT_TRUE(ports.DetermineComPort(&port, &state));
    EXPECT_EQ(port, 3u);
    EXPECT_EQ(state, 2u);
    EXPECT_EQ(remembered(), 3);

    // A free remembered port stays the choice.
    host.writeProfileInt("Computer", "com", 10);
    EXPECT_TRUE(ports.DetermineComPort(&port, &state));
    EXPECT_EQ(port, 10u);

    // Remembered port unplugged: the first free one replaces it.
    host.writeProfileInt("Computer", "com", 4);
    EXPECT_TRUE(ports.DetermineComPort(&port, &state));
    EXPECT_EQ(port, 3u);
    EXPECT_EQ(remembered(), 3);
}

TEST_F(CComPortTest, NoFreePort)
{
    SerialPortList::clearExplicit();
    ASSERT_TRUE(vesk::RegKey::DeleteTree(vesk::RegRoot::LocalMachine, SerialPortList::kPathsKey).ok());
    SerialPortList::setExplicit(5, c.path(), "\\Device\\BthModem0");
    host.writeProfileInt("Computer", "com", 7);
    CComPort ports;
    EXPECT_FALSE(ports.anyPortFree);
    unsigned port = 0, state = 0;
    EXPECT_FALSE(ports.DetermineComPort(&port, &state));
    EXPECT_EQ(state, 4u);
    EXPECT_EQ(port, 7u);  // the remembered value
    EXPECT_EQ(remembered(), 7);
}

TEST_F(CComPortTest, ComboBox)
{
    vesk::EnsureUiApplication();
    QComboBox widget;
    auto* box = static_cast<vesk::CComboBox*>(vesk::CWnd::FromHandle(&widget));
    ASSERT_NE(box, nullptr);
    CComPort ports;
    ports.FillBox(box);
    ASSERT_EQ(box->GetCount(), 5);
    EXPECT_EQ(box->GetLBText(0), "COM3");
    EXPECT_EQ(box->GetLBText(4), "COM12");

    ports.SetCurSelBox(box, 10);
    EXPECT_EQ(box->GetLBText(box->GetCurSel()), "COM10");
    EXPECT_EQ(ports.GetComPort(box), 10u);

    ports.SetCurSelBox(box, 99);  // not in the table: the first item
    EXPECT_EQ(box->GetCurSel(), 0);
    EXPECT_EQ(ports.GetComPort(box), 3u);

    box->SetCurSel(-1);
    EXPECT_EQ(ports.GetComPort(box), 0u);
}

// Through the library's own host: the program's texts and message boxes.
TEST_F(CComPortTest, Survey)
{
    static const vesk::StringTableEntry texts[] = {
        {2005, " vrij"}, {2006, " niet aanwezig"}, {2007, " bezet"}, {2008, "Overzicht"}};
    vesk::RegisterStringTable(texts);
    linkor::setHost(nullptr);
    vesk::ScriptedMessageBoxes boxes;
    CComPort ports;
    ports.Survey();
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.shown()[0].caption, "Overzicht");
    EXPECT_EQ(boxes.shown()[0].type, unsigned{vesk::MB_ICONINFORMATION});
    const std::string t = boxes.shown()[0].text.str();
    EXPECT_EQ(t.rfind("\\Device\\Serial2\tCOM3\t vrij\n\n", 0), 0u) << t;
    EXPECT_NE(t.find("\\Device\\BthModem0\tCOM5\t bezet\n\n"), std::string::npos) << t;
    EXPECT_NE(t.find("\\Device\\Serial11\tCOM12\t vrij\n\n"), std::string::npos) << t;

    // A program without the texts shows empty ones.
    vesk::ClearStringTable();
    ports.Survey();
    EXPECT_EQ(boxes.shown()[1].caption, "");
    EXPECT_NE(boxes.shown()[1].text.str().find("COM3\t\n\n"), std::string::npos);
}

}  // namespace
