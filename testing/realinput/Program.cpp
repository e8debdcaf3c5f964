/*
 * Starts a program in a child process on a test's display, asks it through files what it shows,
 * and aims mouse gestures at the answers. A Match picks items, a Spot picks a point in an item,
 * and a Target searches one look and gives an Aim. Probe takes a look, Steady repeats looks until
 * the aims hold still, and the click and drag methods act on its result. Running reaps the child
 * and records its end for the failure messages. The display holds callbacks into the Program, so
 * the Program must be destroyed before its Display.
 */
#include "testing/realinput/Program.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "testing/realinput/RealInput.h"

namespace realinput {

namespace {

// Drops each '&', so "&Save" and "Save" compare equal; a doubled "&&" vanishes as well.
std::string WithoutAmpersand(const std::string& s)
{
    std::string r;
    for (char c : s)
        if (c != '&')
            r += c;
    return r;
}

// Splits one answer line at its tabs. Empty fields are kept, so the field count stays fixed even
// when a title or text is empty. On false the item is untouched; a number field that holds no
// number reads as 0.
bool Parse(const std::string& line, Item& item)
{
    std::vector<std::string> f;
    std::string::size_type start = 0;
    for (;;) {
        const auto tab = line.find('\t', start);
        f.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos)
            break;
        start = tab + 1;
    }
    // Twelve fields, and from newer probes five more: the item's X window and its place.
    if ((f.size() != 12 && f.size() != 17) || f[0].size() != 1)
        return false;
    item.kind = f[0][0];
    item.x = std::atoi(f[1].c_str());
    item.y = std::atoi(f[2].c_str());
    item.w = std::atoi(f[3].c_str());
    item.h = std::atoi(f[4].c_str());
    item.cls = f[5];
    item.view = f[6];
    item.name = f[7];
    item.id = std::atoi(f[8].c_str());
    item.flags = f[9];
    item.title = f[10];
    item.text = f[11];
    // A twelve-field line leaves the window members as the caller's Item had them.
    if (f.size() == 17) {
        item.window = std::strtoul(f[12].c_str(), nullptr, 10);
        item.windowX = std::atoi(f[13].c_str());
        item.windowY = std::atoi(f[14].c_str());
        item.windowW = std::atoi(f[15].c_str());
        item.windowH = std::atoi(f[16].c_str());
    }
    return true;
}

// The client area of a view in one look: its largest scroll-area viewport, or the view itself.
Item ClientIn(const std::vector<Item>& look, const Item& view)
{
    Item client = view;
    int area = 0;
    // Strictly greater, so of two viewports with equal area the first in the look wins, and one of
    // zero area is not taken.
    for (const Item& i : look)
        if (i.kind == 'W' && i.name == "qt_scrollarea_viewport" && view.Contains(i) && i.w * i.h > area) {
            client = i;
            area = i.w * i.h;
        }
    return client;
}

// Compares the point, the item's rectangle and its window's id and rectangle. Titles, texts and
// flags are left out, so a label that changes in place still counts as at rest.
bool SamePlace(const Aim& a, const Aim& b)
{
    const Item &i = a.item, &j = b.item;
    return a.at.x == b.at.x && a.at.y == b.at.y && i.x == j.x && i.y == j.y && i.w == j.w && i.h == j.h && i.window == j.window &&
           i.windowX == j.windowX && i.windowY == j.windowY && i.windowW == j.windowW && i.windowH == j.windowH;
}

std::string Describe(const Aim& a)
{
    std::ostringstream s;
    s << "item at " << a.item.x << "," << a.item.y << " " << a.item.w << "x" << a.item.h << ", point " << a.at.x << "," << a.at.y
      << ", window " << a.item.window << " at " << a.item.windowX << "," << a.item.windowY << " " << a.item.windowW << "x"
      << a.item.windowH;
    return s.str();
}

// "SIGKILL (9)"; the number alone for a signal without a name.
std::string SignalName(int number)
{
    // The glibc call gives the name without its "SIG" prefix, or null for a number it does not
    // know.
    const char* abbrev = ::sigabbrev_np(number);
    const std::string n = std::to_string(number);
    return abbrev ? "SIG" + std::string(abbrev) + " (" + n + ")" : "number " + n;
}

// The last lines of a program's output for a failure message. Only the end
// of the file is read: a program that wrote without end must not make the
// message huge or slow.
std::string OutputTail(const std::filesystem::path& log)
{
    constexpr std::streamoff kTailBytes = 8192;
    constexpr size_t kLines = 20;
    std::ifstream in(log, std::ios::binary);
    in.seekg(0, std::ios::end);
    // A file that did not open leaves the stream failed, and -1 then stands for unreadable, apart
    // from a size of 0.
    const std::streamoff size = in ? static_cast<std::streamoff>(in.tellg()) : -1;
    if (size < 0)
        return "its output " + log.string() + " cannot be read";
    // A file of 10000 bytes is read from offset 1808, one of 500 bytes from 0.
    const std::streamoff from = std::max<std::streamoff>(0, size - kTailBytes);
    in.seekg(from);
    std::string tail(static_cast<size_t>(size - from), '\0');
    in.read(tail.data(), static_cast<std::streamsize>(tail.size()));
    // Keeps just the bytes really read, in case the read came up short.
    tail.resize(static_cast<size_t>(std::max<std::streamsize>(0, in.gcount())));
    std::vector<std::string> lines;
    std::istringstream split(tail);
    for (std::string line; std::getline(split, line);)
        lines.push_back(line);
    // A line cut by the start of the tail is not shown in part.
    if (from > 0 && !lines.empty())
        lines.erase(lines.begin());
    if (lines.empty())
        return "its output " + log.string() + " is empty";
    std::string r = "the last lines of its output " + log.string() + ":";
    // With 50 lines left this starts at index 30 and shows the last 20; with 20 or fewer it starts
    // at 0.
    for (size_t i = lines.size() > kLines ? lines.size() - kLines : 0; i < lines.size(); ++i)
        r += "\n  | " + lines[i];
    return r;
}

}  // namespace

