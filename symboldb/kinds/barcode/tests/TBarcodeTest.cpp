/*
 * Tests the barcode generator against two independent libraries and against values worked out by
 * hand. For the scan tests a barcode is drawn on a white surface and decoded by zbar; for the
 * width tests its line string is turned into run lengths and compared with those from zint. The
 * remaining tests pin down line strings, check digits, change notification, error messages and the
 * exact pixels of upright, turned and labelled barcodes. MakeData is the centre of most of them:
 * it validates the text, may write a normalized form back, and returns one character per bar or
 * space.
 */
#include <gtest/gtest.h>

#include <zbar.h>
#include <zint.h>

#include <string>
#include <vector>

#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/RasterSurface.h"
#include "platform/gfx/RecordingBackend.h"
#include "symboldb/kinds/barcode/TBarcode.h"

using namespace vesk;
using namespace vesk::glarvin;
using vesk::gfx::DeviceContext;
using vesk::gfx::RasterBackend;
using vesk::gfx::RasterSurface;
using namespace zbar;

namespace {

constexpr gfx::COLORREF kWhite = gfx::RGB(255, 255, 255);
constexpr gfx::COLORREF kBlack = gfx::RGB(0, 0, 0);

// Draws the barcode with a quiet zone on white and reads it back with zbar.
// Answers the decoded text, or "" when zbar finds nothing.
std::string ScanWithZbar(TBarcode& code, zbar_symbol_type_t expected)
{
    code.SetModul(2);
    code.SetHeight(60);
    code.SetLeft(40);
    code.SetTop(20);
    // The width depends on the module, so it is read after SetModul. With 40 pixels to the left
    // and 80 added in total, each side has a quiet zone of 20 modules.
    const int width = code.Width();
    RasterSurface surface(width + 80, 100, kWhite);
    RasterBackend backend(surface);
    DeviceContext dc(backend);
    code.DrawBarcode(dc);

    std::vector<unsigned char> grey(static_cast<size_t>(surface.width()) * surface.height());
    for (int y = 0; y < surface.height(); ++y)
        for (int x = 0; x < surface.width(); ++x)
            grey[static_cast<size_t>(y) * surface.width() + x] = surface.getPixel(x, y) == kWhite ? 255 : 0;

    zbar_image_scanner_t* scanner = zbar_image_scanner_create();
    // Everything is switched off first, so a barcode that happens to decode as another symbology
    // does not count as a success.
    zbar_image_scanner_set_config(scanner, ZBAR_NONE, ZBAR_CFG_ENABLE, 0);
    zbar_image_scanner_set_config(scanner, expected, ZBAR_CFG_ENABLE, 1);
    zbar_image_scanner_set_config(scanner, expected, ZBAR_CFG_MIN_LEN, 1);
    if (expected == ZBAR_UPCA)  // zbar reports UPC-A only with EAN-13 on
        zbar_image_scanner_set_config(scanner, ZBAR_EAN13, ZBAR_CFG_ENABLE, 1);
    zbar_image_t* image = zbar_image_create();
    zbar_image_set_format(image, zbar_fourcc('Y', '8', '0', '0'));
    zbar_image_set_size(image, static_cast<unsigned>(surface.width()), static_cast<unsigned>(surface.height()));
    zbar_image_set_data(image, grey.data(), grey.size(), nullptr);
    std::string text;
    if (zbar_scan_image(scanner, image) > 0) {
        // With EAN-13 switched on for UPC-A, the result list may hold another type, so symbols are
        // filtered by the expected one.
        for (const zbar_symbol_t* s = zbar_image_first_symbol(image); s; s = zbar_symbol_next(s))
            if (zbar_symbol_get_type(s) == expected)
                text = zbar_symbol_get_data(s);
    }
    zbar_image_destroy(image);
    zbar_image_scanner_destroy(scanner);
    return text;
}

// Run lengths of a line string drawn with module 1, bars and spaces
// alternating from the first bar; a trailing space is left out.
std::vector<int> Runs(TBarcode& code)
{
    // Module 1 makes the run lengths plain module counts, the unit in which zint's pattern is
    // stored.
    code.SetModul(1);
    const std::string lines = code.MakeData();
    std::vector<int> runs;
    for (char c : lines)
        runs.push_back(code.LineWidth(c));
    // The characters '0' to '3' are spaces. A gap after the last bar is dropped because ZintRuns
    // leaves one out too, and the lists are compared element by element.
    if (!lines.empty() && lines.back() >= '0' && lines.back() <= '3')
        runs.pop_back();
    return runs;
}

// The run lengths zint's encoder gives for the same data.
std::vector<int> ZintRuns(int symbology, const std::string& data, int option2 = 0)
{
    // Encodes the data with zint and measures its module pattern. Results below ZINT_ERROR, which
    // include warnings, are accepted; an error leaves the list empty, which the calling test
    // asserts against.
    zint_symbol* symbol = ZBarcode_Create();
    symbol->symbology = symbology;
    symbol->option_2 = option2;
    std::vector<int> runs;
    if (ZBarcode_Encode(symbol, reinterpret_cast<const unsigned char*>(data.data()), static_cast<int>(data.size())) <
        ZINT_ERROR) {
        const int row = symbol->rows - 1;
        bool current = true;
        int length = 0;
        for (int x = 0; x < symbol->width; ++x) {
            // Modules are packed eight to a byte, lowest bit first: module 10 is bit 2 of byte 1.
            const bool set = (symbol->encoded_data[row][x >> 3] >> (x & 7)) & 1;
            if (set == current) {
                ++length;
            } else {
                runs.push_back(length);
                current = set;
                length = 1;
            }
        }
        // The loop stores a run when the colour changes, so the last one is still open here; it is
        // kept if it is a bar.
        if (current)
            runs.push_back(length);
    }
    ZBarcode_Delete(symbol);
    return runs;
}

// Narrow (1) or wide (2) for each run, for codes whose wide width differs by encoder.
std::vector<int> Classes(const std::vector<int>& runs)
{
    int narrow = 1 << 30;
    for (int r : runs)
        narrow = std::min(narrow, r);
    std::vector<int> out;
    for (int r : runs)
        out.push_back(r == narrow ? 1 : 2);
    return out;
}

}  // namespace

