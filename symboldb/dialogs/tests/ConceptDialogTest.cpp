// The concept-choosing dialog and the language dialog, run by scripts.

#include <gtest/gtest.h>

#include <QDialog>
#include <QPixmap>
#include <filesystem>

#include "platform/base/Clock.h"
#include "platform/components/Registry.h"
#include "platform/gfx/RasterSurface.h"
#include "platform/ui/UiTypes.h"
#include "symboldb/dialogs/DlgChooseConcept.h"
#include "symboldb/dialogs/DlgSelectLangDB.h"
#include "DialogFixture.h"

using namespace vesk;
using namespace vesk::glarvin;
using namespace vesk::glarvin::testing;
using vesk::gfx::RGB;

namespace {

// Builds the dialog on the fixture's manager for each test. Tests call it directly, or give a
// TFormRunner scripts to act in the form while Execute is still waiting for it to close.
class ConceptDialogTest : public DialogFixture {
protected:
    void SetUp() override
    {
        DialogFixture::SetUp();
        dialog = std::make_unique<TDlgChooseConcept>(*manager);
    }
    // The fixture's categories are small; folded into the root they would not show.
    void keepSmallCategories()
    {
        dialog->ChbHideEmptyCat.SetChecked(false);
        dialog->ChbHideEmptyCat.OnClick();
    }
    void TearDown() override
    {
        // The dialog was built on the fixture's manager, so it goes before the base class tears
        // down.
        dialog.reset();
        DialogFixture::TearDown();
    }
    // Gives "-" when nothing is selected, so a failed comparison shows that plainly and no item is
    // read at index -1.
    CString selected() const
    {
        const int i = dialog->LbConcepts.ItemIndex();
        return i >= 0 ? dialog->LbConcepts.Items(i) : CString("-");
    }

