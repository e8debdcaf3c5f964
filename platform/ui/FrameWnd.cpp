/*
 * Implements the frame window: a Qt main window that stacks its views in the central widget and
 * carries a menu bar, accelerators and control bars. LoadFrame builds the window, menu and first
 * view, and InitialUpdateFrame then lets the views fill themselves and shows the frame. Menu
 * items, accelerator keys and control clicks come together in ExecuteCommand, while OnCmdMsg
 * offers a command or state query to the active view, the frame and, for the main frame, the
 * application. Closing goes through the documents first, and PostNcDestroy finally deletes the
 * frame object.
 */
#include "platform/ui/FrameWnd.h"

#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QVBoxLayout>

#include "platform/base/StringTable.h"
#include "platform/ui/CommandUi.h"
#include "platform/ui/ControlBars.h"
#include "platform/ui/Document.h"
#include "platform/ui/View.h"
#include "platform/ui/WidgetText.h"
#include "platform/ui/WinApp.h"

namespace vesk {

namespace {
// Ties a menu action to its command id. Separators and submenus do not carry it, which is how the
// update on opening knows to skip them.
const char* const kCommandProperty = "veskCmd";

// A frame's string resource can hold several lines, of which the first is the window title.
CString FirstLine(const CString& s)
{
    int nl = s.Find('\n');
    return nl < 0 ? s : s.Left(nl);
}

}  // namespace

CFrameWnd::CFrameWnd() = default;
CFrameWnd::~CFrameWnd() = default;

// Null before a widget is attached, or when the widget is of another class; callers have to check.
QMainWindow* CFrameWnd::MainWindow() const { return qobject_cast<QMainWindow*>(GetWidget()); }

QWidget* CFrameWnd::MakeFrameWidget(CWnd* parent, const CREATESTRUCT&)
{
    auto* w = new QMainWindow(parent ? parent->GetWidget() : nullptr);
    // AddView puts the views into this host's layout, without margins so that they fill the frame.
    auto* host = new QWidget(w);
    auto* layout = new QVBoxLayout(host);
    layout->setContentsMargins(0, 0, 0, 0);
    w->setCentralWidget(host);
    return w;
}

QWidget* CFrameWnd::ViewHost() const
{
    QMainWindow* mw = MainWindow();
    return mw ? mw->centralWidget() : GetWidget();
}

BOOL CFrameWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, CCreateContext* pContext)
{
    EnsureUiApplication();
    m_nIDHelp = nIDResource;
    // A title set before LoadFrame wins over the one in the resource.
    if (m_strTitle.IsEmpty())
        m_strTitle = FirstLine(LoadString(nIDResource));
    CREATESTRUCT cs;
    cs.style = dwDefaultStyle;
    cs.lpszName = m_strTitle;
    // PreCreateWindow may change style, place and size, so cs is read back afterwards. A refusal
    // here comes before any widget exists.
    if (!PreCreateWindow(cs))
        return FALSE;
    m_dwStyle = cs.style;
    QWidget* w = MakeFrameWidget(pParentWnd, cs);
    // Must come before the menu and the client area, which both reach the widget through this
    // object.
    Attach(w, true);
    if (cs.x != CW_USEDEFAULT && cs.y != CW_USEDEFAULT)
        w->move(cs.x, cs.y);
    // Without a usable size a top-level window gets 800 by 600; a child frame is left to its
    // parent.
    if (cs.cx != CW_USEDEFAULT && cs.cy != CW_USEDEFAULT && cs.cx > 0 && cs.cy > 0)
        w->resize(cs.cx, cs.cy);
    else if (w->isWindow())
        w->resize(800, 600);
    accel_ = FindAcceleratorResource(nIDResource);
    SetMenuResource(FindMenuResource(nIDResource));
    if (!OnCreateClient(&cs, pContext) || OnCreate(&cs) == -1) {
        // The object stays for its creator to delete; only the window goes.
        for (CView* v : std::vector<CView*>(views_))
            v->DestroyWindow();
        QWidget* gone = Detach();
        delete gone;
        return FALSE;
    }
    OnUpdateFrameTitle(TRUE);
    return TRUE;
}

