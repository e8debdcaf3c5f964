#include "editor/document/VakFunctie.h"

#include "editor/document/CellType.h"
#include "platform/base/Archive.h"

using vesk::CArchive;
using vesk::CString;

IMPLEMENT_SERIAL(CVakSpecial, vesk::CObject, 0)

void CVakSpecial::Clear()
{
    m_nValue = ClearedValue;
    m_nType = ToRaw(CellType::Symbol);
    m_strText.Empty();
}

void CVakSpecial::Serialize(CArchive& ar, int version)
{
    const bool wideValue = version >= FirstVersionWithWideValue;
    if (ar.IsStoring()) {
        if (wideValue)
            ar << m_nValue;
        else
            ar << static_cast<std::uint16_t>(m_nValue & 0xFFFF);
        ar << m_nType << m_strText;
    } else {
        // Read into locals so that a record cut short leaves this one as it was.
        std::int32_t value = 0;
        if (wideValue) {
            ar >> value;
        } else {
            std::uint16_t narrow = 0;
            ar >> narrow;
            value = narrow;
        }
        std::int32_t type = 0;
        CString text;
        // A UTF-16 string in this field is a format error (the archive's default).
        ar >> type >> text;
        m_nValue = value;
        m_nType = type;
        m_strText = std::move(text);
    }
}

void CVakSpecial::RepairSynthesizerText(const CString& lastReadText)
{
    if (m_nType != ToRaw(CellType::SynthesizerText))
        return;
    const int sep = m_strText.Find(TextSeparator);
    if (sep > 0)
        return;
    if (sep < 0 && !m_strText.IsEmpty()) {
        m_strText += TextSeparator;
        return;
    }
    // Empty, or an empty first part: the last word read stands in for it. The
    // general text after the separator is kept: nothing else holds what the
    // user typed there.
    const CString general = sep == 0 ? m_strText.Mid(1) : CString();
    m_strText = lastReadText + TextSeparator + general;
}
