#include "platform/ui/ProgressCtrl.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QSignalBlocker>

#include "platform/ui/ControlHelpers.h"
#include "platform/ui/WidgetText.h"

namespace vesk {

using namespace controls;

namespace {
// Whether moving the bar from one value to another changes what it shows: its
// percentage or the filled part's width in pixels.
bool showsDifferently(const QProgressBar* p, int from, int to)
{
    const long long span = static_cast<long long>(p->maximum()) - p->minimum();
    if (span <= 0)
        return from != to;
    const auto scaled = [&](int value, long long by) { return (value - p->minimum()) * by / span; };
    return scaled(from, 100) != scaled(to, 100) || scaled(from, p->width()) != scaled(to, p->width());
}

// The toolkit's bar repaints at once inside setValue, which on X waits for the
// server on every step of a send. Updates are held off for the call alone (the
// flag, not setUpdatesEnabled, which would ask for a paint each time), and a
// change that shows is drawn on the next paint like any other change.
void setValueLater(QProgressBar* p, int value)
{
    if (!p->updatesEnabled()) {
        p->setValue(value);
        return;
    }
    const bool shows = showsDifferently(p, p->value(), value);
    p->setAttribute(Qt::WA_UpdatesDisabled, true);
    p->setValue(value);
    p->setAttribute(Qt::WA_UpdatesDisabled, false);
    if (shows)
        p->update();
}
}  // namespace

void CProgressCtrl::SetRange32(int lower, int upper)
{
    auto* p = as<QProgressBar>(this);
    if (!p || (p->minimum() == lower && p->maximum() == std::max(lower, upper)))
        return;
    // A position outside the new range resets the toolkit's bar, which then
    // repaints at once: held off as for a new position.
    if (!p->updatesEnabled()) {
        p->setRange(lower, std::max(lower, upper));
        return;
    }
    p->setAttribute(Qt::WA_UpdatesDisabled, true);
    p->setRange(lower, std::max(lower, upper));
    p->setAttribute(Qt::WA_UpdatesDisabled, false);
    p->update();
}

int CProgressCtrl::SetPos(int pos)
{
    auto* p = as<QProgressBar>(this);
    if (!p)
        return 0;
    int previous = p->value();
    setValueLater(p, std::clamp(pos, p->minimum(), p->maximum()));
    return previous;
}

int CProgressCtrl::GetPos() const
{
    auto* p = as<QProgressBar>(this);
    return p ? p->value() : 0;
}

int CProgressCtrl::OffsetPos(int delta) { return SetPos(GetPos() + delta); }

int CProgressCtrl::SetStep(int step)
{
    auto* p = as<QProgressBar>(this);
    if (!p)
        return 0;
    int previous = p->property(kStepProperty).isValid() ? p->property(kStepProperty).toInt() : 10;
    p->setProperty(kStepProperty, step);
    return previous;
}

int CProgressCtrl::StepIt()
{
    auto* p = as<QProgressBar>(this);
    if (!p)
        return 0;
    int step = p->property(kStepProperty).isValid() ? p->property(kStepProperty).toInt() : 10;
    int previous = p->value();
    int next = previous + step;
    // The bar wraps to its start when it passes its end.
    if (next > p->maximum())
        next = p->minimum() + (next - p->maximum());
    setValueLater(p, next);
    return previous;
}

}  // namespace vesk
