/*
 * Runs a private X display, made of Xvfb and a window manager, and acts on it as a user would. The
 * constructor starts both processes and opens one connection. Input goes in as XTest events,
 * wishes about windows go to the window manager as client messages, and results are read back from
 * properties, pixels and events. Gestures such as Click, Key and Type wait for the manager to
 * catch up, send their events, sync and settle; without a connection they do nothing. A display
 * that has fully started is also kept in g_current, so that a failed assertion can save its
 * picture.
 */
#include "testing/realinput/Display.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "testing/realinput/RealInput.h"

// Last: Xlib defines names such as None and Bool as macros.
#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xfixes.h>
#include <png.h>

namespace realinput {

namespace {

// Set as the last step of the constructor and cleared by the destructor, so the failure listener
// does not meet a half-started display or a closed connection.
Display* g_current = nullptr;

// Holds `folder` for this process while the descriptor stays open; -1 when
// another process holds it.
int HoldFolder(const std::filesystem::path& folder)
{
    std::error_code ec;
    std::filesystem::create_directories(folder.parent_path(), ec);
    // The lock file lies beside the folder, not in it: the constructor empties the folder after
    // taking the lock, and a lock file inside would go with it.
    std::filesystem::path lock = folder;
    lock += ".lock";
    const int fd = ::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
        return fd;
    if (fd >= 0)
        ::close(fd);
    return -1;
}

// Every failed assertion while a display runs saves the screen, and says
// how the program on it ended if it has.
class FailureShots : public ::testing::EmptyTestEventListener {
    void OnTestPartResult(const ::testing::TestPartResult& result) override
    {
        // Failures reported while the constructor is still running end here, since g_current is
        // not set yet.
        if (!result.failed() || !g_current)
            return;
        // Screenshot reports trouble by an empty path and not by an assertion, which would call
        // this listener again.
        const std::string path = g_current->Screenshot("failure");
        if (!path.empty())
            std::cout << "screenshot of the display: " << path << std::endl;
        if (const std::string note = g_current->EndNote(); !note.empty())
            std::cout << note << std::endl;
    }
};

void InstallFailureShots()
{
    // A process may make several displays one after another; a second listener would save each
    // failure twice. The listener list owns the object and deletes it.
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    ::testing::UnitTest::GetInstance()->listeners().Append(new FailureShots);
}

// Starts a program with its output in a log file; the environment gets the extra entries.
pid_t Spawn(const std::vector<std::string>& argv, const std::filesystem::path& log, const std::map<std::string, std::string>& env,
            int keepFd = -1)
{
    // The parent gets the child's pid, or -1 when fork failed; Stop ignores a pid that is not
    // positive, so callers may store either. The code below runs in the child only.
    const pid_t pid = ::fork();
    if (pid != 0)
        return pid;
    ::setpgid(0, 0);
    // A test program killed at its time-out takes its servers with it.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out >= 0) {
        ::dup2(out, 1);
        ::dup2(out, 2);
    }
    const int devnull = ::open("/dev/null", O_RDONLY);
    if (devnull >= 0)
        ::dup2(devnull, 0);
    // The child drops what it inherited. Above all that is the descriptor of the folder lock: a
    // flock lasts as long as some copy of its descriptor is open, so a server left with one would
    // keep the folder held after the test has let go. Only keepFd, the pipe end Xvfb writes its
    // number to, stays open.
    for (int fd = 3; fd < 1024; ++fd)
        if (fd != keepFd)
            ::close(fd);
    // An empty value means that the variable is to be removed, not set to an empty string.
    for (const auto& [k, v] : env)
        if (v.empty())
            ::unsetenv(k.c_str());
        else
            ::setenv(k.c_str(), v.c_str(), 1);
    // execvp wants an array of char pointers ended by a null. The pointers refer to the strings in
    // argv, which outlive the call.
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    ::execvp(args[0], args.data());
    // Reached only when execvp failed. The message lands in the log, and _exit leaves without
    // running the exit handlers copied from the test process.
    std::perror(args[0]);
    ::_exit(127);
}

// Asks the process to end, looks every 10 ms for up to 4 seconds whether it has, then kills it.
// Either way waitpid collects it, so no zombie stays behind. The caller's pid becomes -1, which
// makes a second call do nothing.
void Stop(pid_t& pid)
{
    if (pid <= 0)
        return;
    ::kill(pid, SIGTERM);
    // Time to end on its own, measured on the clock: a loaded machine makes
    // every sleep longer than asked.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(4);
    while (std::chrono::steady_clock::now() < until) {
        if (::waitpid(pid, nullptr, WNOHANG) == pid) {
            pid = -1;
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    pid = -1;
}

// Reads a property that holds exactly one window id. A missing property, another type or another
// count gives None. Xlib hands out 32-bit items as an array of long, which is why the data can be
// read as a Window.
Window WindowProperty(::Display* x, Window w, Atom property)
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    Window result = None;
    if (XGetWindowProperty(x, w, property, 0, 1, False, XA_WINDOW, &type, &format, &count, &after, &data) == Success &&
        type == XA_WINDOW && format == 32 && count == 1)
        result = *reinterpret_cast<Window*>(data);
    if (data)
        XFree(data);
    return result;
}

// Xlib's own handler ends the process on a protocol error. Windows of the program under test can
// vanish between being listed and being asked about; with this handler the call just fails, and
// its caller goes by the return value.
int IgnoreErrors(::Display*, XErrorEvent*) { return 0; }

// XStringToKeysym knows letters and digits by the character itself, but these characters only by a
// name. Type looks here first.
const std::map<char, const char*>& Punctuation()
{
    static const std::map<char, const char*> names = {
        {' ', "space"}, {'.', "period"}, {',', "comma"}, {'-', "minus"}, {'_', "underscore"}, {':', "colon"},
        {';', "semicolon"}, {'/', "slash"}, {'\\', "backslash"}, {'(', "parenleft"}, {')', "parenright"},
        {'!', "exclam"}, {'?', "question"}, {'=', "equal"}, {'+', "plus"}, {'*', "asterisk"}, {'\'', "apostrophe"},
        {'"', "quotedbl"}, {'\n', "Return"}};
    return names;
}

long long NowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Time and place of the last click, which Click uses to keep single clicks apart. They belong to
// the process, not to one display. The start at -100 is at least 10 pixels from any point on the
// screen, so the first click is not held back.
long long g_lastClickMs = 0;
int g_lastClickX = -100, g_lastClickY = -100;

}  // namespace

std::filesystem::path ProgramPath(const std::string& name) { return std::filesystem::path(VESK_BIN_DIR) / name; }

Display* Display::Current() { return g_current; }

// Starts things in the order they depend on each other: output folder, failure listener, Xvfb,
// connection, window manager, first ping. A step that fails returns early, and one that fails
// after the connection was opened closes it and sets x_ to null. The object is still a complete
// one then, so the destructor runs and stops whatever was started.
Display::Display(const std::string& name, int width, int height, const std::string& windowManager)
    : width_(width), height_(height)
{
    // Cases of one group may run at once, each in a process of its own: the
    // first has the group's folder, the others a folder of their own beside it.
    out_ = std::filesystem::path(VESK_REALINPUT_OUT) / name;
    folderHold_ = HoldFolder(out_);
    if (folderHold_ < 0) {
        out_ = std::filesystem::path(VESK_REALINPUT_OUT) / (name + "-" + std::to_string(::getpid()));
        folderHold_ = HoldFolder(out_);
    }
    std::error_code ec;
    // Clears what an earlier run left under this name. It comes after the lock, so that a process
    // running beside this one does not lose its folder.
    std::filesystem::remove_all(out_, ec);
    std::filesystem::create_directories(out_, ec);
    InstallFailureShots();

    // Xvfb tells the display it chose through the pipe, so that parallel tests never collide.
    int fds[2];
    if (::pipe(fds) != 0)
        return;
    xvfb_ = Spawn({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0",
                   std::to_string(width) + "x" + std::to_string(height) + "x24", "-nolisten", "tcp"},
                  out_ / "xvfb.log", {}, fds[1]);
    ::close(fds[1]);
    // Xvfb writes its number as text and a newline: "7\n" leaves "7" here and makes the display
    // name ":7". Polling for 200 ms at a time lets the loop look at the deadline. Should Xvfb die,
    // the read returns 0 and ends the loop at once; that works because the parent has closed its
    // own copy of the writing end.
    std::string number;
    const auto end = std::chrono::steady_clock::now() + kDeadline;
    while (std::chrono::steady_clock::now() < end) {
        pollfd p{fds[0], POLLIN, 0};
        if (::poll(&p, 1, 200) <= 0)
            continue;
        char c = 0;
        if (::read(fds[0], &c, 1) != 1 || c == '\n')
            break;
        number += c;
    }
    ::close(fds[0]);
    if (number.empty()) {
        ADD_FAILURE() << "Xvfb did not start: " << (out_ / "xvfb.log");
        return;
    }
    name_ = ":" + number;
    x_ = XOpenDisplay(name_.c_str());
    if (!x_) {
        ADD_FAILURE() << "cannot open display " << name_;
        return;
    }
    // Set before the window manager and the program open windows of their own, as from then on any
    // question about a window may come too late.
    XSetErrorHandler(IgnoreErrors);
    int event = 0, error = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(x_, &event, &error, &major, &minor)) {
        ADD_FAILURE() << "the X server has no XTest extension";
        XCloseDisplay(x_);
        x_ = nullptr;
        return;
    }
    // The manager gets a home inside the output folder, so it neither reads nor changes the
    // settings of the user who runs the tests.
    const std::filesystem::path wmHome = out_ / "wm-home";
    std::filesystem::create_directories(wmHome);
    std::vector<std::string> wm = {windowManager};
    if (windowManager == "fluxbox") {
        // No toolbar, and no wallpaper helper whose failure opens a window.
        const std::filesystem::path rc = wmHome / ".fluxbox";
        std::filesystem::create_directories(rc);
        std::ofstream(rc / "overlay") << "background: none\n";
        std::ofstream(rc / "init") << "session.styleOverlay:\t" << (rc / "overlay").string()
                                   << "\nsession.screen0.toolbar.visible:\tfalse\nsession.screen0.rootCommand:\t\n";
        wm = {"fluxbox", "-rc", (rc / "init").string()};
    }
    const std::filesystem::path wmLog = out_ / (windowManager + ".log");
    wm_ = Spawn(wm, wmLog,
                {{"DISPLAY", name_}, {"HOME", wmHome.string()}, {"XDG_CONFIG_HOME", (wmHome / "config").string()},
                 {"XDG_CACHE_HOME", (wmHome / "cache").string()}});
    // The process exists as soon as Spawn returns, but it counts as started only when it has
    // announced itself on the root window.
    if (!WaitUntil([&] { return WindowManagerRunning(); })) {
        ADD_FAILURE() << windowManager << " did not start: " << wmLog;
        XCloseDisplay(x_);
        x_ = nullptr;
        return;
    }
    // The first answer may take a while on a busy machine; a manager that
    // never answers is not waited for again at every gesture.
    managerAnswers_ = Ping();
    if (!managerAnswers_)
        std::cout << windowManager << " does not answer a resize of an unmapped window: gestures do not wait for it"
                  << std::endl;
    g_current = this;
}

