/*
 * Turns word lists and key=value lines into the fixed-slot images of the device, and images of
 * lists and pages back into text. TextToImage appends the standard file and then the own file to
 * m_entries, cleans and sorts them and writes one entry per slot; ImageToText collects the used
 * slots and runs the same cleaning and sorting before it emits lines. PagesToText works straight
 * from the image. Neither list conversion empties m_entries first, so each expects to start with
 * an empty one. ListLayout supplies the slot count, width and signature on which both directions
 * must agree.
 */
#include "tools/CWordListImage.h"

#include <algorithm>
#include <cstring>

#include "platform/base/Endian.h"
#include "tools/CFileWv.h"

using vesk::CString;

namespace {

// (device code, Windows-1252 code); the last pair repeats the fourth.
constexpr unsigned char kCharTable[14][2] = {
    {0x81, 0xE4}, {0x85, 0xF6}, {0x83, 0xFC}, {0x87, 0xDF}, {0x86, 0xEB}, {0x88, 0xB0}, {0x89, 0xA7},
    {0x90, 0x80}, {0x8E, 0xEF}, {0x8F, 0xE9}, {0x80, 0xC4}, {0x84, 0xD6}, {0x82, 0xDC}, {0x87, 0xDF},
};

bool IsSixteenBitKind(char kind) { return kind == 'C' || kind == 'V' || kind == 'd'; }

void LowerInPlace(CString& s)
{
    for (int i = 0; i < s.GetLength(); ++i)
        s.SetAt(i, static_cast<char>(vesk::ToLower1252(s.ByteAt(i))));
}

}  // namespace

// Replaces one byte by one byte, so lengths do not change: 0xE4 becomes 0x81 for the device, and
// 0x81 becomes 0xE4 again. A code from 0x80 up that is not in the table becomes '?', which cannot
// be turned back.
unsigned char CWordListImage::ConvertChar(unsigned char c, bool towardsPc)
{
    if (c < 0x80)
        return c;
    for (const auto& pair : kCharTable)
        if ((towardsPc ? pair[0] : pair[1]) == c)
            return towardsPc ? pair[1] : pair[0];
    return '?';
}

// 0xFF is the fill that TextToImage leaves in slots it does not write. ConvertChar gives no 0xFF,
// so a written entry cannot be mistaken for a free slot.
bool CWordListImage::IsEntryUsed(const std::uint8_t* slot) { return slot[0] != 0 && slot[0] != 0xFF; }

int CWordListImage::GetDeviceArea(int fileType, int* area, int* blocks) const
{
    // Indexed by file type; element 0 is a filler, as type 0 is refused below. Kind 'V' with type
    // 4, for example, gives area 9 and one block. On failure area and blocks are left untouched.
    static const int kAreasC[5] = {0, 6, 9, 3, 14};
    static const int kAreasV[5] = {0, 6, 8, 3, 9};
    static const int kAreasWide[5] = {0, 14, 15, 18, 19};
    if (fileType < 1 || fileType > 4)
        return kWvUnknown;
    switch (m_cDeviceKind) {
    case 'C':
        *area = kAreasC[fileType];
        *blocks = 1;
        return 0;
    case 'V':
        *area = kAreasV[fileType];
        *blocks = 1;
        return 0;
    case 'c':
    case 'd':
        *area = kAreasWide[fileType];
        *blocks = 4;
        return 0;
    default:
        return kWvUnknown;
    }
}

// Slot 0 holds the signature, so an image needs maxEntries + 1 slots: for 'c', 4096 slots of 64
// bytes fill the 262144 bytes of kImageSize, and for the other kinds 2048 slots of 32 bytes fill
// one block of 65536. Changing a count or a width alone breaks that fit.
bool CWordListImage::ListLayout(int fileType, Layout& l) const
{
    const bool wide = m_cDeviceKind == 'c';
    if (!wide && !IsSixteenBitKind(m_cDeviceKind))
        return false;
    switch (fileType) {
    case kTypeWoordvoorspelling:
        l = wide ? Layout{4095, 64, 0x14299241u, true} : Layout{2047, 32, 0x1429u, false};
        return true;
    case kTypeSynthesizer:
        l = wide ? Layout{2047, 128, 0x15400451u, true} : Layout{1023, 64, 0x1540u, false};
        return true;
    case kTypeVerkort:
        l = wide ? Layout{2047, 128, 0x16100161u, true} : Layout{1023, 64, 0x1610u, false};
        return true;
    default:
        return false;
    }
}

int CWordListImage::ReadTextFile(const CString& path)
{
    CFileWv file;
    if (!file.OpenRead(path))
        return kWvCannotRead;
    int n = 0;
    CString line;
    while (file.ReadLine(line)) {
        // Lower-casing works on Windows-1252 codes, so it has to come before CleanEntries turns
        // them into device codes.
        LowerInPlace(line);
        m_entries.push_back(line);
        ++n;
    }
    return n;
}

