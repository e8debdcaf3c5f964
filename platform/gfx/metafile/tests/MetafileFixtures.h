#pragma once
// Test-side writers for metafile fixtures, byte by byte: each record is
// spelt out by the test so that reader and writer cannot share a misreading.

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "platform/gfx/GdiTypes.h"
#include "platform/gfx/RasterSurface.h"

namespace vesk::gfx::testing {

struct Bytes {
    std::vector<uint8_t> v;
    Bytes& u8(uint8_t x) { v.push_back(x); return *this; }
    Bytes& u16(uint16_t x) { v.push_back(uint8_t(x)); v.push_back(uint8_t(x >> 8)); return *this; }
    Bytes& i16(int16_t x) { return u16(uint16_t(x)); }
    Bytes& u32(uint32_t x) { for (int i = 0; i < 4; ++i) v.push_back(uint8_t(x >> (8 * i))); return *this; }
    Bytes& i32(int32_t x) { return u32(uint32_t(x)); }
    Bytes& raw(const std::vector<uint8_t>& b) { v.insert(v.end(), b.begin(), b.end()); return *this; }
    Bytes& words(std::initializer_list<int> ws) { for (int w : ws) i16(int16_t(w)); return *this; }
    Bytes& longs(std::initializer_list<int> ls) { for (int l : ls) i32(l); return *this; }
};

// A plain metafile: the 18-byte header (type 1, 9 words, version 0x300,
// size in words, object count), the records, then the end record.
class WmfWriter {
public:
    explicit WmfWriter(uint16_t objects) : objects_(objects) {}
    // A record with 16-bit parameters.
    WmfWriter& rec(uint16_t function, std::initializer_list<int> params) {
        Bytes b;
        b.words(params);
        return rec(function, b.v);
    }
    WmfWriter& rec(uint16_t function, const std::vector<uint8_t>& params) {
        Bytes r;
        r.u32(uint32_t(3 + params.size() / 2)).u16(function).raw(params);
        body_.insert(body_.end(), r.v.begin(), r.v.end());
        return *this;
    }
    std::vector<uint8_t> bytes() const {
        Bytes b;
        uint32_t words = uint32_t((18 + body_.size() + 6) / 2);
        b.u16(1).u16(9).u16(0x300).u32(words).u16(objects_).u32(16).u16(0);
        b.raw(body_);
        b.u32(3).u16(0);  // end record
        return b.v;
    }

private:
    uint16_t objects_;
    std::vector<uint8_t> body_;
};

// An enhanced metafile: a header record of 88 bytes, the records, the end record.
// The reference device is 100 x 100 pixels on 100 x 100 millimetres, so the
// frame's hundredths of a millimetre are hundredths of a pixel.
class EmfWriter {
public:
    EmfWriter(int framePixelsX, int framePixelsY, uint16_t handles)
        : fx_(framePixelsX), fy_(framePixelsY), handles_(handles) {}
    EmfWriter& rec(uint32_t type, std::initializer_list<int> params) {
        Bytes b;
        b.longs(params);
        return rec(type, b.v);
    }
    EmfWriter& rec(uint32_t type, const std::vector<uint8_t>& params) {
        Bytes r;
        r.u32(type).u32(uint32_t(8 + params.size())).raw(params);
        body_.insert(body_.end(), r.v.begin(), r.v.end());
        ++count_;
        return *this;
    }
    // Bytes appended as they are, for records that lie about their size.
    EmfWriter& raw(const std::vector<uint8_t>& b) {
        body_.insert(body_.end(), b.begin(), b.end());
        return *this;
    }
    EmfWriter& headerPalette(uint32_t n) { headerPalette_ = n; return *this; }

    std::vector<uint8_t> bytes() const {
        Bytes b;
        uint32_t total = uint32_t(88 + body_.size() + 20);
        b.u32(1).u32(88);
        b.longs({0, 0, fx_ - 1, fy_ - 1});        // bounds
        b.longs({0, 0, fx_ * 100, fy_ * 100});    // frame
        b.u32(0x464D4520).u32(0x10000).u32(total).u32(count_ + 2);
        b.u16(handles_).u16(0).u32(0).u32(0).u32(headerPalette_);
        b.longs({100, 100, 100, 100});            // device pixels, millimetres
        b.raw(body_);
        b.u32(14).u32(20).u32(0).u32(16).u32(20);
        return b.v;
    }

private:
    int fx_, fy_;
    uint16_t handles_;
    uint32_t count_ = 0;
    uint32_t headerPalette_ = 0;
    std::vector<uint8_t> body_;
};

// A stock pen as a handle index in a record (the high bit marks stock objects).
inline constexpr int kNullPen = int(0x80000000u | NULL_PEN);

// 0x00RRGGBB of a surface pixel, for readable expectations.
inline uint32_t rgbAt(const RasterSurface& s, int x, int y) {
    return RasterSurface::toNative(s.getPixel(x, y));
}

}  // namespace vesk::gfx::testing
