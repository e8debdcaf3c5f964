/*
 * Turns REGEDIT4 text into sections, and a tree of keys back into text. Reading cuts the text into
 * lines, checks the header and goes on line by line: a key line opens a section, and a value line
 * joins the section opened last. The first bad line ends the reading with an error that gives its
 * number, and no sections are returned. Writing goes through the tree parent before children and
 * picks for each value the plainest form that keeps its type and bytes. The key name check serves
 * both the reader and the splitting of paths given by callers.
 */
#include "RegText.h"

#include <algorithm>
#include <cstdio>

namespace vesk {

namespace {

constexpr std::string_view kHeader = "REGEDIT4";

bool IsSpace(char c) { return c == ' ' || c == '\t'; }

std::string_view TrimSpace(std::string_view s)
{
    while (!s.empty() && IsSpace(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsSpace(s.back()))
        s.remove_suffix(1);
    return s;
}

// Gives 0 to 15, or -1 for a character that is no hexadecimal digit.
int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool StartsWithNoCase(std::string_view s, std::string_view prefix)
{
    if (s.size() < prefix.size())
        return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (ToLower1252(static_cast<unsigned char>(s[i])) != ToLower1252(static_cast<unsigned char>(prefix[i])))
            return false;
    return true;
}

// Parses a hexadecimal number of 1 to 8 digits filling all of `s`.
bool ParseHex32(std::string_view s, std::uint32_t& out)
{
    // Eight digits fill 32 bits exactly, so the shifts below never push one out; "2a" gives 2,
    // then 2 * 16 + 10 = 42.
    if (s.empty() || s.size() > 8)
        return false;
    out = 0;
    for (char c : s) {
        const int d = HexDigit(c);
        if (d < 0)
            return false;
        out = (out << 4) | static_cast<std::uint32_t>(d);
    }
    return true;
}

class LineError {
public:
    explicit LineError(size_t line) : line_(line) {}
    Error operator()(const std::string& what) const
    {
        return Error::badFormat("line " + std::to_string(line_ + 1) + ": " + what);
    }

private:
    size_t line_;
};

// Reads a quoted text starting at s[pos] == '"'. Backslash escapes only a
// backslash or a quote; any other backslash is kept as it is, so that a
// hand-written "C:\dir" still reads as meant.
bool ParseQuoted(std::string_view s, size_t& pos, std::string& out)
{
    ++pos;  // opening quote
    out.clear();
    while (pos < s.size()) {
        const char c = s[pos++];
        // Here pos already stands behind the closing quote, where the caller goes on reading.
        if (c == '"')
            return true;
        // The escaped character is taken together with its backslash, so an escaped quote cannot
        // end the text.
        if (c == '\\' && pos < s.size() && (s[pos] == '\\' || s[pos] == '"')) {
            out += s[pos++];
            continue;
        }
        out += c;
    }
    return false;
}

// A quoted text has to fit on one line and the reader knows no escape for a line break, so such
// texts are written as hex bytes instead.
bool NeedsHexForm(std::string_view text)
{
    for (char c : text)
        if (c == '\r' || c == '\n' || c == '\0')
            return true;
    return false;
}

// Escapes just the two characters that ParseQuoted unescapes, so a text reads back unchanged:
// C:\dir is written as "C:\\dir".
void AppendQuoted(std::string& out, std::string_view s)
{
    out += '"';
    for (char c : s) {
        if (c == '\\' || c == '"')
            out += '\\';
        out += c;
    }
    out += '"';
}

void AppendHex(std::string& out, std::string_view bytes)
{
    static const char digits[] = "0123456789abcdef";
    for (size_t i = 0; i < bytes.size(); ++i) {
        // Made unsigned first, since a negative char would give a negative index into the digits.
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (i > 0)
            out += ',';
        out += digits[b >> 4];
        out += digits[b & 15];
    }
}

void AppendValue(std::string& out, const RegValue& v)
{
    if (v.name.IsEmpty())
        out += '@';
    else
        AppendQuoted(out, v.name.view());
    out += '=';
    if (v.type == RegString && !NeedsHexForm(v.data)) {
        AppendQuoted(out, v.data);
    } else if (v.isDword()) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "dword:%08x", v.number());
        out += buf;
    } else if (v.type == RegBinary) {
        out += "hex:";
        AppendHex(out, v.data);
    } else {
        // Takes what is left: expandable texts, texts with a line break, other type codes, and a
        // dword whose data is not four bytes long, which goes out as hex(4).
        char buf[24];
        std::snprintf(buf, sizeof buf, "hex(%x):", v.type);
        out += buf;
        // Texts are kept without their terminator in memory; the hex form carries it.
        if (v.isString())
            AppendHex(out, v.data + std::string(1, '\0'));
        else
            AppendHex(out, v.data);
    }
    out += '\n';
}

// Writes a node, then its subkeys depth first, adding each name to the path. Subkeys are written
// even without values, since an empty key would otherwise be gone after the next reading.
void AppendNode(std::string& out, const RegNode& node, const std::string& path, bool writeSelf)
{
    if (writeSelf || !node.values.empty()) {
        out += '[';
        out += path;
        out += "]\n";
        for (const RegValue& v : node.values)
            AppendValue(out, v);
        out += '\n';
    }
    for (const RegNode& sub : node.subkeys)
        AppendNode(out, sub, path + "\\" + sub.name.str(), true);
}

// Splits the text into lines up front, so that hex data can run on over the following ones. The
// lines are views, so the text must outlive the parser.
class Parser {
public:
    explicit Parser(std::string_view text)
    {
        size_t start = 0;
        // With <= a text that ends in a line feed yields one last empty line, and an empty text
        // yields a single one; run() skips both.
        while (start <= text.size()) {
            size_t end = text.find('\n', start);
            if (end == std::string_view::npos)
                end = text.size();
            std::string_view line = text.substr(start, end - start);
            // Lines ending in CR LF read the same as those ending in LF.
            if (!line.empty() && line.back() == '\r')
                line.remove_suffix(1);
            lines_.push_back(line);
            start = end + 1;
        }
    }

