// The editor's own processor time over whole sends, and how fast its window
// answers meanwhile. The editor is the real one (VeskColor's application on a
// sheet set, its idle time, its menus); the device is the simulated one,
// serial in a process of its own on a line paced at 115200 baud 8E1, or
// USB through the stand-in paced at the same rate. The stand-in's device
// does its work (keeping, storing and expanding what it is sent) on the
// editor's thread that calls it; it counts that work's processor time, which
// is taken out of the editor's share ("device_s"; "process_share" keeps it).
//
// BM_SendCpu: processor time of the editor's process (getrusage, all its
// threads) over one send, against the send's wall time: "cpu_share", target
// at most 0.03; to a silent device, which the send only waits for, target
// under 0.01 ("waiting_share": from 3 s after the start to 20 s, before its
// last try gives up). Sets: the sample set, three sheets of 12 x 16 text cells, three
// sheets of pictures; devices: serial 'C' and 'c', USB. The send's end is
// looked for when the loop is about to sleep, so the benchmark adds no
// wake-up of its own. With VESK_BENCH_TRACE=1 each send also prints the
// processor time of each thread, how often the window's loop woke, the
// events it ran with the processor time up to the next one, and the calls
// the transfer handed over by where they were handed over.
//
// BM_IrTableSend: the infrared library table's 8192 blocks after the sheets
// of a serial send of the sample set, timed between two marks the device
// process gives (the table's command, the table stored): the wall time, and
// the editor's processor time per block. With VESK_BENCH_TRACE=1 it prints
// the marks' times for a profile of that stretch alone.
//
// BM_IdlePass: one pass of the window's idle work, which ends every wake-up.
//
// BM_ProgressRound: one step of the progress dialog on the window's thread,
// after the window slept as long as between a send's steps.
//
// BM_ThreadWake: what the machine itself charges for one thread waking
// another (an eventfd, as the window's loop is woken), after a pause like
// that before a 'c' block's answer (2 ms) or between progress steps
// (200 ms), with both threads on one processor or on two. Every handing
// over in a send costs at least this; on a virtual machine the wake across
// processors costs many times what it costs on one.
//
// BM_WindowAnswers: while a send runs, a probe posts a call to the window
// every 10 ms and presses the menu key (Alt+B) every 700 ms. "longest_ms" is
// the longest the window took to run a probe's call (the longest gap between
// two turns of its loop that someone waited for), "menu_ms" the longest from
// the key to the menu shown; target: no answer over 100 ms. With
// VESK_BENCH_TRACE=1 each answer over 50 ms is printed with the transfer's state
// and the events the window's loop started meanwhile (with the time until the
// next one started), and each handed-over call of the transfer that ran over
// 20 ms is printed with where it was handed over.
//
// Configure a Release build with -DVESK_BENCHMARKS=ON, build
// editor_transfer_bench and run build/bench/bin/editor_transfer_bench
// (--benchmark_filter=Send). Under an X server (DISPLAY set and
// QT_QPA_PLATFORM=xcb) the figures include the window system's share.

#include <benchmark/benchmark.h>

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMenu>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <signal.h>
#include <spawn.h>
#include <sys/eventfd.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <execinfo.h>
#include <poll.h>
#include <pthread.h>
#include <unistd.h>

#include "editor/document/CDrawFiguur.h"
#include "editor/document/CVeskDoc.h"
#include "editor/document/CellType.h"
#include "editor/document/DrawObjHost.h"
#include "editor/document/SheetApp.h"
#include "editor/document/SheetDrawObjHost.h"
#include "editor/document/SheetSetNames.h"
#include "editor/shell/CMainFrame.h"
#include "editor/shell/CSplashWnd.h"
#include "editor/shell/CVeskApp.h"
#include "editor/shell/EditorIds.h"
#include "editor/shell/StartupTimer.h"
#include "editor/transfer/CTramloDlg.h"
#include "editor/transfer/CTransfer.h"
#include "editor/transfer/WindowQueue.h"
#include "platform/base/Clock.h"
#include "platform/base/MessageBox.h"
#include "platform/comm/SerialPortList.h"
#include "platform/ui/WinApp.h"
#include "testing/DeviceModel.h"
#include "testing/ScopedTempDir.h"
#include "testing/SerialDeviceSim.h"
#include "testing/TempSettingsHome.h"
#include "testing/usb/SimUsbDevice.h"

extern char** environ;

