// The Debian package of the suite, made by cpack from this build tree into a
// temporary folder once for all cases: its name, control fields and file
// list; what it carries is valid and in place; extracted with dpkg-deb, the
// editor starts from it on the sample set.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "platform/settings/Profile.h"
#include "testing/ScopedTempDir.h"
#include "testing/TempSettingsHome.h"
#include "tests/install/Shell.h"

namespace fs = std::filesystem;
using namespace install_test;

namespace {

// The suite's static members are filled once: cpack writes the archive, its output is kept for
// failure messages, and the files are unpacked in a subfolder of the same temporary folder. SetUp
// then ends a case at once when no archive exists. Two cases question the archive itself through
// dpkg-deb; the other two read the unpacked tree, and the last runs a program from it in a child
// process. Paths reach the shell through Quoted, and answers come back as text with standard error
// mixed in, so a failed tool shows up in the compared output.
std::string Architecture() { return Trimmed(RunCommand("dpkg --print-architecture").output); }

class PackageTest : public ::testing::Test {
protected:
    // No assertion is made here: the outcome stays in deb_ and log_, and SetUp turns a missing
    // archive into a failure of each case, with the cpack output beside it.
    static void SetUpTestSuite()
    {
        folder_ = std::make_unique<vesk::test::ScopedTempDir>("vesk-pakket");
        const CommandResult made = RunCommand(Quoted(VESK_CPACK) + " -G DEB --config " +
                                              Quoted(fs::path(VESK_BUILD_DIR) / "CPackConfig.cmake") + " -B " +
                                              Quoted(folder_->path()));
        log_ = made.output;
        // The name is part of what is tested: version 1.2.3 on amd64 must give
        // vesk_1.2.3_amd64.deb, and an archive under another name counts as not made.
        deb_ = folder_->path() / ("vesk_" + std::string(VESK_VERSION) + "_" + Architecture() + ".deb");
        if (made.code == 0 && fs::exists(deb_)) {
            // Option -x unpacks the files only, without installing anything or touching the dpkg
            // database, so the cases need no root rights.
            fs::create_directories(Root());
            RunCommand("dpkg-deb -x " + Quoted(deb_) + " " + Quoted(Root()));
        }
    }
    static void TearDownTestSuite() { folder_.reset(); }

    // A fatal failure in SetUp makes the framework skip the case's body, so the bodies may take
    // the archive for granted.
    void SetUp() override { ASSERT_TRUE(fs::exists(deb_)) << deb_ << " not made:\n" << log_; }

    // Valid only between SetUpTestSuite and TearDownTestSuite, since it goes through folder_.
    static fs::path Root() { return folder_->path() / "uitgepakt"; }
    // With a field name dpkg-deb prints the bare value, and trimming the line end lets callers
    // compare it exactly. The name goes to the shell unquoted, so pass plain field names only.
    static std::string Field(const char* name)
    {
        return Trimmed(RunCommand("dpkg-deb -f " + Quoted(deb_) + " " + name).output);
    }

    // Static because the framework makes a new fixture object for each case, while the archive has
    // to outlive them all.
    static inline std::unique_ptr<vesk::test::ScopedTempDir> folder_;
    static inline fs::path deb_;
    static inline std::string log_;
};

}  // namespace

TEST_F(PackageTest, ControlFieldsNameTheSuiteAndTheLibrariesItLinks)
{
    EXPECT_EQ(Field("Package"), "vesk");
    EXPECT_EQ(Field("Version"), VESK_VERSION);
    EXPECT_EQ(Field("Architecture"), Architecture());
    // Computed from the programs' and libraries' links, so the toolkit, the
    // C++ run time and the device and print libraries are all there.
    const std::string depends = Field("Depends");
    // A substring search, so that version bounds do not matter: "libc6" is found in "libc6 (>=
    // 2.34)".
    for (const char* library : {"libc6", "libstdc++6", "libqt6widgets6", "libqt6gui6", "libusb-0.1-4", "libcups2",
                                "libasound2", "libpng16-16", "zlib1g"})
        EXPECT_NE(depends.find(library), std::string::npos) << library << " in " << depends;
    // The packages whose triggers refresh the menu, file types and icons.
    const std::string recommends = Field("Recommends");
    for (const char* refresher : {"desktop-file-utils", "shared-mime-info", "hicolor-icon-theme"})
        EXPECT_NE(recommends.find(refresher), std::string::npos) << refresher << " in " << recommends;
    // Those triggers do all the upkeep: no maintainer script, so that a
    // removed package leaves not even dpkg's note of its scripts behind.
    const vesk::test::ScopedTempDir control{"vesk-pakket-control"};
    const CommandResult opened = RunCommand("dpkg-deb -e " + Quoted(deb_) + " " + Quoted(control.path() / "DEBIAN"));
    ASSERT_EQ(opened.code, 0) << opened.output;
    std::vector<std::string> parts;
    for (const auto& entry : fs::directory_iterator(control.path() / "DEBIAN"))
        parts.push_back(entry.path().filename().string());
    // A directory is listed in no fixed order, so the names are sorted before the exact
    // comparison; a postinst, for one, would make a third entry and fail it.
    std::sort(parts.begin(), parts.end());
    EXPECT_EQ(parts, (std::vector<std::string>{"control", "md5sums"}));
}

