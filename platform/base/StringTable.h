#pragma once
// Texts by numeric id. Each program registers its table at start-up from UTF-8
// source literals; texts come back as Windows-1252, like every other text the
// suite's code handles. A shared library keeps its own ids apart from the
// program's by registering and loading under its module name.

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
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

// The text of an id in the current module (see ScopedStringModule); empty
// when the id is unknown there. Modules do not fall back to one another.
CString LoadString(unsigned id);
bool HasString(unsigned id);
// The same in a named module ("" is the program's).
CString LoadString(unsigned id, std::string_view module);
bool HasString(unsigned id, std::string_view module);

// Makes a library's table the current one on this thread for a scope: a
// library switches on entry to each of its exported calls, so that its own
// code loads its own texts.
class ScopedStringModule {
public:
    explicit ScopedStringModule(std::string_view module);
    ~ScopedStringModule();
    ScopedStringModule(const ScopedStringModule&) = delete;
    ScopedStringModule& operator=(const ScopedStringModule&) = delete;

private:
    std::string previous_;
};

// "%1" and "%2" in a template replaced by the arguments.
CString FormatString(const CString& templ, const CString& arg1, const CString& arg2 = {});
void AfxFormatString1(CString& out, unsigned id, const CString& arg1);
void AfxFormatString2(CString& out, unsigned id, const CString& arg1, const CString& arg2);
// The string with its "%s" places filled in order; an argument's own text is
// never taken for a place.
CString FillInString(unsigned id, std::initializer_list<CString> args);

}  // namespace vesk
