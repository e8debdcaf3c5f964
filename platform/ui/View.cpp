#include "platform/ui/View.h"
#include "platform/ui/ViewWidgets.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QPointer>
#include <QResizeEvent>
#include <QContextMenuEvent>
#include <QImage>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPageSize>
#include <QPainter>
#include <QDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <optional>
#include <vector>
#include <QScopeGuard>
#include <QScrollBar>
#include <QWidget>

#include "platform/base/MessageBox.h"
#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/RasterSurface.h"
#include "platform/gfx/Region.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/DialogRunner.h"
#include "platform/ui/Document.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/KeyCodes.h"
#include "platform/ui/PrintJob.h"
#include "platform/ui/PrintPreviewWindow.h"
#include "platform/ui/WidgetText.h"
#include "platform/ui/WinApp.h"

namespace vesk {

// The caret lies over the picture, in grey.
struct ViewPainter {
    static void DrawCaret(CView* view, QPainter& painter)
    {
        if (!view->IsCaretShown())
            return;
        painter.fillRect(view->caretPos_.x, view->caretPos_.y, view->caretSize_.cx, view->caretSize_.cy, QColor(128, 128, 128));
    }
};

namespace {
CView* g_capture = nullptr;
// The widget holding the pointer grab for g_capture: the one that receives
// the view's mouse events (a scroll view's viewport).
QPointer<QWidget> g_grabbed;

// The widget the pointer's events go to: a scroll area hands its viewport's
// events to the view, its own are not mouse events of the view.
QWidget* MouseWidgetOf(const CView* view)
{
    QWidget* w = view->GetWidget();
    if (auto* area = qobject_cast<QAbstractScrollArea*>(w))
        return area->viewport();
    return w;
}

// Whatever takes the input elsewhere ends a capture, as the system does: a
// grab that nobody releases would keep every click in the view.
class CaptureWatch : public QObject {
public:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (!g_capture || !o->isWidgetType())
            return false;
        auto* w = static_cast<QWidget*>(o);
        switch (e->type()) {
        case QEvent::Show:
            // A menu, a drop-down list or a modal dialog takes the pointer.
            if (w->isWindow() && (w->windowType() == Qt::Popup || w->isModal()))
                CancelCapture();
            break;
        case QEvent::Hide:
            if (g_grabbed && (w == g_grabbed || w->isAncestorOf(g_grabbed)))
                CancelCapture();
            break;
        case QEvent::WindowDeactivate:
            if (g_grabbed && w == g_grabbed->window())
                CancelCapture();
            break;
        case QEvent::KeyPress:
            if (static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape)
                CancelCapture();
            break;
        default:
            break;
        }
        return false;
    }