int CFrameWnd::OnCreate(CREATESTRUCT*) { return 0; }

BOOL CFrameWnd::OnCreateClient(CREATESTRUCT*, CCreateContext* pContext)
{
    // A frame without a view class is no error; it simply starts empty.
    if (!pContext || !pContext->m_pNewViewClass)
        return TRUE;
    CView* view = pContext->m_pNewViewClass();
    if (!view)
        return FALSE;
    view->CreateView(this, pContext->m_pCurrentDoc);
    // The first view becomes active without a notice; InitialUpdateFrame sends that once the frame
    // is shown.
    if (!activeView_)
        activeView_ = view;
    return TRUE;
}

void CFrameWnd::AddView(CView* view)
{
    views_.push_back(view);
    if (QWidget* host = ViewHost())
        if (host->layout() && view->GetWidget())
            host->layout()->addWidget(view->GetWidget());
}

// The first remaining view takes over without being notified, so activeView_ does not keep
// pointing at the removed one.
void CFrameWnd::RemoveView(CView* view)
{
    std::erase(views_, view);
    if (activeView_ == view)
        activeView_ = views_.empty() ? nullptr : views_.front();
}

void CFrameWnd::SetActiveView(CView* pView, BOOL bNotify)
{
    CView* old = activeView_;
    if (old == pView)
        return;
    // Set before the notices, so that handlers already find the new view in place. The old view
    // hears first, then the new one.
    activeView_ = pView;
    if (bNotify) {
        if (old)
            old->OnActivateView(FALSE, pView, old);
        if (pView)
            pView->OnActivateView(TRUE, pView, old);
    }
}

CDocument* CFrameWnd::GetActiveDocument() const
{
    CView* v = GetActiveView();
    return v ? v->GetDocument() : nullptr;
}

void CFrameWnd::ActivateFrame(int nCmdShow)
{
    ShowWindow(nCmdShow == -1 ? SW_SHOW : nCmdShow);
}

void CFrameWnd::InitialUpdateFrame(CDocument* pDoc, BOOL bMakeVisible)
{
    if (!activeView_ && !views_.empty())
        activeView_ = views_.front();
    // The copy lets a view's handler add or remove views without upsetting the loop.
    for (CView* v : std::vector<CView*>(views_))
        v->OnInitialUpdate();
    if (bMakeVisible) {
        ActivateFrame(-1);
        // The view is usually active already, so SetActiveView would return early; the notice is
        // sent directly, with the same view as new and old.
        if (activeView_)
            activeView_->OnActivateView(TRUE, activeView_, activeView_);
    }
    OnUpdateFrameTitle(TRUE);
}

void CFrameWnd::OnUpdateFrameTitle(BOOL bAddToTitle)
{
    // Built from m_strTitle each time, so repeated updates do not pile up: "Editor" with document
    // "Brief" gives "Editor - Brief".
    CString title = m_strTitle;
    if (bAddToTitle && (m_dwStyle & FWS_ADDTOTITLE))
        if (CDocument* doc = GetActiveDocument(); doc && !doc->GetTitle().IsEmpty())
            title = title.IsEmpty() ? doc->GetTitle() : title + " - " + doc->GetTitle();
    SetWindowText(title);
}

CStatusBar* CFrameWnd::GetStatusBar() const
{
    for (CControlBar* b : bars_)
        if (auto* s = dynamic_cast<CStatusBar*>(b))
            return s;
    return nullptr;
}

void CFrameWnd::SetMessageText(const CString& text)
{
    if (CStatusBar* s = GetStatusBar())
        s->SetPaneText(0, text, TRUE);
}

void CFrameWnd::ShowControlBar(CControlBar* pBar, BOOL bShow, BOOL)
{
    // SW_SHOWNA shows the bar without activating it, so the focus stays where it was.
    if (pBar)
        pBar->ShowWindow(bShow ? SW_SHOWNA : SW_HIDE);
}

// The list only points at the bars: taking one out does not delete it.
void CFrameWnd::AddControlBar(CControlBar* bar) { bars_.push_back(bar); }
void CFrameWnd::RemoveControlBar(CControlBar* bar) { std::erase(bars_, bar); }

