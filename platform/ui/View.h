#pragma once
// CView: a document's window inside a frame. It draws through the device
// context (OnPrepareDC, OnDraw), hears about document changes (OnUpdate),
// activation (OnActivateView), mouse and keys, and takes part in printing.
// Views are heap objects: they delete themselves when their window goes.

#include <optional>

#include "platform/gfx/GdiTypes.h"
#include "platform/ui/Wnd.h"

namespace vesk {

namespace gfx {
class DeviceContext;
class RasterSurface;
class Region;
}
using CDC = gfx::DeviceContext;

class CDocument;
class CFrameWnd;

// Key and button state flags of mouse messages.
inline constexpr UINT MK_LBUTTON = 0x0001;
inline constexpr UINT MK_RBUTTON = 0x0002;
inline constexpr UINT MK_SHIFT = 0x0004;
inline constexpr UINT MK_CONTROL = 0x0008;
inline constexpr UINT MK_MBUTTON = 0x0010;

// What a print job carries from hook to hook.
struct CPrintInfo {
    bool m_bDirect = false;     // no print dialog
    bool m_bPreview = false;
    bool m_bContinuePrinting = true;
    UINT m_nCurPage = 1;
    UINT m_nNumPreviewPages = 1;
    UINT m_nCopies = 1;
    UINT m_nMinPage = 1, m_nMaxPage = 0xFFFF;
    UINT m_nFromPage = 1, m_nToPage = 0xFFFF;
    bool m_bSelection = false;  // "selection" chosen instead of a page range
    bool m_bSelectionAllowed = false;  // the print dialog offers "selection"
    gfx::Rect m_rectDraw;       // the page's drawing area, in logical units
    CString m_strOutputPath;    // where the job is written (a PDF file)
    CString m_strPrinterName;   // a printer instead of the PDF file

    void SetMinPage(UINT n) { m_nMinPage = n; }
    void SetMaxPage(UINT n) { m_nMaxPage = n; }
    UINT GetMinPage() const { return m_nMinPage; }
    UINT GetMaxPage() const { return m_nMaxPage; }
    UINT GetFromPage() const { return m_nFromPage; }
    UINT GetToPage() const { return m_nToPage; }
};

class CView : public CWnd {
public:
    CView();
    ~CView() override;

    CDocument* GetDocument() const { return m_pDocument; }
    CFrameWnd* GetParentFrame() const { return m_pFrame; }

    // Creates the view's window inside the frame and joins the document.
    virtual BOOL CreateView(CFrameWnd* frame, CDocument* doc);

    virtual void OnInitialUpdate() { OnUpdate(nullptr, 0, nullptr); }
    virtual void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint) { Invalidate(TRUE); }
    virtual void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) {}
    virtual void OnActivateFrame(UINT nState, CFrameWnd* pFrame) {}

    virtual void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo = nullptr) {}
    virtual void OnDraw(CDC* pDC) {}

    // Printing hooks.
    virtual BOOL OnPreparePrinting(CPrintInfo* pInfo) { return DoPreparePrinting(pInfo); }
    virtual void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) {}
    virtual void OnPrint(CDC* pDC, CPrintInfo* pInfo) { OnDraw(pDC); }
    virtual void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo) {}
    // The print dialog (scriptable): pages, copies and the output file;
    // FALSE when cancelled. When it names neither a printer nor a file, the
    // file dialog asks for a PDF file. A direct job and a preview ask nothing.
    BOOL DoPreparePrinting(CPrintInfo* pInfo);
    // A whole print job through the hooks: OnPreparePrinting, OnBeginPrinting,
    // then per page OnPrepareDC and OnPrint, then OnEndPrinting. Pages are
    // drawn at kPrintDpi onto A4 and go to the chosen printer or PDF file; a
    // direct job with neither asks for the file first. FALSE when cancelled
    // or when the job did not print (the file could not be written, the
    // printer's queue refused or aborted it), which a message box tells.
    BOOL DoPrint(CPrintInfo& info);
    // The hooks' pages of a prepared job appended to an open job.
    void PrintPages(CPrintInfo& info, class CPrintJob& job);
    // The print preview: the pages drawn as they would print, in the system's
    // preview window, whose Print prints them as PrintPreviewed does. Scripted
    // by DialogRunner::OnPrintPreview in tests. FALSE when preparing failed.
    BOOL DoPrintPreview(CPrintInfo& info);
    // The pages of a preview printed: the print dialog, then the job to the
    // chosen printer or file. FALSE when cancelled or when the job did not
    // print, which a message box tells.
    BOOL PrintPreviewed(const CPrintInfo& shown);

    // Input, in client pixels.
    virtual void OnLButtonDown(UINT nFlags, gfx::Point point) {}
    virtual void OnLButtonUp(UINT nFlags, gfx::Point point) {}
    virtual void OnLButtonDblClk(UINT nFlags, gfx::Point point) {}
    virtual void OnRButtonDown(UINT nFlags, gfx::Point point) {}
    virtual void OnRButtonUp(UINT nFlags, gfx::Point point) {}
    virtual void OnMouseMove(UINT nFlags, gfx::Point point) {}
    virtual void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {}
    virtual void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags) {}
    virtual void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) {}
    virtual void OnContextMenu(gfx::Point screenPoint) {}

    // A solid caret drawn over the view (a drag marker): created with its
    // size, moved in client pixels, shown and hidden.
    void CreateSolidCaret(int width, int height);
    void SetCaretPos(gfx::Point point);
    void ShowCaret();
    void HideCaret();
    void DestroyCaret();
    bool IsCaretShown() const { return caretShown_ && caretSize_.cx > 0; }
    gfx::Point GetCaretPos() const { return caretPos_; }

    // Mouse capture: moves and releases come here while captured, wherever
    // the pointer is. The system takes it away again when another window
    // becomes active, a menu or list opens, a dialog takes the input, the
    // view goes out of sight or Escape is pressed; OnCancelMode then tells
    // the view.
    void SetCapture();
    static void ReleaseCapture();
    static CView* GetCapture();
    virtual void OnCancelMode() {}

    // Draws the view into an off-screen picture of its client size and shows
    // it; also what painting does.
    void PaintNow();

    BOOL OnCmdMsg(UINT nID, int nCode, CCmdUI* pCmdUI) override;
    void OnDestroy() override;
    void PostNcDestroy() override;

    CDocument* m_pDocument = nullptr;

protected:
    // The widget a view is made of; scroll views make their own.
    virtual QWidget* MakeWidget(QWidget* parent);

    CFrameWnd* m_pFrame = nullptr;

private:
    friend class ViewWidget;
    friend class CDocument;
    friend struct ViewPainter;
    gfx::Size caretSize_;
    gfx::Point caretPos_;
    bool caretShown_ = false;
};

// Draws the view into `surface` as its window paints it; with a clip (device
// units), what lies outside it may be left undrawn.
void RenderView(CView& view, gfx::RasterSurface& surface, const gfx::Region* clip);

}  // namespace vesk