namespace {

using vesk::CString;
using Steady = std::chrono::steady_clock;

constexpr unsigned kPort = 7;
constexpr unsigned kBaud = 115200;
// The stretch of a send to a silent device in which it only waits.
constexpr int kWaitFromMs = 3000;
constexpr int kWaitToMs = 20000;

std::filesystem::path g_sets;
std::string g_self;

// --- the device in a process of its own -------------------------------------------

// How the device process runs its line, and whether it tells the benchmark
// the infrared library table's start and end.
enum class Line { Paced, Unpaced };
enum class Marks { None, LibraryTable };

constexpr int kLibraryArea = 251;
constexpr char kTableStart = 'o';
constexpr char kTableStored = 'e';

// Runs the serial device until the editor closes the pipe:
// "<type> <silent> <paced> <marks>". With marks, the device writes one byte
// to its output when the infrared library table's command comes in and one
// when it has stored the whole table.
int runDevice(char type, bool silent, Line line, Marks marks)
{
    vesk::sim::DeviceModel model;
    model.serialType = type;
    model.faults.noAnswer = silent;
    static std::atomic<bool> tableOpen{false};
    if (marks == Marks::LibraryTable)
        model.commands[kTableStart] = [](vesk::sim::DeviceModel& m, std::uint8_t b) {
            tableOpen = true;
            (void)!::write(1, &kTableStart, 1);
            return m.sheets.command(m, b).value_or(vesk::sim::Bytes{});
        };
    vesk::sim::SerialDeviceSim sim(model);
    if (line == Line::Paced)
        sim.setLineRate(kBaud);
    std::printf("%s\n", sim.path().c_str());
    std::fflush(stdout);
    for (;;) {
        // While a table comes in, the store is looked at every millisecond
        // for its end; the device's own thread has no hook for it.
        pollfd p{0, POLLIN, 0};
        const int r = ::poll(&p, 1, tableOpen ? 1 : 50);
        if (r > 0) {
            char c;
            if (::read(0, &c, 1) <= 0)
                break;
            continue;
        }
        if (tableOpen && model.locked()->areasLocked.count(kLibraryArea)) {
            tableOpen = false;
            (void)!::write(1, &kTableStored, 1);
        }
    }
    return 0;
}

class DeviceProcess {
public:
    DeviceProcess(char type, bool silent, Line line = Line::Paced, Marks marks = Marks::None)
    {
        int toChild[2], fromChild[2];
        if (::pipe(toChild) != 0 || ::pipe(fromChild) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, toChild[0], 0);
        posix_spawn_file_actions_adddup2(&actions, fromChild[1], 1);
        posix_spawn_file_actions_addclose(&actions, toChild[1]);
        posix_spawn_file_actions_addclose(&actions, fromChild[0]);
        const std::string typeArg(1, type), silentArg = silent ? "1" : "0";
        const std::string pacedArg = line == Line::Paced ? "1" : "0", marksArg = marks == Marks::None ? "0" : "1";
        char* argv[] = {g_self.data(),
                        const_cast<char*>("--apparaat"),
                        const_cast<char*>(typeArg.c_str()),
                        const_cast<char*>(silentArg.c_str()),
                        const_cast<char*>(pacedArg.c_str()),
                        const_cast<char*>(marksArg.c_str()),
                        nullptr};
        if (posix_spawn(&pid_, g_self.c_str(), &actions, nullptr, argv, environ) != 0)
            pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(toChild[0]);
        ::close(fromChild[1]);
        pipe_ = toChild[1];
        char buf[256] = {};
        std::size_t got = 0;
        while (got + 1 < sizeof buf) {
            const ssize_t n = ::read(fromChild[0], buf + got, 1);
            if (n <= 0 || buf[got] == '\n')
                break;
            got += static_cast<std::size_t>(n);
        }
        buf[got] = 0;
        if (marks == Marks::None)
            ::close(fromChild[0]);
        else
            marks_ = fromChild[0];
        path_ = buf;
        if (!path_.empty())
            vesk::SerialPortList::setExplicit(kPort, path_);
    }
    ~DeviceProcess()
    {
        vesk::SerialPortList::removeExplicit(kPort);
        if (pipe_ >= 0)
            ::close(pipe_);
        if (pid_ > 0) {
            int status = 0;
            ::waitpid(pid_, &status, 0);
        }
        if (marks_ >= 0)
            ::close(marks_);
    }
    bool ok() const { return pid_ > 0 && !path_.empty(); }
    // Where the device's marks come in (Marks::LibraryTable), else -1.
    int marks() const { return marks_; }

private:
    pid_t pid_ = -1;
    int pipe_ = -1;
    int marks_ = -1;
    std::string path_;
};

// --- the sheet sets ----------------------------------------------------------------

void put(CVeskDoc& doc, int cell, std::unique_ptr<CDrawObj> obj)
{
    obj->m_pDocument = &doc;
    doc.m_objects[static_cast<std::size_t>(cell)].AddTail(obj.release());
}

// A 48 x 48 picture of soft colour bands, as a 24-bit bitmap file.
std::vector<std::uint8_t> bandBitmap(int seed)
{
    const int w = 48, h = 48, row = w * 3;
    const std::uint32_t pixels = static_cast<std::uint32_t>(row * h), size = 54 + pixels;
    std::vector<std::uint8_t> f;
    auto u16 = [&f](std::uint32_t v) {
        f.push_back(static_cast<std::uint8_t>(v & 0xFF));
        f.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
    };
    auto u32 = [&](std::uint32_t v) { u16(v & 0xFFFF), u16(v >> 16); };
    f.push_back('B');
    f.push_back('M');
    u32(size), u32(0), u32(54);
    u32(40), u32(w), u32(h), u16(1), u16(24), u32(0), u32(pixels), u32(2835), u32(2835), u32(0), u32(0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            f.push_back(static_cast<std::uint8_t>((x * 5 + seed * 40) & 0xFF));
            f.push_back(static_cast<std::uint8_t>((y * 5 + seed * 20) & 0xFF));
            f.push_back(static_cast<std::uint8_t>(((x + y) * 3 + seed * 70) & 0xFF));
        }
    return f;
}

bool writeSet(const std::string& name, void (*fill)(CVeskDoc&, int))
{
    ScopedSheetApp app;
    SheetDrawObjHost host;
    ScopedDrawObjHost installHost{host};
    const CString base((g_sets / name).string());
    for (int i = 0; i < 3; ++i) {
        CVeskDoc doc;
        doc.m_bAutoDelete = FALSE;
        if (!doc.OnNewDocument())
            return false;
        doc.m_blad.sheetNumber = i;
        fill(doc, i);
        if (!doc.OnSaveDocument(SheetSetNames::SheetFile(base, i + 1)))
            return false;
    }
    return true;
}

// Sixteen rows of cells, each with a word on its own colour: twelve to a row,
// the most the sheet check lets go to the device (cell numbers count 16 to a row).
void textSheet(CVeskDoc& doc, int n)
{
    doc.m_blad.columns = 12;
    doc.m_blad.rows = 16;
    static const char* words[] = {"ik", "wil", "eten", "drinken", "slapen", "buiten", "spelen", "mama",
                                  "papa", "ja", "nee", "hallo", "dag", "meer", "klaar", "help"};
    // A later sheet's first cell leads back to the first sheet, as a new sheet has it.
    for (int cell = n > 0 ? 1 : 0; cell < 256; ++cell) {
        if (cell % 16 >= 12)
            continue;
        const char* w = words[(cell + n) % 16];
        put(doc, cell, doc.MakeText(CString::FromUtf8(w), TextPlaceBelow));
        doc.SetVakSpecial(cell, ToRaw(CellType::Symbol), 0x20, CString::FromUtf8(w));
        doc.m_kleur[static_cast<std::size_t>(cell)].m_crColour =
            0x808080u + static_cast<std::uint32_t>(((cell * 37 + n * 11) % 64) * 0x010203);
    }
}

// Four rows of four cells, each a picture with its word below.
void pictureSheet(CVeskDoc& doc, int n)
{
    doc.m_blad.columns = 4;
    doc.m_blad.rows = 4;
    for (int i = n > 0 ? 1 : 0; i < 16; ++i) {
        const int cell = (i % 4) + 16 * (i / 4);
        auto pic = std::make_unique<CDrawFiguur>(CDrawObj::Rect{-300, -220, 300, 220});
        pic->m_figuur.LoadBytes(bandBitmap(i + n * 16), "BMP");
        pic->m_secondText = "plaatje";
        pic->m_nTextPlace = TextPlaceBelow;
        put(doc, cell, std::move(pic));
        doc.SetVakSpecial(cell, ToRaw(CellType::Symbol), 0x20, "plaatje");
    }
}

std::string setPath(int set)
{
    switch (set) {
    case 0:
        return VESK_SAMPLE_SET;
    case 1:
        return (g_sets / "tekst").string();
    default:
        return (g_sets / "plaatjes").string();
    }
}

const char* setName(int set) { return set == 0 ? "voorbeeld" : set == 1 ? "tekst12x16" : "plaatjes"; }

// --- the editor ----------------------------------------------------------------------

bool tracing() { return std::getenv("VESK_BENCH_TRACE") != nullptr; }

double cpuSeconds()
{
    rusage u{};
    ::getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// Processor time per thread of this process, by thread name (ticks of
// /proc/self/task/*/stat), so a trace can say whose wake-ups cost.
std::map<std::string, double> threadSeconds()
{
    std::map<std::string, double> out;
    const double tick = static_cast<double>(::sysconf(_SC_CLK_TCK));
    for (const auto& t : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream f(t.path() / "stat");
        std::string line;
        std::getline(f, line);
        const auto open = line.find('('), close = line.rfind(')');
        if (open == std::string::npos || close == std::string::npos)
            continue;
        std::istringstream rest(line.substr(close + 2));
        std::string field;
        double utime = 0, stime = 0;
        for (int i = 3; i <= 15 && rest >> field; ++i) {
            if (i == 14)
                utime = std::stod(field);
            if (i == 15)
                stime = std::stod(field);
        }
        out[line.substr(open + 1, close - open - 1) + "#" + t.path().filename().string()] +=
            (utime + stime) / tick;
    }
    return out;
}

// Threads that ended meanwhile (the transfer's worker) show as the rest.
void printThreadShare(const std::map<std::string, double>& before, double cpu, double wall)
{
    auto line = [wall](const std::string& name, double d) {
        std::fprintf(stderr, "  %-28s %6.3f s  %5.2f %%\n", name.c_str(), d, wall > 0 ? 100 * d / wall : 0);
    };
    double listed = 0;
    for (const auto& [name, s] : threadSeconds()) {
        const auto b = before.find(name);
        const double d = s - (b == before.end() ? 0.0 : b->second);
        listed += d;
        if (d > 0)
            line(name, d);
    }
    line("ended threads", cpu - listed);
}

// The calling thread's sleeps so far: the times it gave up the processor
// (its voluntary context switches).
long threadSleeps()
{
    std::ifstream f("/proc/thread-self/status");
    std::string line;
    while (std::getline(f, line))
        if (line.rfind("voluntary_ctxt_switches:", 0) == 0)
            return std::stol(line.substr(line.find(':') + 1));
    return 0;
}

// Under tracing: which events the window's thread ran during a send, how
// often, and the thread's processor time from each to the next one.
class EventCensus : public QObject {
public:
    EventCensus()
    {
        calls_ = &calls;
        WindowQueue::SetTraceHook([](const WindowQueue::Where& where, long long, long long cpuNs) {
            Entry& e = (*calls_)[std::filesystem::path(where.file_name()).filename().string() + ":" +
                                 std::to_string(where.line())];
            ++e.count;
            e.cpuNs += cpuNs;
        });
        qApp->installEventFilter(this);
        QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::awake, this,
                         [this] { ++wakes_; woke_ = true; });
        last_ = vesk::threadCpuNs();
        sleeps_ = threadSleeps();
    }
    ~EventCensus() override
    {
        qApp->removeEventFilter(this);
        WindowQueue::SetTraceHook(nullptr);
        close();
        for (const auto& [where, e] : calls)
            std::fprintf(stderr, "  handed over at %-30s %7ld x %8.1f ms\n", where.c_str(), e.count, e.cpuNs / 1e6);
        std::vector<std::pair<std::string, Entry>> rows(census_.begin(), census_.end());
        std::sort(rows.begin(), rows.end(), [](auto& a, auto& b) { return a.second.cpuNs > b.second.cpuNs; });
        std::fprintf(stderr, "  wake-ups of the window's loop: %ld, sleeps of its thread: %ld\n", wakes_,
                     threadSleeps() - sleeps_);
        for (const auto& [what, n] : wokenBy_)
            std::fprintf(stderr, "    first event after a wake-up: %-40s %5ld\n", what.c_str(), n);
        for (std::size_t i = 0; i < rows.size() && i < 20; ++i)
            std::fprintf(stderr, "  %-48s %7ld x %8.1f ms, longest %5.1f ms\n", rows[i].first.c_str(),
                         rows[i].second.count, rows[i].second.cpuNs / 1e6, rows[i].second.maxNs / 1e6);
    }
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (QThread::currentThread() != thread())
            return false;
        close();
        key_ = std::string(o->metaObject()->className()) + " " + std::to_string(static_cast<int>(e->type()));
        if (e->type() == QEvent::Timer)
            if (auto* t = qobject_cast<QTimer*>(o))
                key_ += " every " + std::to_string(t->interval()) + " ms" + (t->isSingleShot() ? " once " : " ") +
                        (t->parent() ? t->parent()->metaObject()->className() : "");
        ++census_[key_].count;
        if (woke_) {
            woke_ = false;
            ++wokenBy_[key_];
        }
        return false;
    }

private:
    struct Entry {
        long count = 0;
        long long cpuNs = 0;
        long long maxNs = 0;
    };
    std::map<std::string, Entry> calls;
    static inline std::map<std::string, Entry>* calls_ = nullptr;
    void close()
    {
        const long long t = vesk::threadCpuNs();
        if (!key_.empty()) {
            Entry& e = census_[key_];
            e.cpuNs += t - last_;
            e.maxNs = std::max(e.maxNs, t - last_);
            if (t - last_ > 10'000'000)
                std::fprintf(stderr, "  at %.2f s: %s took %.1f ms\n",
                             std::chrono::duration<double>(Steady::now() - start_).count(), key_.c_str(),
                             (t - last_) / 1e6);
        }
        last_ = t;
    }
    std::map<std::string, Entry> census_;
    std::string key_;
    long long last_ = 0;
    const Steady::time_point start_ = Steady::now();
    long wakes_ = 0;
    long sleeps_ = 0;
    bool woke_ = false;
    std::map<std::string, long> wokenBy_;
};