    std::unique_ptr<TDlgChooseConcept> dialog;
};

// The start values are distinct and not zero, so a test can tell an output that was left alone
// from one that was written.
struct Outputs {
    std::int32_t cc = 77, syn = 78, id = 79, nameIndex = 80;
    CString text;
};

TEST_F(ConceptDialogTest, FirstRunTakesTheDefaultsAndCentres)
{
    EXPECT_TRUE(dialog->ChbIncludeSub.Checked());
    EXPECT_TRUE(dialog->ChbHideEmptyCat.Checked());
    EXPECT_TRUE(dialog->ChbRememberCat.Checked());
    ASSERT_NE(dialog->CurrentDB(), nullptr);
    EXPECT_EQ(dialog->CurrentDB()->ID, TDlgChooseConcept::kDefaultRepresentation);
    const TScreenSize screen = ScreenSize();
    // At least 60% of the screen's width and 40% of its height: on 1920 by 1080 that is 1152 by
    // 432.
    EXPECT_GE(dialog->Width(), screen.width * 6 / 10);
    EXPECT_GE(dialog->Height(), screen.height * 4 / 10);
    // Uses whole-number division, so an odd remainder puts the form half a pixel left of the true
    // centre.
    EXPECT_EQ(dialog->Left(), (screen.width - dialog->Width()) / 2);
}

TEST_F(ConceptDialogTest, ResolveOnlyAnswersWithoutAWindow)
{
    keepSmallCategories();
    TFormRunner runner;  // any window shown would be a problem
    struct Case {
        const char* text;
        std::int32_t cc;
        bool result;
        std::int32_t chosen;
    };
    // The rows share one dialog and run in order. "KATA" shows that case does not matter and that
    // a beginning is enough, and the fourth row that a code serves when there is no text. The last
    // row has neither and expects the concept chosen by the row before it, so moving the rows
    // changes the outcome.
    const Case cases[] = {
        {"kat", 0, true, ccKat},      {"KATA", 0, true, ccKatapult}, {"olifant", 0, false, 0},
        {"", ccHond, true, ccHond},   {"", 0, true, ccHond},
    };
    for (const Case& c : cases) {
        Outputs o;
        o.cc = c.cc;
        o.text = c.text;
        const bool r = dialog->Execute(o.cc, o.syn, TDlgChooseConcept::efResolveOnly, vfDrawable, o.text, o.id,
                                       o.nameIndex);
        EXPECT_EQ(r, c.result) << c.text;
        if (r) {
            EXPECT_EQ(o.cc, c.chosen) << c.text;
            EXPECT_EQ(o.id, TDlgChooseConcept::kDefaultRepresentation);
        } else {
            EXPECT_EQ(o.cc, c.cc) << "a failed run leaves the outputs alone";
            EXPECT_EQ(o.id, 79);
        }
    }
    // No form came up in any row, the failed one included.
    EXPECT_TRUE(runner.ran().empty());
}

TEST_F(ConceptDialogTest, TypingPicksAndCancelLeavesTheCallersValues)
{
    TFormRunner runner;
    // Two scripts wait under the same form name and are used in the order given: the first Execute
    // below gets "wa" and Cancel, the second "pe" and OK.
    runner.OnForm("DlgChooseConcept", [this](TForm&) {
        dialog->EdtConcept.SetText("wa");
        dialog->EdtConceptChange();
        EXPECT_EQ(selected().str(), "waf");
        // "waf" is the second name of the concept whose first name is "hond", so the synonym
        // number is 2.
        EXPECT_EQ(dialog->CurrentSyn(), 2);
        dialog->BtnCancel.Click();
    });
    runner.OnForm("DlgChooseConcept", [this](TForm&) {
        dialog->EdtConcept.SetText("pe");
        dialog->EdtConceptChange();
        dialog->BtnOK.Click();
    });
    Outputs o;
    EXPECT_FALSE(dialog->Execute(o.cc, o.syn, 0, vfDrawable, o.text, o.id, o.nameIndex));
    EXPECT_EQ(o.cc, 77);
    EXPECT_EQ(o.syn, 78);
    EXPECT_EQ(o.id, 79);
    // The same Outputs go in again, still holding the start values, so whatever differs afterwards
    // was written by this run.
    EXPECT_TRUE(dialog->Execute(o.cc, o.syn, 0, vfDrawable, o.text, o.id, o.nameIndex));
    EXPECT_EQ(o.cc, ccPeer);
    EXPECT_EQ(o.syn, 1);
    EXPECT_EQ(o.text.str(), "peer");
    EXPECT_EQ(o.id, TDlgChooseConcept::kDefaultRepresentation);
    EXPECT_TRUE(runner.problems().empty());
}

TEST_F(ConceptDialogTest, RememberedCategoryAndConceptsOutsideIt)
{
    keepSmallCategories();
    // The root's subcategories 0, 1 and 2 are food, animals and play. Their keys are kept, as keys
    // are what the tree is searched by.
    const CString play = manager->CategoryDB()->Root().GetSubCategory(2)->GetKey();
    const CString food = manager->CategoryDB()->Root().GetSubCategory(0)->GetKey();
    Outputs o;
    o.cc = 0;
    dialog->Execute(o.cc, o.syn, TDlgChooseConcept::efResolveOnly, vfDrawable, o.text, o.id, o.nameIndex);
    ASSERT_TRUE(dialog->CatView.SelectCategoryByKey(play));
    // Concept 0 with the category remembered stays where the user was.
    o.cc = 0;
    dialog->Execute(o.cc, o.syn, TDlgChooseConcept::efResolveOnly, vfDrawable, o.text, o.id, o.nameIndex);
    EXPECT_EQ(dialog->CurrentCategory()->GetKey(), play);
    // A concept the category does not hold is looked for from the root: its own category comes up.
    o.cc = ccAppel;
    dialog->Execute(o.cc, o.syn, TDlgChooseConcept::efResolveOnly, vfDrawable, o.text, o.id, o.nameIndex);
    EXPECT_EQ(dialog->CurrentCategory()->GetKey(), food);
    EXPECT_EQ(selected().str(), "appel");
    // Unticked, concept 0 goes back to the root too.
    ASSERT_TRUE(dialog->CatView.SelectCategoryByKey(play));
    // The run before ended in the food category, so play has just been selected afresh. Only the
    // tick differs from the earlier run with concept 0, so ending at the root is due to the tick.
    dialog->ChbRememberCat.SetChecked(false);
    o.cc = 0;
    dialog->Execute(o.cc, o.syn, TDlgChooseConcept::efResolveOnly, vfDrawable, o.text, o.id, o.nameIndex);
    // Compares addresses: the current category must be the root object of the view's own database,
    // not just one with an equal key.
    EXPECT_EQ(dialog->CurrentCategory(), &dialog->CatView.CategoryDB()->Root());
}

TEST_F(ConceptDialogTest, SynonymsWrapAndCodesKeepTheirLabel)
{
    TFormRunner runner;
    runner.OnForm("DlgChooseConcept", [this](TForm&) {
        dialog->EdtConcept.SetText("hond");
        dialog->EdtConceptChange();
        // "hond" and "waf" are the two names of this concept, so the label counts to 2.
        EXPECT_EQ(dialog->SynCount(), 2);
        EXPECT_EQ(dialog->LblSynonyms.Caption().str(), "1 / 2");
        EXPECT_TRUE(dialog->FormKeyDown(VK_F1 + 5, 0));  // F6: next
        EXPECT_EQ(dialog->LblSynonyms.Caption().str(), "2 / 2");
        EXPECT_TRUE(dialog->NextSynonym());  // after the last comes the first
        EXPECT_EQ(dialog->CurrentSyn(), 1);
        // Function key codes are consecutive, so VK_F1 + 4 is F5. Going back from synonym 1 wraps
        // to 2.
        EXPECT_TRUE(dialog->FormKeyDown(VK_F1 + 4, ssShift));  // Shift+F5: previous, round to the last
        EXPECT_EQ(dialog->CurrentSyn(), 2);
        // Ctrl+N shows codes, again hides them; the label keeps the code from then on.
        EXPECT_TRUE(dialog->FormKeyDown('N', ssCtrl));
        EXPECT_TRUE(dialog->ShowCodes());
        // With codes shown a concept has a single line: its names joined by bars, then its code,
        // here 3.
        EXPECT_EQ(selected().str(), "hond | waf - 3");
        EXPECT_TRUE(dialog->FormKeyDown('N', ssCtrl));
        EXPECT_FALSE(dialog->ShowCodes());
        // Synonym 2 was current before the codes were shown. The joined line stands for synonym 1,
        // so the label reads 3:1 and 1 / 2 after the codes are hidden again.
        EXPECT_EQ(dialog->LblSynonyms.Caption().str(), "Cc:Syn = 3:1  -  1 / 2");
        // One synonym: the keys do nothing and pass on.
        dialog->EdtConcept.SetText("peer");
        dialog->EdtConceptChange();
        EXPECT_EQ(dialog->LblSynonyms.Caption().str(), "Cc:Syn = 2:1  -  1 / 1");
        EXPECT_FALSE(dialog->FormKeyDown(VK_F1 + 5, 0));
        // VK_F1 + 2 is F3, sent to the edit's own key handler instead of the form's. False means
        // the key was not used.
        EXPECT_FALSE(dialog->EdtConceptKeyDown(VK_F1 + 2, 0));
        dialog->BtnCancel.Click();
    });
    Outputs o;
    dialog->Execute(o.cc, o.syn, 0, vfDrawable, o.text, o.id, o.nameIndex);
    EXPECT_TRUE(runner.problems().empty());
}

TEST_F(ConceptDialogTest, PreviewDrawsTheSymbolOrARedCross)
{
    // Types the name as a user would, then paints the preview on a fresh surface of 120 by 100, so
    // nothing of an earlier picture can remain. The pixel positions below depend on this size.
    auto preview = [this](const char* name) {
        dialog->EdtConcept.SetText(name);
        dialog->EdtConceptChange();
        gfx::RasterSurface surface(120, 100);
        dialog->PbPreview.PaintTo(surface);
        return surface;
    };
    Outputs o;
    // Resolving a text first gives the dialog a concept and a representation without opening a
    // window; the previews then need only a change of name.
    o.text = "appel";
    dialog->Execute(o.cc, o.syn, TDlgChooseConcept::efResolveOnly, vfDrawable, o.text, o.id, o.nameIndex);
    const gfx::RasterSurface good = preview("appel");
    EXPECT_EQ(good.getPixel(0, 0), RGB(0, 0, 0));          // the frame
    // The middle of the surface, which the picture covers.
    EXPECT_EQ(good.getPixel(60, 50), RGB(0xC0, 0x40, 0x20));  // the picture's fill
    // This point lies on an arm of the cross when there is one, so a good symbol must not be red
    // here.
    EXPECT_NE(good.getPixel(4, 4), RGB(255, 0, 0));
    const gfx::RasterSurface broken = preview("kapot");
    EXPECT_EQ(broken.getPixel(4, 4), RGB(255, 0, 0));
    // The mirror image of the point before: 119 - 4 = 115. Together they show that both arms are
    // drawn.
    EXPECT_EQ(broken.getPixel(115, 4), RGB(255, 0, 0));
    // Halfway across but well above the crossing near y = 50, so it lies between the arms and
    // stays white.
    EXPECT_EQ(broken.getPixel(60, 20), RGB(255, 255, 255));
}

TEST_F(ConceptDialogTest, SettingsPersistAndStoredPlacesComeBackOnScreen)
{
    TFormRunner runner;
    // The run needs a script that closes the form, otherwise Execute would not return.
    runner.OnForm("DlgChooseConcept", [this](TForm&) { dialog->BtnOK.Click(); });
    Outputs o;
    ASSERT_TRUE(dialog->Execute(o.cc, o.syn, 0, vfDrawable, o.text, o.id, o.nameIndex));
    dialog->ChbIncludeSub.SetChecked(false);
    // Far off an ordinary screen on purpose. The position is saved as it is and only corrected
    // when a new dialog reads it back.
    dialog->SetBounds(5000, 4000, 600, 450);
    dialog->SaveSettings();
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKeyReadOnly(TDlgChooseConcept::kSettingsKey));
    // A setting equal to its default is not written, so a missing value has to be read as the
    // default.
    EXPECT_FALSE(reg.ValueExists("Representation"));  // equal to its default
    EXPECT_FALSE(reg.ValueExists("HideEmptyCat"));
    EXPECT_EQ(reg.ReadInteger("IncludeSub"), 0);
    EXPECT_EQ(reg.ReadInteger("WinLeft"), 5000);
    dialog.reset();
    // Changes the manager's language after saving, so that finding 0x13 again below proves the new
    // dialog restored it.
    manager->SetLanguage(9);
    dialog = std::make_unique<TDlgChooseConcept>(*manager);
    EXPECT_FALSE(dialog->ChbIncludeSub.Checked());
    EXPECT_EQ(manager->GetLanguage(), 0x13);  // the language of the last run
    const TScreenSize screen = ScreenSize();
    // A screen narrower than the dialog cannot hold it, so the limit is the larger of the two: on
    // 500 pixels the right edge may reach 600.
    EXPECT_LE(dialog->Left() + dialog->Width(), std::max(screen.width, 600));
    EXPECT_LE(dialog->Top() + dialog->Height(), std::max(screen.height, 450));
}