Display::~Display()
{
    // Closing the descriptor gives up the folder lock.
    if (folderHold_ >= 0)
        ::close(folderHold_);
    // Must come before the connection is closed, or a later failed assertion would take a
    // screenshot through it.
    if (g_current == this)
        g_current = nullptr;
    if (x_) {
        if (ping_)
            XDestroyWindow(x_, ping_);
        // Closed while the server still runs: Xlib ends the whole process when it finds the
        // connection broken. For the same reason the window manager, a client too, is stopped
        // before Xvfb.
        XCloseDisplay(x_);
    }
    Stop(wm_);
    Stop(xvfb_);
}

// A manager names a small window in a property of the root, and that window carries the same
// property naming itself. Checking both rules out a property left on the root by a manager that
// has gone.
bool Display::WindowManagerRunning()
{
    const Atom check = XInternAtom(x_, "_NET_SUPPORTING_WM_CHECK", False);
    const Window child = WindowProperty(x_, DefaultRootWindow(x_), check);
    return child != None && WindowProperty(x_, child, check) == child;
}

// Returns once the server has handled all requests sent so far. The False keeps events that have
// arrived in the queue.
void Display::Sync() { XSync(x_, False); }

// The window manager handles the requests of every client in the order the
// server hands them on: a resize of an unmapped window of ours, which the
// server passes to it as a request, comes back after every map or move the
// program asked for before. Each resize asks a width not asked before; a
// manager still starting may drop one, so another follows each quiet second.
bool Display::WindowManagerCaughtUp()
{
    // False here means unknown, and it costs no time and reports no failure.
    if (!managerAnswers_)
        return false;
    if (Ping())
        return true;
    // One missed deadline turns the waiting off for the rest of this display's life, so a stuck
    // manager costs one deadline and one failure, not one at every gesture.
    managerAnswers_ = false;
    ADD_FAILURE() << "the window manager did not answer within the deadline";
    return false;
}

