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
// The toolkit's bar repaints at once inside setValue, which on X waits for the
// server on every step of a send; the new value is drawn on the next paint
// instead, like any other change.
void setValueLater(QProgressBar* p, int value)
{
    const bool enabled = p->updatesEnabled();
    p->setUpdatesEnabled(false);
    p->setValue(value);
    p->setUpdatesEnabled(enabled);
    if (enabled)
        p->update();
}
}  // namespace

void CProgressCtrl::SetRange32(int lower, int upper)
{
    if (auto* p = as<QProgressBar>(this))
        p->setRange(lower, std::max(lower, upper));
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