// These makers capture their arguments by value, so a Match may outlive the strings it was built
// from.
Match Kind(char kind) { return [kind](const Item& i) { return i.kind == kind; }; }
Match Titled(const std::string& title) { return [title](const Item& i) { return i.title == title; }; }
// rfind with position 0 tries the start of the title alone, which makes it a prefix test; an empty
// prefix matches any title.
Match TitleStarts(const std::string& prefix) { return [prefix](const Item& i) { return i.title.rfind(prefix, 0) == 0; }; }
Match OfClass(const std::string& qtClass) { return [qtClass](const Item& i) { return i.cls == qtClass; }; }
Match OfView(const std::string& viewClass) { return [viewClass](const Item& i) { return i.view == viewClass; }; }
Match WithText(const std::string& text)
{
    return [text](const Item& i) { return WithoutAmpersand(i.text) == WithoutAmpersand(text); };
}
Match WithId(int id) { return [id](const Item& i) { return i.id == id; }; }
Match Flagged(char flag) { return [flag](const Item& i) { return i.Has(flag); }; }
// Stops at the first Match that refuses; an empty list accepts any item.
Match All(std::initializer_list<Match> matches)
{
    std::vector<Match> all(matches);
    return [all](const Item& i) {
        for (const Match& m : all)
            if (!m(i))
                return false;
        return true;
    };
}

Spot Centre() { return [](const Item& i) { return Point{i.CentreX(), i.CentreY()}; }; }
Spot At(int dx, int dy) { return [dx, dy](const Item& i) { return Point{i.x + dx, i.y + dy}; }; }

// Takes the first match in the look's order. When nothing matches, the empty Aim tests false,
// which is how callers tell a miss.
Target On(const Match& match, const Spot& spot)
{
    return [match, spot](const std::vector<Item>& look) {
        for (const Item& i : look)
            if (match(i))
                return Aim{i, spot(i)};
        return Aim{};
    };
}

