/*
 * Keeps a toolbar as a list of slots (button, gap or embedded control) and turns that list into Qt
 * actions and widgets. Methods that change slots or images store the change in slots_, strip_ and
 * the button size, then call Rebuild, which recreates each action from that state. Rebuild does
 * nothing without a bar, and Create does not call it, so Create comes before the calls that fill
 * the bar. Clicks go to the frame as command ids, and OnUpdateCmdUI carries the state of the
 * commands back to buttons and controls.
 */
#include "platform/ui/ToolBar.h"

#include <QAbstractButton>
#include <QAction>
#include <QHBoxLayout>
#include <QImage>
#include <QMainWindow>
#include <QPixmap>
#include <QToolBar>

#include "platform/ui/CommandUi.h"
#include "platform/ui/DialogBuilder.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/WidgetText.h"

namespace vesk {

QToolBar* CToolBar::Bar() const { return qobject_cast<QToolBar*>(GetWidget()); }

BOOL CToolBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID)
{
    frame_ = dynamic_cast<CFrameWnd*>(pParentWnd);
    auto* mw = pParentWnd ? qobject_cast<QMainWindow*>(pParentWnd->GetWidget()) : nullptr;
    if (!frame_ || !mw)
        return FALSE;
    auto* bar = new QToolBar(mw);
    bar->setMovable(false);
    bar->setIconSize(QSize(buttonWidth_, buttonHeight_));
    // Bottom wins over the other bits, left counts only without top, and everything else docks at
    // the top.
    Qt::ToolBarArea area = Qt::TopToolBarArea;
    if (dwStyle & CBRS_ALIGN_BOTTOM)
        area = Qt::BottomToolBarArea;
    else if ((dwStyle & CBRS_ALIGN_LEFT) && !(dwStyle & CBRS_ALIGN_TOP))
        area = Qt::LeftToolBarArea;
    mw->addToolBar(area, bar);
    // Every bar on its own line, as bars docked one under the other.
    mw->addToolBarBreak(area);
    Attach(bar, false);
    SetDlgCtrlID(static_cast<int>(nID));
    barStyle_ = dwStyle;
    frame_->AddControlBar(this);
    if (!(dwStyle & WS_VISIBLE))
        bar->hide();
    return TRUE;
}

BOOL CToolBar::LoadToolBar(UINT nIDResource)
{
    const ToolBarResource* res = FindToolBarResource(nIDResource);
    if (!res)
        return FALSE;
    // Size and strip are set before SetButtons, because its Rebuild cuts the icons from them.
    buttonWidth_ = res->buttonWidth;
    buttonHeight_ = res->buttonHeight;
    if (res->drawBitmap)
        strip_ = res->drawBitmap();
    return SetButtons(res->buttons.data(), static_cast<int>(res->buttons.size()));
}

void CToolBar::SetBitmap(const RasterImage& strip, int buttonWidth, int buttonHeight)
{
    strip_ = strip;
    buttonWidth_ = buttonWidth;
    buttonHeight_ = buttonHeight;
    Rebuild();
}

BOOL CToolBar::SetButtons(const UINT* ids, int count)
{
    if (count < 0 || (count > 0 && !ids))
        return FALSE;
    // The slots hold plain pointers to their controls, so the controls must be deleted before the
    // list is cleared. A new button list therefore ends the controls placed earlier, and the
    // caller has to create them again.
    for (Slot& s : slots_)
        delete s.control;
    slots_.clear();
    int image = 0;
    for (int i = 0; i < count; ++i) {
        Slot s;
        s.id = ids[i];
        if (s.id == ID_SEPARATOR) {
            s.style = TBBS_SEPARATOR;
            s.width = 8;
        } else {
            // Separators take no picture: ids {100, 0, 101} give images 0, -1 and 1.
            s.image = image++;
        }
        slots_.push_back(s);
    }
    Rebuild();
    return TRUE;
}