CString CWordListImage::KeyOf(int fileType, const CString& entry)
{
    if (fileType != kTypeSynthesizer && fileType != kTypeVerkort)
        return entry;
    int eq = entry.Find('=');
    // "abc=def" gives "abc". A missing '=' and one in first place both give the empty key, which
    // SortEntries treats as a barrier.
    return eq <= 0 ? CString() : entry.Left(eq);
}

void CWordListImage::CleanEntries(int fileType, bool towardsPc)
{
    Layout l;
    // A type without a layout gets width 0, which turns the length limit off.
    int width = ListLayout(fileType, l) ? l.width : 0;
    const bool keyed = fileType == kTypeSynthesizer || fileType == kTypeVerkort;
    const int minimum = fileType == kTypeWoordvoorspelling ? 4 : 1;
    std::vector<CString> kept;
    kept.reserve(m_entries.size());
    for (CString e : m_entries) {
        // The device ends an entry at its first 0 byte (and takes a slot that
        // starts with one for free): cut it there, as the device would read it.
        const int end = e.Find('\0');
        if (end >= 0)
            e = e.Left(end);
        // An entry that is too long is dropped whole, not shortened: with a width of 32, 32 bytes
        // pass and 33 do not. Emptying it lets the minimum length check below discard it.
        if (width > 0 && e.GetLength() > width)
            e.Empty();
        if (keyed && e.Find('=') < 0)
            e.Empty();
        if (e.GetLength() < minimum)
            continue;
        for (int i = 0; i < e.GetLength(); ++i)
            e.SetAt(i, static_cast<char>(ConvertChar(e.ByteAt(i), towardsPc)));
        kept.push_back(std::move(e));
    }
    m_entries = std::move(kept);
}

void CWordListImage::SortEntries(int fileType)
{
    // Entries without a key (a synthesizer line that starts with '=') never
    // move and nothing moves past them. Between them the entries are sorted
    // by key, byte-wise; equal keys end up side by side and of those only
    // the last stays. Equal keys on either side of a keyless entry never
    // meet, so both stay.
    const std::size_t n = m_entries.size();
    // The keys are taken up front, because flush moves entries out of m_entries.
    std::vector<CString> keys(n);
    for (std::size_t i = 0; i < n; ++i)
        keys[i] = KeyOf(fileType, m_entries[i]);
    std::vector<CString> out;
    out.reserve(n);
    std::vector<std::size_t> run;
    auto flush = [&] {
        // The stable sort keeps equal keys in reading order, so the last of them is the latest
        // read. This is how an own entry takes the place of a standard entry with the same key.
        std::stable_sort(run.begin(), run.end(), [&](std::size_t a, std::size_t b) { return keys[a].str() < keys[b].str(); });
        for (std::size_t k = 0; k < run.size(); ++k)
            if (k + 1 == run.size() || keys[run[k]] != keys[run[k + 1]])
                out.push_back(std::move(m_entries[run[k]]));
        run.clear();
    };
    for (std::size_t i = 0; i < n; ++i) {
        if (keys[i].IsEmpty()) {
            flush();
            out.push_back(std::move(m_entries[i]));
        } else {
            run.push_back(i);
        }
    }
    flush();
    m_entries = std::move(out);
}

// An empty standardPath skips the standard list. The own file must be readable, but it may be
// empty when the standard list has entries.
int CWordListImage::TextToImage(int fileType, const CString& ownPath, const CString& standardPath, std::uint8_t* image)
{
    Layout l;
    if (fileType != kTypeWoordvoorspelling && fileType != kTypeSynthesizer && fileType != kTypeVerkort)
        return kWvUnknown;
    if (!standardPath.IsEmpty()) {
        int r = ReadTextFile(standardPath);
        if (r < 0)
            return kWvNoStandard;
        if (r == 0)
            return kWvStandardEmpty;
    }
    if (ownPath.IsEmpty() || ReadTextFile(ownPath) < 0)
        return kWvNoOwn;
    if (!ListLayout(fileType, l))
        return kWvUnknown;
    // No list, or nothing left of it, is never sent: an image of the header
    // alone would empty the device's list.
    if (m_entries.empty())
        return kWvNoWords;
    CleanEntries(fileType, false);
    SortEntries(fileType);
    if (m_entries.empty())
        return kWvNoWords;
    // The whole buffer is filled, even for a kind that uses one block, so image must have room for
    // kImageSize bytes.
    std::memset(image, 0xFF, kImageSize);
    m_nSurplus = 0;
    if (static_cast<int>(m_entries.size()) > l.maxEntries) {
        // The cut comes after merging, so duplicates take no room, and it falls on the end of the
        // sorted list: 2050 entries with room for 2047 leave a surplus of 3.
        m_nSurplus = static_cast<int>(m_entries.size()) - l.maxEntries;
        m_entries.resize(static_cast<std::size_t>(l.maxEntries));
    }
    // Low byte first: 0x1429 is stored as 0x29, 0x14.
    image[0] = static_cast<std::uint8_t>(l.signature);
    image[1] = static_cast<std::uint8_t>(l.signature >> 8);
    if (l.wide) {
        image[2] = static_cast<std::uint8_t>(l.signature >> 16);
        image[3] = static_cast<std::uint8_t>(l.signature >> 24);
    }
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        std::uint8_t* slot = image + (i + 1) * static_cast<std::size_t>(l.width);
        const CString& e = m_entries[i];
        std::memcpy(slot, e.bytes(), static_cast<std::size_t>(e.GetLength()));
        // An entry of full width gets no 0 byte, which would land in the next slot.
        if (e.GetLength() < l.width)
            slot[e.GetLength()] = 0;
    }
    return static_cast<int>(m_entries.size());
}

