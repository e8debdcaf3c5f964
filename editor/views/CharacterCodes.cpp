#include "editor/views/CharacterCodes.h"

using vesk::CString;

namespace {

constexpr int kAmpersand = 38;
constexpr int kSpace = 32;

struct Group {
    int code;
    const char* text;
};

// The device's codes for two-letter groups.
constexpr Group kCodeGroups[] = {
    {180, "aa"}, {181, "ee"}, {182, "oo"}, {183, "uu"}, {184, "AA"}, {185, "EE"},
    {186, "OO"}, {187, "UU"}, {188, "ie"}, {189, "oe"}, {190, "eu"}, {191, "ui"},
    {192, "au"}, {193, "ou"}, {194, "sc"}, {200, "ei"}, {201, "ij"},
};

}  // namespace

CString CharacterText(std::int32_t value)
{
    const int code = value & 0xFF;
    if (code == kAmpersand)
        return CString("&&");
    for (const Group& g : kCodeGroups)
        if (g.code == code)
            return CString(g.text);
    // The dialog never stores a control code; one read from a file shows as
    // the space it would have become when typed.
    if (code < kSpace)
        return CString(" ");
    return CString(static_cast<char>(code), 1);
}

std::optional<int> CharacterCode(const CString& text)
{
    if (text == "&" || text == "&&")
        return kAmpersand;
    if (text.IsEmpty())
        return kSpace;
    if (text.GetLength() == 1) {
        const int code = text.ByteAt(0);
        return code < kSpace ? kSpace : code;
    }
    for (const Group& g : kCodeGroups)
        if (text == g.text)
            return g.code;
    return std::nullopt;
}