TEST_F(ConceptDialogTest, TheLastCategoryComesBackInTheNextSession)
{
    keepSmallCategories();
    const CString animals = manager->CategoryDB()->Root().GetSubCategory(1)->GetKey();
    ASSERT_TRUE(dialog->CatView.SelectCategoryByKey(animals));
    dialog->SaveSettings();
    dialog.reset();
    // No Execute follows, so the category must already be selected by the constructor.
    dialog = std::make_unique<TDlgChooseConcept>(*manager);
    ASSERT_NE(dialog->CatView.SelectedCategory(), nullptr);
    // Compares keys, since the category objects need not be the same ones.
    EXPECT_EQ(dialog->CatView.SelectedCategory()->GetKey(), animals);
}

TEST_F(ConceptDialogTest, FindDialogSearchesAcrossCategories)
{
    keepSmallCategories();
    TFormRunner runner;
    runner.OnForm("DlgChooseConcept", [this, &runner](TForm&) {
        // Registered from inside the running script, because the find dialog opens on top of the
        // concept dialog, during the click below.
        runner.OnForm("FindDialog", [this](TForm& f) {
            // The runner calls this script for the form named "FindDialog", which is what makes
            // the downcast valid.
            auto& find = static_cast<TFindDialog&>(f);
            find.EdtText.SetText("kat");
            // Whole words only, so "katapult" cannot take the place of "kat" in the results.
            find.ChbWholeWord.SetChecked(true);
            find.BtnFind.Click();
        });
        dialog->BtnFind.Click();
        EXPECT_EQ(selected().str(), "kat");
        EXPECT_TRUE(dialog->BtnFindNext.Enabled());
        const CString first = dialog->CurrentCategory()->GetKey();
        dialog->BtnFindNext.Click();
        EXPECT_EQ(selected().str(), "kat");
        // "kat" lies in several categories, so the next hit has the same name in another category.
        // The name alone would not show that the search moved.
        EXPECT_NE(dialog->CurrentCategory()->GetKey(), first);
        // The edit follows the find, so OK returns the concept found and not an earlier text.
        EXPECT_EQ(dialog->EdtConcept.Text().str(), "kat");
        dialog->BtnOK.Click();
    });
    Outputs o;
    ASSERT_TRUE(dialog->Execute(o.cc, o.syn, 0, vfDrawable, o.text, o.id, o.nameIndex));
    EXPECT_EQ(o.cc, ccKat);
    EXPECT_TRUE(runner.problems().empty());
}

