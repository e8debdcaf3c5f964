// Writes the sample symbol databases of every kind this library reads: a
// names vocabulary, a picture database, a small picture-symbol set, metafile
// picture symbols, texts, Flemish names, a sound database of generated tones
// and a dialect file, with the Glarvin.ini that lists the first four kinds.
// Pointing the library's base folder (registry value BasePath of
// SOFTWARE\Tolvanic\Glarvin) at the folder makes them the installed databases.

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/MessageBox.h"
#include "platform/base/Paths.h"
#include "platform/gfx/Brush.h"
#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/Pen.h"
#include "platform/gfx/image/Dib.h"
#include "platform/gfx/metafile/EmfRecorder.h"
#include "samples/symboldb-kinds/PcsWriter.h"
#include "symboldb/framework/CompressedDB.h"
#include "symboldb/framework/DwFileIO.h"

using namespace vesk;
namespace fs = std::filesystem;

namespace {

bool writeText(const fs::path& p, const std::string& text)
{
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << text;
    return static_cast<bool>(out);
}

std::string bmpFile(const gfx::Dib& d)
{
    const auto packed = d.toPacked();
    std::string f = "BM";
    samples::pcsPutU32(f, static_cast<std::uint32_t>(14 + packed.size()));
    samples::pcsPutU32(f, 0);
    samples::pcsPutU32(f, 54);
    return f + std::string(packed.begin(), packed.end());
}

// A coloured disc with a dark rim on white; 24 or 8 bits. The rim keeps it
// visible where the editor draws symbols in black and white.
gfx::Dib disc(int size, std::uint32_t colour, int bits = 24)
{
    constexpr std::uint32_t kRim = 0x202020;
    auto d = gfx::Dib::create(size, size, bits).value();
    if (bits == 8) {
        d.palette()[0] = gfx::RgbQuad::fromRgb(0xFFFFFF);
        d.palette()[1] = gfx::RgbQuad::fromRgb(colour);
        d.palette()[2] = gfx::RgbQuad::fromRgb(kRim);
    }
    const double r = size / 2.0 - 1;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const double distance = std::hypot(x + 0.5 - size / 2.0, y + 0.5 - size / 2.0);
            const int part = distance > r ? 0 : distance > r - 2 ? 2 : 1;
            const std::uint32_t rgb[] = {0xFFFFFF, colour, kRim};
            d.setPixel(x, y, bits == 8 ? static_cast<std::uint32_t>(part) : rgb[part]);
        }
    return d;
}

// A house: a red roof over a brown wall with a door.
gfx::Dib house()
{
    auto d = gfx::Dib::create(48, 48, 24).value();
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 48; ++x) {
            std::uint32_t c = 0xFFFFFF;
            if (y < 20 && std::abs(x - 24) <= y + 4)
                c = 0xC02020;
            else if (y >= 20 && x >= 8 && x < 40)
                c = (x >= 20 && x < 28 && y >= 32) ? 0x402000 : 0xA06030;
            d.setPixel(x, y, c);
        }
    return d;
}

// A loaf in black and white, 1 bit.
gfx::Dib loaf()
{
    auto d = gfx::Dib::create(32, 16, 1).value();
    d.palette()[0] = gfx::RgbQuad::fromRgb(0xFFFFFF);
    d.palette()[1] = gfx::RgbQuad::fromRgb(0x000000);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 32; ++x) {
            const bool edge = y == 2 || y == 15 || x == 1 || x == 30 || (y > 2 && (x == 10 || x == 20) && y < 8);
            d.setPixel(x, y, edge ? 1u : 0u);
        }
    return d;
}

// A walking figure: head and strokes in blue, 24 bits.
gfx::Dib walker()
{
    auto d = gfx::Dib::create(24, 48, 24).value();
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 24; ++x) {
            const bool head = std::hypot(x - 12.0, y - 6.0) < 5;
            const bool body = x >= 11 && x <= 12 && y >= 11 && y < 30;
            const bool legs = y >= 30 && (std::abs((x - 12) - (y - 30) / 2) < 1 || std::abs((x - 12) + (y - 30) / 2) < 1);
            d.setPixel(x, y, head || body || legs ? 0x2040C0 : 0xFFFFFF);
        }
    return d;
}

