// Seeds of the smaller libraries' targets: word-form files written by the
// word-form library itself (and the older plain forms by hand), an infrared
// library shaped like the sample one, and wave images.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "editor/document/CDrawRect.h"
#include "editor/document/CVeskDoc.h"
#include "editor/document/SheetApp.h"
#include "editor/document/SheetDrawObjHost.h"
#include "editor/views/CVeskView.h"
#include "editor/views/SheetViewState.h"
#include "fuzz/seeds/BlissSet.h"
#include "platform/base/MessageBox.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/CmdTarget.h"
#include "platform/ui/WinApp.h"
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

void BlissSeeds(const std::filesystem::path& root)
{
    // Byte 0 says which file the rest is.
    const fuzz_bliss::SetFiles set = fuzz_bliss::SmallSet();
    Put(root, "bliss", "tbl", std::string(1, '\0') + std::string(set.tbl.begin(), set.tbl.end()));
    Put(root, "bliss", "sym", std::string(1, '\1') + std::string(set.sym.begin(), set.sym.end()));
    Put(root, "bliss", "wrd", std::string(1, '\2') + std::string(set.wrd.begin(), set.wrd.end()));
    Put(root, "bliss", "fnt", std::string(1, '\3') + set.font);
}

// A cell with a text, a shape and a type, copied by the sheet view with the
// all-data switch off and on; byte 0 of the seed is that switch.
void ClipboardSeeds(const std::filesystem::path& root)
{
    vesk::EnsureUiApplication();
    for (int allData = 0; allData < 2; ++allData) {
        ScopedSheetApp app;
        ScopedSheetViewState state;
        sheetViewState().m_bAllData = allData != 0;
        SheetDrawObjHost host;
        ScopedDrawObjHost installHost(host);
        vesk::ScriptedMessageBoxes boxes;
        CVeskDoc doc;
        doc.m_bAutoDelete = FALSE;
        doc.OnNewDocument();
        doc.m_blad.columns = 2;
        doc.m_blad.rows = 2;
        auto* view = new CVeskView;
        view->CreateView(nullptr, &doc);
        doc.m_nSelectionState = 1;
        doc.m_nCurCol = 0;
        doc.m_nCurRow = 1;
        const int cell = doc.CurrentCell();
        auto text = doc.MakeText("Water", 0x40);
        text->m_pDocument = &doc;
        doc.m_objects[size_t(cell)].AddTail(text.release());
        auto* rect = new CDrawRect(CDrawObj::Rect{-250, -180, 250, 180});
        rect->m_nShape = CDrawRect::roundRectangle;
        rect->m_text = "Rond";
        rect->m_pDocument = &doc;
        doc.m_objects[size_t(cell)].AddTail(rect);
        doc.SetVakSpecial(cell, 1, 3, "");
        doc.m_kleur[size_t(cell)].m_crColour = 0x00FF00;
        view->LoadSelectedCell();
        (void)vesk::ExecuteCommandChecked(view, vesk::ID_EDIT_COPY);
        const std::string record = vesk::COleDataObject().GetData(CVeskView::ClipboardFormat()).value_or("");
        view->DestroyWindow();
        if (!record.empty())
            Put(root, "clipboard", allData ? "all-data" : "objects", std::string(1, char(allData)) + record);
    }
}

}  // namespace

void smallLibrarySeeds(const std::filesystem::path& root)
{
    WordFormSeeds(root);
    IrSeeds(root);
    WaveSeeds(root);
    BlissSeeds(root);
    ClipboardSeeds(root);
}
