// Device images of word lists and pages, and the text conversion.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "tools/CFileWv.h"
#include "tools/CWordListImage.h"
#include "tools/tests/ToolTestUtil.h"

using vesk::CString;

namespace {

std::vector<std::uint8_t> Build(char kind, int type, const std::string& fileText, int* result, CWordListImage* out = nullptr)
{
    ToolTempFolder dir;
    WriteBytes(dir / "lijst.txt", fileText);
    std::vector<std::uint8_t> image(CWordListImage::kImageSize, 0x55);
    CWordListImage w(kind);
    *result = w.TextToImage(type, Stored(dir / "lijst.txt"), CString(), image.data());
    if (out)
        *out = w;
    return image;
}

// A hand-assembled list image: header, then the entries in their slots.
std::vector<std::uint8_t> Expected(int width, std::vector<std::uint8_t> header, const std::vector<std::string>& entries)
{
    std::vector<std::uint8_t> e(CWordListImage::kImageSize, 0xFF);
    std::copy(header.begin(), header.end(), e.begin());
    for (size_t i = 0; i < entries.size(); ++i) {
        size_t at = (i + 1) * static_cast<size_t>(width);
        std::copy(entries[i].begin(), entries[i].end(), e.begin() + static_cast<std::ptrdiff_t>(at));
        if (static_cast<int>(entries[i].size()) < width)
            e[at + entries[i].size()] = 0;
    }
    return e;
}

}  // namespace

TEST(WordListImage, ConvertsTheFourteenPairsBothWays)
{
    struct Row {
        unsigned char device, pc;
    };
    const Row rows[] = {{0x81, 0xE4}, {0x85, 0xF6}, {0x83, 0xFC}, {0x87, 0xDF}, {0x86, 0xEB}, {0x88, 0xB0}, {0x89, 0xA7},
                        {0x90, 0x80}, {0x8E, 0xEF}, {0x8F, 0xE9}, {0x80, 0xC4}, {0x84, 0xD6}, {0x82, 0xDC}};
    for (const Row& r : rows) {
        EXPECT_EQ(CWordListImage::ConvertChar(r.device, true), r.pc) << std::hex << int(r.device);
        EXPECT_EQ(CWordListImage::ConvertChar(r.pc, false), r.device) << std::hex << int(r.pc);
    }
    // Plain ASCII passes; an unlisted accented letter becomes '?'.
    EXPECT_EQ(CWordListImage::ConvertChar('a', true), 'a');
    EXPECT_EQ(CWordListImage::ConvertChar('Z', false), 'Z');
    EXPECT_EQ(CWordListImage::ConvertChar(0xE8, false), '?');
    EXPECT_EQ(CWordListImage::ConvertChar(0xFF, true), '?');
}

TEST(WordListImage, ImagesAreByteExactForEveryLayout)
{
    struct Case {
        char kind;
        int type;
        int width;
        std::vector<std::uint8_t> header;
    };
    const Case cases[] = {
        {'C', 1, 32, {0x29, 0x14}},
        {'V', 1, 32, {0x29, 0x14}},
        {'d', 1, 32, {0x29, 0x14}},
        {'c', 1, 64, {0x41, 0x92, 0x29, 0x14}},
        {'C', 2, 64, {0x40, 0x15}},
        {'c', 2, 128, {0x51, 0x04, 0x40, 0x15}},
        {'V', 4, 64, {0x10, 0x16}},
        {'c', 4, 128, {0x61, 0x01, 0x10, 0x16}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(1, c.kind) + " type " + std::to_string(c.type));
        const bool keyed = c.type != 1;
        // Out of order, one capital, a euro sign (sent as 0x90).
        std::string text = keyed ? "zon=s o n\r\nAap=aa p\nmunt=\x80 1\r\n" : "zonnig\r\nAapje\nmunt\x80\r\n";
        int r = 0;
        auto image = Build(c.kind, c.type, text, &r);
        ASSERT_EQ(r, 3);
        std::vector<std::string> sorted = keyed ? std::vector<std::string>{"aap=aa p", "munt=\x90 1", "zon=s o n"}
                                                : std::vector<std::string>{"aapje", "munt\x90", "zonnig"};
        EXPECT_TRUE(image == Expected(c.width, c.header, sorted));
    }
}

