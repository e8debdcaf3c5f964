// Links: editor_transfer vesk_tools vesk_simdevice vesk_usbstandin
// The device's answers as the transfers read them. The first byte chooses the
// link (bit 0: serial or USB), the operation (bits 1-3) and the device (bits
// 4-7: its kind, and the word list a tool asks for):
//   0  the editor sends its sheet (ending with the firmware check, and the
//      clock for the USB device);  1  the same, sheets and control table always;
//   2  the editor's device information;  3  the editor reads the infrared table back;
//   4  Parvex reads a word list into a file;  5  Parvex writes a word list;
//   6  Tramlo connects, reads the device information and checks the firmware;
//   7  Tramlo reads the speech into a file.
// The rest steers the simulated device's answers (ScriptedLine, SteerUsb): the
// fuzzer lets them through, replaces or drops them, and the device falls
// silent when the bytes run out. Every run must end, whatever the answers,
// with no real waiting: the clock is a test clock that only moves when the
// link would wait.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <deque>
#include <memory>
#include <optional>
#include <span>

#include "devicelink/CComPort.h"
#include "devicelink/CUsbFunctie.h"
#include "editor/document/CVeskDoc.h"
#include "editor/document/NeighbourDoubles.h"
#include "editor/document/SheetApp.h"
#include "editor/document/SheetDrawObjHost.h"
#include "editor/transfer/CTransfer.h"
#include "editor/transfer/ITransferHost.h"
#include "editor/views/CVeskView.h"
#include "editor/views/SheetViewState.h"
#include "fuzz/FuzzSupport.h"
#include "platform/base/Clock.h"
#include "platform/base/MessageBox.h"
#include "platform/comm/SerialPort.h"
#include "platform/comm/SerialPortList.h"
#include "platform/ui/WinApp.h"
#include "testing/DeviceModel.h"
#include "testing/SerialProtocol.h"
#include "testing/DeviceToolLink.h"
#include "testing/usb/DeviceToolUsb.h"
#include "testing/usb/SimUsbDevice.h"
#include "tools/CFileWv.h"
#include "tools/CParvexLink.h"
#include "tools/CTramloLink.h"
#include "tools/CUpdateSearch.h"
#include "tools/CWordListImage.h"
#include "tools/CZavFile.h"
#include "platform/settings/Profile.h"

// Last: Qt's keywords would clash with the names above.
#include <QCoreApplication>
#include <QEvent>

using namespace vesk;

namespace {

constexpr unsigned kPort = 7;
constexpr int kMaxSteps = 2'000'000;

// The steering bytes, one operation at a time.
class DeviceScript {
public:
    explicit DeviceScript(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
    bool ended() const { return pos_ >= bytes_.size(); }
    std::uint8_t next() { return ended() ? 0 : bytes_[pos_++]; }
    std::size_t take(std::uint8_t* out, std::size_t n)
    {
        n = std::min(n, bytes_.size() - pos_);
        std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(pos_), n, out);
        pos_ += n;
        return n;
    }

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t pos_ = 0;
};

// The serial line: the host's bytes go to the simulated device, and its
// answers reach the host as the script says. An operation byte b means:
//   0x00-0x3F  let b + 1 answer bytes through;
//   0x40-0x7F  let (b - 0x3F) * 256 answer bytes through;
//   0x80-0xBF  answer the next (b & 0x3F) + 1 script bytes instead;
//   0xC0-0xFF  drop (b & 0x3F) + 1 answer bytes.
// Without a script byte left the device answers nothing more.
class ScriptedLine : public SerialLine {
public:
    ScriptedLine(sim::DeviceModel& model, DeviceScript& script) : protocol_(model), script_(script) {}

    bool open(const std::string& path) override { return path == "/fuzz/com7"; }
    void close() override {}
    std::size_t write(std::span<const std::uint8_t> data) override
    {
        for (std::uint8_t b : data) {
            const sim::Bytes out = protocol_.feed(b);
            answers_.insert(answers_.end(), out.begin(), out.end());
        }
        return data.size();
    }
    unsigned modemStatus() override { return kModemCts | kModemDsr; }
    std::size_t read(std::span<std::uint8_t> data, const SerialReadTimeouts& t) override
    {
        std::size_t got = 0;
        while (got < data.size()) {
            if (budget_ == 0 && replace_ == 0 && !nextOperation())
                break;
            if (replace_ > 0) {
                if (script_.take(&data[got], 1) == 0) {
                    replace_ = 0;
                    continue;
                }
                --replace_, ++got;
                continue;
            }
            if (answers_.empty())
                break;  // the device has said all it has to say for now
            if (drop_) {
                answers_.pop_front();
                --budget_;
                continue;
            }
            data[got++] = answers_.front();
            answers_.pop_front();
            --budget_;
        }
        // A short read took the time-outs it waited for.
        if (got < data.size())
            vesk::clock().sleepMs(got == 0 ? t.totalConstantMs + t.totalMultiplierMs * static_cast<std::int64_t>(data.size())
                                     : t.intervalMs);
        return got;
    }

private:
    bool nextOperation()
    {
        if (script_.ended())
            return false;
        const std::uint8_t b = script_.next();
        drop_ = false;
        if (b < 0x40) {
            budget_ = b + 1u;
        } else if (b < 0x80) {
            budget_ = (b - 0x3Fu) * 256u;
        } else if (b < 0xC0) {
            replace_ = (b & 0x3Fu) + 1u;
        } else {
            budget_ = (b & 0x3Fu) + 1u;
            drop_ = true;
        }
        return true;
    }

