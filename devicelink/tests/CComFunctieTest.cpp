/*
 * Exercises connecting, the device type check and the code block transfer of CComFunctie against a
 * simulated serial device. Each test sets the device's type, contents or faults first, runs an
 * operation, then checks the result code along with the recorded wire bytes, the device's contents
 * or the elapsed clock time.
 */
#include "devicelink/CComFunctie.h"

#include <vector>

#include "SerialFixture.h"
#include "devicelink/CCom.h"

namespace {

using Bytes = std::vector<unsigned char>;

class CComFunctieTest : public SerialFixture {
protected:
    CComFunctie f;
};

TEST_F(CComFunctieTest, VerbindingOpensAndTries)
{
    CCom com;
    EXPECT_EQ(f.Verbinding(true, kPort, 0, &com), LINK_FAILED);
    EXPECT_EQ(wire(), "");                    // no handshake
    EXPECT_EQ(com.Echo('3'), '4');            // but the port is open

    // Relies on com still holding the port that the failed call above left open.
    EXPECT_EQ(f.Verbinding(false, kPort, 2, &com), LINK_OK);
    EXPECT_EQ(f.Verbinding(true, 99, 2, &com), LINK_FAILED);
    EXPECT_EQ(f.Verbinding(true, kPort, 2, nullptr), LINK_FAILED);

    model.locked()->faults.noAnswer = true;
    // Without this the handshakes and echo of the earlier calls would be counted in wire() below.
    model.clearRecords();
    EXPECT_EQ(f.Verbinding(true, kPort, 2, &com), LINK_FAILED);  // reopens its own port
    EXPECT_EQ(wire(), std::string(10, '1'));  // 2 tries of 5 handshakes
}

TEST_F(CComFunctieTest, CheckType)
{
    struct Case {
        char device;
        unsigned char wanted;
        int result;
        std::int64_t minMs;
    };
    // Letter case makes no difference for C, C and V refuse each other, and Z accepts both B and
    // V.
    const Case cases[] = {
        {'C', 'C', LINK_OK, 0},    {'c', 'C', LINK_OK, 0},       {'C', 'c', LINK_OK, 0},
        {'V', 'C', LINK_FAILED, 0}, {'C', 'V', LINK_FAILED, 0}, {'V', 'V', LINK_OK, 1000},
        {'B', 'Z', LINK_OK, 0},    {'V', 'Z', LINK_OK, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(1, c.device) + " wanted " + std::string(1, static_cast<char>(c.wanted)));
        model.locked()->serialType = c.device;
        CCom com;
        ASSERT_EQ(f.Verbinding(true, kPort, 1, &com), LINK_OK);
        std::int64_t before = clock.monotonicMs();
        EXPECT_EQ(f.CheckType(c.wanted, &com), c.result);
        EXPECT_GE(clock.monotonicMs() - before, c.minMs);
        if (c.result == LINK_OK) {
            // The second version number counts in hundreds: 3 and 2 give 203.
            EXPECT_EQ(f.GetFirmwareVersion(), com.GetVersie() + 100 * com.GetVersie2());
        }
    }
}

TEST_F(CComFunctieTest, CodeLeesAndCodeSchrijf)
{
    Bytes code = {9, 8, 7, 6, 5};
    model.setCodeBlock(code);
    Bytes got(5);
    unsigned char type = 0;
    EXPECT_EQ(f.CodeLees(kPort, 1, got.data(), 5, &type), LINK_OK);
    EXPECT_EQ(got, code);
    EXPECT_EQ(type, 'C');
    // The five closing n's match the five bytes asked for.
    EXPECT_EQ(wire(), "13tvvKBnnnnn");

    Bytes written = {1, 2, 3, 4, 5};
    EXPECT_EQ(f.CodeSchrijf(kPort, 1, written.data(), 5), LINK_OK);
    EXPECT_EQ(model.codeBlock(), written);
    // Each operation closes its port again.
    CCom com;
    EXPECT_TRUE(com.SetCom(kPort, 115200));
}

TEST_F(CComFunctieTest, CodeLeesPassesOnAWrongAnswer)
{
    model.locked()->faults.echo['K'] = 'L';
    Bytes got(4);
    // The wrong reply comes back as the raw byte, here 76, which stays below 256 and so cannot be
    // mistaken for a LinkCode.
    EXPECT_EQ(f.CodeLees(kPort, 1, got.data(), 4, nullptr), 'L');
    model.locked()->faults = {};
    // A zero reply is also passed on, so 0 does not mean success here.
    model.locked()->faults.echo['k'] = 0;
    EXPECT_EQ(f.CodeSchrijf(kPort, 1, got.data(), 4), 0);
}

}  // namespace
