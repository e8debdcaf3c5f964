/*
 * Wraps a Qt widget as a control of the component library. Size, focus and enabling go straight to
 * the widget, while an event filter offers key presses and releases to the control's handlers
 * before the widget gets them. The filter reads the handlers at each event, so they can be set or
 * replaced at any time after construction.
 */
#include "platform/components/Control.h"

#include <QEvent>
#include <QKeyEvent>
#include <QWidget>

#include "platform/components/KeyTranslation.h"
#include "platform/ui/WidgetText.h"

#include "platform/ui/WinApp.h"

namespace vesk {

void EnsureComponentToolkit() { EnsureUiApplication(); }

// Hands the widget's key events to the control's handlers first.
class TKeyFilter : public QObject {
public:
    explicit TKeyFilter(TControl& control) : control_(control) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
            return QObject::eventFilter(watched, event);
        auto* key = static_cast<QKeyEvent*>(event);
        // True ends the event here; false lets it go on to the widget.
        return DispatchKeyEvent(*key, control_.OnKeyDown, control_.OnKeyUp, control_.OnKeyPress);
    }

private:
    TControl& control_;
};

TControl::TControl(QWidget* widget) : widget_(widget), keys_(std::make_unique<TKeyFilter>(*this))
{
    EnsureComponentToolkit();
    widget_->installEventFilter(keys_.get());
}

// A widget left to its parent outlives the control, so it must not keep a filter that refers to
// the control.
TControl::~TControl()
{
    // The widget goes with its parent when it has one; a parentless one goes here.
    if (widget_ && !widget_->parent())
        delete widget_;
    else if (widget_)
        widget_->removeEventFilter(keys_.get());
}

void TControl::SetVisible(bool visible)
{
    visible_ = visible;
    widget_->setVisible(visible);
}

// Read from the widget, unlike Visible, so it is also false while a parent widget is disabled.
bool TControl::Enabled() const { return widget_->isEnabled(); }
void TControl::SetEnabled(bool enabled) { widget_->setEnabled(enabled); }
void TControl::SetFocus() { widget_->setFocus(Qt::OtherFocusReason); }
bool TControl::Focused() const { return widget_->hasFocus(); }
void TControl::SetHint(const CString& hint) { widget_->setToolTip(ToQt(hint)); }
int TControl::Width() const { return widget_->width(); }
int TControl::Height() const { return widget_->height(); }
// Sets both the minimum and the maximum, so a layout can neither stretch nor shrink the widget in
// this direction.
void TControl::SetFixedWidth(int width) { widget_->setFixedWidth(width); }
void TControl::SetFixedHeight(int height) { widget_->setFixedHeight(height); }
void TControl::SetMinimumWidth(int width) { widget_->setMinimumWidth(width); }
void TControl::SetMinimumHeight(int height) { widget_->setMinimumHeight(height); }

}  // namespace vesk