// Returns true once the manager has carried out a resize asked for in this call, false when the
// deadline passes first. The window is made at the first call and kept for later ones.
bool Display::Ping()
{
    if (!x_)
        return false;
    if (!ping_) {
        XSetWindowAttributes a{};
        // The server passes a resize on to the manager only for a window without
        // override_redirect. With True it would do the resize itself, and the answer would say
        // nothing about the manager.
        a.override_redirect = False;
        ping_ = XCreateWindow(x_, DefaultRootWindow(x_), -10, -10, 1, 1, 0, CopyFromParent, InputOnly, CopyFromParent,
                              CWOverrideRedirect, &a);
    }
    // Starts the widths over long before they reach the limit of a window's size.
    if (pingWidth_ > 4000)
        pingWidth_ = 1;
    // Only widths asked in this call count. If the last one was 5, first is 6, and after a repeat
    // both 6 and 7 are answers, while 5 is an old one. The upper bound matters after starting
    // over: the window may still be 4001 wide while only 2 has been asked, and that must not pass.
    const int first = pingWidth_ + 1;
    const auto end = std::chrono::steady_clock::now() + Deadline();
    for (;;) {
        XResizeWindow(x_, ping_, static_cast<unsigned>(++pingWidth_), 1);
        XSync(x_, False);
        // Looked at often: every gesture and every look at a target waits for this.
        const auto quiet = std::chrono::steady_clock::now() + std::chrono::seconds(1);
        do {
            XWindowAttributes a{};
            if (XGetWindowAttributes(x_, ping_, &a) && a.width >= first && a.width <= pingWidth_)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        } while (std::chrono::steady_clock::now() < quiet);
        // Looked at only after a full quiet second, so each request gets its time even when the
        // deadline is short.
        if (std::chrono::steady_clock::now() > end)
            return false;
    }
}

// Drops the result on purpose: a gesture goes ahead even when the manager does not answer.
void Display::CatchUp() { (void)WindowManagerCaughtUp(); }

namespace {

// The child of the root that holds the window: the manager's frame, or the window itself.
Window TopLevelOf(::Display* x, Window w)
{
    // Climbs from parent to parent until the next one is the root. For a program window inside a
    // manager's frame that gives the frame; for a popup directly on the root it gives the popup
    // itself. None means that the window vanished on the way. The list of children is not used,
    // but Xlib allocates it and it has to be freed.
    for (;;) {
        Window root = 0, parent = 0;
        Window* children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(x, w, &root, &parent, &children, &count))
            return None;
        if (children)
            XFree(children);
        if (parent == root || parent == None)
            return w;
        w = parent;
    }
}

}  // namespace

