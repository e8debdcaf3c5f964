/*
 * Checks the port text PortPane gives for USB, a serial port or none. The probe passed to it
 * stands in for looking up a free port, and the fake clock decides when an earlier answer has
 * expired.
 */
#include <gtest/gtest.h>

#include "editor/shell/PortPane.h"
#include "platform/base/Clock.h"

namespace {

TEST(PortPane, TextsForEachKindOfLink)
{
    vesk::FakeClock clock;
    vesk::ScopedClock scoped(clock);
    bool free = true;
    PortPane pane([&](unsigned& port) {
        port = 3;
        return free;
    });
    unsigned port = 0;
    struct Case {
        bool usb;
        int transferState;
        bool portFree;
        const char* text;
    };
    // "Com 3" comes from the probe, "Com 9" from the port number passed to Text.
    const Case cases[] = {
        {true, 0, true, "Usb   "},
        {true, 7, false, "Usb   "},
        {false, 0, true, "Com 3 "},
        {false, 0, false, "Geen  "},
        {false, 4, false, "Com 9 "},  // a running transfer shows its own port
    };
    for (const Case& c : cases) {
        free = c.portFree;
        // The clock stands still here, so without this the "Com 3" answer would be reused where
        // "Geen" is expected.
        pane.Invalidate();
        EXPECT_EQ(pane.Text(c.usb, c.transferState, 9, port), c.text);
    }
}

TEST(PortPane, SerialPortsAreProbedAtMostOnceASecond)
{
    vesk::FakeClock clock;
    vesk::ScopedClock scoped(clock);
    int probes = 0;
    PortPane pane([&](unsigned& port) {
        ++probes;
        port = 2;
        return true;
    });
    unsigned port = 0;
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(pane.Text(false, 0, 0, port), "Com 2 ");
    EXPECT_EQ(probes, 1);
    EXPECT_EQ(port, 2u);
    // At 999 ms the kept answer still serves; the next millisecond completes the second and brings
    // a new probe.
    clock.advanceMs(999);
    (void)pane.Text(false, 0, 0, port);
    EXPECT_EQ(probes, 1);
    clock.advanceMs(1);
    (void)pane.Text(false, 0, 0, port);
    EXPECT_EQ(probes, 2);
}

}  // namespace
