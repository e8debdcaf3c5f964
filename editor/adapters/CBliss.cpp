/*
 * Wraps a library loaded with dlopen and builds a sorted word list from it. LoadDll stores the
 * handle that symbol() needs, and the export wrappers look their function up through it, so before
 * a load they answer their failure values. FillWordList asks for the two counts and lets addRange
 * fetch the words number by number. m_words and m_numbers run in parallel: index i in one belongs
 * to index i in the other, so they must be changed together.
 */
#include "editor/adapters/CBliss.h"

#include <dlfcn.h>

#include <algorithm>

using vesk::CString;

namespace {

unsigned char Lower1252(unsigned char c)
{
    // In both ranges the small letter lies 32 above the capital, as 0xC9 to 0xE9. 0xD7 is the
    // multiplication sign, which has no small form; the four cases below lie outside this pattern.
    if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7))
        return static_cast<unsigned char>(c + 32);
    switch (c) {
    case 0x8A: return 0x9A;
    case 0x8C: return 0x9C;
    case 0x8E: return 0x9E;
    case 0x9F: return 0xFF;
    default: return c;
    }
}

using NrFn = std::int32_t (*)(const char*);
using VersionFn = std::int32_t (*)(char*, std::int32_t);
using WordFn = std::int32_t (*)(std::int32_t, char*, std::int32_t);
using DrawSymbolFn = std::int32_t (*)(vesk::gfx::DeviceContext*, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                                std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t);
using CountFn = std::int32_t (*)(std::int32_t*, std::int32_t*);
using PenFn = std::int32_t (*)(std::int32_t);

// Word buffers hold 100 characters and their terminator.
constexpr int kWordBuffer = 101;

}  // namespace

bool BlissWordLess(const CString& a, const CString& b)
{
    const std::string& x = a.str();
    const std::string& y = b.str();
    return std::lexicographical_compare(x.begin(), x.end(), y.begin(), y.end(), [](char l, char r) {
        return Lower1252(static_cast<unsigned char>(l)) < Lower1252(static_cast<unsigned char>(r));
    });
}

CBliss::~CBliss() { FreeDll(); }

bool CBliss::LoadDll(const std::filesystem::path& path)
{
    // The old library goes first, so after a failed load none is loaded, not the earlier one.
    FreeDll();
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        return false;
    module_ = handle;
    path_ = path;
    return true;
}

// The word list and the counts stay as they were; FillWordList resets them.
void CBliss::FreeDll()
{
    if (module_)
        dlclose(module_);
    module_ = nullptr;
    path_.clear();
}

void* CBliss::symbol(const char* name) const { return module_ ? dlsym(module_, name) : nullptr; }

int CBliss::GetBlissNr(const CString& word)
{
    auto fn = reinterpret_cast<NrFn>(symbol("GetBlissNr"));
    return fn ? fn(word.c_str()) : -1;
}

int CBliss::GetDLLVersion(char* buffer, int length)
{
    auto fn = reinterpret_cast<VersionFn>(symbol("GetDLLVersion"));
    return fn ? fn(buffer, length) : 0;
}

int CBliss::GetBlissWord(int number, char* buffer, int length)
{
    auto fn = reinterpret_cast<WordFn>(symbol("GetBlissWord"));
    return fn ? fn(number, buffer, length) : 0;
}

int CBliss::GetBlissWord(int number, CString* word)
{
    char buffer[kWordBuffer] = {};
    const int r = GetBlissWord(number, buffer, 99);
    // A low byte of 1 counts as success; the whole result, higher bits included, goes back to the
    // caller. Otherwise *word is left untouched.
    if ((r & 0xFF) != 1)
        return 0;
    if (word)
        *word = CString(buffer);
    return r;
}

// A library result of 0x10078 becomes 120, and 0xFFFF becomes -1.
int CBliss::DrawBlissSymbol(vesk::gfx::DeviceContext* dc, int number, int x, int y, int width, int height,
                            int sizePercent, int centreH, int alignV, int guides)
{
    auto fn = reinterpret_cast<DrawSymbolFn>(symbol("DrawBlissSymbol"));
    if (!fn)
        return -1;
    // Callers read the width as a signed 16-bit value.
    return static_cast<std::int16_t>(fn(dc, number, x, y, width, height, sizePercent, centreH, alignV, guides) & 0xFFFF);
}

int CBliss::GetNrOfSymbols(std::int32_t* standard, std::int32_t* extended)
{
    auto fn = reinterpret_cast<CountFn>(symbol("GetNrOfSymbols"));
    return fn ? fn(standard, extended) : -1;
}

int CBliss::SetMinPenWidth(int width)
{
    auto fn = reinterpret_cast<PenFn>(symbol("SetMinPenWidth"));
    return fn ? fn(width) : 0;
}

int CBliss::addRange(int number, int total, int count)
{
    char buffer[kWordBuffer];
    while (count > 0) {
        // Without this, a call that succeeds but writes nothing would list the previous word
        // again.
        buffer[0] = '\0';
        const int r = GetBlissWord(number, buffer, kWordBuffer - 1);
        --count;
        if ((r & 0xFF) == 1 && buffer[0] != '(' && buffer[0] != ')') {
            const CString word(buffer);
            // After every equal word already listed, so equal words keep their numbers' order.
            const auto at = std::upper_bound(m_words.begin(), m_words.end(), word, BlissWordLess);
            // Taken before the insert, which makes the iterator invalid.
            const auto index = at - m_words.begin();
            m_words.insert(at, word);
            m_numbers.insert(m_numbers.begin() + index, static_cast<std::uint32_t>(number));
            ++total;
        }
        // Number 50000 is still asked for; from 20001 that makes at most 30000 calls, however
        // large the count.
        if (++number > kHighestNumber)
            break;
    }
    return total;
}

int CBliss::FillWordList()
{
    m_words.clear();
    m_numbers.clear();
    m_nStandard = m_nExtended = 0;
    (void)GetNrOfSymbols(&m_nStandard, &m_nExtended);
    int total = addRange(1, 0, m_nStandard);
    if (total == 0)
        return 0;
    return addRange(20001, total, m_nExtended);
}

// A plain scan from the front, so among words that differ in case alone the lowest index wins.
int CBliss::FindWord(const CString& word) const
{
    for (std::size_t i = 0; i < m_words.size(); ++i)
        if (m_words[i].CompareNoCase(word) == 0)
            return static_cast<int>(i);
    return -1;
}