// Tells whether a click at the point would reach the item's window: it must be on screen, be where
// the item says it is, contain the point, and not be covered there by another top-level window. An
// item without a window passes unchecked, as there is nothing to compare.
bool Display::Shows(const Item& item, Point at)
{
    if (!x_)
        return false;
    if (item.window == 0)
        return true;
    const Window w = item.window;
    XWindowAttributes a{};
    if (!XGetWindowAttributes(x_, w, &a) || a.map_state != IsViewable)
        return false;
    const Window root = DefaultRootWindow(x_);
    int x = 0, y = 0;
    Window child = None;
    if (!XTranslateCoordinates(x_, w, root, 0, 0, &x, &y, &child))
        return false;
    // Any difference means that the item's coordinates were taken before the window moved or
    // changed size. With x recorded as 100 and the window now at 104, the point would hit
    // something else.
    if (x != item.windowX || y != item.windowY || a.width != item.windowW || a.height != item.windowH)
        return false;
    // The right and bottom edges lie outside: a window at x 100 with width 50 covers 100 to 149.
    if (at.x < x || at.y < y || at.x >= x + a.width || at.y >= y + a.height || at.x < 0 || at.y < 0 || at.x >= width_ ||
        at.y >= height_)
        return false;
    // The topmost mapped child of the root at the point must hold the window.
    Window top = None;
    if (!XTranslateCoordinates(x_, root, root, at.x, at.y, &x, &y, &top) || top == None)
        return false;
    return TopLevelOf(x_, w) == top;
}

// Move, Press and Release are the bare steps: they neither wait for the manager nor settle, so
// that gestures can be put together from them. Coordinates are those of the whole screen.
void Display::Move(int x, int y)
{
    if (!x_)
        return;
    XTestFakeMotionEvent(x_, 0, x, y, CurrentTime);
    Sync();
}

void Display::Press(int button)
{
    if (!x_)
        return;
    XTestFakeButtonEvent(x_, static_cast<unsigned>(button), True, CurrentTime);
    Sync();
}

void Display::Release(int button)
{
    if (!x_)
        return;
    XTestFakeButtonEvent(x_, static_cast<unsigned>(button), False, CurrentTime);
    Sync();
}

void Display::Click(int x, int y, int button)
{
    if (!x_)
        return;
    CatchUp();
    Move(x, y);
    // Two single clicks close together would read as a double click: the
    // server holds the second press back past the double-click time.
    unsigned long delay = CurrentTime;
    // Measured after CatchUp, whose waiting already counts towards the gap. A second click 250 ms
    // after the first and within 10 pixels of it both ways gets a delay of 450, so the presses lie
    // 700 ms apart. CurrentTime is 0, which means no delay.
    const long long since = NowMs() - g_lastClickMs;
    if (std::abs(x - g_lastClickX) < 10 && std::abs(y - g_lastClickY) < 10 && since < 700)
        delay = static_cast<unsigned long>(700 - since);
    XTestFakeButtonEvent(x_, static_cast<unsigned>(button), True, delay);
    XTestFakeButtonEvent(x_, static_cast<unsigned>(button), False, CurrentTime);
    Sync();
    // The server takes the requests of one connection in order, so Sync comes back only after a
    // press that was held back. The time noted is therefore that of the click itself and not of
    // the call.
    g_lastClickMs = NowMs();
    g_lastClickX = x;
    g_lastClickY = y;
    Settle();
}

void Display::DoubleClick(int x, int y)
{
    if (!x_)
        return;
    CatchUp();
    Move(x, y);
    for (int i = 0; i < 2; ++i) {
        XTestFakeButtonEvent(x_, 1, True, CurrentTime);
        XTestFakeButtonEvent(x_, 1, False, CurrentTime);
    }
    Sync();
    // Noted for the next Click, which would otherwise join these two presses as a third.
    g_lastClickMs = NowMs();
    g_lastClickX = x;
    g_lastClickY = y;
    Settle();
}

void Display::Drag(int x0, int y0, int x1, int y1, int button, int steps)
{
    if (!x_)
        return;
    CatchUp();
    Move(x0, y0);
    Press(button);
    // Multiplies before dividing, so rounding does not add up and the last step lands exactly on
    // the target. From 10 to 20 in 4 steps the pointer visits 12, 15, 17 and 20.
    for (int i = 1; i <= steps; ++i)
        Move(x0 + (x1 - x0) * i / steps, y0 + (y1 - y0) * i / steps);
    Release(button);
    Settle();
}

// Presses a combination such as "ctrl+shift+s": the parts are split at the plus signs, the three
// short modifier names are replaced by X's own, and other parts must be X key names, such as
// Return. The keys go down in the order written and come up in reverse, so the modifiers are held
// around the last key.
void Display::Key(const std::string& combination)
{
    if (!x_)
        return;
    CatchUp();
    static const std::map<std::string, std::string> modifiers = {
        {"ctrl", "Control_L"}, {"shift", "Shift_L"}, {"alt", "Alt_L"}};
    // All parts are looked up before the first key goes down. An unknown name thus fails without
    // leaving a modifier pressed for the gestures that follow.
    std::vector<KeyCode> codes;
    size_t start = 0;
    for (;;) {
        const size_t plus = combination.find('+', start + 1);
        std::string part = combination.substr(start, plus == std::string::npos ? std::string::npos : plus - start);
        if (auto m = modifiers.find(part); m != modifiers.end())
            part = m->second;
        const KeySym sym = XStringToKeysym(part.c_str());
        const KeyCode code = sym == NoSymbol ? 0 : XKeysymToKeycode(x_, sym);
        // 0 is no valid key code; XKeysymToKeycode returns it for a symbol that is on no key of
        // this keyboard.
        if (code == 0) {
            ADD_FAILURE() << "no key for " << part;
            return;
        }
        codes.push_back(code);
        if (plus == std::string::npos)
            break;
        start = plus + 1;
    }
    for (KeyCode c : codes)
        XTestFakeKeyEvent(x_, c, True, CurrentTime);
    for (auto it = codes.rbegin(); it != codes.rend(); ++it)
        XTestFakeKeyEvent(x_, *it, False, CurrentTime);
    Sync();
    Settle();
}

