#include "editor/shell/PlaceholderView.h"

#include "platform/gfx/DeviceContext.h"

void PlaceholderView::OnDraw(vesk::CDC* pDC)
{
    int w = 0, h = 0;
    GetClientSize(w, h);
    pDC->FillSolidRect({0, 0, w, h}, vesk::gfx::RGB(255, 255, 255));
}
