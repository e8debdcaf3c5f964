/*
 * Builds the file names of a set from text alone, without looking at the disk.
 */
#include "editor/document/SheetPaths.h"

vesk::CString StripExtension(const vesk::CString& path)
{
    const std::string& s = path.str();
    const std::size_t nameStart = s.find_last_of("/\\:");
    const std::size_t from = nameStart == std::string::npos ? 0 : nameStart + 1;
    const std::size_t dot = s.find('.', from);
    // "/a.b/dier.K01" has its last separator at 4, so the search starts at 5 and gives
    // "/a.b/dier".
    return dot == std::string::npos ? path : vesk::CString(s.substr(0, dot));
}

vesk::CString BladFileName(const vesk::CString& base, int n)
{
    return base + vesk::CString::Format(n < 10 ? ".K0%d" : ".K%d", n);
}

vesk::CString IdFileName(const vesk::CString& base) { return base + ".IDVESK"; }
