// vesk_simdevice: the simulated device on a pseudo-terminal, entered in the
// machine's serial-port list as a COM number, so that Parvex, Tramlo and the
// editor can be tried by hand without a device. It holds word lists, pages
// and speech (from the tools' sample folder when given) and takes what the
// programs send, until it is stopped with Ctrl+C.

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/comm/SerialPortList.h"
#include "platform/settings/Profile.h"
#include "platform/settings/RegKey.h"
#include "testing/DeviceModel.h"
#include "testing/DeviceToolLink.h"
#include "testing/SerialDeviceSim.h"
#include "tools/CWordListImage.h"

using vesk::CString;

namespace {

void Usage(const char* self)
{
    std::fprintf(stderr,
                 "gebruik: %s [--com N] [--soort C|V|c] [--versie 3.12] [--map VOORBEELDMAP]\n"
                 "  --com     het COM-nummer van het apparaat (standaard 7)\n"
                 "  --soort   het soort apparaat (standaard C)\n"
                 "  --versie  de firmwareversie (standaard 3.12)\n"
                 "  --map     de map met woordenlijsten/ (de voorbeelden van de tools)\n",
                 self);
}

// Builds the area of one list type from a text file in the sample folder. An empty result means
// there is nothing to load, either because no folder was given or because TextToImage returned a
// negative value; main then leaves that area alone.
std::vector<std::uint8_t> ListArea(char kind, int type, const std::string& folder, const char* name)
{
    std::vector<std::uint8_t> image(CWordListImage::kImageSize, 0xFF);
    if (folder.empty())
        return {};
    CWordListImage w(kind);
    if (w.TextToImage(type, CString::FromUtf8(folder + "/woordenlijsten/" + name), CString(), image.data()) < 0)
        return {};
    // TextToImage gets a buffer of the full image size; for the kinds other than 'c' only the
    // first kBlockSize bytes are kept as the area.
    image.resize(kind == 'c' ? CWordListImage::kImageSize : CWordListImage::kBlockSize);
    return image;
}

// Writes two sample pages into an image filled with 0xFF. Kind 'c' has slots of 16384 bytes with
// an 8-byte head and the text in plain order; the others have slots of 8192 bytes with a 4-byte
// head and the text swapped in pairs. The page index is byte 4 of the wide head and is added to
// byte 2 of the narrow one, so the second page has 0x8A there.
std::vector<std::uint8_t> Pages(char kind)
{
    const bool wide = kind == 'c';
    std::vector<std::uint8_t> image(wide ? CWordListImage::kImageSize : CWordListImage::kBlockSize, 0xFF);
    const char* texts[] = {"Goedemorgen!\rIk wil graag iets zeggen.", "Mijn naam staat op de achterkant."};
    for (int n = 0; n < 2; ++n) {
        std::uint8_t* slot = image.data() + static_cast<size_t>(n) * (wide ? 16384 : 8192);
        std::string t = texts[n];
        t.push_back('\0');
        if (wide) {
            const std::uint8_t head[8] = {0, 0, 0x78, 0x56, static_cast<std::uint8_t>(n), 0, 0x89, 0x67};
            std::memcpy(slot, head, 8);
            std::memcpy(slot + 8, t.data(), t.size());
        } else {
            slot[0] = 0x78, slot[1] = 0x56, slot[2] = static_cast<std::uint8_t>(0x89 + n), slot[3] = 0x67;
            // The loop below takes two bytes at a time, so the length has to be even. The first
            // text is 39 bytes with its terminator and gets one more zero; the second is 34 and
            // gets none.
            if (t.size() % 2)
                t.push_back('\0');
            // The bytes of each pair trade places: "Go" is stored as 'o', 'G'.
            for (size_t i = 0; i < t.size(); i += 2) {
                slot[4 + i] = static_cast<std::uint8_t>(t[i + 1]);
                slot[5 + i] = static_cast<std::uint8_t>(t[i]);
            }
        }
    }
    return image;
}

}  // namespace

