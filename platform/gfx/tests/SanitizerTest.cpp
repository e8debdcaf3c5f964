#include <climits>
#include <string>

#include <gtest/gtest.h>

#include "platform/gfx/GdiTypes.h"

using namespace vesk::gfx;

// A function defined in a product header is compiled into every program that
// calls it, this one too, and the linker keeps one of the copies for all the
// calls, the libraries' included: the undefined-behaviour checks must be in
// the test program's copy as well. An edge distance beyond int is such a fault.
TEST(UndefinedBehaviourChecks, ReportAnOverflowInAMemberDefinedInAHeader)
{
#ifndef VESK_UBSAN
    GTEST_SKIP() << "built without the undefined-behaviour checks";
#else
    struct Case {
        Rect rect;
        int (Rect::*extent)() const;
    };
    const Case cases[] = {
        {{INT_MIN, 0, INT_MAX, 0}, &Rect::Width},
        {{INT_MAX, 0, INT_MIN, 0}, &Rect::Width},
        {{0, INT_MIN, 0, INT_MAX}, &Rect::Height},
    };
    // Other tests of this program may have started threads: each death test
    // runs the program anew instead of forking this process.
    const std::string style = GTEST_FLAG_GET(death_test_style);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const Case& c : cases)
        EXPECT_DEATH((void)(c.rect.*c.extent)(), "GdiTypes\\.h:[0-9]+:[0-9]+: runtime error: signed integer overflow");
    GTEST_FLAG_SET(death_test_style, style);
#endif
}