BOOL CFrameWnd::ExecuteCommand(UINT nID)
{
    if (CWinApp* app = AfxGetApp())
        app->NoteMessage(MessageKind::Command);
    return ExecuteCommandChecked(this, nID);
}

// Goes straight to the handlers, without the note to the application and the checked route that
// ExecuteCommand takes.
BOOL CFrameWnd::SendCommand(UINT nID) { return OnCmdMsg(nID, CN_COMMAND, nullptr); }

CCmdUI CFrameWnd::QueryCommandState(UINT nID)
{
    CCmdUI ui(nID);
    ui.DoUpdate(this, TRUE);
    return ui;
}

BOOL CFrameWnd::OnCmdMsg(UINT nID, int nCode, CCmdUI* pCmdUI)
{
    // The active view comes first, so its handler wins over the frame's for the same id.
    if (CView* v = GetActiveView(); v && v->OnCmdMsg(nID, nCode, pCmdUI))
        return TRUE;
    if (CWnd::OnCmdMsg(nID, nCode, pCmdUI))
        return TRUE;
    // The standard bar commands, when the program does not handle them.
    if (nID == ID_VIEW_STATUS_BAR || nID == ID_VIEW_TOOLBAR) {
        CControlBar* bar = nullptr;
        // Picks the first bar of the wanted kind: a CStatusBar for the status bar command, the
        // first bar that is not one for the toolbar command.
        for (CControlBar* b : bars_)
            if ((nID == ID_VIEW_STATUS_BAR) == (dynamic_cast<CStatusBar*>(b) != nullptr)) {
                bar = b;
                break;
            }
        // Without such a bar the command travels on to the application.
        if (bar) {
            if (nCode == CN_COMMAND)
                ShowControlBar(bar, !bar->IsWindowVisible(), FALSE);
            else if (nCode == CN_UPDATE_COMMAND_UI && pCmdUI)
                pCmdUI->SetCheck(bar->GetWidget() && !bar->GetWidget()->isHidden());
            return TRUE;
        }
    }
    // A child frame's commands end in its main frame; the main frame's in the application.
    CWinApp* app = AfxGetApp();
    if (app && this == app->m_pMainWnd && app->OnCmdMsg(nID, nCode, pCmdUI))
        return TRUE;
    // The lock-key panes stay empty: this system does not tell the lock states.
    if (nCode == CN_UPDATE_COMMAND_UI && pCmdUI
        && (nID == ID_INDICATOR_CAPS || nID == ID_INDICATOR_NUM || nID == ID_INDICATOR_SCRL)) {
        pCmdUI->Enable(FALSE);
        return TRUE;
    }
    return FALSE;
}

BOOL CFrameWnd::OnControlNotify(int id, int code)
{
    if (CWnd::OnControlNotify(id, code))
        return TRUE;
    // A click that the base class leaves unhandled becomes the command with the control's id.
    if (code == BN_CLICKED)
        return ExecuteCommand(static_cast<UINT>(id));
    return FALSE;
}

BOOL CFrameWnd::PreTranslateMessage(MSG* pMsg)
{
    // Returning FALSE lets the message go on to its window; TRUE marks the key as used up.
    if (pMsg->message != MSG::KeyDown)
        return FALSE;
    const AcceleratorTable* table = CurrentAccelerators();
    if (!table)
        return FALSE;
    const UINT cmd = FindAccelerator(*table, pMsg->vkey, pMsg->modifiers);
    if (!cmd)
        return FALSE;
    // The key is the accelerator's, whether or not its command is enabled.
    ExecuteCommand(cmd);
    return TRUE;
}

void CFrameWnd::OnIdleUpdateCmdUI()
{
    // Hidden bars are skipped, and the copy allows a handler to add or remove a bar meanwhile.
    for (CControlBar* b : std::vector<CControlBar*>(bars_))
        if (b->GetWidget() && !b->GetWidget()->isHidden())
            b->OnUpdateCmdUI(this, TRUE);
}

void CFrameWnd::SetMenuResource(const MenuResource* menu)
{
    // Setting the same menu again does nothing once the main window exists.
    if (menu == menu_ && MainWindow())
        return;
    menu_ = menu;
    RebuildMenuBar();
}

