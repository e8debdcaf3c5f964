#pragma once
// Texts by numeric id. Each program registers its table at start-up from UTF-8
// source literals; texts come back as Windows-1252, like every other text the
// suite's code handles. A shared library keeps its own ids apart from the
// program's by registering and loading under its module name.

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/base/CString.h"

namespace vesk {

struct StringTableEntry {
    unsigned id;
    const char* utf8;
};

// Adds a table; an id registered again takes the newer text.
// The empty module name is the program's.
void RegisterStringTable(std::span<const StringTableEntry> entries, std::string_view module = {});
// Forgets every text of every module (for tests).
void ClearStringTable();

// The text of an id; empty when the id is unknown.
CString LoadString(unsigned id, std::string_view module = {});
bool HasString(unsigned id, std::string_view module = {});

// "%1" and "%2" in a template replaced by the arguments.
CString FormatString(const CString& templ, const CString& arg1, const CString& arg2 = {});
void AfxFormatString1(CString& out, unsigned id, const CString& arg1);
void AfxFormatString2(CString& out, unsigned id, const CString& arg1, const CString& arg2);

}  // namespace vesk
