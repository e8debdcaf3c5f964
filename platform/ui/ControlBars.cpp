/*
 * Builds a frame's toolbar and status bar on Qt widgets and keeps their state in step with the
 * frame's command handlers. The toolbar's slots and the status bar's panes are the lasting record;
 * Rebuild() recreates the toolbar's actions from the slots, and Show() copies a pane into its
 * label. A triggered button runs its command through the frame, while OnUpdateCmdUI goes the other
 * way and pulls enabled, checked and text state from the update handlers. Create() must succeed
 * before widgets can appear, as it attaches the Qt bar and registers with the frame.
 */
#include "platform/ui/ControlBars.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QMainWindow>
#include <QPixmap>
#include <QStatusBar>
#include <QToolBar>

#include "platform/base/StringTable.h"
#include "platform/ui/DialogBuilder.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/WidgetText.h"

namespace vesk {

namespace {
// The parts of a command's string: "prompt\ntooltip".
CString PromptOf(UINT id)
{
    CString s = LoadString(id);
    int nl = s.Find('\n');
    return nl < 0 ? s : s.Left(nl);
}

// Empty when the string has no line break, which makes Rebuild() fall back to the prompt for the
// tooltip.
CString TooltipOf(UINT id)
{
    CString s = LoadString(id);
    int nl = s.Find('\n');
    return nl < 0 ? CString() : s.Mid(nl + 1);
}

// Setting the checked state emits toggled, not triggered, so showing a state does not run the
// command that Rebuild() connects to triggered. A check answer takes precedence over a radio
// answer.
void ApplyUpdate(QAction* a, const CCmdUI& ui)
{
    a->setEnabled(ui.m_bEnabled);
    if (ui.m_bCheckChanged) {
        a->setCheckable(true);
        a->setChecked(ui.m_nCheck != 0);
    } else if (ui.m_bRadioChanged) {
        a->setCheckable(true);
        a->setChecked(ui.m_bRadio);
    }
    if (ui.m_text)
        a->setText(ToQt(*ui.m_text));
}

// Null for a null parent or one that is not a frame; both Create() methods then fail.
CFrameWnd* FrameOf(CWnd* parent) { return dynamic_cast<CFrameWnd*>(parent); }
}  // namespace

CControlBar::~CControlBar()
{
    if (frame_)
        frame_->RemoveControlBar(this);
}

// --- CToolBar

QToolBar* CToolBar::Bar() const { return qobject_cast<QToolBar*>(GetWidget()); }

BOOL CToolBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID)
{
    frame_ = FrameOf(pParentWnd);
    auto* mw = pParentWnd ? qobject_cast<QMainWindow*>(pParentWnd->GetWidget()) : nullptr;
    if (!frame_ || !mw)
        return FALSE;
    auto* bar = new QToolBar(mw);
    bar->setMovable(false);
    bar->setIconSize(QSize(buttonWidth_, buttonHeight_));
    // Bottom wins over the other sides, and left counts only without top: 0x3000, left and top
    // together, docks at the top. Any other combination goes to the top as well.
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
    // Paired with RemoveControlBar() in the destructor, so the frame does not keep a pointer to a
    // dead bar.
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
    // Button size and strip are stored before SetButtons(), because its Rebuild() cuts the icons
    // with them.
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

// Replaces the whole set of slots, including any controls placed in them. A rejected call leaves
// the existing slots as they were.
BOOL CToolBar::SetButtons(const UINT* ids, int count)
{
    if (count < 0 || (count > 0 && !ids))
        return FALSE;
    for (Slot& s : slots_)
        delete s.control;
    slots_.clear();
    // Counts real buttons only, since the strip has no picture for a separator: for a button, a
    // separator and a button the images are 0, none and 1.
    int image = 0;
    for (int i = 0; i < count; ++i) {
        Slot s;
        s.id = ids[i];
        if (s.id == ID_SEPARATOR) {
            s.style = TBBS_SEPARATOR;
            s.width = 8;
        } else {
            s.image = image++;
        }
        slots_.push_back(s);
    }
    Rebuild();
    return TRUE;
}

// Recreates the bar's actions and holders from slots_, so s.action pointers taken before the call
// must not be used after it. Without a Qt bar it does nothing and the slots simply keep their
// data.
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
    // Stays null unless the buffer holds at least width times height pixels; a shorter one would
    // be read past its end. Pixels take 4 bytes, so a strip 64 wide has rows of 256 bytes. The
    // QImage constructor only borrows the buffer, and copy() gives the image its own.
    QImage strip;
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
                if (s.width > 0)
                    holder->setFixedWidth(s.width);
                // Changing a widget's parent hides it, so a control kept across the rebuild has to
                // be shown again.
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
        // Image 3 at a button width of 16 starts at 48 and needs a strip at least 64 wide; a
        // button whose picture would run past the strip gets no icon.
        const int left = s.image * buttonWidth_;
        if (!strip.isNull() && s.image >= 0 && left + buttonWidth_ <= strip.width())
            s.action->setIcon(QIcon(QPixmap::fromImage(strip.copy(left, 0, buttonWidth_, std::min(buttonHeight_, strip.height())))));
        const CString tip = TooltipOf(s.id);
        s.action->setToolTip(ToQt(tip.IsEmpty() ? PromptOf(s.id) : tip));
        s.action->setStatusTip(ToQt(PromptOf(s.id)));
        s.action->setText(ToQt(tip));
        // Copied by value because s refers into slots_, whose elements may be replaced before the
        // button is pressed.
        const UINT id = s.id;
        QObject::connect(s.action, &QAction::triggered, LifetimeContext(), [this, id] {
            if (frame_)
                frame_->ExecuteCommand(id);
        });
    }
}

