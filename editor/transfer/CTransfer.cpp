#include "CTransfer.h"

#include <algorithm>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "devicelink/CCom.h"
#include "devicelink/CComPort.h"
#include "devicelink/CUsbFunctie.h"
#include "devicelink/LinkCodes.h"
#include "editor/document/CVeskDoc.h"
#include "editor/document/NeighbourServices.h"
#include "editor/document/SheetApp.h"
#include "editor/transfer/ITransferHost.h"
#include "editor/transfer/TransferStrings.h"
#include "editor/views/CVeskView.h"
#include "editor/views/SheetImage.h"
#include "platform/base/Clock.h"
#include "platform/base/FileSystem.h"
#include "platform/base/MessageBox.h"
#include "platform/ui/WinApp.h"

using namespace transfer_ids;
using vesk::CString;

namespace {

constexpr int kDevice99 = 99;
constexpr int kDeviceC = 'C';
constexpr int kLibraryArea = 251;
constexpr int kControlArea = 250;
constexpr int kLibraryBlock = 17;
constexpr int kControlBlock = 16;
constexpr std::size_t kUsbIrBlock = 0x40000;
constexpr std::size_t kHalf = 0x10000;
// The serial sender reads whole 16-byte blocks: the last one may run up to
// 15 bytes past the stream, so a stream must end that far inside its buffer.
constexpr std::size_t kBlockSlack = 16;
constexpr std::size_t kImageBuffer = 0x96000;
constexpr std::size_t kDataBuffer = 0x15000;
constexpr std::size_t kIrBuffer = 0x40000;
// A wait for the device is slept in pieces this long, one per step, so that
// a stop request is seen soon.
constexpr std::int64_t kWaitStepMs = 50;

std::uint32_t byteSum(const std::uint8_t* p, std::size_t n)
{
    std::uint32_t s = 0;
    for (std::size_t i = 0; i < n; ++i)
        s += p[i];
    return s;
}

void sleepMs(int ms) { vesk::clock().sleepMs(ms); }

// A string-table text with printf fields, filled.
CString formatId(unsigned id, ...)
{
    const CString templ = TransferString(id);
    va_list args;
    va_start(args, id);
    CString out = CString::FormatV(templ.c_str(), args);
    va_end(args);
    return out;
}

}  // namespace

CTransfer::CTransfer(ITransferHost& host, CComPort& ports, CUsbFunctie& usb, unsigned& portNumber)
    : host_(host), ports_(ports), usb_(usb), portNumber_(portNumber), guiThread_(std::this_thread::get_id())
{
    RegisterTransferStrings();
}

CTransfer::~CTransfer()
{
    // The program is going away: the worker stops without calling back into
    // an application that is being taken down, then the transfer lets go of
    // what it holds.
    queue_->Close();
    cancel_ = true;
    if (worker_.joinable())
        worker_.join();
    if (ir_ && sheetApp().m_pIrTable == ir_.get())
        sheetApp().m_pIrTable = nullptr;
    com_.reset();
    dialog_.Stop();
}

// --- the worker ------------------------------------------------------------------

namespace {
// How long a caller that drives the transfer in its own loop waits for the
// worker to hand something over.
constexpr int kServeWaitMs = 5;
// Progress updates: one kind per bar (0 to 4), and the status line.
constexpr int kStatusLine = 5;

std::atomic<bool> g_linkOnGuiFatal{false};
}  // namespace

void CTransfer::SetLinkOnWindowThreadFatal(bool fatal) { g_linkOnGuiFatal = fatal; }

void CTransfer::linkEntered() const
{
#ifndef NDEBUG
    if (!onGuiThread())
        return;
    std::fputs("CTransfer: de verbinding wordt vanuit de thread van het venster gebruikt\n", stderr);
    if (g_linkOnGuiFatal)
        std::abort();
#endif
}

bool CTransfer::onGui(std::function<void()> f, WindowQueue::Where where)
{
    if (onGuiThread()) {
        // What the worker handed over earlier comes first.
        queue_->RunPending();
        f();
        return true;
    }
    return queue_->Call(std::move(f), where);
}

void CTransfer::post(std::function<void()> f, WindowQueue::Where where)
{
    if (onGuiThread() || handOverWaits_) {
        (void)onGui(std::move(f), where);
        return;
    }
    queue_->Post(std::move(f), where);
}

void CTransfer::progress(int kind, std::function<void()> f, WindowQueue::Where where)
{
    if (onGuiThread() || handOverWaits_) {
        (void)onGui(std::move(f), where);
        return;
    }
    queue_->PostProgress(kind, std::move(f), where);
}

void CTransfer::startWorker(std::function<void()> job)
{
    if (worker_.joinable())
        return;
    cancel_ = false;
    workerActive_ = true;
    worker_ = std::thread([this, job = std::move(job)] {
        job();
        // After everything the job handed over; never waited for, as it
        // joins this thread.
        queue_->Post([this] { workerDone(); });
    });
}

void CTransfer::workerDone()
{
    if (!worker_.joinable())
        return;
    worker_.join();
    sheetApp().m_nTransferState = state_.load();
    workerActive_ = false;
    // The commands that wait for the transfer's end are looked at again.
    if (vesk::CWinApp* a = vesk::AfxGetApp())
        a->NoteMessage(vesk::MessageKind::Other);
}