    sim::SerialProtocol protocol_;
    DeviceScript& script_;
    std::deque<std::uint8_t> answers_;
    std::size_t budget_ = 0, replace_ = 0;
    bool drop_ = false;
};

// The USB device: before each request a script byte b: below 0x80 the
// device answers itself; else the reply's first (b & 0x3F) bytes come from the
// script, and with 0x40 set the next byte n queues n * 16 script bytes as
// bulk data. Without a script byte left every request and transfer fails.
void SteerUsb(sim::SimUsbDevice& usb, DeviceScript& script)
{
    usb.msPerTransfer = 5;
    // The tools' requests are answered by the hook they installed, when the script lets the device answer.
    usb.requestHook = [&script, inner = usb.requestHook](sim::SimUsbDevice& d, int request, int value, int index,
                                                         char* reply) {
        if (script.ended()) {
            for (int r = 0; r < 256; ++r)
                d.failRequests.insert(r);
            d.bulkTimeout = true;
            return true;
        }
        const std::uint8_t b = script.next();
        if (b < 0x80)
            return inner ? inner(d, request, value, index, reply) : false;
        script.take(reinterpret_cast<std::uint8_t*>(reply), b & 0x3Fu);
        if (b & 0x40) {
            std::uint8_t bulk[255 * 16];
            const std::size_t n = script.take(bulk, script.next() * 16u);
            d.bulkIn.insert(d.bulkIn.end(), bulk, bulk + n);
        }
        return true;
    };
}

class Host : public ITransferHost {
public:
    Host()
    {
        for (std::size_t size : {0x96000u, 0x15000u, 0x40000u, 0x96000u, 0x15000u})
            buffers.emplace_back(size, 0xEE);
    }
    std::vector<CVeskDoc*> Sheets() override { return sheets; }
    CVeskView* ViewOf(CVeskDoc& doc) override
    {
        for (std::size_t i = 0; i < sheets.size(); ++i)
            if (sheets[i] == &doc)
                return views[i];
        return nullptr;
    }
    std::uint8_t* Buffer(int index) override
    {
        return index >= 1 && index <= 5 ? buffers[static_cast<std::size_t>(index - 1)].data() : nullptr;
    }
    std::string SheetSetPath() override { return (fuzz::Scratch() / "set").string(); }
    std::unique_ptr<IIrTable> CreateIrTable() override { return std::make_unique<FakeIrTable>(); }
    void WriteLog(const CString&, const char*, int) override {}

    std::vector<CVeskDoc*> sheets;
    std::vector<CVeskView*> views;
    std::vector<std::vector<std::uint8_t>> buffers;
};

}  // namespace