    static void CancelCapture()
    {
        CView* view = g_capture;
        if (!view)
            return;
        CView::ReleaseCapture();
        view->OnCancelMode();
    }
};

// Watches the application's events only while a view holds the capture.
void WatchCapture(bool on)
{
    static CaptureWatch* watch = nullptr;
    if (!qApp)
        return;
    if (on && !watch) {
        watch = new CaptureWatch;
        qApp->installEventFilter(watch);
    } else if (!on && watch) {
        qApp->removeEventFilter(watch);
        watch->deleteLater();
        watch = nullptr;
    }
}

UINT FlagsOf(Qt::MouseButtons buttons, Qt::KeyboardModifiers mods)
{
    UINT f = 0;
    if (buttons & Qt::LeftButton) f |= MK_LBUTTON;
    if (buttons & Qt::RightButton) f |= MK_RBUTTON;
    if (buttons & Qt::MiddleButton) f |= MK_MBUTTON;
    if (mods & Qt::ShiftModifier) f |= MK_SHIFT;
    if (mods & Qt::ControlModifier) f |= MK_CONTROL;
    return f;
}

gfx::Point PointOf(const QPointF& p) { return {static_cast<int>(p.x()), static_cast<int>(p.y())}; }

// The paint's region as a device clip; none when it covers the whole view,
// so that a full paint draws exactly as before.
std::optional<gfx::Region> ClipOf(const QRegion& region, QSize size)
{
    const QRect all(QPoint(0, 0), size);
    const QRegion inside = region.intersected(all);
    if (QRegion(all).subtracted(inside).isEmpty())
        return std::nullopt;
    std::vector<gfx::Rect> rects;
    for (const QRect& r : inside)
        rects.push_back({r.left(), r.top(), r.right() + 1, r.bottom() + 1});
    return gfx::Region::FromRects(rects);
}

// Draws the view into a raster picture of `size` and shows the part inside
// `region` with `painter`: a menu closing over the view draws only what it uncovered.
void PaintView(CView* view, QPainter& painter, QSize size, const QRegion& region)
{
    if (size.isEmpty() || region.isEmpty())
        return;
    // One picture serves the paints one after another: a new one for each
    // would take fresh memory for every uncovered piece of a window. A paint
    // within a paint takes its own.
    static gfx::RasterSurface kept(0, 0);
    static bool keptInUse = false;
    std::optional<gfx::RasterSurface> own;
    gfx::RasterSurface* picture = &kept;
    if (keptInUse)
        picture = &own.emplace(size.width(), size.height(), gfx::RGB(255, 255, 255));
    else
        kept.reset(size.width(), size.height(), gfx::RGB(255, 255, 255));
    const bool holdsKept = picture == &kept;
    keptInUse = true;
    const auto release = qScopeGuard([holdsKept] {
        if (holdsKept)
            keptInUse = false;
    });
    gfx::RasterSurface& surface = *picture;
    const std::optional<gfx::Region> clip = ClipOf(region, size);
    RenderView(*view, surface, clip ? &*clip : nullptr);
    const QImage image(reinterpret_cast<const uchar*>(surface.pixels().data()), size.width(), size.height(),
                       size.width() * 4, QImage::Format_RGB32);
    if (!clip) {
        painter.drawImage(0, 0, image);
    } else {
        for (const QRect& r : region.intersected(QRect(QPoint(0, 0), size)))
            painter.drawImage(r.topLeft(), image, r);
    }
    ViewPainter::DrawCaret(view, painter);
}

// F10 opens the menu bar of the view's top window at its first menu.
void OpenMenuBar(QWidget* w)
{
    auto* mw = qobject_cast<QMainWindow*>(w->window());
    QMenuBar* bar = mw ? qobject_cast<QMenuBar*>(mw->menuWidget()) : nullptr;
    if (!bar)
        return;
    for (QAction* a : bar->actions())
        if (a->isVisible() && a->isEnabled()) {
            bar->setActiveAction(a);
            return;
        }
}

// Forwards input to the view while this widget is the view's window. A
// destroyed view's widget is deleted at a later turn of the loop, and input on
// its way still comes to it (the release of the key whose command closed the
// view): it goes nowhere. Each call into the view may end it, so the view is
// looked up again before the next.
template <class Base>
class ViewInput : public Base {
public:
    ViewInput(QWidget* parent, CView* view) : Base(parent), view_(view, this)
    {
        this->setFocusPolicy(Qt::StrongFocus);
        this->setMouseTracking(true);
    }

protected:
    CView* View() const { return view_.get(); }

