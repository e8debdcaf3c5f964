/*
 * Carries check and pushed states over to the Qt button behind the object. Without such a button
 * the setters do nothing and the getters answer unchecked or not pushed.
 */
#include "platform/ui/Button.h"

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

void CButton::SetCheck(int check)
{
    if (auto* b = as<QAbstractButton>(this)) {
        // Only a check box can show the third state; other buttons given BST_INDETERMINATE become
        // unchecked.
        if (auto* c = qobject_cast<QCheckBox*>(b); c && check == BST_INDETERMINATE) {
            c->setTristate(true);
            c->setCheckState(Qt::PartiallyChecked);
            return;
        }
        // Qt ignores setChecked on a button that is not checkable, so this comes first.
        b->setCheckable(true);
        b->setChecked(check == BST_CHECKED);
    }
}

int CButton::GetCheck() const
{
    // The partial state is tested first because Qt's isChecked is also true for it.
    if (auto* c = as<QCheckBox>(this))
        return c->checkState() == Qt::PartiallyChecked ? BST_INDETERMINATE
                                                      : (c->isChecked() ? BST_CHECKED : BST_UNCHECKED);
    auto* b = as<QAbstractButton>(this);
    return b && b->isChecked() ? BST_CHECKED : BST_UNCHECKED;
}

void CButton::SetState(BOOL pushed)
{
    if (auto* b = as<QAbstractButton>(this))
        b->setDown(pushed != 0);
}

BOOL CButton::GetState() const
{
    auto* b = as<QAbstractButton>(this);
    return b && b->isDown();
}

}  // namespace vesk