int main(int argc, char** argv)
{
    unsigned com = 7;
    char kind = 'C';
    // Major version times 100 plus minor. An option value of 3.12 gives 312, the added 0.5
    // catching a product that falls just below it; 3.5 gives 350, which is shown as 3.50.
    int version = 312;
    std::string folder;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool hasValue = i + 1 < argc;
        if (a == "--com" && hasValue)
            com = static_cast<unsigned>(std::atoi(argv[++i]));
        else if (a == "--soort" && hasValue)
            kind = argv[++i][0];
        else if (a == "--versie" && hasValue)
            version = static_cast<int>(std::atof(argv[++i]) * 100 + 0.5);
        else if (a == "--map" && hasValue)
            folder = argv[++i];
        else {
            Usage(argv[0]);
            return 2;
        }
    }
    if (com == 0 || com > 255 || (kind != 'C' && kind != 'V' && kind != 'c')) {
        Usage(argv[0]);
        return 2;
    }

    // Signals are taken by sigwait below, not by any thread.
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGINT);
    sigaddset(&stop, SIGTERM);
    // Has to come before the simulator is created, since threads inherit the signal mask of the
    // thread that starts them. A blocked signal stays pending for sigwait instead of ending the
    // process, which leaves time to remove the port entry.
    pthread_sigmask(SIG_BLOCK, &stop, nullptr);

    vesk::sim::DeviceModel model;
    model.serialType = kind;
    model.version1 = static_cast<std::uint8_t>(version % 100);
    model.version2 = static_cast<std::uint8_t>(version / 100);
    vesk::sim::SerialDeviceSim sim(model);
    vesk::sim::DeviceToolLink tools(model);

    CWordListImage areas(kind);
    int area = 0, blocks = 0;
    const char* names[5] = {"", "woordvoorspellijst.txt", "synthesizerlijst.txt", "", "verkortlijst.txt"};
    // The type is also the index into names; 0 and 3 are empty there because type 3, the pages, is
    // filled separately below.
    for (int type : {1, 2, 4})
        if (areas.GetDeviceArea(type, &area, &blocks) == 0)
            if (auto image = ListArea(kind, type, folder, names[type]); !image.empty())
                model.setArea(area, image);
    if (areas.GetDeviceArea(3, &area, &blocks) == 0)
        model.setArea(area, Pages(kind));
    std::vector<std::uint8_t> speech((kind == 'c' ? 4 + 32 : 32) * 1024);
    // The pattern repeats every 256 bytes within a kilobyte and moves up by one per kilobyte: byte
    // 0 is 0, byte 1024 is 1. No two kilobytes are alike, so blocks in the wrong order can be told
    // apart.
    for (size_t i = 0; i < speech.size(); ++i)
        speech[i] = static_cast<std::uint8_t>(i * 7 + i / 1024);
    tools.setSpeech(speech);

    // A lasting entry, so that every program of the suite finds the port.
    const CString name = CString::Format("COM%u", com);
    auto key = vesk::RegKey::Create(vesk::RegRoot::LocalMachine, vesk::SerialPortList::kPathsKey);
    if (!key || !key->SetString(name, CString(sim.path())).ok()) {
        std::fprintf(stderr, "De compoort kon niet in de lijst van poorten worden gezet.\n");
        return 1;
    }
    (void)vesk::Profile(vesk::Profile::kEditorProfileName).WriteProfileInt("Computer", "com", static_cast<int>(com));
    std::printf("Gesimuleerd apparaat (soort %c, versie %d.%02d) op %s als %s.\n", kind, version / 100, version % 100,
                sim.path().c_str(), name.c_str());
    std::printf("Start Parvex of Tramlo uit de map met de voorbeelden; stop het apparaat met Ctrl+C.\n");
    // When stdout is not a terminal, the lines would otherwise stay in the buffer during the wait.
    std::fflush(stdout);

    int sig = 0;
    sigwait(&stop, &sig);
    (void)key->DeleteValue(name);
    std::printf("Het gesimuleerde apparaat is gestopt.\n");
    return 0;
}