    void mousePressEvent(QMouseEvent* e) override
    {
        if (!View())
            return;
        this->setFocus(Qt::MouseFocusReason);
        const UINT flags = FlagsOf(e->buttons(), e->modifiers());
        CView* view = View();
        if (!view)
            return;
        if (e->button() == Qt::LeftButton)
            view->OnLButtonDown(flags, PointOf(e->position()));
        else if (e->button() == Qt::RightButton)
            view->OnRButtonDown(flags, PointOf(e->position()));
    }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        const UINT flags = FlagsOf(e->buttons(), e->modifiers());
        if (e->button() == Qt::LeftButton) {
            if (CView* view = View())
                view->OnLButtonUp(flags, PointOf(e->position()));
        } else if (e->button() == Qt::RightButton) {
            if (CView* view = View())
                view->OnRButtonUp(flags, PointOf(e->position()));
            if (CView* view = View())
                view->OnContextMenu(PointOf(e->globalPosition()));
        }
    }
    void mouseDoubleClickEvent(QMouseEvent* e) override
    {
        if (e->button() == Qt::LeftButton)
            if (CView* view = View())
                view->OnLButtonDblClk(FlagsOf(e->buttons(), e->modifiers()), PointOf(e->position()));
    }
    void mouseMoveEvent(QMouseEvent* e) override
    {
        if (CView* view = View())
            view->OnMouseMove(FlagsOf(e->buttons(), e->modifiers()), PointOf(e->position()));
    }
    void keyPressEvent(QKeyEvent* e) override
    {
        // Alt, F10 and keys held with Alt are the menu's keys, not the view's:
        // they open the menu bar and must not act on what the view shows.
        const Qt::KeyboardModifiers mods = e->modifiers();
        if (e->key() == Qt::Key_Alt || (mods & Qt::AltModifier && !(mods & Qt::ControlModifier))) {
            e->ignore();
            return;
        }
        if (!View())
            return;
        if (e->key() == Qt::Key_F10 && !(mods & (Qt::ControlModifier | Qt::ShiftModifier))) {
            OpenMenuBar(this);
            return;
        }
        const WORD vk = VirtualKeyOf(e->key());
        const UINT repeat = e->isAutoRepeat() ? 2 : 1;
        if (vk)
            if (CView* view = View())
                view->OnKeyDown(vk, repeat, 0);
        const QString text = e->text();
        if (!text.isEmpty() && text[0].unicode() >= 0x20) {
            const int b = ByteOf1252(text[0].unicode());
            if (b >= 0)
                if (CView* view = View())
                    view->OnChar(static_cast<UINT>(b), repeat, 0);
        }
    }
    // Tab is a key for the view, not a move to the next window.
    bool focusNextPrevChild(bool) override { return false; }

    void keyReleaseEvent(QKeyEvent* e) override
    {
        if (e->key() == Qt::Key_Alt || e->key() == Qt::Key_F10 || (e->modifiers() & Qt::AltModifier && !(e->modifiers() & Qt::ControlModifier))) {
            e->ignore();
            return;
        }
        if (const WORD vk = VirtualKeyOf(e->key()))
            if (CView* view = View())
                view->OnKeyUp(vk, 1, 0);
    }

private:
    WndRef<CView> view_;
};
}  // namespace

class ViewWidget : public ViewInput<QWidget> {
public:
    using ViewInput::ViewInput;

protected:
    void paintEvent(QPaintEvent* e) override
    {
        CView* view = View();
        if (!view)
            return;
        QPainter painter(this);
        PaintView(view, painter, size(), e->region());
    }
};

namespace {
class ScrollViewWidget : public ViewInput<QAbstractScrollArea> {
public:
    ScrollViewWidget(QWidget* parent, CView* view) : ViewInput(parent, view)
    {
        viewport()->setMouseTracking(true);
        // No frame: client points are the viewport's and the widget's alike.
        setFrameShape(QFrame::NoFrame);
        setProperty(kClientIsViewportProperty, true);
    }

protected:
    // The viewport's size: the client area without the scroll bars.
    void resizeEvent(QResizeEvent* e) override
    {
        if (CView* view = View())
            view->OnSize(0, e->size().width(), e->size().height());
    }
    void paintEvent(QPaintEvent* e) override
    {
        CView* view = View();
        if (!view)
            return;
        QPainter painter(viewport());
        PaintView(view, painter, viewport()->size(), e->region());
    }
    void scrollContentsBy(int, int) override { viewport()->update(); }
};
}  // namespace

void RenderView(CView& view, gfx::RasterSurface& surface, const gfx::Region* clip)
{
    gfx::RasterBackend backend(surface);
    gfx::DeviceContext dc(backend);
    view.OnPrepareDC(&dc, nullptr);
    // In device units, so the mapping the view chose (a scroll position) leaves it alone.
    if (clip)
        dc.SelectClipRgn(clip);
    view.OnDraw(&dc);
}

CView::CView() = default;

CView::~CView()
{
    if (g_capture == this)
        ReleaseCapture();
    if (m_pDocument)
        m_pDocument->RemoveView(this);
}

