/*
 * Turns a text into a string of line characters and paints that string as bars. A character tells
 * both colour and width: '0' to '3' are spaces, '5' to '8' full bars and 'A' to 'D' short bars,
 * each in four widths. MakeData limits the ratio, fills widths_, checks the digits and lets encode
 * pick the routine for the type. LineWidth reads widths_, so measuring or drawing has to follow
 * MakeData. Several encoders store the padded or completed text back, so asking for the width can
 * change the object and notify its owner.
 */
#include "symboldb/kinds/barcode/TBarcode.h"

#include <cmath>
#include <numbers>

#include "platform/gfx/Brush.h"
#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/Font.h"
#include "platform/gfx/Pen.h"
#include "symboldb/kinds/barcode/BarcodeTables.h"

namespace vesk::glarvin {

namespace tables = barcode_tables;

namespace {

constexpr const char* kClassName = "TBarcode";

struct TypeInfo {
    const char* name;
    bool digitsOnly;
};

// Indexed by the numeric value of typ_, so the rows must keep the order of the enumeration. The
// flag decides whether MakeData insists on digits.
constexpr TypeInfo kTypes[kBarcodeTypeCount] = {
    {"2_5_interleaved", true}, {"2_5_industrial", true}, {"2_5_matrix", true}, {"Code39", false},
    {"Code39 Extended", false}, {"Code128A", false},     {"Code128B", false},  {"Code128C", true},
    {"Code93", false},         {"Code93 Extended", false}, {"MSI", true},      {"PostNet", true},
    {"Codebar", false},        {"EAN8", true},           {"EAN13", true},      {"UPC_A", true},
    {"UPC_E0", true},          {"UPC_E1", true},         {"UPC Supp2", true},  {"UPC Supp5", true},
    {"EAN128A", false},        {"EAN128B", false},       {"EAN128C", true},
};

[[noreturn]] void Fail(const CString& message) { throw EBarcodeError(message.str()); }

// Only lengthens: "12" to 4 gives "0012", while a longer text comes back whole. Callers that need
// an exact length cut it themselves.
CString PadLeft(const CString& text, int length)
{
    return text.GetLength() >= length ? text : CString('0', length - text.GetLength()) + text;
}

// Does no check of its own and the result indexes the pattern tables, so the text must already
// have passed the digit test in MakeData.
int DigitAt(const CString& text, int i) { return text.ByteAt(i) - '0'; }

// Module widths 1..4 into line characters: bars at odd positions, spaces at even.
std::string ModulesToLines(std::string_view modules, bool barFirst = true)
{
    std::string out;
    out.reserve(modules.size());
    bool bar = barFirst;
    for (char m : modules) {
        // Width 1 to 4 becomes an offset of 0 to 3 from '5' for a bar or '0' for a space: "131112"
        // gives "525051".
        out += static_cast<char>((bar ? '5' : '0') + (m - '1'));
        bar = !bar;
    }
    return out;
}

// Narrow/wide classes into line characters with the narrow and wide widths w0 and w1.
std::string ClassesToLines(std::string_view classes, bool barFirst = true)
{
    std::string out;
    bool bar = barFirst;
    for (char c : classes) {
        const bool wide = c == 'W';
        // Bar first, "NNWWN" gives "50615".
        out += bar ? (wide ? '6' : '5') : (wide ? '1' : '0');
        bar = !bar;
    }
    return out;
}

// An EAN/UPC digit of set A or B (space first) or C (bar first).
std::string EanDigit(int digit, char set)
{
    // Set C has the widths of set A with bars and spaces exchanged, so one table serves both.
    // Digit 0, "3211", becomes "2605" in A and "7150" in C.
    if (set == 'C')
        return ModulesToLines(tables::kEanA[digit], true);
    return ModulesToLines(set == 'A' ? tables::kEanA[digit] : tables::kEanB[digit], false);
}

}  // namespace

void TBarcode::Assign(const TBarcode& source)
{
    if (&source == this)
        return;
    // Copies field by field instead of through the setters, so no limits are applied again. The
    // handler is copied too, and both objects then notify the same one.
    height_ = source.height_;
    text_ = source.text_;
    top_ = source.top_;
    left_ = source.left_;
    modul_ = source.modul_;
    ratio_ = source.ratio_;
    typ_ = source.typ_;
    checksum_ = source.checksum_;
    showText_ = source.showText_;
    showTextPosition_ = source.showTextPosition_;
    angle_ = source.angle_;
    Color = source.Color;
    ColorBar = source.ColorBar;
    CheckSumMethod = source.CheckSumMethod;
    OnChange = source.OnChange;
}

void TBarcode::SetModul(int v)
{
    // A value outside 1 to 49 is ignored: the old module stays and nobody is notified.
    if (v < 1 || v > 49)
        return;
    modul_ = v;
    DoChange();
}

void TBarcode::SetShowTextFont(const TBarcodeFont& font)
{
    font_ = font;
    DoChange();
}

void TBarcode::DoChange()
{
    // A handler that reads Width rebuilds the line string, which may store a
    // clamped ratio or a padded text and so notify again: do not recurse.
    if (!OnChange || notifying_)
        return;
    notifying_ = true;
    try {
        OnChange(*this);
    } catch (...) {
        // Cleared on a throw as well; a flag left set would silence all later notifications.
        notifying_ = false;
        throw;
    }
    notifying_ = false;
}

CString TBarcode::GetTypText() const
{
    const int t = static_cast<int>(typ_);
    // An unknown type gives an empty name here, where MakeData throws.
    return t >= 0 && t < kBarcodeTypeCount ? CString(kTypes[t].name) : CString();
}

// Appends the digit that brings the weighted sum to a multiple of ten. Weights run 3, 1, 3 from
// the right: "7351353" sums to 9 + 5 + 9 + 1 + 15 + 3 + 21 = 63, so 7 is added.
CString TBarcode::CheckSumModulo10(const CString& data)
{
    int sum = 0;
    int weight = 3;
    for (int i = data.GetLength() - 1; i >= 0; --i) {
        // Needed although MakeData tests numeric types: EAN128A and EAN128B accept other
        // characters and can still arrive here.
        const unsigned char c = data.ByteAt(i);
        if (c < '0' || c > '9')
            Fail(CString::Format("'%s' is not a valid integer value", CString(static_cast<char>(c), 1).c_str()));
        sum += (c - '0') * weight;
        weight = weight == 3 ? 1 : 3;
    }
    // A sum that is already a multiple of ten needs 0; the plain subtraction would give 10, which
    // is not a digit.
    const int check = sum % 10 == 0 ? 0 : 10 - sum % 10;
    return data + static_cast<char>('0' + check);
}

CString TBarcode::DoCheckSumming(const CString& data) const
{
    return CheckSumMethod == csmModulo10 ? CheckSumModulo10(data) : data;
}

int TBarcode::LineWidth(char c) const
{
    // Spaces, bars and short bars share the same four widths; the groups differ only in colour and
    // height.
    switch (c) {
    case '0': case '5': case 'A': return widths_[0];
    case '1': case '6': case 'B': return widths_[1];
    case '2': case '7': case 'C': return widths_[2];
    case '3': case '8': case 'D': return widths_[3];
    default: Fail(CString::Format("%s: internal Error", kClassName));
    }
}

int TBarcode::widthOf(const std::string& lines) const
{
    int width = 0;
    for (char c : lines)
        width += LineWidth(c);
    return width;
}

int TBarcode::Width()
{
    // MakeData must come before measuring, since it also refreshes widths_ for the current module
    // and ratio. It throws when the text does not suit the type.
    const std::string lines = MakeData();
    return widthOf(lines);
}

void TBarcode::SetWidth(int width)
{
    const int current = Width();
    // Scales the module in proportion and rounds down: module 2, a current width of 190 and a
    // wanted 300 give 600 / 190 = 3. The result is therefore approximate, and a module outside the
    // range of SetModul changes nothing.
    if (current > 0)
        SetModul(static_cast<int>(static_cast<long long>(modul_) * width / current));
}

std::string TBarcode::MakeData()
{
    const int t = static_cast<int>(typ_);
    if (t < 0 || t >= kBarcodeTypeCount)
        Fail(CString::Format("%s: wrong BarcodeType", kClassName));

    // Wide-to-narrow ratios the standards allow for the narrow/wide codes.
    const bool clampTwoToThree = t == bcCode_2_5_interleaved || t == bcCode_2_5_industrial || t == bcCode39 ||
                                 t == bcCode39Extended || (t >= bcCodeCodabar && t <= bcCodeUPC_Supp5);
    // The ratio is limited before the widths are worked out, because three of the four depend on
    // it.
    if (clampTwoToThree) {
        if (ratio_ < 2.0)
            SetRatio(2.0);
        if (ratio_ > 3.0)
            SetRatio(3.0);
    } else if (t == bcCode_2_5_matrix) {
        // The matrix form has a higher lower limit, 2.25 instead of 2.
        if (ratio_ < 2.25)
            SetRatio(2.25);
        if (ratio_ > 3.0)
            SetRatio(3.0);
    }
    widths_[0] = modul_;
    // Cut to whole units: module 1 with ratio 2.5 gives 2. With ratio 2 the four widths are
    // exactly 1, 2, 3 and 4 modules, which is what the module patterns count in; module 2 then
    // gives 2, 4, 6 and 8.
    widths_[1] = static_cast<int>(modul_ * ratio_);
    widths_[2] = widths_[1] * 3 / 2;
    widths_[3] = widths_[1] * 2;

    if (kTypes[t].digitsOnly) {
        CString trimmed(text_);
        trimmed.Trim(" ");
        // The trimmed text replaces the stored one, so the encoders and the printed text see no
        // outer spaces. An empty text passes the digit loop.
        SetText(trimmed);
        for (int i = 0; i < text_.GetLength(); ++i)
            if (text_[i] < '0' || text_[i] > '9')
                Fail("Barcode must be numeric");
    }
    return encode();
}

std::string TBarcode::encode()
{
    switch (typ_) {
    case bcCode_2_5_interleaved: return code25Interleaved();
    case bcCode_2_5_industrial: return code25Industrial();
    case bcCode_2_5_matrix: return code25Matrix();
    case bcCode39: return code39(text_);
    case bcCode39Extended: return code39Extended();
    case bcCode128A:
    case bcCode128B:
    case bcCode128C:
    case bcCodeEAN128A:
    case bcCodeEAN128B:
    case bcCodeEAN128C: return code128();
    case bcCode93: return code93(text_);
    case bcCode93Extended: return code93Extended();
    case bcCodeMSI: return codeMsi();
    case bcCodePostNet: return codePostNet();
    case bcCodeCodabar: return codeCodabar();
    case bcCodeEAN8: return codeEan8();
    case bcCodeEAN13: return codeEan13();
    case bcCodeUPC_A: return codeUpcA();
    case bcCodeUPC_E0:
    case bcCodeUPC_E1: return codeUpcE();
    case bcCodeUPC_Supp2: return codeSupp(2);
    case bcCodeUPC_Supp5: return codeSupp(5);
    }
    Fail(CString::Format("%s: wrong BarcodeType", kClassName));
}

std::string TBarcode::code25Interleaved()
{
    std::string out = "5050";
    // A last digit without a partner is not encoded.
    for (int i = 0; i + 1 < text_.GetLength(); i += 2) {
        const std::string_view bars = tables::kTwoOfFive[DigitAt(text_, i)];
        const std::string_view spaces = tables::kTwoOfFive[DigitAt(text_, i + 1)];
        // The first digit of a pair sets the bars and the second the spaces between them: "12"
        // gives "6051505061".
        for (int k = 0; k < 5; ++k) {
            out += bars[k] == 'W' ? '6' : '5';
            out += spaces[k] == 'W' ? '1' : '0';
        }
    }
    return out + "605";
}

std::string TBarcode::code25Industrial()
{
    std::string out = "606050";
    // Only the bars carry data here, each followed by a narrow space: digit 0, "NNWWN", gives
    // "5050606050".
    for (int i = 0; i < text_.GetLength(); ++i)
        for (char c : tables::kTwoOfFive[DigitAt(text_, i)])
            out += c == 'W' ? "60" : "50";
    return out + "605060";
}

std::string TBarcode::code25Matrix()
{
    std::string out = "705050";
    // Bars and spaces both carry data. The five elements begin and end with a bar, so a narrow
    // space has to part one digit from the next.
    for (int i = 0; i < text_.GetLength(); ++i)
        out += ClassesToLines(tables::kTwoOfFive[DigitAt(text_, i)]) + "0";
    return out + "70505";
}

std::string TBarcode::code39(const CString& text)
{
    // Nine elements also begin and end with a bar, hence the narrow space after each symbol.
    const auto symbol = [](int value) { return ClassesToLines(tables::kCode39[value]) + "0"; };
    const int star = static_cast<int>(tables::kCode39Chars.find('*'));
    std::string out = symbol(star);
    int sum = 0;
    for (int i = 0; i < text.GetLength(); ++i) {
        const size_t value = tables::kCode39Chars.find(text[i]);
        // Characters the code does not have are left out.
        if (value == std::string_view::npos || static_cast<int>(value) == star)
            continue;
        sum += static_cast<int>(value);
        out += symbol(static_cast<int>(value));
    }
    // The sum of the values modulo 43 is again a symbol value: "AB" gives 10 + 11 = 21, which is
    // L.
    if (checksum_)
        out += symbol(sum % 43);
    return out + symbol(star);
}

std::string TBarcode::code39Extended()
{
    const CString saved = text_;
    CString full;
    for (int i = 0; i < saved.GetLength(); ++i) {
        const unsigned char c = saved.ByteAt(i);
        // One character may become two: "a" turns into "+A". Characters from 128 up have no pair
        // and are dropped.
        if (c < 128)
            full += CString(tables::kFullAscii[c]);
    }
    // Set directly and not through SetText, so the expanded text causes no notification. The
    // user's text is put back on both ways out.
    text_ = full;
    std::string out;
    try {
        out = code39(full);
    } catch (...) {
        text_ = saved;
        throw;
    }
    text_ = saved;
    return out;
}

std::string TBarcode::code128()
{
    int start = 0;
    bool gs1 = false;
    switch (typ_) {
    case bcCode128A: start = 103; break;
    case bcCode128B: start = 104; break;
    case bcCode128C: start = 105; break;
    case bcCodeEAN128A: start = 103; gs1 = true; break;
    case bcCodeEAN128B: start = 104; gs1 = true; break;
    case bcCodeEAN128C: start = 105; gs1 = true; break;
    default: Fail(CString::Format("%s: wrong BarcodeType in Code_128", kClassName));
    }
    if (gs1 && checksum_)
        SetText(DoCheckSumming(text_));

    std::vector<int> values;
    if (start == 105) {
        // Set C packs two digits into one symbol, so an odd text gets a leading zero: "123"
        // becomes "0123" and then the values 1 and 23. The stored text is even afterwards, so a
        // second call adds nothing.
        if (text_.GetLength() % 2 != 0)
            SetText("0" + text_);
        for (int i = 0; i + 1 < text_.GetLength(); i += 2)
            values.push_back(DigitAt(text_, i) * 10 + DigitAt(text_, i + 1));
    } else {
        const bool setA = start == 103;
        for (int i = 0; i < text_.GetLength(); ++i) {
            const int c = text_.ByteAt(i);
            int value = 0;  // a character the set does not have becomes a space
            // Both sets share 32 to 95 as values 0 to 63; they differ in values 64 to 95. Set A
            // puts the control characters there, a tab (9) becoming 73, and set B the characters
            // from 96 up, "a" (97) becoming 65.
            if (c >= 32 && c <= 95)
                value = c - 32;
            else if (setA && c < 32)
                value = c + 64;
            else if (!setA && c >= 96 && c <= 127)
                value = c - 32;
            values.push_back(value);
        }
    }
    // Placed before the check is computed, so FNC1 takes position 1 in the weighting and the data
    // moves up one.
    if (gs1)
        values.insert(values.begin(), tables::kCode128Fnc1);

    std::string modules(tables::kCode128[start]);
    // The start symbol counts once and each value counts by its position from 1. "A" in set B
    // gives 104 + 1 * 33 = 137, and 137 modulo 103 is 34.
    long long check = start;
    for (size_t i = 0; i < values.size(); ++i) {
        modules += tables::kCode128[values[i]];
        check += static_cast<long long>(i + 1) * values[i];
    }
    modules += tables::kCode128[check % 103];
    modules += tables::kCode128[tables::kCode128Stop];
    // Converting after joining works because each symbol before the stop has six elements, so the
    // next one starts with a bar again.
    return ModulesToLines(modules);
}

std::string TBarcode::code93(const CString& text)
{
    std::vector<int> values;
    for (int i = 0; i < text.GetLength(); ++i) {
        // The characters '[', ']', '{' and '}' count as the four shift symbols, which
        // code93Extended depends on. Unlike code39, a character outside the set is an error and is
        // not skipped.
        const size_t value = tables::kCode93Chars.find(text[i]);
        if (value == std::string_view::npos)
            Fail(CString::Format("%s:Code93 bad Data <%s>", kClassName, text.c_str()));
        values.push_back(static_cast<int>(value));
    }
    // The two check characters weigh from the right, cycling at 20 and 15.
    const auto checkOf = [&values](int cycle) {
        long long sum = 0;
        int weight = 1;
        // Tests before decreasing, since an unsigned index cannot go below zero to end the loop.
        for (size_t i = values.size(); i-- > 0;) {
            sum += static_cast<long long>(values[i]) * weight;
            weight = weight == cycle ? 1 : weight + 1;
        }
        return static_cast<int>(sum % 47);
    };
    // The order matters: the second check character also covers the first. For "A", value 10, the
    // first is 10 and the second 10 * 1 + 10 * 2 = 30.
    values.push_back(checkOf(20));
    values.push_back(checkOf(15));

    std::string modules = "111141";
    for (int v : values)
        modules += tables::kCode93[v];
    // The last single module is the bar that closes the final space.
    modules += "1111411";
    return ModulesToLines(modules);
}

std::string TBarcode::code93Extended()
{
    const CString saved = text_;
    CString full;
    for (int i = 0; i < saved.GetLength(); ++i) {
        const unsigned char c = saved.ByteAt(i);
        if (c >= 128)
            continue;
        const std::string_view pair = tables::kFullAscii[c];
        // A one-character entry stands for itself. In a pair the first character is exchanged for
        // its shift symbol, so "a" goes from "+A" to "}A".
        if (pair.size() == 1) {
            full += pair[0];
            continue;
        }
        switch (pair[0]) {
        case '$': full += '['; break;
        case '%': full += ']'; break;
        case '/': full += '{'; break;
        default: full += '}'; break;
        }
        full += pair[1];
    }
    // As in code39Extended, the field is set without notifying and restored even when code93
    // throws.
    text_ = full;
    std::string out;
    try {
        out = code93(full);
    } catch (...) {
        text_ = saved;
        throw;
    }
    text_ = saved;
    return out;
}

std::string TBarcode::codeMsi()
{
    // Four bits, highest first: a one is a wide bar with a narrow space, a zero the reverse. Digit
    // 5 gives "51605160".
    const auto digit = [](int d) {
        std::string bits;
        for (int b = 3; b >= 0; --b)
            bits += (d >> b) & 1 ? "60" : "51";
        return bits;
    };
    // The modulo-10 check: every other digit from the right doubled, digit sums added.
    int sum = 0;
    bool doubled = true;
    for (int i = text_.GetLength() - 1; i >= 0; --i) {
        int d = DigitAt(text_, i);
        if (doubled) {
            d *= 2;
            // Adds the two digits of a doubled value: 7 becomes 14 and then 5. For "1234" the sum
            // is 8 + 3 + 4 + 1 = 16, so the check is 4.
            d = d / 10 + d % 10;
        }
        sum += d;
        doubled = !doubled;
    }
    const int check = (10 - sum % 10) % 10;

    std::string out = "60";
    for (int i = 0; i < text_.GetLength(); ++i)
        out += digit(DigitAt(text_, i));
    out += digit(check);
    return out + "515";
}

std::string TBarcode::codePostNet()
{
    std::string out = "51";
    // Height carries the data, not width: full and short bars are equally narrow, with the same
    // space behind them. Digit 1, "HHHFF", gives "A1A1A15151".
    for (int i = 0; i < text_.GetLength(); ++i)
        for (char c : tables::kPostNet[DigitAt(text_, i)])
            out += c == 'F' ? "51" : "A1";
    return out + "5";
}

std::string TBarcode::codeCodabar()
{
    const auto symbol = [](char c) {
        const size_t value = tables::kCodabarChars.find(c);
        return ClassesToLines(tables::kCodabar[value]) + "0";
    };
    // Only the data characters: the letters A to D are start and stop.
    constexpr std::string_view kData = "0123456789-$:/.+";
    std::string out = symbol('A');
    for (int i = 0; i < text_.GetLength(); ++i) {
        // Tested before the lookup, as symbol uses the position found as an index without checking
        // it. A letter A to D in the text is refused too.
        if (kData.find(text_[i]) == std::string_view::npos)
            Fail(CString::Format("%s:Codabar bad Data <%s>", kClassName, text_.c_str()));
        out += symbol(text_[i]);
    }
    return out + symbol('B');
}

std::string TBarcode::codeEan8()
{
    CString digits;
    // With a check digit the last seven digits count: "1234567" sums to 60 and becomes "12345670".
    // Without one, the text is padded to eight and used as it is, "123" becoming "00000123".
    if (checksum_)
        digits = DoCheckSumming(PadLeft(text_, 7).Right(7));
    else
        digits = PadLeft(text_, 8).Left(8);
    std::string out = "505";
    for (int i = 0; i < 4; ++i)
        out += EanDigit(DigitAt(digits, i), 'A');
    // The middle guard starts and ends with a space because the left digits end with a bar and the
    // right ones start with one.
    out += "05050";
    for (int i = 4; i < 8; ++i)
        out += EanDigit(DigitAt(digits, i), 'C');
    return out + "505";
}

namespace {

std::string Ean13Lines(const CString& digits)
{
    // The first digit gets no bars of its own; it shows only in the choice of sets for the next
    // six. A 5 gives "ABBAAB".
    const std::string_view parity = tables::kEan13Parity[DigitAt(digits, 0)];
    std::string out = "505";
    for (int i = 1; i <= 6; ++i)
        out += EanDigit(DigitAt(digits, i), parity[i - 1]);
    out += "05050";
    for (int i = 7; i <= 12; ++i)
        out += EanDigit(DigitAt(digits, i), 'C');
    return out + "505";
}

}  // namespace

std::string TBarcode::codeEan13()
{
    CString digits;
    if (checksum_)
        digits = DoCheckSumming(PadLeft(text_, 12).Left(12));
    else
        digits = PadLeft(text_, 13).Left(13);
    return Ean13Lines(digits);
}

std::string TBarcode::codeUpcA()
{
    SetText(PadLeft(text_, 12));
    if (checksum_)
        SetText(DoCheckSumming(text_.Left(11)));
    // UPC-A is EAN-13 with a leading 0.
    return Ean13Lines("0" + text_.Left(12));
}

std::string TBarcode::codeUpcE()
{
    SetText(PadLeft(text_, 7));
    // The check digit is not drawn as a digit; it selects the parity pattern of the six that are.
    // It is needed for that even when checksum_ is off, but only stored when it is on.
    const CString withCheck = DoCheckSumming(text_.Left(6));
    const int check = DigitAt(withCheck, withCheck.GetLength() - 1);
    if (checksum_)
        SetText(withCheck);
    const std::string_view parity = tables::kUpcE0Parity[check % 10];
    const bool system1 = typ_ == bcCodeUPC_E1;
    std::string out = "505";
    for (int i = 0; i < 6; ++i) {
        // System 1 exchanges the two sets: check 0 gives "BBBAAA" for UPC_E0 and "AAABBB" for
        // UPC_E1.
        const bool even = (parity[i] == 'B') != system1;
        out += EanDigit(DigitAt(text_, i), even ? 'B' : 'A');
    }
    return out + "050505";
}

std::string TBarcode::codeSupp(int count)
{
    SetText(PadLeft(text_, count));
    std::string_view parity;
    if (count == 2) {
        // "34" modulo 4 is 2, which selects "BA".
        parity = tables::kSupp2Parity[(DigitAt(text_, 0) * 10 + DigitAt(text_, 1)) % 4];
    } else {
        int sum = 0;
        // Weights alternate 3 and 9 from the left: "12345" gives 3 + 18 + 9 + 36 + 15 = 81, so row
        // 1, "BABAA".
        for (int i = 0; i < 5; ++i)
            sum += DigitAt(text_, i) * (i % 2 == 0 ? 3 : 9);
        parity = tables::kSupp5Parity[sum % 10];
    }
    std::string out = "506";
    for (int i = 0; i < count; ++i) {
        // A digit begins with a space and ends with a bar, so a narrow space and bar separate two
        // of them. No closing guard follows.
        if (i > 0)
            out += "05";
        out += EanDigit(DigitAt(text_, i), parity[i]);
    }
    return out;
}

void TBarcode::DrawBarcode(gfx::DeviceContext& dc)
{
    gfx::DcSaver keep(dc);
    const std::string lines = MakeData();
    // Bars first: the text has an opaque background and is placed over their area, so the other
    // order would paint it over.
    DoLines(lines, dc);
    if (showText_ != bcoNone)
        DrawText(dc);
}

void TBarcode::DoLines(const std::string& lines, gfx::DeviceContext& dc)
{
    const double radians = angle_ / 180.0 * std::numbers::pi;
    // Rounded, so that a quarter turn gives a cosine of exactly 0: the tiny
    // remainder of floating point would push corners across a pixel when cut.
    const auto snap = [](double v) { return std::round(v * 1e12) / 1e12; };
    const double s = snap(std::sin(radians));
    const double k = snap(std::cos(radians));
    const long long w = widthOf(lines);
    const long long h = height_;
    const auto cut = [](double v) { return static_cast<long long>(v); };

    // Move the origin so that the turned barcode's bounding box starts at (Left, Top).
    long long ox = left_;
    long long oy = top_;
    // Each quadrant turns other corners to negative coordinates, and the shift makes up for them.
    // At 90 degrees a point (x, 0) goes to (0, -x), so the origin moves down by the full width; at
    // 180 degrees it moves by both width and height.
    if (s >= 0 && k >= 0) {
        oy += cut(w * s);
    } else if (s >= 0) {
        ox += cut(-w * k);
        oy += cut(w * s - h * k);
    } else if (k >= 0) {
        ox += cut(-h * s);
    } else {
        ox += cut(-w * k - h * s);
        oy += cut(-h * k);
    }

    long long x = 0;
    for (char c : lines) {
        const int width = LineWidth(c);
        const bool space = c >= '0' && c <= '3';
        const bool shortBar = c >= 'A' && c <= 'D';
        const gfx::COLORREF colour = space ? Color : ColorBar;
        // A height of 100 makes a short bar 40 high.
        const long long barHeight = shortBar ? h * 2 / 5 : h;
        dc.SelectObject(gfx::CreatePen(gfx::PS_SOLID, 1, colour));
        dc.SelectObject(gfx::CreateSolidBrush(colour));

        // The right edge is x + width - 1 because the outline is drawn as well: width 2 at x 0
        // covers columns 0 and 1. Spaces are painted too, in the background colour.
        const long long corners[4][2] = {{x, 0}, {x, barHeight}, {x + width - 1, barHeight}, {x + width - 1, 0}};
        gfx::Point points[4];
        for (int i = 0; i < 4; ++i) {
            const double px = static_cast<double>(corners[i][0]);
            const double py = static_cast<double>(corners[i][1]);
            points[i].x = static_cast<int>(ox + cut(px * k + py * s));
            points[i].y = static_cast<int>(oy + cut(-px * s + py * k));
        }
        dc.Polygon(points, 4);
        x += width;
    }
}

void TBarcode::DrawText(gfx::DeviceContext& dc)
{
    gfx::LOGFONT lf;
    lf.lfHeight = font_.Height();
    lf.lfFaceName = font_.name.str();
    dc.SelectObject(gfx::CreateFontIndirect(lf));
    dc.SetTextColor(font_.color);
    dc.SetBkColor(gfx::RGB(255, 255, 255));
    dc.SetBkMode(gfx::OPAQUE);
    dc.SetTextAlign(gfx::TA_TOP | gfx::TA_LEFT);

    const int width = Width();
    const gfx::Size extent = dc.GetTextExtent(text_);
    const bool right = showTextPosition_ == stpTopRight || showTextPosition_ == stpBottomRight;
    const bool centre = showTextPosition_ == stpTopCenter || showTextPosition_ == stpBottomCenter;
    const bool bottom =
        showTextPosition_ == stpBottomLeft || showTextPosition_ == stpBottomRight || showTextPosition_ == stpBottomCenter;
    int x = left_;
    if (right)
        x = left_ + width - extent.cx;
    else if (centre)
        x = left_ + static_cast<int>(std::lround((width - extent.cx) / 2.0));
    const int y = bottom ? top_ + height_ - extent.cy : top_;

    if (showText_ == bcoCode || showText_ == bcoBoth)
        dc.TextOut(x, y, text_);
    if (showText_ == bcoTyp || showText_ == bcoBoth)
        dc.TextOut(left_, top_ + static_cast<int>(2.5 * font_.Height()), GetTypText());
}

}  // namespace vesk::glarvin
