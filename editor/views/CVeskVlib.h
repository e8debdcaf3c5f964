#pragma once
// CVeskVlib: the view of a library sheet. It draws the sheet as a grid of
// cell tiles, lets the user pick one cell, puts a copy of it on the clipboard
// in the record "VESK drawing", and drags it onto a sheet view, which takes
// the cell from the clipboard where the button is released.

#include <vector>

#include "editor/document/CVakInstellingen.h"
#include "editor/document/SheetViewHooks.h"
#include "editor/document/VakFunctie.h"
#include "platform/ui/View.h"

class CVeskDlib;
class CDrawObj;

// The window extent for a client size: (40 k, 30 k), the sheet scaled by 16 / k.
vesk::gfx::Size LibraryExtentFor(int cx, int cy);

class CVeskVlib : public vesk::CView, public ISheetView {
public:
    enum PickState { NothingPicked = 0, Picked = 1, Released = 2 };
    static constexpr vesk::gfx::COLORREF kBackground = 0xC0C0C0;

    CVeskVlib();
    ~CVeskVlib() override;

    CVeskDlib* GetDocument() const;
    // The library view a drag started from, while the button is held.
    static CVeskVlib* DragSource();

    vesk::BOOL CreateView(vesk::CFrameWnd* frame, vesk::CDocument* doc) override;
    void OnInitialUpdate() override;
    void OnUpdate(vesk::CView* sender, vesk::LPARAM hint, vesk::CObject* obj) override;
    void OnPrepareDC(vesk::CDC* dc, vesk::CPrintInfo* info = nullptr) override;
    void OnDraw(vesk::CDC* dc) override;
    void OnSize(vesk::UINT type, int cx, int cy) override;
    void OnDestroy() override;
    void OnLButtonDown(vesk::UINT flags, vesk::gfx::Point point) override;
    void OnLButtonUp(vesk::UINT flags, vesk::gfx::Point point) override;
    void OnLButtonDblClk(vesk::UINT flags, vesk::gfx::Point point) override;
    void OnMouseMove(vesk::UINT flags, vesk::gfx::Point point) override;
    vesk::BOOL OnPreparePrinting(vesk::CPrintInfo* info) override;
    void OnBeginPrinting(vesk::CDC* dc, vesk::CPrintInfo* info) override;
    void OnPrint(vesk::CDC* dc, vesk::CPrintInfo* info) override;
    void OnEndPrinting(vesk::CDC* dc, vesk::CPrintInfo* info) override;

    // Cell geometry in the sheet's logical units (640 by 480, y down).
    int CellWidth() const;
    int CellHeight() const;
    vesk::gfx::Rect CellRect(int column, int row) const;
    // The cell at a logical point, or (-1, -1).
    void CellAt(vesk::gfx::Point logical, int& column, int& row) const;
    void HitTestCell(vesk::gfx::Point client, int& column, int& row) const;
    vesk::gfx::Point ClientToLogical(vesk::gfx::Point client) const;
    vesk::gfx::Point LogicalToClient(vesk::gfx::Point logical) const;
    // Hint 0: the whole view; hint 2: that cell and a small margin.
    void UpdateCell(vesk::CView* sender, int hint, int column, int row);

    bool WorthCopying() const;
    void OnEditCopy();

    void FillCellBackground(vesk::gfx::DeviceContext& dc, int cell, std::uint32_t colour) override;
    void DrawCellCornerMarks(vesk::gfx::DeviceContext& dc, int cell) override;
    void DrawCellContent(vesk::gfx::DeviceContext& dc, int cell) override;
    void RemoveFromSelection(const vesk::CObject* obj) override;

    int m_nPickState = NothingPicked;
    int m_nPickColumn = -1;
    int m_nPickRow = -1;
    bool m_bDragging = false;
    std::vector<CDrawObj*> m_selection;
    CVakSpecial m_selectionVak;
    CVakInstellingen m_selectionKleur;

private:
    void copyToSelection(int column, int row);
    void endDrag();
    bool printScalingPending_ = false;
    vesk::gfx::Size savedExt_{};
    bool printing_ = false;
};