// Returns 0 for a bad index. A slot with a control gives the control's id, not ID_SEPARATOR, since
// CreateSlotControl() overwrites it.
UINT CToolBar::GetItemID(int index) const
{
    return index >= 0 && index < GetCount() ? slots_[static_cast<size_t>(index)].id : 0;
}

// Finds the first match only, so asking for ID_SEPARATOR gives the first plain separator. -1 means
// not found.
int CToolBar::CommandToIndex(UINT id) const
{
    for (int i = 0; i < GetCount(); ++i)
        if (slots_[static_cast<size_t>(i)].id == id)
            return i;
    return -1;
}

// The last argument is a width in pixels for a separator and an index into the strip for a button;
// the other value in the slot stays as it was. A bad index is ignored.
void CToolBar::SetButtonInfo(int index, UINT id, UINT style, int widthOrImage)
{
    if (index < 0 || index >= GetCount())
        return;
    Slot& s = slots_[static_cast<size_t>(index)];
    s.id = id;
    s.style = style;
    if (style & TBBS_SEPARATOR)
        s.width = widthOrImage;
    else
        s.image = widthOrImage;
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
        // The right and bottom edges lie one past the last pixel: left 10 with width 24 gives 34,
        // where QRect::right() would say 33.
        const QRect r = w->geometry();
        *rect = {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
    }
}

// Puts a control into a separator slot, replacing one that is already there. The slot's width must
// be set beforehand, with SetButtonInfo(), for the control to get a fixed width; a width of 0
// leaves it to the layout. Returns null without a bar, for a bad index or for a button slot.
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
    QWidget* w = CreateControlWidget(c, bar, 0);
    w->setFont(bar->font());
    if (s.width > 0)
        w->setFixedWidth(s.width);
    delete s.control;
    s.control = w;
    // The slot takes the control's id, so CommandToIndex() finds it and OnUpdateCmdUI() asks the
    // handlers about this control.
    s.id = id;
    ConnectControlNotifications(w, this);
    Rebuild();
    return CWnd::FromHandle(w);
}

