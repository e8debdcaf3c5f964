#include "platform/ui/Edit.h"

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

void CEdit::SetReadOnly(BOOL readOnly)
{
    if (auto* e = as<QLineEdit>(this))
        e->setReadOnly(readOnly != 0);
    else if (auto* p = as<QPlainTextEdit>(this))
        p->setReadOnly(readOnly != 0);
}

BOOL CEdit::IsReadOnly() const
{
    if (auto* e = as<QLineEdit>(this))
        return e->isReadOnly();
    if (auto* p = as<QPlainTextEdit>(this))
        return p->isReadOnly();
    return FALSE;
}

void CEdit::SetSel(int start, int end)
{
    if (auto* e = as<QLineEdit>(this)) {
        int len = static_cast<int>(e->text().size());
        if (start == -1) {
            e->deselect();
            return;
        }
        if (end < 0 || end > len)
            end = len;
        start = std::clamp(start, 0, len);
        e->setSelection(start, end - start);
    }
}

void CEdit::LimitText(int maxChars)
{
    if (auto* e = as<QLineEdit>(this))
        e->setMaxLength(maxChars > 0 ? maxChars : 32767);
}

void CEdit::ReplaceSel(const CString& text)
{
    if (auto* e = as<QLineEdit>(this))
        e->insert(ToQt(text));
    else if (auto* p = as<QPlainTextEdit>(this))
        p->insertPlainText(ToQt(text));
}

}  // namespace vesk
