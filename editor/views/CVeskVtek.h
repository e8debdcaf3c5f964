#pragma once
// CVeskVtek: the view of the drawing window ("Tekening Bewerken"), in which
// the user draws the picture of one cell. It shows the edited cell scaled to
// the window, with its background, corner marks, label and caption, a frame
// and help lines; it keeps the selection of drawn objects and hands mouse
// input to the drawing tools.

#include <vector>

#include "editor/document/CVakInstellingen.h"
#include "editor/document/DrawObjHost.h"
#include "editor/document/SheetViewHooks.h"
#include "editor/document/VakFunctie.h"
#include "platform/ui/ScrollView.h"

class CVeskDtek;
class CDrawObj;

// The colours of the cell-type label and of the "Blad %d Vak %d" caption on a cell colour.
vesk::gfx::COLORREF DrawingLabelColour(vesk::gfx::COLORREF cell);
vesk::gfx::COLORREF DrawingCaptionColour(vesk::gfx::COLORREF cell);
// The document extent for a client size: (40 n, 30 n), the drawing scaled by 16 / n.
vesk::gfx::Size DrawingExtentFor(int cx, int cy);

// The scale follows the window, and the scroll sizes follow the scale.
class CVeskVtek : public vesk::CScrollView, public ISheetView, public DrawObjView {
public:
    enum : vesk::UINT {
        kCmdHelpLines = 32769,
        kCmdSelect = 32770,
        kCmdLine = 32771,
        kCmdRect = 32772,
        kCmdRoundRect = 32773,
        kCmdEllipse = 32774,
        kCmdPoly = 32782,
        kCmdLineColour = 32775,
        kCmdFillColour = 32776,
        kCmdToFront = 32777,
        kCmdToBack = 32778,
        kCmdForward = 32779,
        kCmdBackward = 32780,
        kCmdProperties = 32785,
        kCmdInsertText = 32803,
        kCmdInsertBliss = 32821,
        kCmdInsertGlarvin = 32894,
        kCmdInsertPicture = 32953,
        kCmdCellInfo = 32880,
        kCmdTextWithSymbol = 32904,
        kCmdFreeMove = 32915,
        kCmdAllData = 249,
        kCmdDelete = 57632,
        kCmdDeleteAll = 57633,
        kCmdCopy = 57634,
        kCmdCut = 57635,
        kCmdPaste = 57637,
        kCmdSelectAll = 57642,
        kCmdPrint = 57607,
        kCmdKleurVak = 32941,
        kCmdKleurBlissVak = 32942,
        kCmdResetKleurVak = 32940,
        kCmdSoortVak = 32805,
    };
    static constexpr vesk::gfx::COLORREF kFrameColour = 0x008000;

    CVeskVtek();
    ~CVeskVtek() override;

    CVeskDtek* GetDocument() const;

    vesk::BOOL CreateView(vesk::CFrameWnd* frame, vesk::CDocument* doc) override;
    void OnInitialUpdate() override;
    void OnUpdate(vesk::CView* sender, vesk::LPARAM hint, vesk::CObject* obj) override;
    void OnUpdate(int hint, const vesk::CObject* obj) override;
    void OnActivateView(vesk::BOOL activate, vesk::CView* activated, vesk::CView* deactivated) override;
    void OnPrepareDC(vesk::CDC* dc, vesk::CPrintInfo* info = nullptr) override;
    vesk::BOOL OnCmdMsg(vesk::UINT id, int code, vesk::CCmdUI* ui) override;
    void OnDraw(vesk::CDC* dc) override;
    void OnSize(vesk::UINT type, int cx, int cy) override;
    void OnDestroy() override;

    void OnLButtonDown(vesk::UINT flags, vesk::gfx::Point point) override;
    void OnLButtonUp(vesk::UINT flags, vesk::gfx::Point point) override;
    void OnLButtonDblClk(vesk::UINT flags, vesk::gfx::Point point) override;
    void OnRButtonDown(vesk::UINT flags, vesk::gfx::Point point) override;
    void OnMouseMove(vesk::UINT flags, vesk::gfx::Point point) override;
    // The capture was taken away during a drag: a rubber band left on screen goes.
    void OnCancelMode() override;

    // Coordinates: client pixels (y down) and the cell drawing (y up).
    vesk::gfx::Point ClientToDoc(vesk::gfx::Point p) const;
    vesk::gfx::Rect ClientToDocRect(vesk::gfx::Rect r) const;
    vesk::gfx::Point DocToClientPoint(vesk::gfx::Point p) const;
    vesk::gfx::Rect DocToClientRect(const vesk::gfx::Rect& r) const;
    void DocToClient(vesk::gfx::Point& point) const override;
    void ClientToDoc(vesk::gfx::Rect& rect) const override;

    // Selection.
    void Select(CDrawObj* obj, bool add = false);
    void SelectWithinRect(vesk::gfx::Rect client, bool add = false);
    void Deselect(CDrawObj* obj);
    void RemoveFromSelection(const vesk::CObject* obj) override;
    bool IsSelected(const vesk::CObject* obj) const override;
    bool IsActiveView() const override { return m_bActive; }
    const std::vector<CDrawObj*>& Selection() const { return m_selection; }
    void InvalObj(CDrawObj* obj) override;
    // The client rectangle InvalObj invalidates for the object.
    vesk::gfx::Rect InvalRect(CDrawObj* obj) const;
    void DeactivateOleItems();
    // The window is closed (hidden): embedded items close and a polygon being
    // drawn ends where it is.
    void OnCloseFrame();
    // The scroll sizes: the drawing in the window's pixels, with the default
    // page and line steps.
    void UpdateScrollSizes();
    // The drawing document's page changed to size (logical units).
    void SetPageSize(vesk::gfx::Size size) override;

    // The rubber band on screen (client rectangle), or none.
    void SetRubberBand(const vesk::gfx::Rect* band);

    // The document's per-cell calls.
    void FillCellBackground(vesk::gfx::DeviceContext& dc, int cell, std::uint32_t colour) override;
    void DrawCellCornerMarks(vesk::gfx::DeviceContext& dc, int cell) override;
    void DrawCellContent(vesk::gfx::DeviceContext& dc, int cell) override;

    // Commands.
    void OnEditCopy();
    void OnEditCut();
    void OnEditClear();
    void OnEditPaste();
    void OnSelectAll();
    void OnOrder(vesk::UINT id);
    void OnColour(bool fill);
    void OnProperties();
    void OnInsertText();
    void OnInsertBliss();
    void OnInsertGlarvin();
    void OnInsertPicture();
    static bool CanPaste();
    // Whether the edited cell holds anything (objects; with all data also a colour or function).
    bool cellHasContent() const;

    std::vector<CDrawObj*> m_selection;
    CVakSpecial m_heldVak;
    CVakInstellingen m_heldKleur;
    vesk::gfx::COLORREF m_crBackground = 0xFFFFFF;
    bool m_bHelpLines = true;
    vesk::gfx::COLORREF m_crFrame = kFrameColour;
    bool m_bActive = false;
    bool m_bButtonReleased = true;
    vesk::CString m_strLastPicturePath;
    vesk::CString m_strLastPictureName;
    vesk::gfx::Size m_windowExt{640, 480};

private:
    void mapCommands();
    void mapEditCommands();
    void toTools(int which, vesk::UINT flags, vesk::gfx::Point point);
    void invalidateSelection();
    void addInserted(CDrawObj* obj);
    // The window was pointed at another cell: nothing of the old one stays selected.
    void followCell();
    const void* shownList_ = nullptr;
    bool hasBand_ = false;
    vesk::gfx::Rect band_{};
};
