// The data block of a sheet: what the device needs to know besides the image
// (grid, display, selection, colours, and per cell its function). Every
// offset and fill byte is the device's format.
#include <algorithm>
#include <cstring>

#include "editor/document/CVeskDoc.h"
#include "editor/document/CellType.h"
#include "editor/document/NeighbourServices.h"
#include "editor/document/SheetApp.h"

namespace {

// Turns a sheet's settings and cell functions into the block of bytes the device reads.
// VulBladData first fills the block with 0xFF, then writes a header, 256 cell records and, if word
// forms are in use, 256 word-form records; what is not written stays 0xFF. Device type and
// firmware come from SheetApp and decide the header layout, colour format and font codes. Although
// const for the sheet, the method does change shared state: it writes infrared codes to the
// application's table and may set its error flag.
constexpr int kDevice99 = 99;
constexpr int kDeviceC = 0x43;
constexpr std::size_t kHeader = 32;
constexpr std::size_t kCellRecord = 100;
// Directly behind the cell records: 32 + 256 × 100 = 25632 = 0x6420. It must move along if the
// header or the cell record changes size.
constexpr std::size_t kWordForms = 0x6420;
// 256 × 200 = 51200 bytes, so the area ends at 76832, inside the block of 86016.
constexpr std::size_t kWordFormRecord = 200;
// Text starts at byte 2, so 70 characters end at byte 71 and the terminator takes 72, just before
// the value bytes at 73.
constexpr int kMaxCellText = 70;
constexpr int kTypeInfrared = 26;
constexpr int kTypeWordForm = 27;
constexpr int kTypeModule = 29;
// The infrared library marks a free slot with this id: it can never be a code.
constexpr std::int32_t kFreeSlotId = -1;
constexpr std::uint8_t kNoSlot = 0xFF;

// Keeps the lowest eight bits: 300 becomes 44 and -1 becomes 0xFF.
std::uint8_t low(std::int32_t v) { return static_cast<std::uint8_t>(v & 0xFF); }

std::uint8_t displayTypeCode(int type)
{
    switch (type) {
    case 1:
        return 0x10;
    case 2:
        return 0x20;
    default:
        return 0x00;
    }
}

std::uint8_t fontCode(int size, int deviceType, int firmware)
{
    // The two largest fonts exist only on newer firmware.
    const bool largeFonts = (deviceType == kDevice99 && firmware > 102) || (deviceType == kDeviceC && firmware > 279);
    // Without the large fonts, sizes 4 and 5 fall back to the code of size 3. Firmware 102 on type
    // 99 does not have them yet; 103 does.
    switch (size) {
    case 0:
        return 0x20;
    case 1:
        return 0x00;
    case 2:
        return 0x80;
    case 3:
        return 0x40;
    case 4:
        return largeFonts ? 0x41 : 0x40;
    case 5:
        return largeFonts ? 0x42 : 0x40;
    default:
        return 0x00;
    }
}

std::uint8_t placeFlags(const BladInstellingen& b)
{
    // Stored bottom, top, left, right; the device wants top in bit 0.
    std::uint8_t f = 0;
    // With bottom and left set, the result is 2 + 4 = 6.
    if (b.selectionPlace[1])
        f |= 1;
    if (b.selectionPlace[0])
        f |= 2;
    if (b.selectionPlace[2])
        f |= 4;
    if (b.selectionPlace[3])
        f |= 8;
    return f;
}

// The word-form record string of a type-27 cell text; empty when the text
// names no word.
vesk::CString wordFormOf(IWordFormLibrary& lib, const vesk::CString& text)
{
    const int sep = text.Find(TextSeparator);
    if (sep < 0)
        return {};
    const vesk::CString kept = text.Left(sep);
    const int bang = kept.Find('!');
    if (bang < 0)
        return {};
    // The first character is the type letter: "v!lopen (x)" before the separator gives 'v' and
    // "lopen". The string is not empty here, since it contains a '!'.
    const char typeLetter = kept.GetAt(0);
    vesk::CString word = kept.Mid(bang + 1);
    if (int paren = word.Find('('); paren >= 0)
        word = word.Left(paren);
    word.TrimRight();
    return lib.AutovvGetString(typeLetter, word);
}

}  // namespace

std::uint32_t CVeskDoc::ToDeviceColor(std::uint32_t colour, int deviceType)
{
    // Red is in the lowest byte. For 0x0080FF (red 255, green 128, blue 0) the result is 0xFC00 as
    // RGB565 and 0xF0 as RGB332.
    const std::uint32_t r = colour & 0xFF, g = (colour >> 8) & 0xFF, b = (colour >> 16) & 0xFF;
    if (deviceType == kDevice99)
        return ((r & 0xF8) << 8) + ((g & 0xFC) << 3) + (b >> 3);
    return (r & 0xE0) + ((g & 0xE0) >> 3) + ((b & 0xC0) >> 6);
}

