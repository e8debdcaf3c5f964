// The installed suite as a desktop sees it: its menu entries validate and
// name programs and icons that are there, the icons are the programs' own
// pictures at every size, and with the desktop's caches made from the
// installed files alone, every kind of sheet file has the suite's type and
// opens in VeskColor. The tools are those a desktop-less Debian has:
// desktop-file-validate and update-desktop-database, update-mime-database,
// and xdg-mime, which asks File::MimeInfo's mimetype there.

#include "tests/install/InstallFixture.h"

#include <span>
#include <sstream>
#include <utility>

#include "editor/shell/EditorArt.h"
#include "platform/gfx/image/ImageDecoders.h"
#include "tests/install/Shell.h"
#include "tools/ToolArt.h"

using namespace install_test;

namespace {

constexpr const char* kSheets = "application/x-vesk-bladen";
constexpr const char* kLibrary = "application/x-vesk-bibliotheekblad";
constexpr int kIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

// The start of a version-7 sheet file: magic 0x0A79 and the version, little-endian.
const std::string kSheetStart("\x79\x0A\x07\x00\x10\x00\x10\x00", 8);

void WriteFile(const fs::path& p, const std::string& bytes)
{
    std::ofstream out(p, std::ios::binary);
    out << bytes;
}

// The keys of a desktop entry's main group.
std::map<std::string, std::string> EntryKeys(const fs::path& file)
{
    std::map<std::string, std::string> keys;
    std::istringstream in(ReadFile(file));
    std::string line;
    bool main = false;
    while (std::getline(in, line)) {
        if (!line.empty() && line[0] == '[')
            main = line == "[Desktop Entry]";
        else if (const size_t eq = line.find('='); main && eq != std::string::npos)
            keys[line.substr(0, eq)] = line.substr(eq + 1);
    }
    return keys;
}

struct Png {
    int width = 0, height = 0;
    std::vector<std::uint32_t> rgb;  // 0x00RRGGBB, row 0 on top
    std::uint32_t At(int x, int y) const { return rgb[static_cast<size_t>(y * width + x)]; }
};

Png ReadPng(const fs::path& p)
{
    const std::string bytes = ReadFile(p);
    auto dib = vesk::gfx::DecodePng(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
    Png png;
    if (!dib.ok())
        return png;
    png.width = dib->width();
    png.height = dib->height();
    for (int y = 0; y < png.height; ++y)
        for (int x = 0; x < png.width; ++x)
            png.rgb.push_back(dib->alpha(x, y) == 255 ? dib->pixel(x, y) : 0xFF000000u);
    return png;
}

fs::path IconFile(const std::string& name, int size)
{
    const std::string dir = std::to_string(size) + "x" + std::to_string(size);
    return Prefix() / "share" / "icons" / "hicolor" / dir / "apps" / (name + ".png");
}

class DesktopInstallTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(guard.Installed()) << "the fixture test vesk_install_prefix installs " << Prefix(); }

    // A data folder of the test's own with the installed entries and file
    // types, and the caches a desktop makes from them; nothing else in it.
    fs::path MakeDesktopData(const fs::path& root)
    {
        const fs::path share = root / "share";
        fs::create_directories(share / "applications");
        fs::create_directories(share / "mime" / "packages");
        for (const auto& entry : fs::directory_iterator(Prefix() / "share" / "applications"))
            fs::copy_file(entry.path(), share / "applications" / entry.path().filename());
        fs::copy_file(Prefix() / "share" / "mime" / "packages" / "vesk.xml", share / "mime" / "packages" / "vesk.xml");
        fs::permissions(share / "mime" / "packages" / "vesk.xml", fs::perms::owner_write, fs::perm_options::add);
        return share;
    }

    // A command with no desktop around it: the desktop's data only in the
    // given folders, no display, no session.
    std::string Bare(const fs::path& dataDirs, const std::string& command) const
    {
        const fs::path h = scratch.path();
        return "env -i PATH=/usr/bin:/bin HOME=" + Quoted(h) + " XDG_DATA_DIRS=" + Quoted(dataDirs) +
               " XDG_DATA_HOME=" + Quoted(h / "data") + " XDG_CONFIG_HOME=" + Quoted(h / "config") +
               " XDG_CONFIG_DIRS=" + Quoted(h / "xdg") + " " + command;
    }