void CFrameWnd::RebuildMenuBar()
{
    QMainWindow* mw = MainWindow();
    if (!mw)
        return;
    QMenuBar* bar = mw->menuBar();
    // The menus of each resource are built once and put back on every switch:
    // a frame that changes menus at each activation would otherwise pile them up.
    for (QAction* a : bar->actions())
        bar->removeAction(a);
    if (!menu_)
        return;
    // The cache is keyed by the resource's address, so a MenuResource must stay in place and
    // unchanged while the frame uses it.
    if (auto it = builtMenus_.find(menu_); it != builtMenus_.end()) {
        bar->addActions(QList<QAction*>(it->second.begin(), it->second.end()));
        return;
    }
    std::vector<QAction*>& top = builtMenus_[menu_];
    // A std::function, because the lambda calls itself for submenus. It is used during this call
    // alone; the connections made inside copy what they need.
    std::function<void(QMenu*, const std::vector<MenuItem>&)> fill = [&](QMenu* menu, const std::vector<MenuItem>& items) {
        for (const MenuItem& item : items) {
            switch (item.kind) {
            case MenuItem::Kind::Separator:
                menu->addSeparator();
                break;
            case MenuItem::Kind::Popup:
                fill(menu->addMenu(QString::fromStdString(item.text)), item.items);
                break;
            case MenuItem::Kind::Command: {
                QAction* a = menu->addAction(QString::fromStdString(item.text));
                a->setProperty(kCommandProperty, item.id);
                // Marks the item that ExpandRecentFiles later replaces with the recent files.
                if (item.id == ID_FILE_MRU_FILE1)
                    a->setProperty("veskMruPlaceholder", true);
                if (item.flags & MF_CHECKED) {
                    a->setCheckable(true);
                    a->setChecked(true);
                }
                const UINT id = item.id;
                // As the platform posts a menu's command: it runs once the menu
                // has closed and let go of the pointer and the keyboard, so that
                // a click or key right after it is not swallowed by the menu.
                QObject::connect(a, &QAction::triggered, LifetimeContext(), [this, id] { ExecuteCommand(id); },
                                 Qt::QueuedConnection);
                break;
            }
            }
        }
        // Items take their state from their update handlers as the menu opens.
        QObject::connect(menu, &QMenu::aboutToShow, LifetimeContext(), [this, menu] {
            // Comes before the loop, so that newly made recent-file items get their state at this
            // same opening.
            ExpandRecentFiles(menu);
            for (QAction* a : menu->actions()) {
                QVariant id = a->property(kCommandProperty);
                if (!id.isValid())
                    continue;
                CCmdUI ui(id.toUInt());
                ui.DoUpdate(this, TRUE);
                ApplyCommandState(a, ui);
            }
        });
    };
    for (const MenuItem& item : menu_->items) {
        if (item.kind == MenuItem::Kind::Popup) {
            // The bar is the parent, so removing the menu's action on a switch does not delete the
            // menu, and it can be put back.
            auto* menu = new QMenu(QString::fromStdString(item.text), bar);
            fill(menu, item.items);
            top.push_back(menu->menuAction());
        } else if (item.kind == MenuItem::Kind::Command) {
            auto* a = new QAction(QString::fromStdString(item.text), bar);
            const UINT id = item.id;
            a->setProperty(kCommandProperty, id);
            // Runs at once, not queued: an item directly on the bar has no open menu to wait for.
            QObject::connect(a, &QAction::triggered, LifetimeContext(), [this, id] { ExecuteCommand(id); });
            top.push_back(a);
        }
    }
    bar->addActions(QList<QAction*>(top.begin(), top.end()));
}

