// The editor leaves the keyboard with another program: its idle work (which
// also runs when it loses the activation, and on each tick of its start-up
// timer) must not take the activation back.

#include <gtest/gtest.h>

#include "tests/realinput/EditorSession.h"

using namespace realinput;

namespace {

TEST(RealInputActivation, AnotherProgramKeepsTheActivation)
{
    Editor editor("activation");
    ASSERT_TRUE(editor.display.Ready());
    Program& p = *editor.program;
    const Item sheet = p.WaitFor(OfView("CVeskView"), "a sheet view");
    ASSERT_TRUE(sheet);
    const auto editorActive = [&] { return editor.display.ActiveWindowTitle().starts_with("Vesk Color"); };
    ASSERT_TRUE(WaitUntil(editorActive)) << editor.display.ActiveWindowTitle();

    editor.display.OpenOwnWindow("ander programma");
    const auto otherActive = [&] { return editor.display.ActiveWindowTitle() == "ander programma"; };
    ASSERT_TRUE(WaitUntil(otherActive)) << editor.display.ActiveWindowTitle();
    // The editor has seen its deactivation once no window of its own is the
    // active one.
    ASSERT_TRUE(WaitUntil([&] {
        for (const Item& i : p.Probe())
            if (i.kind == 'W' && i.cls != "QMdiSubWindow" && i.Has('a'))
                return false;
        return true;
    })) << "the editor still counts itself active";
    // What must not happen has no moment to wait for: the watch spans a tick
    // of the start-up timer (every three seconds), and the editor answers a
    // probe after it, so that its own loop has come past the tick however
    // busy the machine is; then the window manager has handled what the
    // editor may have asked of it.
    EXPECT_FALSE(WaitUntil([&] { return !otherActive(); }, std::chrono::milliseconds(4000)))
        << "the editor took the activation back: " << editor.display.ActiveWindowTitle();
    p.Settle();
    editor.display.WindowManagerCaughtUp();
    EXPECT_TRUE(otherActive()) << "the editor took the activation back: " << editor.display.ActiveWindowTitle();

    // A click on the editor still brings it back.
    EXPECT_TRUE(p.ClickOn(OfView("CVeskView"), "a sheet view"));
    EXPECT_TRUE(WaitUntil(editorActive)) << editor.display.ActiveWindowTitle();
}

}  // namespace
