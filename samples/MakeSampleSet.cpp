// Writes the editor's sample sheet set: three sheets that show texts, shapes,
// a picture, Bliss symbols, symbols of the sample symbol database, several cell kinds, a display band and links
// between sheets.
// Usage: vesk_make_samples <folder>; writes <folder>/voorbeeld.K01 ...

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

#include "editor/document/CDrawBliss.h"
#include "editor/document/CDrawFiguur.h"
#include "editor/document/CDrawGlarvin.h"
#include "editor/document/CDrawRect.h"
#include "editor/document/CDrawText.h"
#include "editor/document/CVeskDoc.h"
#include "editor/document/CellType.h"
#include "editor/document/DrawObjHost.h"
#include "editor/document/SheetApp.h"
#include "editor/document/SheetDrawObjHost.h"
#include "editor/document/SheetSetNames.h"
#include "samples/symboldb/SymbolSamples.h"

using vesk::CString;
using Rect = CDrawObj::Rect;

namespace {

constexpr std::uint32_t rgb(int r, int g, int b) { return static_cast<std::uint32_t>(r | (g << 8) | (b << 16)); }

// A 32 x 32 picture of a yellow sun on blue, as a 24-bit bitmap file.
std::vector<std::uint8_t> sunBitmap()
{
    const int w = 32, h = 32, row = w * 3;
    const std::uint32_t pixels = static_cast<std::uint32_t>(row * h), size = 54 + pixels;
    std::vector<std::uint8_t> f;
    auto u16 = [&f](std::uint32_t v) { f.push_back(v & 0xFF); f.push_back((v >> 8) & 0xFF); };
    auto u32 = [&](std::uint32_t v) { u16(v & 0xFFFF); u16(v >> 16); };
    f.push_back('B');
    f.push_back('M');
    u32(size), u32(0), u32(54);
    u32(40), u32(w), u32(h), u16(1), u16(24), u32(0), u32(pixels), u32(2835), u32(2835), u32(0), u32(0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int dx = x - 16, dy = y - 16;
            const bool sun = dx * dx + dy * dy < 100;
            f.push_back(sun ? 0x20 : 0xE0);  // blue
            f.push_back(sun ? 0xD0 : 0x90);  // green
            f.push_back(sun ? 0xFF : 0x40);  // red
        }
    return f;
}

void put(CVeskDoc& doc, int cell, std::unique_ptr<CDrawObj> obj)
{
    obj->m_pDocument = &doc;
    doc.m_objects[static_cast<std::size_t>(cell)].AddTail(obj.release());
}

void text(CVeskDoc& doc, int cell, const char* utf8, int place = TextPlaceBelow)
{
    put(doc, cell, doc.MakeText(CString::FromUtf8(utf8), place));
}

void shape(CVeskDoc& doc, int cell, std::int32_t kind, std::uint32_t fill, const char* caption)
{
    auto r = std::make_unique<CDrawRect>(Rect{-250, -180, 250, 180});
    r->m_nShape = kind;
    r->m_logpen.lopnWidth = {6, 6};
    r->m_logbrush.lbColor = fill;
    r->m_text = CString::FromUtf8(caption);
    put(doc, cell, std::move(r));
}

void cellFunction(CVeskDoc& doc, int cell, CellType type, std::int32_t value, const char* utf8, std::uint32_t colour)
{
    doc.SetVakSpecial(cell, ToRaw(type), value, CString::FromUtf8(utf8));
    doc.m_kleur[static_cast<std::size_t>(cell)].m_crColour = colour;
}

// A row of symbols from the sample symbol database (samples/symboldb), by their Dutch names.
void symbolRow(CVeskDoc& doc, int firstCell)
{
    const vesk::samples::SampleSpec sample = vesk::samples::StandardSymbolSample();
    int cell = firstCell;
    for (const char* name : {"appel", "melk", "bed", "blij"}) {
        for (const vesk::samples::SampleConcept& c : sample.concepts) {
            if (c.dutch.front() != name)
                continue;
            auto g = std::make_unique<CDrawGlarvin>(Rect{-310, 230, 310, -230});
            g->m_nDatabaseId = vesk::samples::kSamplePictureDatabaseId;
            g->m_nConceptCode = c.cc;
            g->m_nSynonym = 1;
            g->m_strFirstText = CString::FromUtf8(name);
            put(doc, cell++, std::move(g));
            break;
        }
    }
}

void firstSheet(CVeskDoc& doc)
{
    // Four rows of cells with a text display below them: the letter cell
    // types into it. Cell numbers count 16 to a row, whatever the columns.
    doc.m_blad.columns = 4;
    doc.m_blad.rows = 5;
    doc.m_blad.displayType = 2;
    doc.m_blad.displayRows = 1;
    text(doc, 0, "Hallo");
    cellFunction(doc, 0, CellType::Symbol, 0x20, "Hallo", rgb(255, 255, 192));
    shape(doc, 1, CDrawRect::rectangle, rgb(230, 60, 60), "Rood");
    shape(doc, 2, CDrawRect::ellipse, rgb(60, 90, 230), "Blauw");
    auto pic = std::make_unique<CDrawFiguur>(Rect{-250, -180, 250, 180});
    const std::vector<std::uint8_t> bmp = sunBitmap();
    pic->m_figuur.LoadBytes(bmp, "BMP");
    pic->m_secondText = "Zon";
    pic->m_nTextPlace = TextPlaceBelow;
    put(doc, 3, std::move(pic));
    text(doc, 16, "Ik wil iets zeggen");
    cellFunction(doc, 16, CellType::Speak, 0x20, "Ik wil iets zeggen", rgb(192, 255, 192));
    text(doc, 17, "Harder");
    cellFunction(doc, 17, CellType::VolumeUp, 0x20, "", rgb(255, 224, 160));
    text(doc, 18, "Zachter");
    cellFunction(doc, 18, CellType::VolumeDown, 0x20, "", rgb(255, 224, 160));
    text(doc, 19, "Naar blad 2");
    cellFunction(doc, 19, CellType::SheetReference, 2, "", rgb(192, 192, 192));
    text(doc, 32, "A");
    cellFunction(doc, 32, CellType::Character, 'A', "", rgb(224, 240, 255));
    text(doc, 33, "Wissen");
    cellFunction(doc, 33, CellType::Correction, 0x20, "", rgb(255, 200, 200));
    text(doc, 34, "Naar blad 3");
    cellFunction(doc, 34, CellType::SheetReference, 3, "", rgb(192, 192, 192));
    // An infrared code of the sample library: Sony, Televisie, Aan/Uit.
    text(doc, 35, "Tv aan/uit");
    cellFunction(doc, 35, CellType::LibraryCode, 0x000000, "", rgb(255, 220, 255));
    symbolRow(doc, 48);
}

void secondSheet(CVeskDoc& doc)
{
    // A new sheet already leads back to sheet 1 from its first cell.
    doc.m_blad.columns = 3;
    doc.m_blad.rows = 2;
    doc.m_blad.sheetColour = rgb(240, 248, 255);
    shape(doc, 1, CDrawRect::roundRectangle, rgb(120, 200, 120), "Groen");
    shape(doc, 2, CDrawRect::line, 0, "Lijn");
    text(doc, 16, "Eten");
    cellFunction(doc, 16, CellType::Symbol, 0x20, "Ik wil eten", rgb(255, 255, 192));
    text(doc, 17, "Drinken");
    cellFunction(doc, 17, CellType::Symbol, 0x20, "Ik wil drinken", rgb(255, 255, 192));
    text(doc, 18, "Spreek");
    cellFunction(doc, 18, CellType::Speak, 0x20, "", rgb(192, 255, 192));
}

// A row of Bliss symbols with their words below, on Bliss colours. The
// numbers are those of the sample Bliss data (samples/bliss), whose first
// symbols are written in this order.
void blissRow(CVeskDoc& doc, int firstCell)
{
    struct Symbol {
        int number;
        const char* word;
        std::uint32_t colour;
    };
    const Symbol symbols[] = {{1, "huis", rgb(255, 167, 79)}, {7, "eten", rgb(57, 191, 255)},
                              {12, "blij", rgb(121, 242, 0)}};
    int cell = firstCell;
    for (const Symbol& s : symbols) {
        auto b = std::make_unique<CDrawBliss>(Rect{-310, -230, 310, 230});
        b->m_nBlissNr = s.number;
        b->m_strWord = b->m_strDisplayText = b->m_text = CString::FromUtf8(s.word);
        b->m_nFlags = 2;   // centred
        b->m_nTextPlace = TextPlaceBelow;
        put(doc, cell, std::move(b));
        doc.m_kleur[static_cast<std::size_t>(cell)].m_crColour = s.colour;
        ++cell;
    }
}

void thirdSheet(CVeskDoc& doc)
{
    // A text display band on top, then a row of letters beside the cell
    // that leads back to sheet 1.
    doc.m_blad.columns = 5;
    doc.m_blad.rows = 3;
    doc.m_blad.displayType = 2;
    doc.m_blad.displayRows = 1;
    doc.m_blad.displayOnTop = 1;
    const char* letters[] = {"é", "ë", "ü", "ç"};
    for (int i = 0; i < 4; ++i) {
        const int cell = 1 + i;
        text(doc, cell, letters[i]);
        cellFunction(doc, cell, CellType::Character, static_cast<unsigned char>(CString::FromUtf8(letters[i]).GetAt(0)),
                     "", rgb(224, 240, 255));
    }
    text(doc, 16, "Spreek");
    cellFunction(doc, 16, CellType::Speak, 0x20, "", rgb(192, 255, 192));
    text(doc, 17, "Wissen");
    cellFunction(doc, 17, CellType::Correction, 0x20, "", rgb(255, 200, 200));
    blissRow(doc, 18);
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
    if (ec) {
        std::fprintf(stderr, "%s: %s\n", folder.c_str(), ec.message().c_str());
        return 1;
    }
    ScopedSheetApp app;
    SheetDrawObjHost host;
    ScopedDrawObjHost installHost{host};
    const CString base = CString((folder / "voorbeeld").string());
    void (*fill[])(CVeskDoc&) = {firstSheet, secondSheet, thirdSheet};
    std::vector<std::unique_ptr<CVeskDoc>> sheets;
    for (auto f : fill) {
        auto doc = std::make_unique<CVeskDoc>();
        if (!doc->OnNewDocument())
            return 1;
        f(*doc);
        sheets.push_back(std::move(doc));
    }
    for (auto& doc : sheets) {
        const CString path = SheetSetNames::SheetFile(base, doc->m_blad.sheetNumber + 1);
        if (!doc->OnSaveDocument(path)) {
            std::fprintf(stderr, "%s: niet geschreven\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
