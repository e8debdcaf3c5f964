#pragma once
// CDrawGlarvin: a symbol of an installed symbol database, drawn through the
// symbol-database holder, with an optional caption above or below it.

#include <cstdint>

#include "editor/document/CDrawObj.h"

class CDrawGlarvin : public CDrawObj {
    DECLARE_SERIAL(CDrawGlarvin)
public:
    // The first version whose records hold concept code and synonym in 32 bits.
    static constexpr int kFirstVersionWithWideCodes = 7;
    // Text of the string table for a symbol its database does not hold.
    static constexpr unsigned kIdsNotInDatabase = 46;

    explicit CDrawGlarvin(const Rect& position);
    ~CDrawGlarvin() override;
    CDrawGlarvin(const CDrawGlarvin&) = delete;
    CDrawGlarvin& operator=(const CDrawGlarvin&) = delete;

    void Serialize(vesk::CArchive& ar) override;

    void Draw(vesk::gfx::DeviceContext& dc) override;
    bool Intersects(const Rect& rect) override;
    CDrawObj* Clone(vesk::CDocument* doc = nullptr) override;

    // Gives the cached entry data back to its database and forgets it; the
    // next draw fetches it again.
    void ReleaseCachedData();
    void* CachedData() const { return m_pData; }
    // Every object's cached data, before databases are closed or the library goes.
    static void ReleaseAllCachedData();

    // Databases whose symbols are drawn on black.
    static bool HasBlackBackground(std::int32_t databaseId);

    std::int32_t m_nConceptCode = 0;
    std::int32_t m_nDatabaseId = 0;
    std::int32_t m_nSynonym = 0;
    // The text of the chosen entry.
    vesk::CString m_strFirstText;
    // The caption.
    vesk::CString m_strSecondText;
    // TextPlaceAbove, TextPlaceBelow, or anything else for no caption.
    std::int32_t m_nTextPlace = 0;
    // 0 for every database symbol the program makes; only those can be picked.
    std::int32_t m_nKind = 0;

protected:
    CDrawGlarvin();

private:
    void setCachedData(void* data);
    // Draws the symbol into s; false when the database could not draw it.
    bool drawSymbol(vesk::gfx::DeviceContext& dc, void* handle, const Rect& s, int monochrome);

    // The entry's data as the database gave it (not owned; given back with ReleaseData).
    void* m_pData = nullptr;
};
