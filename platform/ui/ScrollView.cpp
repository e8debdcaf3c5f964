/*
 * Scrolls a view by moving the origin of its drawing. The Qt scroll bars themselves hold the
 * position, and no copy is kept here. SetScrollSizes and OnSize both end in updateBars, which sets
 * the ranges from the total size and the client area; OnPrepareDC then reads the bars back.
 * Without a scroll area widget the sizes are remembered, the position reads as zero and scrolling
 * does nothing.
 */
#include "platform/ui/ScrollView.h"

#include <QAbstractScrollArea>
#include <QScrollBar>

#include "platform/gfx/DeviceContext.h"
#include "platform/ui/ViewWidgets.h"

namespace vesk {

QWidget* CScrollView::MakeWidget(QWidget* parent) { return MakeScrollViewWidget(parent, this); }

void CScrollView::SetScrollSizes(int nMapMode, gfx::Size sizeTotal, gfx::Size sizePage, gfx::Size sizeLine)
{
    mapMode_ = nMapMode;
    total_ = sizeTotal;
    // Default steps: a tenth of the total per page, a tenth of the page per line.
    page_ = sizePage.cx > 0 ? sizePage : gfx::Size{std::max(1, sizeTotal.cx / 10), std::max(1, sizeTotal.cy / 10)};
    // cx alone tells whether a step was passed. A total width of 1000 gives a page of 100 and a
    // line of 10; the floor of 1 keeps small totals scrollable.
    line_ = sizeLine.cx > 0 ? sizeLine : gfx::Size{std::max(1, page_.cx / 10), std::max(1, page_.cy / 10)};
    updateBars();
}

void CScrollView::OnSize(UINT nType, int cx, int cy)
{
    CView::OnSize(nType, cx, cy);
    updateBars();
}

void CScrollView::updateBars()
{
    auto* area = qobject_cast<QAbstractScrollArea*>(GetWidget());
    if (!area)
        return;
    const QSize client = area->viewport()->size();
    const gfx::Size sizeTotal = total_;
    // The range ends where the far edge meets the window: total 1000 in a client of 300 gives 0 to
    // 700, and a larger client gives 0 to 0.
    area->horizontalScrollBar()->setRange(0, std::max(0, sizeTotal.cx - client.width()));
    area->verticalScrollBar()->setRange(0, std::max(0, sizeTotal.cy - client.height()));
    area->horizontalScrollBar()->setPageStep(page_.cx);
    area->verticalScrollBar()->setPageStep(page_.cy);
    area->horizontalScrollBar()->setSingleStep(line_.cx);
    area->verticalScrollBar()->setSingleStep(line_.cy);
}

gfx::Point CScrollView::GetScrollPosition() const
{
    auto* area = qobject_cast<QAbstractScrollArea*>(GetWidget());
    if (!area)
        return {};
    return {area->horizontalScrollBar()->value(), area->verticalScrollBar()->value()};
}

void CScrollView::ScrollToPosition(gfx::Point pt)
{
    if (auto* area = qobject_cast<QAbstractScrollArea*>(GetWidget())) {
        area->horizontalScrollBar()->setValue(pt.x);
        area->verticalScrollBar()->setValue(pt.y);
    }
}

BOOL CScrollView::OnScrollBy(gfx::Size sizeScroll, BOOL bDoScroll)
{
    auto* area = qobject_cast<QAbstractScrollArea*>(GetWidget());
    if (!area)
        return FALSE;
    QScrollBar* h = area->horizontalScrollBar();
    QScrollBar* v = area->verticalScrollBar();
    // Clamped first, so a move at the end reports FALSE: 690 plus 50 with maximum 700 goes to 700,
    // and the next one nowhere. With bDoScroll FALSE this only tests.
    const int nx = std::clamp(h->value() + sizeScroll.cx, h->minimum(), h->maximum());
    const int ny = std::clamp(v->value() + sizeScroll.cy, v->minimum(), v->maximum());
    if (nx == h->value() && ny == v->value())
        return FALSE;
    if (bDoScroll) {
        h->setValue(nx);
        v->setValue(ny);
    }
    return TRUE;
}

void CScrollView::OnPrepareDC(CDC* pDC, CPrintInfo* pInfo)
{
    if (!pDC)
        return;
    pDC->SetMapMode(mapMode_);
    // The scroll position moves the picture, not the logical space.
    if (!pInfo) {
        // At position 120 the origin is -120, which brings the content at 120 to the window's
        // edge. With pInfo given the origin is left alone.
        const gfx::Point pos = GetScrollPosition();
        pDC->SetViewportOrg(-pos.x, -pos.y);
    }
}

}  // namespace vesk
