#pragma once
// A transfer against the simulated device: three sheets with their views, a
// host that keeps the buffers and the log, the device on a pseudo-terminal
// (COM 7) or behind the USB stand-in, a test clock and scripted boxes.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "devicelink/CComPort.h"
#include "devicelink/CUsbFunctie.h"
#include "editor/document/CVeskDoc.h"
#include "editor/document/CellType.h"
#include "editor/document/NeighbourDoubles.h"
#include "editor/document/SheetApp.h"
#include "editor/document/SheetDrawObjHost.h"
#include "editor/transfer/CTransfer.h"
#include "editor/transfer/ITransferHost.h"
#include "editor/transfer/tests/ProgressOf.h"
#include "editor/views/CVeskView.h"
#include "editor/views/SheetImage.h"
#include "editor/views/SheetViewState.h"
#include "platform/base/MessageBox.h"
#include "platform/comm/SerialPortList.h"
#include "platform/ui/WinApp.h"
#include "testing/DeviceModel.h"
#include "testing/SerialDeviceSim.h"
#include "testing/SimClock.h"
#include "testing/ScopedTempDir.h"
#include "testing/TempSettingsHome.h"
#include "testing/TurnUntil.h"
#include "testing/usb/SimUsbDevice.h"

// A sheet's window that counts the repaints its document asks for.
class CountingView : public CVeskView {
public:
    void OnUpdate(vesk::CView* sender, vesk::LPARAM hint, vesk::CObject* obj) override
    {
        ++updates;
        CVeskView::OnUpdate(sender, hint, obj);
    }
    // Tests expect 0 here after a whole send, so nothing in SetUp may repaint a view through
    // OnUpdate either.
    int updates = 0;
};

class TestTransferHost : public ITransferHost {
public:
    TestTransferHost()
    {
        // The 0xEE filling makes code that counts on a zeroed buffer show up in the comparisons.
        for (std::size_t size : {0x96000u, 0x15000u, 0x40000u, 0x96000u, 0x15000u})
            buffers.emplace_back(size, 0xEE);
    }
    std::vector<CVeskDoc*> Sheets() override { return sheets; }
    CVeskView* ViewOf(CVeskDoc& doc) override
    {
        // sheets and views run in parallel: the view of sheets[i] is views[i], so the two must be
        // filled in the same order.
        for (std::size_t i = 0; i < sheets.size(); ++i)
            if (sheets[i] == &doc)
                return views[i];
        return nullptr;
    }
    std::uint8_t* Buffer(int index) override
    {
        // Buffers are numbered from 1: index 3 gives buffers[2], of 0x40000 bytes, while 0 and 6
        // give null.
        return index >= 1 && index <= 5 ? buffers[static_cast<std::size_t>(index - 1)].data() : nullptr;
    }
    std::string SheetSetPath() override { return setPath; }
    std::unique_ptr<IIrTable> CreateIrTable() override
    {
        auto t = std::make_unique<FakeIrTable>();
        lastIr = t.get();
        return t;
    }
    void WriteLog(const vesk::CString& text, const char*, int) override { log.push_back(text.str()); }
    void UpdateAllDocuments() override
    {
        ++redraws;
        // Empty unless a test sets it, and calling an empty std::function throws.
        if (onRedraw)
            onRedraw();
    }

    std::vector<CVeskDoc*> sheets;
    std::vector<CVeskView*> views;
    std::vector<std::vector<std::uint8_t>> buffers;
    std::string setPath;
    FakeIrTable* lastIr = nullptr;
    std::vector<std::string> log;
    int redraws = 0;
    std::function<void()> onRedraw;  // the clean-up's last call to the windows
};

class TransferFixture : public ::testing::Test {
protected:
    static constexpr unsigned kPort = 7;

    void SetUp() override
    {
        vesk::EnsureUiApplication();
        // The window's thread never waits on the link.
        CTransfer::SetLinkOnWindowThreadFatal(true);
        vesk::SerialPortList::setScanMachine(false);
        sim.attachAs(kPort);
        ports = std::make_unique<CComPort>();
        transfer = std::make_unique<CTransfer>(host, *ports, usb, port);
        // A base name without extension: the tests put the control table at this path plus ".ir",
        // so a send finds none until a test writes it.
        host.setPath = (dir / "set").string();
        for (int i = 0; i < 3; ++i) {
            // The documents are elements of a member array, so one that deleted itself on closing
            // would free memory that never came from new.
            docs[i].m_bAutoDelete = FALSE;
            // Counted from 0 here, while StartSend and the device's store count from 1: docs[0] is
            // sheet 1.
            docs[i].m_blad.sheetNumber = i;
            auto* v = new CountingView;
            v->CreateView(nullptr, &docs[i]);
            host.sheets.push_back(&docs[i]);
            host.views.push_back(v);
        }
        // Three different sheets: the default one, coloured cells with a
        // display band, and cells with functions and texts.
        docs[1].m_blad.columns = 4;
        docs[1].m_blad.rows = 3;
        docs[1].m_blad.displayRows = 1;
        docs[1].m_blad.displayColour = 0x00C0FF;
        docs[1].m_kleur[1].m_crColour = 0x0000FF;
        docs[1].m_kleur[17].m_crColour = 0x00FF00;
        docs[2].m_blad.gridWidth = 3;
        docs[2].m_blad.changeCounter = 7;
        docs[2].SetVakSpecial(0, ToRaw(CellType::Speak), 0x41, "hallo");
        docs[2].SetVakSpecial(9, 29, 0x01020304, "relais");
    }
    void TearDown() override
    {
        // The transfer goes first, while the views and documents it reaches through the host still
        // exist. A test may already have reset it, in which case this does nothing.
        transfer.reset();
        for (auto* v : host.views)
            v->DestroyWindow();
    }

