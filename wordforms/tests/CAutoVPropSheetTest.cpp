/*
 * Plays a user's session with the word-entry sheet and checks the message boxes, the word list and
 * the word-form files that result. Each sheet test writes its files first, then gives a
 * DialogRunner a callback, and only then calls AutovvInvoerMain, during which the callback types,
 * clicks and closes the sheet. The saved files are read back after that call, so they show what
 * was stored and under which origin. The last test needs no sheet and covers the splitting of list
 * texts.
 */
#include "wordforms/CAutoVPropSheet.h"

#include <gtest/gtest.h>

#include "WordFormFixture.h"
#include "platform/base/MessageBox.h"
#include "platform/ui/DialogRunner.h"
#include "platform/ui/WinApp.h"
#include "wordforms/CFileAv.h"
#include "wordforms/Vennik.h"
#include "wordforms/VennikFiles.h"
#include "wordforms/VennikResources.h"

using vesk::CString;
using wordform_test::Scramble;
using namespace vennik_ids;

namespace {

// These values are passed to SetActivePage and GetPage as page indices, so their order must stay
// that of the sheet's pages.
enum Page { kVerb, kPronoun, kNoun, kAdjective, kOther };

// Every test starts from a main file with the nouns "lopen" and "kat". "lopen" is chosen because
// the verb in lopen_ has the same word as its key, which gives two entries for one word.
class WordEntrySheet : public wordform_test::WordFormFolder {
protected:
    void SetUp() override
    {
        vesk::EnsureUiApplication();
        WordFormFolder::SetUp();
        // The version line stays plain and everything after it is scrambled. The count must match
        // the records below it, or the file reads as cut short.
        WriteFile(kMainFileName, "00004098\r\n" + Scramble("000002\r\n"
                                                           "Z!%lopen%lopens%%%%%%%\r\n"
                                                           "Z!%kat%katten%katje%%%%%%\r\n"));
    }
    // The records of a file as the library reads them back.
    std::vector<std::string> Records(const char* name, int origin)
    {
        // A fresh table holds the records of this one file only. It is never changed here, so its
        // destructor writes nothing back. A missing user file gives an empty list, not an error.
        CVvData table;
        CFileAv reader(&table);
        CString error;
        EXPECT_TRUE(reader.ReadFileVervoeg(name, origin, &error)) << error;
        std::vector<std::string> out;
        for (int i = 0; i < table.GetCount(); ++i)
            out.push_back(table.GetRecordString(i).str());
        return out;
    }
    static void Type(CAutoVPropSheet& s, int page, std::vector<std::pair<int, const char*>> fields)
    {
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_TRUE(s.SetActivePage(page));
        for (const auto& [id, text] : fields)
            vesk::UserTypes(*s.GetPage(page), id, text);
    }
    static std::vector<std::string> Items(CAutoVPropSheet& s)
    {
        std::vector<std::string> out;
        for (int i = 0; i < s.WordList().Box()->GetCount(); ++i)
            out.push_back(s.WordList().Box()->GetText(i).str());
        return out;
    }
    static int ItemOf(CAutoVPropSheet& s, const char* text) { return s.WordList().Box()->FindStringExact(-1, text); }