TEST(WordListImage, AnEntryOfTheFullWidthHasNoEndByteAndReadsBackWhole)
{
    const std::string full(32, 'w');
    int r = 0;
    auto image = Build('C', 1, full + "\r\n", &r);
    ASSERT_EQ(r, 1);
    EXPECT_TRUE(image == Expected(32, {0x29, 0x14}, {full}));
    CWordListImage back('C');
    std::string text;
    ASSERT_EQ(back.ImageToText(1, text, image.data()), 1);
    EXPECT_EQ(text, full + "\r\n");
    // One character more is too wide and never sent.
    Build('C', 1, full + "w\r\nwoord\r\n", &r);
    EXPECT_EQ(r, 1);
}

TEST(WordListImage, CleaningFollowsTheListRules)
{
    struct Case {
        int type;
        std::string text;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        // Three characters are too short for word prediction; four are not.
        {1, "kat\r\nkaas\r\n", {"kaas"}},
        // A synthesizer line without '=' goes; one starting with '=' stays
        // where it is, and nothing moves past it.
        {2, "zz=1\r\nzonder\r\n=vrij\r\naa=2\r\n", {"zz=1", "=vrij", "aa=2"}},
        // Of equal keys the later survives; across a keyless line they
        // never meet, and both stay.
        {2, "bal=1\r\nbal=2\r\n", {"bal=2"}},
        {4, "ok=oke\r\n=x\r\nok=in orde\r\n", {"ok=oke", "=x", "ok=in orde"}},
        // Capitals reach the device as small letters; duplicates after that go.
        {1, "Boom\r\nboom\r\nBOOM\r\n", {"boom"}},
        // The device reads an entry up to its first 0 byte: the list says so.
        {1, std::string("kaas\0worst\r\n\0\0\0\0ten\r\nmelk\r\n", 27), {"kaas", "melk"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        CWordListImage w;
        int r = 0;
        Build('C', c.type, c.text, &r, &w);
        ASSERT_EQ(r, static_cast<int>(c.expected.size()));
        std::vector<std::string> got;
        for (const CString& e : w.m_entries)
            got.push_back(e.str());
        EXPECT_EQ(got, c.expected);
    }
}

TEST(WordListImage, SurplusIsCutAtTheMaximumAfterSorting)
{
    std::string text;
    for (int i = 2100; i > 0; --i)
        text += "woord" + std::to_string(10000 + i) + "\r\n";
    CWordListImage w;
    int r = 0;
    auto image = Build('C', 1, text, &r, &w);
    EXPECT_EQ(r, 2047);
    EXPECT_EQ(w.m_nSurplus, 53);
    // The first 2047 in sorted order are kept; nothing runs past the block.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&image[32])), "woord10001");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&image[2047 * 32])), "woord12047");
    EXPECT_TRUE(std::all_of(image.begin() + 65536, image.end(), [](std::uint8_t b) { return b == 0xFF; }));
}

TEST(WordListImage, AnEmptyOwnListSendsNothing)
{
    // No lines at all, or lines that all fail cleaning: -8, and the image is
    // not built (a header alone would empty the device's list).
    for (const std::string text : {"", "\r\n\r\n", "ab\r\nxyz\r\n"}) {
        SCOPED_TRACE(text);
        int r = 0;
        auto image = Build('c', 1, text, &r);
        EXPECT_EQ(r, kWvNoWords);
        EXPECT_TRUE(std::all_of(image.begin(), image.end(), [](std::uint8_t b) { return b == 0x55; }));
    }
    // With a standard list the empty own list adds nothing to it.
    ToolTempFolder dir;
    WriteBytes(dir / "standaardwoorden.txt", "wolk\r\n");
    WriteBytes(dir / "eigen.txt", "");
    std::vector<std::uint8_t> image(CWordListImage::kImageSize, 0x55);
    CWordListImage w('C');
    EXPECT_EQ(w.TextToImage(1, Stored(dir / "eigen.txt"), Stored(dir / "standaardwoorden.txt"), image.data()), 1);
    EXPECT_TRUE(image == Expected(32, {0x29, 0x14}, {"wolk"}));
}

TEST(WordListImage, DuplicatesGoOnlyWhereTheSortBringsThemTogether)
{
    // A keyless line splits the list: each side is sorted by itself, and the
    // same key on both sides stays twice. Within a side the later one stays.
    int r = 0;
    auto image = Build('C', 2,
                       "bal=b a l\r\nzon=z o n\r\n=leeg\r\nbal=bal 2\r\naap=a a p\r\naap=a p\r\n", &r);
    ASSERT_EQ(r, 5);
    std::vector<std::uint8_t> expected(CWordListImage::kImageSize, 0xFF);
    auto put = [&](int slot, const std::string& bytes) {
        std::copy(bytes.begin(), bytes.end(), expected.begin() + slot * 64);
    };
    put(0, "\x40\x15");                    // signature 0x1540, little-endian
    put(1, std::string("bal=b a l\0", 10));
    put(2, std::string("zon=z o n\0", 10));
    put(3, std::string("=leeg\0", 6));
    put(4, std::string("aap=a p\0", 8));
    put(5, std::string("bal=bal 2\0", 10));
    EXPECT_TRUE(image == expected);
    EXPECT_EQ(image[6 * 64], 0xFF);  // nothing moved up into the next slot

    // Word prediction: the whole line is the key.
    image = Build('C', 1, "boom\r\nkaas\r\nboom\r\nappel\r\n", &r);
    ASSERT_EQ(r, 3);
    std::vector<std::uint8_t> words(CWordListImage::kImageSize, 0xFF);
    const std::string bytes = std::string("\x29\x14", 2) + std::string(30, '\xFF') +  // slot 0
                              std::string("appel\0", 6) + std::string(26, '\xFF') +     // slot 1
                              std::string("boom\0", 5) + std::string(27, '\xFF') +      // slot 2
                              std::string("kaas\0", 5);                                // slot 3
    std::copy(bytes.begin(), bytes.end(), words.begin());
    EXPECT_TRUE(image == words);
}

TEST(WordListImage, AUtf8ListGivesTheSameImageAsAWindowsList)
{
    // "Café", "Ärger", "€uro", "löwe", "kaas", and "één" (three letters: too
    // short, although five bytes in UTF-8).
    const std::string utf8 = "Caf\xC3\xA9\n\xC3\x84rger\n\xE2\x82\xACuro\nl\xC3\xB6we\nkaas\n\xC3\xA9\xC3\xA9n\n";
    const std::string cp1252 = "Caf\xE9\r\n\xC4rger\r\n\x80uro\r\nl\xF6we\r\nkaas\r\n\xE9\xE9n\r\n";
    int r1 = 0, r2 = 0, r3 = 0;
    auto fromUtf8 = Build('C', 1, utf8, &r1);
    auto fromWindows = Build('C', 1, cp1252, &r2);
    auto fromBom = Build('C', 1, "\xEF\xBB\xBF" + utf8, &r3);
    EXPECT_EQ(r1, 5);
    EXPECT_EQ(r2, 5);
    EXPECT_EQ(r3, 5);
    EXPECT_TRUE(fromUtf8 == fromWindows);
    EXPECT_TRUE(fromBom == fromWindows);
    // Device codes: é 0x8F, ö 0x85, ä 0x81, € 0x90; sorted byte-wise.
    EXPECT_TRUE(fromWindows == Expected(32, {0x29, 0x14}, {"caf\x8F", "kaas", "l\x85we", "\x81rger", "\x90uro"}));
    // A letter the code page lacks reaches the device as '?'.
    int r = 0;
    auto other = Build('C', 1, "\xC5\x82\xC3\xB3" "dka\n", &r);  // "łódka"
    EXPECT_EQ(r, 1);
    EXPECT_TRUE(other == Expected(32, {0x29, 0x14}, {"??dka"}));
}

TEST(WordListImage, MissingOrEmptyListsGiveTheirResults)
{
    ToolTempFolder dir;
    WriteBytes(dir / "eigen.txt", "woord\r\n");
    WriteBytes(dir / "leeg.txt", "");
    std::vector<std::uint8_t> image(CWordListImage::kImageSize);
    struct Case {
        CString own, standard;
        char kind;
        int type;
        int result;
    };
    const Case cases[] = {
        {Stored(dir / "eigen.txt"), Stored(dir / "weg.txt"), 'C', 1, kWvNoStandard},
        {Stored(dir / "eigen.txt"), Stored(dir / "leeg.txt"), 'C', 1, kWvStandardEmpty},
        {Stored(dir / "weg.txt"), CString(), 'C', 1, kWvNoOwn},
        {CString(), CString(), 'C', 1, kWvNoOwn},
        {Stored(dir / "eigen.txt"), CString(), 'B', 1, kWvUnknown},
        {Stored(dir / "eigen.txt"), CString(), 'C', 3, kWvUnknown},
        {Stored(dir / "eigen.txt"), Stored(dir / "eigen.txt"), 'C', 1, 1},
    };
    for (const Case& c : cases) {
        CWordListImage w(c.kind);
        EXPECT_EQ(w.TextToImage(c.type, c.own, c.standard, image.data()), c.result) << c.own << " " << c.standard;
    }
}

TEST(WordListImage, ReadingBackConvertsBeforeLowerCasing)
{
    // A device list holding 0x8E (i with diaeresis) and 0x90 (euro sign).
    std::vector<std::uint8_t> image = Expected(32, {0x29, 0x14}, {"na\x8E" "ef", "\x90uro", "Hoofd"});
    CWordListImage w('C');
    std::string text;
    ASSERT_EQ(w.ImageToText(1, text, image.data()), 3);
    EXPECT_EQ(text, "hoofd\r\nna\xEF" "ef\r\n\x80uro\r\n");
    // A wrong signature reads as no list at all.
    image[1] = 0x15;
    CWordListImage w2('C');
    text.clear();
    EXPECT_EQ(w2.ImageToText(1, text, image.data()), kWvNoWords);
    EXPECT_TRUE(text.empty());
    // The 32-bit signature needs all four bytes.
    auto wide = Expected(64, {0x41, 0x92, 0x29, 0x15}, {"woord"});
    CWordListImage w3('c');
    EXPECT_EQ(w3.ImageToText(1, text, wide.data()), kWvNoWords);
}

TEST(WordListImage, PagesReadInBothLayoutsAndStayInTheirSlot)
{
    std::vector<std::uint8_t> image(CWordListImage::kImageSize, 0xFF);
    auto page16 = [&](int slot, unsigned number, const std::string& text) {
        std::uint8_t* s = &image[static_cast<size_t>(slot) * 8192];
        s[0] = 0x78, s[1] = 0x56, s[2] = static_cast<std::uint8_t>(number), s[3] = static_cast<std::uint8_t>(number >> 8);
        std::string t = text;
        t.push_back('\0');
        if (t.size() % 2)
            t.push_back('\0');
        for (size_t i = 0; i < t.size(); i += 2) {
            s[4 + i] = static_cast<std::uint8_t>(t[i + 1]);  // low byte: second character
            s[4 + i + 1] = static_cast<std::uint8_t>(t[i]);  // high byte: first character
        }
    };
    page16(0, 0x6789 + 1, "Hallo\rdaar");
    page16(1, 0x6789 + 5, "overgeslagen");
    page16(3, 0x6789 + 0, "Een");
    CWordListImage w('V');
    std::string text;
    EXPECT_EQ(w.PagesToText(3, text, image.data()), 2);
    EXPECT_EQ(text, "-- Pagina: 2\r\n\r\nHallo\r\ndaar\r\n\r\n-- Pagina: 1\r\n\r\nEen\r\n\r\n");

    // A page without an end fills at most its own slot.
    std::fill(image.begin(), image.end(), 0xFF);
    image[0] = 0x78, image[1] = 0x56, image[2] = 0x89, image[3] = 0x67;
    std::fill(image.begin() + 4, image.begin() + 8192, 'a');
    std::fill(image.begin() + 8192, image.begin() + 16384, 'b');
    text.clear();
    EXPECT_EQ(CWordListImage('C').PagesToText(3, text, image.data()), 1);
    EXPECT_NE(text.find(std::string(8180, 'a')), std::string::npos);
    EXPECT_EQ(text.find(std::string(8181, 'a')), std::string::npos);
    EXPECT_EQ(text.find('b'), std::string::npos);

    // The 32-bit layout: one character to a byte; no page at all gives -11.
    std::fill(image.begin(), image.end(), 0xFF);
    std::uint8_t* s = &image[2 * 16384];
    const std::uint8_t head[8] = {0, 0, 0x78, 0x56, 4, 0, 0x89, 0x67};
    std::copy(head, head + 8, s);
    const std::string t = "Vijf";
    std::copy(t.begin(), t.end(), s + 8);
    s[8 + t.size()] = 0;
    text.clear();
    EXPECT_EQ(CWordListImage('c').PagesToText(3, text, image.data()), 1);
    EXPECT_EQ(text, "-- Pagina: 5\r\n\r\nVijf\r\n\r\n");
    std::fill(image.begin(), image.end(), 0xFF);
    EXPECT_EQ(CWordListImage('c').PagesToText(3, text, image.data()), kWvNoPages);
}

namespace {

// The bubble sort as the device's lists were always sorted: restart after
// every duplicate removed, swap neighbours whose keys are out of order.
std::vector<CString> ReferenceSort(int type, std::vector<CString> e)
{
    bool again = true;
    while (again) {
        again = false;
        for (size_t i = 0; i + 1 < e.size(); ++i) {
            CString a = CWordListImage::KeyOf(type, e[i]), b = CWordListImage::KeyOf(type, e[i + 1]);
            if (!a.IsEmpty() && a == b) {
                e.erase(e.begin() + static_cast<std::ptrdiff_t>(i));
                again = true;
                break;
            }
            if (!b.IsEmpty() && a.str() > b.str()) {
                std::swap(e[i], e[i + 1]);
                again = true;
            }
        }
    }
    return e;
}

}  // namespace

TEST(WordListImage, FastSortGivesTheBubbleSortsResult)
{
    std::mt19937 rng(20);
    for (int round = 0; round < 300; ++round) {
        const int type = round % 2 ? 2 : 1;
        std::vector<CString> entries;
        const int n = 1 + static_cast<int>(rng() % 40);
        for (int i = 0; i < n; ++i) {
            CString key(static_cast<char>('a' + rng() % 5), 1 + static_cast<int>(rng() % 2));
            entries.push_back(type == 2 ? key + "=" + CString::Format("%d", static_cast<int>(rng() % 3)) : key);
        }
        // Keyless synthesizer lines, with the same keys on both sides.
        if (type == 2 && round % 4 == 1)
            for (int k = 0; k < 2; ++k)
                entries.insert(entries.begin() + static_cast<std::ptrdiff_t>(rng() % (entries.size() + 1)), CString("=los"));
        CWordListImage w;
        w.m_entries = entries;
        w.SortEntries(type);
        EXPECT_EQ(w.m_entries, ReferenceSort(type, entries)) << "round " << round;
    }
}

TEST(WordListImage, AnyDeviceImageReadsWithoutRunningOutOfItsBuffer)
{
    // Random images, some with a valid header: every reading stays inside
    // the 256 KiB buffer (the sanitizers check) and gives text or a result.
    std::mt19937 rng(101);
    std::vector<std::uint8_t> image(CWordListImage::kImageSize);
    for (int round = 0; round < 40; ++round) {
        for (auto& b : image)
            b = static_cast<std::uint8_t>(rng() % 4 == 0 ? 0 : rng());
        for (char kind : {'C', 'V', 'c', 'd', 'x'}) {
            for (int type = 0; type <= 4; ++type) {
                if (round % 2 && type != 3) {
                    const std::uint32_t sig = kind == 'c' ? (type == 1 ? 0x14299241u : type == 2 ? 0x15400451u : 0x16100161u)
                                                          : (type == 1 ? 0x1429u : type == 2 ? 0x1540u : 0x1610u);
                    for (int i = 0; i < 4; ++i)
                        image[static_cast<size_t>(i)] = static_cast<std::uint8_t>(sig >> (8 * i));
                }
                CWordListImage w(kind);
                std::string text;
                const int r = w.ImageToText(type, text, image.data());
                EXPECT_TRUE(r > 0 ? !text.empty() : text.empty() || type == 3);
            }
        }
    }
}
