#pragma once
// CRapportBlad: a plain-text report about one sheet, built in memory and
// written to "<path> <number>.txt". It has a fixed head (title, path, sheet
// number) and builders for labelled yes/no values and numbers; the caller
// decides which lines follow the head. Lines end in CR LF; the text is
// single-byte (Windows-1252) without a byte-order mark.

#include <cstdint>

#include "platform/base/CString.h"
#include "platform/base/Object.h"
#include "platform/base/RuntimeClass.h"

class CRapportBlad : public vesk::CObject {
    DECLARE_SERIAL(CRapportBlad)
public:
    // Names the file and writes the head.
    void Begin(const vesk::CString& path, std::int32_t number);
    void Append(const vesk::CString& text);
    void AppendLine(const vesk::CString& text);
    // label, "Ja" or "Nee", then a tab when asked.
    void AppendYesNo(const vesk::CString& label, bool value, bool tabAfter);
    // label, a tab when asked, "Ja" or "Nee", CR LF.
    void AppendYesNoLine(const vesk::CString& label, bool value, bool tabBefore);
    // label, the value (decimal, or HexText), then a tab when asked.
    void AppendNumber(const vesk::CString& label, std::int32_t value, bool hex, bool tabAfter);
    // label, a tab when asked, the value (decimal or HexText), CR LF.
    void AppendNumberLine(const vesk::CString& label, std::int32_t value, bool hex, bool tabBefore);
    // Exactly 8 upper-case hexadecimal digits.
    static vesk::CString HexText(std::uint32_t value);
    // Writes the whole text to the file (a new file renamed over an old one).
    // On failure "Could not write to " and the file name are shown, the text
    // stays, and the result is false.
    bool Save();

    const vesk::CString& Text() const { return m_strRapport; }
    const vesk::CString& FileName() const { return m_strFileName; }

private:
    vesk::CString m_strScratch;
    vesk::CString m_strRapport;
    vesk::CString m_strFileName;
};