    // Runs the transfer to its end (bounded in time, for a send that hangs).
    void runToEnd()
    {
        vesk::test::TurnWhileProgressing([&] { transfer->Step(); }, [&] { return !transfer->Running(); },
                                         [&] { return ProgressOf(*transfer); });
        // A fatal assertion leaves only this helper: the test is marked as failed, but its caller
        // carries on.
        ASSERT_FALSE(transfer->Running()) << "state " << transfer->State();
    }
    // Steps the transfer until done() holds or it ends; false if done() does
    // not hold then.
    template <class Done>
    bool stepUntil(Done&& done)
    {
        // The wait also ends when the transfer does, so done() is asked once more to tell the two
        // apart: a send that fails before the awaited state gives false.
        return vesk::test::TurnWhileProgressing([&] { transfer->Step(); },
                                                [&] { return done() || !transfer->Running(); },
                                                [&] { return ProgressOf(*transfer); }) &&
               done();
    }
    // True means that the send was started, not that it succeeded; a failed link shows up in
    // messages().
    bool send(int first = 1, int last = 3, bool always = false, bool alwaysControl = false)
    {
        if (!transfer->StartSend(first, last, always, alwaysControl))
            return false;
        runToEnd();
        return true;
    }

    // The image and data block the renderer and the sheet make themselves.
    struct Rendered {
        std::vector<std::uint8_t> image, data;
    };
    Rendered rendered(int i, int deviceType)
    {
        // Saved and put back because tests compare between sends and check the device type in app
        // afterwards.
        const int savedState = app->m_nTransferState, savedType = app->m_nDeviceType;
        app->m_nTransferState = CTransfer::TS_RENDER;
        app->m_nDeviceType = deviceType;
        const auto savedExt = docs[i].m_windowExt;
        // A fixed extent, whatever the test gave the sheet: one set to 1000 x 700 is still drawn
        // at 640 x 480 for the device.
        docs[i].m_windowExt = docs[i].m_viewportExt = {640, 480};
        Rendered r;
        // Drawn into a buffer of the largest size, then cut to the length for this device type,
        // since comparing vectors compares their lengths too.
        r.image.assign(0x96000, 0);
        sheet_image::Render(*host.views[static_cast<std::size_t>(i)], r.image.data(), r.image.size(), deviceType);
        r.image.resize(sheet_image::ImageBytes(deviceType));
        FakeIrTable ir;
        app->m_pIrTable = &ir;
        r.data.assign(CVeskDoc::kDataBlockSize, 0);
        docs[i].VulBladData(r.data.data());
        // The table lives on this stack frame, so app must not keep its address. The pointer
        // becomes null rather than its earlier value, so call this between transfers, not during
        // one.
        app->m_pIrTable = nullptr;
        docs[i].m_windowExt = savedExt;
        app->m_nTransferState = savedState;
        app->m_nDeviceType = savedType;
        return r;
    }
    // Every sheet on the device is exactly what the editor renders.
    void expectDeviceHoldsSheets(int deviceType)
    {
        // Held for the whole comparison, because held refers straight into the model. Callers let
        // go of their own lock first.
        std::lock_guard lock(model.mutex());
        // Checked first, so that a partial send stops here instead of looking up a sheet that was
        // never stored.
        ASSERT_EQ(model.sheets.sheets.size(), 3u);
        for (int i = 0; i < 3; ++i) {
            const auto& held = model.sheets.sheets[i + 1];
            const Rendered want = rendered(i, deviceType);
            EXPECT_TRUE(held.image == want.image) << "image of sheet " << i + 1;
            EXPECT_TRUE(held.data == want.data) << "data of sheet " << i + 1;
        }
    }
    std::vector<std::string> messages() const
    {
        std::vector<std::string> out;
        for (const auto& s : boxes.shown())
            out.push_back(s.text.ToUtf8());
        return out;
    }

    // The order of these members matters: each is built after the ones it is given, as sim after
    // model, scopedClock after clock and dir after scratch, and they are destroyed in reverse.
    vesk::sim::TempSettingsHome home;
    ScopedSheetApp app;
    ScopedSheetViewState viewState;
    SheetDrawObjHost drawHost;
    ScopedDrawObjHost installDrawHost{drawHost};
    vesk::ScriptedMessageBoxes boxes;
    vesk::sim::DeviceModel model;
    vesk::sim::SerialDeviceSim sim{model};
    vesk::sim::SimClock clock;
    vesk::ScopedClock scopedClock{clock};
    CVeskDoc docs[3];
    TestTransferHost host;
    std::unique_ptr<CComPort> ports;
    CUsbFunctie usb;
    unsigned port = kPort;
    std::unique_ptr<CTransfer> transfer;
    const vesk::test::ScopedTempDir scratch{"vesk-transfer"};
    const std::filesystem::path dir = scratch.path();
};
