// The layer itself: the editor comes up on its own display, a menu of the
// menu bar opens with a real click and closes with Escape, and the pointer
// is free afterwards.

#include <gtest/gtest.h>

#include "tests/realinput/EditorSession.h"

using namespace realinput;

namespace {

TEST(RealInputSmoke, MenuOpensAndClosesAndThePointerIsFree)
{
    Editor editor("smoke");
    ASSERT_TRUE(editor.display.Ready());
    Program& p = *editor.program;
    const Item sheet = p.WaitFor(OfView("CVeskView"), "a sheet view");
    ASSERT_TRUE(sheet);
    const Match file = All({Kind('A'), OfClass("QAction"), WithText("&Bestand")});
    ASSERT_TRUE(p.WaitFor(file, "the menu Bestand"));
    EXPECT_FALSE(editor.display.PopupShown());
    ASSERT_TRUE(p.ClickOn(file, "the menu Bestand"));
    ASSERT_TRUE(WaitUntil([&] { return editor.display.PopupShown(); })) << "the menu opens as a popup window";
    p.WaitFor(All({Kind('A'), Titled("&Bestand"), WithText("O&pslaan Ctrl+S")}), "Opslaan in the menu");
    editor.display.Key("Escape");
    ASSERT_TRUE(WaitUntil([&] { return !editor.display.PopupShown(); })) << "Escape closes the menu";
    EXPECT_TRUE(editor.display.PointerFree());
}

}  // namespace