// A tree as an enhanced metafile: a green crown over a brown trunk.
std::string treeMetafile()
{
    gfx::EmfRecorder rec(60, 90, "boom");
    {
        gfx::DeviceContext dc(rec);
        dc.SelectObject(gfx::CreatePen(gfx::PS_SOLID, 1, gfx::RGB(60, 40, 20)));
        dc.SelectObject(gfx::CreateSolidBrush(gfx::RGB(120, 70, 30)));
        dc.Rectangle(25, 50, 35, 90);
        dc.SelectObject(gfx::CreatePen(gfx::PS_SOLID, 1, gfx::RGB(0, 100, 0)));
        dc.SelectObject(gfx::CreateSolidBrush(gfx::RGB(40, 160, 40)));
        dc.Ellipse(0, 0, 60, 60);
    }
    const auto b = rec.bytes();
    return std::string(b.begin(), b.end());
}

// A sun as an enhanced metafile: a yellow disc with red rays.
std::string sunMetafile()
{
    gfx::EmfRecorder rec(80, 80, "zon");
    {
        gfx::DeviceContext dc(rec);
        dc.SelectObject(gfx::CreatePen(gfx::PS_SOLID, 3, gfx::RGB(220, 40, 20)));
        auto at = [](double radius, double angle) {
            return std::make_pair(40 + static_cast<int>(std::lround(radius * std::cos(angle))),
                                  40 + static_cast<int>(std::lround(radius * std::sin(angle))));
        };
        for (int i = 0; i < 8; ++i) {
            const auto [x0, y0] = at(24, i * M_PI / 4);
            const auto [x1, y1] = at(38, i * M_PI / 4);
            dc.MoveTo(x0, y0);
            dc.LineTo(x1, y1);
        }
        dc.SelectObject(gfx::CreatePen(gfx::PS_SOLID, 1, gfx::RGB(200, 140, 0)));
        dc.SelectObject(gfx::CreateSolidBrush(gfx::RGB(250, 210, 0)));
        dc.Ellipse(20, 20, 60, 60);
    }
    const auto b = rec.bytes();
    return std::string(b.begin(), b.end());
}

// A ball as an enhanced metafile: a blue disc with a white band.
std::string ballMetafile()
{
    gfx::EmfRecorder rec(64, 64, "bal");
    {
        gfx::DeviceContext dc(rec);
        dc.SelectObject(gfx::CreatePen(gfx::PS_SOLID, 2, gfx::RGB(0, 0, 80)));
        dc.SelectObject(gfx::CreateSolidBrush(gfx::RGB(30, 80, 220)));
        dc.Ellipse(2, 2, 62, 62);
        dc.SelectObject(gfx::CreateSolidBrush(gfx::RGB(250, 250, 250)));
        dc.Rectangle(4, 26, 60, 38);
    }
    const auto b = rec.bytes();
    return std::string(b.begin(), b.end());
}

// A tone of the given frequencies one after another, 8-bit mono at 8000 Hz.
std::string tone(std::initializer_list<std::pair<double, double>> parts)
{
    std::string samples;
    for (const auto& [frequency, seconds] : parts) {
        const int n = static_cast<int>(8000 * seconds);
        for (int i = 0; i < n; ++i) {
            // Short fades at both ends keep the tone from clicking.
            const double fade = std::min({1.0, i / 200.0, (n - i) / 200.0});
            samples += static_cast<char>(128 + static_cast<int>(90 * fade * std::sin(2 * M_PI * frequency * i / 8000)));
        }
    }
    std::string body = "WAVEfmt ";
    samples::pcsPutU32(body, 16);
    body += std::string("\x01\x00\x01\x00", 4);
    samples::pcsPutU32(body, 8000);
    samples::pcsPutU32(body, 8000);
    body += std::string("\x01\x00\x08\x00", 4);
    body += "data";
    samples::pcsPutU32(body, static_cast<std::uint32_t>(samples.size()));
    body += samples;
    std::string wave = "RIFF";
    samples::pcsPutU32(wave, static_cast<std::uint32_t>(body.size()));
    return wave + body;
}