    Result<std::vector<RegSection>> run()
    {
        // Blank lines may come before the header, but the header itself must match in case.
        size_t i = 0;
        while (i < lines_.size() && TrimSpace(lines_[i]).empty())
            ++i;
        if (i == lines_.size() || TrimSpace(lines_[i]) != kHeader)
            return Error::badFormat("the text does not start with " + std::string(kHeader));
        std::vector<RegSection> sections;
        for (++i; i < lines_.size(); ++i) {
            const std::string_view line = TrimSpace(lines_[i]);
            const LineError err(i);
            if (line.empty() || line.front() == ';')
                continue;
            if (line.front() == '[') {
                RegSection section;
                VESK_TRY(parseSection(line, err, section));
                // A key named twice gives two sections; they are not merged here.
                sections.push_back(std::move(section));
                continue;
            }
            if (sections.empty())
                return err("a value before the first key");
            RegValue value;
            // This may move i on to the last line of continued hex data, so that the loop resumes
            // behind it.
            VESK_TRY(parseValue(i, value));
            // A name given twice in one key: the later one holds, as an import would leave it.
            RegSection& s = sections.back();
            bool replaced = false;
            for (RegValue& old : s.values)
                if (old.name.EqualsNoCase(value.name)) {
                    // The earlier entry keeps its place and the case of its name, as in
                    // RegNode::setValue.
                    old.type = value.type;
                    old.data = std::move(value.data);
                    replaced = true;
                    break;
                }
            if (!replaced)
                s.values.push_back(std::move(value));
        }
        return sections;
    }

private:
    Status parseSection(std::string_view line, const LineError& err, RegSection& section)
    {
        // The last bracket counts, so a key name may hold one itself: [a]b] names the key a]b.
        const size_t close = line.rfind(']');
        if (close == std::string_view::npos || close + 1 != line.size())
            return err("a key line without its closing ']'");
        const std::string_view inner = line.substr(1, close - 1);
        if (!inner.empty() && inner.front() == '-')
            return err("key deletions are not part of a stored branch");
        size_t start = 0;
        for (;;) {
            // For the last name find gives npos, which min turns into the end of the text. In
            // "A\B" the names run from 0 to 1 and from 2 to 3. An empty name, as in "[]" or
            // between two backslashes, is refused by CheckKeyName.
            const size_t end = std::min(inner.find('\\', start), inner.size());
            CString name(inner.substr(start, end - start));
            if (Status s = CheckKeyName(name); !s.ok())
                return err(s.error().detail);
            section.path.push_back(std::move(name));
            if (section.path.size() > kMaxKeyDepth)
                return err("keys nested too deep");
            if (end == inner.size())
                break;
            start = end + 1;
        }
        return {};
    }

