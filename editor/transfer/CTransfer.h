#pragma once
// CTransfer: the sending of sheets and infrared tables to the device and the
// reading back of the infrared control table, as a state machine that the
// application advances by one step per idle call. Each step does a bounded
// piece of work (a handshake, one 16-byte serial block, one USB bulk
// transfer), so the windows stay responsive. Every end, good or bad, goes
// through EndTransfer; a failure shows its one message after it.
//
// The state number lives in the sheets' shared state (SheetApp), where the
// sheet view reads it.

#include <array>
#include <cstdint>
#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "editor/transfer/CDllZip.h"
#include "editor/transfer/CTramloDlg.h"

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

    int State() const;
    bool Running() const { return State() != TS_IDLE; }

    // Starts a send of sheets first..last (1-based, within the open sheets);
    // false when the range is not one.
    bool StartSend(int first, int last, bool alwaysSheets, bool alwaysControl);
    // Starts reading the infrared control table back into the set's ".ir" file.
    void StartReadBack();
    // One step; false when no transfer runs (or it waits for nothing).
    bool Step();
    // Ends a transfer in any state: link closed, dialog gone, state 0.
    void EndTransfer();

    // The device information command: connects, shows the versions, closes.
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
    // Figures of the last send (for the log and the tests).
    int ImageTotal() const { return imageTotal_; }
    int DataTotal() const { return dataTotal_; }
    bool UsesUsb() const { return usbCount_ > 0; }

private:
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
    void resetBars() { dialog_.SetProgress(0, 0, 100); }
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
    CDllZip zip_;

    int usbCount_ = 0;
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
    int pollsLeft_ = 0;
    bool connecting_ = false;  // the current sheet's connection attempts run
    int connectTries_ = 0;
    bool storing_ = false;           // the device stores the sheet, or the table is about to be written
    std::int64_t waitUntilMs_ = 0;   // steps wait until this time (monotonic)
    std::optional<Closing> finishing_;  // the send ends after the wait  // 'S' polls left while a type-99 device is busy
    vesk::CString statusText_;
};
