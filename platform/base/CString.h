#pragma once
// CString: a byte string in the Windows-1252 code page, as the suite's files,
// device blocks and texts are. Conversion to UTF-8 happens only at the edges
// (the screen, file-system paths, UTF-8 source literals) through FromUtf8/ToUtf8.

#include <cstdarg>
#include <cstddef>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>

namespace vesk {

class CString {
public:
    CString() = default;
    CString(const char* s) : s_(s ? s : "") {}
    CString(const char* s, int length) : s_(s, length > 0 ? static_cast<size_t>(length) : 0) {}
    CString(std::string s) : s_(std::move(s)) {}
    CString(std::string_view s) : s_(s) {}
    CString(char ch, int count) : s_(count > 0 ? static_cast<size_t>(count) : 0, ch) {}

    // Edges: UTF-8 <-> Windows-1252. Characters the code page lacks become '?'.
    static CString FromUtf8(std::string_view utf8);
    std::string ToUtf8() const;

    // The string-table text of id (StringTable.h); false and empty when unknown.
    bool LoadString(unsigned id);

    static CString Format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
    static CString FormatV(const char* fmt, va_list args);
    void AppendFormat(const char* fmt, ...) __attribute__((format(printf, 2, 3)));

    int GetLength() const { return static_cast<int>(s_.size()); }
    bool IsEmpty() const { return s_.empty(); }
    void Empty() { s_.clear(); }
    // Out of range reads give 0 rather than undefined behaviour.
    char GetAt(int i) const { return i >= 0 && i < GetLength() ? s_[static_cast<size_t>(i)] : '\0'; }
    unsigned char ByteAt(int i) const { return static_cast<unsigned char>(GetAt(i)); }
    void SetAt(int i, char ch);
    char operator[](int i) const { return GetAt(i); }

    const char* c_str() const { return s_.c_str(); }
    const std::string& str() const { return s_; }
    std::string& str() { return s_; }
    std::string_view view() const { return s_; }
    const unsigned char* bytes() const { return reinterpret_cast<const unsigned char*>(s_.data()); }

    // Substrings clamp their arguments as the framework's did.
    CString Left(int count) const;
    CString Right(int count) const;
    CString Mid(int first) const;
    CString Mid(int first, int count) const;

    int Find(char ch, int start = 0) const;
    int Find(std::string_view sub, int start = 0) const;
    int ReverseFind(char ch) const;
    int FindOneOf(std::string_view chars) const;

    CString& MakeUpper();
    CString& MakeLower();
    CString Upper() const { CString c(*this); return c.MakeUpper(); }
    CString Lower() const { CString c(*this); return c.MakeLower(); }

    int Compare(const CString& other) const;
    // Case-insensitive over Windows-1252 letters (accented ones included).
    int CompareNoCase(const CString& other) const;
    bool EqualsNoCase(const CString& other) const { return CompareNoCase(other) == 0; }

    CString& TrimLeft(std::string_view chars = " \t\r\n");
    CString& TrimRight(std::string_view chars = " \t\r\n");
    CString& Trim(std::string_view chars = " \t\r\n") { return TrimRight(chars).TrimLeft(chars); }

    int Replace(std::string_view from, std::string_view to);
    int Replace(char from, char to);
    int Remove(char ch);
    int Insert(int index, std::string_view text);
    int Delete(int index, int count = 1);

    CString& operator+=(const CString& o) { s_ += o.s_; return *this; }
    CString& operator+=(const char* o) { s_ += o ? o : ""; return *this; }
    CString& operator+=(char ch) { s_ += ch; return *this; }

    friend CString operator+(CString a, const CString& b) { return a += b; }
    friend CString operator+(CString a, const char* b) { return a += b; }
    friend CString operator+(const char* a, const CString& b) { return CString(a) += b; }
    friend CString operator+(CString a, char b) { return a += b; }
    friend CString operator+(char a, const CString& b) { return CString(a, 1) += b; }

    friend bool operator==(const CString& a, const CString& b) { return a.s_ == b.s_; }
    friend bool operator==(const CString& a, const char* b) { return a.s_ == (b ? b : ""); }
    friend auto operator<=>(const CString& a, const CString& b) { return a.s_ <=> b.s_; }

private:
    std::string s_;
};

// Written as UTF-8, for logs and test output.
inline std::ostream& operator<<(std::ostream& os, const CString& s) { return os << s.ToUtf8(); }

// Windows-1252 single-byte case mapping and code-point conversions.
unsigned char ToUpper1252(unsigned char c);
unsigned char ToLower1252(unsigned char c);
char32_t CodePointOf1252(unsigned char c);
// Returns -1 when the code page has no byte for the code point.
int ByteOf1252(char32_t cp);

}  // namespace vesk

template <>
struct std::hash<vesk::CString> {
    size_t operator()(const vesk::CString& s) const noexcept { return std::hash<std::string>()(s.str()); }
};