void CTransfer::stopWorker()
{
    cancel_ = true;
    // Also from inside a box one of the worker's calls opened: the calls
    // after it run now.
    while (worker_.joinable()) {
        if (!queue_->RunPending(true))
            queue_->WaitForWork(kServeWaitMs);
    }
    queue_->RunPending(true);
    cancel_ = false;
}

void CTransfer::runSteps()
{
    while (state_.load() != TS_IDLE) {
        if (cancelled()) {
            endTransfer();
            return;
        }
        stepOnce();
    }
}

void CTransfer::setState(int state)
{
    state_ = state;
    post([state] { sheetApp().m_nTransferState = state; });
}

void CTransfer::publishDevice()
{
    const int type = deviceType_, firmware = firmware_;
    post([type, firmware] {
        sheetApp().m_nDeviceType = type;
        sheetApp().m_nFirmware = firmware;
    });
}

void CTransfer::message(const CString& text, unsigned icon)
{
    post([text, icon] { vesk::AfxMessageBox(text, icon); });
}

void CTransfer::log(const CString& text, const char* function, int line)
{
    post([this, text, function, line] { host_.WriteLog(text, function, line); });
}

unsigned CTransfer::LinkMessage(unsigned r)
{
    switch (r) {
    case LINK_NO_DATA:
        return IDS_TE_LANG;
    case LINK_NO_BLOCK_END:
        return IDS_FRAME1;
    case LINK_BLOCK_DATA:
        return IDS_FRAME3;
    case LINK_CHECKSUM_FAILED:
        return IDS_FRAME4;
    case LINK_RECEIVE:
        return IDS_ONTVANGST_FOUT;
    default:
        return IDS_ONBEKENDE_FOUT;
    }
}

void CTransfer::openDialog(unsigned titleId)
{
    dialog_.Start(dialogOwner_);
    dialog_.SetWindowText(TransferString(titleId));
    std::lock_guard lock(shownMutex_);
    shownPercent_ = dialog_.LastPercent();
    shownStatus_.reset();
}

void CTransfer::status(const CString& text)
{
    {
        std::lock_guard lock(shownMutex_);
        if (shownStatus_ == text)
            return;
        shownStatus_ = text;
    }
    progress(kStatusLine, [this, text] { dialog_.SetStatusText(text); });
}

void CTransfer::status(unsigned id) { status(TransferString(id)); }

void CTransfer::bar(int which, int position, int maximum)
{
    {
        std::lock_guard lock(shownMutex_);
        const int percent = CTramloDlg::Percent(position, maximum);
        if (!CTramloDlg::Changes(which, percent, shownPercent_))
            return;
        shownPercent_ = percent;
    }
    progress(which, [this, which, position, maximum] { dialog_.SetProgress(which, position, maximum); });
}

void CTransfer::resetBars() { bar(0, 0, 100); }

void CTransfer::totalBar()
{
    doneShown_ = done_;
    bar(4, done_, last_ - first_ + 1 + extra_);
}

bool CTransfer::StartSend(int first, int last, bool alwaysSheets, bool alwaysControl)
{
    const int count = static_cast<int>(host_.Sheets().size());
    // A range outside the open sheets would connect to nothing and leave the
    // device type unknown for the rest of the send.
    if (Busy() || count == 0 || first < 1 || last > count || first > last)
        return false;
    first_ = first;
    last_ = last;
    partial_ = !(first == 1 && last == count);
    alwaysSheets_ = alwaysSheets;
    alwaysControl_ = alwaysControl;
    doneShown_ = 0;
    setState(TS_START);
    return true;
}

void CTransfer::StartReadBack()
{
    if (!Busy())
        setState(TS_READ_IR_START);
}

bool CTransfer::Step()
{
    // A call the worker handed over may open a box whose own loop gets here
    // again: nothing more is run until it has ended.
    if (queue_->Running())
        return Busy();
    if (!worker_.joinable()) {
        if (State() == TS_IDLE)
            return false;
        startWorker([this] { runSteps(); });
        return true;
    }
    const int max = handOverWaits_ ? 1 : -1;
    if (!queue_->RunPending(false, max) && queue_->WaitForWork(kServeWaitMs))
        queue_->RunPending(false, max);
    return Busy();
}

