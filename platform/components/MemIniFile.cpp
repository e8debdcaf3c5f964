/*
 * Holds an ini file as a list of sections, each a list of key and value entries, and gives typed
 * access to it. The constructor parses the file through load; reads and writes then work on
 * sections_ alone, finding names by a linear search without regard to case. The typed readers and
 * WriteInteger go through ReadString and WriteString. UpdateFile turns the lists back into text
 * with Text and replaces the file.
 */
#include "platform/components/MemIniFile.h"

#include <cstdlib>

#include "platform/base/FileSystem.h"
#include "platform/base/Paths.h"

namespace vesk {

TMemIniFile::TMemIniFile(const CString& fileName) : fileName_(fileName) { load(); }

void TMemIniFile::load()
{
    sections_.clear();
    auto path = ResolvePath(fileName_);
    // A path that does not resolve is treated like a file that cannot be read: the object is left
    // with no sections.
    auto bytes = path ? ReadWholeFile(*path) : Result<std::string>(Error::notFound("ini"));
    if (!bytes)
        return;
    const std::string& text = *bytes;
    Section* current = nullptr;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        // The last line may lack a line break; end then stands at the end of the text, and pos
        // passes it and ends the loop.
        if (end == std::string::npos)
            end = text.size();
        CString line(std::string_view(text).substr(pos, end - pos));
        pos = end + 1;
        line.Trim();
        // Blank lines and comments are not stored, so Text does not give them back.
        if (line.IsEmpty() || line[0] == ';')
            continue;
        if (line[0] == '[') {
            const int close = line.Find(']');
            // For "[Main]" the bracket is at 5 and Mid takes 4 characters from 1, "Main". Without
            // a closing bracket the rest of the line is the name.
            const CString name = line.Mid(1, (close < 0 ? line.GetLength() : close) - 1).Trim();
            // A section that appears again adds its entries to the first one of that name.
            current = find(name);
            if (!current) {
                sections_.push_back({name, {}});
                current = &sections_.back();
            }
            continue;
        }
        // Entries before the first section header belong nowhere and are dropped.
        if (!current)
            continue;
        // Only the first '=' divides the line: "a=b=c" gives key "a" and value "b=c". A line
        // without one is a key with an empty value.
        const int eq = line.Find('=');
        CString key = eq < 0 ? line : line.Left(eq);
        CString value = eq < 0 ? CString() : line.Mid(eq + 1);
        key.Trim();
        value.Trim();
        // A value in matching quotes is read without them.
        if (value.GetLength() >= 2 && (value[0] == '"' || value[0] == '\'') && value[value.GetLength() - 1] == value[0])
            value = value.Mid(1, value.GetLength() - 2);
        // Repeated keys are all kept. ReadString and WriteString use the first, DeleteKey removes
        // every one.
        current->entries.push_back({key, value});
    }
}

const TMemIniFile::Section* TMemIniFile::find(const CString& section) const
{
    for (const auto& s : sections_)
        if (s.name.EqualsNoCase(section))
            return &s;
    return nullptr;
}

TMemIniFile::Section* TMemIniFile::find(const CString& section)
{
    // The cast only takes off the const that calling the other overload put on.
    return const_cast<Section*>(static_cast<const TMemIniFile*>(this)->find(section));
}

CString TMemIniFile::ReadString(const CString& section, const CString& ident, const CString& def) const
{
    if (const Section* s = find(section))
        for (const auto& e : s->entries)
            if (e.key.EqualsNoCase(ident))
                return e.value;
    return def;
}

int TMemIniFile::ReadInteger(const CString& section, const CString& ident, int def) const
{
    // An empty value counts as missing here, so both give def.
    const CString v = ReadString(section, ident, "");
    if (v.IsEmpty())
        return def;
    const char* s = v.c_str();
    int base = 10;
    if (*s == '$') {
        base = 16;
        ++s;
    } else if (v.Left(2).EqualsNoCase("0x")) {
        base = 16;
        s += 2;
    }
    char* end = nullptr;
    const long long n = std::strtoll(s, &end, base);
    // The whole text must be a number: "12x" gives def, as does "0x" with no digits. Hexadecimal
    // may fill all 32 bits, so "$FFFFFFFF" reads as -1, while decimal 4294967295 is over the int
    // limit and gives def.
    if (end == s || *end != '\0' || n < INT32_MIN || n > 0xFFFFFFFFLL || (base == 10 && n > INT32_MAX))
        return def;
    return static_cast<int>(static_cast<std::uint32_t>(n));
}

bool TMemIniFile::ReadBool(const CString& section, const CString& ident, bool def) const
{
    // Any number but 0 is true. Words are not numbers, so "yes" gives def.
    return ReadInteger(section, ident, def ? 1 : 0) != 0;
}

std::vector<CString> TMemIniFile::ReadSection(const CString& section) const
{
    std::vector<CString> keys;
    if (const Section* s = find(section))
        for (const auto& e : s->entries)
            keys.push_back(e.key);
    return keys;
}

std::vector<CString> TMemIniFile::ReadSections() const
{
    std::vector<CString> names;
    for (const auto& s : sections_)
        names.push_back(s.name);
    return names;
}

bool TMemIniFile::SectionExists(const CString& section) const { return find(section) != nullptr; }

bool TMemIniFile::ValueExists(const CString& section, const CString& ident) const
{
    if (const Section* s = find(section))
        for (const auto& e : s->entries)
            if (e.key.EqualsNoCase(ident))
                return true;
    return false;
}

void TMemIniFile::WriteString(const CString& section, const CString& ident, const CString& value)
{
    Section* s = find(section);
    if (!s) {
        sections_.push_back({section, {}});
        // Taken after push_back, which may move the sections and leave older pointers dangling.
        s = &sections_.back();
    }
    for (auto& e : s->entries) {
        if (e.key.EqualsNoCase(ident)) {
            e.value = value;
            return;
        }
    }
    s->entries.push_back({ident, value});
}

void TMemIniFile::WriteInteger(const CString& section, const CString& ident, int value)
{
    WriteString(section, ident, CString::Format("%d", value));
}

void TMemIniFile::DeleteKey(const CString& section, const CString& ident)
{
    if (Section* s = find(section))
        std::erase_if(s->entries, [&](const Entry& e) { return e.key.EqualsNoCase(ident); });
}

void TMemIniFile::EraseSection(const CString& section)
{
    std::erase_if(sections_, [&](const Section& s) { return s.name.EqualsNoCase(section); });
}

std::string TMemIniFile::Text() const
{
    std::string out;
    for (const auto& s : sections_) {
        out += "[" + s.name.str() + "]\r\n";
        for (const auto& e : s.entries)
            out += e.key.str() + "=" + e.value.str() + "\r\n";
        out += "\r\n";
    }
    return out;
}

Status TMemIniFile::UpdateFile() const
{
    // The path is resolved on each call, so after a Rename the content goes to the new name.
    auto path = ResolvePath(fileName_);
    if (!path)
        return path.error();
    return WriteFileAtomic(*path, Text());
}

void TMemIniFile::Rename(const CString& fileName, bool reload)
{
    fileName_ = fileName;
    // Without reload the content in memory stays and now belongs to the new name.
    if (reload)
        load();
}

}  // namespace vesk
