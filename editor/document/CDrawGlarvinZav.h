#pragma once
// CDrawGlarvinZav: the older record of a database symbol, read so that sheets
// holding it still open; the sheet turns the symbols of the database that
// moved into CDrawGlarvin objects. It draws nothing and writes back what it read.

#include <cstdint>
#include <memory>

#include "editor/document/CDrawObj.h"

class CDrawGlarvin;

class CDrawGlarvinZav : public CDrawObj {
    DECLARE_SERIAL(CDrawGlarvinZav)
public:
    // The database these symbols came from, and the one that holds them now.
    static constexpr std::int32_t kOldDatabaseId = 0x0BE8B525;
    static constexpr std::int32_t kNewDatabaseId = 0x7718A115;

    explicit CDrawGlarvinZav(const Rect& position);

    void Serialize(vesk::CArchive& ar) override;

    // The database symbol that replaces this one, owned by doc; null when
    // this symbol is not of the database that moved.
    std::unique_ptr<CDrawGlarvin> Convert(vesk::CDocument* doc) const;

    std::int32_t m_nConceptCode = 0;
    std::int32_t m_nDatabaseId = 0;
    std::int32_t m_nSynonym = 0;
    vesk::CString m_strFirstText;
    vesk::CString m_strSecondText;
    std::int32_t m_nTextPlace = 0;
    std::int32_t m_nKindCode = 0;

protected:
    CDrawGlarvinZav() = default;
};