void CTransfer::stepOnce()
{
    linkEntered();
    if (waitUntilMs_ > 0) {
        const std::int64_t now = vesk::clock().monotonicMs();
        if (now < waitUntilMs_) {
            sleepMs(static_cast<int>(std::min<std::int64_t>(kWaitStepMs, waitUntilMs_ - now)));
            return;
        }
    }
    waitUntilMs_ = 0;
    if (finishing_ && State() != TS_IDLE) {
        const Closing closing = *finishing_;
        finishing_.reset();
        if (closing == Closing::ControlEqualPause)
            finish(Closing::ControlEqual);
        else
            completeFinish(closing);
        return;
    }
    switch (State()) {
    case TS_START:
        stepStart();
        return;
    case TS_NEXT_SHEET:
        stepNextSheet();
        return;
    case TS_COMPARE_SHEET:
        stepCompare();
        return;
    case TS_START_SHEET:
        stepStartSheet();
        return;
    case TS_SEND_IMAGE:
        stepSendStream(true);
        return;
    case TS_SEND_DATA:
        stepSendStream(false);
        return;
    case TS_IR_LIBRARY_START:
        stepIrStart(true);
        return;
    case TS_IR_LIBRARY_BLOCKS:
        stepIrBlocks(true);
        return;
    case TS_IR_CONTROL_START:
        stepIrStart(false);
        return;
    case TS_IR_CONTROL_BLOCKS:
        stepIrBlocks(false);
        return;
    case TS_READ_IR_START:
        stepReadStart();
        return;
    case TS_READ_IR_HANDSHAKE:
        stepReadHandshake();
        return;
    case TS_READ_IR_BLOCKS:
        stepReadBlocks();
        return;
    case TS_RENDER:
        // Rendering is a direct call inside state 2; a transfer found here
        // was interrupted and cannot go on.
        fail(IDS_BLADEN_NIET_VERZONDEN);
        return;
    default:
        return;
    }
}

bool CTransfer::OpenComPort()
{
    // The port list belongs to the window's thread (the port dialog uses it
    // while a transfer runs).
    bool free = false;
    unsigned port = 0;
    onGui([&] {
        free = ports_.DetermineComPort(&portNumber_, &portCount_);
        port = portNumber_;
    });
    if (!free) {
        message(TransferString(IDS_POORT_BEZET), vesk::MB_ICONERROR);
        return false;
    }
    com_ = std::make_unique<CCom>();
    if (com_->SetCom(port, 115200))
        return true;
    com_.reset();
    message(TransferString(IDS_POORT_NIET_GEVONDEN));
    return false;
}

bool CTransfer::connectSerial()
{
    for (int i = 0; i < kConnectTries && !cancelled(); ++i)
        if (com_ && static_cast<unsigned>(com_->Verbinding('1')) == LINK_OK)
            return true;
    return false;
}

bool CTransfer::connect()
{
    if (usbCount_ > 0) {
        char record[64] = {};
        return usb_.VerbindingUsb(record, 0) != 0;
    }
    return connectSerial();
}

std::uint32_t CTransfer::areaChecksum(int area)
{
    unsigned sum = 0;
    const int type = deviceType_;
    if (usbCount_ > 0) {
        if (usb_.Checksum(area, &sum, 0) != 1)
            sum = 0;
    } else if (com_ && type == kDevice99) {
        com_->ChecksumPxa(area, &sum);
    } else if (com_ && type == kDeviceC) {
        com_->Checksum(area, &sum);
    }
    return sum;
}

void CTransfer::EndTransfer()
{
    // From the window's thread the worker is stopped first; it ends the
    // transfer itself on its way out.
    if (onGuiThread() && worker_.joinable())
        stopWorker();
    if (State() != TS_IDLE)
        endTransfer();
}

void CTransfer::endTransfer()
{
    // The compressors read and write the transfer's buffers until they end.
    (void)streams_.Wait();
    state_ = TS_IDLE;
    alwaysSheets_ = alwaysControl_ = false;
    deviceType_ = 0;
    // Only the worker opens the link: a transfer ended on the window's
    // thread never got that far.
    const bool onWorker = !onGuiThread();
    if (onWorker) {
        if (usbCount_ == 0)
            com_.reset();
        else
            usb_.StopUsbLoop(0);
    }
    const bool waitCursor = waitCursor_;
    waitCursor_ = false;
    post([this, waitCursor, onWorker] {
        SheetApp& app = sheetApp();
        // Ended by the worker, the windows see the end when the worker is
        // done, after its last message: no second transfer starts under it.
        if (!onWorker)
            app.m_nTransferState = TS_IDLE;
        app.m_nDeviceType = 0;
        dialog_.Stop();
        // The table goes where the sheets let go of it. While the program
        // goes away this never runs: the destructor lets go of both.
        if (app.m_pIrTable == ir_.get())
            app.m_pIrTable = nullptr;
        ir_.reset();
        if (waitCursor)
            if (vesk::CWinApp* a = vesk::AfxGetApp())
                a->EndWaitCursor();
    });
    sheets_.clear();
    current_ = nullptr;
    connecting_ = false;
    storing_ = false;
    waitUntilMs_ = 0;
    finishing_.reset();
    post([this] { host_.UpdateAllDocuments(); });
}

void CTransfer::fail(unsigned messageId, unsigned icon)
{
    endTransfer();
    // A transfer stopped by the user (the program closes) ends silently.
    if (!cancelled())
        message(TransferString(messageId), icon);
}

// --- sheets ------------------------------------------------------------------

