// The layer itself: the editor comes up on its own display, a menu of the
// menu bar opens with a real click and closes with Escape, and the pointer
// is free afterwards.

#include <gtest/gtest.h>

#include <fstream>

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
    {
        std::ofstream dump(editor.display.OutputDir() / "probe-dump.txt");
        for (const Item& i : p.Probe())
            dump << i.kind << ' ' << i.x << ',' << i.y << ' ' << i.w << 'x' << i.h << ' ' << i.cls << ' ' << i.view << " ["
                 << i.name << "] " << i.id << ' ' << i.flags << " {" << i.title << "} " << i.text << '\n';
    }
    const Item file = p.WaitFor(All({Kind('A'), OfClass("QAction"), WithText("&Bestand")}), "the menu Bestand");
    ASSERT_TRUE(file);
    EXPECT_FALSE(editor.display.PopupShown());
    editor.display.Click(file.CentreX(), file.CentreY());
    ASSERT_TRUE(WaitUntil([&] { return editor.display.PopupShown(); })) << "the menu opens as a popup window";
    p.WaitFor(All({Kind('A'), Titled("&Bestand"), WithText("O&pslaan Ctrl+S")}), "Opslaan in the menu");
    editor.display.Key("Escape");
    ASSERT_TRUE(WaitUntil([&] { return !editor.display.PopupShown(); })) << "Escape closes the menu";
    EXPECT_TRUE(editor.display.PointerFree());
}

}  // namespace
