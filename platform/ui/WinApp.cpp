#include "platform/ui/WinApp.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <QMouseEvent>
#include <QLibraryInfo>
#include <QTimer>
#include <QTranslator>
#include <QWidget>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <utility>
#include <vector>

#include "platform/ui/KeyCodes.h"
#include "platform/settings/Profile.h"
#include "platform/ui/MessageBoxes.h"
#include "platform/ui/ShellOpen.h"
#include "platform/ui/StartupNotification.h"
#include "platform/ui/TestProbe.h"
#include "platform/ui/Wnd.h"

namespace vesk {

namespace {
CWinApp* g_app = nullptr;
int g_modalDepth = 0;

// Our toolkit application: every event passes notify() exactly once before
// it is delivered (and, for keys and mouse buttons, propagated to parents),
// which is where the pre-translate hook belongs.
class UiApplication : public QApplication {
public:
    UiApplication(int& argc, char** argv) : QApplication(argc, argv) {}

    bool notify(QObject* receiver, QEvent* event) override
    {
        // Qt's own threads deliver their events here too: only widget events,
        // which are the window thread's, may look at the application object.
        if (receiver && receiver->isWidgetType() && g_app) {
            MSG msg;
            if (TranslateToMsg(receiver, event, msg)) {
                g_app->NoteMessage(MessageKind::Input);
                if (g_app->PreTranslateMessage(&msg))
                    return true;
            }
        }
        return QApplication::notify(receiver, event);
    }

private:
    // Mouse messages name their button by its virtual key (1 left, 2 right,
    // 4 middle), so that a window can tell a right double click.
    static WORD ButtonKeyOf(Qt::MouseButton b)
    {
        switch (b) {
        case Qt::LeftButton:
            return 0x01;
        case Qt::RightButton:
            return 0x02;
        case Qt::MiddleButton:
            return 0x04;
        default:
            return 0;
        }
    }

    static bool TranslateToMsg(QObject* receiver, QEvent* event, MSG& msg)
    {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease: {
            auto* k = static_cast<QKeyEvent*>(event);
            msg.message = event->type() == QEvent::KeyPress ? MSG::KeyDown : MSG::KeyUp;
            msg.vkey = VirtualKeyOf(k->key());
            msg.modifiers = ModifiersOf(k->modifiers());
            break;
        }
        case QEvent::MouseButtonPress:
            msg.message = MSG::MouseDown;
            msg.vkey = ButtonKeyOf(static_cast<QMouseEvent*>(event)->button());
            break;
        case QEvent::MouseButtonRelease:
            msg.message = MSG::MouseUp;
            msg.vkey = ButtonKeyOf(static_cast<QMouseEvent*>(event)->button());
            break;
        case QEvent::MouseButtonDblClick:
            msg.message = MSG::MouseDoubleClick;
            msg.vkey = ButtonKeyOf(static_cast<QMouseEvent*>(event)->button());
            break;
        case QEvent::Wheel:
            msg.message = MSG::Wheel;
            break;
        default:
            return false;
        }
        msg.receiver = receiver;
        msg.event = event;
        QWidget* w = static_cast<QWidget*>(receiver);
        if (w->property("veskWnd").isValid())
            msg.hwnd = CWnd::FromHandle(w);
        return true;
    }
};

int g_argc = 1;
char g_arg0[] = "vesk";
char* g_argv[] = {g_arg0, nullptr};
}  // namespace