// Appends to text without clearing it. The count is taken after equal keys are merged, so it can
// be lower than the number of used slots.
int CWordListImage::ImageToText(int fileType, std::string& text, const std::uint8_t* image)
{
    Layout l;
    if (fileType == kTypePagina)
        return PagesToText(fileType, text, image);
    if (!ListLayout(fileType, l))
        return fileType == kTypeGeen ? 0 : kWvUnknown;
    if (image[0] != static_cast<std::uint8_t>(l.signature) || image[1] != static_cast<std::uint8_t>(l.signature >> 8))
        return kWvNoWords;
    if (l.wide && vesk::LoadLe32(image) != l.signature)
        return kWvNoWords;
    for (int i = 1; i <= l.maxEntries; ++i) {
        const std::uint8_t* slot = image + static_cast<std::size_t>(i) * static_cast<std::size_t>(l.width);
        if (!IsEntryUsed(slot))
            continue;
        // A slot filled to its width has no 0 byte: it ends at the slot's end.
        const void* zero = std::memchr(slot, 0, static_cast<std::size_t>(l.width));
        int len = zero ? static_cast<int>(static_cast<const std::uint8_t*>(zero) - slot) : l.width;
        m_entries.emplace_back(reinterpret_cast<const char*>(slot), len);
    }
    if (m_entries.empty())
        return kWvNoWords;
    // Device codes first, then lower case, so that a device letter that
    // happens to be an upper-case code of the PC keeps its meaning.
    CleanEntries(fileType, true);
    for (CString& e : m_entries)
        LowerInPlace(e);
    SortEntries(fileType);
    if (m_entries.empty())
        return kWvNoWords;
    for (const CString& e : m_entries) {
        text += e.str();
        text += CFileWv::kLineEnd;
    }
    return static_cast<int>(m_entries.size());
}

int CWordListImage::PagesToText(int fileType, std::string& text, const std::uint8_t* image)
{
    if (fileType != kTypePagina)
        return kWvUnknown;
    const bool wide = m_cDeviceKind == 'c';
    if (!wide && !IsSixteenBitKind(m_cDeviceKind))
        return kWvUnknown;
    // 16 slots of 16384 bytes make up kImageSize; 8 slots of 8192 bytes make up one block.
    const int slots = wide ? 16 : 8;
    const std::size_t slotSize = wide ? 16384 : 8192;
    const int maxChars = wide ? 16372 : 8180;
    int pages = 0;
    int last = 0;
    for (int s = 0; s < slots; ++s) {
        const std::uint8_t* slot = image + static_cast<std::size_t>(s) * slotSize;
        int n = -1;
        if (wide) {
            std::uint32_t number = vesk::LoadLe32(slot + 4);
            if (vesk::LoadLe32(slot) == 0x56780000u && (number >> 16) == 0x6789)
                n = static_cast<int>(number & 0xFFFF);
        } else {
            // The number counts up from 0x6789: 0x678B gives n = 2 and the heading "Pagina: 3".
            // The wide form instead keeps 0x6789 in the upper half and the index in the lower.
            unsigned sig = slot[0] | slot[1] << 8;
            unsigned number = slot[2] | slot[3] << 8;
            if (sig == 0x5678 && number >= 0x6789)
                n = static_cast<int>(number - 0x6789);
        }
        // A slot with a wrong signature or an index outside 0 to 4 is passed over; later slots
        // still count. Pages come out in slot order, not sorted by number.
        if (n < 0 || n > 4) {
            last = kWvNoPages;
            continue;
        }
        text += CString::Format("-- Pagina: %d", n + 1).str();
        text += "\r\n\r\n";
        const std::uint8_t* start = slot + (wide ? 8 : 4);
        // Counted in characters and bounded by the slot: the text never runs
        // into the next page.
        for (int i = 0; i < maxChars; ++i) {
            // Two characters to a little-endian word, the first in the high byte.
            std::uint8_t c = wide ? start[i] : start[(i & ~1) + ((i & 1) ? 0 : 1)];
            // In the 16-bit layout i = 0, 1, 2, 3 read the bytes 1, 0, 3, 2.
            if (c == 0)
                break;
            if (c == '\r')
                text += "\r\n";
            else
                text += static_cast<char>(c);
        }
        text += "\r\n\r\n";
        ++pages;
        last = pages;
    }
    return pages > 0 ? pages : last;
}