TEST_F(PackageTest, FilesLieUnderUsrWithThePrivateLibrariesInTheirOwnFolder)
{
    std::vector<std::string> files;
    // A listing line ends in something like " ./usr/bin/Parvex". The match is at the space, and
    // skipping two characters drops the space and the dot, leaving "/usr/bin/Parvex". Folders are
    // listed too and keep their closing slash.
    std::istringstream list(RunCommand("dpkg-deb -c " + Quoted(deb_)).output);
    for (std::string line; std::getline(list, line);)
        if (const size_t at = line.find(" ./"); at != std::string::npos)
            files.push_back(line.substr(at + 2));
    auto has = [&](const std::string& f) { return std::find(files.begin(), files.end(), f) != files.end(); };
    // The literals are joined at compile time, so the macro must be a string literal; "lib/vesk"
    // gives "/usr/lib/vesk/".
    const std::string libs = "/usr/" VESK_PRIVATE_LIBDIR "/";
    // Searching backwards from position 0 can match only at the start, so this is a prefix test;
    // the loop below uses the same form.
    EXPECT_EQ(libs.rfind("/usr/lib/", 0), 0u);
    EXPECT_EQ(libs.substr(libs.size() - 6), "/vesk/") << "a folder of the suite's own";
    for (const std::string lib : {"libGlarvin32.so", "libquillet32.so", "libLinkor.so", "libveskbase.so"})
        EXPECT_TRUE(has(libs + lib)) << libs + lib;
    for (const char* f : {"/usr/bin/VeskColor", "/usr/bin/Parvex", "/usr/bin/Tramlo",
                          "/usr/share/applications/vesk-VeskColor.desktop", "/usr/share/applications/vesk-Parvex.desktop",
                          "/usr/share/applications/vesk-Tramlo.desktop", "/usr/share/mime/packages/vesk.xml",
                          "/usr/share/icons/hicolor/16x16/apps/vesk-VeskColor.png",
                          "/usr/share/icons/hicolor/256x256/apps/vesk-Tramlo.png", "/usr/share/doc/vesk/copyright",
                          "/usr/share/doc/vesk/changelog.gz", "/usr/share/vesk/voorbeeld/voorbeeld.K01",
                          "/usr/share/man/man1/VeskColor.1.gz", "/usr/share/man/man1/Parvex.1.gz",
                          "/usr/share/man/man1/Tramlo.1.gz"})
        EXPECT_TRUE(has(f)) << f;
    for (const std::string& f : files) {
        EXPECT_EQ(f.rfind("/usr/", 0), 0u) << f << " outside /usr";
        // No library loose among the system's, and no cache a trigger makes.
        if (f.find(".so") != std::string::npos) {
            EXPECT_EQ(f.rfind(libs, 0), 0u) << f;
        }
        EXPECT_EQ(f.find("mimeinfo.cache"), std::string::npos) << f;
        EXPECT_EQ(f.find("icon-theme.cache"), std::string::npos) << f;
        // Below the mime folder only packages/ may be filled: /usr/share/mime/mime.cache fails,
        // while the listed folder entry /usr/share/mime/ itself passes.
        EXPECT_FALSE(f.rfind("/usr/share/mime/", 0) == 0 && f.rfind("/usr/share/mime/packages/", 0) != 0 &&
                     f != "/usr/share/mime/")
            << f;
    }
}