namespace {
void MakeUiApplication(int& argc, char** argv)
{
    new UiApplication(argc, argv);
    // The toolkit's own dialogs (printing, files) speak Dutch, as the program does.
    auto* dutch = new QTranslator(QApplication::instance());
    if (dutch->load(QLocale(QLocale::Dutch, QLocale::Netherlands), "qtbase", "_",
                    QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(dutch);
    StartTestProbe();
}
}  // namespace

void EnsureUiApplication()
{
    if (!QApplication::instance())
        MakeUiApplication(g_argc, g_argv);
}

bool InstallToolkitTranslations(const char* language)
{
    EnsureUiApplication();
    // Each start of the application in one process asks again: the language
    // already installed stays, so that the toolkit does not retranslate every
    // window once more for each catalogue ever loaded.
    static std::vector<std::unique_ptr<QTranslator>> installed;
    static QString installedLanguage;
    const QString wanted = QString::fromLatin1(language);
    if (!installed.empty() && installedLanguage == wanted)
        return true;
    for (const auto& t : installed)
        QCoreApplication::removeTranslator(t.get());
    installed.clear();
    installedLanguage.clear();
    const QString dir = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    for (const char* catalogue : {"qtbase_", "qt_"}) {
        auto t = std::make_unique<QTranslator>();
        if (t->load(QString::fromLatin1(catalogue) + wanted, dir)) {
            QCoreApplication::installTranslator(t.get());
            installed.push_back(std::move(t));
        }
    }
    if (!installed.empty())
        installedLanguage = wanted;
    return !installed.empty();
}

CWinApp* AfxGetApp() { return g_app; }
CWnd* AfxGetMainWnd() { return g_app ? g_app->m_pMainWnd : nullptr; }

void CCommandLineInfo::ParseParam(const char* pszParam, BOOL bFlag, BOOL)
{
    if (!bFlag)
        m_strFileName = pszParam;
}

CWinApp::CWinApp(const char* appName) : m_pszAppName(appName ? appName : "")
{
    g_app = this;
    // Leaving the program is closing its main frame, with all the frame's checks.
    MapCommand(ID_APP_EXIT, [this] {
        if (m_pMainWnd && m_pMainWnd->GetWidget())
            m_pMainWnd->GetWidget()->close();
    });
    MapCommandRange(ID_FILE_MRU_FILE1, ID_FILE_MRU_FILE1 + 15, [this](UINT id) { OnOpenRecentFile(id); });
    MapUpdateRange(ID_FILE_MRU_FILE1, ID_FILE_MRU_FILE1 + 15, [this](CCmdUI* ui) {
        ui->Enable(ui->m_nID - ID_FILE_MRU_FILE1 < recent_.size());
    });
}

CWinApp::~CWinApp()
{
    if (g_app == this)
        g_app = nullptr;
}

BOOL CWinApp::OnIdle(LONG lCount)
{
    if (lCount <= 0) {
        if (m_pMainWnd)
            m_pMainWnd->OnIdleUpdateCmdUI();
        return TRUE;
    }
    return FALSE;
}

namespace {
// Files kept waiting while the program is busy; more are told, not kept.
constexpr std::size_t kMaxWaitingShellFiles = 4096;
// How long a later start waits for the running program to take its file.
constexpr auto kHandOverWait = std::chrono::seconds(10);

void BringForward(QWidget* w)
{
    if (w->isMinimized())
        w->setWindowState((w->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    w->show();
    w->raise();
    w->activateWindow();
    // A dialog or box open in the program stays in front of its window.
    if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != w) {
        modal->raise();
        modal->activateWindow();
    }
}

// The path as the running program needs it: absolute, in the sender's folder.
std::string AbsoluteSystemPath(const std::string& file)
{
    if (file.empty() || file.front() == '/')
        return file;
    std::error_code ec;
    const std::filesystem::path here = std::filesystem::current_path(ec);
    return ec ? file : (here / file).string();
}

// The launcher's start-up notification of this start, handed on with its
// file. Read when the library loads: the toolkit takes the id out of the
// environment once it starts.
std::string ReadStartupId()
{
    for (const char* name : {"DESKTOP_STARTUP_ID", "XDG_ACTIVATION_TOKEN"})
        if (const char* v = std::getenv(name); v && *v)
            return v;
    return {};
}
const std::string g_startupId = ReadStartupId();
const std::string& StartupId() { return g_startupId; }
}  // namespace

CWinApp::ShellStart CWinApp::StartShellOpen(const char* program, const std::string& file)
{
    EnsureUiApplication();
    const std::string channel = ShellOpenChannel(program);
    if (!shellOpen_)
        shellOpen_ = std::make_unique<ShellOpenListener>([this](const ShellOpenRequest& r) { TakeShellRequest(r); });
    const ShellOpenRequest request = ShellOpenRequestFor(AbsoluteSystemPath(file), StartupId());
    const auto deadline = std::chrono::steady_clock::now() + kHandOverWait;
    for (;;) {
        if (shellOpen_->Listen(channel))
            return ShellStart::First;
        if (file.empty() || channel.empty())
            return ShellStart::Alone;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        switch (HandOverToChannel(channel, request, std::max(left, std::chrono::milliseconds(0)))) {
        case HandOver::Taken:
            return ShellStart::HandedOver;
        case HandOver::NoAnswer:
            return ShellStart::NoAnswer;
        case HandOver::NobodyRuns:
            // The one that held it ended meanwhile: this start takes it.
            if (std::chrono::steady_clock::now() >= deadline)
                return ShellStart::Alone;
            break;
        }
    }
}

bool CWinApp::HandOverToRunningProgram(const char* program, const CString& file)
{
    if (file.IsEmpty())
        return false;
    return HandOverToChannel(ShellOpenChannel(program), ShellOpenRequestFor(AbsoluteSystemPath(file.ToUtf8()), StartupId()),
                             kHandOverWait) == HandOver::Taken;
}

BOOL CWinApp::EnableShellOpen(const char* program)
{
    EnsureUiApplication();
    if (!shellOpen_)
        shellOpen_ = std::make_unique<ShellOpenListener>([this](const ShellOpenRequest& r) { TakeShellRequest(r); });
    return shellOpen_->Listen(ShellOpenChannel(program)) ? TRUE : FALSE;
}

void CWinApp::TakeShellRequest(const ShellOpenRequest& request)
{
    if (shellFiles_.size() < kMaxWaitingShellFiles) {
        GivenFile f = GivenFileOf(request.path);
        if (request.kind == ShellOpenRequest::Kind::TooLong)
            f.trouble = GivenFile::Trouble::TooLong;
        shellFiles_.push_back(std::move(f));
    } else {
        ++shellFilesDropped_;
    }
    // The start that handed the file over shows no window: its launcher's
    // busy pointer ends here.
    EndStartupNotification(request.startupId);
    // A main window still being made (start-up) shows itself when it is ready.
    if (QWidget* w = m_pMainWnd ? m_pMainWnd->GetWidget() : nullptr; w && (w->isVisible() || w->isMinimized()))
        BringForward(w);
    NoteMessage(MessageKind::Other);
}

void CWinApp::OnShellOpenFiles(const std::vector<GivenFile>& files, std::size_t)
{
    for (const GivenFile& f : files)
        if (f.trouble == GivenFile::Trouble::None)
            OnShellOpenFile(f.path);
}

BOOL CWinApp::PreTranslateMessage(MSG* pMsg)
{
    if (!pMsg || !pMsg->receiver || !pMsg->receiver->isWidgetType())
        return FALSE;
    bool mainSeen = false;
    // From the receiver up to its window; a dialog's keys stay in the dialog.
    for (QWidget* w = static_cast<QWidget*>(pMsg->receiver); w; w = w->isWindow() ? nullptr : w->parentWidget()) {
        if (!w->property("veskWnd").isValid())
            continue;
        CWnd* wnd = CWnd::FromHandle(w);
        if (wnd == m_pMainWnd)
            mainSeen = true;
        if (wnd->PreTranslateMessage(pMsg))
            return TRUE;
    }
    // Windows outside the main frame (tool windows) still get its accelerators,
    // except while a modal dialog has the input.
    if (!mainSeen && m_pMainWnd && !InModalLoop() && !QApplication::activePopupWidget())
        return m_pMainWnd->PreTranslateMessage(pMsg);
    return FALSE;
}

void CWinApp::EnableIdleProcessing()
{
    EnsureUiApplication();
    if (!idleTimer_) {
        idleTimer_ = std::make_unique<QTimer>();
        // A zero interval: runs whenever the queue has nothing else to do.
        idleTimer_->setInterval(0);
        QObject::connect(idleTimer_.get(), &QTimer::timeout, [this] { IdleTick(); });
    }
    idleCount_ = 0;
    idleTimer_->start();
}

bool CWinApp::IdleActive() const { return idleTimer_ && idleTimer_->isActive(); }

void CWinApp::NoteMessage(MessageKind)
{
    idleCount_ = 0;
    if (idleTimer_ && !idleTimer_->isActive())
        idleTimer_->start();
}

void CWinApp::IdleTick()
{
    // A dialog's or message box's own loop: the application's idle work waits
    // until it has ended (it may not run inside a transfer step, for one).
    // An open menu is a modal state too; the input that closes it restarts idle.
    // A combo box's list is not: the idle work watches it open and close.
    const QWidget* popup = QApplication::activePopupWidget();
    if (InModalLoop() || (popup && !popup->property(kIdleUnderPopupProperty).toBool())) {
        idleTimer_->stop();
        return;
    }
    // A handed-over file opens here, not in OnIdle: programs run that pass
    // from inside their own work (a status report while a set is read).
    if (OpenWaitingShellFile())
        return;
    if (!OnIdle(idleCount_++))
        idleTimer_->stop();
}

bool CWinApp::OpenWaitingShellFile()
{
    if ((shellFiles_.empty() && shellFilesDropped_ == 0) || InModalLoop() || openingShellFile_)
        return false;
    // All that came while the program was busy, so that what cannot open is told once.
    std::vector<GivenFile> files(shellFiles_.begin(), shellFiles_.end());
    shellFiles_.clear();
    const std::size_t notKept = std::exchange(shellFilesDropped_, 0);
    openingShellFile_ = true;
    OnShellOpenFiles(files, notKept);
    openingShellFile_ = false;
    return true;
}

int CWinApp::Run()
{
    if (quitAsked_)
        return exitCode_;
    EnableIdleProcessing();
    running_ = true;
    const int code = QApplication::exec();
    running_ = false;
    return code;
}

void CWinApp::Quit(int exitCode)
{
    exitCode_ = exitCode;
    quitAsked_ = true;
    // Only a running loop is ended: outside it, the toolkit would still mark
    // the thread as quitting, and every later local loop (a dialog, the
    // print job's watch) would end before it began.
    if (running_ && QApplication::instance())
        QApplication::exit(exitCode);
}

void CWinApp::ParseCommandLine(CCommandLineInfo& info)
{
    for (size_t i = 0; i < args_.size(); ++i) {
        const std::string& a = args_[i];
        bool flag = !a.empty() && (a[0] == '-' || a[0] == '/');
        std::string param = flag ? a.substr(1) : a;
        CString bytes = CString::FromUtf8(param);
        info.ParseParam(bytes.c_str(), flag, i + 1 == args_.size());
    }
}

void CWinApp::BeginWaitCursor()
{
    EnsureUiApplication();
    ++waitCursorDepth_;
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

void CWinApp::EndWaitCursor()
{
    if (waitCursorDepth_ <= 0)
        return;  // unbalanced: nothing to take away
    --waitCursorDepth_;
    QApplication::restoreOverrideCursor();
}

void CWinApp::RestoreWaitCursor()
{
    if (waitCursorDepth_ > 0)
        QApplication::changeOverrideCursor(Qt::WaitCursor);
}

ModalLoopScope::ModalLoopScope() { ++g_modalDepth; }

ModalLoopScope::~ModalLoopScope()
{
    --g_modalDepth;
    // The application's idle work resumes with a fresh count.
    if (g_modalDepth == 0 && g_app)
        g_app->NoteMessage(MessageKind::Other);
}

bool InModalLoop() { return g_modalDepth > 0; }

CWaitCursor::CWaitCursor()
{
    if (g_app)
        g_app->BeginWaitCursor();
    else {
        EnsureUiApplication();
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
}

CWaitCursor::~CWaitCursor()
{
    if (g_app)
        g_app->EndWaitCursor();
    else
        QApplication::restoreOverrideCursor();
}

void CWaitCursor::Restore()
{
    if (g_app)
        g_app->RestoreWaitCursor();
}

int AfxWinMain(CWinApp& app, int argc, char** argv)
{
    static int s_argc;
    s_argc = argc;
    if (!QApplication::instance())
        MakeUiApplication(s_argc, argv);
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i)
        args.emplace_back(argv[i]);
    app.SetCommandLine(std::move(args));
    InstallQtMessageBoxes();
    if (!app.m_pszAppName.IsEmpty())
        SetMessageBoxCaption(app.m_pszAppName);
    if (!app.InitInstance()) {
        // No loop when start-up failed; the exit hook still runs.
        return app.ExitInstance();
    }
    app.Run();
    return app.ExitInstance();
}

}  // namespace vesk