QWidget* CView::MakeWidget(QWidget* parent) { return new ViewWidget(parent, this); }

BOOL CView::CreateView(CFrameWnd* frame, CDocument* doc)
{
    m_pFrame = frame;
    QWidget* host = frame ? frame->ViewHost() : nullptr;
    QWidget* w = MakeWidget(host);
    Attach(w, true);
    if (frame)
        frame->AddView(this);
    if (doc)
        doc->AddView(this);
    return TRUE;
}

namespace {
// A print with neither a printer nor a file asks where to write it: a fixed
// name in the shared temporary folder could have been made beforehand by
// someone else, as a link to a file that the print would then overwrite.
// FALSE when the user cancels.
BOOL ChoosePrintFile(CPrintInfo& info, CWnd* parent)
{
    if (!info.m_strOutputPath.IsEmpty() || !info.m_strPrinterName.IsEmpty())
        return TRUE;
    CFileDialog dlg(FALSE, "pdf", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, "PDF-bestanden (*.pdf)|*.pdf||", parent);
    if (dlg.DoModal() != IDOK || dlg.GetPathName().IsEmpty())
        return FALSE;
    info.m_strOutputPath = dlg.GetPathName();
    return TRUE;
}
}  // namespace

BOOL CView::DoPreparePrinting(CPrintInfo* pInfo)
{
    if (!pInfo)
        return FALSE;
    // A preview, or pages added to a job already open, go nowhere of their own.
    if (pInfo->m_bDirect || pInfo->m_bPreview)
        return TRUE;
    if (!RunPrintDialog(*pInfo, this))
        return FALSE;
    return ChoosePrintFile(*pInfo, this);
}

void CView::PrintPages(CPrintInfo& info, CPrintJob& job)
{
    const gfx::Size page = job.PageSize();
    gfx::RasterSurface surface(page.cx, page.cy, gfx::RGB(255, 255, 255));
    gfx::RasterBackend backend(surface, kPrintDpi);
    gfx::DeviceContext dc(backend);
    dc.SetPrinting(true);
    OnBeginPrinting(&dc, &info);
    const UINT first = std::max(info.m_nFromPage, info.m_nMinPage);
    const UINT last = std::min(info.m_nToPage, info.m_nMaxPage);
    for (UINT copy = 0; copy < std::max(1u, info.m_nCopies); ++copy) {
        for (UINT n = first; n <= last && info.m_bContinuePrinting; ++n) {
            info.m_nCurPage = n;
            surface.fill(gfx::RGB(255, 255, 255));
            const int saved = dc.SaveDC();
            OnPrepareDC(&dc, &info);
            if (!info.m_bContinuePrinting) {
                dc.RestoreDC(saved);
                break;
            }
            info.m_rectDraw = {0, 0, page.cx, page.cy};
            dc.DPtoLP(&info.m_rectDraw);
            OnPrint(&dc, &info);
            dc.RestoreDC(saved);
            job.AddPage(surface);
        }
        info.m_bContinuePrinting = true;
    }
    OnEndPrinting(&dc, &info);
}

