/*
 * Does rounded integer scaling, fills environment values into text and words errno values. The
 * functions share no state and report nothing by exception of their own: a scaling that cannot be
 * done gives -1, and an unknown variable name stays in the text.
 */
#include "Helpers.h"

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/base/Paths.h"

namespace vesk {

int MulDiv(int a, int b, int c)
{
    if (c == 0)
        return -1;
    const std::int64_t p = static_cast<std::int64_t>(a) * b;
    std::int64_t q = p / c;
    // The remainder takes the sign of p: -7 / 2 gives q = -3 and r = -1, and since 2 >= 2 the
    // result is -4. The step's sign comes from p and c because q may be 0, as for -1 / 2.
    const std::int64_t r = p % c;
    // Round half away from zero: compare twice the remainder with the divisor.
    if (2 * (r < 0 ? -r : r) >= (c < 0 ? -static_cast<std::int64_t>(c) : c))
        q += ((p < 0) != (c < 0)) ? -1 : 1;
    if (q > INT_MAX || q < INT_MIN)
        return -1;
    return static_cast<int>(q);
}

CString ExpandEnvironmentStrings(const CString& text)
{
    const std::string& s = text.str();
    CString out;
    std::size_t i = 0;
    while (i < s.size()) {
        const std::size_t open = s.find('%', i);
        const std::size_t close = open == std::string::npos ? std::string::npos : s.find('%', open + 1);
        if (close == std::string::npos) {
            out += CString(s.substr(i));
            break;
        }
        out += CString(s.substr(i, open - i));
        const std::string name = CString(s.substr(open + 1, close - open - 1)).ToUtf8();
        const char* value = name.empty() ? nullptr : std::getenv(name.c_str());
        if (value) {
            out += CString::FromUtf8(value);
        } else if (CString(name).EqualsNoCase("TMP") || CString(name).EqualsNoCase("TEMP")) {
            out += ToStoredPath(TempFolder());
        } else {
            // Unknown names stay as written, percent signs included.
            out += CString(s.substr(open, close - open + 1));
        }
        // Goes on behind the closing percent sign in the source text, so percent signs inside an
        // inserted value are not expanded again.
        i = close + 1;
    }
    return out;
}

CString ErrorText(int errnoValue)
{
    if (errnoValue == 0)
        return {};
    char buf[256];
    // The GNU strerror_r returns the text, which may not be buf.
    const char* text = strerror_r(errnoValue, buf, sizeof buf);
    return CString::FromUtf8(text ? text : "");
}

}  // namespace vesk
