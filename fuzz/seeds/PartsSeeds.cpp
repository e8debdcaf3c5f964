// Seeds of the glyph, composition, Bliss element, word list and device answer
// targets, made by the suite's own writers: the glyph database, the
// composition file, the Bliss store, Parvex's list images and Tramlo's speech
// header. The device answer seeds let the simulated device's answers of a
// good transfer through for every operation and link.

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "platform/base/Endian.h"
#include "platform/components/Streams.h"
#include "symboldb/framework/Crc32.h"
#include "symboldb/framework/DwFileIO.h"
#include "symboldb/kinds/blisselements/BlissStore.h"
#include "symboldb/kinds/glyphs/GlyphDB.h"
#include "symboldb/kinds/signs/CompositionDB.h"
#include "tools/CFileWv.h"
#include "tools/CWordListImage.h"
#include "tools/CZavFile.h"

using namespace vesk;
using namespace vesk::glarvin;
using Bytes = std::vector<std::uint8_t>;

namespace {

void Put(const std::filesystem::path& root, const std::string& target, const std::string& name, const Bytes& bytes)
{
    const auto dir = root / target;
    std::filesystem::create_directories(dir);
    std::ofstream(dir / ("seed-" + name), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

Bytes Of(const TMemoryStream& s) { return Bytes(s.Data().begin(), s.Data().end()); }

// Seeds made of a few leading bytes and what follows them are sized once and
// filled, never grown: growing a vector that began as a few bytes in braces
// makes an optimising GCC 12 report the growth as out of bounds.

// `head`, then [first, last), then `padding` bytes of `pad`.
template <class It>
Bytes Joined(std::initializer_list<std::uint8_t> head, It first, It last, std::size_t padding = 0, std::uint8_t pad = 0)
{
    Bytes out(head.size() + static_cast<std::size_t>(std::distance(first, last)) + padding, pad);
    std::copy(first, last, std::copy(head.begin(), head.end(), out.begin()));
    return out;
}

// `head`, then `pad` up to `size` bytes in all.
Bytes Padded(std::initializer_list<std::uint8_t> head, std::size_t size, std::uint8_t pad)
{
    Bytes out(std::max(size, head.size()), pad);
    std::copy(head.begin(), head.end(), out.begin());
    return out;
}

// The checked header's version changed (and its checksum with it).
Bytes WithVersion(Bytes file, std::uint32_t version)
{
    StoreLe32(file.data() + 8, version);
    StoreLe32(file.data() + 4, UpdateCRC32(0, file.data() + 8, 66 - 8));
    return file;
}

void GlyphSeeds(const std::filesystem::path& root)
{
    TGlyphDB db;
    const auto glyph = [&db](std::uint32_t code) -> TGlyph& {
        auto g = std::make_unique<TGlyph>();
        g->Code = code;
        g->RefPoint = {128, 128};
        g->AttrPoints[4] = g->AttrPoints[5] = 156;
        db.Glyphs.Items.push_back(std::move(g));
        return *db.Glyphs.Items.back();
    };
    TGlyph& head = glyph(0x200001);
    auto ellipse = std::make_unique<TEllipse>();
    ellipse->Center = {128, 128};
    ellipse->RadiusX = 96;
    ellipse->RadiusY = 120;
    ellipse->FillKind = 3;
    ellipse->UpdatePoints();
    head.Elements.push_back(std::move(ellipse));
    TGlyph& hand = glyph(0x000010);
    auto polygon = std::make_unique<TPolygon>();
    polygon->FillKind = 2;
    for (int i = 0; i < 9; ++i)  // two records of points
        polygon->Points.push_back({40 + i * 20, i % 2 ? 40 : 220});
    hand.Elements.push_back(std::move(polygon));
    auto line = std::make_unique<TLine>();
    line->Points = {{10, 20}, {200, 240}};
    hand.Elements.push_back(std::move(line));
    TGlyph& arrow = glyph(MakeGlyphCode(32, 1, 0, 0));
    auto curve = std::make_unique<TBezier>();
    curve->Points = {{40, 200}, {40, 60}, {216, 60}, {216, 180}};
    arrow.Elements.push_back(std::move(curve));
    auto rect = std::make_unique<TRectangle>();
    rect->Center = {50, 60};
    rect->RadiusX = 20;
    rect->RadiusY = 10;
    rect->FillKind = 1;
    rect->UpdatePoints();
    arrow.Elements.push_back(std::move(rect));
    TMemoryStream out;
    db.WriteGlyphFile(out);
    Put(root, "glyph", "written", Of(out));

    // The older layout: no header, 16-byte records, a code twice.
    Bytes old;
    const auto rec = [&old](std::initializer_list<int> bytes) {
        Bytes r(16, 0);
        std::size_t i = 0;
        for (int b : bytes)
            r[i++] = static_cast<std::uint8_t>(b);
        old.insert(old.end(), r.begin(), r.end());
    };
    rec({grGlyph, 0, 0, 0x34, 0x12, 5, 0, 7});
    rec({grAttributes, 1, 2, 3, 4, 5, 6, 7, 8, 100, 110});
    rec({grLine, 10, 20, 30, 40});
    rec({grEllipse, 10, 20, 80, 90, 2});
    rec({grPolygonFill1, 9, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14});
    rec({grPolygonMore, 9, 100, 100, 120, 130});
    rec({grGlyph, 0, 0, 0x34, 0x12, 2, 0, 1});
    rec({grBezier, 10, 10, 50, 200, 120, 30, 200, 200});
    rec({grArc, 10, 10, 200, 200, 30, 40, 50, 60});
    Put(root, "glyph", "older-layout", old);
}

std::unique_ptr<TSignGlyph> Part(std::uint32_t code, int cx, int cy, int size, std::uint8_t direction)
{
    auto g = std::make_unique<TSignGlyph>();
    g->Code = code;
    g->CentreX = cx;
    g->CentreY = cy;
    g->Width = g->Height = size;
    g->Direction = direction;
    g->FillColor = 0xB0D8FF;
    return g;
}

void CompositionSeeds(const std::filesystem::path& root)
{
    // The codes of the sample glyph database the target draws with.
    TDwFileIO file;
    TCompositionDB signs(file);
    auto sign = std::make_unique<TComposition>();
    sign->Id = 1;
    auto shoulders = std::make_unique<TSignShoulder>(2);
    shoulders->CentreX = 50;
    shoulders->CentreY = 58;
    sign->Elements.push_back(std::move(shoulders));
    auto head = std::make_unique<TSignHead>(2);
    head->Code = 0x200001;
    head->Face.PartClass2 = 0x080000;
    head->Face.PartClass3 = 0x0C0001;
    head->Face.PartClass4 = 0x100000;
    head->Face.PartClass5 = 0x140000;
    head->Face.Part5Offset = 1;
    sign->Elements.push_back(std::move(head));
    sign->Elements.push_back(Part(0x000010, 78, 30, 34, 1));
    sign->Elements.push_back(Part(0x000021, 78, 12, 20, 0x12));
    signs.Compositions.push_back(std::move(sign));
    auto hands = std::make_unique<TComposition>();
    hands->Id = 2;
    hands->Elements.push_back(Part(0x000011, 60, 64, 26, 0));
    hands->Elements.push_back(Part(0x000020, 76, 60, 22, 4));
    signs.Compositions.push_back(std::move(hands));
    // A sentence: both signs side by side, and one by default place.
    auto both = std::make_unique<TComposition>();
    both->Id = 20001;
    for (int i = 0; i < 2; ++i) {
        auto ref = std::make_unique<TSignComp>();
        ref->CentreX = i * 50;
        ref->Width = 50;
        ref->Height = 100;
        ref->CompositionNo = i + 1;
        both->Elements.push_back(std::move(ref));
    }
    auto byDefault = std::make_unique<TSignComp>();
    byDefault->CompositionNo = 2;
    both->Elements.push_back(std::move(byDefault));
    signs.Compositions.push_back(std::move(both));
    signs.AddRef(1001, 1);
    signs.AddRef(1001, 2);
    signs.AddRef(1002, 20001);
    TMemoryStream out;
    signs.Write(out);
    Put(root, "composition", "written", Of(out));
    Put(root, "composition", "version-1", WithVersion(Of(out), 1));
}

template <typename T>
std::unique_ptr<T> Element(int x, int y, int scale)
{
    auto e = std::make_unique<T>();
    e->X = x;
    e->Y = y;
    e->Scale = scale;
    return e;
}

void BlissSeeds(const std::filesystem::path& root)
{
    TDwFileIO file;
    TBlissStore store(file);
    auto house = std::make_unique<TBlissSymbol>();
    house->Id = 20001;
    auto walls = Element<TBlissSquare>(128, 160, 256);
    walls->Width = walls->Height = 192;
    house->Elements.push_back(std::move(walls));
    auto roof = Element<TBlissTriangle>(128, 320, 256);
    roof->Width = 224;
    roof->Height = 128;
    house->Elements.push_back(std::move(roof));
    auto person = std::make_unique<TBlissSymbol>();
    person->Id = 20002;
    auto head = Element<TBlissCircle>(128, 400, 256);
    head->Radius = 48;
    person->Elements.push_back(std::move(head));
    auto body = Element<TBlissLine>(128, 192, 256);
    body->Length = 320;
    body->Angle = 90;
    person->Elements.push_back(std::move(body));
    auto text = Element<TBlissString>(20, 40, 256);
    text->Text = {'j', 'a'};
    person->Elements.push_back(std::move(text));
    auto mark = Element<TBlissIndicator>(128, 448, 64);
    person->Elements.push_back(std::move(mark));
    auto both = std::make_unique<TBlissSymbol>();
    both->Id = 20003;
    auto sub = Element<TBlissSubSymbol>(0, 0, 256);
    sub->SymbolId = 20001;
    both->Elements.push_back(std::move(sub));
    auto wave = Element<TBlissWave>(160, 160, 256);
    wave->Direction = 1;
    both->Elements.push_back(std::move(wave));
    store.Symbols.Items.push_back(std::move(house));
    store.Symbols.Items.push_back(std::move(person));
    store.Symbols.Items.push_back(std::move(both));
    store.AddReference(1010, 20001, false);
    store.AddReference(1011, 20002, false);
    store.AddReference(1011, 20003, false);
    TMemoryStream out;
    store.WriteTo(out);
    Bytes bytes = Of(out);
    Put(root, "blisselements", "written", bytes);
    // A flagged symbol header, passed over with the record it counts.
    const std::uint8_t flagged[9] = {0x21, 0x4E, 0, 0, 1, 1, 0, 0, 0};
    bytes.insert(bytes.end(), flagged, flagged + 9);
    bytes.insert(bytes.end(), 32, 0x11);
    Put(root, "blisselements", "flagged-header", bytes);
}

Bytes ListImage(const std::filesystem::path& scratch, char kind, int type, const std::string& text)
{
    const auto file = scratch / "lijst.txt";
    std::ofstream(file, std::ios::binary) << text;
    Bytes image(CWordListImage::kImageSize, 0xFF);
    CWordListImage w(kind);
    w.TextToImage(type, FromNativePath(file), vesk::CString(), image.data());
    return image;
}

void WordListSeeds(const std::filesystem::path& root, const std::filesystem::path& scratch)
{
    // Mode 0: an image as read from the device, trimmed to its used part (the target repeats it).
    static constexpr char kKinds[] = {'C', 'V', 'c', 'd', 'x'};
    const auto image = [&](int kindIndex, int type, const std::string& text, std::size_t keep, const std::string& name) {
        Bytes img = ListImage(scratch, kKinds[kindIndex], type, text);
        Put(root, "wordlist", name,
            Joined({0, static_cast<std::uint8_t>(kindIndex), static_cast<std::uint8_t>(type)}, img.begin(),
                   img.begin() + static_cast<std::ptrdiff_t>(keep)));
    };
    image(0, kTypeWoordvoorspelling, "zon\x80\r\nmaan\r\nsterren\r\n", 4 * 32, "image-words");
    image(2, kTypeSynthesizer, "ok=oke\r\nvb=voorbeeld\r\n=vrij\r\n", 4 * 128, "image-synthesizer");
    image(1, kTypeVerkort, "mvg=met vriendelijke groet\r\n", 2 * 64, "image-abbreviations");
    // A page image: a 'V' page slot (signature, number, two characters to a word).
    Put(root, "wordlist", "image-page",
        Padded({0, 1, kTypePagina, 0x78, 0x56, 0x89, 0x67, 'e', 'h', 'l', 'a', 'o', 'l', '\r', 'w'}, 64 + 3, 0));
    // Mode 1: the text files Parvex sends.
    const std::string words = "Hallo\r\nEten\nDrinken\r\nslapen\r\n";
    Put(root, "wordlist", "text-words", Joined({1, 0, kTypeWoordvoorspelling}, words.begin(), words.end()));
    const std::string pairs = "ok=okee\r\nvb=voorbeeld\r\nmvg=met vriendelijke groet\r\nok=oke\r\n";
    Put(root, "wordlist", "text-with-standard", Joined({1, 2, 0x80 | kTypeVerkort}, pairs.begin(), pairs.end()));
    // Mode 2: speech files under the header Tramlo writes, and an update image.
    const std::uint8_t speechHeader[12] = {1, 2, 3, 4, 5, 6, 7, 8, 1, 0, 0, 0};
    const Bytes h = SpeechFileHeader('c', speechHeader, 1);
    Put(root, "wordlist", "speech-wide", Joined({2}, h.begin(), h.end(), 5 * 1024, 0x5A));
    const Bytes hv = SpeechFileHeader('V', speechHeader, 1);
    Put(root, "wordlist", "speech", Joined({2}, hv.begin(), hv.end(), 1024, 0x33));
    Bytes counting(1024);
    for (std::size_t i = 0; i < counting.size(); ++i)
        counting[i] = static_cast<std::uint8_t>(i);
    Put(root, "wordlist", "update-image",
        Joined({2, 0x98, 0x76, 0, 'C', 0x12, 0x34, 0x67, 0x89, 1, 0}, counting.begin(), counting.end()));
    // Mode 3: a firmware file for a 'V' device.
    Put(root, "wordlist", "firmware", Padded({3, 1, ':', ')', '-', '>', 'V', 'e', 'H', '|'}, 10 + 1280, 0xA5));
}

void DeviceAnswerSeeds(const std::filesystem::path& root)
{
    // Serial: let every answer through (16 KiB at a time); USB: the device answers every request itself.
    for (int op = 0; op < 8; ++op)
        for (int usb = 0; usb < 2; ++usb)
            for (int device : {0, 1, 2, 4}) {
                if (op < 4 && device > 1)
                    continue;
                Put(root, "deviceanswer",
                    std::string(usb ? "usb" : "serial") + "-operation" + std::to_string(op) + "-device" +
                        std::to_string(device),
                    Padded({static_cast<std::uint8_t>(device << 4 | op << 1 | usb)}, 1 + (usb ? 400 : 24),
                           usb ? 0x00 : 0x7F));
            }
}

}  // namespace

void partsSeeds(const std::filesystem::path& root)
{
    GlyphSeeds(root);
    CompositionSeeds(root);
    BlissSeeds(root);
    WordListSeeds(root, fuzz::Scratch());
    DeviceAnswerSeeds(root);
}