void CTransfer::stepStart()
{
    deviceType_ = 0;
    firmware_ = 0;
    publishDevice();
    usbCount_ = usb_.FindUsb();
    if (usbCount_ == 0) {
        if (!OpenComPort()) {
            alwaysSheets_ = alwaysControl_ = false;
            setState(TS_IDLE);
            return;
        }
    } else {
        char record[64] = {};
        if (usb_.VerbindingUsb(record, 0) == 0 || static_cast<unsigned char>(record[4]) != kDevice99) {
            alwaysSheets_ = alwaysControl_ = false;
            setState(TS_IDLE);
            return;
        }
        deviceType_ = kDevice99;
        firmware_ = static_cast<unsigned char>(record[8]) * 100 + static_cast<unsigned char>(record[6]);
        publishDevice();
    }
    imageTotal_ = dataTotal_ = 0;
    done_ = 0;
    extra_ = 0;
    onGui([this] {
        SheetApp& app = sheetApp();
        app.m_bIrError = false;
        const std::string base = host_.SheetSetPath();
        if (!base.empty()) {
            std::ifstream ir(base + ".ir", std::ios::binary);
            extra_ = ir ? 1 : 0;
        }
        ir_ = host_.CreateIrTable();
        app.m_pIrTable = ir_.get();
        openDialog(IDS_BLADEN_TITEL);
        sheets_ = host_.Sheets();
    });
    status(IDS_MAAK_VERBINDING);
    next_ = 0;
    setState(TS_NEXT_SHEET);
}

bool CTransfer::sheetStillOpen() const
{
    bool open = false;
    const_cast<CTransfer*>(this)->onGui([this, &open] {
        const std::vector<CVeskDoc*> sheets = host_.Sheets();
        open = current_ && std::find(sheets.begin(), sheets.end(), current_) != sheets.end();
    });
    return open;
}

void CTransfer::stepNextSheet()
{
    if (!connecting_) {
        if (next_ >= sheets_.size()) {
            resetBars();
            totalBar();
            setState(TS_IR_LIBRARY_START);
            return;
        }
        current_ = sheets_[next_++];
        const int n = static_cast<int>(next_);
        if (n < first_ || n > last_)
            return;
        sheetNumber_ = n;
        if (!sheetStillOpen()) {
            fail(IDS_BLADEN_NIET_VERZONDEN);
            return;
        }
        connecting_ = true;
        connectTries_ = 0;
    }
    const int n = sheetNumber_;

    bool connected = false;
    if (usbCount_ > 0) {
        connected = connect();
    } else if (com_ && static_cast<unsigned>(com_->Verbinding('1')) == LINK_OK) {
        connected = true;
        if (deviceType_ == 0) {
            deviceType_ = com_->type;
            firmware_ = com_->versie2 * 100 + com_->versie;
            publishDevice();
            if (deviceType_ == kDeviceC && firmware_ < 80)
                connected = false;
        }
    } else if (++connectTries_ < kConnectTries) {
        // One connection attempt per step, so that a stop request is seen
        // between the attempts.
        return;
    }
    connecting_ = false;
    if (!connected) {
        fail(IDS_GEEN_VERBINDING);
        return;
    }
    if (deviceType_ != kDeviceC && deviceType_ != kDevice99) {
        fail(IDS_VERKEERD_APPARAAT);
        return;
    }
    block_ = 0;
    // The state the sheet view draws the device image in is shown to the
    // window only while the image is drawn, below.
    state_ = TS_RENDER;
    deviceSum_ = 0;
    status(TransferString(IDS_VERZEND_BEELD) + CString::Format("%d", n));

    // The image is drawn straight off screen, whether or not the sheet's
    // window is visible, with the sheet mapped onto exactly 640 by 480. The
    // sheet and its view belong to the window's thread.
    bool drawn = false;
    const int type = deviceType_;
    onGui([this, type, &drawn] {
        sheetApp().m_nTransferState = TS_RENDER;
        CVeskDoc& doc = *current_;
        const vesk::gfx::Size savedWindowExt = doc.m_windowExt;
        doc.m_viewportExt = {640, 480};
        doc.m_windowExt = {640, 480};
        CVeskView* view = host_.ViewOf(doc);
        std::uint8_t* image = host_.Buffer(1);
        std::uint8_t* data = host_.Buffer(2);
        drawn = view && image && data && sheet_image::Render(*view, image, kImageBuffer, type);
        if (drawn)
            doc.VulBladData(data);
        doc.m_windowExt = savedWindowExt;
        doc.m_viewportExt = {640, 480};
        state_ = TS_COMPARE_SHEET;
        sheetApp().m_nTransferState = TS_COMPARE_SHEET;
        // Drawn off screen, with the sheet's extents put back: its windows
        // still show what they showed and need no repaint.
    });
    if (!drawn) {
        log("Blad kon niet worden getekend voor het apparaat", "CTransfer::stepNextSheet", __LINE__);
        fail(IDS_BLADEN_NIET_VERZONDEN);
        return;
    }
    // Both streams are made while the device is asked for its checksum (it
    // pauses for half a second or more before it answers); a sheet the device
    // already holds only cost the machine some time.
    std::uint8_t* cimage = host_.Buffer(4);
    std::uint8_t* cdata = host_.Buffer(5);
    if (cimage && cdata)
        streams_.Start(host_.Buffer(1), static_cast<std::uint32_t>(sheet_image::ImageBytes(type)), host_.Buffer(2),
                       CVeskDoc::kDataBlockSize, cimage, kImageBuffer - kBlockSlack, cdata,
                       kDataBuffer - kBlockSlack, type == kDevice99);
    // A colour device is asked here, a 'C' device when the sums are compared.
    if (deviceType_ == kDevice99)
        deviceSum_ = areaChecksum(n);
}

