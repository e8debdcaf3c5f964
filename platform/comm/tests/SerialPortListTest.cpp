/*
 * Checks the order and precedence of explicit and hive entries, the published device map and the
 * naming of the machine's own ttys. The explicit entries are shared by the whole process, so the
 * fixture clears them before and after each test; with the scan switched off, ports of the machine
 * running the tests do not get into the expected lists.
 */
#include "platform/comm/SerialPortList.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/settings/RegKey.h"
#include "testing/TempSettingsHome.h"

namespace {

using vesk::SerialPortList;

class SerialPortListTest : public ::testing::Test {
protected:
    SerialPortListTest()
    {
        SerialPortList::setScanMachine(false);
        SerialPortList::clearExplicit();
    }
    ~SerialPortListTest() override { SerialPortList::clearExplicit(); }
    const vesk::sim::TempSettingsHome home;
};

TEST_F(SerialPortListTest, ExplicitEntriesThenHiveEntries)
{
    SerialPortList::setExplicit(7, "/dev/pts/70");
    SerialPortList::setExplicit(2, "/dev/pts/20", "\\Device\\ProlificSerial0");
    // Replacing keeps the first place, so COM7 is still expected ahead of COM2 below.
    SerialPortList::setExplicit(7, "/dev/pts/71");  // replaces
    auto key = vesk::RegKey::Create(vesk::RegRoot::LocalMachine, SerialPortList::kPathsKey);
    ASSERT_TRUE(key.ok());
    // The lower-case name is expected to come out as COM9.
    ASSERT_TRUE(key->SetString("com9", "/dev/ttyX9").ok());
    ASSERT_TRUE(key->SetString("COM2", "/dev/ignored").ok());   // COM2 taken already
    ASSERT_TRUE(key->SetString("COMx", "/dev/ignored").ok());   // no number
    ASSERT_TRUE(key->SetDword("COM8", 5).ok());                 // not a path

    auto e = SerialPortList::entries();
    ASSERT_EQ(e.size(), 3u);
    EXPECT_EQ(e[0].portName, "COM7");
    // No device name was given for COM7, so it gets the default with 7 - 1 = 6.
    EXPECT_EQ(e[0].deviceName, "\\Device\\Serial6");
    EXPECT_EQ(e[0].path, "/dev/pts/71");
    EXPECT_EQ(e[1].deviceName, "\\Device\\ProlificSerial0");
    EXPECT_EQ(e[2].portName, "COM9");
    EXPECT_EQ(e[2].path, "/dev/ttyX9");
    EXPECT_EQ(SerialPortList::pathFor(9), "/dev/ttyX9");
    EXPECT_FALSE(SerialPortList::pathFor(8).has_value());

    SerialPortList::removeExplicit(7);
    EXPECT_FALSE(SerialPortList::pathFor(7).has_value());
}

TEST_F(SerialPortListTest, PublishWritesTheDeviceMap)
{
    SerialPortList::setExplicit(3, "/dev/pts/30");
    SerialPortList::setExplicit(12, "/dev/pts/31", "\\Device\\BthModem0");
    ASSERT_TRUE(SerialPortList::publish());
    auto key = vesk::RegKey::Open(vesk::RegRoot::LocalMachine, SerialPortList::kDeviceMapKey);
    ASSERT_TRUE(key.ok());
    auto values = key->Values();
    ASSERT_TRUE(values.ok());
    ASSERT_EQ(values->size(), 2u);
    EXPECT_EQ((*values)[0].name, "\\Device\\Serial2");
    EXPECT_EQ((*values)[0].text(), "COM3");
    EXPECT_EQ((*values)[1].name, "\\Device\\BthModem0");
    EXPECT_EQ((*values)[1].text(), "COM12");

    // A port that went away leaves the map.
    SerialPortList::removeExplicit(3);
    ASSERT_TRUE(SerialPortList::publish());
    // The key opened before the second publish is read again and must show the new values.
    EXPECT_EQ(key->Values()->size(), 1u);
}

TEST_F(SerialPortListTest, MachineScanNumbersTheTtys)
{
    // The direct call works although the fixture switched the scan off. On a machine without
    // serial ports the loop body does not run and the test passes.
    for (const auto& e : SerialPortList::scanMachine()) {
        SCOPED_TRACE(e.path);
        EXPECT_EQ(e.portName.rfind("COM", 0), 0u);
        // The common prefix also covers the SerialUsb and SerialAcm names.
        EXPECT_EQ(e.deviceName.rfind("\\Device\\Serial", 0), 0u);
    }
}

}  // namespace