class Editor {
public:
    explicit Editor(const std::string& set)
    {
        startup_timer::Reset();
        CSplashWnd::Enable(false);
        vesk::SerialPortList::setScanMachine(false);
        app_ = std::make_unique<CVeskApp>();
        app_->SetCommandLine({set});
        ok_ = app_->InitInstance();
        if (CSplashWnd* splash = CSplashWnd::Current())
            splash->Hide();
        app_->m_nComPort = kPort;
        app_->EnableIdleProcessing();
        settle();
    }
    ~Editor()
    {
        app_->CloseAllDocuments(TRUE);
        if (app_->m_pMainWnd)
            app_->m_pMainWnd->DestroyWindow();
        app_.reset();
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        startup_timer::Reset();
    }
    bool ok() const { return ok_; }
    CVeskApp& app() { return *app_; }
    QWidget* mainWidget() { return app_->MainFrame()->GetWidget(); }

    // The editor's own loop until things settle after the start.
    void settle()
    {
        QEventLoop loop;
        QTimer::singleShot(500, &loop, &QEventLoop::quit);
        loop.exec();
    }
    // "Zend blad(en)" from the menu, then the editor's loop until the send
    // has ended; the wall time of the send.
    double send()
    {
        const auto start = Steady::now();
        if (!app_->MainFrame()->ExecuteCommand(editor_ids::ID_ZEND_BLADEN) || !app_->TransferBusy())
            return -1;
        QEventLoop loop;
        // Looks whether the send has ended each time the loop is about to
        // sleep: no wake-up of its own, which would be counted with the send.
        const auto connection =
            QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, &loop, [&] {
                if (!app_->TransferBusy() && app_->Sheet().m_nTransferState == 0)
                    loop.quit();
            });
        loop.exec();
        QObject::disconnect(connection);
        return std::chrono::duration<double>(Steady::now() - start).count();
    }

