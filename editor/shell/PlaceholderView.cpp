#include "editor/shell/PlaceholderView.h"

#include "platform/base/CString.h"
#include "platform/gfx/DeviceContext.h"

void PlaceholderView::OnDraw(vesk::CDC* pDC)
{
    int w = 0, h = 0;
    GetClientSize(w, h);
    pDC->FillSolidRect({0, 0, w, h}, vesk::gfx::RGB(255, 255, 255));
    // Says what the window is for, so that an empty page is not taken for a fault.
    vesk::gfx::Rect r{10, 10, w - 10, h - 10};
    pDC->SetBkMode(vesk::gfx::TRANSPARENT);
    pDC->SetTextColor(vesk::gfx::RGB(0, 0, 0));
    pDC->DrawText(vesk::CString::FromUtf8(
                      "Hier wordt de tekening van het gekozen vak bewerkt.\n\nHet tekenen in dit venster is in deze "
                      "versie nog niet beschikbaar; de inhoud van het vak is te bewerken met de opdrachten van het "
                      "menu Vak en met de rechter muisknop op het blad."),
                  &r, vesk::gfx::DT_CENTER | vesk::gfx::DT_WORDBREAK);
}