    PrefixGuard guard;
    vesk::test::ScopedTempDir scratch{"vesk-desktop"};
};

}  // namespace

TEST_F(DesktopInstallTest, MenuEntriesValidateAndNameInstalledProgramsAndIcons)
{
    const struct {
        const char* file;
        const char* name;
        const char* exec;
        const char* types;
    } entries[] = {
        {"vesk-VeskColor.desktop", "VeskColor", "VeskColor %f", "application/x-vesk-bladen;application/x-vesk-bibliotheekblad;"},
        {"vesk-Parvex.desktop", "Parvex", "Parvex", ""},
        {"vesk-Tramlo.desktop", "Tramlo", "Tramlo", ""},
    };
    for (const auto& e : entries) {
        SCOPED_TRACE(e.file);
        const fs::path file = Prefix() / "share" / "applications" / e.file;
        ASSERT_TRUE(fs::is_regular_file(file));
        const CommandResult check = RunCommand("desktop-file-validate " + Quoted(file));
        EXPECT_EQ(check.code, 0) << "desktop-file-validate (scripts/setup.sh installs it): " << check.output;
        EXPECT_EQ(check.output, "") << "no error, warning or hint";

        auto keys = EntryKeys(file);
        EXPECT_EQ(keys["Type"], "Application");
        EXPECT_EQ(keys["Name"], e.name);
        EXPECT_EQ(keys["Exec"], e.exec);
        EXPECT_EQ(keys["TryExec"], e.name);
        EXPECT_EQ(keys["Icon"], std::string("vesk-") + e.name);
        EXPECT_EQ(keys["Categories"], "Education;");
        EXPECT_EQ(keys["MimeType"], e.types);
        EXPECT_FALSE(keys["GenericName"].empty());
        EXPECT_FALSE(keys["Comment"].empty());
        EXPECT_EQ(::access((Prefix() / "bin" / e.name).c_str(), X_OK), 0) << "the program the entry starts";
        for (int size : kIconSizes) {
            const Png icon = ReadPng(IconFile(keys["Icon"], size));
            EXPECT_EQ(icon.width, size) << IconFile(keys["Icon"], size);
            EXPECT_EQ(icon.height, size) << IconFile(keys["Icon"], size);
        }
    }

    // The file types load into a database without a complaint.
    const fs::path share = MakeDesktopData(scratch.path());
    const CommandResult mime = RunCommand(Bare(share, "update-mime-database " + Quoted(share / "mime")));
    EXPECT_EQ(mime.code, 0) << mime.output;
    EXPECT_EQ(mime.output, "");
    const CommandResult lint = RunCommand("xmllint --noout " + Quoted(share / "mime" / "packages" / "vesk.xml"));
    EXPECT_EQ(lint.code, 0) << lint.output;
    // Both types are in the database, with a Dutch comment each.
    for (const char* type : {kSheets, kLibrary}) {
        const std::string text = ReadFile(share / "mime" / (std::string(type) + ".xml"));
        EXPECT_NE(text.find("<comment xml:lang=\"nl\">Vesk "), std::string::npos) << type << ":\n" << text;
    }
}