private:
    std::unique_ptr<CVeskApp> app_;
    bool ok_ = false;
};

// Serial type 'C' or 'c', or 'U' for USB.
struct Link {
    explicit Link(char kind, bool silent = false)
    {
        if (kind == 'U') {
            usb = std::make_unique<vesk::sim::SimUsbDevice>(usbModel, 99);
            // The device's line behind its USB side: as fast as the serial one.
            usb->bytesPerSecond = static_cast<int>(kBaud / 11);
            vesk::sim::SimUsbBus::attach(usb.get());
        } else {
            serial = std::make_unique<DeviceProcess>(kind, silent);
        }
    }
    ~Link()
    {
        if (usb)
            vesk::sim::SimUsbBus::detach(usb.get());
    }
    bool ok() const { return usb || (serial && serial->ok()); }

    vesk::sim::DeviceModel usbModel;
    std::unique_ptr<vesk::sim::SimUsbDevice> usb;
    std::unique_ptr<DeviceProcess> serial;
};

void BM_SendCpu(benchmark::State& state)
{
    const int set = static_cast<int>(state.range(0));
    const char kind = static_cast<char>(state.range(1));
    const bool silent = state.range(2) != 0;
    vesk::ScriptedMessageBoxes boxes;
    double cpu = 0, process = 0, deviceCpu = 0, wall = 0, waiting = 0, waitingWall = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Link link(kind, silent);
        if (!link.ok()) {
            state.SkipWithError("no simulated device");
            return;
        }
        Editor editor(setPath(set));
        if (!editor.ok()) {
            state.SkipWithError("the editor did not start");
            return;
        }
        state.ResumeTiming();
        const double before = cpuSeconds();
        const auto threadsBefore = threadSeconds();
        std::unique_ptr<EventCensus> census;
        if (tracing())
            census = std::make_unique<EventCensus>();
        // To a silent device the send only waits once the dialog is up, until
        // its last try: the share of that stretch alone (two wake-ups of
        // the loop, to look at the clock).
        double waitFrom = 0, waitCpuFrom = 0;
        QTimer waitStart, waitEnd;
        if (silent) {
            waitStart.setSingleShot(true);
            waitEnd.setSingleShot(true);
            QObject::connect(&waitStart, &QTimer::timeout, [&] {
                waitFrom = std::chrono::duration<double>(Steady::now().time_since_epoch()).count();
                waitCpuFrom = cpuSeconds();
            });
            QObject::connect(&waitEnd, &QTimer::timeout, [&] {
                const double now = std::chrono::duration<double>(Steady::now().time_since_epoch()).count();
                waiting += cpuSeconds() - waitCpuFrom;
                waitingWall += now - waitFrom;
            });
            waitStart.start(kWaitFromMs);
            waitEnd.start(kWaitToMs);
        }
        const long long deviceFrom = link.usb ? link.usb->workCpuNs.load() : 0;
        const double w = editor.send();
        census.reset();
        const double used = cpuSeconds() - before;
        const double device = link.usb ? static_cast<double>(link.usb->workCpuNs.load() - deviceFrom) / 1e9 : 0.0;
        process += used;
        cpu += used - device;
        deviceCpu += device;
        if (tracing()) {
            printThreadShare(threadsBefore, used, w);
            if (link.usb)
                std::fprintf(stderr, "  of which the device's work   %6.3f s  %5.2f %%\n", device, w > 0 ? 100 * device / w : 0);
        }
        wall += w;
        state.PauseTiming();
        // A box is a failed send, except the silent device's one message.
        if (w < 0 || boxes.count() != (silent ? 1u : 0u)) {
            state.SkipWithError(("box: " + boxes.lastText().ToUtf8()).c_str());
            return;
        }
        state.ResumeTiming();
    }
    state.SetLabel(std::string(setName(set)) + (kind == 'U' ? " usb" : std::string(" serial ") + kind) +
                   (silent ? " silent" : ""));
    state.counters["cpu_s"] = cpu;
    state.counters["wall_s"] = wall;
    state.counters["cpu_share"] = wall > 0 ? cpu / wall : 0;
    if (kind == 'U') {
        state.counters["device_s"] = deviceCpu;
        state.counters["process_share"] = wall > 0 ? process / wall : 0;
    }
    if (silent)
        state.counters["waiting_share"] = waitingWall > 0 ? waiting / waitingWall : 0;
}
BENCHMARK(BM_SendCpu)
    ->ArgNames({"set", "link", "silent"})
    ->ArgsProduct({{0, 1, 2}, {'C', 'c', 'U'}, {0}})
    ->Args({0, 'C', 1})
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kSecond);

