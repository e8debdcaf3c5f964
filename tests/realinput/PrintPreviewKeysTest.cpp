// The print preview opened from the editor's menu and used from the keyboard
// with real input: its buttons by Alt and their letters, + and - (on the
// main keyboard and the keypad) for the zoom, and the page buttons greyed
// on the one page of the sheet in front.

#include <gtest/gtest.h>

#include <string>

#include "tests/realinput/UiSession.h"

using namespace realinput;

namespace {

constexpr int kPrintPreview = 57609;  // "Afdrukvoorbeeld" in "Bestand"

struct PreviewGroup {
    static constexpr const char* kName = "preview";
    static constexpr const char* kWindowManager = "openbox";
    static void Prepare(const std::filesystem::path&, const std::filesystem::path&) {}
};
using RealInputPrintPreview = UiGroup<PreviewGroup>;

Match PreviewButton(const std::string& label) { return All({Kind('A'), InPreview(), WithText(label)}); }
// The preview's page shows scroll bars once it is larger than the window.
Match ScrollBar() { return All({Kind('W'), OfClass("QScrollBar"), InPreview()}); }

TEST_F(RealInputPrintPreview, ButtonsByTheirLettersPlusAndMinusZoomThePageButtonsGreyOnOnePage)
{
    MenuCommand(D(), P(), "&Bestand", kPrintPreview);
    ASSERT_TRUE(P().WaitFor(ActivePreview(), "the print preview with the keyboard"));
    // One sheet, one page: no page before or after it.
    for (const char* label : {"V&orige pagina", "&Volgende pagina"})
        EXPECT_TRUE(P().WaitFor(All({PreviewButton(label), Flagged('d')}), std::string(label) + " greyed"));
    EXPECT_TRUE(P().WaitFor(PreviewButton("&Inzoomen"), "Inzoomen"));
    EXPECT_FALSE(P().Find(All({PreviewButton("&Inzoomen"), Flagged('d')}))) << "Inzoomen is not greyed";
    ASSERT_TRUE(P().WaitGone(ScrollBar(), "scroll bars on the whole page"));

    // Turning the page where there is none does nothing.
    D().Key("Next");
    D().Key("Prior");
    ASSERT_TRUE(P().WaitFor(ActivePreview(), "the preview after PageDown and PageUp"));

    // + and - take effect as the key goes down. Zoomed in from the whole
    // page, the page is taller than the window; zoomed out as far again
    // and once more, it fits again.
    const struct {
        const char* in;
        const char* out;
    } zooms[] = {{"shift+plus", "minus"}, {"KP_Add", "KP_Subtract"}};
    for (const auto& z : zooms) {
        SCOPED_TRACE(std::string(z.in) + " and " + z.out);
        D().Key(z.in);
        D().Key(z.in);
        ASSERT_TRUE(P().WaitFor(ScrollBar(), std::string(z.in) + " zooms in"));
        for (int n = 0; n < 3; ++n)
            D().Key(z.out);
        ASSERT_TRUE(P().WaitGone(ScrollBar(), std::string(z.out) + " zooms out"));
    }

    // A button's letter clicks it a moment after the key, so each step
    // waits for what its button does. The page's width is taller than the
    // window; the whole page fits; zoomed in from there it is taller again.
    D().Key("alt+p");
    ASSERT_TRUE(P().WaitFor(ScrollBar(), "the page's width by Alt+P"));
    D().Key("alt+h");
    ASSERT_TRUE(P().WaitGone(ScrollBar(), "the whole page by Alt+H"));
    D().Key("alt+i");
    ASSERT_TRUE(P().WaitFor(ScrollBar(), "zoomed in by Alt+I"));

    // Alt+A asks where to print; cancelled, the preview stays.
    D().Key("alt+a");
    ASSERT_TRUE(P().WaitFor(All({Kind('W'), OfClass("QPrintDialog"), Titled("Afdrukken"), Flagged('a')}),
                            "the print dialog by Alt+A"));
    D().Key("Escape");
    ASSERT_TRUE(P().WaitGone(OfClass("QPrintDialog"), "the print dialog after Escape"));
    ASSERT_TRUE(P().WaitFor(ActivePreview(), "the preview after the print dialog"));

    D().Key("alt+s");
    EXPECT_TRUE(P().WaitGone(InPreview(), "the preview after Alt+S"));
    EXPECT_TRUE(S().InputFree("the preview"));
}

}  // namespace