namespace {

void RunToEnd(CTransfer& transfer)
{
    int steps = 0;
    while (transfer.Running() && ++steps < kMaxSteps)
        transfer.Step();
    if (transfer.Running())
        std::abort();  // a transfer that never ends
}

void EditorOperation(int operation, sim::DeviceModel& model)
{
    ScopedSheetApp app;
    ScopedSheetViewState viewState;
    SheetDrawObjHost drawHost;
    ScopedDrawObjHost installDrawHost(drawHost);
    CVeskDoc doc;
    doc.m_bAutoDelete = FALSE;
    doc.SetVakSpecial(0, 1, 0x20, "hallo");
    auto* view = new CVeskView;
    view->CreateView(nullptr, &doc);
    Host host;
    host.sheets.push_back(&doc);
    host.views.push_back(view);
    {
        CComPort ports;
        CUsbFunctie link;
        unsigned port = kPort;
        CTransfer transfer(host, ports, link, port);
        switch (operation) {
        case 0:
        case 1:
            if (transfer.StartSend(1, 1, operation == 1, operation == 1))
                RunToEnd(transfer);
            break;
        case 2: transfer.Informatie(); break;
        default:
            transfer.StartReadBack();
            RunToEnd(transfer);
            break;
        }
    }
    view->DestroyWindow();
    // The windows go at the next turn of the event loop; each run is one turn.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (std::getenv("FUZZ_DEBUG"))
        std::fprintf(stderr, "sheets on the device: %zu, ir file %d\n", model.sheets.sheets.size(),
                     static_cast<int>(std::filesystem::exists(fuzz::Scratch() / "set.ir")));
}

// A word list image in every area a list can come from.
void HoldWordLists(sim::DeviceModel& model, char kind, int fileType)
{
    const auto text = fuzz::WriteScratch("apparaat.txt", std::span<const std::uint8_t>(
        reinterpret_cast<const std::uint8_t*>("zon\r\nmaan\r\nsterren\r\nok=oke\r\nvb=voorbeeld\r\n"), 42));
    std::vector<std::uint8_t> image(CWordListImage::kImageSize, 0xFF);
    CWordListImage w(kind);
    (void)w.TextToImage(fileType == kTypePagina ? kTypeWoordvoorspelling : fileType, FromNativePath(text), CString(),
                        image.data());
    const std::size_t size = kind == 'c' || kind == 'd' ? image.size() : CWordListImage::kBlockSize;
    for (int area : {3, 6, 8, 9, 14, 15, 18, 19})
        model.setArea(area, sim::Bytes(image.begin(), image.begin() + static_cast<std::ptrdiff_t>(size)));
}

void ToolOperation(int operation, int device, sim::DeviceModel& model, sim::DeviceToolLink& tools, int fileType)
{
    CComPort ports;
    CUsbFunctie usb;
    const char kind = usb.FindUsb() > 0 ? (device & 1 ? 'd' : 'c') : model.serialType;
    if (operation == 4 || operation == 5) {
        HoldWordLists(model, kind, fileType);
        CParvexLink link(ports, usb, nullptr);
        const auto file = fuzz::Scratch() / "woorden.txt";
        if (operation == 4) {
            const int r = link.ReadListFromDevice(fileType, FromNativePath(file));
            if (std::getenv("FUZZ_DEBUG"))
                std::fprintf(stderr, "list read: %d\n", r);
            return;
        }
        const char words[] = "Hallo\r\nhuis=h ui s\r\nok=oke\r\ntafel\r\n";
        fuzz::WriteScratch("woorden.txt", {reinterpret_cast<const std::uint8_t*>(words), sizeof words - 1});
        const int r = link.WriteListToDevice(fileType, FromNativePath(file), CString());
        if (std::getenv("FUZZ_DEBUG"))
            std::fprintf(stderr, "list written: %d\n", r);
        return;
    }
    // Two KiB of speech (a 'c' device keeps 4 KiB before it).
    sim::Bytes speech(kind == 'c' ? 6 * 1024 : 2 * 1024);
    for (std::size_t i = 0; i < speech.size(); ++i)
        speech[i] = static_cast<std::uint8_t>(i * 7);
    tools.setSpeech(speech);
    CZavFile file;
    CUpdateSearch search;
    CTramloLink link(ports, usb, nullptr, file, search);
    link.m_nUsbCount = usb.FindUsb();
    link.m_nPort = kPort;
    unsigned r = 0;
    if (operation == 6) {
        // Connecting as the dialog does reads the device information of a 'c' device.
        r = link.ConnectDeviceTramlo(true);
        if (r == kTrReady)
            (void)link.CheckFirmwareVersion();
    } else {
        const auto path = fuzz::Scratch() / "spraak.zavsp.deel";
        std::FILE* out = std::fopen(path.c_str(), "wb");
        if (!out)
            std::abort();
        r = link.ReadSpeech(out);
        std::fclose(out);
    }
    link.Disconnect();
    if (std::getenv("FUZZ_DEBUG"))
        std::fprintf(stderr, "tramlo: %x\n", r);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    static const bool ready = [] {
        EnsureUiApplication();
        SerialPortList::setScanMachine(false);
        SerialPortList::setExplicit(kPort, "/fuzz/com7");
        (void)Profile(Profile::kEditorProfileName).WriteProfileInt("Computer", "com", static_cast<int>(kPort));
        return true;
    }();
    (void)ready;
    const bool usbLink = data[0] & 1;
    const int operation = (data[0] >> 1) & 7;
    const int device = data[0] >> 4;
    DeviceScript script({data + 1, size - 1});

    FakeClock testClock;
    ScopedClock useClock(testClock);
    ScriptedMessageBoxes boxes;
    fuzz::ClearScratch();

    sim::DeviceModel model;
    static constexpr char kKinds[4] = {'C', 'c', 'V', 'B'};
    model.serialType = kKinds[device & 3];
    const bool tool = operation >= 4;
    std::optional<sim::DeviceToolLink> tools;
    if (tool)
        tools.emplace(model);
    ScriptedLine line(model, script);
    SerialPort::setStandIn(&line);
    sim::SimUsbDevice usb(model, device & 1 ? 100 : 99);
    std::optional<sim::DeviceToolUsb> usbTools;
    usb.speechKb = 2;
    if (usbLink) {
        if (tool)
            usbTools.emplace(usb, *tools);
        SteerUsb(usb, script);
        sim::SimUsbBus::attach(&usb);
    }

    if (tool)
        ToolOperation(operation, device, model, *tools, (device >> 2) + 1);
    else
        EditorOperation(operation, model);

    sim::SimUsbBus::detach(&usb);
    SerialPort::setStandIn(nullptr);
    if (std::getenv("FUZZ_DEBUG"))
        for (const auto& b : boxes.shown())
            std::fprintf(stderr, "box: %s\n", b.text.ToUtf8().c_str());
    return 0;
}
