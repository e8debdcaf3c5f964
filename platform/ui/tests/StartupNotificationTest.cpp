/*
 * Checks the text of the message that ends a startup notification, and that ending one without an
 * X display returns quietly.
 */
#include <gtest/gtest.h>

#include "platform/ui/StartupNotification.h"
#include "platform/ui/tests/UiTestSupport.h"

namespace vesk {
namespace {

// The second case gets a backslash before its quote, its backslash and its space; plain names pass
// unchanged.
TEST(StartupNotification, TheRemoveMessageEscapesWhatEndsOrQuotesAValue)
{
    const struct {
        const char* id;
        const char* message;
    } cases[] = {
        {"pcmanfm-1234-host-VeskColor-0_TIME5678", "remove: ID=pcmanfm-1234-host-VeskColor-0_TIME5678"},
        {"a\"b\\c d", "remove: ID=a\\\"b\\\\c\\ d"},
        {"", "remove: ID="},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StartupRemoveMessage(c.id), c.message) << c.id;
}

TEST(StartupNotification, EndingOneWithoutAnXDisplayDoesNothing)
{
    EnsureUiApplication();
    EndStartupNotification("vesk-test_TIME0");
    EndStartupNotification("");
}

}  // namespace
}  // namespace vesk
