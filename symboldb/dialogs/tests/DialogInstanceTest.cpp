// The library's one concept dialog lives with its caller's application: it
// goes while the toolkit is still whole, when the application's event loop
// ends or when the application object is destroyed, and the next use makes it
// again. Each case ends an application, so each runs in a new process of its
// own (a fork would not have the toolkit's threads of the tests before it).

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

#include "DialogFixture.h"
#include "symboldb/dialogs/DialogInstance.h"

using namespace vesk::glarvin;

namespace {

class ConceptDialogInstance : public vesk::glarvin::testing::DialogFixture {};

TEST_F(ConceptDialogInstance, GoesWithTheApplicationAndComesBackOnTheNextUse)
{
    const struct {
        const char* what;
        void (*end)();
    } ends[] = {
        {"the event loop ends",
         [] {
             QTimer::singleShot(0, QCoreApplication::instance(), &QCoreApplication::quit);
             QCoreApplication::exec();
         }},
        {"the application object is destroyed", [] { delete QCoreApplication::instance(); }},
    };
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const auto& e : ends) {
        SCOPED_TRACE(e.what);
        EXPECT_EXIT(
            {
                const bool made = ConceptDialog(manager.get()) != nullptr;
                e.end();
                const bool gone = !HasConceptDialog();
                // Without an application there is nothing to make it again in.
                const bool again = !QCoreApplication::instance() || ConceptDialog(manager.get()) != nullptr;
                std::fprintf(stderr, "made %d, gone %d, made again %d\n", made, gone, again);
                std::fflush(stderr);
                std::_Exit(0);
            },
            ::testing::ExitedWithCode(0), "made 1, gone 1, made again 1");
    }
}

}  // namespace
