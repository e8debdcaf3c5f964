#pragma once
// An owner-painted progress bar: a bar in a colour of the caller's choice
// with a sunken frame and the percentage as text. It repaints only when the
// percentage changes. Drawing goes through the suite's device context; the
// window that hosts the control hands it its client rectangle, its font and
// a way to repaint.

#include <functional>

#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/Font.h"
#include "platform/gfx/GdiTypes.h"

class CProgress {
public:
    // The dialog face colour the bar is reset to.
    static constexpr vesk::gfx::COLORREF kButtonFace = vesk::gfx::RGB(240, 240, 240);
    static constexpr vesk::gfx::COLORREF kDefaultColour = 0x800000;  // dark blue

    CProgress() = default;
    virtual ~CProgress() = default;

    // Takes the client rectangle and starts empty, then repaints all.
    void Init();
    void Control(int position, int range, unsigned long colour);
    void Reset();

    // Painting: the bar, then the text.
    void OnPaint(vesk::gfx::DeviceContext& dc);
    bool OnEraseBkgnd() { return true; }  // the paint covers everything
    void ShowControl(vesk::gfx::DeviceContext* dc);
    void ShowText(vesk::gfx::DeviceContext* dc);

    // What the hosting window supplies (client coordinates).
    void SetClientRect(const vesk::gfx::Rect& r) { client_ = r; }
    void SetFont(vesk::gfx::FontPtr font) { font_ = std::move(font); }
    // Invalidates with erase and paints at once; without one the control only
    // counts its repaints.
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