TEST_F(DesktopInstallTest, IconsAreTheProgramsOwnPicturesAtEverySize)
{
    // At their drawn size the icons are the programs' window icons, pixel for pixel.
    const struct {
        const char* icon;
        vesk::RasterImage drawn;
    } programs[] = {
        {"vesk-VeskColor", editor_art::ProgramIcon()},
        {"vesk-Parvex", tool_art::ParvexIcon()},
        {"vesk-Tramlo", tool_art::TramloIcon()},
    };
    for (const auto& p : programs) {
        const Png icon = ReadPng(IconFile(p.icon, 32));
        ASSERT_EQ(icon.width, 32) << p.icon;
        std::vector<std::uint32_t> drawn;
        for (std::uint32_t px : p.drawn.pixels)
            drawn.push_back(px & 0xFFFFFF);
        EXPECT_TRUE(icon.rgb == drawn) << p.icon;
    }
    // Each program has a picture of its own.
    EXPECT_NE(ReadPng(IconFile("vesk-VeskColor", 32)).rgb, ReadPng(IconFile("vesk-Parvex", 32)).rgb);
    EXPECT_NE(ReadPng(IconFile("vesk-VeskColor", 32)).rgb, ReadPng(IconFile("vesk-Tramlo", 32)).rgb);
    EXPECT_NE(ReadPng(IconFile("vesk-Parvex", 32)).rgb, ReadPng(IconFile("vesk-Tramlo", 32)).rgb);

    // Scaled, the same picture: the dark blue ground, VeskColor's yellow
    // first cell and red last cell, Parvex's white page, Tramlo's grey case.
    const struct {
        const char* icon;
        int size, x, y;
        std::uint32_t rgb;
    } samples[] = {
        {"vesk-VeskColor", 16, 0, 0, 0x183C82},   {"vesk-VeskColor", 16, 2, 2, 0xFFD63C},
        {"vesk-VeskColor", 256, 0, 0, 0x183C82},  {"vesk-VeskColor", 256, 40, 40, 0xFFD63C},
        {"vesk-VeskColor", 256, 200, 200, 0xDC3250}, {"vesk-VeskColor", 64, 10, 10, 0xFFD63C},
        {"vesk-Parvex", 256, 40, 32, 0xFFFFFF},   {"vesk-Parvex", 128, 0, 0, 0x183C82},
        {"vesk-Tramlo", 256, 116, 36, 0xC8C8CD},  {"vesk-Tramlo", 48, 0, 0, 0x183C82},
    };
    for (const auto& s : samples) {
        const Png icon = ReadPng(IconFile(s.icon, s.size));
        ASSERT_EQ(icon.width, s.size) << s.icon;
        EXPECT_EQ(icon.At(s.x, s.y), s.rgb) << s.icon << " " << s.size << " at " << s.x << "," << s.y;
    }
}

TEST_F(DesktopInstallTest, SheetFilesOfEveryKindHaveTheSuitesTypeAndOpenInVeskColor)
{
    const fs::path share = MakeDesktopData(scratch.path());
    CommandResult made = RunCommand(Bare(share, "update-mime-database " + Quoted(share / "mime")));
    ASSERT_EQ(made.code, 0) << made.output;
    made = RunCommand(Bare(share, "update-desktop-database " + Quoted(share / "applications")));
    ASSERT_EQ(made.code, 0) << "update-desktop-database (scripts/setup.sh installs it): " << made.output;

    const std::string text = "geen blad\n";
    const struct {
        const char* name;
        const std::string& content;
        const char* type;
    } files[] = {
        {"voorbeeld.K01", kSheetStart, kSheets},
        {"voorbeeld.k01", kSheetStart, kSheets},
        {"VOORBEELD.K120", kSheetStart, kSheets},
        {"voorbeeld.k120", kSheetStart, kSheets},
        {"Mijn Bladen.K25", kSheetStart, kSheets},
        // A black-and-white set of the old format: sheets 1, 10 and 20.
        {"ZWARTWIT.ZV1", kSheetStart, kSheets},
        {"zwartwit.zva", kSheetStart, kSheets},
        {"zwartwit.ZVK", kSheetStart, kSheets},
        // ".zvl" would be the 21st old sheet; it is the library sheet's name.
        {"dieren.zvl", kSheetStart, kLibrary},
        {"DIEREN.ZVL", kSheetStart, kLibrary},
        // No set holds a 121st sheet, nor an old one past the 21st.
        {"teveel.K121", text, "text/plain"},
        {"teveel.ZVM", text, "text/plain"},
        {"brief.txt", text, "text/plain"},
        // A sheet file without its name is still known by its start.
        {"blad", kSheetStart, kSheets},
    };
    const fs::path folder = scratch.path() / "bestanden";
    fs::create_directories(folder);
    for (const auto& f : files) {
        WriteFile(folder / f.name, f.content);
        const CommandResult type = RunCommand(Bare(share, "xdg-mime query filetype " + Quoted(folder / f.name)));
        EXPECT_EQ(type.code, 0) << f.name << ": xdg-mime (scripts/setup.sh installs it): " << type.output;
        EXPECT_EQ(Trimmed(type.output), f.type) << f.name;
    }
    for (const char* type : {kSheets, kLibrary}) {
        const CommandResult app = RunCommand(Bare(share, std::string("xdg-mime query default ") + type));
        EXPECT_EQ(Trimmed(app.output), "vesk-VeskColor.desktop") << type;
    }
}