// One drawing and its expected reading. The two texts differ where the symbology adds a check
// digit, start and stop letters, or a leading zero.
struct ScanCase {
    TBarcodeType type;
    const char* text;
    bool checksum;
    zbar_symbol_type_t zbarType;
    const char* read;  // what a scanner reads
};

class BarcodeScan : public ::testing::TestWithParam<ScanCase> {};

TEST_P(BarcodeScan, AScannerReadsWhatIsDrawn)
{
    const ScanCase& c = GetParam();
    TBarcode code;
    code.SetTyp(c.type);
    code.SetChecksum(c.checksum);
    code.SetText(c.text);
    EXPECT_EQ(ScanWithZbar(code, c.zbarType), c.read) << code.GetTypText();
}

// For example 400638133393, weighted 1, 3, 1, 3 and so on, sums to 89, so EAN-13 appends 1. Code
// 128C encodes pairs, so its 11 digits are read back as 12 with a leading 0, and the Codabar
// reading includes the start and stop letters A and B.
INSTANTIATE_TEST_SUITE_P(
    Symbologies, BarcodeScan,
    ::testing::Values(ScanCase{bcCodeEAN13, "400638133393", true, ZBAR_EAN13, "4006381333931"},
                      ScanCase{bcCodeEAN13, "830000123401", true, ZBAR_EAN13, "8300001234018"},
                      ScanCase{bcCodeEAN8, "1234567", true, ZBAR_EAN8, "12345670"},
                      ScanCase{bcCodeUPC_A, "036000291450", true, ZBAR_UPCA, "036000291452"},  // the last digit becomes the check digit
                      ScanCase{bcCode_2_5_interleaved, "12345678", false, ZBAR_I25, "12345678"},
                      ScanCase{bcCode39, "DWC123401", false, ZBAR_CODE39, "DWC123401"},
                      ScanCase{bcCode39, "CODE-39 $/+%", true, ZBAR_CODE39, "CODE-39 $/+%A"},  // check character A
                      ScanCase{bcCode93, "DWC123401", false, ZBAR_CODE93, "DWC123401"},
                      ScanCase{bcCode93Extended, "Vesk 1a!", false, ZBAR_CODE93, "Vesk 1a!"},
                      ScanCase{bcCode128A, "DWC123401", false, ZBAR_CODE128, "DWC123401"},
                      ScanCase{bcCode128B, "Vesk-128b", false, ZBAR_CODE128, "Vesk-128b"},
                      ScanCase{bcCode128C, "83000012340", false, ZBAR_CODE128, "083000012340"},
                      ScanCase{bcCodeCodabar, "40156", false, ZBAR_CODABAR, "A40156B"}));

