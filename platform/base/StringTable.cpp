/*
 * Looks texts up in one process-wide map keyed by module name and id, under a mutex. Calls that
 * name no module use the name held per thread, which ScopedStringModule swaps in and later puts
 * back. Texts are converted from UTF-8 once, at registration; the formatting functions load a
 * template and fill in its arguments.
 */
#include "StringTable.h"

#include <map>
#include <mutex>
#include <string>
#include <utility>

namespace vesk {

namespace {

struct Table {
    std::mutex mutex;
    std::map<std::pair<std::string, unsigned>, CString, std::less<>> texts;
};

Table& table()
{
    // Not deleted, so code running during static destruction can still load texts.
    static Table* t = new Table;
    return *t;
}

thread_local std::string t_module;

}  // namespace

ScopedStringModule::ScopedStringModule(std::string_view module) : previous_(t_module) { t_module = std::string(module); }

ScopedStringModule::~ScopedStringModule() { t_module = previous_; }

CString LoadString(unsigned id) { return LoadString(id, t_module); }

bool HasString(unsigned id) { return HasString(id, t_module); }

void RegisterStringTable(std::span<const StringTableEntry> entries, std::string_view module)
{
    Table& t = table();
    std::lock_guard lock(t.mutex);
    for (const StringTableEntry& e : entries)
        t.texts[{std::string(module), e.id}] = CString::FromUtf8(e.utf8 ? e.utf8 : "");
}

void ClearStringTable()
{
    Table& t = table();
    std::lock_guard lock(t.mutex);
    t.texts.clear();
}

CString LoadString(unsigned id, std::string_view module)
{
    Table& t = table();
    std::lock_guard lock(t.mutex);
    auto it = t.texts.find(std::pair<std::string, unsigned>(module, id));
    return it == t.texts.end() ? CString() : it->second;
}

bool CString::LoadString(unsigned id)
{
    // The return value tells an unknown id from one registered with an empty text, as both leave
    // this string empty.
    const bool known = HasString(id);
    *this = vesk::LoadString(id);
    return known;
}

bool HasString(unsigned id, std::string_view module)
{
    Table& t = table();
    std::lock_guard lock(t.mutex);
    return t.texts.count(std::pair<std::string, unsigned>(module, id)) != 0;
}

CString FormatString(const CString& templ, const CString& arg1, const CString& arg2)
{
    // One pass, so that an argument containing "%2" is not expanded again.
    CString out;
    const std::string& s = templ.str();
    for (std::size_t i = 0; i < s.size(); ++i) {
        // Any other '%', also one at the very end, is copied as it stands: "50% of %1" with "x"
        // gives "50% of x".
        if (s[i] == '%' && i + 1 < s.size() && (s[i + 1] == '1' || s[i + 1] == '2')) {
            out += s[i + 1] == '1' ? arg1 : arg2;
            ++i;
        } else {
            out += s[i];
        }
    }
    return out;
}

// With no second argument given, a "%2" in the text becomes empty.
void AfxFormatString1(CString& out, unsigned id, const CString& arg1) { out = FormatString(LoadString(id), arg1); }

void AfxFormatString2(CString& out, unsigned id, const CString& arg1, const CString& arg2)
{
    out = FormatString(LoadString(id), arg1, arg2);
}

CString FillInString(unsigned id, std::initializer_list<CString> args)
{
    std::string text = LoadString(id).str();
    std::size_t from = 0;
    for (const CString& a : args) {
        const std::size_t at = text.find("%s", from);
        // Spare arguments are dropped; places left over keep their "%s".
        if (at == std::string::npos)
            break;
        text.replace(at, 2, a.str());
        // Search on behind the inserted text: "%s-%s" with "%s" and "b" gives "%s-b".
        from = at + a.str().size();
    }
    return CString(text);
}

}  // namespace vesk
