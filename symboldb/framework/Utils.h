#pragma once
// The library's shared free routines: splitting and tokenising texts, escape
// expansion, colour contrast, aspect fitting, language ids, the user name and
// the message dialog. Texts are Windows-1252; positions are 0-based here.

#include <cstdint>

#include "platform/base/CString.h"
#include "platform/components/Font.h"
#include "platform/components/Types.h"

#include <array>

namespace vesk::glarvin {

CString TrimTabsAndSpaces(const CString& s);
// Only blanks, not tabs.
CString TrimSpaces(const CString& s);
// The text before the first ch; s loses it and the ch. Without ch the whole s, and s becomes empty.
CString SplitAtChar(char ch, CString& s);
// SplitAtChar's head as a whole number, def when it is none; an empty s gives 0.
int SplitIntAtChar(char ch, CString& s, int def);
// False (token untouched) when s is empty; else the head, trimmed of blanks on request.
enum class TrimToken { No, Yes };
bool NextToken(char ch, CString& s, CString& token, TrimToken trim);
bool SplitTabToken(CString& s, CString& token);
// As SplitAtChar, but a ch inside "[...]", "{...}", "<...>", "(...)" or a quoted part does not count.
CString SplitAtCharOutsideBrackets(char ch, CString& s);
// "(de) hond" gives moved "hond (de)" and joined "de hond".
bool SplitLeadingParenthesis(const CString& s, CString& moved, CString& joined);
// "/r" and "/n" (either case) become CR LF each, then "/t" a tab.
CString ExpandEscapes(const CString& s);
CString IncludeTrailingBackslash(const CString& s);
// A whole decimal number (or hexadecimal after '$'), as the run-time library reads one.
bool TryStrToInt(const CString& s, int& value);

// The 44-byte font record callers keep in their settings: a name of at most 32
// characters with its length byte, the style byte, 2 bytes of padding, the size and the colour.
using TFontRec = std::array<std::uint8_t, 44>;
void FontToFontRec(const TFont& font, TFontRec& record);
void FontRecToFont(const TFontRec& record, TFont& font);

void RgbToHsv(int r, int g, int b, double& v, double& s, double& h);
void ColorToHsv(TColor colour, double& v, double& s, double& h);
TColor ContrastColorByValue(TColor colour);
TColor ContrastColor(TColor colour);
// Centres a width:height shape in rect; a width or height below 1 copies rect.
TRect FitAspectRect(const TRect& rect, int width, int height);
void ScaleSizeToFit(int size, int& width, int& height, double ratio);
// True when at least one printer is installed.
bool PrinterInstalled();

std::uint16_t PrimaryLangId(std::uint16_t languageId);
std::uint32_t MakeLangLcid(std::uint16_t languageId, std::uint16_t sortId);
// The Dutch name of a language the library knows; empty for others.
CString LanguageName(std::uint16_t languageId);

// The logged-on user's name with its first letter upper-cased; lock files carry it.
CString GetWindowsUserName();

enum class TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };
void BeepForMessage(TMsgDlgType type);
// Button sets as the message boxes take them (MB_OK, MB_YESNO, MB_YESNOCANCEL, ...).
int ShowMessageDialog(const CString& text, TMsgDlgType type, unsigned buttons, int defaultButton = 0);
void ShowInfoMessage(const CString& text);
enum class WithCancel { No, Yes };
bool AskYesNo(const CString& text, WithCancel cancel = WithCancel::No);

}  // namespace vesk::glarvin
