#pragma once
// Internal: a little-endian reader over a span with a sticky failure flag.
// Every read checks what remains; after the first short read all further reads
// give zero and failed() stays true, so a record is read first and checked once.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

namespace vesk::gfx {

class ByteReader {
public:
    explicit ByteReader(std::span<const uint8_t> data) : data_(data) {}

    size_t position() const { return pos_; }
    size_t remaining() const { return data_.size() - pos_; }
    size_t size() const { return data_.size(); }
    bool failed() const { return failed_; }
    bool atEnd() const { return pos_ == data_.size(); }
    std::span<const uint8_t> data() const { return data_; }

    uint8_t u8() { uint8_t v = 0; read(&v, 1); return v; }
    uint16_t u16() {
        uint8_t b[2] = {0, 0};
        read(b, 2);
        return uint16_t(b[0] | (b[1] << 8));
    }
    int16_t i16() { return int16_t(u16()); }
    uint32_t u32() {
        uint8_t b[4] = {0, 0, 0, 0};
        read(b, 4);
        return uint32_t(b[0]) | (uint32_t(b[1]) << 8) | (uint32_t(b[2]) << 16) | (uint32_t(b[3]) << 24);
    }
    int32_t i32() { return int32_t(u32()); }

    // A sub-span of n bytes; empty (and failed) when fewer remain.
    std::span<const uint8_t> bytes(size_t n) {
        if (failed_ || n > remaining()) {
            failed_ = true;
            pos_ = data_.size();
            return {};
        }
        auto s = data_.subspan(pos_, n);
        pos_ += n;
        return s;
    }
    void skip(size_t n) { (void)bytes(n); }
    void seek(size_t p) {
        if (p > data_.size()) {
            failed_ = true;
            pos_ = data_.size();
        } else {
            pos_ = p;
        }
    }

private:
    void read(uint8_t* out, size_t n) {
        auto s = bytes(n);
        if (!s.empty())
            std::memcpy(out, s.data(), n);
    }

    std::span<const uint8_t> data_;
    size_t pos_ = 0;
    bool failed_ = false;
};

// Little-endian appenders for writers.
inline void putU8(std::vector<uint8_t>& out, uint8_t v) { out.push_back(v); }
inline void putU16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}
inline void putU32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(uint8_t(v >> (8 * i)));
}
inline void putI32(std::vector<uint8_t>& out, int32_t v) { putU32(out, uint32_t(v)); }
inline void putI16(std::vector<uint8_t>& out, int16_t v) { putU16(out, uint16_t(v)); }

}  // namespace vesk::gfx