void CTransfer::stepCompare()
{
    const int type = deviceType_;
    std::uint32_t sum = byteSum(host_.Buffer(1), sheet_image::ImageBytes(type)) +
                        byteSum(host_.Buffer(2), CVeskDoc::kDataBlockSize);
    if (type == kDeviceC) {
        if (com_) {
            unsigned s = 0;
            com_->Checksum(sheetNumber_, &s);
            deviceSum_ = s;
        }
        sum &= 0xFFFF;
    }
    if (!alwaysSheets_ && deviceSum_ == sum) {
        // The next sheet is drawn into the same buffers.
        (void)streams_.Wait();
        resetBars();
        ++done_;
        totalBar();
        setState(TS_NEXT_SHEET);
        return;
    }
    setState(TS_START_SHEET);
    pollsLeft_ = 0;
}

void CTransfer::stepStartSheet()
{
    const int type = deviceType_;
    const int n = sheetNumber_;
    if (pollsLeft_ > 0) {
        // A busy device is polled once per step, so the windows keep
        // answering while it gets ready.
        const int r = com_ ? com_->Echo('S') : -1;
        if (r == 's') {
            pollsLeft_ = 0;
            afterStartAnswer(com_->SerieIn(), n);
        } else if (--pollsLeft_ == 0) {
            afterStartAnswer(r, n);
        }
        return;
    }

    std::uint8_t* cimage = host_.Buffer(4);
    std::uint8_t* cdata = host_.Buffer(5);
    if (!cimage || !cdata) {
        fail(IDS_BLADEN_NIET_VERZONDEN);
        return;
    }
    const SheetStreams::Sizes sizes = streams_.Started() ? streams_.Wait() : SheetStreams::Sizes{};
    imageSize_ = sizes.image;
    dataSize_ = sizes.data;
    if (!sizes.ok()) {
        log(CString::FromUtf8(streams_.LastError()), "CTransfer::stepStartSheet", __LINE__);
        fail(IDS_BLADEN_NIET_VERZONDEN);
        return;
    }
    imageTotal_ += imageSize_;
    dataTotal_ += dataSize_;
    imageCursor_ = cimage;
    dataCursor_ = cdata;
    log(formatId(IDS_LOG_BLAD, n, imageSize_, dataSize_), "CVeskApp::OnIdle", __LINE__);

    if (usbCount_ == 0) {
        connectSerial();
        if (type == kDevice99) {
            const int r = com_->Echo('z');
            if (r == 'o') {
                pollsLeft_ = 60;
                return;
            }
            afterStartAnswer(r, n);
        } else {
            afterStartAnswer(com_->Echo('Z'), n);
        }
        return;
    }

    // Both stream headers travel in one block, split into halves.
    char header[256] = {};
    std::memcpy(header, cimage, 4);
    std::memcpy(header + 4, cdata, 4);
    std::memcpy(header + 8, cimage + 4, 4);
    std::memcpy(header + 12, cdata + 4, 4);
    imageCursor_ += 8;
    dataCursor_ += 8;
    // A header block the link could not write whole is no start, whatever
    // the device answers to the page request.
    auto writeHeader = [&] {
        const int answer = usb_.WritePage(header, n, 1, 256, 0);
        return usb_.LastBulkWrite() == 256 ? answer : -1;
    };
    int r = writeHeader();
    if (r == '0' && usb_.WritePage(header, n, 2, 0, 0) == 'z')
        r = writeHeader();
    if (r == 'z') {
        block_ = 0;
        setState(TS_SEND_IMAGE);
    } else {
        fail(IDS_BLADEN_NIET_VERZONDEN);
    }
}

void CTransfer::afterStartAnswer(int r, int n)
{
    if (r == 'z') {
        com_->SerieOut(n);
        block_ = 0;
        setState(TS_SEND_IMAGE);
    }
    sleepMs(100);
    if (State() != TS_SEND_IMAGE) {
        fail(IDS_BLADEN_NIET_VERZONDEN);
        return;
    }
    const int header = static_cast<int>(CDllZip::HeaderLength(deviceType_ == kDevice99));
    const int sent = com_->BlokOut(imageCursor_, header);
    if (static_cast<unsigned>(sent) != LINK_OK)
        log(CString::Format("Beeld kop: %#x", sent), "CTransfer::afterStartAnswer", __LINE__);
    imageCursor_ += header;
    sleepMs(100);
}