    // The "wij" form is the verb's key. The capitals check the lowering of case, and the
    // participle stands last so that a test can blank it through back().
    const std::vector<std::pair<int, const char*>> lopen_ = {
        {IDC_WW_IK, "Loop"},    {IDC_WW_JIJ, "loopt"},    {IDC_WW_HIJ, "loopt"},        {IDC_WW_WIJ, "Lopen"},
        {IDC_WW_VT_IK, "liep"}, {IDC_WW_VT_WIJ, "liepen"}, {IDC_WW_DEELWOORD, "gelopen"}};
    // Boxes are collected over the whole test, so counts and indices below run on from one step to
    // the next.
    vesk::ScriptedMessageBoxes boxes_;
};

TEST_F(WordEntrySheet, NewWordsAreCheckedStoredInLowerCaseAndSavedToTheUserFile)
{
    vesk::DialogRunner runner;
    runner.OnSheet([&](vesk::CPropertySheet& base) {
        auto& s = dynamic_cast<CAutoVPropSheet&>(base);
        EXPECT_EQ(Items(s), (std::vector<std::string>{"kat", "lopen"}));
        // The same noun again is refused.
        Type(s, kNoun, {{IDC_ZN_ENKELVOUD, "Kat"}, {IDC_ZN_MEERVOUD, "katten"}});
        // "Kat" matches the stored "kat", so case does not make a new word. A refused OK shows two
        // boxes: the reason, then the general refusal.
        vesk::UserClicks(s, vesk::IDOK);
        ASSERT_EQ(boxes_.count(), 2u);
        EXPECT_EQ(boxes_.shown()[0].text, "Woord is al aanwezig");
        EXPECT_EQ(boxes_.shown()[1].text, "Niet ingevoerd, Dubbel of niet alles is ingevuld");
        // A verb needs all seven forms; the auxiliary needs no input.
        auto withoutParticiple = lopen_;
        withoutParticiple.back().second = "";
        Type(s, kVerb, withoutParticiple);
        vesk::UserClicks(s, vesk::IDOK);
        EXPECT_EQ(boxes_.lastText(), "Niet ingevoerd, Dubbel of niet alles is ingevuld");
        // The noun's word as a verb is another entry: both get their type text.
        Type(s, kVerb, lopen_);
        // This choice is stored as the eighth form, "H"; the records with "zijn" hold "Z" there.
        vesk::UserClicks(s, IDC_WW_HEBBEN);
        EXPECT_EQ(s.GetPage(kVerb)->GetDlgItemText(IDC_WW_HULP_LABEL), "Wij hebben");
        vesk::UserClicks(s, vesk::IDOK);
        EXPECT_EQ(boxes_.count(), 3u);
        EXPECT_EQ(Items(s), (std::vector<std::string>{"kat", "lopen (Ww)", "lopen (Znw)"}));
        EXPECT_EQ(s.GetPage(kVerb)->GetDlgItemText(IDC_WW_WIJ), "");  // cleared for the next word
        // A pronoun: plural, third person.
        Type(s, kPronoun, {{IDC_PV_WOORD, "Zij"}});
        vesk::UserClicks(*s.GetPage(kPronoun), IDC_PV_MEERVOUD);
        // The third item, index 2, is stored as the digit 3, and the plural gives the type a
        // capital P: "P!%zij%3%".
        vesk::UserPicks(*s.GetPage(kPronoun), IDC_PV_SOORT, 2);
        vesk::UserClicks(s, vesk::IDOK);
        // A word whose record would not fit the device's word record.
        Type(s, kOther, {{IDC_ON_WOORD, std::string(196, 'a').c_str()}});
        // The type and nine separators add 11 characters: 196 letters make a record of 207, over
        // the limit of 199, while the 185 below make 196 and pass. The temporary string lives
        // until Type returns, so its c_str() stays valid while typing.
        vesk::UserClicks(s, vesk::IDOK);
        EXPECT_EQ(boxes_.shown().at(3).text, "Het woord met zijn vormen is te lang (ten hoogste 199 tekens)");
        Type(s, kOther, {{IDC_ON_WOORD, std::string(185, 'a').c_str()}});
        vesk::UserClicks(s, vesk::IDOK);
        vesk::UserClicks(s, vesk::IDCANCEL);
    });
    EXPECT_FALSE(AutovvInvoerMain(1));  // the sheet ends with its close button
    EXPECT_EQ(boxes_.count(), 5u);
    EXPECT_EQ(Records(kUserFileName, 1),
              (std::vector<std::string>{"W!%loop%loopt%loopt%lopen%liep%liepen%gelopen%H%", "P!%zij%3%%%%%%%",
                                        "O!%" + std::string(185, 'a') + "%%%%%%%%"}));
    // The main file was not changed, so it was not written.
    EXPECT_EQ(Records(kMainFileName, 0).size(), 2u);
}

// The sheet is opened with 1, yet "kat" came from the main file and must be saved there. The verb
// in the user file makes "lopen" a word held twice.
TEST_F(WordEntrySheet, EditingKeepsTheOriginAndDeletingTakesTheShownType)
{
    WriteFile(kUserFileName, "00004098\r\n" + Scramble("000001\r\nW!%loop%loopt%loopt%lopen%liep%liepen%gelopen%Z%\r\n"));
    vesk::DialogRunner runner;
    runner.OnSheet([&](vesk::CPropertySheet& base) {
        auto& s = dynamic_cast<CAutoVPropSheet&>(base);
        // A double click opens the entry for editing on the page of its type and disables the
        // others.
        vesk::UserDoubleClicks(s, IDC_WOORDLIJST, ItemOf(s, "kat"));
        ASSERT_TRUE(s.InEditMode());
        EXPECT_EQ(s.GetActiveIndex(), kNoun);
        EXPECT_EQ(s.GetPage(kNoun)->GetDlgItemText(IDC_ZN_VERKLEIN), "katje");
        EXPECT_FALSE(s.GetPage(kVerb)->IsWindowEnabled());
        vesk::UserTypes(*s.GetPage(kNoun), IDC_ZN_VERKLEIN, "katjes");
        vesk::UserClicks(s, vesk::ID_APPLY_NOW);
        EXPECT_EQ(boxes_.count(), 0u);
        EXPECT_EQ(s.GetDlgItemText(vesk::IDCANCEL), "Ok");
        // Deleting the noun of a word held twice leaves the verb.
        vesk::UserPicks(s, IDC_WOORDLIJST, ItemOf(s, "lopen (Znw)"));
        // The answer has to be set before the click, because the question is asked while the click
        // is handled.
        boxes_.Answer(vesk::IDYES);
        vesk::UserClicks(s, IDC_WIS);
        EXPECT_EQ(boxes_.lastText(), "Het woord: 'lopen' wissen ?");
        // With one "lopen" left, the type text disappears from the list again.
        EXPECT_EQ(Items(s), (std::vector<std::string>{"kat", "lopen"}));
        vesk::UserClicks(s, vesk::IDCANCEL);
    });
    AutovvInvoerMain(1);
    EXPECT_EQ(Records(kMainFileName, 0), (std::vector<std::string>{"Z!%kat%katten%katjes%%%%%%"}));
    EXPECT_EQ(Records(kUserFileName, 1), (std::vector<std::string>{"W!%loop%loopt%loopt%lopen%liep%liepen%gelopen%Z%"}));
}

// If Apply stored at the place where the typed word is found, "kat" renamed to "lopen" would
// overwrite the other noun. Both records must come back unchanged.
TEST_F(WordEntrySheet, ApplyNeverStoresIntoAnEntryOtherThanTheOneShown)
{
    vesk::DialogRunner runner;
    runner.OnSheet([&](vesk::CPropertySheet& base) {
        auto& s = dynamic_cast<CAutoVPropSheet&>(base);
        vesk::UserDoubleClicks(s, IDC_WOORDLIJST, ItemOf(s, "kat"));
        // Renaming onto another noun is a duplicate, not an overwrite.
        vesk::UserTypes(*s.GetPage(kNoun), IDC_ZN_ENKELVOUD, "lopen");
        vesk::UserClicks(s, vesk::ID_APPLY_NOW);
        EXPECT_EQ(boxes_.shown().at(0).text, "Woord is al aanwezig");
        EXPECT_EQ(boxes_.shown().at(1).text, "Niet alles is ingevuld");
        // Closing during an edit drops the typed text that was refused.
        vesk::UserClicks(s, vesk::IDCANCEL);
    });
    AutovvInvoerMain(1);
    EXPECT_EQ(Records(kMainFileName, 0),
              (std::vector<std::string>{"Z!%lopen%lopens%%%%%%%", "Z!%kat%katten%katje%%%%%%"}));
}

// Singular (p) and plural (P) of one pronoun are separate entries, so changing the number can run
// into an existing one.
TEST_F(WordEntrySheet, APronounChangesNumberOnlyWhenTheOtherIsNotThere)
{
    WriteFile(kUserFileName, "00004098\r\n" + Scramble("000003\r\np!%zij%3%%%%%%%\r\nP!%zij%3%%%%%%%\r\nP!%wij%1%%%%%%%\r\n"));
    vesk::DialogRunner runner;
    runner.OnSheet([&](vesk::CPropertySheet& base) {
        auto& s = dynamic_cast<CAutoVPropSheet&>(base);
        auto& page = *s.GetPage(kPronoun);
        // "zij" plural to singular: the singular is there already.
        vesk::UserDoubleClicks(s, IDC_WOORDLIJST, ItemOf(s, "zij (Pvnw M)"));
        EXPECT_EQ(page.GetButton(IDC_PV_MEERVOUD)->GetCheck(), 1);
        EXPECT_EQ(page.GetListBox(IDC_PV_SOORT)->GetCaretIndex(), 2);
        vesk::UserClicks(page, IDC_PV_ENKELVOUD);
        vesk::UserClicks(s, vesk::ID_APPLY_NOW);
        EXPECT_EQ(boxes_.shown().at(0).text, "Woord is al aanwezig");
        // "wij" plural to singular, second person: the entry itself changes.
        vesk::UserClicks(s, IDC_NIEUW);
        vesk::UserDoubleClicks(s, IDC_WOORDLIJST, ItemOf(s, "wij"));
        vesk::UserClicks(page, IDC_PV_ENKELVOUD);
        vesk::UserPicks(page, IDC_PV_SOORT, 1);
        vesk::UserClicks(s, vesk::ID_APPLY_NOW);
        // Still the two boxes of the refused "zij": this change went through silently.
        EXPECT_EQ(boxes_.count(), 2u);
        vesk::UserClicks(s, vesk::IDCANCEL);
    });
    AutovvInvoerMain(1);
    // "wij" keeps its third place, now with a small p and the digit 2, and no fourth record
    // appears.
    EXPECT_EQ(Records(kUserFileName, 1), (std::vector<std::string>{"p!%zij%3%%%%%%%", "P!%zij%3%%%%%%%", "p!%wij%2%%%%%%%"}));
}

TEST(WordListSuffix, SplitTakesTheLetterAfterTheBracket)
{
    // The letter keeps its case, which tells "pvnw" from "Pvnw". Without a bracket, or with
    // nothing after it, the result is 0, and trailing blanks are still cut from the word.
    const struct {
        const char* item;
        const char* word;
        char letter;
    } cases[] = {{"lopen (Ww)", "lopen", 'W'}, {"jij (pvnw E)", "jij", 'p'}, {"kat  ", "kat", 0}, {"x (", "x", 0}};
    // SplitSuffix shortens its argument in place, so each case needs its own copy and the word is
    // checked after the call.
    for (const auto& c : cases) {
        CString text = c.item;
        EXPECT_EQ(CAutoVList::SplitSuffix(text), c.letter) << c.item;
        EXPECT_EQ(text, c.word);
    }
}

}  // namespace