TEST_F(DesktopInstallTest, BesideTheSystemsTypesEverySheetNameKeepsTheSuitesType)
{
    // The system's own types and the suite's in one database, as on a
    // desktop: no other type takes a sheet file's name (".k25" is also a
    // camera's raw image).
    const fs::path share = MakeDesktopData(scratch.path());
    const fs::path system = "/usr/share/mime/packages/freedesktop.org.xml";
    ASSERT_TRUE(fs::exists(system)) << "shared-mime-info (scripts/setup.sh installs it)";
    fs::copy_file(system, share / "mime" / "packages" / "freedesktop.org.xml");
    const CommandResult made = RunCommand(Bare(share, "update-mime-database " + Quoted(share / "mime")));
    ASSERT_EQ(made.code, 0) << made.output;

    // Every name a set's sheet can have, upper-case as the editor writes them;
    // contents that no magic knows, so that the names alone decide.
    std::vector<std::pair<std::string, std::string>> expected;
    for (int n = 1; n <= 120; ++n)
        expected.emplace_back((n < 10 ? "SET.K0" : "SET.K") + std::to_string(n), kSheets);
    for (const char c : std::string("123456789ABCDEFGHIJK"))
        expected.emplace_back(std::string("OUD.ZV") + c, kSheets);
    expected.emplace_back("BIBLIOTHEEK.ZVL", kLibrary);

    const fs::path folder = scratch.path() / "bestanden";
    fs::create_directories(folder);
    std::string command = "mimetype --brief";
    for (const auto& [name, type] : expected) {
        WriteFile(folder / name, std::string(16, '\0'));
        command += " " + Quoted(folder / name);
    }
    const CommandResult types = RunCommand(Bare(share, command));
    ASSERT_EQ(types.code, 0) << "mimetype (scripts/setup.sh installs it): " << types.output;
    std::istringstream lines(types.output);
    for (const auto& [name, type] : expected) {
        std::string line;
        ASSERT_TRUE(std::getline(lines, line)) << types.output;
        EXPECT_EQ(line, type) << name;
    }
}

// The commands above take their paths from TMPDIR, which is the user's: a
// folder whose name holds a quote, a space, a dollar or a backquote reaches
// the command as the one path it is.
TEST(DesktopInstallShellTest, APathReachesTheCommandAsOneWordWhateverItHolds)
{
    const vesk::test::ScopedTempDir odd{"vesk-it's a \"map\" $(echo x) `echo y` \\ ;"};
    for (const fs::path& p : {odd.path(), odd.path() / "Mijn Bladen.K01", odd.path() / "'"}) {
        const CommandResult echoed = RunCommand("printf '%s|' " + Quoted(p));
        EXPECT_EQ(echoed.code, 0) << echoed.output;
        EXPECT_EQ(echoed.output, p.string() + "|");
    }
}

// Each program has its manual page where man looks for it, and it renders
// without a warning.
TEST_F(DesktopInstallTest, EveryProgramHasAManualPageThatRendersCleanly)
{
    for (const std::string program : {"VeskColor", "Parvex", "Tramlo"}) {
        const fs::path page = Prefix() / "share" / "man" / "man1" / (program + ".1.gz");
        ASSERT_TRUE(fs::is_regular_file(page)) << page;
        EXPECT_EQ(ManualPageProblems(page, program), "") << page;
    }
}
