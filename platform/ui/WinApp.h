#pragma once
// CWinApp: the program's one application object. It is built before any
// window; AfxWinMain runs InitInstance, the message loop and ExitInstance.
// The loop gives idle time to OnIdle(count) while the event queue is empty:
// the count starts at 0 after each real message and grows with every idle
// call; OnIdle returns whether it wants more idle time. Modal loops (dialogs,
// message boxes) never run the application's idle work.

#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/CString.h"
#include "platform/ui/CmdTarget.h"
#include "platform/ui/GivenFile.h"
#include "platform/ui/UiTypes.h"

class QEvent;
class QObject;
class QTimer;

namespace vesk {

class CWnd;
class CDocTemplate;
class ShellOpenListener;
struct ShellOpenRequest;
class CDocument;
class Profile;

enum class MessageKind { Input, Timer, Command, Other };


// A popup window with this property set (a combo box's list) is no modal
// state: the application's idle work goes on while it is open.
inline constexpr const char* kIdleUnderPopupProperty = "veskIdleUnderPopup";

// A message as the pre-translate hooks see it.
struct MSG {
    enum Kind { KeyDown, KeyUp, MouseDown, MouseUp, MouseDoubleClick, MouseMove, Wheel, Other };
    Kind message = Other;
    WORD vkey = 0;          // key messages: the virtual key code; mouse: the button's (1, 2, 4)
    BYTE modifiers = 0;     // FSHIFT | FCONTROL | FALT held
    CWnd* hwnd = nullptr;   // the window object of the receiver, when it has one
    QObject* receiver = nullptr;
    QEvent* event = nullptr;
};

// The command line split the way the framework hands it to its parser:
// parameters starting with '-' or '/' are flags (given without the mark).
class CCommandLineInfo {
public:
    virtual ~CCommandLineInfo() = default;
    virtual void ParseParam(const char* pszParam, BOOL bFlag, BOOL bLast);
    CString m_strFileName;
};

class CWinApp : public CCmdTarget {
public:
    explicit CWinApp(const char* appName = nullptr);
    ~CWinApp() override;

    virtual BOOL InitInstance() { return TRUE; }
    virtual int ExitInstance() { return exitCode_; }
    // The framework's part: count 0 updates the frame's bars (status panes,
    // toolbar buttons) and asks for more; later counts want no more.
    virtual BOOL OnIdle(LONG lCount);
    // Sees keyboard and mouse messages before their window does; TRUE eats it.
    // The default passes it to the windows from the receiver up to the main
    // frame (accelerators are translated there).
    virtual BOOL PreTranslateMessage(MSG* pMsg);
    // The message loop; returns the exit code.
    virtual int Run();

    void ParseCommandLine(CCommandLineInfo& info);
    void SetCommandLine(std::vector<std::string> args) { args_ = std::move(args); }
    const std::vector<std::string>& Arguments() const { return args_; }

    void BeginWaitCursor();
    void EndWaitCursor();
    void RestoreWaitCursor();

    // Documents: templates in registration order.
    void AddDocTemplate(CDocTemplate* pTemplate);
    // A template that goes away leaves the list (its destructor does this).
    void RemoveDocTemplate(CDocTemplate* pTemplate);
    const std::vector<CDocTemplate*>& DocTemplates() const { return templates_; }
    void CloseAllDocuments(BOOL bEndSession);
    BOOL SaveAllModified();

    // Every document: templates in order, each in creation order.
    std::vector<CDocument*> AllDocuments() const;
    // Opens a file with the template of its extension (the first otherwise).
    virtual CDocument* OpenDocumentFile(const char* lpszFileName);

    // The program's profile in the settings store: "Software\<key>\<profile name>".
    void SetRegistryKey(const char* lpszRegistryKey);
    Profile* GetProfile();
    CString GetProfileString(const char* section, const char* entry, const char* def = nullptr);
    int GetProfileInt(const char* section, const char* entry, int def);
    BOOL WriteProfileString(const char* section, const char* entry, const char* value);
    BOOL WriteProfileInt(const char* section, const char* entry, int value);
    // The recent-file list (kept in the profile), up to nMaxMRU entries.
    void LoadStdProfileSettings(UINT nMaxMRU = 4);
    virtual void AddToRecentFileList(const CString& path);
    // The recent-file commands (57616 on): opens that entry. Mapped by the
    // application object; a program maps its own handler over it.
    virtual BOOL OnOpenRecentFile(UINT nID);
    const std::vector<CString>& RecentFiles() const { return recent_; }

