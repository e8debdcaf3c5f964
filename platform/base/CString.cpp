/*
 * Converts between UTF-8 and Windows-1252 and does the searching, cutting and editing of byte
 * strings in that code page. Decoding builds a code point from UTF-8 and looks up its byte with
 * ByteOf1252; encoding goes back through CodePointOf1252 and appendUtf8. One byte is one
 * character, so indexes and lengths are plain byte offsets held as int, and the searches give -1
 * for not found. Case mapping follows fixed rules for the code page, whatever the process locale
 * is.
 */
#include "CString.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace vesk {

namespace {

// 0x80..0x9F; the five bytes the code page leaves undefined map to the C1
// controls of the same value, so that every byte survives a round trip.
constexpr char32_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// The lead byte carries the sequence length and the top bits, and each later byte carries six
// more: 0x20AC becomes E2 82 AC. Characters from CodePointOf1252 all lie below 0x10000, so ToUtf8
// never needs the four-byte form.
void appendUtf8(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

int clampIndex(int i, int length) { return std::clamp(i, 0, length); }

}  // namespace

char32_t CodePointOf1252(unsigned char c)
{
    // Outside 0x80..0x9F the byte value is the code point itself.
    if (c >= 0x80 && c < 0xA0)
        return kHigh[c - 0x80];
    return c;
}

int ByteOf1252(char32_t cp)
{
    // 0x80..0x9F is left out on purpose: there the table decides. 0x20AC is entry 0 and gives
    // 0x80, 0x81 gives 0x81 because the table holds it, and code point 0x80 gives -1.
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF))
        return static_cast<int>(cp);
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] == cp)
            return 0x80 + i;
    return -1;
}

unsigned char ToUpper1252(unsigned char c)
{
    if (c >= 'a' && c <= 'z')
        return static_cast<unsigned char>(c - 32);
    // 0xF7 is the division sign, not a letter. 0xDF (sharp s) has no capital in the code page and
    // stays below the range; 0xFF has its capital at 0x9F, not 32 lower, so the switch handles it.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7)
        return static_cast<unsigned char>(c - 32);
    switch (c) {
    case 0x9A: return 0x8A;  // š
    case 0x9C: return 0x8C;  // œ
    case 0x9E: return 0x8E;  // ž
    case 0xFF: return 0x9F;  // ÿ
    default: return c;
    }
}

unsigned char ToLower1252(unsigned char c)
{
    if (c >= 'A' && c <= 'Z')
        return static_cast<unsigned char>(c + 32);
    // The mirror of ToUpper1252: 0xD7 is the multiplication sign, and 0xDF is already a small
    // letter.
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7)
        return static_cast<unsigned char>(c + 32);
    switch (c) {
    case 0x8A: return 0x9A;
    case 0x8C: return 0x9C;
    case 0x8E: return 0x9E;
    case 0x9F: return 0xFF;
    default: return c;
    }
}

// Each round takes one sequence and appends one byte, so the result is never longer than the
// input. The lead byte gives the number of following bytes and the first bits: C3 A9 starts with
// 3, then (3 << 6) | 0x29 gives 0xE9.
CString CString::FromUtf8(std::string_view u)
{
    std::string out;
    out.reserve(u.size());
    size_t i = 0;
    while (i < u.size()) {
        const unsigned char b = static_cast<unsigned char>(u[i]);
        int extra = 0;
        char32_t cp = 0;
        if (b < 0x80) {
            cp = b;
        } else if ((b & 0xE0) == 0xC0) {
            extra = 1;
            cp = b & 0x1F;
        } else if ((b & 0xF0) == 0xE0) {
            extra = 2;
            cp = b & 0x0F;
        } else if ((b & 0xF8) == 0xF0) {
            extra = 3;
            cp = b & 0x07;
        } else {
            // A continuation byte without a lead, or 0xF8 and above, cannot start a sequence.
            out += '?';
            ++i;
            continue;
        }
        // The last byte of the sequence must lie inside the input before the loop reads any of it.
        // With i = 4, extra = 2 and size 6 the test is 6 < 6, so the cut-off sequence is invalid.
        bool valid = i + static_cast<size_t>(extra) < u.size();
        for (int k = 1; valid && k <= extra; ++k) {
            const unsigned char c = static_cast<unsigned char>(u[i + static_cast<size_t>(k)]);
            if ((c & 0xC0) != 0x80)
                valid = false;
            else
                cp = (cp << 6) | (c & 0x3F);
        }
        // Only the lead byte is dropped and the bytes after it are judged afresh, so a character
        // that interrupts a sequence survives: C3 41 becomes "?A".
        if (!valid) {
            out += '?';
            ++i;
            continue;
        }
        // A well-formed character that the code page lacks costs a single '?', and its whole
        // sequence is skipped.
        const int byte = ByteOf1252(cp);
        out += byte < 0 ? '?' : static_cast<char>(byte);
        i += static_cast<size_t>(extra) + 1;
    }
    return CString(std::move(out));
}

std::string CString::ToUtf8() const
{
    std::string out;
    out.reserve(s_.size());
    for (char ch : s_)
        appendUtf8(out, CodePointOf1252(static_cast<unsigned char>(ch)));
    return out;
}

CString CString::FormatV(const char* fmt, va_list args)
{
    va_list copy;
    // The measuring pass uses up its argument list, so it runs on a copy and leaves args for the
    // writing pass.
    va_copy(copy, args);
    const int n = std::vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    // Negative means a formatting error and zero an empty text; both give an empty string.
    if (n <= 0)
        return {};
    // vsnprintf also writes a terminating null, hence one byte more, which the resize cuts off
    // again: "abc" gives n = 3, a buffer of 4 and a final size of 3.
    std::string out(static_cast<size_t>(n) + 1, '\0');
    std::vsnprintf(out.data(), out.size(), fmt, args);
    out.resize(static_cast<size_t>(n));
    return CString(std::move(out));
}