TEST(Barcode, WidthsMatchAnIndependentEncoder)
{
    struct Case {
        TBarcodeType type;
        double ratio;
        const char* text;
        int zintType;
        int option2;
        bool classesOnly;
    };
    // The ratio is chosen per row so that wide elements have zint's width. Where that cannot be
    // matched, as for both Code 39 kinds, classesOnly reduces the comparison to narrow against
    // wide.
    const Case cases[] = {
        {bcCode_2_5_interleaved, 3.0, "1234567890", BARCODE_C25INTER, 0, false},
        {bcCode_2_5_industrial, 3.0, "1234567890", BARCODE_C25IND, 0, false},
        {bcCode_2_5_matrix, 3.0, "1234567890", BARCODE_C25STANDARD, 0, false},
        {bcCodeMSI, 2.0, "8052", BARCODE_MSI_PLESSEY, 1, false},
        {bcCode128B, 2.0, "Hello 128", BARCODE_CODE128B, 0, false},
        {bcCode93, 2.0, "CODE 93", BARCODE_CODE93, 0, false},
        {bcCodeEAN13, 2.0, "590123412345", BARCODE_EANX, 0, false},
        {bcCode39, 3.0, "ABC-123", BARCODE_CODE39, 0, true},
        {bcCode39Extended, 3.0, "Vesk 1a!", BARCODE_EXCODE39, 0, true},
    };
    for (const Case& c : cases) {
        TBarcode code;
        code.SetTyp(c.type);
        code.SetRatio(c.ratio);
        // zint adds the check digit to an EAN itself, so the 12 digits given here need ours
        // switched on to yield the same 13.
        code.SetChecksum(c.type == bcCodeEAN13);
        code.SetText(c.text);
        const std::vector<int> ours = Runs(code);
        const std::vector<int> theirs = ZintRuns(c.zintType, c.text, c.option2);
        ASSERT_FALSE(theirs.empty()) << code.GetTypText();
        if (c.classesOnly)
            EXPECT_EQ(Classes(ours), Classes(theirs)) << code.GetTypText();
        else
            EXPECT_EQ(ours, theirs) << code.GetTypText();
    }
}