// An outer item without a fitting inner one does not end the search: the next matching outer item
// is tried.
Target Inside(const Match& outer, const Match& inner, const Spot& spot)
{
    return [outer, inner, spot](const std::vector<Item>& look) {
        for (const Item& o : look)
            if (outer(o))
                for (const Item& i : look)
                    if (inner(i) && o.Contains(i))
                        return Aim{i, spot(i)};
        return Aim{};
    };
}

// The first matching view decides. Without a viewport inside it, the view itself is aimed at.
Target OnClientOf(const Match& view, const Spot& spot)
{
    return [view, spot](const std::vector<Item>& look) {
        for (const Item& v : look)
            if (view(v)) {
                const Item client = ClientIn(look, v);
                return Aim{client, spot(client)};
            }
        return Aim{};
    };
}

Program::Program(Display& display, const std::filesystem::path& program, const std::vector<std::string>& args,
                 const std::string& name, const std::filesystem::path& home)
    : display_(display)
{
    const std::filesystem::path out = display.OutputDir();
    home_ = home.empty() ? out / (name + "-home") : home;
    probe_ = out / (name + ".probe");
    log_ = out / (name + ".log");
    std::error_code ec;
    for (const char* d : {"config", "data", "cache", "runtime"})
        std::filesystem::create_directories(home_ / d, ec);
    // The XDG base directory rules want the runtime folder open to its owner alone.
    std::filesystem::permissions(home_ / "runtime", std::filesystem::perms::owner_all, ec);
    if (!display.Ready())
        return;
    pid_ = ::fork();
    // The parent's branch, also taken when fork fails: pid_ is then -1, so Running says false and
    // Probe returns nothing.
    if (pid_ != 0) {
        display.SetSettle([this] {
            if (Running())
                (void)Probe();
        });
        // Any failure of the test after the program ended says how, unless a message of ours did.
        display.SetEndNote([this] { return Running() || told_ ? std::string() : Gone(); });
        return;
    }
    ::setpgid(0, 0);
    // A test program killed at its time-out takes the program with it.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    // Standard output and error both go to the log, which OutputTail later quotes in failure
    // messages.
    const int logFd = ::open(log_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (logFd >= 0) {
        ::dup2(logFd, 1);
        ::dup2(logFd, 2);
    }
    const int devnull = ::open("/dev/null", O_RDONLY);
    if (devnull >= 0)
        ::dup2(devnull, 0);
    // Descriptors inherited from the test, such as its X connection, would otherwise stay open in
    // the program for as long as it runs.
    for (int fd = 3; fd < 1024; ++fd)
        ::close(fd);
    ::unsetenv("QT_QPA_PLATFORM");
    ::unsetenv("WAYLAND_DISPLAY");
    ::setenv("DISPLAY", display.Name().c_str(), 1);
    ::setenv("VESK_PROBE", probe_.c_str(), 1);
    ::setenv("VESK_HOME", home_.c_str(), 1);
    ::setenv("HOME", home_.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (home_ / "config").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (home_ / "data").c_str(), 1);
    ::setenv("XDG_CACHE_HOME", (home_ / "cache").c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", (home_ / "runtime").c_str(), 1);
    // argv owns the strings and cargs merely points into them, so argv must be complete before the
    // pointers are taken and must live until execv.
    std::vector<std::string> argv{program.string()};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> cargs;
    for (std::string& a : argv)
        cargs.push_back(a.data());
    cargs.push_back(nullptr);
    ::execv(cargs[0], cargs.data());
    // Reached only when execv failed. The reason lands in the log through the redirected standard
    // error, and the parent sees exit code 127.
    std::perror(cargs[0]);
    ::_exit(127);
}

Program::~Program()
{
    // Both callbacks capture this object, so they are taken back before it goes away.
    display_.SetSettle({});
    display_.SetEndNote({});
    Stop();
}

// Asks without blocking. The call that finds the child ended also reaps it, so the result is
// stored and ended_ keeps waitpid from being called for that number again.
bool Program::Running()
{
    if (pid_ <= 0 || ended_)
        return false;
    int status = 0;
    const pid_t r = ::waitpid(pid_, &status, WNOHANG);
    if (r == 0)
        return true;
    ended_ = true;
    if (r == pid_) {
        status_ = status;
        // As shells report it: a program killed by signal 9 gets 137, while a normal exit keeps
        // its own code.
        exitCode_ = WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
    } else {
        waitError_ = errno;
    }
    return false;
}

// Looks at the wait error before the status, because status_ is set only when waitpid returned the
// child.
std::string Program::HowItEnded() const
{
    std::string how;
    if (!ended_)
        how = "it has not ended";
    else if (waitError_ != 0)
        how = "how is unknown (waitpid: " + std::string(std::strerror(waitError_)) + ")";
    else if (WIFSIGNALED(status_))
        how = "ended by signal " + SignalName(WTERMSIG(status_)) + (WCOREDUMP(status_) ? ", core dumped" : "");
    else
        how = "ended with exit code " + std::to_string(WEXITSTATUS(status_));
    return how + "; " + OutputTail(log_);
}

// Setting told_ silences the display's end note, so later failures do not print the same ending
// and log again.
std::string Program::Gone()
{
    told_ = true;
    return "the program has ended: " + HowItEnded();
}

// Asks with SIGTERM first, and uses SIGKILL with a blocking wait if the program still runs after
// 20 seconds. Resetting pid_ makes a second call do nothing.
void Program::Stop()
{
    if (pid_ <= 0)
        return;
    // Once reaped, the number may be another process's.
    if (!ended_) {
        ::kill(pid_, SIGTERM);
        if (!WaitUntil([&] { return !Running(); }, std::chrono::seconds(20))) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    pid_ = -1;
}

// One look at the program's items. The result is empty when the program was not started, has ended
// or did not answer in time; only the last of these adds a failure here.
std::vector<Item> Program::Probe()
{
    std::vector<Item> items;
    if (pid_ <= 0)
        return items;
    const std::string seq = std::to_string(++seq_);
    {
        std::ofstream request(probe_.string() + ".tmp");
        request << seq << '\n';
    }
    // The request is written and closed under another name first, and the rename puts it in place
    // whole, so the program cannot read half a request.
    std::filesystem::rename(probe_.string() + ".tmp", probe_.string() + ".req");
    const std::string header = "seq " + seq;
    bool ended = false;
    const bool answered = WaitUntil([&] {
        std::ifstream in(probe_);
        std::string line;
        // The number in the header tells this answer from the one to an earlier request, which may
        // still lie in the file.
        if (!std::getline(in, line) || line != header) {
            // A program that ends answers no more; whoever waits for a window says so.
            ended = !Running();
            return ended;
        }
        items.clear();
        while (std::getline(in, line)) {
            Item item;
            if (Parse(line, item))
                items.push_back(item);
        }
        return true;
    });
    if (!answered)
        ADD_FAILURE() << "the program did not answer the probe; " << OutputTail(log_);
    return items;
}

std::vector<Item> Program::FindAll(const Match& match)
{
    std::vector<Item> found;
    for (const Item& i : Probe())
        if (match(i))
            found.push_back(i);
    return found;
}

// Returns the first match of a fresh look, or a default Item, which tests false.
Item Program::Find(const Match& match)
{
    for (const Item& i : Probe())
        if (match(i))
            return i;
    return {};
}

Item Program::WaitFor(const Match& match, const std::string& what)
{
    Item found;
    if (!WaitUntil([&] {
            // An ended program stops the wait at once instead of using up the deadline; found is
            // still empty then, so the failure below is reported.
            if (!Running())
                return true;
            found = Find(match);
            return static_cast<bool>(found);
        }) ||
        !found)
        ADD_FAILURE() << "not shown: " << what << (Running() ? "" : " (" + Gone() + ")");
    return found;
}

// A program that has ended shows no items, so its end counts as gone too.
bool Program::WaitGone(const Match& match, const std::string& what)
{
    const bool gone = WaitUntil([&] { return !Find(match); });
    if (!gone)
        ADD_FAILURE() << "still shown: " << what;
    return gone;
}

Item Program::ClientOf(const Item& view) { return ClientIn(Probe(), view); }

// Waits until two looks in a row find all targets shown at the same places. With a button at x
// 100, then 104, then 104, the third look ends the wait. All targets are sought in the same look,
// so their places belong together.
std::vector<Aim> Program::Steady(const std::vector<Target>& targets, const std::string& what)
{
    std::vector<Aim> last, now;
    bool seen = false;
    const bool steady = WaitUntil([&] {
        if (!Running())
            return true;
        // First the window manager, so that the look sees what it did with
        // every window the program asked for until now.
        display_.WindowManagerCaughtUp();
        const std::vector<Item> look = Probe();
        now.clear();
        bool shown = true;
        for (const Target& t : targets) {
            now.push_back(t(look));
            // Stays true once any target was found in any look; it chooses between the "not shown"
            // and "not at rest" messages.
            seen = seen || static_cast<bool>(now.back());
            shown = shown && now.back() && display_.Shows(now.back().item, now.back().at);
        }
        const bool same = shown && last.size() == now.size() && std::equal(last.begin(), last.end(), now.begin(), SamePlace);
        // A look with a target missing or covered clears the memory, so places seen before it
        // cannot count as the first of the pair.
        last = shown ? now : std::vector<Aim>{};
        return same;
    });
    // The wait also ends with true when the program has ended, hence the second question.
    if (steady && Running())
        return now;
    std::ostringstream why;
    if (!Running())
        why << "not shown: " << what << " (" << Gone() << ")";
    else if (!seen)
        why << "not shown: " << what;
    else {
        why << "not at rest, or not on top where the program shows it: " << what;
        for (const Aim& a : now)
            why << "; " << (a ? Describe(a) : std::string("not found in the last look"));
    }
    ADD_FAILURE() << why.str();
    // One empty Aim per target, so callers may index the result without checking its size.
    return std::vector<Aim>(targets.size());
}

Item Program::WaitForStable(const Match& match, const std::string& what) { return WaitForStable(On(match), what).item; }

Aim Program::WaitForStable(const Target& target, const std::string& what) { return Steady({target}, what).front(); }

Item Program::ClickOn(const Match& match, const std::string& what, const Spot& spot, int button)
{
    return ClickOn(On(match, spot), what, button).item;
}

// Clicks only if the target came to rest. Otherwise the failure is already recorded and the empty
// Aim tells the caller that no click was sent.
Aim Program::ClickOn(const Target& target, const std::string& what, int button)
{
    const Aim aim = WaitForStable(target, what);
    if (aim)
        display_.Click(aim.at.x, aim.at.y, button);
    return aim;
}

Item Program::DoubleClickOn(const Match& match, const std::string& what, const Spot& spot)
{
    return DoubleClickOn(On(match, spot), what).item;
}

Aim Program::DoubleClickOn(const Target& target, const std::string& what)
{
    const Aim aim = WaitForStable(target, what);
    if (aim)
        display_.DoubleClick(aim.at.x, aim.at.y);
    return aim;
}

bool Program::DragBetween(const Match& from, const Spot& fromSpot, const Match& to, const Spot& toSpot, const std::string& what,
                          int button, int steps)
{
    return DragBetween(On(from, fromSpot), On(to, toSpot), what, button, steps);
}

bool Program::DragBetween(const Target& from, const Target& to, const std::string& what, int button, int steps)
{
    // Both ends are waited for together: waiting for one after the other could leave the first out
    // of date by the time the second was still.
    const std::vector<Aim> ends = Steady({from, to}, what);
    if (!ends[0] || !ends[1])
        return false;
    display_.Drag(ends[0].at.x, ends[0].at.y, ends[1].at.x, ends[1].at.y, button, steps);
    return true;
}

}  // namespace realinput
