#pragma once
// CTransfer: the sending of sheets and infrared tables to the device and the
// reading back of the infrared control table, as a state machine. The steps
// run on a worker thread, because the link blocks (handshakes of a second,
// the device's pauses of seconds); everything that touches windows,
// documents, the log or the settings is handed to the window's thread as a
// posted call (WindowQueue), which its event loop runs when it turns, also
// under an open menu or dialog. The worker waits for the window only where
// it needs an answer (a document's bytes, the sheet image, the port); the
// window never calls into the link. So the editor keeps answering through a
// whole send, also with a silent device, and uses no processor while the
// send only waits. Every end, good or bad, goes through one clean-up that
// closes the link; a failure shows its one message after it.
//
// The state number is mirrored into the sheets' shared state (SheetApp) on
// the window's thread, where the sheet view and the menus read it.

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <thread>
#include <ctime>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "editor/transfer/CDllZip.h"
#include "editor/transfer/CTramloDlg.h"
#include "editor/transfer/SheetStreams.h"
#include "editor/transfer/WindowQueue.h"

class CCom;
class CComPort;
class CUsbFunctie;
class CVeskDoc;
class IIrTable;
class ITransferHost;

class CTransfer {
public:
    enum eTransferState : int {
        TS_IDLE = 0,
        TS_START = 1,
        TS_NEXT_SHEET = 2,
        TS_RENDER = 3,
        TS_COMPARE_SHEET = 4,
        TS_START_SHEET = 5,
        TS_SEND_IMAGE = 6,
        TS_SEND_DATA = 7,
        TS_IR_LIBRARY_START = 8,
        TS_IR_LIBRARY_BLOCKS = 9,
        TS_IR_CONTROL_START = 10,
        TS_IR_CONTROL_BLOCKS = 11,
        TS_READ_IR_BLOCKS = 14,
        TS_READ_IR_HANDSHAKE = 15,
        TS_READ_IR_START = 16,
    };
    static constexpr int kConnectTries = 5;
    static constexpr std::size_t kIrTable = 0x20000;

    CTransfer(ITransferHost& host, CComPort& ports, CUsbFunctie& usb, unsigned& portNumber);
    ~CTransfer();
    CTransfer(const CTransfer&) = delete;
    CTransfer& operator=(const CTransfer&) = delete;

    int State() const { return state_.load(); }
    // A transfer or the device information is under way: a state, or a
    // worker that has not ended yet (its last message may still be open).
    bool Busy() const { return State() != TS_IDLE || workerActive_.load(); }
    bool Running() const { return Busy(); }

    // Starts a send of sheets first..last (1-based, within the open sheets);
    // false when the range is not one.
    bool StartSend(int first, int last, bool alwaysSheets, bool alwaysControl);
    // Starts reading the infrared control table back into the set's ".ir" file.
    void StartReadBack();
    // Starts the worker for a transfer that was started (the window's idle
    // time calls it once for that). A caller that drives the transfer in a
    // loop of its own instead of the window's event loop gets, on later
    // calls, what the worker handed the window run, waiting at most a few
    // milliseconds for it. False when nothing runs any more.
    bool Step();
    // The worker carries the transfer (or the device information): the
    // window needs to do nothing until the worker hands it something.
    bool OnWorker() const { return workerActive_.load(); }
    // Ends a transfer in any state: link closed, dialog gone, state 0. From
    // the window's thread while the worker runs, the worker is stopped first.
    void EndTransfer();

    // The device information command: connects, shows the versions, closes;
    // runs on the worker like a transfer.
    void Informatie();
    // Opens the serial link on the chosen port; false after its message.
    bool OpenComPort();
    // Ends every successful send: clock for type 99, then the warning when
    // the firmware is older than needed (once per run). True without warning.
    bool CheckFirmwareVersion(bool show);
    void SendClock();

    // The 8-byte clock record of a local time.
    static std::array<std::uint8_t, 8> ClockRecord(std::time_t t);
    // The message id of a failed block's link result.
    static unsigned LinkMessage(unsigned result);
    // Saves an infrared table read back from the device as the set's ".ir" file.
    static bool SaveIrTable(const std::string& base, const std::uint8_t* table);

    CTramloDlg& ProgressDialog() { return dialog_; }
    // The window the progress dialog stays in front of (the main window).
    void SetDialogOwner(vesk::CWnd* owner) { dialogOwner_ = owner; }
    // Figures of the last send (for the log and the tests).
    int ImageTotal() const { return imageTotal_; }
    int DataTotal() const { return dataTotal_; }
    // The sheets and tables counted as sent in the last transfer.
    int DoneCount() const { return doneShown_.load(); }
    bool UsesUsb() const { return usbCount_.load() > 0; }

