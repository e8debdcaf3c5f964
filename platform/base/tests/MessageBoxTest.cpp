#include "platform/base/MessageBox.h"

#include <gtest/gtest.h>

#include "platform/base/StringTable.h"

using namespace vesk;

TEST(MessageBox, DefaultButtonOfEachType)
{
    struct Case {
        unsigned type;
        int answer;
    };
    const Case cases[] = {
        {MB_OK | MB_ICONINFORMATION, IDOK},
        {MB_OKCANCEL, IDOK},
        {MB_OKCANCEL | MB_DEFBUTTON2, IDCANCEL},
        {MB_YESNO | MB_ICONQUESTION, IDYES},
        {MB_YESNO | MB_DEFBUTTON2, IDNO},
        {MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL},
        {MB_RETRYCANCEL | MB_ICONEXCLAMATION, IDRETRY},
        {MB_ABORTRETRYIGNORE | MB_DEFBUTTON3, IDIGNORE},
        {MB_OK | MB_DEFBUTTON2, IDOK},  // no second button: the first answers
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(DefaultAnswer(c.type), c.answer);
    }
}

TEST(MessageBox, ScriptedAnswersAreQueuedAndEveryBoxRecorded)
{
    static const StringTableEntry texts[] = {{61316, "Plaats een lege diskette in station A:"}};
    RegisterStringTable(texts);
    SetMessageBoxCaption("Vesk Color");
    {
        ScriptedMessageBoxes boxes;
        boxes.Answer(IDCANCEL).Answer(IDNO);
        EXPECT_EQ(AfxMessageBox(61316, MB_OKCANCEL | MB_ICONEXCLAMATION), IDCANCEL);
        EXPECT_EQ(AfxMessageBox(CString::FromUtf8("Opslaan als 'één'?"), MB_YESNOCANCEL), IDNO);
        // Out of answers: the default button.
        EXPECT_EQ(AfxMessageBox("Klaar", MB_YESNO | MB_DEFBUTTON2), IDNO);
        ASSERT_EQ(boxes.count(), 3u);
        EXPECT_EQ(boxes.shown()[0].text, "Plaats een lege diskette in station A:");
        EXPECT_EQ(boxes.shown()[0].type, unsigned(MB_OKCANCEL | MB_ICONEXCLAMATION));
        EXPECT_EQ(boxes.shown()[0].caption, "Vesk Color");
        EXPECT_EQ(boxes.shown()[1].text.str(), "Opslaan als '\xE9\xE9n'?");
        EXPECT_EQ(boxes.unusedAnswers(), 0u);
        EXPECT_EQ(boxes.impossibleAnswers(), 0);

        // An answer the box cannot give is returned but counted as a script mistake.
        boxes.Answer(IDYES);
        EXPECT_EQ(AfxMessageBox("Fout", MB_OK), IDYES);
        EXPECT_EQ(boxes.impossibleAnswers(), 1);
    }
    // The scripted service is gone again: the default service answers by default.
    EXPECT_EQ(AfxMessageBox("stil", MB_OKCANCEL | MB_DEFBUTTON2), IDCANCEL);
}

// The framework's box gives a type without an icon the icon of its buttons;
// a window's own box shows the type as given.
TEST(MessageBox, FrameworkBoxesGetTheIconOfTheirButtons)
{
    struct Case {
        unsigned type;
        unsigned icon;
    };
    const Case cases[] = {
        {MB_OK, MB_ICONEXCLAMATION},
        {MB_OKCANCEL | MB_DEFBUTTON2, MB_ICONEXCLAMATION},
        {MB_YESNO, MB_ICONQUESTION},
        {MB_YESNOCANCEL, MB_ICONQUESTION},
        {MB_RETRYCANCEL, 0},
        {MB_ABORTRETRYIGNORE, 0},
        {MB_OK | MB_ICONINFORMATION, MB_ICONINFORMATION},
        {MB_YESNO | MB_ICONSTOP, MB_ICONSTOP},
        {MB_OKCANCEL | MB_ICONQUESTION, MB_ICONQUESTION},
    };
    ScriptedMessageBoxes boxes;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        (void)AfxMessageBox("Doorgaan?", c.type);
        ASSERT_FALSE(boxes.shown().empty());
        EXPECT_EQ(boxes.shown().back().type & MB_ICONMASK, c.icon);
        // Buttons and default button stay as asked.
        EXPECT_EQ(boxes.shown().back().type & ~MB_ICONMASK, c.type & ~MB_ICONMASK);
        (void)PlainMessageBox("Doorgaan?", c.type);
        EXPECT_EQ(boxes.shown().back().type, c.type);
    }
}

TEST(StringTable, TextsByIdAsWindows1252)
{
    static const StringTableEntry texts[] = {
        {63, "Deze bladen zijn opgeslagen in een nieuwere versie."},
        {61323, "Blad %1 past niet op schijf %2."},
        {7001, "Café €"},
    };
    RegisterStringTable(texts);
    EXPECT_EQ(LoadString(63), "Deze bladen zijn opgeslagen in een nieuwere versie.");
    EXPECT_EQ(LoadString(7001).str(), "Caf\xE9 \x80");
    EXPECT_TRUE(LoadString(424242).IsEmpty());
    EXPECT_FALSE(HasString(424242));
    CString member("stale");
    EXPECT_TRUE(member.LoadString(63));
    EXPECT_EQ(member, LoadString(63));
    EXPECT_FALSE(member.LoadString(424242));
    EXPECT_TRUE(member.IsEmpty());

    // A library's ids do not collide with the program's.
    static const StringTableEntry library[] = {{63, "Woordvormen"}};
    RegisterStringTable(library, "Vennik");
    EXPECT_EQ(LoadString(63, "Vennik"), "Woordvormen");
    EXPECT_EQ(LoadString(63), "Deze bladen zijn opgeslagen in een nieuwere versie.");
    EXPECT_FALSE(HasString(61323, "Vennik"));
    {
        ScopedStringModule inLibrary("Vennik");
        EXPECT_EQ(LoadString(63), "Woordvormen");
        EXPECT_TRUE(LoadString(61323).IsEmpty());  // no fall-back to the program's table
    }
    EXPECT_EQ(LoadString(63), "Deze bladen zijn opgeslagen in een nieuwere versie.");
    CString s;
    AfxFormatString2(s, 61323, "%2", "3");  // an argument is not expanded again
    EXPECT_EQ(s, "Blad %2 past niet op schijf 3.");
}

// Messages with printf-style places are filled in order; a place left over
// stays, a spare argument is dropped, and an argument's own "%s" is text.
TEST(StringTable, FillInStringFillsThePlacesInOrder)
{
    static const StringTableEntry texts[] = {{7101, "Versie moet zijn: %s , versie is: %s."}};
    RegisterStringTable(texts);
    const struct {
        std::initializer_list<CString> args;
        const char* expected;
    } cases[] = {
        {{"2.1", "1.9"}, "Versie moet zijn: 2.1 , versie is: 1.9."},
        {{"2.1"}, "Versie moet zijn: 2.1 , versie is: %s."},
        {{"a", "b", "c"}, "Versie moet zijn: a , versie is: b."},
        {{"%s", "1.9"}, "Versie moet zijn: %s , versie is: 1.9."},
        {{}, "Versie moet zijn: %s , versie is: %s."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FillInString(7101, c.args), c.expected);
}
