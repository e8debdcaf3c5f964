// The simulated device on a serial port of a program's home, chosen before the
// program starts: it then starts without asking for a port.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/comm/SerialPortList.h"
#include "platform/settings/Profile.h"
#include "platform/settings/RegKey.h"
#include "testing/realinput/RealInput.h"

namespace realinput {

// The port the device tests put the simulated device on.
constexpr unsigned kDevicePort = 7;

inline void ChooseDevicePort(const std::filesystem::path& home, const std::string& devicePath)
{
    InHome(home, [&] {
        auto key = vesk::RegKey::Create(vesk::RegRoot::LocalMachine, vesk::SerialPortList::kPathsKey);
        ASSERT_TRUE(key && key->SetString(vesk::CString::Format("COM%u", kDevicePort), vesk::CString(devicePath)).ok());
        const vesk::Profile profile(vesk::Profile::kEditorProfileName);
        ASSERT_TRUE(profile.WriteProfileInt("Computer", "com", static_cast<int>(kDevicePort)).ok());
    });
}

}  // namespace realinput
