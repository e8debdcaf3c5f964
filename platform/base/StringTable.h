#pragma once
// Texts by numeric id. Each program registers its table at start-up from UTF-8
// source literals; texts come back as Windows-1252, like every other text the
// suite's code handles.

#include <cstdint>
#include <span>

#include "platform/base/CString.h"

namespace vesk {

struct StringTableEntry {
    unsigned id;
    const char* utf8;
};

// Adds a table; an id registered again takes the newer text.
void RegisterStringTable(std::span<const StringTableEntry> entries);
// Forgets every text (for tests).
void ClearStringTable();

// The text of an id; empty when the id is unknown.
CString LoadString(unsigned id);
bool HasString(unsigned id);

// "%1" and "%2" in a template replaced by the arguments.
CString FormatString(const CString& templ, const CString& arg1, const CString& arg2 = {});
void AfxFormatString1(CString& out, unsigned id, const CString& arg1);
void AfxFormatString2(CString& out, unsigned id, const CString& arg1, const CString& arg2);

}  // namespace vesk