// New actions start enabled and unchecked, and get their real state at the next OnUpdateCmdUI.
void CToolBar::Rebuild()
{
    QToolBar* bar = Bar();
    if (!bar)
        return;
    for (Slot& s : slots_)
        if (s.control)
            s.control->setParent(nullptr);  // keep the controls across the rebuild
    bar->clear();
    bar->setIconSize(QSize(buttonWidth_, buttonHeight_));
    QImage strip;
    // QImage reads the pixels without checking their length, so a strip with too few is left out
    // and the buttons get no icons. The copy frees the image from the memory of strip_.
    if (strip_.width > 0 && strip_.height > 0 && strip_.pixels.size() >= static_cast<size_t>(strip_.width) * static_cast<size_t>(strip_.height))
        strip = QImage(reinterpret_cast<const uchar*>(strip_.pixels.data()), strip_.width, strip_.height, strip_.width * 4,
                       QImage::Format_ARGB32)
                    .copy();
    for (Slot& s : slots_) {
        if (s.style & TBBS_SEPARATOR) {
            if (s.control) {
                // The bar owns the holder, not the control, which outlives rebuilds.
                auto* holder = new QWidget(bar);
                auto* layout = new QHBoxLayout(holder);
                layout->setContentsMargins(0, 0, 0, 0);
                s.control->setParent(holder);
                layout->addWidget(s.control);
                // With no width set the holder takes the control's natural size, whereas an empty
                // gap shrinks to 0.
                if (s.width > 0)
                    holder->setFixedWidth(s.width);
                // setParent hides a widget, so the control must be shown again after each move.
                s.control->show();
                s.action = bar->addWidget(holder);
            } else {
                auto* gap = new QWidget(bar);
                gap->setFixedWidth(std::max(0, s.width));
                s.action = bar->addWidget(gap);
            }
            continue;
        }
        s.action = bar->addAction(QString());
        s.action->setProperty("veskCmd", s.id);
        // Picture 2 at width 16 spans pixels 32 to 48; a strip only 40 wide does not hold all of
        // it, and the button stays without an icon.
        const int left = s.image * buttonWidth_;
        if (!strip.isNull() && s.image >= 0 && left + buttonWidth_ <= strip.width())
            s.action->setIcon(QIcon(QPixmap::fromImage(strip.copy(left, 0, buttonWidth_, std::min(buttonHeight_, strip.height())))));
        const CString tip = CommandTooltip(s.id);
        s.action->setToolTip(ToQt(tip.IsEmpty() ? CommandPrompt(s.id) : tip));
        s.action->setStatusTip(ToQt(CommandPrompt(s.id)));
        s.action->setText(ToQt(tip));
        // The handler keeps the id by value, since a reference to the slot would dangle once
        // slots_ is refilled.
        const UINT id = s.id;
        QObject::connect(s.action, &QAction::triggered, LifetimeContext(), [this, id] {
            if (frame_)
                frame_->ExecuteCommand(id);
        });
    }
}

// An index out of range gives 0, the same value as ID_SEPARATOR.
UINT CToolBar::GetItemID(int index) const
{
    return index >= 0 && index < GetCount() ? slots_[static_cast<size_t>(index)].id : 0;
}

// The first match wins, so ID_SEPARATOR finds the first slot with that id; -1 means none.
int CToolBar::CommandToIndex(UINT id) const
{
    for (int i = 0; i < GetCount(); ++i)
        if (slots_[static_cast<size_t>(i)].id == id)
            return i;
    return -1;
}

// The style decides whether widthOrImage is stored as width or as image; the other value stays as
// it was.
void CToolBar::SetButtonInfo(int index, UINT id, UINT style, int widthOrImage)
{
    if (index < 0 || index >= GetCount())
        return;
    Slot& s = slots_[static_cast<size_t>(index)];
    s.id = id;
    s.style = style;
    if (style & TBBS_SEPARATOR) {
        s.width = widthOrImage;
        // A control in the slot takes the slot's width.
        if (s.control && s.width > 0)
            s.control->setFixedWidth(s.width);
    } else {
        s.image = widthOrImage;
    }
    Rebuild();
}

