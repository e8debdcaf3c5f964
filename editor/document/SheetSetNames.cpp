/*
 * Makes and takes apart the file names of a sheet set by string work alone, without looking at the
 * disk. The extension starts at the first dot of the file-name part, so "plan.a.K01" has the
 * extension "a.K01" and is no sheet file. KindOfGivenFile compares against names built by
 * SheetFile and OldSheetFile, so a change to either also changes what is recognised.
 */
#include "editor/document/SheetSetNames.h"

#include <cctype>
#include <string>

#include "editor/document/SheetSet.h"

using vesk::CString;

namespace {

// Where the file-name part of a path starts.
std::size_t nameStart(const std::string& s)
{
    // A colon also ends the folder part, so in "C:plan.K01" the name starts at "plan".
    const std::size_t sep = s.find_last_of("/\\:");
    return sep == std::string::npos ? 0 : sep + 1;
}

// The first '.' of the file-name part, npos when none or when it is the
// string's first character.
std::size_t extensionDot(const std::string& s)
{
    // Searching from the name's start skips dots in folders: "a.b/plan.K01" gives 8, not 1.
    const std::size_t dot = s.find('.', nameStart(s));
    return dot == 0 ? std::string::npos : dot;
}

}  // namespace

char SheetSetNames::GetBladNrChar(int index)
{
    if (index < 9)
        return static_cast<char>('1' + (index < 0 ? 0 : index));
    return static_cast<char>('A' + (index - 9));
}

CString SheetSetNames::BladCharToNr(char c)
{
    // Letters must be upper case: 'a' would give "42".
    if (c < 'A')
        return CString(std::string(1, c));
    return CString::Format("%d", c - 'A' + 10);
}

CString SheetSetNames::StripExtension(const CString& name)
{
    const std::size_t dot = extensionDot(name.str());
    return dot == std::string::npos ? name : CString(name.str().substr(0, dot));
}

CString SheetSetNames::GetExtension(const CString& name)
{
    // A name that ends in its dot gives an empty string, not the blanks.
    const std::size_t dot = extensionDot(name.str());
    return dot == std::string::npos ? CString("   ") : CString(name.str().substr(dot + 1));
}

CString SheetSetNames::StripFolder(const CString& path)
{
    const std::string& s = path.str();
    const std::size_t sep = s.find_last_of("/\\");
    if (sep == std::string::npos || sep == 0)
        return path;
    return CString(s.substr(sep + 1));
}

CString SheetSetNames::SheetFile(const CString& base, int n)
{
    return base + CString::Format(n < 10 ? ".K0%d" : ".K%d", n);
}

CString SheetSetNames::OldSheetFile(const CString& base, int index)
{
    return base + ".ZV" + CString(std::string(1, GetBladNrChar(index)));
}

SheetSetNames::GivenFile SheetSetNames::KindOfGivenFile(const CString& path)
{
    const std::size_t dot = extensionDot(path.str());
    if (dot == std::string::npos)
        return GivenFile::BaseName;
    // ".K01" alone names no set.
    if (dot == nameStart(path.str()))
        return GivenFile::Other;
    std::string ext = path.str().substr(dot + 1);
    for (char& c : ext)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // Tested before the old names, since index 20 also builds "ZVL"; that extension is therefore a
    // library sheet here.
    if (ext == "ZVL")
        return GivenFile::LibrarySheet;
    // Only the names the set's own files are given: "K01", never "K1" or "K001".
    for (int n = 1; n <= SheetSet::kMaxBladen; ++n)
        if (ext == SheetFile("", n).str().substr(1))
            return GivenFile::SheetFile;
    for (int index = 0; index < SheetSet::kMaxOldBladen; ++index)
        if (ext == OldSheetFile("", index).str().substr(1))
            return GivenFile::SheetFile;
    return GivenFile::Other;
}
