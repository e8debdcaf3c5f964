/*
 * Reads and writes the older record of a database symbol, and builds its present-day replacement
 * when its database is the one that moved. Reading fills the fields that Convert later copies, so
 * the record has to be read before Convert can choose.
 */
#include "editor/document/CDrawGlarvinZav.h"

#include "editor/document/CDrawGlarvin.h"
#include "editor/document/DrawObjRecord.h"
#include "platform/base/Archive.h"

using vesk::CArchive;

IMPLEMENT_SERIAL(CDrawGlarvinZav, CDrawObj, 0)

CDrawGlarvinZav::CDrawGlarvinZav(const Rect& position) : CDrawObj(position)
{
}

void CDrawGlarvinZav::Serialize(CArchive& ar)
{
    CDrawObj::Serialize(ar);
    if (ar.IsStoring()) {
        // A symbol of a database that was not converted is written back as it
        // was read: an empty record would lose it at the next save.
        WriteWord(ar, m_nKindCode);
        ar << m_nDatabaseId;
        WriteWord(ar, m_nConceptCode);
        WriteWord(ar, m_nSynonym);
        ar << m_strFirstText << m_strSecondText;
        WriteWord(ar, m_nTextPlace);
        return;
    }
    // The fields come back in the order they were stored; a change on one side alone would shift
    // everything after it.
    m_nKindCode = ReadWord(ar);
    ar >> m_nDatabaseId;
    m_nConceptCode = ReadWord(ar);
    m_nSynonym = ReadWord(ar);
    ar >> m_strFirstText >> m_strSecondText;
    m_nTextPlace = ReadWord(ar);
}

std::unique_ptr<CDrawGlarvin> CDrawGlarvinZav::Convert(vesk::CDocument* doc) const
{
    // A symbol of another database gives null and stays as it is, still able to write its record
    // back.
    if (m_nDatabaseId != kOldDatabaseId)
        return nullptr;
    auto symbol = std::make_unique<CDrawGlarvin>(m_position);
    symbol->m_nDatabaseId = kNewDatabaseId;
    symbol->m_nConceptCode = m_nConceptCode;
    symbol->m_nSynonym = m_nSynonym;
    symbol->m_strFirstText = m_strFirstText;
    symbol->m_strSecondText = m_strSecondText;
    symbol->m_nTextPlace = m_nTextPlace;
    symbol->m_pDocument = doc;
    return symbol;
}
