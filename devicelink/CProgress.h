#pragma once
// An owner-painted progress bar: a bar in a colour of the caller's choice
// with a sunken frame and the percentage as text. It repaints only when the
// percentage changes. A dialog puts it on one of its controls
// (CDialog::SubclassDlgItem) and calls Init; the drawing itself goes through
// the suite's device context, so it can also be driven without a window.

#include <functional>

#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/Font.h"
#include "platform/gfx/GdiTypes.h"
#include "platform/ui/Wnd.h"

class CProgress : public vesk::CWnd {
public:
    // The dialog face colour (the bar is reset to it; the text stands on it).
    static vesk::gfx::COLORREF ButtonFace();
    static constexpr vesk::gfx::COLORREF kDefaultColour = 0x800000;  // dark blue

    CProgress() = default;
    ~CProgress() override = default;

    // Takes the client rectangle (of the window, when there is one) and
    // starts empty, then repaints all.
    void Init();
    void Control(int position, int range, unsigned long colour);
    void Reset();

    // Painting: the bar, then the text, into a fresh surface each time, so
    // there is no separate erase step to suppress.
    void OnPaint() override;
    void Paint(vesk::gfx::DeviceContext& dc);
    void ShowControl(vesk::gfx::DeviceContext* dc);
    void ShowText(vesk::gfx::DeviceContext* dc);

    // Without a window: the client rectangle, the font of the text (on a
    // window it is the window's), and how to
    // repaint (with a window the control invalidates and updates itself).
    void SetClientRect(const vesk::gfx::Rect& r) { client_ = r; }
    void SetTextFont(vesk::gfx::FontPtr font) { font_ = std::move(font); }
    void SetRepaint(std::function<void()> repaint) { repaint_ = std::move(repaint); }

    int percentage() const { return percentage_; }
    vesk::gfx::COLORREF barColour() const { return colour_; }
    const vesk::gfx::Rect& barRect() const { return bar_; }
    const vesk::gfx::Rect& textRect() const { return text_; }
    int repaints() const { return repaints_; }

private:
    void repaint();

    vesk::gfx::Rect client_;
    vesk::gfx::Rect bar_;
    vesk::gfx::Rect text_;
    vesk::gfx::COLORREF colour_ = 0;
    int percentage_ = 0;
    bool resetMode_ = false;
    vesk::gfx::FontPtr font_;
    std::function<void()> repaint_;
    int repaints_ = 0;
};