// The wall time and the editor's processor time (all its threads, and its
// window's thread alone) at the device's two marks of the library table.
class TableMarks {
public:
    explicit TableMarks(int fd) : fd_(fd)
    {
        if (::pthread_getcpuclockid(::pthread_self(), &window_) != 0)
            window_ = CLOCK_THREAD_CPUTIME_ID;
        thread_ = std::thread([this] { run(); });
    }
    ~TableMarks()
    {
        stop_ = true;
        thread_.join();
    }
    struct Mark {
        double wall = 0, cpu = 0, windowCpu = 0;
    };
    // Both marks, once the table is stored.
    std::optional<std::pair<Mark, Mark>> marks() const
    {
        if (count_.load() < 2)
            return std::nullopt;
        return std::pair{at_[0], at_[1]};
    }

private:
    void run()
    {
        while (!stop_ && count_.load() < 2) {
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, 100) <= 0)
                continue;
            char c = 0;
            if (::read(fd_, &c, 1) != 1)
                return;
            const int n = count_.load();
            if (c != (n == 0 ? kTableStart : kTableStored))
                continue;
            timespec w{};
            ::clock_gettime(window_, &w);
            at_[n] = {std::chrono::duration<double>(Steady::now().time_since_epoch()).count(), cpuSeconds(),
                      static_cast<double>(w.tv_sec) + static_cast<double>(w.tv_nsec) / 1e9};
            count_ = n + 1;
        }
    }
    int fd_;
    clockid_t window_{};
    Mark at_[2];
    std::atomic<int> count_{0};
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// What the user waits for once the sheets are on the device: the infrared
// table of the sample set's library, 8192 blocks of 16 bytes, each written
// with its 'B' and answered 'e', to the serial device in a process of its
// own. From the device taking the table's command (the editor's pause of
// 200 ms after it included) until it has stored the last block: "table_s",
// and the editor's processor time per block, all its threads
// ("cpu_us_per_block") and its window's thread ("window_us_per_block").
// paced=0 runs the line as fast as the pseudo-terminal carries it, so that
// what the editor spends per block is most of the time; paced=1 at 115200
// baud 8E1, as a device's.
void BM_IrTableSend(benchmark::State& state)
{
    constexpr double kBlocks = 8192;
    const Line line = state.range(0) != 0 ? Line::Paced : Line::Unpaced;
    vesk::ScriptedMessageBoxes boxes;
    double table = 0, cpu = 0, window = 0, send = 0;
    for (auto _ : state) {
        DeviceProcess device('C', false, line, Marks::LibraryTable);
        Editor editor(setPath(0));
        if (!device.ok() || !editor.ok()) {
            state.SkipWithError("no device or no editor");
            return;
        }
        std::optional<std::pair<TableMarks::Mark, TableMarks::Mark>> marks;
        double w = 0;
        {
            TableMarks watch(device.marks());
            w = editor.send();
            marks = watch.marks();
        }
        if (w < 0 || !marks || boxes.count() != 0) {
            state.SkipWithError(("the table did not arrive: " + boxes.lastText().ToUtf8()).c_str());
            return;
        }
        // For a profile of the phase alone (perf record -k CLOCK_MONOTONIC,
        // perf report --time from,to).
        if (tracing())
            std::fprintf(stderr, "  library table from %.6f to %.6f s (monotonic clock)\n", marks->first.wall,
                         marks->second.wall);
        send += w;
        table += marks->second.wall - marks->first.wall;
        cpu += marks->second.cpu - marks->first.cpu;
        window += marks->second.windowCpu - marks->first.windowCpu;
    }
    const double n = static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
    state.SetLabel(line == Line::Paced ? "sample set, serial C, 115200 baud" : "sample set, serial C, unpaced");
    state.counters["table_s"] = table / n;
    state.counters["send_s"] = send / n;
    state.counters["wall_us_per_block"] = table / n / kBlocks * 1e6;
    state.counters["cpu_us_per_block"] = cpu / n / kBlocks * 1e6;
    state.counters["window_us_per_block"] = window / n / kBlocks * 1e6;
}
BENCHMARK(BM_IrTableSend)->ArgName("paced")->Arg(0)->Arg(1)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

