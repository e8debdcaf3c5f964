#pragma once
// Real-input tests: the program runs on its own X server with a window
// manager, and the test drives it with real X input, as a user does.
//
//   realinput::Display display("drawing");   // Xvfb (-displayfd) + openbox, 1280 x 1024
//   realinput::Program editor(display, realinput::ProgramPath("VeskColor"), {base});
//   ASSERT_TRUE(editor.Started());
//   editor.ClickOn(realinput::All({realinput::Kind('A'), realinput::WithText("&Bestand")}), "the menu Bestand");
//   editor.DragBetween(sheetOne, realinput::At(10, 10), sheetTwo, realinput::Centre(), "two sheets");
//   display.Key("ctrl+s");
//   EXPECT_TRUE(display.PointerFree());
//
// Display (Display.h): the X server and window manager; input through XTest
// (Move, Press, Release, Click, DoubleClick, Drag, Key, KeyDown, KeyUp, Type),
// each followed by XSync; each gesture (Click, DoubleClick, Drag, Key, Type)
// waits for the window manager to catch up (WindowManagerCaughtUp) before and
// after it, and returns once the program started on the display has answered
// a probe after it; two clicks on one spot are held apart past the double-click time.
// Shows(item, point): the X server agrees with the probe on the item's window.
// PointerFree(): a second client can grab the pointer. PopupShown(): a mapped
// override-redirect window (a menu, a drop-down list, a tooltip).
// TopLevelTitles(). Screenshot(name) writes OutputDir()/name-N.png of the
// whole screen; OutputDir() is build/realinput/<display name>. While a
// Display exists, every failed assertion saves a screenshot and prints its path.
//
// Program (Program.h): the program started on the display with a private
// VESK_HOME / XDG folders (HomeDir(), prepared before the start if the test
// wants), QT_QPA_PLATFORM unset and its output in OutputDir()/<name>.log;
// ExitCode() once it has ended. A failure of the layer that finds the
// program gone says how it ended (HowItEnded(): the exit code or the signal,
// and the last lines of its output); so does a note printed beside any other
// failed assertion, the first after the end.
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
// Gestures at what the program shows: ClickOn, DoubleClickOn and DragBetween
// take a Match and a Spot (Centre(), At(dx, dy) or a function of the item),
// or a Target (On, Inside, OnClientOf, or a function of the whole look), and
// look again right before they act, until the target is at rest: the window
// manager caught up, two looks in a row agree, and the X server shows the
// target's window mapped where the program believes, on top at the point.
// A window placed, centred or tiled late is so never missed; WaitForStable
// gives that place without acting. Coordinates read once from an Item go
// stale when the program or the window manager moves things: prefer these.
// A layout the program changes (tiling, maximising) is waited for as a
// condition on what the probe shows.
//
// Waiting (this header): WaitUntil(condition) polls until the condition holds
// or the deadline passes: Deadline(), 60 s (generous for a machine with every
// core busy), or 3 s once the running test has failed, so that a broken
// session fails soon instead of waiting out every later step. Tests never
// wait for a fixed time.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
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

// A window's rectangle once two looks in a row agree: a window the window
// manager is still placing is not yet where it will stay. Empty when it is
// not shown or never settles before the deadline.
inline Item Settled(Program& p, const Match& match)
{
    Item last;
    Item now;
    WaitUntil([&] {
        last = now;
        now = p.Find(match);
        return now && last && now.x == last.x && now.y == last.y && now.w == last.w && now.h == last.h;
    });
    return now;
}

// "WxH at X,Y", for messages.
inline std::string Place(const Item& i)
{
    return std::to_string(i.w) + "x" + std::to_string(i.h) + " at " + std::to_string(i.x) + "," + std::to_string(i.y);
}

// A program of the build (bin folder).
std::filesystem::path ProgramPath(const std::string& name);

// Runs body with VESK_HOME set to a program's home, so that what body writes
// through the suite's own code (settings, a port list) is where the program looks.
inline void InHome(const std::filesystem::path& home, const std::function<void()>& body)
{
    const char* old = std::getenv("VESK_HOME");
    const std::string saved = old ? old : "";
    ::setenv("VESK_HOME", home.c_str(), 1);
    body();
    if (old)
        ::setenv("VESK_HOME", saved.c_str(), 1);
    else
        ::unsetenv("VESK_HOME");
}

}  // namespace realinput