TEST_F(ConceptDialogTest, EditingModeShowsItsButtonsAndCreatesNothingInAStandardDatabase)
{
    TFormRunner runner;
    runner.OnForm("DlgChooseConcept", [this](TForm&) {
        EXPECT_TRUE(dialog->BtnAddCC.Visible());
        EXPECT_TRUE(dialog->BtnAddCat.Visible());
        EXPECT_FALSE(dialog->ChbIncludeSub.Visible());
        EXPECT_FALSE(dialog->ChbRememberCat.Visible());
        // A name the databases do not hold, so the button has to try to make a new concept.
        dialog->EdtConcept.SetText("nieuw ding");
        dialog->BtnAddCC.Click();
        EXPECT_NE(dialog->ModalResult(), mrOk);  // the dialog stays open
        dialog->BtnCancel.Click();
    });
    Outputs o;
    EXPECT_FALSE(dialog->Execute(o.cc, o.syn, TDlgChooseConcept::efEditing, vfDrawable, o.text, o.id, o.nameIndex));
    // The refusal and the Cancel after it leave the caller's code at its start value.
    EXPECT_EQ(o.cc, 77);
    EXPECT_EQ(boxes.lastText(), CString("Cannot save new concept in a standard database"));
    EXPECT_TRUE(runner.problems().empty());
    // Back in normal mode the options show again.
    runner.OnForm("DlgChooseConcept", [this](TForm&) {
        // The same dialog object serves both runs, so each Execute has to set the visibility of
        // these controls anew in both directions. Setting it in the constructor alone would fail
        // here.
        EXPECT_FALSE(dialog->BtnAddCC.Visible());
        EXPECT_TRUE(dialog->ChbIncludeSub.Visible());
        dialog->BtnCancel.Click();
    });
    dialog->Execute(o.cc, o.syn, 0, vfDrawable, o.text, o.id, o.nameIndex);
}

