// Writes the sample infrared library: two brands (Sony with a television and
// a radio, Zav with a light), their group files and data files of 1024-byte
// code records. Usage: vesk_make_ir_library <folder>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// A made-up code record: a length, a carrier and a pulse pattern that differs
// per device and function; the rest of the record is empty (0xFF).
std::string Record(int device, int function)
{
    std::string r(1024, '\xFF');
    const int pulses = 24 + function * 2;
    r[0] = static_cast<char>(pulses);
    r[1] = static_cast<char>(38);  // kHz
    for (int i = 0; i < pulses; ++i)
        r[static_cast<size_t>(2 + i)] = static_cast<char>(((device * 31 + function * 7 + i * 13) % 200) + 10);
    return r;
}

bool Write(const std::filesystem::path& path, const std::string& bytes)
{
    const std::filesystem::path temp = path.string() + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << bytes;
        if (!out.flush())
            return false;
    }
    std::error_code ec;
    std::filesystem::rename(temp, path, ec);
    return !ec;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "gebruik: %s <map>\n", argv[0]);
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    struct Data {
        const char* file;
        int device;
        int functions;
    };
    const Data data[] = {{"sony_tv.dat", 1, 5}, {"sony_radio.dat", 2, 3}, {"zav_licht.dat", 3, 3}};
    bool ok = true;
    for (const Data& d : data) {
        std::string bytes;
        for (int f = 0; f < d.functions; ++f)
            bytes += Record(d.device, f);
        ok = ok && Write(folder / d.file, bytes);
    }
    ok = ok && Write(folder / "sony.lumio",
                     "2\r\n"
                     ">0~Televisie:sony_tv.dat\r\n%0~Aan/Uit:0\r\n%1~Zender +:1\r\n%2~Zender -:2\r\n%3~Volume +:3\r\n%4~Volume -:4\r\n%\r\n"
                     ">1~Radio:sony_radio.dat\r\n%0~Aan/Uit:0\r\n%1~Volume +:1\r\n%2~Volume -:2\r\n%\r\n");
    ok = ok && Write(folder / "zav.lumio", "1\r\n>0~Licht:zav_licht.dat\r\n%0~Aan:0\r\n%1~Uit:1\r\n%2~Dimmen:2\r\n%\r\n");
    ok = ok && Write(folder / "main.zavlibinfo", "; Voorbeeld infrarood bibliotheek\r\n2\r\n%0~Sony:sony.lumio\r\n%1~Zav:zav.lumio\r\n");
    if (!ok) {
        std::fprintf(stderr, "De IR bibliotheek kon niet worden geschreven in %s\n", folder.c_str());
        return 1;
    }
    return 0;
}
