#pragma once
// A program started on a Display, answering the window probe. See RealInput.h.

#include <filesystem>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include <sys/types.h>

namespace realinput {

class Display;

// One line of the probe's answer (platform/ui/TestProbe.h).
struct Item {
    char kind = 0;  // 'W' widget, 'A' menu or tool-bar action, 'I' row of a list, 'T' title-bar button; 0: nothing found
    int x = 0, y = 0, w = 0, h = 0;  // screen pixels
    std::string cls;    // Qt class
    std::string view;   // framework class of the window (CVeskView, ...), or empty
    std::string name;   // object name
    int id = 0;         // control id, command id or row
    std::string flags;  // a active, f focus, d disabled, c checked, o a child window covered in part by another
    std::string title;  // title of the window or MDI child it is in
    std::string text;
    // The X window of the item's top-level window (0: none) and where the program believes it is.
    unsigned long window = 0;
    int windowX = 0, windowY = 0, windowW = 0, windowH = 0;

    explicit operator bool() const { return kind != 0; }
    int CentreX() const { return x + w / 2; }
    int CentreY() const { return y + h / 2; }
    bool Has(char flag) const { return flags.find(flag) != std::string::npos; }
    bool Contains(const Item& o) const { return o.x >= x && o.y >= y && o.x + o.w <= x + w && o.y + o.h <= y + h; }
};

// A point on the screen.
struct Point {
    int x = 0, y = 0;
};

using Match = std::function<bool(const Item&)>;
Match Kind(char kind);
Match Titled(const std::string& title);
Match TitleStarts(const std::string& prefix);
Match OfClass(const std::string& qtClass);
Match OfView(const std::string& viewClass);
Match WithText(const std::string& text);  // exact; '&' of menu texts ignored
Match WithId(int id);
Match Flagged(char flag);
Match All(std::initializer_list<Match> matches);

// Where in an item a gesture goes, worked out afresh from each look at it.
using Spot = std::function<Point(const Item&)>;
Spot Centre();
Spot At(int dx, int dy);  // from the item's top-left corner

// What a gesture aims at, found in one look at the program's windows: the
// item (empty when not there) and the point on the screen.
struct Aim {
    Item item;
    Point at;
    explicit operator bool() const { return static_cast<bool>(item); }
};
using Target = std::function<Aim(const std::vector<Item>& look)>;
// The first item that matches, at the spot.
Target On(const Match& match, const Spot& spot = Centre());
// The first item matching inner that lies within an item matching outer.
Target Inside(const Match& outer, const Match& inner, const Spot& spot = Centre());
// The client area of the first view matching (its largest scroll-area viewport, or the view itself).
Target OnClientOf(const Match& view, const Spot& spot = Centre());

class Program {
public:
    // Starts program with args on the display; name names its log and probe files.
    // `home`: the settings and runtime folders to use, when they are another's (a later start in one session).
    Program(Display& display, const std::filesystem::path& program, const std::vector<std::string>& args,
            const std::string& name = "program", const std::filesystem::path& home = {});
    ~Program();  // Stop()
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    bool Started() const { return pid_ > 0; }
    bool Running();
    // How the program ended, once Running() has seen it end: its exit code,
    // or 128 + the number of the signal that ended it; -1 before.
    int ExitCode() const { return exitCode_; }
    // For a failure message, once Running() has seen the program end: its
    // exit code or the signal that ended it, and the last lines of its output.
    std::string HowItEnded() const;
    // Ends the program (SIGTERM, then SIGKILL after a deadline).
    void Stop();
    // The private VESK_HOME (and XDG folders) of this program: OutputDir()/<name>-home,
    // kept as the test may have prepared it (the Display empties OutputDir()).
    const std::filesystem::path& HomeDir() const { return home_; }
    pid_t Pid() const { return pid_; }

    // A fresh answer of the probe; empty when the program has ended, and
    // empty with a failure when no answer came by the deadline.
    std::vector<Item> Probe();
    std::vector<Item> FindAll(const Match& match);
    Item Find(const Match& match);
    // Probes until an item matches; a failure naming what when the deadline passes.
    Item WaitFor(const Match& match, const std::string& what);
    // Probes until no item matches.
    bool WaitGone(const Match& match, const std::string& what);
    // Returns once the program has answered the probe after all input sent so far.
    void Settle() { (void)Probe(); }
    // The client area of a view (its scroll area's viewport), or the view itself.
    Item ClientOf(const Item& view);

    // Gestures aimed at what the program shows. Each looks afresh until the
    // target is at rest: the window manager has handled every request made
    // so far, two looks in a row find it in the same place, its window is
    // mapped where the program believes it is, and nothing covers the point.
    // Only then does the pointer go there, so a window that the window
    // manager or the program places, centres or tiles late is not missed.
    // A failure naming what when the deadline passes (nothing is sent then).
    Item WaitForStable(const Match& match, const std::string& what);
    Aim WaitForStable(const Target& target, const std::string& what);
    Item ClickOn(const Match& match, const std::string& what, const Spot& spot = Centre(), int button = 1);
    Aim ClickOn(const Target& target, const std::string& what, int button = 1);
    Item DoubleClickOn(const Match& match, const std::string& what, const Spot& spot = Centre());
    Aim DoubleClickOn(const Target& target, const std::string& what);
    // Both ends at rest in the same look, then Display::Drag between them.
    bool DragBetween(const Match& from, const Spot& fromSpot, const Match& to, const Spot& toSpot, const std::string& what,
                     int button = 1, int steps = 8);
    bool DragBetween(const Target& from, const Target& to, const std::string& what, int button = 1, int steps = 8);

private:
    // Looks until every target is at rest (see WaitForStable); their aims, or empty ones.
    std::vector<Aim> Steady(const std::vector<Target>& targets, const std::string& what);
    // "the program has ended: " and HowItEnded(), for a failure that tells it.
    std::string Gone();

    Display& display_;
    std::filesystem::path home_, probe_, log_;
    pid_t pid_ = -1;
    bool ended_ = false;  // reaped: pid_ may belong to another process now
    int status_ = 0;      // of waitpid, once ended_
    int waitError_ = 0;   // errno of a waitpid that found no such child
    int exitCode_ = -1;
    bool told_ = false;  // a failure message said how it ended
    int seq_ = 0;
};

}  // namespace realinput
