#pragma once
// Where the suite keeps its settings: the two registry hives and win.ini share
// one folder, so that every program of the suite sees the same values.

#include <filesystem>

namespace vesk {

enum class RegRoot {
    CurrentUser,   // HKEY_CURRENT_USER
    LocalMachine,  // HKEY_LOCAL_MACHINE
};

// $VESK_HOME when set, else $XDG_CONFIG_HOME/vesk, else ~/.config/vesk.
// Read on every call, so that tests can point it at a temporary folder; a
// relative setting is taken from the current folder when first seen.
std::filesystem::path SettingsFolder();
// The text file that holds one hive.
std::filesystem::path HivePath(RegRoot root);
// The shared win.ini.
std::filesystem::path WinIni();

}  // namespace vesk