    Status parseValue(size_t& i, RegValue& value)
    {
        const LineError err(i);
        const std::string_view line = lines_[i];
        size_t pos = 0;
        while (pos < line.size() && IsSpace(line[pos]))
            ++pos;
        std::string text;
        // run() hands over no blank line, so pos is still inside the line here.
        if (line[pos] == '@') {
            ++pos;
        } else if (line[pos] == '"') {
            if (!ParseQuoted(line, pos, text))
                return err("a value name without its closing quote");
            value.name = CString(std::move(text));
            if (value.name.IsEmpty())
                return err("an empty value name (the default value is written @)");
            if (value.name.GetLength() > static_cast<int>(kMaxValueNameLength))
                return err("a value name longer than the registry allows");
        } else {
            return err("a line that is neither a key nor a value");
        }
        while (pos < line.size() && IsSpace(line[pos]))
            ++pos;
        if (pos >= line.size() || line[pos] != '=')
            return err("a value without '='");
        ++pos;
        while (pos < line.size() && IsSpace(line[pos]))
            ++pos;
        const std::string_view rest = line.substr(pos);

        if (!rest.empty() && rest.front() == '"') {
            // A second position is used because pos marks where the value starts; p ends up behind
            // the closing quote, and only spaces or tabs may follow it.
            size_t p = pos;
            if (!ParseQuoted(line, p, text))
                return err("a text without its closing quote");
            if (!TrimSpace(line.substr(p)).empty())
                return err("text after the closing quote");
            value.type = RegString;
            value.data = std::move(text);
            return {};
        }
        if (StartsWithNoCase(rest, "dword:")) {
            std::uint32_t n = 0;
            if (!ParseHex32(TrimSpace(rest.substr(6)), n))
                return err("a dword that is not 1 to 8 hexadecimal digits");
            value = RegValue::Dword(std::move(value.name), n);
            return {};
        }
        if (StartsWithNoCase(rest, "hex")) {
            std::string_view after = rest.substr(3);
            // Plain "hex:" means binary, while "hex(7):" names the type, itself in hexadecimal.
            // "hex(4):2a,00,00,00" gives the same type and data as "dword:2a".
            std::uint32_t type = RegBinary;
            if (!after.empty() && after.front() == '(') {
                const size_t close = after.find(')');
                if (close == std::string_view::npos || !ParseHex32(after.substr(1, close - 1), type))
                    return err("a bad type in hex(...)");
                after = after.substr(close + 1);
            }
            if (after.empty() || after.front() != ':')
                return err("hex data without ':'");
            value.type = type;
            return parseHexBytes(i, after.substr(1), value);
        }
        return err("a value of unknown form");
    }

