// Seeds of the smaller libraries' targets: word-form files written by the
// word-form library itself (and the older plain forms by hand), an infrared
// library shaped like the sample one, and wave images.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "wordforms/CFileAv.h"
#include "wordforms/CVvData.h"

namespace {

void Put(const std::filesystem::path& root, const std::string& target, const std::string& name, const std::string& bytes)
{
    const auto dir = root / target;
    std::filesystem::create_directories(dir);
    std::ofstream(dir / ("seed-" + name), std::ios::binary) << bytes;
}

void Le(std::string& b, std::uint32_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        b += static_cast<char>((v >> (8 * i)) & 0xFF);
}

std::string Wave(int channels, int bits, std::uint32_t rate, int frames, const std::string& extraChunk)
{
    const int align = channels * bits / 8;
    std::string fmt;
    Le(fmt, 1, 2), Le(fmt, std::uint32_t(channels), 2), Le(fmt, rate, 4), Le(fmt, rate * std::uint32_t(align), 4);
    Le(fmt, std::uint32_t(align), 2), Le(fmt, std::uint32_t(bits), 2);
    std::string samples;
    for (int i = 0; i < frames * align; ++i)
        samples += static_cast<char>(i * 37);
    std::string body = "WAVEfmt ";
    Le(body, std::uint32_t(fmt.size()), 4);
    body += fmt + extraChunk + "data";
    Le(body, std::uint32_t(samples.size()), 4);
    body += samples;
    std::string riff = "RIFF";
    Le(riff, std::uint32_t(body.size()), 4);
    return riff + body;
}

void WordFormSeeds(const std::filesystem::path& root)
{
    struct Entry {
        const char* type;
        CVvData::Forms forms;
    };
    const Entry entries[] = {
        {"W!", {"loop", "loopt", "loopt", "lopen", "liep", "liepen", "gelopen", "Z"}},
        {"Z!", {"hond", "honden", "hondje", "", "", "", "", ""}},
        {"B!", {"groot", "grote", "", "", "", "", "", ""}},
        {"p!", {"ik", "1", "", "", "", "", "", ""}},
        {"O!", {"dank je wel", "", "", "", "", "", "", ""}},
    };
    CVvData table;  // filled as read, so that it saves nothing by itself
    for (const Entry& e : entries)
        table.AppendRead(0, e.type, e.forms);
    CFileAv file(&table);
    const std::vector<std::uint8_t> bytes = file.Encode(0);
    Put(root, "wordforms", "written", std::string(bytes.begin(), bytes.end()));
    // The older forms the reader still takes: plain version 2, and version 1
    // whose fields may end in a character with the high bit set.
    Put(root, "wordforms", "plain",
        "00000002\r\n000002\r\nW!%zie%ziet%ziet%zien%zag%zagen%gezien%H%\r\nZ!%kat%katten%katje%%%%%%\r\n");
    Put(root, "wordforms", "version1", "00000001\r\n000002\r\nZ!%bal%ballen%balletj\xE5%%%%%%\r\nO\xA1ja%%%%%%%%\r\n");
}

void IrSeeds(const std::filesystem::path& root)
{
    // A code record: a pulse count, a carrier and the pulses; the rest empty.
    auto record = [](int function) {
        std::string r(1024, '\xFF');
        const int pulses = 4 + function;
        r[0] = static_cast<char>(pulses);
        r[1] = 38;
        for (int i = 0; i < pulses; ++i)
            r[static_cast<size_t>(2 + i)] = static_cast<char>(10 + i * 13 + function);
        return r;
    };
    const std::string sep = "\n=====\n";
    Put(root, "ir", "library",
        "; Infrarood bibliotheek\r\n2\r\n%0~Sony:groep.lumio\r\n%1~Zav:elders.lumio\r\n" + sep +
            "2\r\n>0~Televisie:codes.dat\r\n%0~Aan/Uit:0\r\n%1~Zender +:1\r\n%\r\n"
            ">1~Radio:codes.dat\r\n%0~Aan/Uit:1\r\n%\r\n" +
            sep + record(0) + record(1));
    Put(root, "ir", "one-group", "1\r\n%0~Zav:groep.lumio\r\n" + sep + "1\r\n>0~Licht:codes.dat\r\n%0~Aan:0\r\n%1~Uit:3" + sep +
                                     record(2));
}

void WaveSeeds(const std::filesystem::path& root)
{
    Put(root, "wave", "mono8", Wave(1, 8, 8000, 10, ""));
    std::string list = "LIST";
    Le(list, 3, 4);
    list += std::string("abc\0", 4);  // an odd chunk and its pad byte
    Put(root, "wave", "stereo16-list", Wave(2, 16, 22050, 5, list));
}

}  // namespace

void smallLibrarySeeds(const std::filesystem::path& root)
{
    WordFormSeeds(root);
    IrSeeds(root);
    WaveSeeds(root);
}
