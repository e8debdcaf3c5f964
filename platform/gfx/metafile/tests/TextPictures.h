#pragma once
// Enhanced metafiles of text for tests and benchmarks: fonts near the
// largest device size, each with another orientation, and long texts whose
// characters all stand at one place.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/gfx/GdiTypes.h"

namespace vesk::gfx::testing {

class TextEmf {
public:
    // A picture whose frame is w x h device pixels at 100 pixels a millimetre.
    TextEmf(int w, int h) : w_(w), h_(h) {}

    void font(uint32_t slot, int height, int escapement, const char* face = "Arial")
    {
        std::vector<int32_t> p = {int32_t(slot), height, 0, escapement, escapement, 400, 0, 0};
        // 32 UTF-16 units of face name, two to a long.
        std::u16string name(32, u'\0');
        for (int i = 0; face[i] && i < 31; ++i)
            name[size_t(i)] = char16_t(face[i]);
        for (size_t i = 0; i < 32; i += 2)
            p.push_back(int32_t(uint32_t(name[i]) | uint32_t(name[i + 1]) << 16));
        rec(82 /* EXTCREATEFONTINDIRECTW */, p);
    }
    void select(uint32_t slot) { rec(37 /* SELECTOBJECT */, {int32_t(slot)}); }
    void remove(uint32_t slot) { rec(40 /* DELETEOBJECT */, {int32_t(slot)}); }
    // ExtTextOutW of text at (x, y) with the advances given (none: the font's).
    void text(int x, int y, const std::u16string& s, const std::vector<int32_t>& dx = {})
    {
        const uint32_t head = 8 + 17 * 4;
        const uint32_t strBytes = uint32_t((s.size() * 2 + 3) / 4 * 4);
        std::vector<int32_t> p = {0, 0, -1, -1, 1 /* compatible */, 0, 0, x, y, int32_t(s.size()), int32_t(head),
                                  0, 0, 0, -1, -1, dx.empty() ? 0 : int32_t(head + strBytes)};
        for (size_t i = 0; i < s.size(); i += 2)
            p.push_back(int32_t(uint32_t(s[i]) | (i + 1 < s.size() ? uint32_t(s[i + 1]) << 16 : 0u)));
        p.insert(p.end(), dx.begin(), dx.end());
        rec(84 /* EXTTEXTOUTW */, p);
    }
    void rec(uint32_t type, const std::vector<int32_t>& p)
    {
        put(type);
        put(uint32_t(8 + 4 * p.size()));
        for (int32_t v : p)
            put(uint32_t(v));
        ++records_;
    }
    size_t size() const { return body_.size() + 88 + 20; }

    std::vector<uint8_t> bytes() const
    {
        TextEmf out(w_, h_);
        out.put(1);
        out.put(88);
        for (int v : {0, 0, w_ - 1, h_ - 1, 0, 0, w_ * 100, h_ * 100})
            out.put(uint32_t(v));
        for (uint32_t v : {0x464D4520u, 0x10000u, uint32_t(size()), uint32_t(records_ + 2)})
            out.put(v);
        out.put(64);  // handles, reserved
        for (int v : {0, 0, 0, 100, 100, 100, 100})  // device pixels, millimetres
            out.put(uint32_t(v));
        out.body_.insert(out.body_.end(), body_.begin(), body_.end());
        for (uint32_t v : {14u /* EOF */, 20u, 0u, 16u, 20u})
            out.put(v);
        return out.body_;
    }

private:
    void put(uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            body_.push_back(uint8_t(v >> (8 * i)));
    }
    int w_, h_;
    std::vector<uint8_t> body_;
    int records_ = 0;
};

// Fonts near the largest device size, each created with another
// orientation, selected, used for a word at the frame's corner and deleted:
// every record asks for a font not realised before.
inline std::vector<uint8_t> ManyFontsEmf(int w, int h, size_t bytes)
{
    TextEmf e(w, h);
    for (int i = 0; e.size() < bytes; ++i) {
        e.font(1, -(2000 + i % 40), (i * 10) % 3600, i % 2 ? "Times New Roman" : "Arial");
        e.select(1);
        e.text(-(i % 7) * 100, -(i % 5) * 100, u"Wg");
        e.select(0x80000000u | 13 /* SYSTEM_FONT */);
        e.remove(1);
    }
    return e.bytes();
}

// One text record of many characters with zero advances (or the advance
// given), in a font near the largest device size.
inline std::vector<uint8_t> ZeroAdvanceTextEmf(int w, int h, size_t bytes, int32_t advance = 0)
{
    TextEmf e(w, h);
    e.font(1, -2040, 0);
    e.select(1);
    const size_t n = bytes > 400 ? (bytes - 400) / 6 : 1;
    std::u16string s;
    for (size_t i = 0; i < n; ++i)
        s.push_back(char16_t(u'A' + i % 26));
    e.text(-300, -200, s, std::vector<int32_t>(n, advance));
    return e.bytes();
}

// Ordinary text: words in a small font over the frame, as a sheet's cells.
inline std::vector<uint8_t> WordsEmf(int w, int h, size_t bytes)
{
    TextEmf e(w, h);
    e.font(1, -11, 0);
    e.select(1);
    for (int i = 0; e.size() < bytes; ++i)
        e.text((i * 37) % (w > 40 ? w - 40 : 1), (i * 13) % (h > 12 ? h - 12 : 1), u"woord");
    return e.bytes();
}

}  // namespace vesk::gfx::testing