    // The window's thread must never wait on the link: where the transfer
    // enters it, a debug build reports a call from that thread, and ends the
    // program when this is set (the tests set it).
    static void SetLinkOnWindowThreadFatal(bool fatal);
    // Lockstep for a caller that watches the window's side of each step
    // against a test clock: the worker waits until each thing it hands over
    // has run, and Step runs one of them per call.
    void SetHandOverWaits(bool waits) { handOverWaits_ = waits; }

private:
    // --- the worker and the hand-over to the window's thread
    void startWorker(std::function<void()> job);
    void runSteps();
    void stepOnce();
    // Runs f on the window's thread (at once when called there) and waits;
    // false when the program went away first.
    bool onGui(std::function<void()> f, WindowQueue::Where where = WindowQueue::Where::current());
    // Hands f to the window's thread without waiting (in order with onGui).
    void post(std::function<void()> f, WindowQueue::Where where = WindowQueue::Where::current());
    // A bar or the status line: merged with an update of the same kind that
    // still waits.
    void progress(int kind, std::function<void()> f,
                  WindowQueue::Where where = WindowQueue::Where::current());
    // The worker's last call on the window's thread: joins it and shows the
    // end to the windows.
    void workerDone();
    void stopWorker();
    bool onGuiThread() const { return std::this_thread::get_id() == guiThread_; }
    // Checks that the link is not entered from the window's thread.
    void linkEntered() const;
    void setState(int state);
    void publishDevice();
    bool cancelled() const { return cancel_.load(); }
    void message(const vesk::CString& text, unsigned icon = 0);
    void log(const vesk::CString& text, const char* function, int line);
    void informatieJob();
    void endTransfer();

    void stepStart();
    void stepNextSheet();
    void stepCompare();
    void stepStartSheet();
    void stepSendStream(bool image);
    void stepIrStart(bool library);
    void stepIrBlocks(bool library);
    void stepReadStart();
    void stepReadHandshake();
    void stepReadBlocks();

    // How a send ends: no control file, a control table the device holds
    // (after a pause that shows so), or after the control table's blocks.
    enum class Closing { NoControlFile, ControlEqualPause, ControlEqual, AfterControl };
    void finish(Closing closing);
    void completeFinish(Closing closing);
    // Ends the transfer, then shows the message.
    void fail(unsigned messageId, unsigned icon = 0);
    bool connect();
    bool connectSerial();
    std::uint32_t areaChecksum(int area);
    void afterStartAnswer(int r, int n);
    // Opens the progress dialog with its title (the window's thread).
    void openDialog(unsigned titleId);
    void resetBars();
    void bar(int which, int position, int maximum);
    void totalBar();
    void status(const vesk::CString& text);
    void status(unsigned id);
    bool sheetStillOpen() const;

    ITransferHost& host_;
    CComPort& ports_;
    CUsbFunctie& usb_;
    unsigned& portNumber_;
    std::unique_ptr<CCom> com_;
    std::unique_ptr<IIrTable> ir_;
    CTramloDlg dialog_;
    // The current sheet's streams, compressed while the device is asked for
    // its checksum.
    SheetStreams streams_;

    std::thread::id guiThread_;
    std::thread worker_;
    std::shared_ptr<WindowQueue> queue_ = WindowQueue::Create();
    std::atomic<bool> workerActive_{false};
    std::atomic<bool> handOverWaits_{false};
    std::atomic<bool> cancel_{false};
    std::atomic<int> state_{TS_IDLE};
    vesk::CWnd* dialogOwner_ = nullptr;
    bool waitCursor_ = false;
    std::atomic<int> doneShown_{0};  // read by the window while the worker counts
    // What the dialog will show once the updates handed over have run: an
    // update that changes nothing there does not wake the window.
    std::mutex shownMutex_;
    int shownPercent_ = 0;
    std::optional<vesk::CString> shownStatus_;
    int deviceType_ = 0;
    int firmware_ = 0;

    std::atomic<int> usbCount_{0};
    unsigned portCount_ = 0;
    int first_ = 1, last_ = 1;
    bool partial_ = false;
    bool alwaysSheets_ = false;
    bool alwaysControl_ = false;
    int done_ = 0, extra_ = 0;
    std::uint32_t deviceSum_ = 0;
    std::size_t block_ = 0;
    std::vector<CVeskDoc*> sheets_;
    std::size_t next_ = 0;
    CVeskDoc* current_ = nullptr;
    int sheetNumber_ = 0;
    bool firmwareWarningPending_ = true;
    int imageSize_ = 0, dataSize_ = 0;
    int imageTotal_ = 0, dataTotal_ = 0;
    std::uint8_t* imageCursor_ = nullptr;
    std::uint8_t* dataCursor_ = nullptr;
    std::uint8_t* irCursor_ = nullptr;
    int pollsLeft_ = 0;  // 'S' polls left while a type-99 device is busy
    bool connecting_ = false;  // the current sheet's connection attempts run
    int connectTries_ = 0;
    bool storing_ = false;           // the device stores the sheet, or the table is about to be written
    std::int64_t waitUntilMs_ = 0;   // steps wait until this time (monotonic)
    std::optional<Closing> finishing_;  // the send ends after the wait
};