// One pass of the window's idle work (commands' enabled states, the library
// box, the selection fields): every wake-up of the window during a send
// ends with one.
void BM_IdlePass(benchmark::State& state)
{
    Editor editor(setPath(0));
    if (!editor.ok()) {
        state.SkipWithError("the editor did not start");
        return;
    }
    for (auto _ : state)
        editor.app().OnIdle(0);
}
BENCHMARK(BM_IdlePass)->Unit(benchmark::kMicrosecond);

// One progress step as a send shows it: a new percentage on one bar of the
// progress dialog, then the window's turn that paints it, after the window
// slept pause_ms (a send's steps come 333 ms or more apart). "window_cpu_us"
// is the window thread's processor time per step. On a virtual machine the
// memory a wake-up touches costs more the longer the thread slept.
void BM_ProgressRound(benchmark::State& state)
{
    Editor editor(setPath(0));
    if (!editor.ok()) {
        state.SkipWithError("the editor did not start");
        return;
    }
    CTramloDlg dialog;
    dialog.Start();
    editor.settle();
    const int pauseMs = static_cast<int>(state.range(0));
    int step = 0;
    long long cpuNs = 0;
    for (auto _ : state) {
        if (pauseMs > 0) {
            state.PauseTiming();
            std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
            state.ResumeTiming();
        }
        const long long before = vesk::threadCpuNs();
        dialog.SetProgress(3, step % 100 + 1, 100);
        ++step;
        QCoreApplication::processEvents();
        cpuNs += vesk::threadCpuNs() - before;
    }
    state.counters["window_cpu_us"] = benchmark::Counter(cpuNs / 1e3 / std::max<long long>(1, state.iterations()));
    dialog.Stop();
}
BENCHMARK(BM_ProgressRound)->ArgName("pause_ms")->Arg(0)->Arg(100)->Arg(500)->Unit(benchmark::kMicrosecond);