void CToolBar::GetButtonInfo(int index, UINT& id, UINT& style, int& widthOrImage) const
{
    if (index < 0 || index >= GetCount()) {
        id = style = 0;
        widthOrImage = 0;
        return;
    }
    const Slot& s = slots_[static_cast<size_t>(index)];
    id = s.id;
    style = s.style;
    widthOrImage = (s.style & TBBS_SEPARATOR) ? s.width : s.image;
}

void CToolBar::GetItemRect(int index, gfx::Rect* rect) const
{
    if (!rect)
        return;
    *rect = {};
    QToolBar* bar = Bar();
    if (!bar || index < 0 || index >= GetCount())
        return;
    const Slot& s = slots_[static_cast<size_t>(index)];
    if (QWidget* w = s.action ? bar->widgetForAction(s.action) : nullptr) {
        // Right and bottom lie one past the last pixel: left 10 and width 16 give 26, where
        // QRect::right() would give 25.
        const QRect r = w->geometry();
        *rect = {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
    }
}

CWnd* CToolBar::CreateSlotControl(int index, ControlKind kind, UINT id, const CString& text, DWORD style)
{
    QToolBar* bar = Bar();
    if (!bar || index < 0 || index >= GetCount())
        return nullptr;
    Slot& s = slots_[static_cast<size_t>(index)];
    if (!(s.style & TBBS_SEPARATOR))
        return nullptr;  // controls live in separator slots only
    DialogControl c;
    c.id = static_cast<int>(id);
    c.kind = kind;
    c.text = text.ToUtf8();
    c.style = style;
    // The bar is the parent only until Rebuild moves the control into its holder.
    QWidget* w = CreateControlWidget(c, bar, 0);
    w->setFont(bar->font());
    if (s.width > 0)
        w->setFixedWidth(s.width);
    delete s.control;
    s.control = w;
    // The slot takes the control's id, by which CommandToIndex finds it and OnUpdateCmdUI updates
    // it.
    s.id = id;
    ConnectControlNotifications(w, this);
    Rebuild();
    return CWnd::FromHandle(w);
}

// isHidden tells whether the bar itself was hidden, so a shown bar in a hidden frame still counts
// as visible.
BOOL CToolBar::IsVisible() const { return GetWidget() && !GetWidget()->isHidden(); }

BOOL CToolBar::OnControlNotify(int id, int code)
{
    if (CWnd::OnControlNotify(id, code))
        return TRUE;
    // The bar's controls talk to the frame, as if they were its own.
    return frame_ ? frame_->OnControlNotify(id, code) : FALSE;
}

void CToolBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler)
{
    for (Slot& s : slots_) {
        if (s.control) {
            CCmdUI ui(s.id);
            // FALSE here and the skip below leave a control alone when no handler answers for its
            // id; buttons follow bDisableIfNoHndler instead.
            ui.DoUpdate(pTarget, FALSE);
            if (!ui.m_bHandled)
                continue;
            if (ui.m_bEnableChanged)
                s.control->setEnabled(ui.m_bEnabled);
            if (auto* b = qobject_cast<QAbstractButton*>(s.control); b && ui.m_bCheckChanged) {
                // setChecked has no effect on a button that is not checkable, so this comes first.
                b->setCheckable(true);
                b->setChecked(ui.m_nCheck != 0);
            }
            if (ui.m_text)
                SetWidgetText(s.control, *ui.m_text);
        } else if (s.action && !(s.style & TBBS_SEPARATOR)) {
            CCmdUI ui(s.id);
            ui.DoUpdate(pTarget, bDisableIfNoHndler);
            ApplyCommandState(s.action, ui);
        }
    }
}

}  // namespace vesk