void CVeskDoc::VulBladData(std::uint8_t* block) const
{
    if (!block)
        return;
    SheetApp& app = sheetApp();
    const int type = app.m_nDeviceType;
    const BladInstellingen& b = m_blad;
    // Must come before all other writes. The caller's buffer has to be kDataBlockSize bytes long.
    std::memset(block, 0xFF, kDataBlockSize);

    std::uint8_t* h = block;
    h[0] = low(b.columns);
    h[1] = low(b.rows);
    h[2] = low(b.displayRows);
    h[3] = displayTypeCode(b.displayType);
    h[4] = fontCode(b.displayFontSize, type, app.m_nFirmware);
    h[5] = low(b.displayOnTop);
    h[6] = low(b.symbolsAlongFrame);
    const auto counter = static_cast<std::uint32_t>(b.changeCounter);
    // Type 99 takes colours of two bytes, high byte first, so its fields sit at other offsets than
    // on the other devices. Both layouts carry only the low 16 bits of the counter: 0x12345 goes
    // out as 0x23, 0x45.
    if (type == kDevice99) {
        const auto put16 = [](std::uint8_t* p, std::uint32_t v) {
            p[0] = static_cast<std::uint8_t>(v >> 8);
            p[1] = static_cast<std::uint8_t>(v);
        };
        h[7] = low(b.selectionThickness);
        h[8] = low(b.selectionKind);
        h[9] = placeFlags(b);
        put16(h + 10, counter);
        put16(h + 12, ToDeviceColor(b.displayColour, type));
        put16(h + 14, ToDeviceColor(b.textColour, type));
        put16(h + 16, ToDeviceColor(b.selectionColour, type));
        h[18] = 0xFF;
    } else {
        h[7] = static_cast<std::uint8_t>(ToDeviceColor(b.displayColour, type));
        h[8] = static_cast<std::uint8_t>(ToDeviceColor(b.textColour, type));
        h[9] = low(b.selectionThickness);
        h[10] = low(b.selectionKind);
        h[11] = placeFlags(b);
        h[12] = static_cast<std::uint8_t>(ToDeviceColor(b.selectionColour, type));
        h[13] = static_cast<std::uint8_t>(counter >> 8);
        h[14] = static_cast<std::uint8_t>(counter);
        h[15] = 0xFF;
    }

    for (int i = 0; i < kCells; ++i) {
        const CVakSpecial& vak = m_vak[static_cast<std::size_t>(i)];
        std::uint8_t* r = block + kHeader + static_cast<std::size_t>(i) * kCellRecord;
        r[0] = low(vak.m_nType);
        if (vak.m_nType == kTypeInfrared) {
            // Every path writes the slot byte; a refused code keeps 0xFF and
            // sets the flag the transfer reports.
            int slot = kNoSlot;
            // The error flag is only set here and not cleared, so one bad code marks the whole
            // sheet.
            if (vak.m_nValue == kFreeSlotId || !app.m_pIrTable) {
                app.m_bIrError = true;
            } else if (app.m_pIrTable->Write(vak.m_nValue, &slot) != 0) {
                app.m_bIrError = true;
                // After a failed Write a slot from 1 to 128 still goes into the record; anything
                // else becomes 0xFF.
                if (slot < 1 || slot > 128)
                    slot = kNoSlot;
            }
            r[1] = static_cast<std::uint8_t>(slot);
        } else {
            r[1] = low(vak.m_nValue);
        }
        const int length = std::min(vak.m_strText.GetLength(), kMaxCellText);
        // An empty text writes nothing, not even a terminator: its bytes stay 0xFF.
        if (length > 0) {
            std::memcpy(r + 2, vak.m_strText.c_str(), static_cast<std::size_t>(length));
            r[2 + length] = 0x00;
        }
        const auto v = static_cast<std::uint32_t>(vak.m_nValue);
        if (vak.m_nType == kTypeInfrared) {
            // All four bytes of the code, high byte first, because r[1] holds the slot and not the
            // value.
            r[73] = static_cast<std::uint8_t>(v >> 24);
            r[74] = static_cast<std::uint8_t>(v >> 16);
            r[75] = static_cast<std::uint8_t>(v >> 8);
            r[76] = static_cast<std::uint8_t>(v);
            r[77] = 0xFF;
        } else if (vak.m_nType == kTypeModule) {
            // Only the upper three bytes; the lowest is already in r[1]. 0x00012345 gives 00, 01,
            // 23 here and 45 there.
            r[73] = static_cast<std::uint8_t>(v >> 24);
            r[74] = static_cast<std::uint8_t>(v >> 16);
            r[75] = static_cast<std::uint8_t>(v >> 8);
            r[76] = 0xFF;
        } else {
            r[73] = 0xFF;
        }
    }

    if (!app.m_bWordFormsInUse || !app.m_pWordForms)
        return;
    IWordFormLibrary& lib = *app.m_pWordForms;
    // From here on the library is open, so the loop must not return early: the close below would
    // be skipped.
    if (!lib.AutovvOpenDatabase(1))
        return;
    for (int i = 0; i < kCells; ++i) {
        const CVakSpecial& vak = m_vak[static_cast<std::size_t>(i)];
        if (vak.m_nType != kTypeWordForm)
            continue;
        const vesk::CString form = wordFormOf(lib, vak.m_strText);
        std::uint8_t* w = block + kWordForms + static_cast<std::size_t>(i) * kWordFormRecord;
        // The terminator must stay inside the record: at most 199 bytes.
        const int length = std::min<int>(form.GetLength(), kWordFormRecord - 1);
        if (length > 0)
            std::memcpy(w, form.c_str(), static_cast<std::size_t>(length));
        // A word-form cell without a usable word gets just this zero byte, while the records of
        // other cells stay 0xFF.
        w[length] = 0x00;
    }
    lib.AutovvCloseDatabase();
}
