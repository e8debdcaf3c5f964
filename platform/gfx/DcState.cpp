/*
 * Converts points and lengths between logical and device units for one mapping. A point is taken
 * relative to one origin, scaled, then moved to the other; a length is scaled without origins and
 * loses its sign. Both directions share Scale, with the two extents swapped.
 */
#include "platform/gfx/DcState.h"

#include <cstdint>
#include <cstdlib>

namespace vesk::gfx {

namespace {

// v × num ÷ den with halves away from zero, kept inside a range where later
// sums cannot overflow.
int Scale(std::int64_t v, std::int64_t num, std::int64_t den)
{
    if (den == 0)
        return 0;
    std::int64_t p = v * num;
    bool negative = (p < 0) != (den < 0);
    std::int64_t up = p < 0 ? -p : p;
    std::int64_t ud = den < 0 ? -den : den;
    // Adding half the divisor to the magnitude rounds halves up: 5 × 1 ÷ 2 gives (5 + 1) ÷ 2 = 3,
    // and −5 gives −3 because the sign is put back last.
    std::int64_t q = (up + ud / 2) / ud;
    constexpr std::int64_t kLimit = 1 << 28;
    if (q > kLimit)
        q = kLimit;
    return static_cast<int>(negative ? -q : q);
}

}  // namespace

namespace {

int Clamp(std::int64_t v)
{
    // A scaled value is at most 2^28, but an origin can be any int, so the sum is made in 64 bits
    // and capped here.
    constexpr std::int64_t kLimit = 1 << 29;
    return static_cast<int>(v > kLimit ? kLimit : (v < -kLimit ? -kLimit : v));
}

}  // namespace

Point Mapping::toDevice(Point l) const
{
    return {Clamp(static_cast<std::int64_t>(Scale(static_cast<std::int64_t>(l.x) - windowOrg.x, viewportExt.cx, windowExt.cx)) + viewportOrg.x),
            Clamp(static_cast<std::int64_t>(Scale(static_cast<std::int64_t>(l.y) - windowOrg.y, viewportExt.cy, windowExt.cy)) + viewportOrg.y)};
}

Point Mapping::toLogical(Point d) const
{
    return {Clamp(static_cast<std::int64_t>(Scale(static_cast<std::int64_t>(d.x) - viewportOrg.x, windowExt.cx, viewportExt.cx)) + windowOrg.x),
            Clamp(static_cast<std::int64_t>(Scale(static_cast<std::int64_t>(d.y) - viewportOrg.y, windowExt.cy, viewportExt.cy)) + windowOrg.y)};
}

int Mapping::widthToDevice(int logical) const { return std::abs(Scale(logical, viewportExt.cx, windowExt.cx)); }
int Mapping::heightToDevice(int logical) const { return std::abs(Scale(logical, viewportExt.cy, windowExt.cy)); }
int Mapping::widthToLogical(int device) const { return std::abs(Scale(device, windowExt.cx, viewportExt.cx)); }
int Mapping::heightToLogical(int device) const { return std::abs(Scale(device, windowExt.cy, viewportExt.cy)); }

}  // namespace vesk::gfx