bool pinTo(unsigned cpu)
{
    cpu_set_t set;
    CPU_ZERO(&set);
    CPU_SET(cpu, &set);
    return ::pthread_setaffinity_np(::pthread_self(), sizeof set, &set) == 0;
}

void BM_ThreadWake(benchmark::State& state)
{
    const int pauseMs = static_cast<int>(state.range(0));
    const bool oneCpu = state.range(1) != 0;
    cpu_set_t own;
    // One read for each write, even when two writes come before a read.
    const int fd = ::eventfd(0, EFD_CLOEXEC | EFD_SEMAPHORE);
    if (fd < 0 || ::sysconf(_SC_NPROCESSORS_ONLN) < 2 ||
        ::pthread_getaffinity_np(::pthread_self(), sizeof own, &own) != 0) {
        state.SkipWithError("no eventfd or a single processor");
        return;
    }
    long rounds = 0;
    long long wokenNs = 0, wakerNs = 0;
    std::atomic<bool> pinned{true};
    for (auto _ : state) {
        constexpr int kRounds = 40;
        std::thread woken([&] {
            if (!pinTo(0))
                pinned = false;
            const long long start = vesk::threadCpuNs();
            std::uint64_t v = 0;
            for (int i = 0; i < kRounds; ++i)
                (void)!::read(fd, &v, sizeof v);
            wokenNs += vesk::threadCpuNs() - start;
        });
        if (!pinTo(oneCpu ? 0 : 1))
            pinned = false;
        const long long start = vesk::threadCpuNs();
        for (int i = 0; i < kRounds; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
            const std::uint64_t one = 1;
            (void)!::write(fd, &one, sizeof one);
        }
        wakerNs += vesk::threadCpuNs() - start;
        woken.join();
        rounds += kRounds;
    }
    ::close(fd);
    ::pthread_setaffinity_np(::pthread_self(), sizeof own, &own);
    if (!pinned)
        state.SkipWithError("the threads could not be placed");
    state.counters["woken_cpu_us"] = wokenNs / 1e3 / std::max(1L, rounds);
    state.counters["waker_cpu_us"] = wakerNs / 1e3 / std::max(1L, rounds);
}
BENCHMARK(BM_ThreadWake)
    ->ArgNames({"pause_ms", "one_cpu"})
    ->ArgsProduct({{2, 200}, {1, 0}})
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// --- the window's answers --------------------------------------------------------------

// The window thread's stack, written to stderr from its own signal handler
// (backtrace_symbols_fd does not allocate).
void printOwnStack(int)
{
    void* frames[64];
    const int n = ::backtrace(frames, 64);
    static const char head[] = "  stapel van de venster-thread:\n";
    (void)!::write(2, head, sizeof head - 1);
    ::backtrace_symbols_fd(frames + 2, n - 2, 2);
}


void traceQueueCall(const WindowQueue::Where& where, long long ns, long long cpuNs)
{
    if (ns > 20'000'000)
        std::fprintf(stderr, "  oproep %s:%u liep %.1f ms, waarvan %.1f ms processortijd\n",
                     std::filesystem::path(where.file_name()).filename().c_str(), static_cast<unsigned>(where.line()),
                     ns / 1e6, cpuNs / 1e6);
}

// Posts a timed call to the window every 10 ms and presses Alt+B every
// 700 ms; notes the longest answers.
class Probe : public QObject {
public:
    explicit Probe(QWidget* main) : main_(main)
    {
        if (trace_) {
            void* warm[4];
            (void)::backtrace(warm, 4);  // loads what backtrace needs, outside the handler
            ::signal(SIGUSR2, printOwnStack);
        }
        window_ = ::pthread_self();
        qApp->installEventFilter(this);
        thread_ = std::thread([this] { run(); });
    }
    ~Probe() override
    {
        stop_ = true;
        thread_.join();
        qApp->removeEventFilter(this);
    }
    double longestMs() const { return longestNs_.load() / 1e6; }
    double menuMs() const { return menuNs_.load() / 1e6; }
    int menus() const { return menus_.load(); }
    int misses() const { return misses_.load(); }

    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (trace_) {
            if (events_.size() >= 4096)
                events_.erase(events_.begin(), events_.begin() + 2048);
            events_.push_back({now(), vesk::threadCpuNs(), o->metaObject()->className(), static_cast<int>(e->type())});
        }
        if (e->type() == QEvent::Show && qobject_cast<QMenu*>(o)) {
            const long long pressed = keyAt_.exchange(0);
            if (pressed) {
                note(menuNs_, now() - pressed);
                ++menus_;
                // Closed again at once, as a person would after a look.
                QMetaObject::invokeMethod(
                    o, [o] { static_cast<QMenu*>(o)->close(); }, Qt::QueuedConnection);
            }
        }
        return false;
    }