void CTransfer::stepSendStream(bool image)
{
    const int size = image ? imageSize_ : dataSize_;
    const int step = image ? 192 : 32;
    const int barIndex = image ? 1 : 2;
    std::uint8_t*& cursor = image ? imageCursor_ : dataCursor_;
    const int n = sheetNumber_;
    if (block_ < static_cast<std::size_t>(size)) {
        if (block_ % static_cast<std::size_t>(step) == 0)
            bar(barIndex, static_cast<int>(block_) / step, size / step);
        unsigned r;
        if (usbCount_ == 0) {
            r = static_cast<unsigned>(com_->BlokOut(cursor, 16));
            cursor += 16;
        } else {
            // The page counts only when the link moved every byte of it: the
            // device acknowledges the request even after a bulk write that
            // timed out or stopped short.
            const int answer = usb_.WritePage(reinterpret_cast<char*>(cursor), n - 1, image ? 3 : 4, size, 0);
            if (answer == 1 && usb_.LastBulkWrite() == size) {
                block_ = static_cast<std::size_t>(size);
                r = LINK_OK;
            } else {
                r = LINK_NO_BLOCK_END;
            }
        }
        if (r != LINK_OK) {
            fail(LinkMessage(r));
            return;
        }
        if (usbCount_ == 0)
            block_ += 16;
        return;
    }

    if (image) {
        const int r = usbCount_ == 0 ? com_->Echo('G') : 'G';
        if (r != 'G') {
            fail(IDS_SYNC_FOUT);
            return;
        }
        bar(1, 100, 100);
        block_ = 0;
        status(TransferString(IDS_VERZEND_DATA) + CString::Format("%d", n));
        if (usbCount_ == 0) {
            const int header = static_cast<int>(CDllZip::HeaderLength(deviceType_ == kDevice99));
            const int sent = com_->BlokOut(dataCursor_, header);
            if (static_cast<unsigned>(sent) != LINK_OK)
                log(CString::Format("Data kop: %#x", sent), "CTransfer::stepSendStream", __LINE__);
            dataCursor_ += header;
        }
        setState(TS_SEND_DATA);
        return;
    }

    if (!storing_) {
        bar(2, 100, 100);
        status(IDS_BLAD_VERWERKT);
        // The device stores the sheet before it listens again.
        storing_ = true;
        if (!waitCursor_) {
            waitCursor_ = true;
            post([] {
                if (vesk::CWinApp* a = vesk::AfxGetApp())
                    a->BeginWaitCursor();
            });
        }
        if (usbCount_ == 0)
            waitUntilMs_ = vesk::clock().monotonicMs() + (deviceType_ == kDevice99 ? 500 : 8500);
        return;
    }
    storing_ = false;
    resetBars();
    ++done_;
    totalBar();
    status(IDS_BLAD_VERZONDEN);
    setState(TS_NEXT_SHEET);
    if (waitCursor_) {
        waitCursor_ = false;
        post([] {
            if (vesk::CWinApp* a = vesk::AfxGetApp())
                a->EndWaitCursor();
        });
    }
}

// --- infrared tables -----------------------------------------------------------

void CTransfer::stepIrStart(bool library)
{
    std::uint8_t* irBuffer = host_.Buffer(3);
    if (!irBuffer) {
        fail(IDS_IR_NIET_VERZONDEN);
        return;
    }
    if (library) {
        if (partial_ || !ir_ || ir_->Count() == 0) {
            setState(TS_IR_CONTROL_START);
            return;
        }
        status(IDS_LEES_IR_BIBLIOTHEEK);
        ir_->Copy(irBuffer);
    } else {
        std::string base;
        onGui([this, &base] { base = host_.SheetSetPath(); });
        std::ifstream file;
        if (!base.empty())
            file.open(base + ".ir", std::ios::binary);
        if (!file) {
            finish(Closing::NoControlFile);
            return;
        }
        status(IDS_LEES_IR_BESTAND);
        // One byte more than a table shows a file that is too long.
        file.read(reinterpret_cast<char*>(irBuffer), static_cast<std::streamsize>(kIrTable + 1));
        const std::size_t count = static_cast<std::size_t>(file.gcount());
        if (count != kIrTable) {
            fail(IDS_IR_LENGTE);
            return;
        }
    }
    // The USB block carries twice the table: the rest goes out as zeros,
    // never as what an earlier transfer left there.
    std::memset(irBuffer + kIrTable, 0, kIrBuffer - kIrTable);

    if (!connect()) {
        fail(IDS_GEEN_VERBINDING);
        return;
    }
    irCursor_ = irBuffer;
    std::uint32_t deviceSum = areaChecksum(library ? kLibraryArea : kControlArea);
    std::uint32_t own = byteSum(irBuffer, kIrTable);
    // A 'C' device answers the sum of an area in 16 bits: the table's own sum
    // is compared in as many bits, or a table of any size would be sent
    // again on every transfer.
    if (usbCount_ == 0 && deviceType_ == kDeviceC) {
        deviceSum &= 0xFFFF;
        own &= 0xFFFF;
    }
    const bool forced = library ? alwaysSheets_ : alwaysControl_;
    if (!forced && deviceSum == own) {
        status(IDS_IR_AANWEZIG);
        if (library) {
            setState(TS_IR_CONTROL_START);
        } else {
            // The status stays readable for a second before the finish.
            finishing_ = Closing::ControlEqualPause;
            waitUntilMs_ = vesk::clock().monotonicMs() + 1000;
        }
        return;
    }
    const int command = library ? 'o' : 'i';
    int r = 0;
    if (usbCount_ == 0) {
        const bool linked = connectSerial();
        if (library || linked)
            r = com_->Echo(command);
    } else {
        r = command;
    }
    const int next = library ? TS_IR_LIBRARY_BLOCKS : TS_IR_CONTROL_BLOCKS;
    if (r == command) {
        status(library ? IDS_IR_BIBLIOTHEEK_1 : IDS_IR_BEDIENING_1);
        resetBars();
        block_ = 0;
        setState(next);
    }
    if (usbCount_ == 0)
        sleepMs(200);
    if (State() != next)
        fail(IDS_IR_NIET_VERZONDEN);
}