TEST_F(PackageTest, WhatItCarriesIsValidAndFindsItsLibraries)
{
    for (const char* entry : {"vesk-VeskColor.desktop", "vesk-Parvex.desktop", "vesk-Tramlo.desktop"}) {
        const CommandResult check = RunCommand("desktop-file-validate " + Quoted(Root() / "usr/share/applications" / entry));
        EXPECT_EQ(check.code, 0) << entry << ": " << check.output;
        // The validator exits with 0 when it has only warnings, so its silence is asked for too.
        EXPECT_EQ(check.output, "") << entry;
    }
    const CommandResult xml = RunCommand("xmllint --noout " + Quoted(Root() / "usr/share/mime/packages/vesk.xml"));
    EXPECT_EQ(xml.code, 0) << xml.output;
    const CommandResult changelog = RunCommand("gzip -dc " + Quoted(Root() / "usr/share/doc/vesk/changelog.gz"));
    EXPECT_EQ(changelog.output.rfind("vesk (" + std::string(VESK_VERSION) + ") ", 0), 0u) << changelog.output;
    for (const std::string program : {"VeskColor", "Parvex", "Tramlo"}) {
        const fs::path page = Root() / "usr/share/man/man1" / (program + ".1.gz");
        EXPECT_EQ(ManualPageProblems(page, program), "") << page;
    }

    // Programs look in the suite's library folder from their bin, libraries
    // beside themselves; no path of the build machine, and no symbols left in.
    const std::string fromBin = "[$ORIGIN/../" VESK_PRIVATE_LIBDIR "]";
    const struct {
        std::string file;
        std::string runpath;
    } elves[] = {
        {"usr/bin/VeskColor", fromBin},
        {"usr/bin/Parvex", fromBin},
        {"usr/bin/Tramlo", fromBin},
        {"usr/" VESK_PRIVATE_LIBDIR "/libGlarvin32.so", "[$ORIGIN]"},
        {"usr/" VESK_PRIVATE_LIBDIR "/libLinkor.so", "[$ORIGIN]"},
    };
    for (const auto& e : elves) {
        const std::string dynamic = RunCommand("readelf -d " + Quoted(Root() / e.file)).output;
        // An older style rpath entry is printed as "rpath:" and does not satisfy this. The match
        // also shows that readelf could read the file, which the two absence checks below cannot
        // show.
        EXPECT_NE(dynamic.find("runpath: " + e.runpath), std::string::npos) << e.file << ":\n" << dynamic;
        const std::string sections = RunCommand("readelf -S -W " + Quoted(Root() / e.file)).output;
        EXPECT_EQ(sections.find(".debug_"), std::string::npos) << e.file << " not stripped";
        EXPECT_EQ(sections.find(".symtab"), std::string::npos) << e.file << " not stripped";
    }
}

TEST_F(PackageTest, TheEditorStartsFromTheExtractedPackageOnTheSampleSet)
{
    // Must exist before the fork: the child writes its settings and the loop below reads them
    // through Profile, so both need the same home.
    vesk::sim::TempSettingsHome home;
    const vesk::test::ScopedTempDir work{"vesk-pakket-werk"};
    const fs::path program = Root() / "usr/bin/VeskColor";
    const fs::path sheet = Root() / "usr/share/vesk/voorbeeld/voorbeeld.K02";
    ASSERT_TRUE(fs::exists(sheet));
    const std::string log = (home.path() / "VeskColor.log").string();
    const pid_t child = ::fork();
    if (child == 0) {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        ::setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
        // Runs in the child only. It leaves through _exit so that the test program's exit handlers
        // and buffered output are not run a second time; 127 is reached only when execl fails.
        if (::chdir(work.path().c_str()) != 0 || !std::freopen(log.c_str(), "w", stderr))
            ::_exit(126);
        ::execl(program.c_str(), program.c_str(), sheet.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ASSERT_GT(child, 0);
    // The opened set goes to the top of the recent files, written at once.
    const std::string expected = (Root() / "usr/share/vesk/voorbeeld/voorbeeld").string();
    std::string opened;
    int status = 0;
    bool running = true;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(180);
    // With WNOHANG, waitpid gives 0 while the child lives and its id once it has ended. At the
    // deadline the second operand is not evaluated, so running keeps its last value and the child
    // is still killed below.
    while (std::chrono::steady_clock::now() < deadline && (running = ::waitpid(child, &status, WNOHANG) == 0)) {
        opened = vesk::Profile::Editor().GetProfileString("Recent File List", "File1", "").str();
        if (opened == expected)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    // Not fatal, so that the clean-up below is reached whatever the outcome.
    EXPECT_TRUE(running) << "the editor ended; see " << log;
    EXPECT_EQ(opened, expected) << "see " << log;
    // A child already reaped in the loop must not be signalled, as its id may be in use again. The
    // blocking wait makes sure the editor has gone before its temporary folders are destroyed.
    if (running) {
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
    }
}
