#pragma once
// An X server of its own (Xvfb) with the window manager openbox, and real
// input sent through the XTest extension. See RealInput.h.

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <sys/types.h>

struct _XDisplay;

namespace realinput {

struct Item;
struct Point;

class Display {
public:
    // Starts Xvfb on a free display and openbox on it; waits until the
    // window manager runs. name names the output folder of this display's
    // screenshots and logs (under the build's realinput folder).
    // windowManager: "openbox", or "fluxbox" (which places and stacks new
    // windows its own way) for the tests that check what a manager may change.
    explicit Display(const std::string& name, int width = 1280, int height = 1024,
                     const std::string& windowManager = "openbox");
    ~Display();
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    bool Ready() const { return x_ != nullptr; }
    const std::string& Name() const { return name_; }  // ":N"
    const std::filesystem::path& OutputDir() const { return out_; }
    int Width() const { return width_; }
    int Height() const { return height_; }

    // Called after every gesture (a click, a double click, a drag, keys):
    // a Program makes each gesture return once it has answered its probe
    // after it, as a person waits for the screen before the next gesture.
    void SetSettle(std::function<void()> settle) { settle_ = std::move(settle); }
    // Asked at every failed assertion: a note printed beside the failure
    // (how the program started on the display ended), or empty.
    void SetEndNote(std::function<std::string()> note) { endNote_ = std::move(note); }

    // Pointer and buttons (1 left, 2 middle, 3 right); Move, Press and Release do not settle.
    // Click, DoubleClick, Drag, Key and Type wait for the window manager to catch up, before and after.
    void Move(int x, int y);
    void Press(int button = 1);
    void Release(int button = 1);
    void Click(int x, int y, int button = 1);
    void DoubleClick(int x, int y);
    // Press at (x0, y0), move in steps with the button held, release at (x1, y1).
    void Drag(int x0, int y0, int x1, int y1, int button = 1, int steps = 8);
    // Keys by X key names joined by '+': "ctrl+s", "Delete", "alt+F4", "Down", "Return".
    void Key(const std::string& combination);
    // One key pressed, and let go later, as a person does who holds it; these do not settle.
    void KeyDown(const std::string& key);
    void KeyUp(const std::string& key);
    // Types plain text (letters, digits, space and punctuation of the US keyboard).
    void Type(const std::string& text);

    // True when another client can grab the pointer now: nobody holds it.
    bool PointerFree();
    // The same for the keyboard: no menu or other window still holds it.
    bool KeyboardFree();
    // True while an override-redirect window (a menu, a drop-down list, a tooltip) is mapped.
    bool PopupShown();
    // The titles of the managed top-level windows.
    std::vector<std::string> TopLevelTitles();
    // A plain top-level window of the test's own (another program, to the
    // editor), mapped and asked active through the window manager.
    void OpenOwnWindow(const std::string& title);
    // The title of the window the window manager reports active; empty when none.
    std::string ActiveWindowTitle();
    // Asks the window manager to close the managed window with this title, as
    // its close button or a pager does (it sends the window WM_DELETE_WINDOW);
    // false when no such window is managed. Settles like a gesture.
    bool CloseWindow(const std::string& title);
    // Tells a window where it is, as a window manager does with a synthetic
    // ConfigureNotify after it moved the window's frame, whatever the truth.
    void TellWindowItIsAt(unsigned long window, int x, int y, int width, int height);
    // Asks the window manager, as a pager does, to move a window so that its
    // client area's corner is at x, y: a move the user makes, without the
    // timing of a drag.
    void MoveWindowTo(unsigned long window, int x, int y);
    // Asks the window manager to minimise a window, as its title-bar button does.
    void Minimise(unsigned long window);
    // Whether the window is minimised (its WM_STATE is iconic).
    bool Minimised(unsigned long window);
    // The window that `window` belongs to (a box's owner), 0 when none.
    unsigned long TransientFor(unsigned long window);

    // Returns once the window manager has handled every request sent to it
    // before the call (the program's windows mapped, placed, moved); false
    // at once for a manager that did not answer at the start, and false with
    // a failure when it did not answer by the deadline.
    bool WindowManagerCaughtUp();
    // True when the X server agrees with the program about the item's
    // window: mapped, at the place and size the probe gave, and the window
    // on top at the point, which lies within it. An item of no X window
    // (an older probe) cannot be checked and counts as shown.
    bool Shows(const Item& item, Point at);

    // A plain window of the test laid over a rectangle of the screen, above
    // everything and unframed (the window manager leaves it alone), mapped
    // once the call returns; Uncover takes it away again.
    unsigned long Cover(int x, int y, int width, int height);
    void Uncover(unsigned long window);
    // The screen's pixels of a rectangle, 0xRRGGBB each, row by row.
    std::vector<unsigned long> Pixels(int x, int y, int width, int height);

    // The pointer's cursor as the X server shows it now: the name it was
    // given (a cursor theme names its cursors; empty when none) and its image.
    struct Cursor {
        std::string name;
        int width = 0, height = 0;
        std::vector<unsigned long> pixels;
        bool SameImage(const Cursor& o) const { return width == o.width && height == o.height && pixels == o.pixels; }
    };
    Cursor PointerCursor();
    // Sends a window _NET_WM_PING, as a window manager does to find out
    // whether its program still answers; true when the answer came in time.
    bool AnswersPing(unsigned long window, std::chrono::milliseconds deadline);
    // Starts hearing the start-up notification messages sent to the root
    // window (what a launcher's busy pointer follows).
    void HearStartupMessages();
    // The whole messages heard since, waiting up to `deadline` for `wanted`
    // among them; hearing stops.
    std::vector<std::string> StartupMessagesUntil(const std::string& wanted, std::chrono::milliseconds deadline);

    // Saves the whole screen as OutputDir()/name.png; returns the path ("" on failure).
    std::string Screenshot(const std::string& name);
    // What SetEndNote's function says now; empty when none is set.
    std::string EndNote() const { return endNote_ ? endNote_() : std::string(); }

    // The display of the running test, for the screenshots of failures.
    static Display* Current();

private:
    // Presses (down) or lets go of one key, named as X names its keysym.
    void KeyEdge(const std::string& key, bool down);
    void Sync();
    // The window manager first: a press it holds in a grab of its own reaches
    // the program only once the manager lets it go.
    void Settle()
    {
        CatchUp();
        if (settle_)
            settle_();
    }
    bool WindowManagerRunning();
    bool Ping();
    void CatchUp();

    std::string name_;
    std::filesystem::path out_;
    int folderHold_ = -1;
    int width_, height_;
    pid_t xvfb_ = -1;
    pid_t wm_ = -1;
    _XDisplay* x_ = nullptr;
    int shots_ = 0;
    unsigned long ping_ = 0;  // an unmapped window of ours the window manager resizes on request
    int pingWidth_ = 1;
    bool managerAnswers_ = false;
    std::function<void()> settle_;
    std::function<std::string()> endNote_;
};

}  // namespace realinput
