/*
 * Scales an integer by a fraction through a 64-bit product, so the multiplication cannot overflow;
 * -1 answers a zero divisor or a quotient above the int maximum.
 */
#include "platform/gfx/GdiTypes.h"

#include <cstdint>
#include <limits>

namespace vesk::gfx {

int MulDiv(int number, int numerator, int denominator)
{
    if (denominator == 0)
        return -1;
    std::int64_t p = static_cast<std::int64_t>(number) * numerator;
    std::int64_t d = denominator;
    // The sign is set aside so that rounding works on magnitudes: 5 * 1 / -2 gives (5 + 1) / 2 =
    // 3, hence -3.
    bool negative = (p < 0) != (d < 0);
    std::uint64_t up = p < 0 ? static_cast<std::uint64_t>(-p) : static_cast<std::uint64_t>(p);
    std::uint64_t ud = d < 0 ? static_cast<std::uint64_t>(-d) : static_cast<std::uint64_t>(d);
    // Halves round away from zero: add half the divisor before dividing.
    std::uint64_t q = (up + ud / 2) / ud;
    if (q > static_cast<std::uint64_t>(std::numeric_limits<int>::max()))
        return -1;
    return negative ? -static_cast<int>(q) : static_cast<int>(q);
}

}  // namespace vesk::gfx