void Display::KeyDown(const std::string& key) { KeyEdge(key, true); }

void Display::KeyUp(const std::string& key) { KeyEdge(key, false); }

// Sends one half of a key stroke. The name must be X's own, Control_L and not ctrl, as the short
// names are known to Key only. The key stays down on the server until KeyUp is called, and nothing
// here waits for the manager or settles.
void Display::KeyEdge(const std::string& key, bool down)
{
    if (!x_)
        return;
    const KeySym sym = XStringToKeysym(key.c_str());
    const KeyCode code = sym == NoSymbol ? 0 : XKeysymToKeycode(x_, sym);
    if (code == 0) {
        ADD_FAILURE() << "no key for " << key;
        return;
    }
    XTestFakeKeyEvent(x_, code, down ? True : False, CurrentTime);
    Sync();
}

// Types character by character, each as a full key stroke. A character without a key reports a
// failure and stops there, with the text before it already sent.
void Display::Type(const std::string& text)
{
    if (!x_)
        return;
    CatchUp();
    for (char c : text) {
        const auto p = Punctuation().find(c);
        const std::string name = p != Punctuation().end() ? p->second : std::string(1, c);
        const KeySym sym = XStringToKeysym(name.c_str());
        const KeyCode code = sym == NoSymbol ? 0 : XKeysymToKeycode(x_, sym);
        if (code == 0) {
            ADD_FAILURE() << "no key for '" << c << "'";
            return;
        }
        // Compares the symbol with what the key gives without modifiers. The key found for 'A'
        // gives 'a' by itself, so Shift is needed; for 'a' the two are equal and it is not.
        const bool shift = XkbKeycodeToKeysym(x_, code, 0, 0) != sym;
        const KeyCode shiftCode = XKeysymToKeycode(x_, XK_Shift_L);
        if (shift)
            XTestFakeKeyEvent(x_, shiftCode, True, CurrentTime);
        XTestFakeKeyEvent(x_, code, True, CurrentTime);
        XTestFakeKeyEvent(x_, code, False, CurrentTime);
        if (shift)
            XTestFakeKeyEvent(x_, shiftCode, False, CurrentTime);
    }
    Sync();
    Settle();
}

// Finds out whether some client holds the pointer, as an open menu does, by trying to grab it. The
// second connection is needed because the server refuses a grab only when another client has one:
// over x_ a grab of our own would go unnoticed.
bool Display::PointerFree()
{
    if (!x_)
        return false;
    ::Display* other = XOpenDisplay(name_.c_str());
    if (!other)
        return false;
    const int result = XGrabPointer(other, DefaultRootWindow(other), False, ButtonPressMask, GrabModeAsync, GrabModeAsync,
                                    None, None, CurrentTime);
    // The trial grab is given back at once, as it would keep the pointer from the program under
    // test.
    if (result == GrabSuccess)
        XUngrabPointer(other, CurrentTime);
    XCloseDisplay(other);
    return result == GrabSuccess;
}

// The same trial as in PointerFree, for the keyboard.
bool Display::KeyboardFree()
{
    if (!x_)
        return false;
    ::Display* other = XOpenDisplay(name_.c_str());
    if (!other)
        return false;
    const int result = XGrabKeyboard(other, DefaultRootWindow(other), False, GrabModeAsync, GrabModeAsync, CurrentTime);
    if (result == GrabSuccess)
        XUngrabKeyboard(other, CurrentTime);
    XCloseDisplay(other);
    return result == GrabSuccess;
}

// Looks for a visible window that goes past the window manager, as menus and tooltips do. Such
// windows get no frame and stay direct children of the root, so one level of the tree is enough.
// At least part of the window must lie on the screen. A window made by Cover counts as well.
bool Display::PopupShown()
{
    if (!x_)
        return false;
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    bool shown = false;
    if (XQueryTree(x_, DefaultRootWindow(x_), &root, &parent, &children, &count)) {
        for (unsigned i = 0; i < count && !shown; ++i) {
            XWindowAttributes a;
            // The window manager keeps a 1 x 1 window of its own off the screen.
            if (XGetWindowAttributes(x_, children[i], &a) && a.map_state == IsViewable && a.override_redirect &&
                a.width > 2 && a.height > 2 && a.x + a.width > 0 && a.y + a.height > 0 && a.x < width_ && a.y < height_)
                shown = true;
        }
        if (children)
            XFree(children);
    }
    return shown;
}

