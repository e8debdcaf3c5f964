// Message boxes answered from the keyboard with real input: the question of
// "Toepassen op alle bladen" by j, n, Alt+J and Alt+N, and the close question
// by Escape and Enter. The answers are checked in the sheets saved and read
// back.

#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/realinput/UiSession.h"

using namespace realinput;

namespace {

constexpr int kSheetProperties = 32921;  // "Eigenschappen van het blad instellen..."
constexpr int kApplyToAll = 550;         // "Toepassen op alle bladen" of the cell-layout page
constexpr int kMoreColumns = 156;        // ">" beside "Vakken horizontaal"
constexpr int kColumns = 110;            // the number beside it

struct BoxesGroup {
    static constexpr const char* kName = "boxes";
    static constexpr const char* kWindowManager = "openbox";
    static void Prepare(const std::filesystem::path&, const std::filesystem::path&) {}
};
using RealInputBoxes = UiGroup<BoxesGroup>;

// The text of a box shown.
Match BoxText(const std::string& text) { return All({OfClass("QLabel"), WithText(text)}); }

// One more column for sheet 1 through its properties, with "Toepassen op
// alle bladen" ticked and its question answered by the key given.
void MoreColumns(UiSession& s, const std::string& answer, int* shown)
{
    s.ClickCell(1, 0, 0);
    MenuCommand(s.D(), s.P(), "Indelin&g", kSheetProperties);
    ASSERT_TRUE(s.P().ClickOn(All({Kind('W'), Titled("Blad 1"), WithId(kApplyToAll)}), "Toepassen op alle bladen"));
    ASSERT_TRUE(s.P().WaitFor(ActiveBox(), "the question of Toepassen op alle bladen"));
    s.D().Key(answer);
    ASSERT_TRUE(s.P().WaitGone(Box(), "the question after " + answer));
    const bool yes = answer == "j" || answer == "alt+j";
    EXPECT_TRUE(WaitUntil([&] {
        const Item box = s.P().Find(All({Kind('W'), Titled("Blad 1"), WithId(kApplyToAll)}));
        return box && box.Has('c') == yes;
    })) << "after " << answer << " the box is " << (yes ? "ticked" : "not ticked");
    const Item before = s.P().WaitFor(All({Kind('W'), Titled("Blad 1"), WithId(kColumns)}), "the number of columns");
    ASSERT_TRUE(s.P().ClickOn(All({Kind('W'), Titled("Blad 1"), WithId(kMoreColumns)}), "the > button"));
    ASSERT_TRUE(WaitUntil([&] {
        const Item now = s.P().Find(All({Kind('W'), Titled("Blad 1"), WithId(kColumns)}));
        if (!now || now.text == before.text)
            return false;
        *shown = std::atoi(now.text.c_str());
        return true;
    })) << "> gives one more column";
    ASSERT_TRUE(s.P().ClickOn(All({Kind('W'), Titled("Blad 1"), WithId(1)}), "OK"));
    ASSERT_TRUE(s.P().WaitGone(Titled("Blad 1"), "the properties"));
    EXPECT_TRUE(s.PointerFree("the properties"));
}

TEST_F(RealInputBoxes, ApplyToAllQuestionAnsweredByLetterWithAndWithoutAlt)
{
    int columns[3];
    for (int n = 1; n <= 3; ++n)
        columns[n - 1] = SavedSheet(S().E().File(n)).Layout().columns;
    const struct {
        const char* key;
        bool all;
    } answers[] = {{"j", true}, {"n", false}, {"alt+j", true}, {"alt+n", false}};
    for (const auto& a : answers) {
        SCOPED_TRACE(a.key);
        int shown = 0;
        MoreColumns(S(), a.key, &shown);
        if (HasFatalFailure())
            return;
        EXPECT_GT(shown, columns[0]);
        columns[0] = shown;
        if (a.all)
            columns[1] = columns[2] = columns[0];
        S().Save(a.all ? std::vector<int>{1, 2, 3} : std::vector<int>{1});
        for (int n = 1; n <= 3; ++n)
            EXPECT_EQ(SavedSheet(S().E().File(n)).Layout().columns, columns[n - 1]) << "sheet " << n;
    }
}

struct CloseGroup {
    static constexpr const char* kName = "close";
    static constexpr const char* kWindowManager = "openbox";
    static void Prepare(const std::filesystem::path&, const std::filesystem::path&) {}
};
using RealInputCloseQuestion = UiGroup<CloseGroup>;

// Escape keeps the program; Enter closes it, and the change made since the
// last save is saved on the way. An editor of its own: the change comes
// first, before any menu command (see MenusAndDialogsTest.cpp).
TEST_F(RealInputCloseQuestion, ByEscapeAndEnter)
{
    ASSERT_EQ(S().ObjectsIn(1, 2, 0), 1);
    S().ClickCell(1, 2, 0);
    D().Key("Delete");
    MenuCommand(D(), P(), "&Bestand", kExit);
    ASSERT_TRUE(P().WaitFor(BoxText("Het programma wordt nu afgesloten alle bladen worden nu automatisch opgeslagen."),
                            "the close question"));
    ASSERT_TRUE(P().WaitFor(ActiveBox(), "the close question with the keyboard"));
    D().Key("Escape");
    ASSERT_TRUE(P().WaitGone(Box(), "the close question after Escape"));
    EXPECT_TRUE(P().Running());

    D().Key("alt+b");
    ASSERT_TRUE(S().PopupShows(true));
    D().Key("f");
    ASSERT_TRUE(P().WaitFor(ActiveBox(), "the close question"));
    D().Key("Return");
    // OK closes the program, and the sheets are saved on the way, as the question says.
    EXPECT_TRUE(WaitUntil([&] { return !P().Running(); })) << "the editor ends";
    EXPECT_EQ(S().ObjectsIn(1, 2, 0), 0) << "the change made since the last save is saved";
}

}  // namespace
