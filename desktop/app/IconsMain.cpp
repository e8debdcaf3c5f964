// Writes the programs' icons into an icon theme folder at every size the
// desktops ask for: <folder>/hicolor/<n>x<n>/apps/vesk-<program>.png, and the
// icons of the suite's file types in <folder>/hicolor/<n>x<n>/mimetypes. Run
// by the build, so that the icons are always the ones the programs draw.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "desktop/IconPng.h"
#include "editor/shell/EditorArt.h"
#include "tools/ToolArt.h"

namespace fs = std::filesystem;

namespace {

constexpr std::uint32_t kClear = 0x00000000u;
constexpr std::uint32_t kPaper = 0xFFFFFFFFu;
constexpr std::uint32_t kEdge = 0xFF6E6E6Eu;
constexpr std::uint32_t kFold = 0xFFD8D8D8u;

// A sheet of paper with a folded corner at (left, top), 32 pixels high, the
// editor's picture board on it: a file of the editor.
void DrawPage(vesk::RasterImage& img, int left, int top, int width, int height)
{
    constexpr int fold = 6;
    const auto set = [&](int x, int y, std::uint32_t c) {
        if (x >= 0 && y >= 0 && x < img.width && y < img.height)
            img.pixels[static_cast<size_t>(y * img.width + x)] = c;
    };
    const int right = left + width - 1, bottom = top + height - 1;
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x) {
            const int intoFold = (x - (right - fold)) - (y - top);
            if (intoFold > 0)
                continue;  // cut off by the fold
            const bool edge = x == left || x == right || y == top || y == bottom || intoFold == 0;
            set(x, y, edge ? kEdge : kPaper);
        }
    for (int y = top; y <= top + fold; ++y)
        for (int x = right - fold; x <= right - fold + (y - top); ++x)
            set(x, y, x == right - fold || y == top + fold ? kEdge : kFold);
}

vesk::RasterImage FileIcon(bool library)
{
    vesk::RasterImage img{32, 32, std::vector<std::uint32_t>(32 * 32, kClear)};
    // A library sheet: one of a pile of sheets.
    if (library)
        DrawPage(img, 8, 1, 21, 28);
    DrawPage(img, library ? 4 : 6, library ? 3 : 1, library ? 21 : 21, library ? 28 : 30);
    const vesk::RasterImage board = vesk::desktop::ScaleIcon(editor_art::ProgramIcon(), 14);
    const int bx = library ? 8 : 10, by = library ? 12 : 11;
    for (int y = 0; y < board.height; ++y)
        for (int x = 0; x < board.width; ++x)
            img.pixels[static_cast<size_t>((by + y) * img.width + bx + x)] = board.pixels[static_cast<size_t>(y * board.width + x)];
    return img;
}

bool WriteIcon(const fs::path& folder, const char* context, const std::string& name, const vesk::RasterImage& image)
{
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const std::string sizeName = std::to_string(size) + "x" + std::to_string(size);
        const fs::path dir = folder / "hicolor" / sizeName / context;
        fs::create_directories(dir);
        const fs::path file = dir / (name + ".png");
        // Written under another name first, so that a build stopped halfway
        // leaves no half icon that looks finished.
        const fs::path temp = fs::path(file).concat(".tmp");
        {
            std::ofstream out(temp, std::ios::binary | std::ios::trunc);
            const std::string png = vesk::desktop::EncodePng(vesk::desktop::ScaleIcon(image, size));
            out.write(png.data(), static_cast<std::streamsize>(png.size()));
            if (!out.flush()) {
                std::fprintf(stderr, "%s kan niet worden geschreven\n", temp.c_str());
                return false;
            }
        }
        fs::rename(temp, file);
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "gebruik: %s <map>\n", argv[0]);
        return 2;
    }
    const fs::path folder = argv[1];
    const struct {
        const char* program;
        std::function<vesk::RasterImage()> draw;
    } icons[] = {
        {"VeskColor", editor_art::ProgramIcon},
        {"Parvex", tool_art::ParvexIcon},
        {"Tramlo", tool_art::TramloIcon},
    };
    for (const auto& icon : icons)
        if (!WriteIcon(folder, "apps", std::string("vesk-") + icon.program, icon.draw()))
            return 1;
    // The file types' icons, under the names the desktop derives from the types.
    if (!WriteIcon(folder, "mimetypes", "application-x-vesk-bladen", FileIcon(false)) ||
        !WriteIcon(folder, "mimetypes", "application-x-vesk-bibliotheekblad", FileIcon(true)))
        return 1;
    return 0;
}