// A private database of the user's beside the installed ones: its additions go to its own files.
class PrivateDialogTest : public ConceptDialogTest {
protected:
    // Must equal the ID written into Eigen.ini in SetUp, where it stands as plain text.
    static constexpr std::int32_t kPrivateId = 5001;
    void SetUp() override
    {
        // Calls the grandparent's SetUp and skips the parent's on purpose: the parent would build
        // the dialog before the private database is known to the manager.
        DialogFixture::SetUp();
        std::filesystem::create_directories(dir / "eigen");
        // A copy of the installed pictures gives the private database the same drawable concepts
        // under its own file name.
        std::filesystem::copy_file(dir / "Pictogrammen.dat", dir / "eigen" / "Eigen.dat");
        writeFile(dir / "eigen" / "Eigen.ini", "[PrivateDB]\r\nClass=TImgDB\r\nID=5001\r\nDBFileName=Eigen.dat\r\n");
        ASSERT_TRUE(RegKey::Create(RegRoot::CurrentUser, "SOFTWARE\\Tolvanic\\Glarvin")
                        ->SetString("PrivPath", dir.stored("eigen") + "/")
                        .ok());
        // Runs after the folder, the ini file and the registry value are in place, and before the
        // dialog is built on the manager.
        manager->Initialize("", 0, true);
        dialog = std::make_unique<TDlgChooseConcept>(*manager);
    }
    // One editing run on the private database; the script acts in the open dialog,
    // input answers the name box when one comes up.
    bool edit(const std::function<void()>& script, TFormRunner::Script input = nullptr)
    {
        TFormRunner runner;
        runner.OnForm("DlgChooseConcept", [&](TForm&) {
            script();
            // A script that pressed OK has set a result already. In the other cases Cancel closes
            // the form, so Execute returns false and the test does not hang.
            if (dialog->ModalResult() == mrNone)
                dialog->BtnCancel.Click();
        });
        // An empty function means that no name box is expected, and then no script is registered
        // for one.
        if (input)
            runner.OnForm("InputQuery", input);
        Outputs o;
        // Asks for the private database; the start value 79 would name another representation.
        o.id = kPrivateId;
        return dialog->Execute(o.cc, o.syn, TDlgChooseConcept::efEditing, vfDrawable, o.text, o.id, o.nameIndex);
    }
    // The script keeps the pointer and not a copy of the text, so the text must live until the
    // form has come up. The string literals used here do.
    static TFormRunner::Script answer(const char* text)
    {
        return [text](TForm& form) {
            auto& input = static_cast<TInputForm&>(form);
            input.EdtValue.SetText(text);
            input.BtnOk.Click();
        };
    }
};

