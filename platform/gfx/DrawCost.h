#pragma once
// What drawing costs, in the units a picture's drawing budget counts (see
// DcBackend::drawWork): about what a plain fill of eight pixels costs. Each
// kind of work is weighed by what it takes against such a fill, measured.

#include <cstdint>

namespace vesk::gfx::cost {

// A plain fill of `pixels` over `rows` rows.
constexpr std::uint64_t Fill(std::uint64_t rows, std::uint64_t pixels) { return rows + pixels / 8; }
// Pixels each read, scaled and combined with the surface (bitmaps).
constexpr std::uint64_t Blend(std::uint64_t pixels) { return pixels; }
// A flood fill by the area it fills: found, then painted, a pass each.
constexpr std::uint64_t Flood(std::uint64_t rows, std::uint64_t pixels) { return 2 * Fill(rows, pixels); }
// A font realised for the first time in a drawing: the face read and its
// hinting run at the size, as much as about half a million pixels filled.
constexpr std::uint64_t kNewFont = std::uint64_t(1) << 16;

}  // namespace vesk::gfx::cost