// A compressed container with one item per code.
bool writeContainer(const fs::path& folder, const char* name, const std::vector<std::pair<int, std::string>>& items)
{
    fs::remove(folder / name);
    glarvin::TDwFileIO owner;
    owner.SetNoWarnings(true);
    owner.SetFileName(ToStoredPath(folder / name));
    glarvin::TCompressedDB store(owner);
    owner.SetModified(true);
    if (!store.Save())
        return false;
    const fs::path scratch = folder / "item.tmp";
    for (const auto& [cc, bytes] : items) {
        if (!writeText(scratch, bytes))
            return false;
        int syn = -1;
        if (store.Insert(ToStoredPath(scratch), cc, syn) < 0)
            return false;
    }
    fs::remove(scratch);
    const bool saved = store.Save();
    owner.Unlock();
    return saved;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "Gebruik: %s MAP\n", argv[0]);
        return 2;
    }
    // Nobody answers questions at build time.
    ScriptedMessageBoxes boxes;
    const fs::path folder = argv[1];
    std::error_code ec;
    fs::create_directories(folder / "pcs", ec);

    bool ok = writeText(folder / "Namen.txt",
                        "; Voorbeeldnamen\r\n"
                        "1001\tzon\r\n1002\thuis, woning\r\n1003\tboom\r\n1004\tbal\r\n"
                        "1\tappel\r\n24\tbrood\r\n107\tlopen\r\n"
                        "3001\thoge toon\r\n3002\tlage toon\r\n3003\tdeurbel\r\n");
    ok = ok && writeText(folder / "Dialect.dat",
                         "; Vlaams\r\n"
                         "0\t1004\t0\tbol\r\n"  // another word for the ball
                         "0\t1002\t2\r\n");     // "woning" is not said
    ok = ok && writeContainer(folder, "Plaatjes.dat",
                              {{1001, bmpFile(disc(40, 0xF0C000))},
                               {1002, bmpFile(house())},
                               {1003, treeMetafile()},
                               {1004, bmpFile(disc(32, 0xD02020))}});
    // Picture symbols: metafiles, which the picture-symbol kind turns black and white record by record.
    ok = ok && writeContainer(folder, "Pictosymbolen.dat",
                              {{1001, sunMetafile()}, {1003, treeMetafile()}, {1004, ballMetafile()}});
    // Sentences for some concepts; the parts between commas are the concept's synonyms.
    ok = ok && writeText(folder / "Teksten.txt",
                         "1\tmag ik een appel, een appel graag\r\n"
                         "18\tik heb dorst, mag ik water\r\n"
                         "24\tik heb honger\r\n"
                         "1002\tik wil naar huis\r\n"
                         "1011\tdag allemaal, hallo\r\n");
    // Names as they are said in Flanders, numbered by synonym.
    ok = ok && writeText(folder / "Vlaams.txt",
                         "; Vlaamse namen\r\n"
                         "1004\t1\tbol\r\n"
                         "1002\t1\thuis\r\n"
                         "1002\t2\tthuis\r\n"
                         "13\t1\tpatat\r\n"
                         "23\t1\tlimo\r\n"
                         "1011\t1\tdag\r\n");
    ok = ok && writeContainer(folder, "Geluiden.dat",
                              {{3001, tone({{880, 0.3}})}, {3002, tone({{220, 0.3}})}, {3003, tone({{660, 0.2}, {520, 0.3}})}});

    using samples::PcsSymbol;
    auto symbol = [](const char* dutch, const char* english, gfx::Dib bitmap) {
        PcsSymbol s;
        s.names[0] = dutch;
        s.names[1] = english;
        s.bitmap = std::move(bitmap);
        return s;
    };
    ok = ok && writeText(folder / "pcs" / "Foodc.pcs",
                         samples::pcsFile({symbol("appel", "apple", disc(32, 0x30A030, 8)), symbol("brood", "bread", loaf())}));
    ok = ok && writeText(folder / "pcs" / "Verbs.pcs", samples::pcsFile({symbol("lopen", "walk", walker())}));
    // Symbol ids count from 1 through the parts: Food holds 1 and 2, Verbs 3. The concept codes are
    // those of appel, brood and lopen in the sample names beside the programs.
    ok = ok && writeText(folder / "pcs" / "codes.txt", "1\t1\r\n24\t2\r\n107\t3\r\n");

    ok = ok && writeText(folder / "Glarvin.ini",
                         "[Databases]\r\nCount=4\r\nDB0=Namen\r\nDB1=Plaatjes\r\nDB2=Symbolen\r\nDB3=Geluiden\r\n"
                         "[Namen]\r\nClass=TConceptDB\r\nID=1998102801\r\nName=Namen\r\nDBFileName=Namen.txt\r\n"
                         "[Plaatjes]\r\nClass=TImgDB\r\nID=101\r\nName=Voorbeeldplaatjes\r\nDBFileName=Plaatjes.dat\r\n"
                         "[Symbolen]\r\nClass=TPCSDB\r\nID=102\r\nName=Voorbeeldsymbolen\r\nPath=pcs\\\r\n"
                         "DBFileName=codes.txt\r\nCCFile=codes.txt\r\nLanguage=0\r\n"
                         "[Geluiden]\r\nClass=TSoundDB\r\nID=103\r\nName=Voorbeeldgeluiden\r\nDBFileName=Geluiden.dat\r\n");
    if (!ok) {
        std::fprintf(stderr, "Kan de voorbeelddatabases niet schrijven in %s\n", folder.c_str());
        return 1;
    }
    std::printf("Voorbeelddatabases geschreven in %s\n", folder.c_str());
    return 0;
}
