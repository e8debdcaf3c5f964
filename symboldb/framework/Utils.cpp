/*
 * Collects helpers for text, fonts, colours, sizes and message boxes. Most splitters share one
 * pattern: they hand out the front of a string and leave the remainder in the caller's variable,
 * so repeated calls walk through a list. Packed colours carry red in the lowest byte. The question
 * and information helpers both go through ShowMessageDialog, which picks sound, icon and caption
 * from the message type.
 */
#include "symboldb/framework/Utils.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdint>
#include <cstring>
#include <cmath>
#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

#include "platform/base/Helpers.h"
#include "platform/base/LockFile.h"
#include "platform/base/MessageBox.h"
#include "platform/ui/PrintJob.h"
#include "platform/ui/SystemInfo.h"

namespace vesk::glarvin {

CString TrimTabsAndSpaces(const CString& s)
{
    CString t(s);
    return t.Trim(" \t");
}

CString TrimSpaces(const CString& s)
{
    CString t(s);
    return t.Trim(" ");
}

// The separator is dropped: "a,b,c" at ',' returns "a" and leaves "b,c". Without a separator the
// whole text is returned and s becomes empty, which is also what a trailing separator leaves, so
// "a" and "a," look alike to the caller.
CString SplitAtChar(char ch, CString& s)
{
    const int p = s.Find(ch);
    if (p < 0) {
        CString head = s;
        s.Empty();
        return head;
    }
    CString head = s.Left(p);
    s = s.Mid(p + 1);
    return head;
}

// Takes surrounding spaces, a sign and '$' for hexadecimal: "-$10" gives -16. On failure value is
// left alone.
bool TryStrToInt(const CString& text, int& value)
{
    CString s(text);
    s.Trim(" ");
    if (s.IsEmpty())
        return false;
    int i = 0;
    bool negative = false;
    if (s[0] == '-' || s[0] == '+') {
        negative = s[0] == '-';
        i = 1;
    }
    int base = 10;
    if (s[i] == '$') {
        base = 16;
        ++i;
    }
    if (i >= s.GetLength())
        return false;
    long long v = 0;
    for (; i < s.GetLength(); ++i) {
        const int c = static_cast<unsigned char>(s[i]);
        int d;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (base == 16 && std::isxdigit(c))
            d = std::tolower(c) - 'a' + 10;
        else
            return false;
        v = v * base + d;
        // Stopping at 32 bits keeps v from overflowing, however many digits follow.
        if (v > 0xFFFFFFFFLL)
            return false;
    }
    if (negative)
        v = -v;
    // Hexadecimal numbers may fill all 32 bits, as the run-time library allows.
    if (base == 16 && v > INT_MAX && v <= 0xFFFFFFFFLL)
        v -= 0x100000000LL;
    // "$FFFFFFFF" has become -1 by now and passes, while decimal 2147483648 is refused.
    if (v < INT_MIN || v > INT_MAX)
        return false;
    value = static_cast<int>(v);
    return true;
}

// An empty s gives 0, not def; def stands in for a field that is not a number, which is still
// consumed. With def -1, "12;x;7" at ';' gives 12, -1, 7 and then 0.
int SplitIntAtChar(char ch, CString& s, int def)
{
    if (s.IsEmpty())
        return 0;
    int v = def;
    if (!TryStrToInt(SplitAtChar(ch, s), v))
        v = def;
    return v;
}

// Empty fields in the middle count, one at the end does not: "a,,b" gives "a", "" and "b", but
// "a," only "a".
bool NextToken(char ch, CString& s, CString& token, TrimToken trim)
{
    if (s.IsEmpty())
        return false;
    token = SplitAtChar(ch, s);
    if (trim == TrimToken::Yes)
        token = TrimSpaces(token);
    return true;
}

bool SplitTabToken(CString& s, CString& token) { return NextToken('\t', s, token, TrimToken::No); }

// Separators inside brackets or quotes are passed over: "a(b,c),d" at ',' returns "a(b,c)" and
// leaves "d".
CString SplitAtCharOutsideBrackets(char ch, CString& s)
{
    for (int i = 0; i < s.GetLength(); ++i) {
        const char c = s[i];
        char close = 0;
        switch (c) {
        case '[': close = ']'; break;
        case '{': close = '}'; break;
        case '<': close = '>'; break;
        case '(': close = ')'; break;
        case '"': close = '"'; break;
        default: break;
        }
        if (close != 0) {
            const int j = s.Find(close, i + 1);
            if (j < 0)
                break;  // an unclosed bracket hides the rest
            // Jumping to the closing mark keeps a closing quote from being read as a new opening
            // one.
            i = j;
            continue;
        }
        if (c == ch) {
            CString head = s.Left(i);
            s = s.Mid(i + 1);
            return head;
        }
    }
    CString head = s;
    s.Empty();
    return head;
}

// Turns "(to) run" into moved "run (to)" and joined "to run". Returns false, with both outputs
// untouched, when there is no leading parenthesis, it is never closed, or nothing follows it.
bool SplitLeadingParenthesis(const CString& text, CString& moved, CString& joined)
{
    CString s = text;
    s.Trim(" \t");
    if (s.IsEmpty() || s[0] != '(')
        return false;
    int depth = 0;
    int close = -1;
    for (int i = 0; i < s.GetLength(); ++i) {
        if (s[i] == '(') {
            // Counting depth makes "(a (b)) c" close at the outer parenthesis.
            ++depth;
        } else if (s[i] == ')' && --depth == 0) {
            close = i;
            break;
        }
    }
    if (close < 0 || close == s.GetLength() - 1)
        return false;
    CString inner = s.Mid(1, close - 1);
    inner.Trim(" \t");
    CString after = s.Mid(close + 1);
    after.Trim(" \t");
    moved = after + " " + s.Left(close + 1);
    joined = inner + " " + after;
    return true;
}

CString ExpandEscapes(const CString& s)
{
    CString out;
    for (int i = 0; i < s.GetLength(); ++i) {
        const char c = s[i];
        const char n = static_cast<char>(std::tolower(static_cast<unsigned char>(s[i + 1])));
        if (c == '/' && (n == 'r' || n == 'n')) {
            // Either mark gives a full line break, so "/r/n" yields two.
            out += "\r\n";
            ++i;
        } else {
            out += c;
        }
    }
    out.Replace("/t", "\t");
    return out;
}

// An empty path stays empty; a lone backslash would point to the root instead.
CString IncludeTrailingBackslash(const CString& s)
{
    // A Linux folder ends with '/' and needs nothing more.
    if (s.IsEmpty() || s[s.GetLength() - 1] == '\\' || s[s.GetLength() - 1] == '/')
        return s;
    return s + "\\";
}

// The name length is in byte 0, up to 32 name bytes start at 1, the style takes the low four bits
// of byte 33, and size and colour fill 36 to 39 and 40 to 43, low byte first. FontRecToFont reads
// the same offsets, so both must change together.
void FontToFontRec(const TFont& font, TFontRec& record)
{
    record.fill(0);
    const CString name = font.Name.Left(32);
    record[0] = static_cast<std::uint8_t>(name.GetLength());
    std::memcpy(record.data() + 1, name.c_str(), static_cast<size_t>(name.GetLength()));
    record[33] = font.Style & 0x0F;
    const auto size = static_cast<std::uint32_t>(font.Size());
    const auto colour = static_cast<std::uint32_t>(font.Color);
    for (int i = 0; i < 4; ++i) {
        record[static_cast<size_t>(36 + i)] = static_cast<std::uint8_t>(size >> (8 * i));
        record[static_cast<size_t>(40 + i)] = static_cast<std::uint8_t>(colour >> (8 * i));
    }
}

void FontRecToFont(const TFontRec& record, TFont& font)
{
    // A length byte beyond the field is a broken record; the name is cut to the field.
    const int length = std::min<int>(record[0], 32);
    font.Name = CString(reinterpret_cast<const char*>(record.data() + 1), length);
    font.Style = record[33] & 0x0F;
    std::uint32_t size = 0, colour = 0;
    // Counting down brings the highest byte in first, undoing the low-byte-first order.
    for (int i = 3; i >= 0; --i) {
        size = (size << 8) | record[static_cast<size_t>(36 + i)];
        colour = (colour << 8) | record[static_cast<size_t>(40 + i)];
    }
    font.SetSize(static_cast<int>(size));
    font.Color = static_cast<TColor>(colour);
}

void RgbToHsv(int r, int g, int b, double& v, double& s, double& h)
{
    const int mx = std::max({r, g, b});
    const int mn = std::min({r, g, b});
    v = mx / 255.0;
    s = mx == 0 ? 0.0 : static_cast<double>(mx - mn) / mx;
    h = 0.0;
    // Greys, black included, have no hue and would divide by a zero delta below.
    if (s == 0.0)
        return;
    const double delta = mx - mn;
    // Hue is counted in sixths of the circle, with red at 0, green at 2 and blue at 4. A red
    // leaning to blue comes out negative and is wrapped: 255, 0, 128 gives about -0.084, then
    // 0.916.
    if (r == mx)
        h = (g - b) / delta;
    else if (g == mx)
        h = 2.0 + (b - r) / delta;
    else
        h = 4.0 + (r - g) / delta;
    h /= 6.0;
    if (h < 0)
        h += 1.0;
}

void ColorToHsv(TColor colour, double& v, double& s, double& h)
{
    // System colours carry their index in the low byte under a high byte of 0xFF.
    const auto c = static_cast<std::uint32_t>(colour);
    const std::uint32_t rgb = (c & 0xFF000000u) == 0xFF000000u ? static_cast<std::uint32_t>(GetSysColor(static_cast<int>(c & 0xFF)))
                              : (c & 0xFF000000u)                ? 0
                                                                 : c;
    RgbToHsv(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF, v, s, h);
}

TColor ContrastColorByValue(TColor colour)
{
    double v, s, h;
    ColorToHsv(colour, v, s, h);
    return v < 0.68 ? 0 : 0xFFFFFF;
}

TColor ContrastColor(TColor colour)
{
    // 0x20000000 has no red, green or blue and would come out white below.
    if (colour == 0x20000000 || colour == 0x1FFFFFFF)
        return 0;
    const auto c = static_cast<std::uint32_t>(colour);
    const int r = c & 0xFF, g = (c >> 8) & 0xFF, b = (c >> 16) & 0xFF;
    // The weights add up to 256, so grey 127 gives 32512 and white, while grey 128 gives 32768 and
    // black.
    return 77 * r + 150 * g + 29 * b < 32513 ? 0xFFFFFF : 0;
}

TRect FitAspectRect(const TRect& rect, int width, int height)
{
    TRect out = rect;
    // Sides in 64 bits: a caller's rectangle may be wider than an int holds.
    const std::int64_t rw = std::int64_t{rect.Right} - rect.Left, rh = std::int64_t{rect.Bottom} - rect.Top;
    if (width < 1 || height < 1 || rw <= 0 || rh <= 0)
        return out;
    const double rectRatio = static_cast<double>(rw) / static_cast<double>(rh);
    const double shapeRatio = static_cast<double>(width) / height;
    // A rectangle wider than the shape loses the same width on both sides: 200 x 100 with a square
    // shape gets an inset of 50, leaving the middle 100. Otherwise the height is trimmed likewise.
    if (rectRatio > shapeRatio) {
        const std::int64_t in = std::llround((1.0 - shapeRatio / rectRatio) * static_cast<double>(rw) / 2.0);
        out.Left = static_cast<int>(rect.Left + in);
        out.Right = static_cast<int>(rect.Right - in);
    } else {
        const std::int64_t in = std::llround((1.0 - rectRatio / shapeRatio) * static_cast<double>(rh) / 2.0);
        out.Top = static_cast<int>(rect.Top + in);
        out.Bottom = static_cast<int>(rect.Bottom - in);
    }
    return out;
}

// The box is size high and size times ratio wide: 200 x 100 with size 40 and ratio 1 becomes 40 x
// 20.
void ScaleSizeToFit(int size, int& width, int& height, double ratio)
{
    if (width <= 0 || height <= 0)
        return;
    // Both scalings divide with rounding, so 100 x 150 into 40 gives 27 x 40, not 26.
    if (static_cast<double>(width) / height <= ratio) {
        // Width goes first because it needs the old height.
        width = MulDiv(width, size, height);
        height = size;
    } else {
        const int newWidth = static_cast<int>(std::lround(size * ratio));
        height = MulDiv(height, newWidth, width);
        width = newWidth;
    }
}

bool PrinterInstalled() { return AnyPrinterInstalled(); }

// The low ten bits name the language without its region: 0x0413 and 0x0813 both give 0x0013.
std::uint16_t PrimaryLangId(std::uint16_t languageId) { return languageId & 0x3FF; }

std::uint32_t MakeLangLcid(std::uint16_t languageId, std::uint16_t sortId)
{
    return (static_cast<std::uint32_t>(sortId) << 16) | languageId;
}

CString LanguageName(std::uint16_t languageId)
{
    struct Name {
        std::uint16_t id;
        const char* name;
    };
    // The languages the library's table knows, with the sublanguages that have a name of their own.
    static const Name names[] = {
        {0x0809, "Engels (Verenigd Koninkrijk)"}, {0x0409, "Engels (Verenigde Staten)"},
        {0x0406, "Deens"}, {0x0407, "Duits (Duitsland)"}, {0x040B, "Fins"}, {0x040C, "Frans (Frankrijk)"},
        {0x0410, "Italiaans (Itali\xEB)"}, {0x0413, "Nederlands (Nederland)"}, {0x0814, "Noors (Nynorsk)"},
        {0x041D, "Zweeds"}, {0x080C, "Frans (Belgi\xEB)"}, {0x0813, "Nederlands (Belgi\xEB)"},
        {0x0415, "Pools"}, {0x040A, "Spaans"}, {0x0816, "Portugees (Portugal)"}, {0x0416, "Portugees (Brazili\xEB)"},
        {0x0419, "Russisch"},
    };
    // The whole identifier must match: 0x0807 shares its primary language with 0x0407 but gives an
    // empty name.
    for (const auto& n : names)
        if (n.id == languageId)
            return n.name;
    return {};
}

CString GetWindowsUserName() { return LoginUserName(); }

void BeepForMessage(TMsgDlgType type)
{
    switch (type) {
    case TMsgDlgType::mtWarning: MessageBeep(MB_ICONEXCLAMATION); break;
    case TMsgDlgType::mtError: MessageBeep(MB_ICONHAND); break;
    case TMsgDlgType::mtInformation: MessageBeep(MB_ICONASTERISK); break;
    case TMsgDlgType::mtConfirmation: MessageBeep(MB_ICONQUESTION); break;
    case TMsgDlgType::mtCustom: MessageBeep(0); break;
    }
}

int ShowMessageDialog(const CString& text, TMsgDlgType type, unsigned buttons, int defaultButton)
{
    BeepForMessage(type);
    unsigned icon = 0;
    CString caption;
    switch (type) {
    case TMsgDlgType::mtWarning: icon = MB_ICONWARNING; caption = "Waarschuwing"; break;
    case TMsgDlgType::mtError: icon = MB_ICONERROR; caption = "Fout"; break;
    case TMsgDlgType::mtInformation: icon = MB_ICONINFORMATION; caption = "Informatie"; break;
    case TMsgDlgType::mtConfirmation: icon = MB_ICONQUESTION; caption = "Bevestigen"; break;
    case TMsgDlgType::mtCustom: caption = GetMessageBoxCaption(); break;
    }
    unsigned def = MB_DEFBUTTON1;
    // defaultButton is a button's identifier, while the flags want its position: second place
    // gives 0x100, which is MB_DEFBUTTON2. A button not among the first three shown leaves the
    // first as default.
    const auto shown = ButtonsOf(buttons & MB_TYPEMASK);
    for (size_t i = 0; i < shown.size() && i < 3; ++i)
        if (shown[i] == defaultButton)
            def = static_cast<unsigned>(i) << 8;
    // The message boxes show '&' as it is, so the text needs no doubling of it.
    return messageBoxService().Show(text, caption, (buttons & MB_TYPEMASK) | icon | def);
}

void ShowInfoMessage(const CString& text) { ShowMessageDialog(text, TMsgDlgType::mtInformation, MB_OK); }

bool AskYesNo(const CString& text, WithCancel cancel)
{
    // No and Cancel both give false, so a caller cannot tell them apart.
    return ShowMessageDialog(text, TMsgDlgType::mtConfirmation, cancel == WithCancel::Yes ? MB_YESNOCANCEL : MB_YESNO) == IDYES;
}

}  // namespace vesk::glarvin
