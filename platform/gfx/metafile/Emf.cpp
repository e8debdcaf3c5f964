#include "platform/gfx/metafile/Emf.h"

#include "platform/gfx/image/ByteReader.h"
#include "platform/gfx/metafile/MetafileObjects.h"

namespace vesk::gfx {

namespace {

// The fixed part of the header record, up to the reference device size.
constexpr size_t kMinHeader = 88;

}  // namespace

Result<Emf> Emf::fromBytes(std::span<const uint8_t> data) {
    Emf e;
    ByteReader r(data);
    uint32_t type = r.u32();
    uint32_t headerSize = r.u32();
    EmfHeader& h = e.header_;
    h.bounds = ReadRectL(r);
    h.frame = ReadRectL(r);
    uint32_t signature = r.u32();
    h.version = r.u32();
    h.bytes = r.u32();
    h.records = r.u32();
    h.handles = r.u16();
    r.u16();  // reserved
    uint32_t descChars = r.u32();
    uint32_t descOffset = r.u32();
    uint32_t paletteCount = r.u32();
    h.device.cx = r.i32();
    h.device.cy = r.i32();
    h.millimeters.cx = r.i32();
    h.millimeters.cy = r.i32();
    if (r.failed())
        return Error::endOfData("enhanced metafile header truncated");
    if (type != kHeaderRecord || signature != EmfHeader::kSignature)
        return Error::badFormat("not an enhanced metafile");
    if (headerSize < kMinHeader || headerSize % 4 != 0 || headerSize > data.size())
        return Error::badFormat("enhanced metafile header size");
    // The stated file size bounds the records; it may not exceed the bytes held.
    if (h.bytes < headerSize)
        return Error::badFormat("enhanced metafile size smaller than its header");
    if (h.bytes > data.size())
        return Error::endOfData("enhanced metafile truncated");
    if (h.handles == 0)
        return Error::badFormat("enhanced metafile without an object table");
    if (paletteCount > kMaxPaletteEntries)
        return Error::badFormat("enhanced metafile palette count too large");
    // The description lies inside the header record (64-bit sums cannot wrap).
    if (descChars > 0) {
        uint64_t end = uint64_t(descOffset) + uint64_t(descChars) * 2;
        if (descOffset < kMinHeader || end > headerSize)
            return Error::badFormat("enhanced metafile description outside its header");
        e.description_ = Utf16ToCp1252(data.subspan(descOffset, size_t(descChars) * 2));
        // The description ends with terminators that are not part of its text.
        while (!e.description_.IsEmpty() && e.description_[e.description_.GetLength() - 1] == '\0')
            e.description_ = e.description_.Left(e.description_.GetLength() - 1);
    }
    e.bits_.assign(data.begin(), data.begin() + long(h.bytes));

    ByteReader rec(e.bits_);
    bool ended = false;
    while (!rec.atEnd() && !ended) {
        size_t at = rec.position();
        uint32_t t = rec.u32();
        uint32_t size = rec.u32();
        if (rec.failed())
            return Error::endOfData("enhanced metafile record header truncated");
        // Records are whole 32-bit words, at least their own type and size,
        // and end inside the file.
        if (size < 8 || size % 4 != 0)
            return Error::badFormat("enhanced metafile record size");
        if (size > e.bits_.size() - at)
            return Error::badFormat("enhanced metafile record overruns the file");
        if (at == 0 && t != kHeaderRecord)
            return Error::badFormat("enhanced metafile does not start with its header");
        e.frames_.push_back({at, size, t});
        if (t == kEofRecord) {
            ended = true;
            // The palette travels in the end record: count, offset, entries.
            ByteReader eof(std::span<const uint8_t>(e.bits_).subspan(at, size));
            eof.skip(8);
            uint32_t n = eof.u32();
            uint32_t off = eof.u32();
            if (eof.failed())
                return Error::badFormat("enhanced metafile end record too short");
            if (n > 0) {
                if (n > kMaxPaletteEntries || off < 16 || uint64_t(off) + uint64_t(n) * 4 > size)
                    return Error::badFormat("enhanced metafile palette outside its record");
                eof.seek(off);
                e.palette_.resize(n);
                for (auto& q : e.palette_) {
                    // Palette entries are red, green, blue, flags.
                    q.red = eof.u8();
                    q.green = eof.u8();
                    q.blue = eof.u8();
                    q.reserved = eof.u8();
                }
            }
        }
        rec.seek(at + size);
    }
    if (!ended)
        return Error::endOfData("enhanced metafile without its end record");
    return e;
}

std::vector<EmfRecord> Emf::records() const {
    std::vector<EmfRecord> out;
    out.reserve(frames_.size());
    std::span<const uint8_t> all(bits_);
    for (const Frame& f : frames_)
        out.push_back({f.type, all.subspan(f.offset, f.size)});
    return out;
}

}  // namespace vesk::gfx
