/*
 * Loads glyphs from a file of fixed-size records, writes them back and draws them by code. The
 * reader accepts two layouts, one with 16-bit codes and no header and one with a checksummed
 * header and 32-bit codes, while the writer produces the second. In both, a glyph record states
 * how many of the records after it belong to the glyph. Drawing and stepping through variants work
 * on the list that the reader fills.
 */
#include "symboldb/kinds/glyphs/GlyphDB.h"

#include <vector>

#include "platform/base/Endian.h"
#include "platform/base/MessageBox.h"
#include "platform/base/Paths.h"
#include "platform/components/Streams.h"
#include "symboldb/framework/Crc32.h"
#include "symboldb/framework/DatabaseClasses.h"
#include "symboldb/framework/GlarvinIniFile.h"

namespace vesk::glarvin {

namespace {

constexpr int kMaxRecordsPerGlyph = 0xFFFF;

// Null means that the type is not known in this layout, and the reader then passes over the
// record. A circle exists in the wide layout alone.
std::unique_ptr<TDrawElement> MakeElement(std::uint8_t type, bool wide)
{
    switch (type) {
    case grLine: return std::make_unique<TLine>();
    case grEllipseBox:
    case grEllipse: return std::make_unique<TEllipse>();
    case grArc: return std::make_unique<TArc>();
    case grPolygonFill1:
    case grPolygonFill2:
    case grPolygonFill3:
    case grPolygonFill0: return std::make_unique<TPolygon>();
    case grBezier: return std::make_unique<TBezier>();
    case grRectangle: return std::make_unique<TRectangle>();
    case grCircle: return wide ? std::make_unique<TCircle>() : nullptr;
    default: return nullptr;
    }
}

}  // namespace

void TGlyphDB::InitIOHandlers()
{
    SetFileHandlers([this](TStream& s) { return ReadGlyphFile(s); }, [this](TStream& s) { return WriteGlyphFile(s); });
}

bool TGlyphDB::DataFileExists(TGlarvinIniFile& ini, const CString& section)
{
    const CString name = ini.ReadString(section, "DBFileName", "");
    return !name.IsEmpty() && FileExists(TGlarvinIniFile::CombinePath(ini.GetBasePath(), name));
}

bool TGlyphDB::ReadGlyphFile(TStream& file)
{
    Glyphs.Items.clear();
    bool completed = false;
    // Remembers the element added last, so that a continuation record can find its polygon.
    // Elements have their own allocation, so the pointer stays good while the lists grow.
    TDrawElement* lastElement = nullptr;

    std::uint8_t header[kHeaderSize] = {};
    int recordSize = kGlyphRecord16;
    // The checksum at offset 4 over the bytes from offset 8 on decides which layout this is. The
    // magic number at the start is not compared.
    if (file.Read(header, kHeaderSize) == kHeaderSize && UpdateCRC32(0, header + 8, kHeaderSize - 8) == LoadLe32(header + 4)) {
        FormatVersion = LoadLe32(header + 8);
        recordSize = kGlyphRecord32;
    } else {
        // Without a header these bytes already belong to the first records, so reading starts
        // again at 0. FormatVersion keeps the value it had.
        file.SetPosition(0);
    }
    const bool wide = recordSize == kGlyphRecord32;

    std::vector<std::uint8_t> record(static_cast<size_t>(recordSize));
    const auto readRecord = [&] { return file.Read(record.data(), recordSize) == recordSize; };
    while (readRecord()) {
        // Records outside a glyph are passed over until the next glyph record.
        if (record[0] != grGlyph)
            continue;
        auto glyph = std::make_unique<TGlyph>();
        // The code starts at byte 3 in both layouts but takes two bytes more in the wide one, so
        // count and kind move up by two.
        glyph->Code = wide ? LoadLe32(&record[3]) : LoadLe16(&record[3]);
        const int count = wide ? LoadLe16(&record[7]) : LoadLe16(&record[5]);
        glyph->Kind = wide ? record[9] : record[7];
        // Taken before the glyph is moved into the list, because the unique_ptr is empty
        // afterwards.
        TGlyph* target = glyph.get();
        if (wide) {
            // In the wide layout a repeated code ends the reading. Glyphs read so far stay, and
            // the answer tells whether one of them was complete.
            if (Glyphs.AddUnique(glyph) < 0) {
                PlainMessageBox("Database Error in " + FileName());
                return completed;
            }
        } else {
            // The older layout may repeat a code. Both glyphs are kept, and lookups find the later
            // one.
            Glyphs.Items.push_back(std::move(glyph));
        }
        bool whole = true;
        // The count is one of records, not of elements: attributes, polygon continuations and
        // unknown types use it up as well.
        for (int i = 0; i < count; ++i) {
            // A file that ends inside a glyph keeps what was read of it.
            if (!readRecord()) {
                whole = false;
                break;
            }
            const std::uint8_t type = record[0];
            if (type == grAttributes) {
                // The wide layout gives each value two bytes, of which the low one is used. Value
                // 3 is at byte 7 there and at byte 4 in the older layout.
                for (int k = 0; k < 8; ++k)
                    target->AttrPoints[k] = wide ? record[static_cast<size_t>(1 + 2 * k)] : record[static_cast<size_t>(1 + k)];
                // Wide coordinates are signed, so 0xFFFF is -1. In the older layout they are
                // single bytes from 0 to 255.
                target->RefPoint = wide ? TPoint{static_cast<std::int16_t>(LoadLe16(&record[17])),
                                                 static_cast<std::int16_t>(LoadLe16(&record[19]))}
                                        : TPoint{record[9], record[10]};
                continue;
            }
            if (type == grPolygonMore) {
                // The cast gives null when there is no last element or it is no polygon, and the
                // record is then ignored.
                if (auto* polygon = dynamic_cast<TPolygon*>(lastElement))
                    wide ? polygon->LoadRecord32(record.data()) : polygon->LoadRecord16(record.data());
                continue;
            }
            std::unique_ptr<TDrawElement> element = MakeElement(type, wide);
            if (!element)
                continue;
            if (wide && type == grEllipseBox) {
                // A box record: convert it in place to centre and radii.
                const int left = static_cast<std::int16_t>(LoadLe16(&record[1]));
                const int top = static_cast<std::int16_t>(LoadLe16(&record[3]));
                const int right = static_cast<std::int16_t>(LoadLe16(&record[5]));
                const int bottom = static_cast<std::int16_t>(LoadLe16(&record[7]));
                // With left 10 and right 21 the centre is 15 and the radius 21 - 15 = 6. The
                // results overwrite the box in the record, so that LoadRecord32 below finds centre
                // and radii.
                const int cx = (left + right) / 2;
                const int cy = (top + bottom) / 2;
                StoreLe16(&record[1], cx);
                StoreLe16(&record[3], cy);
                StoreLe16(&record[5], right - cx);
                StoreLe16(&record[7], bottom - cy);
            }
            lastElement = element.get();
            target->Elements.push_back(std::move(element));
            wide ? lastElement->LoadRecord32(record.data()) : lastElement->LoadRecord16(record.data());
            static constexpr std::uint8_t kFillOfPolygon[4] = {1, 2, 3, 0};
            // Done after loading, so the fill from the type is the one that stays. The type serves
            // as an index, so the four polygon types need consecutive values from Fill1 to Fill0.
            if (type >= grPolygonFill1 && type <= grPolygonFill0)
                lastElement->FillKind = kFillOfPolygon[type - grPolygonFill1];
        }
        // The glyph that was cut off stays in the list but does not count as complete. A file with
        // nothing but such a glyph answers false.
        if (!whole)
            break;
        completed = true;
    }
    return completed;
}

bool TGlyphDB::WriteGlyphFile(TStream& file)
{
    std::uint8_t header[kHeaderSize] = {};
    StoreLe32(header, kMagic);
    StoreLe32(header + 8, 2);
    // Computed last, since it covers the version stored just before. The checksum itself is at
    // offset 4, outside the bytes it covers.
    StoreLe32(header + 4, UpdateCRC32(0, header + 8, kHeaderSize - 8));
    file.WriteBuffer(header, kHeaderSize);

    // Stays false for an empty list, although the header has been written by then.
    bool written = false;
    for (size_t index = 0; index < Glyphs.Items.size(); ++index) {
        const auto& glyph = Glyphs.Items[index];
        // Older files may hold a code twice, and this layout's reader stops at a
        // repeated code: keep the glyph that lookups find, the last one.
        if (Glyphs.IndexOfCode(glyph->Code) != static_cast<int>(index))
            continue;
        // The number of records is not known yet. The glyph record is written now to hold its
        // place and once more when the count is there, so the stream has to allow going back.
        const std::int64_t glyphAt = file.Position();
        std::uint8_t r[kGlyphRecord32] = {};
        r[0] = grGlyph;
        StoreLe32(r + 3, glyph->Code);
        r[9] = glyph->Kind;
        file.WriteBuffer(r, kGlyphRecord32);

        int records = 0;
        std::uint8_t a[kGlyphRecord32] = {};
        a[0] = grAttributes;
        for (int k = 0; k < 8; ++k)
            StoreLe16(a + 1 + 2 * k, glyph->AttrPoints[k]);
        StoreLe16(a + 17, glyph->RefPoint.x);
        StoreLe16(a + 19, glyph->RefPoint.y);
        file.WriteBuffer(a, kGlyphRecord32);
        // The attribute record counts too, which leaves 65534 for the elements.
        ++records;

        for (const auto& e : glyph->Elements) {
            if (auto* polygon = dynamic_cast<const TPolygon*>(e.get())) {
                // At most 255 points fit the count byte.
                const int n = std::min<int>(static_cast<int>(polygon->Points.size()), 255);
                // The glyph record counts the records after it in 16 bits.
                if (records + std::max(1, (n + 6) / 7) > kMaxRecordsPerGlyph)
                    break;
                static constexpr std::uint8_t kTypeOfFill[4] = {grPolygonFill0, grPolygonFill1, grPolygonFill2,
                                                                grPolygonFill3};
                // A polygon without points still takes its one record, so that it reads back.
                for (int first = 0; first == 0 || first < n; first += 7) {
                    std::uint8_t p[kGlyphRecord32] = {};
                    // The first record carries the fill in its type, and the following ones are
                    // marked as continuations. A fill kind above 3 is written as Fill0.
                    p[0] = first == 0 ? (polygon->FillKind < 4 ? kTypeOfFill[polygon->FillKind]
                                                               : static_cast<std::uint8_t>(grPolygonFill0))
                                      : static_cast<std::uint8_t>(grPolygonMore);
                    // The count is that of the whole polygon and is repeated in its continuation
                    // records. Ten points give two records that both say 10 and hold 7 and 3
                    // points.
                    p[1] = static_cast<std::uint8_t>(n);
                    for (int k = 0; k < 7 && first + k < n; ++k) {
                        // Point k starts at byte 2 + 4k with x, and y follows two bytes later. The
                        // seventh point ends at byte 29.
                        StoreLe16(p + 2 + 4 * k, polygon->Points[static_cast<size_t>(first + k)].x);
                        StoreLe16(p + 4 + 4 * k, polygon->Points[static_cast<size_t>(first + k)].y);
                    }
                    file.WriteBuffer(p, kGlyphRecord32);
                    ++records;
                }
                continue;
            }
            if (records + 1 > kMaxRecordsPerGlyph)
                break;
            // Cleared for each element, so bytes that SaveRecord does not set are written as 0.
            std::uint8_t er[kGlyphRecord32] = {};
            e->SaveRecord(er);
            file.WriteBuffer(er, kGlyphRecord32);
            ++records;
        }
        const std::int64_t end = file.Position();
        StoreLe16(r + 7, records);
        file.SetPosition(glyphAt);
        file.WriteBuffer(r, kGlyphRecord32);
        // Back to the end, or the next glyph would overwrite the records of this one.
        file.SetPosition(end);
        written = true;
    }
    return written;
}

void TGlyphDB::DrawGlyph(std::uint32_t code, TCanvas& canvas, const TRect& rect, int centreMode,
                         std::uint8_t direction, const TPenRecord& pen, int penWidth, const TModifiers* modifiers)
{
    // Code 0 stands for no glyph, so nothing is drawn.
    if (code == 0)
        return;
    std::uint32_t p5 = 0, p2 = 0, p3 = 0, p4 = 0, p6 = 0;
    if (GetCompositeParts(code, p5, p2, p3, p4, p6)) {
        // Parts are drawn in the order of the list, not in the order in which they were returned.
        // The test for 0 keeps an unused part from matching a glyph whose code is 0.
        for (const auto& g : Glyphs.Items) {
            const std::uint32_t c = g->Code;
            if (c == code || (c != 0 && (c == p5 || c == p2 || c == p3 || c == p4 || c == p6)))
                g->Draw(canvas, rect, centreMode, direction, pen, penWidth, KeepElementOrder, modifiers);
        }
        return;
    }
    if (TGlyph* g = FindGlyph(code))
        g->Draw(canvas, rect, centreMode, direction, pen, penWidth, KeepElementOrder, modifiers);
}

int TGlyphDB::MaxVariant(std::uint32_t code) const
{
    // Also the answer when no glyph shares base, subclass and class, so 0 does not prove that
    // variant 0 exists.
    int best = 0;
    for (const auto& g : Glyphs.Items)
        if (GlyphBase(g->Code) == GlyphBase(code) && GlyphSubclass(g->Code) == GlyphSubclass(code) &&
            GlyphClass(g->Code) == GlyphClass(code))
            best = std::max(best, GlyphVariant(g->Code));
    return best;
}

std::uint32_t TGlyphDB::NextVariant(std::uint32_t code)
{
    if (FormatVersion < 2)
        return code;
    const int base = GlyphBase(code), variant = GlyphVariant(code), sub = GlyphSubclass(code), cls = GlyphClass(code);
    // The variant field is not masked: past 63 it runs into the subclass.
    const std::uint32_t next = MakeGlyphCode(base, variant + 1, sub, cls);
    if (HasGlyph(next))
        return next;
    // After the last variant the step goes round to 0: with variants 0 to 2, 2 is followed by 0. A
    // gap in the numbers has the same effect. Without a variant 0 the code stays as it is.
    const std::uint32_t first = MakeGlyphCode(base, 0, sub, cls);
    return HasGlyph(first) ? first : code;
}

std::uint32_t TGlyphDB::PrevVariant(std::uint32_t code)
{
    if (FormatVersion < 2)
        return code;
    KeepElementOrder = true;
    const int base = GlyphBase(code), variant = GlyphVariant(code), sub = GlyphSubclass(code), cls = GlyphClass(code);
    // From variant 0 this passes -1, which MakeGlyphCode turns into 65535. Unless a glyph has the
    // resulting code, the step goes on to the highest variant below.
    const std::uint32_t prev = MakeGlyphCode(base, variant - 1, sub, cls);
    if (HasGlyph(prev))
        return prev;
    // The highest variant in use, so with variants 0 to 2 the step back from 0 gives 2.
    const std::uint32_t last = MakeGlyphCode(base, MaxVariant(code), sub, cls);
    return HasGlyph(last) ? last : code;
}

void RegisterGlyphDB()
{
    // Ties the class name to two callbacks: one builds a database from its ini section, the other
    // tells whether its data file exists. They capture nothing and get the ini file with each
    // call.
    RegisterDatabaseClass("TGlyphDB",
                          {[](TGlarvinIniFile& ini, const CString& section) -> std::unique_ptr<TDatabase> {
                               auto db = std::make_unique<TGlyphDB>();
                               db->CreateFromIni(&ini, section, nullptr);
                               return db;
                           },
                           [](TGlarvinIniFile& ini, const CString& section) {
                               return TGlyphDB::DataFileExists(ini, section);
                           }});
}

}  // namespace vesk::glarvin
