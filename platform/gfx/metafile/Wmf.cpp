#include "platform/gfx/metafile/Wmf.h"

#include <cstdlib>

#include "platform/gfx/image/ByteReader.h"

namespace vesk::gfx {

uint16_t PlaceableChecksum(std::span<const uint8_t> h) {
    uint16_t sum = 0;
    for (size_t i = 0; i + 1 < 20 && i + 1 < h.size(); i += 2)
        sum ^= uint16_t(h[i] | (h[i + 1] << 8));
    return sum;
}

Result<Wmf> Wmf::fromBytes(std::span<const uint8_t> data) {
    Wmf w;
    ByteReader key(data);
    if (key.u32() == PlaceableHeader::kKey) {
        ByteReader r(data);
        r.u32();  // key
        r.u16();  // handle, always 0 in files
        PlaceableHeader p;
        p.bounds.left = r.i16();
        p.bounds.top = r.i16();
        p.bounds.right = r.i16();
        p.bounds.bottom = r.i16();
        p.inch = r.u16();
        r.u32();  // reserved
        p.checksum = r.u16();
        if (r.failed())
            return Error::endOfData("placeable header truncated");
        p.checksumValid = p.checksum == PlaceableChecksum(data.first(PlaceableHeader::kSize));
        w.placeable_ = p;
        data = data.subspan(PlaceableHeader::kSize);
    }

    ByteReader r(data);
    uint16_t type = r.u16();
    uint16_t headerWords = r.u16();
    r.u16();  // version
    uint32_t sizeWords = r.u32();
    uint16_t objects = r.u16();
    r.u32();  // largest record
    r.u16();  // unused member count
    if (r.failed())
        return Error::endOfData("metafile header truncated");
    // Type 1 is a metafile in memory, 2 one on disk; both have a 9-word header.
    if (type != 1 && type != 2)
        return Error::badFormat("not a metafile");
    if (headerWords != 9)
        return Error::badFormat("metafile header size");
    // The size counts 16-bit words; in 64 bits it cannot wrap, and it may not
    // claim more than the file holds.
    uint64_t size = uint64_t(sizeWords) * 2;
    if (size < kHeaderSize)
        return Error::badFormat("metafile size smaller than its header");
    // Some drawing programs count the placeable header in the size. Such a
    // file is taken when it overshoots by exactly that header and its records
    // end with the end record inside the file; its size is then set right.
    bool sizeCountsPlaceable = w.placeable_ && size == uint64_t(data.size()) + PlaceableHeader::kSize;
    if (sizeCountsPlaceable)
        size = data.size();
    if (size > data.size())
        return Error::endOfData("metafile truncated");
    w.bits_.assign(data.begin(), data.begin() + long(size));
    w.objects_ = objects;
    if (sizeCountsPlaceable) {
        const uint32_t words = uint32_t(size / 2);
        for (int i = 0; i < 4; ++i)
            w.bits_[6 + size_t(i)] = uint8_t(words >> (8 * i));
    }

    ByteReader rec(w.bits_);
    rec.seek(kHeaderSize);
    bool ended = false;
    while (!rec.atEnd()) {
        size_t at = rec.position();
        uint32_t words = rec.u32();
        uint16_t function = rec.u16();
        if (rec.failed())
            return Error::endOfData("metafile record header truncated");
        // A record is at least its own 6-byte header and ends inside the file.
        if (words < 3)
            return Error::badFormat("metafile record too small");
        if (uint64_t(words) * 2 > w.bits_.size() - at)
            return Error::badFormat("metafile record overruns the file");
        if (function == 0) {
            ended = true;
            break;
        }
        w.frames_.push_back({at, size_t(words) * 2, function});
        rec.seek(at + size_t(words) * 2);
    }
    // A missing end record is tolerated (the records stop with the file),
    // except where the size field was wrong: then the end record shows that
    // the file is whole.
    if (sizeCountsPlaceable && !ended)
        return Error::endOfData("metafile truncated");
    return w;
}

Rect Wmf::window() const {
    if (placeable_)
        return placeable_->bounds;
    constexpr uint16_t kSetWindowOrg = 0x020B;
    constexpr uint16_t kSetWindowExt = 0x020C;
    Point org{};
    Size ext{};
    for (const WmfRecord& r : records()) {
        ByteReader p(r.params);
        int y = p.i16();
        int x = p.i16();
        if (p.failed())
            continue;
        if (r.function == kSetWindowOrg) {
            org = {x, y};
        } else if (r.function == kSetWindowExt) {
            ext = {x, y};
            break;
        }
    }
    // Nothing to go by: a square of 1000 units.
    if (ext.cx == 0 || ext.cy == 0)
        ext = {1000, 1000};
    return {org.x, org.y, org.x + ext.cx, org.y + ext.cy};
}

Size Wmf::himetricSize() const {
    Rect w = window();
    int inch = placeable_ ? (placeable_->inch ? placeable_->inch : 1440) : 96;
    auto scale = [&](int v) { return int((int64_t(std::abs(v)) * 2540 + inch / 2) / inch); };
    return {scale(w.Width()), scale(w.Height())};
}

std::vector<WmfRecord> Wmf::records() const {
    std::vector<WmfRecord> out;
    out.reserve(frames_.size());
    std::span<const uint8_t> all(bits_);
    for (const Frame& f : frames_)
        out.push_back({f.function, all.subspan(f.offset + 6, f.size - 6)});
    return out;
}

}  // namespace vesk::gfx
