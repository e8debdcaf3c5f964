/*
 * Parses a linker's text map line by line into publics and line records, then names addresses by
 * binary search in both. Heading lines choose the section, and the section decides how the lines
 * after it are read. The segment table has to come before the publics, because it supplies the
 * segment they are filtered by; its code length also bounds the look-ups. Both tables are sorted
 * at the end of loading, which the searches depend on.
 */
#include "symboldb/framework/MapFile.h"

#include <algorithm>
#include <cstdlib>

#include "platform/base/FileSystem.h"
#include "platform/base/Paths.h"
#include "symboldb/framework/VersionInfo.h"

namespace vesk::glarvin {

namespace {

enum class Section { None, Segments, PublicsByName, PublicsByValue, LineNumbers, Other };

bool parseHex(const CString& s, std::uint32_t& v)
{
    // More than 8 digits would not fit 32 bits. On failure v keeps its value.
    if (s.IsEmpty() || s.GetLength() > 8)
        return false;
    char* end = nullptr;
    const unsigned long r = std::strtoul(s.c_str(), &end, 16);
    if (*end != '\0')
        return false;
    v = static_cast<std::uint32_t>(r);
    return true;
}

// "0001:00401000" into its segment and offset.
bool parseAddress(const CString& s, CString& segment, std::uint32_t& offset)
{
    const int colon = s.Find(':');
    if (colon <= 0)
        return false;
    segment = s.Left(colon);
    return parseHex(s.Mid(colon + 1), offset);
}

std::vector<CString> words(const CString& line)
{
    std::vector<CString> out;
    CString w;
    // The loop goes one step past the last character, where it relies on reading '\0' to store the
    // final word. Runs of blanks give no empty words.
    for (int i = 0; i <= line.GetLength(); ++i) {
        const char c = line[i];
        if (c == ' ' || c == '\t' || c == '\0') {
            if (!w.IsEmpty())
                out.push_back(w);
            w.Empty();
        } else {
            w += c;
        }
    }
    return out;
}

}  // namespace

CString TicMapFile::DefaultFileName()
{
    CString name = HostFileName();
    const int dot = name.ReverseFind('.');
    const int slash = std::max(name.ReverseFind('/'), name.ReverseFind('\\'));
    // A dot counts only after the last slash, so "/opt/app.d/tool" becomes "/opt/app.d/tool.map"
    // and the folder name stays whole.
    if (dot > slash)
        name = name.Left(dot);
    return name + ".map";
}

bool TicMapFile::LoadFromFile(const CString& fileName)
{
    // Once a map is loaded, later calls succeed without looking at fileName; after a failed read
    // the next call tries again.
    if (loaded_)
        return true;
    auto p = ResolvePath(fileName);
    auto text = p ? ReadWholeFile(*p) : Result<std::string>(Error::notFound("map"));
    if (!text)
        return false;
    LoadFromText(*text);
    return true;
}

void TicMapFile::LoadFromText(const std::string& text)
{
    Section section = Section::None;
    CString unit, source;
    size_t pos = 0;
    while (pos < text.size()) {
        // Either character ends a line, so CR LF produces an extra empty line, which is skipped
        // below.
        size_t end = text.find_first_of("\r\n", pos);
        if (end == std::string::npos)
            end = text.size();
        CString line(std::string_view(text).substr(pos, end - pos));
        pos = end + 1;
        line.Trim(" \t");
        if (line.IsEmpty())
            continue;
        const CString head = line.Left(12);
        const CString tail = line.Right(8);
        if (head == "Program entr" || head == "Detailed map" || head == "Bound resour") {
            section = Section::Other;
            continue;
        }
        if (head == "Line numbers") {
            section = Section::LineNumbers;
            // "Line numbers for Unit(Unit.pas) segment .text"
            const CString rest = line.Mid(17);
            const int open = rest.Find('('), close = rest.Find(')');
            // For the line above, unit becomes "Unit" and source "Unit.pas"; without brackets the
            // whole rest is the unit and source stays empty.
            unit = open >= 0 ? rest.Left(open) : rest;
            source = open >= 0 && close > open ? rest.Mid(open + 1, close - open - 1) : CString();
            continue;
        }
        if (tail == "   Class") {
            section = Section::Segments;
            continue;
        }
        if (tail == " by Name") {
            // The switch passes over these lines: publics are taken from the by-value list alone,
            // so a symbol listed in both is stored once.
            section = Section::PublicsByName;
            continue;
        }
        if (tail == "by Value") {
            section = Section::PublicsByValue;
            continue;
        }
        switch (section) {
        case Section::Segments:
            // "0001:00000000 000456E4H .text CODE": number, then the length from the 15th character.
            if (line.Right(4) == "CODE" && line.GetLength() >= 22) {
                std::uint32_t length = 0;
                if (parseHex(line.Mid(14, 8), length)) {
                    codeSegment_ = line.Left(4);
                    // Rounds up to a multiple of 0x1000: 0x456E4 becomes 0x46000.
                    codeLength_ = static_cast<std::uint32_t>((std::uint64_t{length} + 0xFFF) & ~std::uint64_t{0xFFF});
                }
            }
            break;
        case Section::PublicsByValue: {
            const auto w = words(line);
            CString segment;
            std::uint32_t offset = 0;
            // Before the segment table is read codeSegment_ is empty, and parseAddress never
            // accepts an empty segment, so no public is taken.
            if (w.size() >= 2 && parseAddress(w[0], segment, offset) && segment == codeSegment_)
                publics_.push_back({offset, w[1]});
            break;
        }
        case Section::LineNumbers: {
            const auto w = words(line);
            // Words come in pairs of line number and address; a last word without a partner is
            // ignored.
            for (size_t i = 0; i + 1 < w.size(); i += 2) {
                char* endp = nullptr;
                const long number = std::strtol(w[i].c_str(), &endp, 10);
                CString segment;
                std::uint32_t offset = 0;
                if (*endp == '\0' && parseAddress(w[i + 1], segment, offset))
                    lines_.push_back({unit, source, offset, static_cast<int>(number)});
            }
            break;
        }
        default:
            break;
        }
    }
    std::stable_sort(publics_.begin(), publics_.end(), [](const auto& a, const auto& b) { return a.offset < b.offset; });
    std::stable_sort(lines_.begin(), lines_.end(), [](const auto& a, const auto& b) { return a.offset < b.offset; });
    loaded_ = true;
}

bool TicMapFile::LookupAddress(std::uint64_t address, CString& unit, int& line, CString& routine) const
{
    // Only addresses inside the code segment can be named; any other would find a wrong routine.
    if (address < kCodeBase || address - kCodeBase >= codeLength_)
        return false;
    const auto offset = static_cast<std::uint32_t>(address - kCodeBase);
    bool found = false;
    auto pub = std::upper_bound(publics_.begin(), publics_.end(), offset,
                                [](std::uint32_t v, const Public& p) { return v < p.offset; });
    // The public at or below the offset counts only when a next one lies above it.
    if (pub != publics_.begin() && pub != publics_.end()) {
        routine = std::prev(pub)->name;
        found = true;
    }
    auto rec = std::upper_bound(lines_.begin(), lines_.end(), offset,
                                [](std::uint32_t v, const TLineNumberData& d) { return v < d.offset; });
    // What is limited is the gap between the neighbouring records, not the distance to offset:
    // records at 0x100 and 0x276 give a line, those at 0x100 and 0x277 do not.
    if (rec != lines_.begin() && rec != lines_.end() && rec->offset - std::prev(rec)->offset < 0x177) {
        const auto& d = *std::prev(rec);
        unit = d.sourceName.IsEmpty() ? d.unitName : d.sourceName;
        line = d.line;
        found = true;
    }
    // True when either half was found; the outputs of the other half keep the caller's values.
    return found;
}

bool TicMapFile::LookupAddressRelocated(std::uint64_t address, CString& unit, int& line, CString& routine) const
{
    // The first test keeps the subtraction from wrapping. With a code length of 0x46000, address
    // 0x447010 is looked up as 0x401010, which is code offset 0x10.
    return address >= codeLength_ && LookupAddress(address - codeLength_, unit, line, routine);
}

}  // namespace vesk::glarvin