// Tests the bar's own hidden flag, so a bar that was not hidden counts as visible even while its
// frame is not on screen.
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
            // FALSE keeps a control without an update handler as it is, instead of greying it
            // because no command is mapped to its id.
            ui.DoUpdate(pTarget, FALSE);
            if (!ui.m_bHandled)
                continue;
            // Applied only when the handler called Enable(); otherwise m_bEnabled is just
            // DoUpdate()'s default and would undo a state set elsewhere.
            if (ui.m_bEnableChanged)
                s.control->setEnabled(ui.m_bEnabled);
            if (auto* b = qobject_cast<QAbstractButton*>(s.control); b && ui.m_bCheckChanged) {
                // A button ignores setChecked() until it is checkable.
                b->setCheckable(true);
                b->setChecked(ui.m_nCheck != 0);
            }
            if (ui.m_text)
                SetWidgetText(s.control, *ui.m_text);
        } else if (s.action && !(s.style & TBBS_SEPARATOR)) {
            CCmdUI ui(s.id);
            // Here the caller decides whether a button with no command handler is greyed, and the
            // result is applied even if no update handler answered.
            ui.DoUpdate(pTarget, bDisableIfNoHndler);
            ApplyUpdate(s.action, ui);
        }
    }
}

// --- CStatusBar

QStatusBar* CStatusBar::Bar() const { return qobject_cast<QStatusBar*>(GetWidget()); }

BOOL CStatusBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID)
{
    frame_ = FrameOf(pParentWnd);
    auto* mw = pParentWnd ? qobject_cast<QMainWindow*>(pParentWnd->GetWidget()) : nullptr;
    if (!frame_ || !mw)
        return FALSE;
    // QMainWindow creates its status bar on the first call and owns it, so this attaches to that
    // bar and does not make a second one.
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

// Replaces the panes and their labels; bad arguments are refused before anything is deleted.
// Indicator ids have fixed texts, separators are empty and other ids take the prompt part of their
// string.
BOOL CStatusBar::SetIndicators(const UINT* ids, int count)
{
    QStatusBar* bar = Bar();
    if (!bar || count < 0 || (count > 0 && !ids))
        return FALSE;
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
        default: p.text = p.id == ID_SEPARATOR ? CString() : PromptOf(p.id); break;
        }
        p.label = new QLabel(ToQt(p.text), bar);
        p.label->setProperty("veskCtrlId", p.id);
        // A leading separator becomes the stretching pane on the left, without a frame; the panes
        // after it are added as permanent widgets on the right. A separator further along is an
        // ordinary pane.
        if (i == 0 && p.id == ID_SEPARATOR) {
            p.style = SBPS_STRETCH | SBPS_NOBORDERS;
            bar->addWidget(p.label, 1);
        } else {
            p.label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
            // A pane is as wide as its first text, as the platform sizes it.
            p.width = p.label->fontMetrics().horizontalAdvance(ToQt(p.text)) + 6;
            // Only a minimum: a first text 30 pixels wide gives 36, and a longer text set later
            // can still widen the pane.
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
    // repaint() draws at once instead of waiting for the event loop, so text set during long work
    // still appears.
    if (now && pane.label->isVisible())
        pane.label->repaint();
}

BOOL CStatusBar::SetPaneText(int index, const CString& text, BOOL bUpdate)
{
    if (index < 0 || index >= GetCount())
        return FALSE;
    Pane& p = panes_[static_cast<size_t>(index)];
    // Unchanged text skips the label, and with it the repaint.
    if (p.text == text)
        return TRUE;
    // Stored even while the pane is disabled: GetPaneText() returns it, and it shows once the pane
    // is enabled.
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
    // Enabled state is kept apart from the style, because update handlers change it later on their
    // own.
    p.enabled = !(style & SBPS_DISABLED);
    // A stretching pane takes its width from the free space, so the given width is only recorded.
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

void CStatusBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL)
{
    for (size_t i = 0; i < panes_.size(); ++i) {
        Pane& p = panes_[i];
        if (p.id == ID_SEPARATOR)
            continue;
        CCmdUI ui(p.id);
        // Tells a handler shared by several panes which one it is being asked about.
        ui.m_nIndex = static_cast<UINT>(i);
        ui.DoUpdate(pTarget, FALSE);
        // A pane that no handler answers for keeps the text set through SetPaneText().
        if (!ui.m_bHandled)
            continue;
        // The label is touched only on a real difference, as this pass is repeated and would
        // otherwise redraw the same text again and again. A change waits for normal painting.
        bool changed = false;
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
