#pragma once
// CVeskDtek: the document of the drawing window, in which the user draws one
// cell. There is one; it works directly on the edited cell's object list inside
// the owning sheet, so every change is at once a change of the sheet.

#include <cstdint>
#include <vector>

#include "editor/document/CVeskDoc.h"

class CVeskDtek : public vesk::CDocument {
    DECLARE_DYNCREATE(CVeskDtek)
public:
    static constexpr vesk::gfx::Size kPageSize{640, 480};
    static constexpr std::uint32_t kPaperColour = 0xFFFFFF;

    CVeskDtek();
    ~CVeskDtek() override;

    // Nothing to clear: the objects belong to the sheet.
    vesk::BOOL OnNewDocument() override { return TRUE; }
    // The drawing is stored with its sheet.
    void Serialize(vesk::CArchive&) override {}
    vesk::BOOL SaveModified() override { return TRUE; }

    // Points the document at the owner's current cell (no copy of the objects).
    void SetCell(CVeskDoc* owner, int cell);
    // The owner goes away: nothing may point into it any more.
    void Detach();
    CVeskDoc* Owner() const { return m_pOwner; }
    CDrawObjList* List() const { return m_pObjects; }
    bool HasCell() const { return m_pOwner && CVeskDoc::IsCell(m_nCell); }

    // Refreshes the copies of the edited cell from the owning sheet.
    void LoadVakGegevens();
    void Add(CDrawObj* obj);
    std::unique_ptr<CDrawObj> Remove(CDrawObj* obj);
    // The topmost object within 4 units of the point, or null.
    CDrawObj* ObjectAt(vesk::gfx::Point point) const;
    void Draw(vesk::gfx::DeviceContext& dc, ISheetView& view);
    vesk::gfx::Size GetPageSize() const { return m_pageSize; }
    void SetPageSize(vesk::gfx::Size size);

    void AddSheetView(ISheetView* view);
    void RemoveSheetView(ISheetView* view);
    void RemoveFromViews(const vesk::CObject* obj);
    void NotifyViews(int hint = 0, const vesk::CObject* obj = nullptr);

    // The enabling rule of a command of the drawing window; false for any other id.
    bool IsCommandEnabled(unsigned id) const;
    // Commands on the edited cell; each is refused without a cell.
    void OnKleurVak();
    void OnKleurBlissVak();
    void OnResetKleurVak();
    bool CanResetKleurVak() const;
    void OnSoortVak();
    void EditVakTekst();

    int m_nCell = -1;
    std::int32_t m_nValue = 0;
    std::int32_t m_nType = 0;
    vesk::CString m_strText;
    std::uint32_t m_crCell = 0xFFFFFF;
    std::uint32_t m_crSheet = 0xFFFFFF;
    std::uint8_t m_bContent = 0;
    vesk::gfx::Size m_cellExt{1280, 960};

private:
    CVeskDoc* m_pOwner = nullptr;
    CDrawObjList* m_pObjects = nullptr;
    vesk::gfx::Size m_pageSize{};
    std::vector<ISheetView*> m_views;
};
