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
// (Move, Press, Release, Click, DoubleClick, Drag, Key, KeyDown, KeyUp, Type),
// each followed by XSync; each gesture (Click, DoubleClick, Drag, Key, Type) returns once
// the program started on the display has answered a probe after it; two
// clicks on one spot are held apart past the double-click time.
// PointerFree(): a second client can grab the pointer. PopupShown(): a mapped
// override-redirect window (a menu, a drop-down list, a tooltip).
// TopLevelTitles(). Screenshot(name) writes OutputDir()/name-N.png of the
// whole screen; OutputDir() is build/realinput/<display name>. While a
// Display exists, every failed assertion saves a screenshot and prints its path.
//
// Program (Program.h): the program started on the display with a private
// VESK_HOME / XDG folders (HomeDir(), prepared before the start if the test
// wants), QT_QPA_PLATFORM unset and its output in OutputDir()/<name>.log;
// ExitCode() once it has ended.
// Qt widgets are no X windows, so the program is asked where they are:
// VESK_PROBE makes it answer Probe() with every visible widget (kind 'W'),
// menu and tool-bar action ('A', id = command), list row ('I', e.g. of a
// combo box's open list) and child-window title-bar button ('T') with its
// screen rectangle, Qt class, view class, control or command id, flags and
// the title of the window or menu it is in (platform/ui/TestProbe.h).
// Find(match) probes once; WaitFor(match, what) probes until an item
// matches; WaitGone; ClientOf(view) gives a scroll view's client area.
// Matchers: Kind, Titled, TitleStarts, OfClass, OfView, WithText, WithId,
// Flagged, All.
//
// Waiting (this header): WaitUntil(condition) polls until the condition holds
// or the deadline passes: Deadline(), 60 s (generous for a machine with every
// core busy), or 3 s once the running test has failed, so that a broken
// session fails soon instead of waiting out every later step. Tests never
// wait for a fixed time.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "testing/realinput/Display.h"
#include "testing/realinput/Program.h"

namespace realinput {

inline constexpr std::chrono::seconds kDeadline{60};

inline std::chrono::milliseconds Deadline()
{
    return ::testing::Test::HasFailure() ? std::chrono::seconds(3) : kDeadline;
}

// Polls the condition until it holds; false when the deadline passed first.
inline bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds deadline = Deadline())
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
