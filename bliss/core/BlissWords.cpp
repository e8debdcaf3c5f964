/*
 * Finds Bliss numbers by their words. Both searches hand a predicate to one shared walk, which
 * returns the first number whose word satisfies it, or -1. The walk goes through the standard
 * numbers and then jumps to those above kExtendedBase, so a caller continues a search by passing
 * the last hit plus one. Words are converted to Windows-1252 before they are compared, so the
 * search text must be in that code page too.
 */
#include "bliss/core/BlissWords.h"

namespace bliss {

namespace {

// The walk's start: below 1 starts at 1; the two non-numbers between the
// ranges start at 20001.
int StartOf(const BlissData& data, int first)
{
    if (first < 1)
        return 1;
    // With 3000 standard numbers, going on after a hit at 3000 passes 3001, which becomes 20001.
    if (first == data.StdCount() + 1 || first == kExtendedBase)
        return kExtendedBase + 1;
    return first;
}

template <class Match>
int Walk(const BlissData& data, int first, Match match)
{
    if (!data.Loaded())
        return -1;
    int number = StartOf(data, first);
    std::string word;
    // The end is tested on linear indexes because number itself jumps between the two ranges.
    while (data.LinearIndex(number) <= data.LastIndex()) {
        // Words hold at most 30 characters; the buffer holds them whole.
        if (BlissWord(data, number, BlissData::kMaxWord, word) && match(word))
            return number;
        number = number == data.StdCount() ? kExtendedBase + 1 : number + 1;
    }
    return -1;
}

// Leaves letters above 127 alone, so NextBlissNr tells É from é, while the substring search with
// ignoreCase does not.
unsigned char AsciiLower(unsigned char c) { return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c + 32) : c; }

bool OpensWord(char c) { return c == ' ' || c == '(' || c == '[' || c == '{' || c == ','; }
bool ClosesWord(char c) { return c == ' ' || c == ')' || c == ']' || c == '}' || c == ','; }

}  // namespace

unsigned char LowerCp1252(unsigned char c)
{
    if (c >= 'A' && c <= 'Z')
        return static_cast<unsigned char>(c + 32);
    // 0xD7 is the multiplication sign amid the capitals; adding 32 would turn it into the division
    // sign.
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7)
        return static_cast<unsigned char>(c + 32);
    switch (c) {
    case 0x8A: return 0x9A;
    case 0x8C: return 0x9C;
    case 0x8E: return 0x9E;
    case 0x9F: return 0xFF;
    default: return c;
    }
}

bool BlissWord(const BlissData& data, int number, int maxLength, std::string& word)
{
    word.clear();
    if (maxLength <= 0)
        return false;
    std::string raw;
    if (!data.RawWord(number, raw))
        return false;
    // Cutting before the conversion gives the same length as cutting after it, since each byte
    // maps to exactly one byte.
    if (raw.size() > static_cast<std::size_t>(maxLength))
        raw.resize(static_cast<std::size_t>(maxLength));
    for (char& ch : raw)
        ch = static_cast<char>(Cp850ToCp1252(static_cast<unsigned char>(ch)));
    word = std::move(raw);
    return true;
}

int NextBlissNr(const BlissData& data, std::string_view text, int first)
{
    if (text.empty())
        return -1;
    return Walk(data, first, [&](const std::string& word) {
        if (word.size() != text.size())
            return false;
        for (std::size_t i = 0; i < word.size(); ++i)
            if (AsciiLower(static_cast<unsigned char>(word[i])) != AsciiLower(static_cast<unsigned char>(text[i])))
                return false;
        return true;
    });
}

int NextBlissNrForSubstring(const BlissData& data, std::string_view text, bool wholeWord, bool ignoreCase, int first)
{
    if (text.empty())
        return -1;
    std::string needle(text.substr(0, 255));
    if (ignoreCase)
        for (char& ch : needle)
            ch = static_cast<char>(LowerCp1252(static_cast<unsigned char>(ch)));
    return Walk(data, first, [&](const std::string& found) {
        std::string word = found;
        if (ignoreCase)
            for (char& ch : word)
                ch = static_cast<char>(LowerCp1252(static_cast<unsigned char>(ch)));
        // Only the first occurrence counts, also under the whole-word rule.
        const std::size_t at = word.find(needle);
        if (at == std::string::npos)
            return false;
        if (!wholeWord)
            return true;
        // Either end of the word counts as a boundary: "boom" in "boom (vorm 1)" has at 0 and end
        // 4, and the blank at 4 closes it.
        const std::size_t end = at + needle.size();
        const bool startOk = at == 0 || OpensWord(word[at - 1]);
        const bool endOk = end == word.size() || ClosesWord(word[end]);
        return startOk && endOk;
    });
}

}  // namespace bliss