TEST_F(PrivateDialogTest, RefusalsCreateNothing)
{
    // Each row is one refused addition. The rows share the dialog and the private folder, so a
    // file made by one row would also fail the rows after it.
    const struct {
        const char* what;
        const char* category;  // key text; empty: the root
        const char* input;     // the name box's answer; null: cancelled
        const char* message;   // the error shown; null: none
        bool addCategory;
    } cases[] = {
        {"concept in the root", "", nullptr, "Kan geen concepten in hoofdcategorie maken", false},
        {"name box cancelled", "2", nullptr, nullptr, false},
        {"blank name", "2", "  ", "Geen concept geselecteerd", false},
        {"blank category name", "2", "  ", "Geef naam voor categorie", true},
        {"category box cancelled", "2", nullptr, nullptr, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::size_t shownBefore = boxes.count();
        // A null text is only stored here; the next lines replace the script before it could be
        // used.
        TFormRunner::Script input = answer(c.input);
        if (!c.input)
            input = [](TForm& form) { form.Close(mrCancel); };
        if (!c.category[0])
            input = nullptr;  // refused before the name is asked
        EXPECT_FALSE(edit([&] {
            // Turns the digit into the key character of that value: '2' - '0' = 2, the same key as
            // "\x02" in the next test.
            dialog->CatView.SelectCategoryByKey(c.category[0] ? CString(c.category[0] - '0', 1) : CString());
            // Selecting by an empty key never finds the root, so the root is set directly.
            if (!c.category[0])
                dialog->SetCategory(&dialog->CatView.CategoryDB()->Root());
            if (c.addCategory)
                dialog->BtnAddCat.Click();
            else
                dialog->BtnAddCC.Click();
            // Checked before edit() presses Cancel, which would hide a dialog that had closed
            // itself.
            EXPECT_EQ(dialog->ModalResult(), mrNone);
        }, input));
        // Exactly one more box for a refusal with a message, and none after a cancelled name box.
        if (c.message) {
            ASSERT_EQ(boxes.count(), shownBefore + 1);
            EXPECT_EQ(boxes.lastText(), CString(c.message));
        } else {
            EXPECT_EQ(boxes.count(), shownBefore);
        }
        // The private files come into being with the first addition, so after a refusal neither
        // may exist.
        EXPECT_FALSE(std::filesystem::exists(dir / "eigen" / "Eigen.Names"));
        EXPECT_FALSE(std::filesystem::exists(dir / "eigen" / "Eigen.cat"));
    }
}

TEST_F(PrivateDialogTest, AConceptTheManagerCannotMakeKeepsTheDialogOpen)
{
    // Before 2000-02-01 no private code can be made from the clock.
    std::tm t{};
    // tm_year counts from 1900 and tm_mon from 0, so this is midnight at the start of 31 December
    // 1999, local time.
    t.tm_year = 99;
    t.tm_mon = 11;
    t.tm_mday = 31;
    // A negative value lets mktime work out whether summer time applies.
    t.tm_isdst = -1;
    FakeClock fake(std::mktime(&t));
    // Puts the fake clock in place until the end of the test, so it covers the checks after the
    // run too.
    ScopedClock scoped(fake);
    // Set before the run, because the boxes come up inside the OK click.
    boxes.Answer(IDYES);
    EXPECT_FALSE(edit([&] {
        dialog->CatView.SelectCategoryByKey("\x02");
        dialog->EdtConcept.SetText("giraf");
        dialog->BtnOK.Click();
        // The creation failed, so OK must not close the dialog: the user can still change the
        // input or cancel.
        EXPECT_EQ(dialog->ModalResult(), mrNone);
        EXPECT_EQ(dialog->PrivateNamesDB()->Count(), 0);
    }));
    EXPECT_EQ(boxes.lastText(), "Your computer clock does not run correctly.");
    // A failed creation must not leave its category behind as the last one used.
    EXPECT_TRUE(dialog->LastCategoryKey().IsEmpty());
}

TEST_F(PrivateDialogTest, PrivateFilesFollowTheDatabaseShownAndPropertySelectionShowsItsButton)
{
    ASSERT_TRUE(edit([&] {
        // A failing ASSERT leaves only this lambda. edit() then cancels the form and returns
        // false, so the outer ASSERT_TRUE stops the test.
        ASSERT_NE(dialog->PrivateNamesDB(), nullptr);
        EXPECT_EQ(dialog->PrivateNamesDB()->FileName(), dir.stored("eigen") + "/Eigen.Names");
        EXPECT_EQ(dialog->PrivateCategoryDB()->FileName(), dir.stored("eigen") + "/Eigen.cat");
        // Another representation: the private files are not its own.
        for (int i = 0; i < dialog->CbRepresentation.Count(); ++i)
            if (dialog->CbRepresentation.Objects(i) == TDlgChooseConcept::kDefaultRepresentation)
                dialog->CbRepresentation.SetItemIndex(i);
        // Called by hand after the index is set, as the handler is what makes the dialog switch
        // databases.
        dialog->CbRepresentationChange();
        EXPECT_EQ(dialog->PrivateNamesDB(), nullptr);
        EXPECT_EQ(dialog->PrivateCategoryDB(), nullptr);
        dialog->EdtConcept.SetText("peer");
        dialog->EdtConceptChange();
        // Closing with OK makes edit() return true, which the outer check asks for.
        dialog->BtnOK.Click();
    }));
    EXPECT_FALSE(dialog->BtnSignSel.Visible());
    // A database that asks for property selection shows the button in normal mode only.
    dialog->CurrentDB()->PropertySelection = true;
    TFormRunner runner;
    runner.OnForm("DlgChooseConcept", [this](TForm&) {
        EXPECT_TRUE(dialog->BtnSignSel.Visible());
        dialog->BtnCancel.Click();
    });
    // Used by the second Execute below, the editing run; the script before it serves the normal
    // run.
    runner.OnForm("DlgChooseConcept", [this](TForm&) {
        EXPECT_FALSE(dialog->BtnSignSel.Visible());
        dialog->BtnCancel.Click();
    });
    Outputs o;
    // Asks for the database that carries the flag. Both runs end with Cancel, so the id is still
    // right for the second one.
    o.id = TDlgChooseConcept::kDefaultRepresentation;
    dialog->Execute(o.cc, o.syn, 0, vfDrawable, o.text, o.id, o.nameIndex);
    dialog->Execute(o.cc, o.syn, TDlgChooseConcept::efEditing, vfDrawable, o.text, o.id, o.nameIndex);
    EXPECT_TRUE(runner.problems().empty());
    dialog->CurrentDB()->PropertySelection = false;
}

// Uses the base fixture directly, as the concept dialog is not needed here.
TEST_F(DialogFixture, LanguageListAndPreselection)
{
    TDlgSelectLangDB dlg(*manager);
    // The two language databases; the concept-names database's id is no language.
    ASSERT_EQ(dlg.cbLanguages.Count(), 2);
    TFormRunner runner;
    runner.OnForm("DlgSelectLangDB", [&dlg](TForm&) {
        EXPECT_EQ(dlg.SelectedLanguage(), 0x13);  // Dutch (Belgium) asked for, Dutch found
        dlg.BtnOk.Click();
    });
    // Not in the list itself, but its primary language is: 0x813 & 0x3FF = 0x13.
    std::uint16_t language = 0x813;
    EXPECT_TRUE(dlg.Execute(language));
    // The caller gets the id of the database found, not the one asked for.
    EXPECT_EQ(language, 0x13);
    // Neither the id nor its primary language is listed. Called directly, the method lets the
    // exception out, whereas Execute catches it and opens the dialog anyway.
    EXPECT_THROW(dlg.PreselectLanguage(0x07), std::runtime_error);
    // Both buttons have a caption and a glyph, so both lose the glyph.
    RemoveBtnImages(dlg.Buttons());
    EXPECT_FALSE(dlg.BtnOk.HasGlyph());
}

// The dialog on the standard sample, saved for a person to look at.
TEST(ConceptDialogLook, ScreenshotOnTheSampleDatabase)
{
    ScriptedMessageBoxes boxes;
    ScratchFolder dir;
    std::string error;
    ASSERT_TRUE(samples::WriteSymbolDatabases(dir.path(), samples::StandardSymbolSample(), error)) << error;
    // The class registrations are shared by the whole process, so this test starts from an empty
    // set and clears it again at the end.
    ClearDatabaseClasses();
    RegisterDatabaseClasses();
    RegisterNamesDB();
    RegisterImgDB();
    TGlarvinIniFile ini(dir.stored("Glarvin.ini"));
    TDBManager manager(ini);
    manager.Initialize("", 0, true);
    manager.SetLanguage(0x13);
    {
        // The inner block destroys the dialog while the manager it was built on and the registered
        // classes are still there.
        TDlgChooseConcept dialog(manager);
        TFormRunner runner;
        runner.OnForm("DlgChooseConcept", [&dialog](TForm&) {
            dialog.SetClientSize(760, 560);
            dialog.EdtConcept.SetText("hond");
            dialog.EdtConceptChange();
            dialog.NextSynonym();
            // Grabbed inside the script, while the form is open and shows the second synonym.
            const QPixmap shot = dialog.Dialog()->grab();
            // Does nothing when the folder is already there, but without it the save would fail on
            // a first run.
            std::filesystem::create_directories(VESK_ARTEFACT_DIR);
            EXPECT_TRUE(shot.save(QString::fromStdString(std::string(VESK_ARTEFACT_DIR) + "/concept-dialog.png")));
            dialog.BtnCancel.Click();
        });
        Outputs o;
        // Starts without a concept, in place of the start value 77.
        o.cc = 0;
        dialog.Execute(o.cc, o.syn, 0, vfDrawable, o.text, o.id, o.nameIndex);
    }
    ClearDatabaseClasses();
}

}  // namespace
