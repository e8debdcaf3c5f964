#pragma once
// TControl: what every control of the component library's forms shares:
// visibility, enabling, focus, hint and size. A control owns a toolkit widget
// that lives as long as the control; the widget is parented by the container
// the control is added to.

#include <functional>
#include <memory>

#include "platform/base/CString.h"

class QWidget;

namespace vesk {

// Shift state of a key event, as the component library passes it.
enum TShiftFlag : unsigned { ssShift = 1, ssAlt = 2, ssCtrl = 4 };
using TShiftState = unsigned;

// Key handlers answer true when they used the key (it goes no further).
using TKeyEvent = std::function<bool(unsigned short key, TShiftState shift)>;
using TKeyPressEvent = std::function<bool(char key)>;
using TNotifyEvent = std::function<void()>;

// Starts the toolkit when no program did (a library used by a plain program).
void EnsureComponentToolkit();

class TControl {
public:
    virtual ~TControl();
    TControl(const TControl&) = delete;
    TControl& operator=(const TControl&) = delete;

    bool Visible() const { return visible_; }
    void SetVisible(bool visible);
    bool Enabled() const;
    void SetEnabled(bool enabled);
    void SetFocus();
    bool Focused() const;
    void SetHint(const CString& hint);
    int Width() const;
    int Height() const;
    void SetFixedWidth(int width);
    void SetFixedHeight(int height);
    void SetMinimumWidth(int width);
    void SetMinimumHeight(int height);

    // Key events before the control handles them itself.
    TKeyEvent OnKeyDown;
    TKeyEvent OnKeyUp;
    TKeyPressEvent OnKeyPress;

    QWidget* Widget() const { return widget_; }

protected:
    explicit TControl(QWidget* widget);

private:
    QWidget* widget_;
    // Kept apart from the widget's own state, which says hidden for every
    // control of a form that is not shown.
    bool visible_ = true;
    std::unique_ptr<class TKeyFilter> keys_;
};

}  // namespace vesk