void CTransfer::stepIrBlocks(bool library)
{
    if (block_ < kIrTable) {
        unsigned r;
        if (usbCount_ == 0) {
            if (block_ == kHalf) {
                bar(3, 1024, 2048);
                if (com_->Echo('2') != '2') {
                    fail(IDS_GEEN_VERBINDING);
                    return;
                }
                status(library ? IDS_IR_BIBLIOTHEEK_2 : IDS_IR_BEDIENING_2);
            }
            if (block_ % 64 == 0)
                bar(3, static_cast<int>(block_ / 64), 2048);
            r = static_cast<unsigned>(com_->BlokOut(irCursor_, 16));
            irCursor_ += 16;
        } else if (usb_.SchrijfBlokUsb(library ? kLibraryBlock : kControlBlock,
                                       reinterpret_cast<char*>(host_.Buffer(3)), static_cast<int>(kUsbIrBlock),
                                       0) == 0) {
            block_ = kIrTable;
            r = LINK_OK;
        } else {
            r = LINK_WRITE;
        }
        if (r != LINK_OK) {
            fail(LinkMessage(r));
            return;
        }
        if (usbCount_ == 0)
            block_ += 16;
        return;
    }
    if (library) {
        resetBars();
        ++done_;
        totalBar();
        setState(TS_IR_CONTROL_START);
        return;
    }
    ++done_;
    doneShown_ = done_;
    finish(Closing::AfterControl);
}

void CTransfer::finish(Closing closing)
{
    status(IDS_ALLES_VERZONDEN);
    resetBars();
    bar(4, 100, 100);
    // The device leaves its link mode after a pause: every way a send ends
    // has it, except a serial-less (USB) send without a control file.
    if (closing == Closing::NoControlFile && usbCount_ > 0) {
        completeFinish(closing);
        return;
    }
    finishing_ = closing;
    waitUntilMs_ = vesk::clock().monotonicMs() + 3000;
}

void CTransfer::completeFinish(Closing closing)
{
    if (closing != Closing::AfterControl && usbCount_ == 0) {
        // End of the device's link mode.
        connectSerial();
        com_->SerieOut('x');
    }
    CheckFirmwareVersion(true);
    endTransfer();
    log(formatId(IDS_LOG_TOTAAL, imageTotal_, dataTotal_), "CVeskApp::OnIdle", __LINE__);
    // Codes the infrared table refused while the sheets were filled: said once.
    post([] {
        SheetApp& app = sheetApp();
        if (!app.m_bIrError)
            return;
        app.m_bIrError = false;
        vesk::AfxMessageBox(TransferString(IDS_IR_CODES_FOUT), vesk::MB_ICONEXCLAMATION);
    });
}

// --- read-back -----------------------------------------------------------------

void CTransfer::stepReadStart()
{
    usbCount_ = usb_.FindUsb();
    if (usbCount_ == 0) {
        if (!OpenComPort()) {
            alwaysSheets_ = alwaysControl_ = false;
            setState(TS_IDLE);
            return;
        }
    } else {
        char record[64] = {};
        if (usb_.VerbindingUsb(record, 0) == 0) {
            alwaysSheets_ = alwaysControl_ = false;
            setState(TS_IDLE);
            return;
        }
    }
    post([this] {
        openDialog(IDS_OPSLAAN_IR_TITEL);
    });
    status(IDS_MAAK_VERBINDING);
    setState(TS_READ_IR_HANDSHAKE);
}

void CTransfer::stepReadHandshake()
{
    if (!connect()) {
        fail(IDS_GEEN_VERBINDING);
        return;
    }
    block_ = 0;
    const int r = usbCount_ == 0 ? com_->Echo('I') : 'I';
    if (r != 'I') {
        fail(IDS_GEEN_VERBINDING);
        return;
    }
    irCursor_ = host_.Buffer(3);
    if (!irCursor_) {
        fail(IDS_ONTVANGST_FOUT);
        return;
    }
    status(IDS_OPSLAAN_IR_1);
    resetBars();
    setState(TS_READ_IR_BLOCKS);
}