    // The shell's open command, taken first thing in start-up, before any
    // window or file: the first start holds the channel of `program` for
    // this user and settings folder and keeps every file handed to it until
    // its loop runs; a later start with a file (`file`: the bytes the system
    // gave) hands it over. NoAnswer: one runs but did not take the file in
    // time, so this start must not open it itself. Alone: no channel could
    // be had, or a start without a file found one running.
    enum class ShellStart { First, HandedOver, NoAnswer, Alone };
    ShellStart StartShellOpen(const char* program, const std::string& file);
    // A start with a file offers it to the copy of `program` already
    // running: true when that one took it.
    static bool HandOverToRunningProgram(const char* program, const CString& file);
    // Listens for the files of later starts; false when another copy holds the channel.
    BOOL EnableShellOpen(const char* program);
    // Files handed over by later starts, after the main window came forward:
    // given in the loop's idle time, all that wait at once, never inside a
    // dialog's or box's loop nor inside another's opening. The default gives
    // each file whose name the program can use to OnShellOpenFile.
    // `notKept`: files handed over beyond what was kept waiting.
    virtual void OnShellOpenFiles(const std::vector<GivenFile>& files, std::size_t notKept);
    virtual void OnShellOpenFile(const CString& path) {}
    // Files handed over that OnShellOpenFiles has still to take.
    std::size_t WaitingShellFiles() const { return shellFiles_.size(); }
    // Gives the waiting files to OnShellOpenFiles when they may be given
    // now (the idle loop does this); false when none was given.
    bool OpenWaitingShellFile();

    // Ends the message loop with this exit code; asked before the loop
    // began, the loop does not begin.
    void Quit(int exitCode = 0);

    CWnd* m_pMainWnd = nullptr;
    int m_nCmdShow = SW_SHOWNORMAL;
    CString m_pszAppName;
    CString m_pszRegistryKey;
    CString m_pszProfileName;

    // Message-loop plumbing, also used by tests.
    void EnableIdleProcessing();
    void NoteMessage(MessageKind kind);
    LONG IdleCount() const { return idleCount_; }
    bool IdleActive() const;

private:
    // Writes the recent-file list to the profile, clearing unused entries.
    void saveRecentFiles();
    void IdleTick();
    void TakeShellRequest(const ShellOpenRequest& request);

    std::vector<std::string> args_;
    std::vector<CDocTemplate*> templates_;
    std::unique_ptr<Profile> profile_;
    std::vector<CString> recent_;
    UINT maxRecent_ = 0;
    std::unique_ptr<QTimer> idleTimer_;
    std::unique_ptr<ShellOpenListener> shellOpen_;
    std::deque<GivenFile> shellFiles_;
    std::size_t shellFilesDropped_ = 0;
    bool openingShellFile_ = false;
    LONG idleCount_ = 0;
    int waitCursorDepth_ = 0;
    int exitCode_ = 0;
    bool quitAsked_ = false;
    bool running_ = false;
};

CWinApp* AfxGetApp();
CWnd* AfxGetMainWnd();

// Creates the toolkit's application (once per process) so that windows can
// exist; AfxWinMain does this itself, tests call it directly.
void EnsureUiApplication();
// The toolkit's own texts (file dialogs, standard buttons, the system and
// context menus it makes) in a language ("nl"), when its translations are
// installed. False when they are not found; the texts then stay English.
bool InstallToolkitTranslations(const char* language);
// Start-up, loop and exit of a program built on `app`.
int AfxWinMain(CWinApp& app, int argc, char** argv);

// Marks a modal loop (a dialog or message box) for as long as it lives.
class ModalLoopScope {
public:
    ModalLoopScope();
    ~ModalLoopScope();
    ModalLoopScope(const ModalLoopScope&) = delete;
    ModalLoopScope& operator=(const ModalLoopScope&) = delete;
};
bool InModalLoop();

// The hourglass for the lifetime of a scope.
class CWaitCursor {
public:
    CWaitCursor();
    ~CWaitCursor();
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;
    void Restore();
};

}  // namespace vesk
