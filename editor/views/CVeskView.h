#pragma once
// CVeskView: the window of one sheet. It draws the sheet as the device will
// show it (cells over a 640 by 480 area, the display band, grid, cell colours,
// drawn objects and, on request, cell information), scaled to its window; it
// keeps the selected cell, moves it with keys and mouse, opens a cell's
// drawing window and carries the sheet's view switches.

#include <memory>
#include <vector>

#include "editor/document/CVakInstellingen.h"
#include "editor/document/VakFunctie.h"
#include "editor/document/SheetViewHooks.h"
#include "editor/views/SheetGeometry.h"
#include "editor/views/SheetPages.h"
#include "platform/ui/PopupMenu.h"
#include "platform/ui/View.h"

class CVeskDoc;
class CDrawObj;
namespace vesk {
class CPrintJob;
}
namespace vesk::gfx {
class Font;
}

class CVeskView : public vesk::CView, public ISheetView {
public:
    // Commands the view handles or enables.
    enum : vesk::UINT {
        kCmdAllData = 249,
        kCmdEditDrawing = 32822,
        kCmdCellInfo = 32880,
        kCmdTextWithSymbol = 32904,
        kCmdTextSettings = 32917,
        kCmdSymbolColour = 32910,
        kCmdSymbolInfo = 32898,
        kCmdBlissInfo = 32911,
        kCmdLibraryFolder = 32810,
        kCmdDefaultFont = 32804,
        kCmdSheetProperties = 32921,
        kCmdPrint = 57607,
    };
    // The context menu: the first submenu of this menu resource.
    static constexpr vesk::UINT kMenuContext = 20;

    CVeskView();
    ~CVeskView() override;

    CVeskDoc* GetDocument() const;
    // The view that was activated last and is still active, if any.
    static CVeskView* GetActiveSheetView();
    // The sheet view active last, while it exists, also when a window of
    // another kind came in front since.
    static CVeskView* GetLastActiveSheetView();

    vesk::BOOL CreateView(vesk::CFrameWnd* frame, vesk::CDocument* doc) override;
    void OnInitialUpdate() override;
    void OnUpdate(vesk::CView* sender, vesk::LPARAM hint, vesk::CObject* obj) override;
    using ISheetView::OnUpdate;
    void OnActivateView(vesk::BOOL activate, vesk::CView* activated, vesk::CView* deactivated) override;
    void OnPrepareDC(vesk::CDC* dc, vesk::CPrintInfo* info = nullptr) override;
    void OnDraw(vesk::CDC* dc) override;
    // Hint 0: the whole window; hints 2 and 3: that cell.
    virtual void InvalidateCell(vesk::CView* sender, int hint, int column, int row);
    // The object's rectangle in the window, grown by one pixel, drawn again.
    void InvalObj(const CDrawObj* obj);

    void OnSize(vesk::UINT type, int cx, int cy) override;
    void OnSetFocus() override;
    void OnKillFocus() override;
    void OnDestroy() override;
    void OnLButtonDown(vesk::UINT flags, vesk::gfx::Point point) override;
    void OnLButtonDblClk(vesk::UINT flags, vesk::gfx::Point point) override;
    void OnKeyDown(vesk::UINT key, vesk::UINT repeat, vesk::UINT flags) override;
    void OnMouseMove(vesk::UINT flags, vesk::gfx::Point point) override;
    void OnLButtonUp(vesk::UINT flags, vesk::gfx::Point point) override;
    void OnContextMenu(vesk::gfx::Point screenPoint) override;

    // Editing of the selected cell through the clipboard record "VESK drawing".
    static vesk::UINT ClipboardFormat();
    void OnEditCopy();
    void OnEditCut();
    void OnEditPaste();
    void OnEditClear();
    // Whether the clipboard offers something this view can paste.
    static bool CanPaste();
    // Asks before a paste into a cell that is not empty; false: stop.
    bool ConfirmReplace(bool& replaceCell);
    // Reads the clipboard record into objects and the held records. False,
    // with nothing kept, when the record is absent, truncated or foreign.
    bool ReadClipboardObjects(std::vector<CDrawObj*>& objects);
    // Ends this view's drag marker (the mouse went to another window).
    void HideDragMarker();
    // The sheet view under a screen point, if any.
    static CVeskView* SheetViewAt(vesk::gfx::Point screen);
    // The items of the context menu as it would show now.
    std::vector<vesk::PopupItemState> ContextMenuStates();
    // The all-data switch changed: the last copy's offer is withdrawn.
    static void OnAllDataChanged();
    // A cell dragged from a library sheet: the marker over this view, the
    // drop on the cell under the point, and the end of the drag.
    void ShowLibraryDragMarker(vesk::gfx::Point point);
    void DropLibraryCell(vesk::gfx::Point point);
    static void EndLibraryDrag();