private:
    static long long now() { return Steady::now().time_since_epoch().count(); }
    static void note(std::atomic<long long>& longest, long long v)
    {
        long long cur = longest.load();
        while (v > cur && !longest.compare_exchange_weak(cur, v)) {
        }
    }
    // The events started since `from`, each with the time until the next one
    // started (a long one ran long, or the loop waited outside any event).
    void printEvents(long long from)
    {
        const long long end = now(), endCpu = vesk::threadCpuNs();
        for (std::size_t i = 0; i < events_.size(); ++i) {
            if (events_[i].at < from - 20'000'000)
                continue;
            const bool last = i + 1 == events_.size();
            const long long next = last ? end : events_[i + 1].at;
            const long long nextCpu = last ? endCpu : events_[i + 1].cpu;
            if (next - events_[i].at > 5'000'000)
                std::fprintf(stderr, "  %s gebeurtenis %d: %.1f ms tot de volgende, waarvan %.1f ms processortijd\n",
                             events_[i].cls, events_[i].type, (next - events_[i].at) / 1e6,
                             (nextCpu - events_[i].cpu) / 1e6);
        }
    }
    void run()
    {
        int tick = 0;
        while (!stop_) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            const long long posted = now();
            // A turn that has kept the last probe waiting 40 ms: what runs.
            if (trace_) {
                const long long waiting = pending_.load();
                if (waiting && posted - waiting > 40'000'000 && !sampled_.exchange(true))
                    ::pthread_kill(window_, SIGUSR2);
            }
            long long expected = 0;
            pending_.compare_exchange_strong(expected, posted);
            // On the probe itself: a call still queued when it goes is dropped.
            QMetaObject::invokeMethod(
                this,
                [this, posted] {
                    pending_ = 0;
                    sampled_ = false;
                    const long long took = now() - posted;
                    note(longestNs_, took);
                    if (took > 50'000'000 && trace_) {
                        std::fprintf(stderr, "antwoord na %.1f ms, toestand %d\n", took / 1e6,
                                     static_cast<CVeskApp*>(vesk::AfxGetApp())->Sheet().m_nTransferState);
                        printEvents(posted);
                    }
                },
                Qt::QueuedConnection);
            if (++tick % 70 != 0)
                continue;
            // A key that opened no menu (the progress dialog had the input)
            // is pressed again.
            if (const long long pressed = keyAt_.load(); pressed && now() - pressed < 1'000'000'000LL)
                continue;
            if (keyAt_.exchange(0))
                ++misses_;
            // The person clicks the main window, then presses the key.
            QMetaObject::invokeMethod(
                this, [w = main_] { w->activateWindow(); }, Qt::QueuedConnection);
            keyAt_ = now();
            QCoreApplication::postEvent(main_, new QKeyEvent(QEvent::KeyPress, Qt::Key_B, Qt::AltModifier, "b"));
            QCoreApplication::postEvent(main_, new QKeyEvent(QEvent::KeyRelease, Qt::Key_B, Qt::AltModifier, "b"));
        }
    }

    struct Started {
        long long at;
        long long cpu;  // the window thread's processor time
        const char* cls;
        int type;
    };
    const bool trace_ = tracing();
    std::vector<Started> events_;  // the window's thread only
    pthread_t window_{};
    std::atomic<long long> pending_{0};  // when the oldest unanswered probe call was posted
    std::atomic<bool> sampled_{false};
    QWidget* main_;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::atomic<long long> longestNs_{0}, menuNs_{0}, keyAt_{0};
    std::atomic<int> menus_{0}, misses_{0};
};

void BM_WindowAnswers(benchmark::State& state)
{
    const bool silent = state.range(0) != 0;
    vesk::ScriptedMessageBoxes boxes;
    double longest = 0, menu = 0;
    int menus = 0, misses = 0;
    for (auto _ : state) {
        Link link('C', silent);
        Editor editor(setPath(0));
        if (!link.ok() || !editor.ok()) {
            state.SkipWithError("no device or no editor");
            return;
        }
        editor.mainWidget()->show();
        editor.settle();
        if (tracing())
            WindowQueue::SetTraceHook(traceQueueCall);
        Probe probe(editor.mainWidget());
        editor.send();
        WindowQueue::SetTraceHook(nullptr);
        longest = std::max(longest, probe.longestMs());
        menu = std::max(menu, probe.menuMs());
        menus += probe.menus();
        misses += probe.misses();
    }
    state.SetLabel(silent ? "silent device" : "full send, sample set, serial C");
    state.counters["longest_ms"] = longest;
    state.counters["menu_ms"] = menu;
    state.counters["menus"] = menus;
    state.counters["keys_without_menu"] = misses;
}
BENCHMARK(BM_WindowAnswers)->ArgNames({"silent"})->Arg(1)->Arg(0)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 6 && std::strcmp(argv[1], "--apparaat") == 0)
        return runDevice(argv[2][0], argv[3][0] == '1', argv[4][0] == '1' ? Line::Paced : Line::Unpaced,
                         argv[5][0] == '1' ? Marks::LibraryTable : Marks::None);
    g_self = "/proc/self/exe";
    {
        char buf[4096];
        const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
        if (n > 0)
            g_self.assign(buf, static_cast<std::size_t>(n));
    }
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    vesk::sim::TempSettingsHome home;
    vesk::EnsureUiApplication();
    const vesk::test::ScopedTempDir sets("vesk-send-bench");
    g_sets = sets.path();
    if (!writeSet("tekst", textSheet) || !writeSet("plaatjes", pictureSheet)) {
        std::fprintf(stderr, "de bladensets konden niet worden geschreven\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
