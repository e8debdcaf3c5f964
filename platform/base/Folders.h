#pragma once
// Where the suite's files live.
//
// The programs' own files (run-time loaded libraries, sample content,
// translations) are read-only and are found from where the running program is:
// beside it in a build folder, under <prefix>/lib/<architecture>/vesk and <prefix>/share/vesk once
// installed. Everything a user's work changes is written under the user's
// folder: $VESK_HOME when set, else $XDG_DATA_HOME/vesk, else
// ~/.local/share/vesk. A folder that the suite once kept beside the program is
// read from the user's folder first and the shared folder second, and written
// only in the user's folder.

#include <filesystem>

namespace vesk {

// The folder of the running program (bin in a build or an installation).
std::filesystem::path ProgramFolder();
// True when the running program sits in an installed tree (<prefix>/bin next
// to <prefix>/share/vesk), false in a build folder.
bool IsInstalledLayout();
// The read-only shared content: <prefix>/share/vesk, or the program folder.
std::filesystem::path SharedDataFolder();
// The libraries loaded at run time: <prefix>/lib/<architecture>/vesk (lib/vesk
// where the system names no architecture), or the program folder.
std::filesystem::path SharedLibraryFolder();

// A root of the user's files: $VESK_HOME when set (all kinds share it), else
// $<xdgVariable>/vesk when absolute, else ~/<underHome>/vesk. Read on every
// call, so that tests can point VESK_HOME at a temporary folder; a relative
// VESK_HOME is taken from the current folder when first seen. Not created here.
std::filesystem::path UserRootFolder(const char* xdgVariable, const std::filesystem::path& underHome);
// The root of the user's own files: UserRootFolder for XDG_DATA_HOME and
// .local/share.
std::filesystem::path UserDataFolder();
// A folder under the user's folder ("vennik", "log"), created when missing.
// An empty sub gives the root, also created.
std::filesystem::path UserFolder(const std::filesystem::path& sub = {});

// A file or folder named relative to the shared content ("vennik/vvMain.vennikinfo"):
// the user's copy when there is one, else the shared one (which may not exist).
std::filesystem::path FindUserOrSharedFile(const std::filesystem::path& relative);
// Before a user's first change to a shared file: copies the shared file into
// the user's folder unless the user already has one, and returns the user's
// path (its folder created). Nothing is copied when the shared file is missing.
std::filesystem::path CopyToUserFolder(const std::filesystem::path& relative);

// Tests that drive an installed tree in-process point the program folder at
// <prefix>/bin; an empty path returns to the running program's own folder.
void SetProgramFolderForTests(const std::filesystem::path& folder);

}  // namespace vesk