TEST(Barcode, LineStringsOfHandAssembledCases)
{
    struct Case {
        TBarcodeType type;
        const char* text;
        const char* lines;
        const char* textAfter;
    };
    // In these strings 5 and 6 are a narrow and a wide bar, 0 and 1 a narrow and a wide space, and
    // A is a short bar. Interleaving takes the bars from one digit and the spaces from the next: 1
    // gives bars 6 5 5 5 6, 2 gives spaces 0 1 0 0 1, together 6051505061.
    const Case cases[] = {
        // A last digit without a partner is not encoded.
        {bcCode_2_5_interleaved, "12345", "5050" "6051505061" "6060515051" "605", "12345"},
        {bcCode_2_5_interleaved, "", "5050605", ""},
        {bcCodePostNet, "1", "51" "A1A1A15151" "5", "1"},
        // Set C pairs digits: an odd text gets a leading 0, kept in Text.
        {bcCode128C, "123", "", "0123"},
        {bcCodeUPC_Supp2, "5", "", "05"},
        {bcCodeUPC_A, "123", "", "000000000123"},
    };
    for (const Case& c : cases) {
        TBarcode code;
        code.SetTyp(c.type);
        code.SetText(c.text);
        const std::string lines = code.MakeData();
        // The line string is compared where a case gives one; the others check just what MakeData
        // leaves in Text.
        if (*c.lines) {
            EXPECT_EQ(lines, c.lines) << code.GetTypText();
        }
        EXPECT_EQ(code.Text(), c.textAfter) << code.GetTypText();
    }
}

TEST(Barcode, CheckDigitsAndProperties)
{
    EXPECT_EQ(TBarcode::CheckSumModulo10("400638133393"), "4006381333931");
    EXPECT_EQ(TBarcode::CheckSumModulo10("0"), "00");
    EXPECT_THROW(TBarcode::CheckSumModulo10("12a"), EBarcodeError);

    TBarcode code;
    int changes = 0;
    code.OnChange = [&changes](TBarcode&) { ++changes; };
    // A module of 50 is refused without a notification and the old value 1 stays, while 49 is
    // accepted. Setting 49 again notifies once more, which makes two changes.
    code.SetModul(50);
    EXPECT_EQ(code.Modul(), 1);
    code.SetModul(49);
    EXPECT_EQ(code.Modul(), 49);
    code.SetModul(49);
    EXPECT_EQ(changes, 2) << "every accepted module notifies";
    code.SetHeight(0);
    EXPECT_EQ(changes, 2) << "an unchanged value does not";

    // Large modules times the ratio give widths beyond a byte; they stay positive.
    code.SetTyp(bcCode_2_5_interleaved);
    code.SetRatio(3.0);
    code.SetText("12");
    // Narrow is 49 and wide 3 * 49 = 147. The start takes 196, the two digits 441 each with two
    // wide and three narrow elements, and the stop 245, together 1323.
    EXPECT_EQ(code.Width(), 49 * 4 + (2 * 147 + 3 * 49) * 2 + 147 + 49 + 49);

    // Width scales the module.
    TBarcode scaled;
    scaled.SetTyp(bcCode128B);
    scaled.SetText("AB");
    const int one = scaled.Width();
    // SetWidth changes the module rather than stretching the picture: three times the width at
    // module 1 gives module 3.
    scaled.SetWidth(one * 3);
    EXPECT_EQ(scaled.Modul(), 3);
    EXPECT_EQ(scaled.Width(), one * 3);
}