namespace {

// Prefers the UTF-8 title and falls back to the older WM_NAME for windows that have only that. The
// limit of 1024 counts units of four bytes, so up to 4096 bytes are read.
std::string TitleOf(::Display* x, Window w)
{
    const Atom netName = XInternAtom(x, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(x, "UTF8_STRING", False);
    Atom type = None;
    int format = 0;
    unsigned long n = 0, after = 0;
    unsigned char* name = nullptr;
    std::string title;
    if (XGetWindowProperty(x, w, netName, 0, 1024, False, utf8, &type, &format, &n, &after, &name) == Success && name) {
        title.assign(reinterpret_cast<char*>(name), n);
        XFree(name);
        return title;
    }
    char* old = nullptr;
    if (XFetchName(x, w, &old) && old) {
        title = old;
        XFree(old);
    }
    return title;
}

// The managed top-level windows, as the window manager lists them.
std::vector<Window> ClientWindows(::Display* x)
{
    std::vector<Window> windows;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(x, DefaultRootWindow(x), XInternAtom(x, "_NET_CLIENT_LIST", False), 0, 1024, False, XA_WINDOW,
                           &type, &format, &count, &after, &data) != Success || !data)
        return windows;
    // Items of 32 bits arrive as longs, the size of a Window, whatever the platform's word length.
    const Window* list = reinterpret_cast<Window*>(data);
    windows.assign(list, list + count);
    XFree(data);
    return windows;
}

}  // namespace

// Windows without a title are left out, and two windows of the same title give two entries.
std::vector<std::string> Display::TopLevelTitles()
{
    std::vector<std::string> titles;
    if (!x_)
        return titles;
    for (Window w : ClientWindows(x_))
        if (std::string title = TitleOf(x_, w); !title.empty())
            titles.push_back(std::move(title));
    return titles;
}

// Sends the window the notice a manager sends after moving it, with a position and size of the
// caller's choice. The window itself stays where it is; only the program's idea of its place
// changes.
void Display::TellWindowItIsAt(unsigned long window, int x, int y, int width, int height)
{
    if (!x_)
        return;
    XEvent e{};
    e.xconfigure.type = ConfigureNotify;
    e.xconfigure.send_event = True;
    e.xconfigure.display = x_;
    e.xconfigure.event = window;
    e.xconfigure.window = window;
    e.xconfigure.x = x;
    e.xconfigure.y = y;
    e.xconfigure.width = width;
    e.xconfigure.height = height;
    e.xconfigure.above = None;
    XSendEvent(x_, window, False, StructureNotifyMask, &e);
    Sync();
}

void Display::Minimise(unsigned long window)
{
    if (!x_)
        return;
    // This only sends the manager a request. Whether it was carried out is what Minimised tells.
    XIconifyWindow(x_, window, DefaultScreen(x_));
    Sync();
    Settle();
}

// Gives the window this one declares as its owner, as dialogs do, or 0 when it declares none.
unsigned long Display::TransientFor(unsigned long window)
{
    Window owner = 0;
    if (!x_ || !XGetTransientForHint(x_, window, &owner))
        return 0;
    return owner;
}

// WM_STATE is written by the window manager, and its type bears the same name as the property. The
// first of its items is the state. A window the manager has not taken on has no such property and
// counts as not minimised.
bool Display::Minimised(unsigned long window)
{
    if (!x_)
        return false;
    const Atom wmState = XInternAtom(x_, "WM_STATE", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(x_, window, wmState, 0, 2, False, wmState, &type, &format, &count, &after, &data) != Success || !data)
        return false;
    const bool iconic = format == 32 && count >= 1 && *reinterpret_cast<long*>(data) == IconicState;
    XFree(data);
    return iconic;
}

