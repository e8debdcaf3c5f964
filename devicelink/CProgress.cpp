/*
 * Draws a progress bar with its percentage as text. Init derives the bar and text rectangles from
 * the client rectangle, so without a window SetClientRect has to come before it, and Control after
 * it. Control moves the bar's right edge and calls repaint, which uses the supplied function if
 * there is one and otherwise updates the window, leading to OnPaint and Paint.
 */
#include "CProgress.h"

#include <cstdint>

#include "platform/base/CString.h"
#include "platform/gfx/Pen.h"
#include "platform/ui/PaintDC.h"
#include "platform/ui/SystemInfo.h"

using namespace vesk::gfx;

COLORREF CProgress::ButtonFace() { return vesk::GetSysColor(vesk::COLOR_BTNFACE); }

void CProgress::Init()
{
    if (IsWindow()) {
        int w = 0, h = 0;
        GetClientSize(w, h);
        client_ = {0, 0, w, h};
        SetOwnerDraw(true);
    }
    // Two pixels inside the client area on each side, which leaves room for the frame; left equals
    // right, so the bar starts with no width.
    bar_ = {client_.left + 2, client_.top + 2, client_.left + 2, client_.bottom - 2};
    text_ = client_;
    text_.right += 40;
    colour_ = kDefaultColour;
    percentage_ = 0;
    resetMode_ = false;
    repaint();
}

void CProgress::Control(int position, int range, unsigned long colour)
{
    colour_ = static_cast<COLORREF>(colour);
    // 64-bit, so that large positions do not overflow; a range of 0 or less
    // (the caller's mistake) shows full rather than dividing by zero.
    std::int64_t pct = range > 0 ? static_cast<std::int64_t>(position) * 100 / range : 100;
    // A negative position shows as full too, just like one past the range.
    if (pct > 100 || pct < 0)
        pct = 100;
    if (pct == percentage_)
        return;  // the new colour shows at the next paint
    percentage_ = static_cast<int>(pct);
    // The 4 is the inset of both sides: a client width of 104 at 50 percent gives a bar of 100 *
    // 50 / 100 = 50 pixels.
    bar_.right = bar_.left + (client_.Width() - 4) * percentage_ / 100;
    repaint();
}

void CProgress::Reset()
{
    // Zeroed first, or Control would return early when the bar already stood at 100. Control then
    // paints the full width in the face colour, which wipes the old bar.
    percentage_ = 0;
    resetMode_ = true;
    Control(100, 100, ButtonFace());
    percentage_ = 0;
    resetMode_ = false;
}

void CProgress::repaint()
{
    ++repaints_;
    if (repaint_) {
        repaint_();
    } else if (IsWindow()) {
        Invalidate(TRUE);
        // Paints now and not at some later message. Reset needs this, because it clears resetMode_
        // as soon as Control returns.
        UpdateWindow();
    }
}

void CProgress::OnPaint()
{
    vesk::CPaintDC dc(this);
    Paint(dc);
}

void CProgress::Paint(DeviceContext& dc)
{
    ShowControl(&dc);
    ShowText(&dc);
}

void CProgress::ShowControl(DeviceContext* dc)
{
    if (!dc)
        return;
    dc->FillSolidRect(bar_, colour_);
    const Rect& c = client_;
    {
        ScopedSelect<PenPtr> pen(*dc, CreatePen(PS_SOLID, 1, RGB(128, 128, 128)));
        dc->MoveTo(c.left, c.bottom - 2);
        dc->LineTo(c.left, c.top);
        dc->LineTo(c.right - 2, c.top);
    }
    {
        ScopedSelect<PenPtr> pen(*dc, CreatePen(PS_SOLID, 1, RGB(255, 255, 255)));
        dc->MoveTo(c.right - 1, c.top);
        dc->LineTo(c.right - 1, c.bottom - 1);
        dc->LineTo(c.left, c.bottom - 1);
    }
}

void CProgress::ShowText(DeviceContext* dc)
{
    if (!dc)
        return;
    // On a dialog the text takes the control's own font, as its neighbours do.
    FontPtr font = IsWindow() ? CreateFontIndirect(GetFont()) : font_;
    FontPtr previous;
    if (font)
        previous = dc->SelectObject(font);
    dc->SetTextColor(RGB(0, 0, 0));
    dc->SetBkColor(ButtonFace());
    dc->SetTextAlign(TA_RIGHT | TA_BOTTOM);
    // During a reset percentage_ is 100, so the 0 is written out here.
    vesk::CString text = resetMode_ ? vesk::CString::Format("     %i %%", 0)
                                    : vesk::CString::Format("%i %%", percentage_);
    dc->TextOut(text_.right, text_.bottom, text);
    // The caller's context gets its font back, but keeps the colours and alignment set above.
    if (previous)
        (void)dc->SelectObject(previous);
}