    // Selection.
    void SetActive(bool active);
    void LoadSelectedCell();
    int UpdateContentFlag();
    const std::vector<CDrawObj*>& Selection() const { return selection_; }
    // Shows the next sheet of the selection fields; whether it moved.
    void ShowNextSheet();
    void SyncSelectionFields();
    bool GoToSheet(bool forward);

    // The property pages filled from the sheet, and their results written back.
    SheetPages FillSheetPages() const;
    void ApplySheetPages(SheetPages& pages);

    // Geometry in view units and in the window's pixels.
    SheetGrid Grid() const;
    CellPos HitTestCell(vesk::gfx::Point client) const;
    vesk::gfx::Rect CellDeviceRect(int column, int row) const;
    vesk::gfx::Point ClientToDoc(vesk::gfx::Point p) const;
    vesk::gfx::Rect ClientToDoc(const vesk::gfx::Rect& r) const;
    vesk::gfx::Point DocToClient(vesk::gfx::Point p) const;
    vesk::gfx::Rect DocToClient(const vesk::gfx::Rect& r) const;

    // Drawing (screen, and the device image through the render hook).
    void DrawSheet(vesk::CDC& dc);
    void DrawSheetAreas(vesk::CDC& dc, bool fillCells, bool fillBand);
    void DrawGrid(vesk::CDC& dc);
    void DrawSelectionFrame(vesk::CDC& dc);

    // The document's per-cell calls.
    void FillCellBackground(vesk::gfx::DeviceContext& dc, int cell, std::uint32_t colour) override;
    void DrawCellCornerMarks(vesk::gfx::DeviceContext& dc, int cell) override;
    void DrawCellContent(vesk::gfx::DeviceContext& dc, int cell) override;
    void RemoveFromSelection(const vesk::CObject* obj) override;

    // Printing, one sheet per page (CVeskViewPrint.cpp): the job's hooks, this
    // sheet printed into an open job, and the parts of the page.
    vesk::BOOL OnPreparePrinting(vesk::CPrintInfo* info) override;
    void OnBeginPrinting(vesk::CDC* dc, vesk::CPrintInfo* info) override;
    void OnPrint(vesk::CDC* dc, vesk::CPrintInfo* info) override;
    void OnEndPrinting(vesk::CDC* dc, vesk::CPrintInfo* info) override;
    void PrintSheet(vesk::CPrintJob& job);
    void PrintPage(vesk::CDC& dc, int rightDevice);
    void PrintHeader(vesk::CDC& dc);
    void PrintFooter(vesk::CDC& dc);

    SheetLayout m_layout;
    bool m_bActive = false;
    bool m_bDragMarker = false;
    // Copies of the selected cell's function and colour (for the clipboard).
    CVakSpecial m_heldVak;
    CVakInstellingen m_heldKleur;

private:
    void mapCommands();
    void selectCell(CellPos pos);
    bool afterMove(CellPos pos);
    void openDrawing();
    void toggleProfile(bool& flag, const char* section, const char* entry, const char* on, const char* off);
    void invalidateSelected();
    void onLibraryFolder();
    void onDefaultFont();
    void onSheetProperties();
    void mapEditCommands();
    void unregisterView();
    // The selection list follows the cell's objects (commands add and remove them).
    void syncSelection();
    void startDrag(CellPos cell);
    static void endDrag();
    void dragOver(vesk::gfx::Point point);
    void dropHere(vesk::gfx::Point point);

    std::vector<CDrawObj*> selection_;
    std::shared_ptr<const vesk::gfx::Font> printFont_;
    bool firstPrintPage_ = false;
};
