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

    explicit operator bool() const { return kind != 0; }
    int CentreX() const { return x + w / 2; }
    int CentreY() const { return y + h / 2; }
    bool Has(char flag) const { return flags.find(flag) != std::string::npos; }
    bool Contains(const Item& o) const { return o.x >= x && o.y >= y && o.x + o.w <= x + w && o.y + o.h <= y + h; }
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

class Program {
public:
    // Starts program with args on the display; name names its log and probe files.
    Program(Display& display, const std::filesystem::path& program, const std::vector<std::string>& args,
            const std::string& name = "program");
    ~Program();  // Stop()
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    bool Started() const { return pid_ > 0; }
    bool Running();
    // Ends the program (SIGTERM, then SIGKILL after a deadline).
    void Stop();
    // The private VESK_HOME (and XDG folders) of this program: OutputDir()/<name>-home,
    // kept as the test may have prepared it (the Display empties OutputDir()).
    const std::filesystem::path& HomeDir() const { return home_; }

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

private:
    Display& display_;
    std::filesystem::path home_, probe_, log_;
    pid_t pid_ = -1;
    int seq_ = 0;
};

}  // namespace realinput
