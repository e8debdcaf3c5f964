#pragma once
// The start-up picture: a frameless window centred over the main frame that
// goes away after five seconds (timer 2) or at the first key or mouse-button
// press anywhere in the program. At most one exists; it deletes itself.

#include <memory>

#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/RasterSurface.h"
#include "platform/ui/Wnd.h"

class CSplashWnd : public vesk::CWnd {
public:
    static void Enable(bool enable) { enabled_ = enable; }
    static bool IsEnabled() { return enabled_; }
    // Makes the splash window when enabled and none exists.
    static void Show(vesk::CWnd* parent);
    // Hides the splash window on keyboard and mouse-button input; the message
    // still goes on to its own handling.
    static void FilterInput(const vesk::MSG* msg);
    static CSplashWnd* Current() { return current_; }

    void Hide();

    void OnPaint() override;
    void OnTimer(vesk::UINT_PTR id) override;
    void PostNcDestroy() override;

private:
    CSplashWnd();
    ~CSplashWnd() override;
    bool Create(vesk::CWnd* parent);

    std::unique_ptr<vesk::gfx::RasterSurface> bitmap_;
    std::unique_ptr<vesk::gfx::RasterBackend> memoryBackend_;
    std::unique_ptr<vesk::gfx::DeviceContext> memoryDc_;

    static inline bool enabled_ = false;
    static inline CSplashWnd* current_ = nullptr;
};