// Asks the manager to move the window instead of moving it directly. The message goes to the root
// with the redirect mask, which is how the manager hears it; the target is named in the event.
void Display::MoveWindowTo(unsigned long window, int x, int y)
{
    if (!x_)
        return;
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = window;
    e.xclient.message_type = XInternAtom(x_, "_NET_MOVERESIZE_WINDOW", False);
    e.xclient.format = 32;
    // Static gravity (x, y of the client area), x and y given, asked as a pager.
    e.xclient.data.l[0] = StaticGravity | (1L << 8) | (1L << 9) | (2L << 12);
    // Bits 8 and 9 of the flags announce these two values. The bits for width and height are not
    // set, so the zeros in the last two places are not taken as a size.
    e.xclient.data.l[1] = x;
    e.xclient.data.l[2] = y;
    XSendEvent(x_, DefaultRootWindow(x_), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
    Sync();
    Settle();
}

// Takes the first managed window whose title matches exactly. True means that the request was
// sent, not that the window is gone: the program may still ask its user or refuse.
bool Display::CloseWindow(const std::string& title)
{
    if (!x_)
        return false;
    for (Window w : ClientWindows(x_)) {
        if (TitleOf(x_, w) != title)
            continue;
        XEvent e{};
        e.xclient.type = ClientMessage;
        e.xclient.window = w;
        e.xclient.message_type = XInternAtom(x_, "_NET_CLOSE_WINDOW", False);
        e.xclient.format = 32;
        e.xclient.data.l[0] = CurrentTime;
        e.xclient.data.l[1] = 2;  // as a pager asks it
        XSendEvent(x_, DefaultRootWindow(x_), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
        Sync();
        Settle();
        return true;
    }
    return false;
}

// Opens a window that belongs to the test's connection and gives it the focus, so that the program
// under test loses it. Its id is not kept; the window lasts until the connection is closed.
void Display::OpenOwnWindow(const std::string& title)
{
    if (!x_)
        return;
    const Window w = XCreateSimpleWindow(x_, DefaultRootWindow(x_), width_ / 2, height_ / 2, 320, 200, 0, 0, 0xFFFFFF);
    XStoreName(x_, w, title.c_str());
    XChangeProperty(x_, w, XInternAtom(x_, "_NET_WM_NAME", False), XInternAtom(x_, "UTF8_STRING", False), 8,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(title.data()), static_cast<int>(title.size()));
    XMapWindow(x_, w);
    XSync(x_, False);
    // Mapping goes through the manager, so XSync alone does not mean that the window is shown. The
    // focus is asked for only once it is.
    WaitUntil([&] {
        XWindowAttributes a{};
        return XGetWindowAttributes(x_, w, &a) && a.map_state == IsViewable;
    });
    // As a pager asks it: the window manager gives the window the focus.
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = w;
    e.xclient.message_type = XInternAtom(x_, "_NET_ACTIVE_WINDOW", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = 2;
    e.xclient.data.l[1] = CurrentTime;
    XSendEvent(x_, DefaultRootWindow(x_), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
    XSync(x_, False);
}

// Empty when the manager names no active window, when it names window 0, and when the active
// window has no title.
std::string Display::ActiveWindowTitle()
{
    if (!x_)
        return {};
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(x_, DefaultRootWindow(x_), XInternAtom(x_, "_NET_ACTIVE_WINDOW", False), 0, 1, False,
                           XA_WINDOW, &type, &format, &count, &after, &data) != Success ||
        !data)
        return {};
    const Window w = count == 1 ? *reinterpret_cast<Window*>(data) : 0;
    XFree(data);
    return w ? TitleOf(x_, w) : std::string();
}

namespace {

// Packs each pixel into three bytes, red first: 0x3366CC becomes 33 66 CC. The fixed shifts fit
// the 24-bit screen the constructor asks Xvfb for. The row buffer is reused and must hold three
// bytes for each pixel of the width.
void WriteRows(png_structp png, XImage* image, int width, int height, unsigned char* row)
{
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const unsigned long pixel = XGetPixel(image, x, y);
            row[x * 3] = static_cast<unsigned char>((pixel & image->red_mask) >> 16);
            row[x * 3 + 1] = static_cast<unsigned char>((pixel & image->green_mask) >> 8);
            row[x * 3 + 2] = static_cast<unsigned char>(pixel & image->blue_mask);
        }
        png_write_row(png, row);
    }
}

// libpng reports errors by a long jump, so nothing here owns memory.
bool WritePng(std::FILE* f, png_structp png, png_infop info, XImage* image, int width, int height, unsigned char* row)
{
    // Returns 0 when first passed. On an error in any libpng call below, control comes back to
    // this point with another value, skipping the rest. The caller then frees everything.
    if (setjmp(png_jmpbuf(png)) != 0)
        return false;
    png_init_io(png, f);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    WriteRows(png, image, width, height, row);
    png_write_end(png, nullptr);
    return true;
}

}  // namespace

// Saves the whole screen and returns the path, or an empty string when any step failed. The
// counter is shared by all names and goes up with each picture, so "failure-1.png" is not
// overwritten by a second failure.
std::string Display::Screenshot(const std::string& name)
{
    if (!x_)
        return {};
    XImage* image = XGetImage(x_, DefaultRootWindow(x_), 0, 0, static_cast<unsigned>(width_), static_cast<unsigned>(height_),
                              AllPlanes, ZPixmap);
    if (!image)
        return {};
    const std::filesystem::path path = out_ / (name + "-" + std::to_string(++shots_) + ".png");
    std::FILE* f = std::fopen(path.c_str(), "wb");
    // Each step depends on the one before: without a file there is no writer, without a writer no
    // info. The clean-up below goes by the same pointers.
    png_structp png = f ? png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr) : nullptr;
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    std::vector<unsigned char> row(static_cast<size_t>(width_) * 3);
    const bool ok = info && WritePng(f, png, info, image, width_, height_, row.data());
    if (png)
        png_destroy_write_struct(&png, info ? &info : nullptr);
    if (f)
        std::fclose(f);
    XDestroyImage(image);
    return ok ? path.string() : std::string();
}

// Lays a plain window over part of the screen, for tests of what happens when a target is hidden.
// With override_redirect the manager leaves it where it is put and adds no frame. The returned id
// is for Uncover.
unsigned long Display::Cover(int x, int y, int width, int height)
{
    if (!x_)
        return 0;
    XSetWindowAttributes a{};
    a.override_redirect = True;
    a.background_pixel = 0xFF00FF;  // a colour no dialog shows
    const Window w = XCreateWindow(x_, DefaultRootWindow(x_), x, y, static_cast<unsigned>(width), static_cast<unsigned>(height), 0,
                                   CopyFromParent, InputOutput, CopyFromParent, CWOverrideRedirect | CWBackPixel, &a);
    XMapRaised(x_, w);
    XSync(x_, False);
    WaitUntil([&] {
        XWindowAttributes attributes{};
        return XGetWindowAttributes(x_, w, &attributes) && attributes.map_state == IsViewable;
    });
    return w;
}

// Accepts 0, so the result of a Cover that made no window can be passed on unchecked.
void Display::Uncover(unsigned long window)
{
    if (!x_ || !window)
        return;
    XDestroyWindow(x_, window);
    XSync(x_, False);
}

