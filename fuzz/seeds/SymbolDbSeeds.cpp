// Seeds of the symbol-database targets: containers written by the record
// store (and a second-format one put together from the format's own
// encoders), named-files lists, category files, names, texts and dialect
// files as the library writes them, and picture-symbol files from the
// samples' writer.

#include <zip.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/MessageBox.h"
#include "platform/base/Paths.h"
#include "platform/gfx/image/Dib.h"
#include "samples/symboldb-kinds/PcsWriter.h"
#include "symboldb/framework/Category.h"
#include "symboldb/framework/CompressedDB.h"
#include "symboldb/framework/ContainerFormat.h"
#include "symboldb/framework/Crc32.h"
#include "symboldb/framework/DwFileIO.h"
#include "symboldb/framework/T2CTree.h"
#include "symboldb/kinds/dialect/DialectDb.h"
#include "symboldb/kinds/names/NamesDB.h"
#include "symboldb/kinds/texts/TextDB.h"
#include "fuzz/FuzzSupport.h"

using namespace vesk;
using namespace vesk::glarvin;
namespace fs = std::filesystem;

namespace {

// Set once by symbolDbSeeds before any group runs; put() builds every output path from it, so no
// group can be called ahead of that assignment.
fs::path g_root;

// Reads in binary, so CRLF pairs and zero bytes survive unchanged. A file that cannot be opened
// gives an empty string, not an error.
std::string readAll(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Truncation matters because firstFormat reuses one scratch file for all its items: a 4-byte item
// written after a longer one must not keep the old tail.
void writeAll(const fs::path& p, const std::string& bytes)
{
    std::ofstream(p, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Creates the target's folder on first use and replaces a seed of the same name, so a repeated run
// leaves one file per name.
void put(const std::string& target, const std::string& name, const std::string& bytes)
{
    fs::create_directories(g_root / target);
    writeAll(g_root / target / ("seed-" + name), bytes);
}

// Puts the 14-byte file header in front of a packed bitmap: "BM", the whole size, a zero field and
// the offset of the pixels. At 24 bits that offset is 14 + 40 = 54; a palette of 256 entries would
// add 1024 and make it 1078.
std::string bmpOf(const gfx::Dib& d)
{
    const auto packed = d.toPacked();
    std::string f = "BM";
    samples::pcsPutU32(f, static_cast<std::uint32_t>(14 + packed.size()));
    samples::pcsPutU32(f, 0);
    samples::pcsPutU32(f, static_cast<std::uint32_t>(14 + 40 + (d.bitCount() <= 8 ? d.palette().size() * 4 : 0)));
    return f + std::string(packed.begin(), packed.end());
}

// Up to 8 bits the pixels are palette indexes 0 and 1 in a checkerboard, so the same drawing also
// fits a 1-bit image. Deeper images get a gradient whose largest value, at x = 5 and y = 3, is
// 0xA0A090, so no colour byte overflows into the next.
gfx::Dib smallDib(int bits)
{
    auto d = gfx::Dib::create(6, 4, bits).value();
    if (bits <= 8) {
        d.palette()[0] = gfx::RgbQuad::fromRgb(0xFFFFFF);
        d.palette()[1] = gfx::RgbQuad::fromRgb(0x2040C0);
    }
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x)
            d.setPixel(x, y, bits <= 8 ? uint32_t((x + y) & 1) : uint32_t(x * 0x202000 + y * 0x30));
    return d;
}

// The items the containers hold: a bitmap, a text that deflates well, bytes that do not.
std::vector<std::pair<int, std::string>> containerItems()
{
    std::string noise;
    // 73 is odd, so the 40 bytes are all different (11, 84, 157, ...) and leave deflate no repeats
    // to shorten.
    for (int i = 0; i < 40; ++i)
        noise += static_cast<char>((i * 73 + 11) & 0xFF);
    return {{1001, bmpOf(smallDib(24))},
            {1002, std::string(60, 'a') + "huis"},
            {1002, noise},
            {1003, "huis"},
            {1004, std::string(60, 'a') + "huis"}};  // the same bytes as 1002's first: stored once on reload
}

// A first-format container, as the record store writes a new one.
std::string firstFormat(const std::vector<std::pair<int, std::string>>& items)
{
    // The store works on a real file, so the container is built in the scratch folder and read
    // back. A leftover file is removed first, or its records could end up in the seed. If the
    // first save fails the result is an empty string.
    const fs::path file = fuzz::Scratch() / "zaad.dat";
    fs::remove(file);
    TDwFileIO owner;
    owner.SetNoWarnings(true);
    owner.SetFileName(ToStoredPath(file));
    std::string bytes;
    {
        TCompressedDB store(owner);
        owner.SetModified(true);
        if (!store.Save())
            return {};
        const fs::path scratch = fuzz::Scratch() / "item.bmp";
        // Insert takes a path, not bytes, so each item passes through the scratch file. syn starts
        // at -1 again for each item, so no number carries over from the one before.
        for (const auto& [cc, item] : items) {
            writeAll(scratch, item);
            int syn = -1;
            store.Insert(ToStoredPath(scratch), cc, syn);
        }
        store.Save();
    }
    // The store has gone out of scope by now, and the owner it refers to is released before the
    // finished file is read.
    owner.Unlock();
    return readAll(file);
}

// The same items in the second format, put together with the format's encoders.
std::string secondFormat(const std::vector<std::pair<int, std::string>>& items)
{
    std::string area;
    std::string dataIndex, codeIndex;
    std::int32_t id = 0;
    for (const auto& [cc, item] : items) {
        TDataIndexEntry d;
        d.Id = ++id;
        // Nothing is shared here: the text that occurs under both 1002 and 1004 is packed and
        // stored twice, each copy with its own entry and a count of 1.
        d.RefCount = 1;
        // Taken before this item is appended, so it points at the 4-byte length in front of the
        // data, not at the data. The first item lies at kHeaderSize, the second at kHeaderSize + 4
        // + the first one's stored size.
        d.Offset = kHeaderSize + static_cast<std::uint32_t>(area.size());
        d.ItemSize = static_cast<std::uint32_t>(item.size());
        const std::string packed = Deflate(item, 9);
        // Deflate is used only when strictly smaller. The 4-byte "huis" stays as it is, while the
        // 64-byte text with its run of 60 letters is packed, so the seed holds both methods.
        const bool deflate = packed.size() < item.size();
        const std::string& stored = deflate ? packed : item;
        d.StoredSize = static_cast<std::uint32_t>(stored.size());
        d.Method = deflate ? smDeflated : smStored;
        d.Description = CString("item") + CString::Format("%d", id);
        // One checksum covers the unpacked bytes and the other the bytes as stored; they are equal
        // when the item is not deflated.
        d.ItemCrc = UpdateCRC32(0, item);
        d.StoredCrc = UpdateCRC32(0, stored);
        // The length goes low byte first: 300 would be written as 2C 01 00 00.
        for (int k = 0; k < 4; ++k)
            area += static_cast<char>((d.StoredSize >> (8 * k)) & 0xFF);
        area += stored;
        dataIndex += EncodeDataIndexRecord(d);
        codeIndex += EncodeCodeRecord(cc + 70000, 1, id);  // codes beyond 16 bits
    }
    // The header can only be filled in now, since its offsets depend on the sizes of the finished
    // parts. They must follow the order of the final concatenation: header, data area, data index,
    // code index. id has stopped at the number of items, which serves for both counts because each
    // item adds one record to each index.
    TContainerHeader h;
    h.format = TContainerFormat::Second;
    h.tag = 7;
    h.indexStart = kHeaderSize + static_cast<std::uint32_t>(area.size());
    h.dataEntryCount = id;
    h.recordCount = id;
    h.codeIndexStart = h.indexStart + static_cast<std::uint32_t>(dataIndex.size());
    return BuildHeader({}, h) + area + dataIndex + codeIndex;
}

void containerSeeds()
{
    const auto items = containerItems();
    const std::string first = firstFormat(items);
    const std::string second = secondFormat(items);
    put("container", "first-format", first);
    put("container", "second-format", second);
    put("container", "empty", firstFormat({}));
    // The record store's operations: byte 0 even picks a container, the next bytes are the operations.
    const unsigned char opBytes[] = {0, 6, 1, 0, 1, 0, 2, 1, 2, 1, 3, 0, 1, 2, 4, 2, 1, 0, 5, 0, 0, 0, 6, 1, 1, 0};
    // The operations contain zero bytes, so the length is given explicitly; without it the string
    // would end before its first byte.
    const std::string ops(reinterpret_cast<const char*>(opBytes), sizeof opBytes);
    put("recordstore", "container-first", ops + first);
    // The leading "\x01" is a literal of its own because a hex escape would otherwise swallow the
    // digits of 1001.
    put("recordstore", "container-second", ops + second);
    // Byte 0 odd: a named-files list.
    put("recordstore", "named-files",
        "\x01" "1001\t1\tzon.bmp\tde zon\r\n1002\t1\thuis.bmp\r\n1002\t2\tsub\\woning.bmp\thuis\tnog meer\r\n"
        "abc\tfout\r\n1003\t1\tontbreekt.bmp\r\n");
}

// A text-to-concept archive: "Tree.dat" in a zip, the words "ja" and "zon" with one reading each.
std::string t2cArchive()
{
    // A string in the stream is 06, its length and its characters; the class name below has 0C,
    // for its 12 letters. Items of one control character steer the tree: \x01 stands between the
    // letters of a word, \x03 before its reading and \x02 before the first letter of the next
    // word.
    auto item = [](char c) { return std::string("\x06\x01", 2) + c; };
    auto data = [&](std::int32_t cc) {
        TT2CInfo e;
        e.Cc = cc;
        e.Syn = 1;
        TGrammaticalInfoRec r;
        r.wordClass = 1;
        r.Set(0);
        r.Set(9);
        e.AddRecord(r);
        return item('\x03') + std::string("\x02\x01", 2) + e.WriteTo();
    };
    // Pieces with zero bytes need their explicit lengths, or they would be cut off at the first
    // zero.
    const std::string stream = std::string("\0\0\1\0\0\0\0\0", 8) + "\x06\x0CTT2CTreeNode" +
                               std::string("\0\0\3\0\1\0\1\0", 8) + item('j') + item('\x01') + item('a') + data(1001) +
                               item('\x02') + item('z') + item('\x01') + item('o') + item('\x01') + item('n') + data(1002) +
                               std::string(1, '\0');
    const fs::path archive = fuzz::Scratch() / "zaad_T2C.dat";
    int error = 0;
    zip_t* z = zip_open(archive.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!z)
        return {};
    // The last argument 0 leaves the buffer with the caller. libzip reads it only in zip_close, so
    // stream must live until then, and the archive can be read back only after that call.
    zip_source_t* src = zip_source_buffer(z, stream.data(), stream.size(), 0);
    if (zip_file_add(z, "Tree.dat", src, ZIP_FL_OVERWRITE) < 0 || zip_close(z) != 0)
        return {};
    return readAll(archive);
}

void catSeeds()
{
    const fs::path file = fuzz::Scratch() / "zaad.cat";
    // An old file is removed first, so that the database starts without the categories of an
    // earlier run.
    fs::remove(file);
    auto db = TCategoryDB::CreateFromFileName(ToStoredPath(file));
    db->Header = {"; Voorbeeldcategorieen"};
    db->AddCategory(CString("\x01"), "Eten", false);
    db->AddCategory(CString("\x01\x02"), "Fruit", false);
    db->AddCategory(CString("\x02"), "Dieren", false);
    db->AddCCToCategory(CString("\x01"), 2001);
    db->AddCCToCategory(CString("\x01\x02"), 2002);
    db->AddCCToCategory(CString("\x01\x02"), 2003);
    db->AddCCToCategory(CString("\x02"), 4001);
    if (TCategory* c = db->FindCategory(CString("\x02")))
        c->SetName(19, "Dieren");
    db->SetModified(true);
    db->Save();
    db->Unlock();
    put("cat", "written", readAll(file));
}

// Saves a database filled in memory and returns the file's bytes. The name is set only here, so
// one object can be written, extended and written again under another name, as the two plain names
// seeds do.
template <class Db>
std::string written(Db& db, const char* name)
{
    const fs::path file = fuzz::Scratch() / name;
    fs::remove(file);
    db.SetFileName(ToStoredPath(file));
    db.SetModified(true);
    db.Save();
    db.Unlock();
    return readAll(file);
}

void vocabularySeeds()
{
    // Byte 0 picks the kind: 0 names, 1 names with a fourth column, 2 texts, 3 dialect.
    {
        TNamesDB names;
        names.Header = "; Namen";
        names.SetName(1001, 1, "zon");
        names.SetName(1002, 0, "huis, woning");
        names.SetName(1003, 1, "boom");
        // Kind 0 has to be built as a one-character string: the literal "\0" would count as empty
        // and the kind byte would be lost.
        put("vocabulary", "names-plain", std::string(1, '\0') + written(names, "namen.txt"));
        names.Insert(1003, 2, "struik; klein");
        put("vocabulary", "names-numbered", std::string(1, '\0') + written(names, "namen2.txt"));
    }
    {
        TNamesDBEx names;
        names.SetName(1001, 1, "zon");
        names.SetName(1002, 1, "huis");
        names.SetExtra(1002, 1, "zn");
        put("vocabulary", "names-ex", "\x01" + written(names, "namenex.txt"));
    }
    {
        TTextDB texts;
        texts.SetText(1001, "de zon schijnt");
        texts.SetText(1002, "huis, woning");
        texts.SetText(86401, "eigen");
        put("vocabulary", "texts", "\x02" + written(texts, "teksten.txt"));
    }
    {
        TDialectDb dialect;
        dialect.Header = "; Vlaams";
        TDialectData redirect;
        redirect.Kind = TDialectKind::Redirect;
        redirect.CC = 1004;
        redirect.SetTarget(0, 1005, 1);
        dialect.AddEntry(redirect);
        TDialectData text;
        text.Kind = TDialectKind::Text;
        text.DatabaseId = 101;
        text.CC = 1004;
        text.Text = "bol";
        dialect.AddEntry(text);
        // Kind is not set, so this entry keeps the default of TDialectData, next to one redirect
        // and one text entry.
        TDialectData gone;
        gone.CC = 1002;
        gone.Syn = 2;
        dialect.AddEntry(gone);
        put("vocabulary", "dialect", "\x03" + written(dialect, "Dialect.dat"));
    }
    // Byte 4 marks one more kind, whose remainder is a zip archive instead of a text file.
    put("vocabulary", "text-to-concept-archive", "\x04" + t2cArchive());
}

// The three bitmaps have 8, 1 and 24 bits, so the files carry images with a palette as well as one
// without.
void pcsSeeds()
{
    auto symbol = [](const char* dutch, const char* english, gfx::Dib bitmap) {
        samples::PcsSymbol s;
        s.names[0] = dutch;
        s.names[1] = english;
        s.bitmap = std::move(bitmap);
        return s;
    };
    put("pcs", "two", samples::pcsFile({symbol("appel", "apple", smallDib(8)), symbol("brood", "bread", smallDib(1))}));
    put("pcs", "one", samples::pcsFile({symbol("lopen", "walk", smallDib(24))}));
}

}  // namespace

void symbolDbSeeds(const fs::path& root)
{
    g_root = root;
    // Held until the function returns, so it is in place while all four groups save their files.
    ScriptedMessageBoxes boxes;
    containerSeeds();
    catSeeds();
    vocabularySeeds();
    pcsSeeds();
}
