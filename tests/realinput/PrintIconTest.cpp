// The sheet in front minimised with its title-bar button stays the active
// window: "Afdrukken..." in the menu "Bestand" is offered, and the print
// dialog's "Selectie" prints that sheet into the PDF file proposed beside the
// set. Printing changes no cell, so an icon prints as the sheet did in sight.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "testing/PdfPages.h"
#include "tests/SamplePrintedSheet.h"
#include "tests/realinput/TiledSheets.h"
#include "tests/realinput/UiSession.h"

using namespace realinput;

namespace {

constexpr int kNextSheet = 32950;
constexpr int kPrint = 57607;  // "Afdrukken..."

TEST(RealInputPrintIcon, TheMinimisedSheetInFrontPrintsAsTheSelection)
{
    ASSERT_TRUE(vesk::test::PdfToolsInstalled()) << "pdftoppm and pdfinfo (Debian poppler-utils) are needed";
    UiSession s("print-icon");
    ASSERT_TRUE(s.Ready());
    Program& p = s.P();
    Display& d = s.D();
    // Sheet 2 in front instead of sheet 1, then minimised.
    ASSERT_TRUE(p.ClickOn(All({Kind('A'), WithId(kNextSheet)}), "the next-sheet button"));
    ASSERT_TRUE(WaitUntil([&] {
        const Item f = Frame(p, 2);
        return f && !IsIcon(f) && f.Has('a');
    })) << "sheet 2 did not come to the front";
    ASSERT_TRUE(p.ClickOn(All({Kind('T'), WithText("minimize"), Titled(FrameTitle(2))}), "the minimise button of sheet 2"));
    ASSERT_TRUE(WaitUntil([&] {
        const Item f = Frame(p, 2);
        return f && IsIcon(f) && f.Has('a');
    })) << "sheet 2 is not the active window as an icon";

    ASSERT_TRUE(p.ClickOn(All({Kind('A'), OfClass("QAction"), WithText("&Bestand"),
                               [](const Item& i) { return i.title.rfind("Vesk Color", 0) == 0; }}),
                          "the menu Bestand"));
    const Item item = p.WaitFor(All({Kind('A'), Titled("&Bestand"), WithId(kPrint)}), "Afdrukken in the menu");
    ASSERT_FALSE(item.Has('d')) << "Afdrukken is greyed with the sheet in front an icon";
    ASSERT_TRUE(p.ClickOn(All({Kind('A'), Titled("&Bestand"), WithId(kPrint)}), "Afdrukken..."));

    // The print dialog: its page ranges lie behind "Opties >>".
    ASSERT_TRUE(p.ClickOn(All({Kind('W'), OfClass("QPushButton"), Titled("Afdrukken"),
                               [](const Item& i) { return i.text.find("Opties >") != std::string::npos; }}),
                          "Opties of the print dialog"));
    // On its round button: a radio button takes no click beside its text.
    ASSERT_TRUE(p.ClickOn(All({Kind('W'), OfClass("QRadioButton"), Named("printSelection")}), "Selectie",
                          [](const Item& i) { return Point{i.x + 8, i.CentreY()}; }));
    ASSERT_TRUE(WaitUntil([&] { return p.Find(All({Kind('W'), Named("printSelection")})).Has('c'); })) << "Selectie is not chosen";
    // For people to look at: the print dialog over the minimised sheet.
    d.Screenshot("print-icon-dialog");
    d.Key("Return");
    EXPECT_TRUE(p.WaitGone(All({Kind('W'), Named("printSelection")}), "the print dialog"));

    const std::filesystem::path pdf = s.E().folder / "set.pdf";
    ASSERT_TRUE(WaitUntil([&] { return vesk::test::PdfPageCount(pdf) == 1; })) << pdf << " does not hold one page";
    EXPECT_EQ(vesk::test::SampleSheetOn(vesk::test::PdfPage(pdf, 1)), 2) << "the page is not sheet 2";
    EXPECT_TRUE(s.InputFree("printing"));
    ASSERT_TRUE(p.Running()) << "the editor ended";
}

}  // namespace