// Returns the colours as 0xRRGGBB, row by row: with width 4 the pixel at column 2 of row 1 is
// number 6. The rectangle must lie wholly on the screen, otherwise the server refuses it and the
// result is empty.
std::vector<unsigned long> Display::Pixels(int x, int y, int width, int height)
{
    std::vector<unsigned long> out;
    if (!x_ || width <= 0 || height <= 0)
        return out;
    XImage* image = XGetImage(x_, DefaultRootWindow(x_), x, y, static_cast<unsigned>(width), static_cast<unsigned>(height),
                              AllPlanes, ZPixmap);
    if (!image)
        return out;
    out.reserve(static_cast<size_t>(width) * static_cast<size_t>(height));
    for (int row = 0; row < height; ++row)
        for (int col = 0; col < width; ++col)
            out.push_back(XGetPixel(image, col, row) & 0xFFFFFF);
    XDestroyImage(image);
    return out;
}

// Reads the cursor shown now, whichever window set it. Without the XFixes extension the result
// stays as constructed. The name is filled in only for a cursor that has one.
Display::Cursor Display::PointerCursor()
{
    Cursor c;
    if (!x_)
        return c;
    int event = 0, error = 0;
    if (!XFixesQueryExtension(x_, &event, &error))
        return c;
    XFixesCursorImage* image = XFixesGetCursorImage(x_);
    if (!image)
        return c;
    c.width = image->width;
    c.height = image->height;
    c.pixels.assign(image->pixels, image->pixels + static_cast<size_t>(image->width) * image->height);
    if (image->atom != None) {
        if (char* name = XGetAtomName(x_, image->atom)) {
            c.name = name;
            XFree(name);
        }
    }
    // One call frees the image together with its pixels, which is why they were copied out above.
    XFree(image);
    return c;
}

// To be called before the program that sends the messages starts: events sent before the selection
// are not delivered. XSync makes sure that the server knows of it on return.
void Display::HearStartupMessages()
{
    if (x_) {
        XSelectInput(x_, DefaultRootWindow(x_), PropertyChangeMask);
        XSync(x_, False);
    }
}

// Collects start-up messages until the wanted one is whole or the deadline passes. Both ways it
// returns all that came complete, so the caller has to look for the wanted one. XSelectInput
// replaces the earlier mask, so a call of AnswersPing after HearStartupMessages would end the
// listening.
std::vector<std::string> Display::StartupMessagesUntil(const std::string& wanted, std::chrono::milliseconds deadline)
{
    std::vector<std::string> whole;
    if (!x_)
        return whole;
    const Atom begin = XInternAtom(x_, "_NET_STARTUP_INFO_BEGIN", False);
    const Atom more = XInternAtom(x_, "_NET_STARTUP_INFO", False);
    // Twenty bytes a client message, a message per sending window, ended by a NUL.
    std::map<Window, std::string> parts;
    WaitUntil(
        [&] {
            XEvent in{};
            while (XCheckTypedEvent(x_, ClientMessage, &in)) {
                if (in.xclient.format != 8 || (in.xclient.message_type != begin && in.xclient.message_type != more))
                    continue;
                // Kept apart by sending window, as the pieces of two messages may arrive mixed. A
                // text of 25 bytes takes two events: 20 bytes, then 5 and the NUL that ends it.
                std::string& part = parts[in.xclient.window];
                if (in.xclient.message_type == begin)
                    part.clear();
                for (int i = 0; i < 20; ++i) {
                    if (in.xclient.data.b[i] == '\0') {
                        whole.push_back(part);
                        part.clear();
                        break;
                    }
                    part += in.xclient.data.b[i];
                }
            }
            return std::find(whole.begin(), whole.end(), wanted) != whole.end();
        },
        deadline);
    // Ends the listening and, with True, throws away the events still queued, so that a later wait
    // does not find them.
    XSelectInput(x_, DefaultRootWindow(x_), NoEventMask);
    XSync(x_, True);
    return whole;
}

// Asks the window's program for a sign of life: a program that handles its events sends the
// message back to the root unchanged. False means that no answer came before the deadline.
bool Display::AnswersPing(unsigned long window, std::chrono::milliseconds deadline)
{
    if (!x_ || !window)
        return false;
    // The answer goes to the root window, to whoever hears its structure
    // (the toolkit sends it so); the test listens there too.
    XSelectInput(x_, DefaultRootWindow(x_), StructureNotifyMask);
    const Atom protocols = XInternAtom(x_, "WM_PROTOCOLS", False);
    const Atom ping = XInternAtom(x_, "_NET_WM_PING", False);
    // A new number for each ping, so that a late answer to an earlier one is not taken for this
    // one. The first ping sends 1001.
    static long stamp = 1000;
    const long sent = ++stamp;
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = window;
    e.xclient.message_type = protocols;
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(ping);
    e.xclient.data.l[1] = sent;
    e.xclient.data.l[2] = static_cast<long>(window);
    // With an empty event mask the server hands the event to the client that created the window,
    // whatever that client listens for.
    XSendEvent(x_, window, False, NoEventMask, &e);
    XSync(x_, False);
    bool answered = false;
    WaitUntil(
        [&] {
            XEvent in{};
            while (XCheckTypedEvent(x_, ClientMessage, &in)) {
                if (in.xclient.message_type == protocols && static_cast<Atom>(in.xclient.data.l[0]) == ping &&
                    in.xclient.data.l[1] == sent)
                    answered = true;
            }
            return answered;
        },
        deadline);
    XSelectInput(x_, DefaultRootWindow(x_), NoEventMask);
    // Nothing else of this connection reads events: what came meanwhile goes.
    XSync(x_, True);
    return answered;
}

}  // namespace realinput