void CTransfer::stepReadBlocks()
{
    std::uint8_t* irBuffer = host_.Buffer(3);
    if (block_ < kIrTable) {
        if (usbCount_ == 0) {
            if (block_ == kHalf) {
                bar(3, 1024, 2048);
                if (com_->Echo('2') != '2') {
                    fail(IDS_GEEN_VERBINDING);
                    return;
                }
                status(IDS_OPSLAAN_IR_2);
            }
            if (block_ % 64 == 0)
                bar(3, static_cast<int>(block_ / 64), 2048);
            const unsigned r = static_cast<unsigned>(com_->BlokIn(irCursor_, 16));
            irCursor_ += 16;
            if (r != LINK_OK) {
                fail(IDS_ONTVANGST_FOUT);
                return;
            }
            block_ += 16;
            return;
        }
        // A failed read must not reach the file: the table there stays.
        const bool synced = usb_.BulkInSync(0) != 0 && usb_.BulkInSync(0) != 0;
        if (!synced || usb_.LeesBlokUsb(kControlBlock, reinterpret_cast<char*>(irBuffer), static_cast<int>(kIrTable),
                                        0) != 0) {
            fail(IDS_ONTVANGST_FOUT);
            return;
        }
        block_ = kIrTable;
        return;
    }
    if (!storing_) {
        status(IDS_SCHRIJF_DISK);
        bar(3, 2048, 2048);
        storing_ = true;
        waitUntilMs_ = vesk::clock().monotonicMs() + 3000;
        return;
    }
    endTransfer();
    post([irBuffer, this] {
        const std::string base = host_.SheetSetPath();
        // The table belongs to the set: not written over a set another editor holds now.
        const SheetApp& set = sheetApp();
        const bool mayWrite = !set.m_mayWriteSet || set.m_mayWriteSet();
        if (mayWrite && SaveIrTable(base, irBuffer))
            vesk::AfxMessageBox(TransferString(IDS_IR_GELEZEN));
        else
            vesk::AfxMessageBox(TransferString(IDS_NIET_SCHRIJVEN), vesk::MB_ICONEXCLAMATION);
    });
}

bool CTransfer::SaveIrTable(const std::string& base, const std::uint8_t* table)
{
    // Written beside the old file and renamed over it, so a failed write
    // leaves the old table.
    return !base.empty() &&
           vesk::WriteFileAtomic(base + ".ir", std::string_view(reinterpret_cast<const char*>(table), kIrTable)).ok();
}

// --- firmware, clock, information ------------------------------------------------

std::array<std::uint8_t, 8> CTransfer::ClockRecord(std::time_t t)
{
    std::tm tm{};
    localtime_r(&t, &tm);
    const int year = tm.tm_year + 1900;
    // Month 1 to 12 and the full year, as a person reads the date.
    return {static_cast<std::uint8_t>(tm.tm_sec),      static_cast<std::uint8_t>(tm.tm_min),
            static_cast<std::uint8_t>(tm.tm_hour),     static_cast<std::uint8_t>(tm.tm_mday),
            static_cast<std::uint8_t>(tm.tm_wday),     static_cast<std::uint8_t>(tm.tm_mon + 1),
            static_cast<std::uint8_t>(year >> 8),      static_cast<std::uint8_t>(year & 0xFF)};
}

void CTransfer::SendClock()
{
    linkEntered();
    const auto record = ClockRecord(vesk::clock().wallTime());
    if (usbCount_ > 0) {
        // The device takes a whole 256-byte block; the rest is zero.
        char block[256] = {};
        std::memcpy(block, record.data(), record.size());
        usb_.WriteClock(block, 0);
        return;
    }
    if (com_ && com_->Echo('t') == 't') {
        std::array<std::uint8_t, 8> copy = record;
        com_->BlokOut(copy.data(), static_cast<int>(copy.size()));
    }
}

namespace {
// The firmware a device type needs; 0 for a type that has no such rule.
int requiredVersion(int type)
{
    if (type == kDevice99)
        return 111;
    if (type == kDeviceC)
        return 292;
    return 0;
}
}  // namespace

bool CTransfer::CheckFirmwareVersion(bool show)
{
    if (deviceType_ == kDevice99)
        SendClock();
    const int required = requiredVersion(deviceType_);
    if (required == 0 || firmware_ >= required || !show || !firmwareWarningPending_)
        return true;
    firmwareWarningPending_ = false;
    message(formatId(IDS_FIRMWARE, required / 100, required % 100, firmware_ / 100, firmware_ % 100));
    return false;
}

void CTransfer::Informatie()
{
    if (Busy())
        return;
    // The link is asked on the worker, like a transfer: a device that is off
    // keeps the windows waiting for nothing.
    startWorker([this] { informatieJob(); });
}

void CTransfer::informatieJob()
{
    linkEntered();
    deviceType_ = 0;
    firmware_ = 0;
    publishDevice();
    int type = 0, major = 0, minor = 0;
    usbCount_ = usb_.FindUsb();
    if (usbCount_ == 0) {
        if (!OpenComPort())
            return;
        if (!connectSerial()) {
            com_.reset();
            if (!cancelled())
                message(TransferString(IDS_GEEN_VERBINDING));
            return;
        }
        type = com_->type;
        major = com_->versie2;
        minor = com_->versie;
        com_.reset();
    } else {
        char record[64] = {};
        if (usb_.VerbindingUsb(record, 0) == 0)
            return;
        type = static_cast<unsigned char>(record[4]);
        minor = static_cast<unsigned char>(record[6]);
        major = static_cast<unsigned char>(record[8]);
        usb_.StopUsbLoop(0);
    }
    if (type == 0 || cancelled())
        return;
    const int required = requiredVersion(type);
    // A device of another type has no version it must have.
    const CString text = required ? formatId(IDS_INFORMATIE, required / 100, required % 100, major, minor)
                                  : formatId(IDS_INFORMATIE_ANDER, major, minor);
    message(text, vesk::MB_ICONINFORMATION);
}