namespace {
// The job of a prepared print to its printer or file; one that did not print,
// or waits in the printer's queue, is told, as the caller has nothing to add.
BOOL PrintJobOf(CView& view, CPrintInfo& info)
{
    CPrintJob job(info);
    if (!job.IsOpen()) {
        AfxMessageBox(job.Error(), MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    view.PrintPages(info, job);
    return CloseAndTell(job) ? TRUE : FALSE;
}
}  // namespace

BOOL CView::DoPrint(CPrintInfo& info)
{
    if (!OnPreparePrinting(&info))
        return FALSE;
    // A direct print was asked nothing yet.
    if (!ChoosePrintFile(info, this))
        return FALSE;
    return PrintJobOf(*this, info);
}

BOOL CView::PrintPreviewed(const CPrintInfo& shown)
{
    CPrintInfo info = shown;
    info.m_bPreview = false;
    info.m_bDirect = false;
    if (!RunPrintDialog(info, this) || !ChoosePrintFile(info, this))
        return FALSE;
    return PrintJobOf(*this, info);
}

BOOL CView::DoPrintPreview(CPrintInfo& info)
{
    info.m_bPreview = true;
    if (!OnPreparePrinting(&info))
        return FALSE;
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setFullPage(true);
    PrintPreviewWindow dlg(printer, GetWidget());
    dlg.resize(760, 900);
    // Its Print prints what it shows as every print does: the print dialog,
    // then our own job, whose failure is told. The preview closes after a
    // print, and stays after a failure so that another printer can be chosen.
    // The view may go while its preview is open; nothing prints then.
    const WndRef<CView> self(this);
    const CPrintInfo shown = info;
    QObject::connect(&dlg.Print(), &QAction::triggered, &dlg, [self, shown, &dlg] {
        CView* view = self.get();
        if (view && view->PrintPreviewed(shown))
            dlg.accept();
    });
    if (DialogRunner* runner = DialogRunner::Active()) {
        CPrintJob job;
        PrintPages(info, job);
        ModalLoopScope modal;
        runner->RunPrintPreview(job.KeptPages(), [&dlg] {
            dlg.Print().trigger();
            return dlg.result() == QDialog::Accepted;
        });
        return TRUE;
    }
    QObject::connect(&dlg.Preview(), &QPrintPreviewWidget::paintRequested, [self, &info](QPrinter* target) {
        CView* view = self.get();
        if (!view)
            return;
        QPainter painter;
        if (!painter.begin(target))
            return;
        CPrintJob job(*target, painter);
        CPrintInfo again = info;
        view->PrintPages(again, job);
        painter.end();
    });
    ModalLoopScope modal;
    dlg.exec();
    return TRUE;
}

void CView::CreateSolidCaret(int width, int height)
{
    caretSize_ = {std::max(0, width), std::max(0, height)};
    caretShown_ = false;
}

void CView::SetCaretPos(gfx::Point point)
{
    caretPos_ = point;
    if (caretShown_)
        Invalidate(FALSE);
}

void CView::ShowCaret()
{
    caretShown_ = true;
    Invalidate(FALSE);
}

void CView::HideCaret()
{
    caretShown_ = false;
    Invalidate(FALSE);
}

void CView::DestroyCaret()
{
    caretSize_ = {};
    caretShown_ = false;
    Invalidate(FALSE);
}

void CView::SetCapture()
{
    if (g_capture && g_capture != this)
        ReleaseCapture();
    g_capture = this;
    WatchCapture(true);
    QWidget* w = MouseWidgetOf(this);
    // An open menu or list holds the pointer itself; a hidden widget cannot grab.
    if (!w || !w->isVisible() || QApplication::activePopupWidget())
        return;
    if (g_grabbed && g_grabbed != w)
        g_grabbed->releaseMouse();
    g_grabbed = w;
    w->grabMouse();
}

void CView::ReleaseCapture()
{
    if (g_grabbed && QWidget::mouseGrabber() == g_grabbed)
        g_grabbed->releaseMouse();
    g_grabbed = nullptr;
    g_capture = nullptr;
    WatchCapture(false);
}

CView* CView::GetCapture() { return g_capture; }

void CView::PaintNow()
{
    if (auto* s = qobject_cast<QAbstractScrollArea*>(GetWidget()))
        s->viewport()->repaint();
    else
        UpdateWindow();
}

BOOL CView::OnCmdMsg(UINT nID, int nCode, CCmdUI* pCmdUI)
{
    if (CWnd::OnCmdMsg(nID, nCode, pCmdUI))
        return TRUE;
    return m_pDocument ? m_pDocument->OnCmdMsg(nID, nCode, pCmdUI) : FALSE;
}

void CView::OnDestroy()
{
    if (g_capture == this)
        ReleaseCapture();
    if (m_pFrame)
        m_pFrame->RemoveView(this);
    if (m_pDocument)
        m_pDocument->RemoveView(this);
}

void CView::PostNcDestroy() { delete this; }

QWidget* MakeScrollViewWidget(QWidget* parent, CView* view) { return new ScrollViewWidget(parent, view); }

}  // namespace vesk
