#pragma once
// Writes Bliss data files (BLISS.TBL, BLISS.SYM, BLISS.WRD) from symbols
// described element by element; used by the sample generator and by tests
// that need small hand-made files.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace bliss_writer {

// One drawing element, fields as the SYM record holds them.
struct Element {
    int type = 0;
    int x = 0, y = 0;
    int scale = 256;
    int variant = 0;
    int angle = 0;
    int size1 = 0, size2 = 0;
    int param = 0;
};

inline void Put16(std::vector<std::uint8_t>& out, std::size_t at, int v)
{
    out[at] = static_cast<std::uint8_t>(v & 0xFF);
    out[at + 1] = static_cast<std::uint8_t>((v >> 8) & 0xFF);
}

// A file of fixed-size records; record 0 is the header.
inline std::vector<std::uint8_t> Header(int recordSize, int records, int stdCount, int lastIndex)
{
    std::vector<std::uint8_t> out(static_cast<std::size_t>(recordSize) * static_cast<std::size_t>(records), 0);
    Put16(out, 1, stdCount);
    Put16(out, 3, lastIndex);
    return out;
}

inline void PutElement(std::vector<std::uint8_t>& sym, int index, const Element& e, int next)
{
    const std::size_t at = static_cast<std::size_t>(index) * 18;
    Put16(sym, at + 1, next);
    Put16(sym, at + 3, e.x);
    Put16(sym, at + 5, e.y);
    Put16(sym, at + 7, e.scale);
    sym[at + 9] = static_cast<std::uint8_t>(e.variant);
    Put16(sym, at + 10, e.angle);
    sym[at + 12] = static_cast<std::uint8_t>(e.type);
    Put16(sym, at + 13, e.size1);
    Put16(sym, at + 15, e.size2);
    sym[at + 17] = static_cast<std::uint8_t>(e.param);
}

struct Files {
    std::vector<std::uint8_t> tbl, sym, wrd;
};

// Symbols numbered 1..stdCount and 20001..20000 + extendedCount; numbers
// not added keep status 1 (no symbol). Words are code page 850 bytes.
class SetBuilder {
public:
    SetBuilder(int stdCount, int extendedCount) : std_(stdCount), ext_(extendedCount) {}

    // Adds a chain of elements; the stored index of its first element.
    int AddChain(const std::vector<Element>& elements)
    {
        const int first = static_cast<int>(elements_.size()) + 1;
        for (std::size_t i = 0; i < elements.size(); ++i)
            elements_.push_back({elements[i], i + 1 < elements.size() ? first + static_cast<int>(i) + 1 : 0});
        return elements.empty() ? 0 : first;
    }

    void AddSymbol(int number, const std::string& word, const std::vector<Element>& elements)
    {
        AddSymbolAt(number, word, AddChain(elements));
    }

    void AddSymbolAt(int number, const std::string& word, int firstElement)
    {
        words_.push_back(word);
        symbols_[number] = {firstElement, static_cast<int>(words_.size())};
    }

    Files Build() const
    {
        const int last = std_ + ext_;
        Files f;
        // TBL: records up to LastIndex + 1, as the number mapping needs.
        f.tbl = Header(5, last + 2, std_, last);
        for (int i = 1; i <= last + 1; ++i)
            f.tbl[static_cast<std::size_t>(i) * 5] = 1;
        for (const auto& [number, entry] : symbols_) {
            const int index = number > 19999 ? number + std_ - 19999 : number + 1;
            const std::size_t at = static_cast<std::size_t>(index) * 5;
            f.tbl[at] = 0;
            Put16(f.tbl, at + 1, entry.first);
            Put16(f.tbl, at + 3, entry.second);
        }
        const int symCount = static_cast<int>(elements_.size());
        f.sym = Header(18, symCount + 1, symCount, symCount);
        for (int i = 0; i < symCount; ++i)
            PutElement(f.sym, i + 1, elements_[static_cast<std::size_t>(i)].first,
                       elements_[static_cast<std::size_t>(i)].second);
        const int wordCount = static_cast<int>(words_.size());
        f.wrd = Header(32, wordCount + 1, wordCount, wordCount);
        for (int i = 0; i < wordCount; ++i) {
            const std::size_t at = static_cast<std::size_t>(i + 1) * 32;
            const std::string& w = words_[static_cast<std::size_t>(i)];
            const std::size_t n = w.size() > 30 ? 30 : w.size();
            f.wrd[at + 1] = static_cast<std::uint8_t>(n);
            for (std::size_t k = 0; k < 30; ++k)
                f.wrd[at + 2 + k] = k < n ? static_cast<std::uint8_t>(w[k]) : ' ';
        }
        return f;
    }

private:
    int std_, ext_;
    std::vector<std::pair<Element, int>> elements_;
    std::vector<std::string> words_;
    std::map<int, std::pair<int, int>> symbols_;
};

}  // namespace bliss_writer
