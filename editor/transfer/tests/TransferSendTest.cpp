// Sends of a three-sheet set to the simulated device over the serial link
// (types 'C' and 'c') and USB (99): the device holds exactly what the editor
// renders, a second send skips every sheet, "always send" sends again, and
// each injected fault ends in its message with the link closed.
#include "editor/transfer/tests/TransferFixture.h"

#include "devicelink/LinkCodes.h"
#include "editor/transfer/TransferStrings.h"

namespace {

class SerialSendTest : public TransferFixture, public ::testing::WithParamInterface<char> {};

TEST_P(SerialSendTest, DeviceHoldsTheRenderedSheetsAndSkipsThemNextTime)
{
    model.locked()->serialType = GetParam();
    const int type = GetParam() == 'c' ? 99 : 'C';
    docs[0].m_windowExt = {1000, 700};
    ASSERT_TRUE(send());
    EXPECT_EQ(docs[0].m_windowExt, (vesk::gfx::Size{1000, 700})) << "the sheet's own extent comes back";
    // The device's image is drawn off screen: the sheets' windows are not repainted.
    for (CVeskView* v : host.views)
        EXPECT_EQ(static_cast<CountingView*>(v)->updates, 0);
    EXPECT_TRUE(messages().empty()) << messages().front();
    expectDeviceHoldsSheets(type);
    EXPECT_EQ(model.locked()->sheets.sheetsStored, 3);
    EXPECT_FALSE(transfer->ProgressDialog().IsOpen());
    EXPECT_EQ(app->m_nDeviceType, 0);
    // One log line per sheet and the total.
    ASSERT_EQ(host.log.size(), 4u);
    EXPECT_EQ(host.log[0].rfind("Blad: 1\tBeeld: ", 0), 0u) << host.log[0];
    EXPECT_EQ(host.log[3].rfind("Totaal:\tBeeld: ", 0), 0u) << host.log[3];
    // The sheet number goes out bare right after the start answer.
    const auto wire = model.received();
    const std::string w(wire.begin(), wire.end());
    const std::string start = GetParam() == 'c' ? "z" : "Z";
    EXPECT_NE(w.find(start + std::string(1, '\x01') + "B"), std::string::npos);

    // Nothing changed: every sheet is skipped.
    ASSERT_TRUE(send());
    EXPECT_EQ(model.locked()->sheets.sheetsStored, 3);
    // Forced: every sheet again.
    ASSERT_TRUE(send(1, 3, true));
    EXPECT_EQ(model.locked()->sheets.sheetsStored, 6);
    // A changed sheet goes alone.
    docs[1].m_kleur[2].m_crColour = 0xFF0000;
    ASSERT_TRUE(send());
    EXPECT_EQ(model.locked()->sheets.sheetsStored, 7);
    EXPECT_EQ(model.locked()->sheets.sheets[2].sends, 3);
    expectDeviceHoldsSheets(type);
}

INSTANTIATE_TEST_SUITE_P(Types, SerialSendTest, ::testing::Values('C', 'c'));

TEST_F(TransferFixture, BusyColourDeviceIsPolledUntilItIsReady)
{
    model.locked()->serialType = 'c';
    model.locked()->sheets.busyPolls = 3;
    ASSERT_TRUE(transfer->StartSend(1, 1, false, false));
    runToEnd();
    EXPECT_TRUE(messages().empty());
    EXPECT_EQ(model.locked()->sheets.sheetsStored, 1);
}

TEST_F(TransferFixture, RangesOutsideTheSetAreRefusedAndAPartialRangeSendsOnlyIt)
{
    EXPECT_FALSE(transfer->StartSend(0, 2, false, false));
    EXPECT_FALSE(transfer->StartSend(2, 4, false, false));
    EXPECT_FALSE(transfer->StartSend(3, 2, false, false));
    EXPECT_FALSE(transfer->Running());
    ASSERT_TRUE(send(2, 3));
    std::lock_guard lock(model.mutex());
    EXPECT_EQ(model.sheets.sheets.count(1), 0u);
    EXPECT_EQ(model.sheets.sheetsStored, 2);
}

TEST_F(TransferFixture, UsbSendHoldsTheSheetsAndSkipsThemNextTime)
{
    vesk::sim::SimUsbDevice dev(model, 99);
    vesk::sim::SimUsbBus::attach(&dev);
    ASSERT_TRUE(send());
    EXPECT_TRUE(messages().empty());
    expectDeviceHoldsSheets(99);
    // The transfer ends with the stop request and leaves no device open.
    EXPECT_EQ(dev.requests.back().request, 4);
    EXPECT_EQ(dev.openHandles, 0);
    ASSERT_TRUE(send());
    EXPECT_EQ(model.locked()->sheets.sheetsStored, 3);
    ASSERT_TRUE(send(1, 3, true));
    EXPECT_EQ(model.locked()->sheets.sheetsStored, 6);
}

TEST_F(TransferFixture, UsbDeviceOfAnotherKindEndsSilently)
{
    vesk::sim::SimUsbDevice dev(model, 100);
    vesk::sim::SimUsbBus::attach(&dev);
    ASSERT_TRUE(send());
    EXPECT_TRUE(messages().empty());
    EXPECT_FALSE(transfer->ProgressDialog().IsOpen());
    EXPECT_EQ(model.locked()->sheets.sheetsStored, 0);
}

using Fault = vesk::sim::DeviceSheetStore::Fault;

// Each fault ends the send with its message, state 0, the link closed and
// the progress dialog gone.
TEST_F(TransferFixture, SerialFaultsEndInTheirMessage)
{
    const struct {
        Fault fault;
        unsigned message;
    } rows[] = {
        {Fault::BrokenStream, transfer_ids::IDS_SYNC_FOUT},
        {Fault::DropMidImage, transfer_ids::IDS_FRAME1},  // no 'e' after a block
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(static_cast<int>(row.fault));
        model.locked()->faults.noAnswer = false;
        model.locked()->sheets.fault = row.fault;
        const std::size_t before = boxes.count();
        ASSERT_TRUE(send());
        ASSERT_EQ(boxes.count(), before + 1);
        EXPECT_EQ(boxes.lastText(), TransferString(row.message));
        EXPECT_EQ(transfer->State(), 0);
        EXPECT_FALSE(transfer->ProgressDialog().IsOpen());
        EXPECT_EQ(app->m_pIrTable, nullptr);
        // The port is free again: a new send starts from the beginning.
        model.locked()->faults.noAnswer = false;
        model.locked()->sheets.fault = Fault::None;
        ASSERT_TRUE(send());
        EXPECT_EQ(boxes.count(), before + 1) << boxes.lastText().ToUtf8();
        expectDeviceHoldsSheets('C');
        std::lock_guard lock(model.mutex());
        model.sheets.sheets.clear();
        model.areasLocked.clear();
    }
}

TEST_F(TransferFixture, UsbFaultsEndInTheirMessage)
{
    vesk::sim::SimUsbDevice dev(model, 99);
    vesk::sim::SimUsbBus::attach(&dev);
    const struct {
        Fault fault;
        unsigned message;
    } rows[] = {
        {Fault::BrokenStream, transfer_ids::IDS_FRAME1},
        {Fault::DropMidImage, transfer_ids::IDS_FRAME1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(static_cast<int>(row.fault));
        dev.openFails = false;
        model.locked()->sheets.fault = row.fault;
        const std::size_t before = boxes.count();
        ASSERT_TRUE(send());
        ASSERT_EQ(boxes.count(), before + 1);
        EXPECT_EQ(boxes.lastText(), TransferString(row.message));
        EXPECT_EQ(transfer->State(), 0);
        EXPECT_FALSE(transfer->ProgressDialog().IsOpen());
        EXPECT_EQ(dev.openHandles, 0);
    }
    // A page header that is refused stops before the image.
    dev.openFails = false;
    model.locked()->sheets.fault = Fault::None;
    dev.pageAnswers = {'x'};
    const std::size_t before = boxes.count();
    ASSERT_TRUE(send());
    EXPECT_EQ(boxes.count(), before + 1);
    EXPECT_EQ(boxes.lastText(), TransferString(transfer_ids::IDS_BLADEN_NIET_VERZONDEN));
    // A device that answers '0' is asked for the sheet and takes the header again.
    dev.pageAnswers = {'0', 'z', 'z'};
    dev.requests.clear();
    ASSERT_TRUE(send(1, 1, true));
    EXPECT_EQ(boxes.count(), before + 1) << boxes.lastText().ToUtf8();
    int pageCommands = 0;
    for (const auto& r : dev.requests)
        pageCommands += r.request == 66;
    EXPECT_EQ(pageCommands, 5) << "header, sheet, header again, image, data";
    std::lock_guard lock(model.mutex());
    EXPECT_EQ(model.sheets.sheets[1].sends, 1);
}

TEST_F(TransferFixture, AChecksumThatNeverMatchesSendsEveryTime)
{
    model.locked()->sheets.fault = Fault::ChecksumNeverMatches;
    ASSERT_TRUE(send());
    ASSERT_TRUE(send());
    EXPECT_EQ(model.locked()->sheets.sheetsStored, 6);
    EXPECT_TRUE(messages().empty());
}

TEST_F(TransferFixture, NoDeviceOnThePortGivesTheConnectionMessage)
{
    model.locked()->faults.noAnswer = true;
    ASSERT_TRUE(transfer->StartSend(1, 3, false, false));
    runToEnd();
    EXPECT_EQ(messages(), std::vector<std::string>{TransferString(transfer_ids::IDS_GEEN_VERBINDING).ToUtf8()});
    EXPECT_EQ(transfer->State(), 0);
    // An old 'C' device counts as not connected; another kind is refused.
    model.locked()->faults.noAnswer = false;
    model.locked()->version2 = 0;
    model.locked()->version1 = 79;
    ASSERT_TRUE(send());
    EXPECT_EQ(boxes.lastText(), TransferString(transfer_ids::IDS_GEEN_VERBINDING));
    model.locked()->serialType = 'B';
    ASSERT_TRUE(send());
    EXPECT_EQ(boxes.lastText(), TransferString(transfer_ids::IDS_VERKEERD_APPARAAT));
}

TEST(LinkMessages, EveryResultHasItsMessage)
{
    const struct {
        unsigned result, message;
    } rows[] = {
        {LINK_NO_DATA, transfer_ids::IDS_TE_LANG},         {LINK_NO_BLOCK_END, transfer_ids::IDS_FRAME1},
        {LINK_BLOCK_DATA, transfer_ids::IDS_FRAME3},       {LINK_CHECKSUM_FAILED, transfer_ids::IDS_FRAME4},
        {LINK_RECEIVE, transfer_ids::IDS_ONTVANGST_FOUT},  {LINK_WRITE, transfer_ids::IDS_ONBEKENDE_FOUT},
        {12345, transfer_ids::IDS_ONBEKENDE_FOUT},
    };
    for (const auto& r : rows)
        EXPECT_EQ(CTransfer::LinkMessage(r.result), r.message) << std::hex << r.result;
}

}  // namespace

namespace {

// The 8.5 s a 'C' device takes to store a sheet are kept in full (the
// windows answering meanwhile is TransferResponsiveTest's).
TEST_F(TransferFixture, TheDeviceStoresTheSheetForItsWholePause)
{
    // The test clock only moves while the worker waits for the test's steps.
    transfer->SetHandOverWaits(true);
    ASSERT_TRUE(transfer->StartSend(1, 1, false, false));
    std::int64_t storing = 0;
    vesk::test::TurnUntil(
        [&] {
            const bool waiting = transfer->State() == CTransfer::TS_SEND_DATA;
            const std::int64_t before = clock.monotonicMs();
            transfer->Step();
            if (waiting && transfer->State() == CTransfer::TS_SEND_DATA)
                storing += clock.monotonicMs() - before;
        },
        [&] { return !transfer->Running(); });
    EXPECT_FALSE(transfer->Running());
    EXPECT_GE(storing, 8500);
    EXPECT_TRUE(messages().empty());
}

// The program going away mid-send: the sheets keep no pointer to the
// infrared table the transfer held.
TEST_F(TransferFixture, EndingTheProgramMidSendLeavesNoTableBehind)
{
    ASSERT_TRUE(transfer->StartSend(1, 3, false, false));
    ASSERT_TRUE(stepUntil([&] { return app->m_pIrTable != nullptr; }));
    ASSERT_TRUE(transfer->Running());
    transfer.reset();
    EXPECT_EQ(app->m_pIrTable, nullptr);
}

}  // namespace
