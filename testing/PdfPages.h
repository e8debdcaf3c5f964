#pragma once
// A printed PDF file read back as a person would look at it: its number of
// pages (pdfinfo) and each page as a picture at the print resolution, 150
// dots per inch (pdftoppm). Both tools are Debian's poppler-utils.

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace vesk::test {

struct Rgb {
    int r = 0, g = 0, b = 0;
};

// Within the few steps that anti-aliased edges and colour conversion move a colour.
inline bool Near(Rgb a, Rgb b) { return std::abs(a.r - b.r) < 8 && std::abs(a.g - b.g) < 8 && std::abs(a.b - b.b) < 8; }

// One page: rows of red, green and blue bytes from the top left corner.
struct PdfPicture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgb;

    bool IsNull() const { return width <= 0 || height <= 0; }
    // Black outside the page.
    Rgb Pixel(int x, int y) const
    {
        if (x < 0 || y < 0 || x >= width || y >= height)
            return {};
        const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 3;
        return {rgb[at], rgb[at + 1], rgb[at + 2]};
    }
};

// What the command wrote to its standard output.
inline std::string ShellOutput(const std::string& cmd)
{
    std::string out;
    if (FILE* p = popen(cmd.c_str(), "r")) {
        std::array<char, 256> buf{};
        while (fgets(buf.data(), static_cast<int>(buf.size()), p))
            out += buf.data();
        pclose(p);
    }
    return out;
}

inline bool PdfToolsInstalled() { return ShellOutput("which pdftoppm pdfinfo | wc -l") == "2\n"; }

// -1 when the file is no PDF document.
inline int PdfPageCount(const std::filesystem::path& pdf)
{
    const std::string info = ShellOutput("pdfinfo '" + pdf.string() + "' 2>/dev/null");
    const auto at = info.find("Pages:");
    return at == std::string::npos ? -1 : std::stoi(info.substr(at + 6));
}

// Page `page` (from 1), written beside the file as pagina-<page>.ppm; a null
// picture when there is no such page.
inline PdfPicture PdfPage(const std::filesystem::path& pdf, int page)
{
    const std::filesystem::path ppm = pdf.parent_path() / ("pagina-" + std::to_string(page));
    std::filesystem::path file = ppm;
    file += ".ppm";
    std::filesystem::remove(file);
    (void)ShellOutput("pdftoppm -r 150 -singlefile -f " + std::to_string(page) + " -l " + std::to_string(page) + " '" +
                      pdf.string() + "' '" + ppm.string() + "'");
    std::ifstream in(file, std::ios::binary);
    std::string magic;
    int width = 0, height = 0, maxValue = 0;
    in >> magic >> width >> height >> maxValue;
    in.get();  // the one blank before the pixels
    PdfPicture picture;
    if (!in || magic != "P6" || maxValue != 255 || width <= 0 || height <= 0 || width > 20000 || height > 20000)
        return picture;
    picture.rgb.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3);
    if (!in.read(reinterpret_cast<char*>(picture.rgb.data()), static_cast<std::streamsize>(picture.rgb.size())))
        return {};
    picture.width = width;
    picture.height = height;
    return picture;
}

}  // namespace vesk::test