CString CString::Format(const char* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    CString s = FormatV(fmt, args);
    va_end(args);
    return s;
}

void CString::AppendFormat(const char* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    *this += FormatV(fmt, args);
    va_end(args);
}

// An index out of range is ignored; the string never grows here.
void CString::SetAt(int i, char ch)
{
    if (i >= 0 && i < GetLength())
        s_[static_cast<size_t>(i)] = ch;
}

CString CString::Left(int count) const
{
    return CString(s_.substr(0, static_cast<size_t>(clampIndex(count, GetLength()))));
}

CString CString::Right(int count) const
{
    const int n = clampIndex(count, GetLength());
    return CString(s_.substr(static_cast<size_t>(GetLength() - n)));
}

CString CString::Mid(int first) const
{
    return Mid(first, GetLength());
}

// first is clamped before count, because the room left for count depends on it: on "abcdef",
// Mid(4, 10) becomes first 4, count 2. A negative first turns into 0 without shortening count.
CString CString::Mid(int first, int count) const
{
    first = clampIndex(first, GetLength());
    count = clampIndex(count, GetLength() - first);
    return CString(s_.substr(static_cast<size_t>(first), static_cast<size_t>(count)));
}

int CString::Find(char ch, int start) const
{
    if (start < 0 || start >= GetLength())
        return -1;
    const size_t p = s_.find(ch, static_cast<size_t>(start));
    return p == std::string::npos ? -1 : static_cast<int>(p);
}

int CString::Find(std::string_view sub, int start) const
{
    // Unlike the single-character search, start may equal the length: an empty sub is found there.
    if (start < 0 || start > GetLength())
        return -1;
    const size_t p = s_.find(sub, static_cast<size_t>(start));
    return p == std::string::npos ? -1 : static_cast<int>(p);
}

int CString::ReverseFind(char ch) const
{
    const size_t p = s_.rfind(ch);
    return p == std::string::npos ? -1 : static_cast<int>(p);
}

int CString::FindOneOf(std::string_view chars) const
{
    const size_t p = s_.find_first_of(chars);
    return p == std::string::npos ? -1 : static_cast<int>(p);
}

CString& CString::MakeUpper()
{
    for (char& ch : s_)
        ch = static_cast<char>(ToUpper1252(static_cast<unsigned char>(ch)));
    return *this;
}

CString& CString::MakeLower()
{
    for (char& ch : s_)
        ch = static_cast<char>(ToLower1252(static_cast<unsigned char>(ch)));
    return *this;
}

int CString::Compare(const CString& other) const
{
    const int c = s_.compare(other.s_);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// Both sides are folded to lower case, so '_' (0x5F) sorts before the letters. When one text is
// the beginning of the other, the shorter sorts first.
int CString::CompareNoCase(const CString& other) const
{
    const size_t n = std::min(s_.size(), other.s_.size());
    for (size_t i = 0; i < n; ++i) {
        const unsigned char a = ToLower1252(static_cast<unsigned char>(s_[i]));
        const unsigned char b = ToLower1252(static_cast<unsigned char>(other.s_[i]));
        if (a != b)
            return a < b ? -1 : 1;
    }
    if (s_.size() == other.s_.size())
        return 0;
    return s_.size() < other.s_.size() ? -1 : 1;
}

CString& CString::TrimLeft(std::string_view chars)
{
    const size_t p = s_.find_first_not_of(chars);
    // When every character is in chars nothing is found, and the whole string goes.
    s_.erase(0, p == std::string::npos ? s_.size() : p);
    return *this;
}

CString& CString::TrimRight(std::string_view chars)
{
    const size_t p = s_.find_last_not_of(chars);
    s_.erase(p == std::string::npos ? 0 : p + 1);
    return *this;
}

int CString::Replace(std::string_view from, std::string_view to)
{
    // An empty from would match at every position, and the loop below might never end.
    if (from.empty())
        return 0;
    int count = 0;
    size_t p = 0;
    while ((p = s_.find(from, p)) != std::string::npos) {
        s_.replace(p, from.size(), to);
        // Continues behind the inserted text, so a replacement that contains from is not replaced
        // again: "a" to "aa" on "aa" gives "aaaa" and a count of 2.
        p += to.size();
        ++count;
    }
    return count;
}

int CString::Replace(char from, char to)
{
    int count = 0;
    for (char& ch : s_)
        if (ch == from) {
            ch = to;
            ++count;
        }
    return count;
}

int CString::Remove(char ch)
{
    const size_t before = s_.size();
    // std::remove only moves the kept characters to the front; erase then cuts the leftover tail.
    s_.erase(std::remove(s_.begin(), s_.end(), ch), s_.end());
    return static_cast<int>(before - s_.size());
}

// A negative index inserts at the front and one past the end appends. Returns the new length.
int CString::Insert(int index, std::string_view text)
{
    s_.insert(static_cast<size_t>(clampIndex(index, GetLength())), text);
    return GetLength();
}

int CString::Delete(int index, int count)
{
    // Unlike Insert, an index out of range is not clamped but leaves the text alone; only count is
    // cut to what remains.
    if (index >= 0 && index < GetLength() && count > 0)
        s_.erase(static_cast<size_t>(index), static_cast<size_t>(std::min(count, GetLength() - index)));
    return GetLength();
}

}  // namespace vesk