    // Hex data may go on over several lines, each but the last ending in a backslash.
    Status parseHexBytes(size_t& i, std::string_view first, RegValue& value)
    {
        std::string joined;
        std::string_view part = TrimSpace(first);
        // "01,02,\" followed by "  ff" joins to "01,02,ff". The backslash goes but the comma
        // before it stays, which keeps the bytes of the two lines apart.
        while (!part.empty() && part.back() == '\\') {
            joined.append(part.substr(0, part.size() - 1));
            if (i + 1 >= lines_.size() || TrimSpace(lines_[i + 1]).empty())
                return LineError(i)("hex data continued past its end");
            part = TrimSpace(lines_[++i]);
        }
        joined.append(part);
        // From here on errors name the last line of the value, not its first.
        const LineError err(i);

        std::string bytes;
        size_t start = 0;
        while (start < joined.size()) {
            size_t end = joined.find(',', start);
            if (end == std::string::npos)
                end = joined.size();
            const std::string_view token = TrimSpace(std::string_view(joined).substr(start, end - start));
            const bool last = end == joined.size();
            if (token.empty()) {
                // A trailing comma is harmless; an empty byte in between is not.
                if (!last)
                    return err("an empty byte in hex data");
            } else {
                std::uint32_t b = 0;
                // One digit is enough for a byte, so "a" reads as 0a; three digits are refused.
                if (token.size() > 2 || !ParseHex32(token, b))
                    return err("a bad byte in hex data");
                bytes += static_cast<char>(b);
            }
            start = end + 1;
        }
        // Drops the one terminator that AppendValue adds, so 61,00 is held as "a". Other types,
        // multi-strings among them, keep their zeros.
        if ((value.type == RegString || value.type == RegExpandString) && !bytes.empty() && bytes.back() == '\0')
            bytes.pop_back();
        value.data = std::move(bytes);
        return {};
    }

    std::vector<std::string_view> lines_;
};

}  // namespace

// The sections come back in the order of the text, with the root's name still the first part of
// each path.
Result<std::vector<RegSection>> ParseRegText(std::string_view text)
{
    return Parser(text).run();
}

std::string FormatRegText(const RegNode& node, const CString& fullPath, bool writeSelf)
{
    std::string out(kHeader);
    out += "\n\n";
    AppendNode(out, node, fullPath.str(), writeSelf);
    return out;
}

Status CheckKeyName(const CString& name)
{
    if (name.IsEmpty())
        return Error::badArgument("an empty key name");
    if (name.GetLength() > static_cast<int>(kMaxKeyNameLength))
        return Error::badArgument("a key name longer than 255 characters");
    // A backslash would split the name in two when its key line is read back, and a line break
    // would cut that line short.
    for (char c : name.view())
        if (c == '\\' || c == '\r' || c == '\n' || c == '\0')
            return Error::badArgument("a key name with a backslash or a line break");
    return {};
}

// An empty name passes, as it stands for the default value. Names have no hex form as texts do, so
// one with a line break could not be written on its line.
Status CheckValueName(const CString& name)
{
    if (name.GetLength() > static_cast<int>(kMaxValueNameLength))
        return Error::badArgument("a value name longer than the registry allows");
    for (char c : name.view())
        if (c == '\r' || c == '\n' || c == '\0')
            return Error::badArgument("a value name with a line break");
    return {};
}

Result<std::vector<CString>> SplitKeyPath(const CString& path)
{
    std::string_view s = path.view();
    // "\Software\Hollarin\" gives the two names Software and Hollarin. A path with nothing left
    // after this gives no names, for which RegNode::walk returns its starting node.
    if (!s.empty() && s.front() == '\\')
        s.remove_prefix(1);
    if (!s.empty() && s.back() == '\\')
        s.remove_suffix(1);
    std::vector<CString> parts;
    if (s.empty())
        return parts;
    size_t start = 0;
    for (;;) {
        const size_t end = std::min(s.find('\\', start), s.size());
        CString name(s.substr(start, end - start));
        // Refuses the empty name that two backslashes in a row leave between them.
        VESK_TRY(CheckKeyName(name));
        parts.push_back(std::move(name));
        if (parts.size() > kMaxKeyDepth)
            return Error::badArgument("a key path nested too deep");
        if (end == s.size())
            break;
        start = end + 1;
    }
    return parts;
}

}  // namespace vesk
