// The infrared tables after the sheets, the read-back of the control table,
// the firmware check with the clock, and the report of refused infrared codes.
#include "editor/transfer/tests/TransferFixture.h"

#include <fstream>
#include <iterator>

#include "devicelink/CCom.h"
#include "editor/transfer/TransferStrings.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

class TransferIrTest : public TransferFixture {
protected:
    // Two infrared cells, so the library table has codes to send.
    void addIrCells()
    {
        docs[0].SetVakSpecial(3, 26, 0x010203, "tv");
        docs[2].SetVakSpecial(5, 26, 0x010204, "radio");
    }
    Bytes controlTable(std::size_t size = 0x20000)
    {
        Bytes t(size);
        for (std::size_t i = 0; i < t.size(); ++i)
            t[i] = static_cast<std::uint8_t>(i * 13 + 1);
        // Whole runs of 0..255 sum to a multiple of 65536, which a 'C'
        // device's empty area (sum 0) would match in 16 bits.
        if (!t.empty())
            t[0] = 0x54;
        return t;
    }
    void writeIrFile(const Bytes& b)
    {
        std::ofstream out(host.setPath + ".ir", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
    }
    Bytes irFile()
    {
        std::ifstream in(host.setPath + ".ir", std::ios::binary);
        return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    // The library table the send collected (from the transfer's own table).
    Bytes libraryTable()
    {
        Bytes t(0x20000);
        FakeIrTable ir;
        int slot = 0;
        ir.Write(0x010203, &slot);
        ir.Write(0x010204, &slot);
        ir.Copy(t.data());
        return t;
    }
    std::string wire()
    {
        sim.waitQuiet();
        const auto r = model.received();
        return std::string(r.begin(), r.end());
    }
};

// A colour device answers full 32-bit sums, a 'C' device the low 16 bits of
// them: either way equal tables are recognised, however large their sums.
class TransferIrTypeTest : public TransferIrTest, public ::testing::WithParamInterface<char> {};

TEST_P(TransferIrTypeTest, SerialSendsBothTablesOnceAndSkipsThemWhenTheDeviceHoldsThem)
{
    model.locked()->serialType = GetParam();
    addIrCells();
    writeIrFile(controlTable());
    ASSERT_TRUE(send());
    EXPECT_TRUE(messages().empty()) << messages().front();
    EXPECT_TRUE(model.area(251) == libraryTable());
    EXPECT_TRUE(model.area(250) == controlTable());
    // The total bar counted the sheets, the library and the control table.
    model.clearRecords();
    ASSERT_TRUE(send());
    const std::string w = wire();
    EXPECT_LT(w.size(), 1000u) << "a table was sent again";
    // An equal control table still ends the device's link mode; a colour
    // device's clock follows.
    EXPECT_NE(w.find(GetParam() == 'c' ? "xtB" : "x"), std::string::npos);
    if (GetParam() != 'c')
        return;
    // Forced, the control table goes again; after its blocks no 'x' follows.
    model.clearRecords();
    ASSERT_TRUE(send(1, 3, false, true));
    const std::string forced = wire();
    EXPECT_NE(forced.find('i'), std::string::npos);
    EXPECT_EQ(forced.find("xtB"), std::string::npos);
    // Still in link mode, the device takes the clock's 't' as its type query.
    EXPECT_EQ(forced.back(), 't');
}

INSTANTIATE_TEST_SUITE_P(Types, TransferIrTypeTest, ::testing::Values('C', 'c'));

// The device leaves its link mode after a pause of 3 s at the end of a send;
// on USB a send without a control file has none.
TEST_F(TransferIrTest, TheFinishPausesWhereTheDeviceNeedsIt)
{
    vesk::sim::SimUsbDevice dev(model, 99);
    struct Case {
        const char* what;
        bool usb, controlFile, forceControl;
        bool pause;
    } cases[] = {
        {"serial, after the control table's blocks", false, true, true, true},
        {"serial, no control file", false, false, false, true},
        {"usb, after the control table's blocks", true, true, true, true},
        {"usb, control table already there", true, true, false, true},
        {"usb, no control file", true, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.usb)
            vesk::sim::SimUsbBus::attach(&dev);
        std::filesystem::remove(host.setPath + ".ir");
        if (c.controlFile)
            writeIrFile(controlTable());
        // The status is looked at as each step shows it, before the test
        // clock moves on.
        transfer->SetHandOverWaits(true);
        ASSERT_TRUE(transfer->StartSend(1, 3, false, c.forceControl));
        std::int64_t finishedAt = -1;
        vesk::test::TurnUntil(
            [&] {
                transfer->Step();
                if (finishedAt < 0 && transfer->ProgressDialog().StatusText() ==
                                          TransferString(transfer_ids::IDS_ALLES_VERZONDEN))
                    finishedAt = clock.monotonicMs();
            },
            [&] { return !transfer->Running(); });
        ASSERT_FALSE(transfer->Running());
        ASSERT_GE(finishedAt, 0);
        const std::int64_t pause = clock.monotonicMs() - finishedAt;
        if (c.pause)
            EXPECT_GE(pause, 3000);
        else
            EXPECT_LT(pause, 1000);
        EXPECT_TRUE(messages().empty()) << messages().front();
        if (c.usb)
            vesk::sim::SimUsbBus::detach(&dev);
    }
}

TEST_F(TransferIrTest, PartialRangeNeverSendsTheLibraryAndBadControlFilesStop)
{
    addIrCells();
    ASSERT_TRUE(send(2, 3, true));
    EXPECT_TRUE(model.area(251).empty());
    EXPECT_TRUE(messages().empty());
    for (std::size_t size : {0x20000u - 1, 0x20000u + 1}) {
        writeIrFile(controlTable(size));
        ASSERT_TRUE(send());
        EXPECT_EQ(boxes.lastText(), TransferString(transfer_ids::IDS_IR_LENGTE)) << size;
        EXPECT_EQ(transfer->State(), 0);
    }
    EXPECT_TRUE(model.area(250).empty());
}

TEST_F(TransferIrTest, UsbSendsTablesWithZerosAfterThemAndReadsTheControlTableBack)
{
    vesk::sim::SimUsbDevice dev(model, 99);
    vesk::sim::SimUsbBus::attach(&dev);
    addIrCells();
    writeIrFile(controlTable());
    // Stale bytes in the buffer must not travel with the table.
    std::fill(host.buffers[2].begin(), host.buffers[2].end(), 0xAA);
    ASSERT_TRUE(send());
    EXPECT_TRUE(messages().empty());
    EXPECT_TRUE(model.area(251) == libraryTable());
    EXPECT_TRUE(model.area(250) == controlTable());
    const Bytes block16 = model.area(16);
    ASSERT_EQ(block16.size(), 0x40000u);
    EXPECT_TRUE(std::all_of(block16.begin() + 0x20000, block16.end(), [](std::uint8_t b) { return b == 0; }));

    // Read back: the device's table lands in the set's ".ir" file.
    Bytes device = controlTable();
    std::reverse(device.begin(), device.end());
    model.setArea(16, {});
    model.setArea(250, device);
    transfer->StartReadBack();
    runToEnd();
    EXPECT_EQ(boxes.lastText(), TransferString(transfer_ids::IDS_IR_GELEZEN));
    EXPECT_TRUE(irFile() == device);

    // A read that fails leaves the file as it was and says so.
    dev.failRequests = {16};
    transfer->StartReadBack();
    runToEnd();
    EXPECT_EQ(boxes.lastText(), TransferString(transfer_ids::IDS_ONTVANGST_FOUT));
    EXPECT_TRUE(irFile() == device);
    EXPECT_EQ(dev.openHandles, 0);
}

TEST_F(TransferIrTest, SerialReadBackOverwritesTheFile)
{
    writeIrFile(Bytes(0x20000, 1));
    const Bytes device = controlTable();
    model.setArea(250, device);
    transfer->StartReadBack();
    runToEnd();
    EXPECT_EQ(boxes.lastText(), TransferString(transfer_ids::IDS_IR_GELEZEN));
    EXPECT_TRUE(irFile() == device);
    EXPECT_FALSE(transfer->ProgressDialog().IsOpen());
}

TEST_F(TransferIrTest, OldColourFirmwareGetsTheClockAndOneWarningPerRun)
{
    model.locked()->serialType = 'c';
    model.locked()->version2 = 1;
    model.locked()->version1 = 10;
    clock.setWallTime(1'800'000'000);
    ASSERT_TRUE(send());
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.lastText().ToUtf8(),
              "Alle bladen zijn goed verzonden.\nVersie Info:\n\nVersie gewenst:\t1.11\nVersie aanwezig:\t1.10");
    {
        const auto want = CTransfer::ClockRecord(clock.wallTime());
        std::lock_guard lock(model.mutex());
        EXPECT_EQ(model.clock[5], want[5]);
        EXPECT_EQ(model.clock[6] << 8 | model.clock[7], want[6] << 8 | want[7]);
        EXPECT_EQ(model.clock[3], want[3]);
    }
    ASSERT_TRUE(send());
    EXPECT_EQ(boxes.count(), 1u) << "the warning comes once per run";

    // A 'C' device gets no clock.
    model.locked()->serialType = 'C';
    model.locked()->version2 = 3;
    model.clearRecords();
    ASSERT_TRUE(send());
    const std::string w = wire();
    EXPECT_EQ(w.find("xt"), std::string::npos);
}

TEST(ClockRecord, FieldsOfALocalTime)
{
    // 2026-12-12 (a Saturday); the hour depends on the zone, the date not at noon.
    std::tm tm{};
    tm.tm_year = 126;
    tm.tm_mon = 11;
    tm.tm_mday = 12;
    tm.tm_hour = 12;
    tm.tm_min = 34;
    tm.tm_sec = 56;
    tm.tm_isdst = -1;
    const auto r = CTransfer::ClockRecord(std::mktime(&tm));
    EXPECT_EQ(r[0], 56);
    EXPECT_EQ(r[1], 34);
    EXPECT_EQ(r[2], 12);
    EXPECT_EQ(r[3], 12);
    EXPECT_EQ(r[4], 6);
    EXPECT_EQ(r[5], 12);
    EXPECT_EQ(r[6], 0x07);
    EXPECT_EQ(r[7], 0xEA);
}

TEST_F(TransferIrTest, RefusedInfraredCodesAreReportedOnceAfterTheSend)
{
    docs[0].SetVakSpecial(3, 26, -1, "leeg");
    docs[1].SetVakSpecial(4, 26, -1, "leeg");
    ASSERT_TRUE(send());
    EXPECT_EQ(messages(), std::vector<std::string>{TransferString(transfer_ids::IDS_IR_CODES_FOUT).ToUtf8()});
    EXPECT_FALSE(app->m_bIrError);
}

}  // namespace

namespace {

TEST_F(TransferIrTest, UsbClockIsSetAndReadsBack)
{
    vesk::sim::SimUsbDevice dev(model, 99);
    dev.idVersion2 = 1;
    dev.idVersion1 = 10;
    vesk::sim::SimUsbBus::attach(&dev);
    clock.setWallTime(1'900'000'000);
    ASSERT_TRUE(send());
    EXPECT_EQ(boxes.count(), 1u) << "the firmware warning";
    char reply[64] = {};
    ASSERT_EQ(usb.FindUsb(), 1);
    ASSERT_EQ(usb.ReadClock(reply, 0), 1);
    const auto want = CTransfer::ClockRecord(clock.wallTime());
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(static_cast<std::uint8_t>(reply[i]), want[static_cast<std::size_t>(i)]) << i;
}

TEST_F(TransferIrTest, SerialInformationLeavesThePortFree)
{
    transfer->Informatie();
    runToEnd();
    EXPECT_EQ(boxes.lastText().ToUtf8(),
              "Informatie over het aangesloten apparaat:\n\nVersie gewenst:\t\t2.92\nVersie aanwezig:\t\t3.12");
    EXPECT_EQ(boxes.shown().back().type & vesk::MB_ICONMASK, static_cast<unsigned>(vesk::MB_ICONINFORMATION));
    {
        CCom com;
        EXPECT_TRUE(com.SetCom(kPort, 115200)) << "the port was left open";
    }

    // Another kind of device has no required version to show.
    model.locked()->serialType = 'V';
    model.locked()->version2 = 4;
    model.locked()->version1 = 7;
    transfer->Informatie();
    runToEnd();
    EXPECT_EQ(boxes.lastText().ToUtf8(), "Informatie over het aangesloten apparaat:\n\nVersie aanwezig:\t\t4.07");
}

TEST_F(TransferIrTest, AbortMidSheetClosesEverything)
{
    ASSERT_TRUE(transfer->StartSend(1, 3, false, false));
    ASSERT_TRUE(stepUntil([&] { return transfer->State() == CTransfer::TS_SEND_IMAGE; }));
    transfer->Step();
    transfer->EndTransfer();
    EXPECT_EQ(transfer->State(), 0);
    EXPECT_FALSE(transfer->ProgressDialog().IsOpen());
    EXPECT_EQ(app->m_pIrTable, nullptr);
    CCom com;
    EXPECT_TRUE(com.SetCom(kPort, 115200));
}

}  // namespace
