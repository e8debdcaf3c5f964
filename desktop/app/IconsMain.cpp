// Writes the programs' icons into an icon theme folder at every size the
// desktops ask for: <folder>/hicolor/<n>x<n>/apps/vesk-<program>.png. Run by
// the build, so that the icons are always the ones the programs draw.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "desktop/IconPng.h"
#include "editor/shell/EditorArt.h"
#include "tools/ToolArt.h"

namespace fs = std::filesystem;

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
    for (const auto& icon : icons) {
        const vesk::RasterImage image = icon.draw();
        for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
            const std::string sizeName = std::to_string(size) + "x" + std::to_string(size);
            const fs::path dir = folder / "hicolor" / sizeName / "apps";
            fs::create_directories(dir);
            const fs::path file = dir / (std::string("vesk-") + icon.program + ".png");
            // Written under another name first, so that a build stopped halfway
            // leaves no half icon that looks finished.
            const fs::path temp = fs::path(file).concat(".tmp");
            {
                std::ofstream out(temp, std::ios::binary | std::ios::trunc);
                const std::string png = vesk::desktop::EncodePng(vesk::desktop::ScaleIcon(image, size));
                out.write(png.data(), static_cast<std::streamsize>(png.size()));
                if (!out.flush()) {
                    std::fprintf(stderr, "%s kan niet worden geschreven\n", temp.c_str());
                    return 1;
                }
            }
            fs::rename(temp, file);
        }
    }
    return 0;
}
