// A text's colour chosen with real input: "Invoegen tekst..." on a cell, the
// text typed, "Lettertype" pressed, a colour picked from the font dialog's
// colour list by the mouse, both dialogs ended with OK; the saved sheet holds
// a text object of that colour.

#include <gtest/gtest.h>

#include "tests/realinput/UiSession.h"

using namespace realinput;

namespace {

constexpr int kInsertText = 32920;  // "Invoegen tekst..."
constexpr int kLettertype = 312;
constexpr const char* kTextDialog = "Tekst";

struct TextColourGroup {
    static constexpr const char* kName = "text-colour";
    static constexpr const char* kWindowManager = "openbox";
    static void Prepare(const std::filesystem::path&, const std::filesystem::path&) {}
};
using RealInputTextColour = UiGroup<TextColourGroup>;

TEST_F(RealInputTextColour, ColourPickedInLettertypeReachesTheSavedText)
{
    // The sample's first sheet has an ellipse and no text in cell (2,0).
    ASSERT_EQ(S().ObjectsIn(1, 2, 0), 1);
    S().ClickCell(1, 2, 0);
    MenuCommand(D(), P(), "Va&k", kInsertText);
    const Item lettertype = P().WaitFor(All({Kind('W'), Titled(kTextDialog), WithId(kLettertype)}), "Lettertype in the text dialog");
    ASSERT_TRUE(lettertype);
    EXPECT_TRUE(S().PointerFree("choosing Invoegen tekst"));
    // The text field has the focus as the dialog opens.
    D().Type("Pruim");
    ASSERT_TRUE(WaitUntil([&] { return static_cast<bool>(P().Find(All({Titled(kTextDialog), WithText("Pruim")}))); }))
        << "the typed text shows in the text field";
    ASSERT_TRUE(P().ClickOn(All({Kind('W'), Titled(kTextDialog), WithId(kLettertype)}), "Lettertype in the text dialog"));

    // The font dialog: its colour list starts at the program's text colour.
    const Item colours = P().WaitFor(All({Kind('W'), OfClass("QComboBox"), Named("kleur")}), "the colour list of the font dialog");
    ASSERT_TRUE(colours);
    EXPECT_EQ(colours.text, "Zwart");
    const std::string fontDialog = colours.title;
    ASSERT_TRUE(P().ClickOn(All({Kind('W'), OfClass("QComboBox"), Named("kleur")}), "the colour list of the font dialog"));
    ASSERT_TRUE(S().PopupShows(true)) << "the colour list opens";
    const Item paars = P().WaitFor(All({Kind('I'), WithText("Paars")}), "Paars in the colour list");
    ASSERT_TRUE(paars);
    // For people to look at: the font dialog with its colour list open, then
    // with the colour picked, in the sample too.
    D().Screenshot("font-dialog-colours");
    ASSERT_TRUE(P().ClickOn(All({Kind('I'), WithText("Paars")}), "Paars in the colour list"));
    ASSERT_TRUE(S().PopupShows(false)) << "the colour list closes after the pick";
    EXPECT_TRUE(S().PointerFree("a colour picked in the list"));
    ASSERT_TRUE(WaitUntil([&] { return static_cast<bool>(P().Find(All({Named("kleur"), WithText("Paars")}))); }))
        << "the list shows the colour picked";
    D().Screenshot("font-dialog-picked");
    ASSERT_TRUE(P().ClickOn(All({Kind('W'), Titled(fontDialog), OfClass("QPushButton"), WithText("OK")}), "OK of the font dialog"));
    EXPECT_TRUE(P().WaitGone(Titled(fontDialog), "the font dialog"));

    // Back in the text dialog, the typed text stays; OK makes the text.
    P().WaitFor(All({Titled(kTextDialog), WithText("Pruim")}), "the typed text, kept");
    ASSERT_TRUE(P().ClickOn(All({Kind('W'), Titled(kTextDialog), WithId(1)}), "OK of the text dialog"));
    EXPECT_TRUE(P().WaitGone(Titled(kTextDialog), "the text dialog"));
    EXPECT_TRUE(S().PointerFree("closing the text dialog"));

    S().Save();
    SavedSheet saved(S().E().File(1));
    ASSERT_TRUE(saved.Opened());
    const CDrawText* text = nullptr;
    for (CDrawObj* obj : saved.Cell(2, 0))
        if (auto* t = dynamic_cast<CDrawText*>(obj))
            text = t;
    ASSERT_NE(text, nullptr) << "the cell holds the new text";
    EXPECT_EQ(text->m_text.ToUtf8(), "Pruim");
    EXPECT_EQ(text->m_textColor, 0x800080u) << "Paars: red 128, green 0, blue 128";
}

}  // namespace