void CFrameWnd::ExpandRecentFiles(QMenu* menu)
{
    // The first recent-file item stands for the whole list: one item per
    // file (ids 57616 on), or the greyed placeholder when the list is empty.
    QAction* placeholder = nullptr;
    std::vector<QAction*> entries;
    for (QAction* a : menu->actions()) {
        // Must be tested before the placeholder, because the first entry carries the same id,
        // ID_FILE_MRU_FILE1.
        if (a->property("veskMruEntry").toBool())
            entries.push_back(a);
        else if (a->property("veskMruPlaceholder").toBool() || a->property(kCommandProperty).toUInt() == ID_FILE_MRU_FILE1)
            placeholder = a;
    }
    // This menu has no recent-file list.
    if (!placeholder)
        return;
    CWinApp* app = AfxGetApp();
    const std::vector<CString> files = app ? app->RecentFiles() : std::vector<CString>{};
    // The same list as the last time the menu opened: its items stay, and so
    // does the layout the toolkit measured for them (new items make it
    // measure every item's text again, each time the menu opens).
    QStringList names;
    for (const CString& f : files)
        names.push_back(ToQt(f));
    const QVariant built = menu->property("veskMruFiles");
    // On the first opening the property is not valid, so even an empty list passes here once and
    // greys the placeholder.
    if (built.isValid() && built.toStringList() == names)
        return;
    menu->setProperty("veskMruFiles", names);
    for (QAction* a : entries) {
        menu->removeAction(a);
        // Deletion waits for the event loop, so an item is not destroyed in the middle of its own
        // handling.
        a->deleteLater();
    }
    placeholder->setVisible(files.empty());
    if (files.empty()) {
        // Without an id the update on opening skips the placeholder, which would otherwise change
        // its grey state; from then on it is found by its mark.
        placeholder->setProperty(kCommandProperty, QVariant());
        placeholder->setProperty("veskMruPlaceholder", true);
        placeholder->setEnabled(false);
        return;
    }
    for (size_t i = 0; i < files.size(); ++i) {
        // The first file gets ID_FILE_MRU_FILE1 and the text "&1 " with its name, the second the
        // next id and "&2 ".
        const UINT id = ID_FILE_MRU_FILE1 + static_cast<UINT>(i);
        auto* a = new QAction(QStringLiteral("&%1 ").arg(i + 1) + ToQt(files[i]), menu);
        a->setProperty(kCommandProperty, id);
        a->setProperty("veskMruEntry", true);
        QObject::connect(a, &QAction::triggered, LifetimeContext(), [this, id] { ExecuteCommand(id); }, Qt::QueuedConnection);
        // Inserting before the hidden placeholder keeps the files in list order and at the place
        // the resource gave them.
        menu->insertAction(placeholder, a);
    }
}

void CFrameWnd::OnClose()
{
    // Held in a local because DestroyWindow can end in PostNcDestroy, which deletes this frame;
    // nothing of the object may be used after it.
    CWinApp* app = AfxGetApp();
    if (app && this == app->m_pMainWnd) {
        // A refusal stops here, before any document is closed.
        if (!app->SaveAllModified())
            return;
        app->CloseAllDocuments(FALSE);
        // Closing the documents may have taken this frame's views; the frame goes last.
        DestroyWindow();
        app->Quit(0);
        return;
    }
    CDocument* doc = GetActiveDocument();
    if (doc && !doc->CanCloseFrame(this))
        return;
    if (doc) {
        // The document goes with its last frame.
        int frames = 0;
        // Counts views in other frames, so two views of the document in this frame still give 0.
        // Only zero or not matters.
        for (CView* v : doc->Views())
            if (v->GetParentFrame() && v->GetParentFrame() != this)
                ++frames;
        if (frames == 0) {
            // There is no DestroyWindow on this path: closing the document is relied on to take
            // its last frame along.
            doc->OnCloseDocument();
            return;
        }
    }
    DestroyWindow();
}

void CFrameWnd::OnDestroy()
{
    // Destroying a view can change views_, hence the copy; whatever is left is cleared afterwards.
    for (CView* v : std::vector<CView*>(views_))
        v->DestroyWindow();
    views_.clear();
    activeView_ = nullptr;
    CWinApp* app = AfxGetApp();
    // Without this the application would keep a pointer to a deleted frame.
    if (app && app->m_pMainWnd == this)
        app->m_pMainWnd = nullptr;
}

// Frames must therefore be created with new, and no one may delete or use them once their window
// has gone.
void CFrameWnd::PostNcDestroy() { delete this; }

}  // namespace vesk
