#pragma once
// A view larger than its window, scrolled in device units.

#include "platform/ui/View.h"

namespace vesk {

class CScrollView : public CView {
public:
    // sizeTotal, page and line steps in logical units of the mapping mode (device units for MM_TEXT).
    void SetScrollSizes(int nMapMode, gfx::Size sizeTotal, gfx::Size sizePage = {}, gfx::Size sizeLine = {});
    gfx::Size GetTotalSize() const { return total_; }
    gfx::Point GetScrollPosition() const;
    void ScrollToPosition(gfx::Point pt);
    // Scrolls by a device-unit amount; FALSE when nothing moved.
    virtual BOOL OnScrollBy(gfx::Size sizeScroll, BOOL bDoScroll = TRUE);
    void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo = nullptr) override;
    // The scroll ranges follow the client area.
    void OnSize(UINT nType, int cx, int cy) override;
    // The page and line steps in device units.
    gfx::Size GetPageStep() const { return page_; }
    gfx::Size GetLineStep() const { return line_; }

protected:
    QWidget* MakeWidget(QWidget* parent) override;

private:
    void updateBars();
    int mapMode_ = 1;
    gfx::Size total_, page_, line_;
};

}  // namespace vesk
