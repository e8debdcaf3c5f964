/*
 * Carries a CCmdUI's answer over to a QAction and splits a command's string at its first line
 * break. Check state takes precedence over radio state, and text is touched only if the handler
 * set it.
 */
#include "platform/ui/CommandUi.h"

#include <QAction>
#include <QActionGroup>

#include "platform/base/StringTable.h"
#include "platform/ui/WidgetText.h"

namespace vesk {

void ApplyCommandState(QAction* a, const CCmdUI& ui)
{
    a->setEnabled(ui.m_bEnabled);
    if (ui.m_bCheckChanged) {
        a->setCheckable(true);
        a->setChecked(ui.m_nCheck != 0);
    } else if (ui.m_bRadioChanged) {
        // The menu draws an item of an exclusive group with a radio mark.
        if (!a->actionGroup())
            (new QActionGroup(a))->addAction(a);
        a->setCheckable(true);
        a->setChecked(ui.m_bRadio);
    }
    if (ui.m_text)
        a->setText(ToQt(*ui.m_text));
}

CString CommandPrompt(UINT id)
{
    CString s = LoadString(id);
    int nl = s.Find('\n');
    return nl < 0 ? s : s.Left(nl);
}

// Empty when the string has no line break; CommandPrompt returns the whole string then.
CString CommandTooltip(UINT id)
{
    CString s = LoadString(id);
    int nl = s.Find('\n');
    return nl < 0 ? CString() : s.Mid(nl + 1);
}

}  // namespace vesk
