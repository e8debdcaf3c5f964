/*
 * Keeps a list of panes, each a record with its own label in the main window's Qt status bar.
 * Create must succeed before SetIndicators can build the panes; later calls address a pane by its
 * index. The record holds the real text and state, and the label is only their picture, refreshed
 * by Show. Changes come either from direct calls or from command update handlers asked through
 * OnUpdateCmdUI.
 */
#include "platform/ui/StatusBar.h"

#include <QLabel>
#include <QMainWindow>
#include <QStatusBar>

#include "platform/ui/CommandUi.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/WidgetText.h"

namespace vesk {

QStatusBar* CStatusBar::Bar() const { return qobject_cast<QStatusBar*>(GetWidget()); }

// Needs a parent that is a CFrameWnd and whose widget is a QMainWindow; otherwise nothing is
// attached and FALSE comes back. The main window makes its status bar on the first request and
// owns it.
BOOL CStatusBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID)
{
    frame_ = dynamic_cast<CFrameWnd*>(pParentWnd);
    auto* mw = pParentWnd ? qobject_cast<QMainWindow*>(pParentWnd->GetWidget()) : nullptr;
    if (!frame_ || !mw)
        return FALSE;
    QStatusBar* bar = mw->statusBar();
    bar->setSizeGripEnabled(false);
    Attach(bar, false);
    SetDlgCtrlID(static_cast<int>(nID));
    barStyle_ = dwStyle;
    frame_->AddControlBar(this);
    if (!(dwStyle & WS_VISIBLE))
        bar->hide();
    return TRUE;
}

// Replaces all panes, so earlier texts, styles and widths are lost. A count of 0 just clears the
// bar, and ids may then be null.
BOOL CStatusBar::SetIndicators(const UINT* ids, int count)
{
    QStatusBar* bar = Bar();
    if (!bar || count < 0 || (count > 0 && !ids))
        return FALSE;
    // Deleting a label also takes it out of the bar's layout; the records that point to it go
    // right after.
    for (Pane& p : panes_)
        delete p.label;
    panes_.clear();
    for (int i = 0; i < count; ++i) {
        Pane p;
        p.id = ids[i];
        switch (p.id) {
        case ID_INDICATOR_CAPS: p.text = "CAP"; break;
        case ID_INDICATOR_NUM: p.text = "NUM"; break;
        case ID_INDICATOR_SCRL: p.text = "SCRL"; break;
        default: p.text = p.id == ID_SEPARATOR ? CString() : CommandPrompt(p.id); break;
        }
        p.label = new QLabel(ToQt(p.text), bar);
        p.label->setProperty("veskCtrlId", p.id);
        // Only a separator in first place becomes the stretching message pane. A separator further
        // on gets an ordinary sunken pane with empty text, which is 0 + 6 = 6 pixels wide at
        // least.
        if (i == 0 && p.id == ID_SEPARATOR) {
            p.style = SBPS_STRETCH | SBPS_NOBORDERS;
            bar->addWidget(p.label, 1);
        } else {
            p.label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
            // A pane is as wide as its first text, as the platform sizes it.
            p.width = p.label->fontMetrics().horizontalAdvance(ToQt(p.text)) + 6;
            p.label->setMinimumWidth(p.width);
            bar->addPermanentWidget(p.label);
        }
        panes_.push_back(p);
    }
    return TRUE;
}

UINT CStatusBar::GetItemID(int index) const
{
    return index >= 0 && index < GetCount() ? panes_[static_cast<size_t>(index)].id : 0;
}

// With the same id in several panes the first one wins; -1 means none has it.
int CStatusBar::CommandToIndex(UINT id) const
{
    for (int i = 0; i < GetCount(); ++i)
        if (panes_[static_cast<size_t>(i)].id == id)
            return i;
    return -1;
}

void CStatusBar::Show(Pane& pane, bool now)
{
    if (!pane.label)
        return;
    // A disabled pane shows no text.
    pane.label->setText(pane.enabled ? ToQt(pane.text) : QString());
    // Setting the text only schedules a paint. Repainting draws it before the call returns, so
    // progress texts appear even while long work keeps the event loop from running.
    if (now && pane.label->isVisible())
        pane.label->repaint();
}

BOOL CStatusBar::SetPaneText(int index, const CString& text, BOOL bUpdate)
{
    if (index < 0 || index >= GetCount())
        return FALSE;
    Pane& p = panes_[static_cast<size_t>(index)];
    // An unchanged text costs no redraw. For a disabled pane a new text is stored but stays unseen
    // until the pane is enabled.
    if (p.text == text)
        return TRUE;
    p.text = text;
    Show(p, bUpdate != 0);
    return TRUE;
}

CString CStatusBar::GetPaneText(int index) const
{
    return index >= 0 && index < GetCount() ? panes_[static_cast<size_t>(index)].text : CString();
}

BOOL CStatusBar::IsPaneEnabled(int index) const
{
    return index >= 0 && index < GetCount() && panes_[static_cast<size_t>(index)].enabled;
}

void CStatusBar::SetPaneInfo(int index, UINT id, UINT style, int width)
{
    if (index < 0 || index >= GetCount())
        return;
    Pane& p = panes_[static_cast<size_t>(index)];
    p.id = id;
    p.style = style;
    p.width = width;
    p.enabled = !(style & SBPS_DISABLED);
    // A stretching pane takes its size from the layout, so its label gets no minimum width; the
    // number is still stored for GetPaneInfo.
    if (p.label && !(style & SBPS_STRETCH))
        p.label->setMinimumWidth(width);
    Show(p, true);
}

void CStatusBar::GetPaneInfo(int index, UINT& id, UINT& style, int& width) const
{
    if (index < 0 || index >= GetCount()) {
        id = style = 0;
        width = 0;
        return;
    }
    const Pane& p = panes_[static_cast<size_t>(index)];
    id = p.id;
    style = p.style | (p.enabled ? 0 : SBPS_DISABLED);
    width = p.width;
}

// Asks the handlers for each pane that is not a separator, passing the pane's id and index. The
// second argument is not used.
void CStatusBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL)
{
    for (size_t i = 0; i < panes_.size(); ++i) {
        Pane& p = panes_[i];
        if (p.id == ID_SEPARATOR)
            continue;
        CCmdUI ui(p.id);
        ui.m_nIndex = static_cast<UINT>(i);
        ui.DoUpdate(pTarget, FALSE);
        // A pane nobody handles keeps its text and state, so what SetPaneText put there survives.
        if (!ui.m_bHandled)
            continue;
        bool changed = false;
        // Only what the handler really set is taken over, and the label is touched only when that
        // differs from the record.
        if (ui.m_bEnableChanged && p.enabled != ui.m_bEnabled) {
            p.enabled = ui.m_bEnabled;
            changed = true;
        }
        if (ui.m_text && *ui.m_text != p.text) {
            p.text = *ui.m_text;
            changed = true;
        }
        if (changed)
            Show(p, false);
    }
}

}  // namespace vesk