TEST(Barcode, BadDataIsRefusedWithItsMessage)
{
    struct Case {
        TBarcodeType type;
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {bcCodeEAN13, "12A4", "Barcode must be numeric"},
        {bcCode93, "abc", "TBarcode:Code93 bad Data <abc>"},
        {bcCodeCodabar, "12A3", "TBarcode:Codabar bad Data <12A3>"},
        {static_cast<TBarcodeType>(23), "1", "TBarcode: wrong BarcodeType"},
    };
    for (const Case& c : cases) {
        // The setters run outside the try block, so they must accept bad values; the refusal is
        // expected from MakeData.
        TBarcode code;
        code.SetTyp(c.type);
        code.SetText(c.text);
        try {
            code.MakeData();
            ADD_FAILURE() << c.text << " was accepted";
        } catch (const EBarcodeError& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
    // Surrounding blanks of a digits-only text are trimmed and stored back.
    TBarcode trimmed;
    trimmed.SetTyp(bcCodeEAN8);
    trimmed.SetText(" 1234567 ");
    trimmed.MakeData();
    EXPECT_EQ(trimmed.Text(), "1234567");
}

// An empty text leaves just the start and stop patterns, short enough to check pixel by pixel. The
// barcode is 8 wide, so after a turn by 90 degrees the first bar lies in row 7 + 8 = 15, the space
// in row 14 and the second bar in row 13.
TEST(Barcode, TurnedBarcodesRunUpwardFromTopPlusWidth)
{
    TBarcode code;
    code.SetTyp(bcCode_2_5_interleaved);
    code.SetText("");
    code.SetHeight(10);
    code.SetLeft(5);
    code.SetTop(7);
    const int width = code.Width();  // "5050605": 1+1+1+1+2+1+1 = 8

    RasterSurface upright(40, 40, kWhite);
    RasterBackend b1(upright);
    DeviceContext dc1(b1);
    code.DrawBarcode(dc1);
    // The first bar: one pixel wide, from Top down to Top + Height, both ends drawn.
    EXPECT_EQ(upright.getPixel(5, 7), kBlack);
    EXPECT_EQ(upright.getPixel(5, 17), kBlack);
    EXPECT_EQ(upright.getPixel(5, 18), kWhite);
    EXPECT_EQ(upright.getPixel(6, 10), kWhite);

    code.SetAngle(90.0);
    RasterSurface turned(40, 40, kWhite);
    RasterBackend b2(turned);
    DeviceContext dc2(b2);
    code.DrawBarcode(dc2);
    // Bars lie horizontally; the first one at Top + Width, the barcode running upward.
    EXPECT_EQ(turned.getPixel(5, 7 + width), kBlack);
    EXPECT_EQ(turned.getPixel(15, 7 + width), kBlack);
    EXPECT_EQ(turned.getPixel(16, 7 + width), kWhite);
    EXPECT_EQ(turned.getPixel(5, 7 + width - 1), kWhite);
    EXPECT_EQ(turned.getPixel(5, 7 + width - 2), kBlack);
    EXPECT_EQ(turned.getPixel(5, 6), kWhite) << "nothing above Top";
}

TEST(Barcode, ShortBarsHangFromTheTopAndTheLabelSitsBelow)
{
    TBarcode code;
    code.SetTyp(bcCodePostNet);
    code.SetText("0");  // full, full, short, short, short
    code.SetHeight(20);
    RasterSurface surface(60, 60, kWhite);
    RasterBackend backend(surface);
    DeviceContext dc(backend);
    code.DrawBarcode(dc);
    // The narrow bar is 1 and the wide space 2, so bars start at 0, 3, 6 and 9, and the fourth is
    // the first short one. Two fifths of 20 is 8, and with both ends drawn it covers rows 0 to 8.
    const int shortBarX = 3 * 3;  // start "51" and two full bars, each a bar of 1 and a space of 2
    EXPECT_EQ(surface.getPixel(shortBarX, 0), kBlack);
    EXPECT_EQ(surface.getPixel(shortBarX, 8), kBlack);
    EXPECT_EQ(surface.getPixel(shortBarX, 9), kWhite) << "two fifths of the height";
    EXPECT_EQ(surface.getPixel(0, 20), kBlack);

    TBarcode labelled;
    labelled.SetTyp(bcCodeEAN8);
    labelled.SetChecksum(true);
    labelled.SetText("1234567");
    labelled.SetHeight(40);
    labelled.SetShowText(bcoCode);
    labelled.SetShowTextPosition(stpBottomCenter);
    RasterSurface page(120, 60, kWhite);
    RasterBackend pageBackend(page);
    DeviceContext pageDc(pageBackend);
    labelled.DrawBarcode(pageDc);
    // The label paints its white box over the lower bars.
    int whiteInLastRow = 0;
    for (int x = 0; x < labelled.Width(); ++x)
        whiteInLastRow += page.getPixel(x, 39) == kWhite;
    EXPECT_GT(whiteInLastRow, labelled.Width() / 2);
}
