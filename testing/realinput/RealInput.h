#pragma once
// Real-input tests: the program runs on its own X server with a window
// manager, and the test drives it with real X input, as a user does.
//
//   realinput::Display display("drawing");   // Xvfb (-displayfd) + openbox, 1280 x 1024
//   realinput::Program editor(display, realinput::ProgramPath("VeskColor"), {base});
//   ASSERT_TRUE(editor.Started());
//   const realinput::Item cell = editor.WaitFor(realinput::Titled("Vesk Color - Blad: 1"), "the first sheet");
//   display.DoubleClick(x, y);  display.Drag(x0, y0, x1, y1);  display.Key("ctrl+s");
//   EXPECT_TRUE(display.PointerFree());
//
// Display (Display.h): the X server and window manager; input through XTest
// (Move, Press, Release, Click, DoubleClick, Drag, Key, Type), each followed
// by XSync; PointerFree() (a second client can grab the pointer);
// PopupShown() (a mapped override-redirect window: a menu or drop-down);
// TopLevelTitles(); Screenshot(name) writes a PNG of the whole screen into
// the test's output folder OutputDir(). While a Display exists, every failed
// assertion saves a screenshot and prints its path.
//
// Program (Program.h): the program started on the display with a private
// VESK_HOME / XDG folders (HomeDir()), QT_QPA_PLATFORM unset and its output in
// OutputDir()/<name>.log. Qt widgets are no X windows, so the program is asked
// where they are: VESK_PROBE makes it answer Probe() with every visible
// widget, menu and tool-bar action and list row with its screen rectangle,
// class, view class, control or command id, flags and the title of the window
// it is in (see platform/ui/TestProbe.h). WaitFor(match) probes until an item
// matches; matchers: Titled, OfClass, OfView, WithText, WithId, Kind, All.
//
// Waiting (this header): WaitUntil(condition) polls until the condition holds
// or the deadline passes (60 s, generous for a machine with every core busy);
// tests never wait for a fixed time.

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "testing/realinput/Display.h"
#include "testing/realinput/Program.h"

namespace realinput {

inline constexpr std::chrono::seconds kDeadline{60};

// Polls the condition until it holds; false when the deadline passed first.
inline bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds deadline = kDeadline)
{
    const auto end = std::chrono::steady_clock::now() + deadline;
    for (;;) {
        if (condition())
            return true;
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
}

// A program of the build (bin folder).
std::filesystem::path ProgramPath(const std::string& name);

}  // namespace realinput
