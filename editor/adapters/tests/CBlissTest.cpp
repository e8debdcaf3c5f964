// The holder and the Bliss dialogs against the built Bliss library, loaded
// from its file with small hand-made data.
#include <gtest/gtest.h>

#include <QTest>

#include <dlfcn.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "editor/adapters/BlissDialogTemplates.h"
#include "editor/adapters/CBliss.h"
#include "editor/adapters/CBlissInfoDlg.h"
#include "editor/adapters/CBlissInstDlg.h"
#include "editor/adapters/CBlissKleurDlg.h"
#include "editor/adapters/CBlissNrDlg.h"
#include "editor/document/SheetApp.h"
#include "platform/base/Paths.h"
#include "platform/gfx/RecordingBackend.h"
#include "platform/settings/IniFile.h"
#include "platform/settings/SettingsPaths.h"
#include "platform/ui/DialogRunner.h"
#include "platform/ui/WinApp.h"
#include "samples/bliss/BlissWriter.h"
#include "testing/ScopedTempDir.h"

namespace fs = std::filesystem;
using namespace vesk;

namespace {

// Writes the bytes unchanged. The stream is a temporary, so the file is closed when the statement
// ends and can be read at once.
void WriteFile(const fs::path& p, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                             static_cast<std::streamsize>(bytes.size()));
}

// Writes a data folder with the words (numbers 1.. for the standard range,
// 20001.. for the extended one) and points win.ini at it.
void UseData(const fs::path& folder, const std::vector<std::string>& standard, const std::vector<std::string>& extended)
{
    // Starts from an empty folder, so a second call in one test leaves nothing of the first set
    // behind.
    fs::remove_all(folder);
    fs::create_directories(folder);
    bliss_writer::SetBuilder b(static_cast<int>(standard.size()), static_cast<int>(extended.size()));
    // Lines from x 0: 200 units long; "middel" 1000 and "lang" 8000, wider than a preview.
    for (std::size_t i = 0; i < standard.size(); ++i) {
        const int length = standard[i] == "lang" ? 8000 : standard[i] == "middel" ? 1000 : 200;
        b.AddSymbol(static_cast<int>(i) + 1, standard[i], {{4, length / 2, 128, 256, 0, 0, length, 0, 0}});
    }
    for (std::size_t i = 0; i < extended.size(); ++i)
        b.AddSymbol(20001 + static_cast<int>(i), extended[i], {{6, 128, 128, 256, 0, 0, 256, 0, 0}});
    // The builder delivers three of the four files; the font file is plain text and is written by
    // hand.
    const auto f = b.Build();
    WriteFile(folder / "BLISS.TBL", f.tbl);
    WriteFile(folder / "BLISS.SYM", f.sym);
    WriteFile(folder / "BLISS.WRD", f.wrd);
    std::ofstream(folder / "BLISS.FNT") << "#65;L0,0,32,128\n";
    ASSERT_TRUE(IniFile(WinIni()).WriteString("BLISS", "BLISSPATH", ToStoredPath(folder)).ok());
}

using ReloadFn = std::int32_t (*)();

// Gives each test a loaded holder, a fresh data folder and a profile kept in a map. The standard
// words are numbered in the order given, so "Zon" is 1, "appel" 2, "Appel" 5 and "banaan" 6;
// "water" and "huis" are 20001 and 20002.
class BlissHolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsureUiApplication();
        // The data and its path must be in place before the library is loaded and told to read
        // them.
        UseData(folder_, {"Zon", "appel", "(haakje", ")x", "Appel", "banaan", "lang", "middel"}, {"water", "huis"});
        ASSERT_TRUE(holder.LoadDll(QUILLET32_PATH));
        Reload();
        profile_.clear();
        // Profile reads and writes go to the map under "section/entry", so tests can preset a
        // value and see what a dialog stored. A missing key gives the caller's default.
        app_.m_readProfile = [this](const char* section, const char* entry, const CString& def) {
            auto it = profile_.find(std::string(section) + "/" + entry);
            return it == profile_.end() ? def : CString(it->second);
        };
        app_.m_writeProfile = [this](const char* section, const char* entry, const char* value) {
            profile_[std::string(section) + "/" + entry] = value;
        };
    }
    // The library keeps its data from its first load; this reads the test's data.
    void Reload()
    {
        // RTLD_NOLOAD hands out the copy that the holder has already loaded, or null if there is
        // none. The dlclose below gives back only this extra reference.
        void* h = dlopen(QUILLET32_PATH, RTLD_NOW | RTLD_NOLOAD);
        ASSERT_NE(h, nullptr);
        ASSERT_EQ(reinterpret_cast<ReloadFn>(dlsym(h, "ReloadDBFiles"))(), 1);
        dlclose(h);
    }
    int Number(const char* word) const
    {
        const int i = holder.FindWord(word);
        return i < 0 ? -1 : static_cast<int>(holder.m_numbers[static_cast<std::size_t>(i)]);
    }

    // The data folder is made afresh inside the private one.
    const vesk::test::ScopedTempDir scratch_{"bliss-holder"};
    // Built from scratch_, so it must stay declared after it.
    const fs::path folder_ = scratch_ / "bliss";
    CBliss holder;
    ScopedSheetApp scoped_;
    SheetApp& app_ = sheetApp();
    std::map<std::string, std::string> profile_;
};

}  // namespace

// Ten words go in and eight come out: "(haakje" and ")x" are left out of the list, yet m_nStandard
// still counts all eight standard symbols.
TEST_F(BlissHolderTest, WordListIsSortedWithoutCaseAndSkipsBracketWords)
{
    EXPECT_EQ(holder.FillWordList(), 8);
    EXPECT_EQ(holder.m_nStandard, 8);
    EXPECT_EQ(holder.m_nExtended, 2);
    const std::vector<CString> words(holder.m_words.begin(), holder.m_words.end());
    EXPECT_EQ(words, (std::vector<CString>{"appel", "Appel", "banaan", "huis", "lang", "middel", "water", "Zon"}));
    // Numbers run parallel to the words: "huis" is at index 3 in both lists and has number 20002.
    // "appel" (2) and "Appel" (5) differ only in case and stay in number order.
    const std::vector<std::uint32_t> expected = {2, 5, 6, 20002, 7, 8, 20001, 1};
    EXPECT_EQ(holder.m_numbers, expected);
    EXPECT_EQ(holder.GetBlissNr("HUIS"), 20002);
    CString w;
    EXPECT_EQ(holder.GetBlissWord(20001, &w), 1);
    EXPECT_EQ(w, "water");
}

// Both standard words start with a bracket, so none is usable, and "water" stays out although it
// is in the data.
TEST_F(BlissHolderTest, WithoutStandardWordsTheExtendedRangeIsNotRead)
{
    UseData(folder_, {"(een", ")twee"}, {"water"});
    Reload();
    EXPECT_EQ(holder.FillWordList(), 0);
    EXPECT_TRUE(holder.m_words.empty());
}

TEST_F(BlissHolderTest, NumbersAbove50000AreNeverAskedFor)
{
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    // 31000 extended symbols run from 20001 to 51000, so 50001 lies inside the set and is left out
    // only because of the holder's own limit.
    bliss_writer::SetBuilder b(1, 31000);
    b.AddSymbol(1, "een", {});
    b.AddSymbol(20001, "eerste", {});
    b.AddSymbol(50000, "laatste", {});
    b.AddSymbol(50001, "te ver", {});
    const auto f = b.Build();
    WriteFile(folder_ / "BLISS.TBL", f.tbl);
    WriteFile(folder_ / "BLISS.SYM", f.sym);
    WriteFile(folder_ / "BLISS.WRD", f.wrd);
    std::ofstream(folder_ / "BLISS.FNT") << "#65;L0,0,32,128\n";
    Reload();
    // The words are those of 1, 20001 and 50000, which sort as "een", "eerste", "laatste"; hence
    // index 2 below.
    EXPECT_EQ(holder.FillWordList(), 3);
    EXPECT_EQ(holder.FindWord("laatste"), 2);
    EXPECT_EQ(holder.FindWord("te ver"), -1);
    // The library itself knows the word.
    CString w;
    EXPECT_EQ(holder.GetBlissWord(50001, &w), 1);
}

TEST_F(BlissHolderTest, MissingExportsAnswerTheirFailureValues)
{
    CBliss plain;
    // A library without the Bliss exports.
    ASSERT_TRUE(plain.LoadDll(VESK_PLAIN_LIBRARY));
    char buffer[8] = "x";
    std::int32_t a = 5, b = 5;
    gfx::RecordingBackend rec({10, 10});
    // The failure value differs by export: -1 for a number lookup, the symbol counts and drawing,
    // 0 for the version, a word and the pen width.
    EXPECT_EQ(plain.GetBlissNr("huis"), -1);
    EXPECT_EQ(plain.GetDLLVersion(buffer, 7), 0);
    EXPECT_EQ(plain.GetBlissWord(1, buffer, 7), 0);
    EXPECT_EQ(plain.GetNrOfSymbols(&a, &b), -1);
    EXPECT_EQ(plain.SetMinPenWidth(2), 0);
    gfx::DeviceContext dc(rec);
    EXPECT_EQ(plain.DrawBlissSymbol(&dc, 1, 0, 0, 10, 10, 100, 0, 0, 0), -1);
    EXPECT_EQ(plain.FillWordList(), 0);
    // With no library loaded at all, the lookup gives the same -1 as a library that lacks the
    // export.
    CBliss none;
    EXPECT_FALSE(none.LoadDll("/nergens/libquillet32.so"));
    EXPECT_EQ(none.GetBlissNr("huis"), -1);
}

TEST_F(BlissHolderTest, SymbolDialogTypedWordGivesItsNumberAndOkBuildsTheFlags)
{
    ASSERT_GT(holder.FillWordList(), 0);
    DialogRunner runner;
    // The steps are registered before DoModal, which runs them while the dialog is open; what
    // follows DoModal checks the result.
    runner.OnDialog(IDD_BLISS_NR, [](CDialog& d) {
        auto& dlg = static_cast<CBlissNrDlg&>(d);
        // No profile position: a new symbol opens centred.
        EXPECT_EQ(dlg.IsDlgButtonChecked(IDC_BLISS_CENTREREN), BST_CHECKED);
        EXPECT_EQ(dlg.GetComboBox(IDC_BLISS_WOORD)->GetCount(), 8);
        // An unknown word sets the number to -1, and OK then refuses to close the dialog.
        UserTypes(dlg, IDC_BLISS_WOORD, "nergens");
        EXPECT_EQ(dlg.m_nNumber, -1);
        UserClicks(dlg, IDOK);   // no word: the dialog stays
        EXPECT_FALSE(dlg.HasEnded());
        UserTypes(dlg, IDC_BLISS_WOORD, "BANAAN");
        EXPECT_EQ(dlg.m_nNumber, 6);
        // Too large a scale is cut to 140 while typing; the 0 typed further on is replaced only in
        // the result, after OK.
        UserTypes(dlg, IDC_BLISS_SCHAAL_EDIT, "150");
        EXPECT_EQ(dlg.GetDlgItemText(IDC_BLISS_SCHAAL_EDIT), "140");
        UserClicks(dlg, IDC_BLISS_TOP_LINKS);
        UserClicks(dlg, IDC_BLISS_EXTRA_VET);
        UserTypes(dlg, IDC_BLISS_SCHAAL_EDIT, "0");
        UserClicks(dlg, IDOK);
    });
    CBlissNrDlg dlg(&holder, true);
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_nNumber, 6);
    EXPECT_EQ(dlg.m_nScale, 100);            // 0 is no scale: the usual one
    // Top left adds nothing to the flags, so only the extra bold bit 0x1000 remains.
    EXPECT_EQ(dlg.m_nFlags, 0x1000);         // top left, extra bold
    EXPECT_EQ(profile_["bliss/position"], "top");
    // Typed as "BANAAN", but the result carries the spelling of the word list.
    EXPECT_EQ(dlg.m_strWord, "banaan");
    EXPECT_TRUE(runner.problems().empty());
}

// Typing the beginning of a word and one Enter: the box completes the word
// and the Enter is the dialog's OK, as the platform's simple combo box in a
// dialog behaves.
TEST_F(BlissHolderTest, SymbolDialogOneEnterTakesTheCompletedWordAndCloses)
{
    ASSERT_GT(holder.FillWordList(), 0);
    DialogRunner runner;
    bool closedByOneEnter = false;
    runner.OnDialog(IDD_BLISS_NR, [&](CDialog& d) {
        auto& dlg = static_cast<CBlissNrDlg&>(d);
        // Key presses go to the combo's own widget, so that both the completion and the handling
        // of Enter take part.
        QWidget* combo = dlg.GetDlgItem(IDC_BLISS_WOORD)->GetWidget();
        combo->setFocus();
        QTest::keyClicks(combo, "bana");
        // Four letters are enough: the completed word "banaan" already sets number 6 before Enter
        // is pressed.
        EXPECT_EQ(dlg.m_nNumber, 6);
        QTest::keyClick(combo, Qt::Key_Return);
        // Noted before the fallback: if Enter did not close the dialog, Cancel does, and the test
        // fails instead of hanging.
        closedByOneEnter = dlg.HasEnded();
        if (!closedByOneEnter)
            UserClicks(dlg, IDCANCEL);
    });
    CBlissNrDlg dlg(&holder, true);
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(closedByOneEnter);
    EXPECT_EQ(dlg.m_nNumber, 6);
    EXPECT_EQ(dlg.m_strWord, "banaan");
    EXPECT_TRUE(runner.problems().empty());
}

TEST_F(BlissHolderTest, SymbolDialogOpensWithTheStoredPlaceAndPickingResetsTheScale)
{
    ASSERT_GT(holder.FillWordList(), 0);
    struct Case {
        int flags;
        const char* profilePosition;
        int radio;
    };
    // Each stored position disagrees with the place in the flags, so a case passes only if the
    // symbol's own flags win. A place of 3 opens as top left, and 0x1002 is centred with extra
    // bold.
    const Case cases[] = {{1, "center", IDC_BLISS_BODEM_LINKS}, {3, "center", IDC_BLISS_TOP_LINKS},
                          {0x1002, "top", IDC_BLISS_CENTREREN}};
    for (const Case& c : cases) {
        profile_["bliss/position"] = c.profilePosition;
        DialogRunner runner;
        runner.OnDialog(IDD_BLISS_NR, [&](CDialog& d) {
            auto& dlg = static_cast<CBlissNrDlg&>(d);
            EXPECT_EQ(dlg.IsDlgButtonChecked(c.radio), BST_CHECKED) << c.flags;
            EXPECT_EQ(dlg.IsDlgButtonChecked(IDC_BLISS_EXTRA_VET), c.flags & 0x1000 ? BST_CHECKED : BST_UNCHECKED);
            // "appel" is the first word of the sorted list, so its row is 0.
            EXPECT_EQ(dlg.GetComboBox(IDC_BLISS_WOORD)->GetCurSel(), 0);
            // The symbol's own scale, until another word is picked.
            EXPECT_EQ(dlg.m_nScale, 60);
            EXPECT_EQ(dlg.GetDlgItemText(IDC_BLISS_SCHAAL_EDIT), "60");
            // Row 2 is "banaan", number 6; picking it drops the symbol's scale of 60 for the usual
            // 100.
            UserPicks(dlg, IDC_BLISS_WOORD, 2);
            EXPECT_EQ(dlg.m_nNumber, 6);
            EXPECT_EQ(dlg.m_nScale, 100);
            UserClicks(dlg, IDOK);
        });
        // The members are set before DoModal, as for a symbol that is already on the sheet.
        CBlissNrDlg dlg(&holder, true);
        dlg.m_strWord = "appel";
        dlg.m_nNumber = 2;
        dlg.m_nFlags = c.flags;
        dlg.m_nScale = 60;
        ASSERT_EQ(dlg.DoModal(), IDOK);
        // "Bottom left" cannot be chosen: OK keeps it but stores "top" as the default.
        EXPECT_EQ(profile_["bliss/position"], c.flags == 0x1002 ? "center" : "top");
    }
}

TEST_F(BlissHolderTest, PreviewShrinksAWideSymbolInStepsOfTenAndStops)
{
    ASSERT_GT(holder.FillWordList(), 0);
    DialogRunner runner;
    runner.OnDialog(IDD_BLISS_NR, [](CDialog& d) {
        auto& dlg = static_cast<CBlissNrDlg&>(d);
        UserTypes(dlg, IDC_BLISS_WOORD, "appel");
        // A 200-unit line is narrow: it keeps its scale.
        EXPECT_EQ(dlg.FitScale(200, 200), 100);
        UserTypes(dlg, IDC_BLISS_WOORD, "middel");
        // The line of 1000 units goes from 100 down to 60 in four steps of ten, and the edit field
        // follows.
        EXPECT_EQ(dlg.FitScale(200, 200), 60);
        EXPECT_EQ(dlg.GetDlgItemText(IDC_BLISS_SCHAAL_EDIT), "60");
        // Too wide even at 10: the shrinking stops there.
        UserTypes(dlg, IDC_BLISS_WOORD, "lang");
        EXPECT_EQ(dlg.FitScale(200, 200), 10);
        EXPECT_EQ(dlg.GetDlgItemText(IDC_BLISS_SCHAAL_EDIT), "10");
        // An empty preview box draws nothing and changes nothing.
        EXPECT_EQ(dlg.FitScale(0, 200), -1);
        std::filesystem::create_directories(VESK_ARTEFACT_DIR);
        // A symbol of ordinary width for the picture. UpdateWindow paints at once, so the saved
        // image shows this word and not the one before.
        UserTypes(dlg, IDC_BLISS_WOORD, "huis");
        dlg.UpdateWindow();
        EXPECT_TRUE(dlg.SaveWindowImage(VESK_ARTEFACT_DIR "/bliss-symbol-dialog.png"));
        UserClicks(dlg, IDCANCEL);
    });
    CBlissNrDlg dlg(&holder, true);
    // Cancel ends the run; only the preview matters here, so no result is checked.
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
}

// Needs no library and so no fixture, only a running UI application. The dialog starts at "no
// colour", and clicking blue must clear that button, since the two belong to one group; blue comes
// back as choice 1.
TEST(BlissColourDialog, ChecksTheCurrentChoiceAndAnswersTheClickedOne)
{
    EnsureUiApplication();
    DialogRunner runner;
    runner.OnDialog(IDD_BLISS_KLEUR, [](CDialog& d) {
        EXPECT_EQ(d.IsDlgButtonChecked(IDC_BLISS_GEEN_KLEUR), BST_CHECKED);
        UserClicks(d, IDC_BLISS_BLAUW);
        EXPECT_EQ(d.IsDlgButtonChecked(IDC_BLISS_GEEN_KLEUR), BST_UNCHECKED);
        std::filesystem::create_directories(VESK_ARTEFACT_DIR);
        d.UpdateWindow();
        EXPECT_TRUE(d.SaveWindowImage(VESK_ARTEFACT_DIR "/bliss-colour-dialog.png"));
        UserClicks(d, IDOK);
    });
    CBlissKleurDlg dlg;
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_nChoice, 1);
}

// Too large a scale is cut to 140, while 0 and -5 are not raised to 1 but replaced by the usual
// 100; 80 is kept as typed.
TEST(BlissSettingsDialog, KeepsTheScaleWithinOneTo140)
{
    EnsureUiApplication();
    std::filesystem::create_directories(VESK_ARTEFACT_DIR);
    struct Case {
        const char* typed;
        int scale;
    };
    for (const Case c : {Case{"150", 140}, Case{"0", 100}, Case{"-5", 100}, Case{"80", 80}}) {
        DialogRunner runner;
        runner.OnDialog(IDD_BLISS_INST, [&](CDialog& d) {
            UserTypes(d, IDC_BLISS_SCHAAL_EDIT, c.typed);
            d.UpdateWindow();
            // Each case saves under the same name, so the picture of the last one, 80, is what
            // remains.
            EXPECT_TRUE(d.SaveWindowImage(VESK_ARTEFACT_DIR "/bliss-settings-dialog.png"));
            UserClicks(d, IDC_BLISS_EXTRA_VET);
            UserClicks(d, IDOK);
        });
        CBlissInstDlg dlg;
        ASSERT_EQ(dlg.DoModal(), IDOK) << c.typed;
        EXPECT_EQ(dlg.m_nScale, c.scale) << c.typed;
        // Every case opens a new dialog, so a single click takes extra bold from off to on.
        EXPECT_EQ(dlg.m_bExtraVet, 1);
    }
}

// A highest number is good when it fits its own range. With 10 standard symbols 11 is one too
// many, and so is 20005 with 4 extended ones. Extended numbers are shown counted on from the
// standard ones: 20004 becomes 10 + 4 = 14 and 20005 becomes 15.
TEST(BlissInfoDialog, JudgesTheHighestNumberAgainstBothRanges)
{
    EnsureUiApplication();
    struct Case {
        int highest;
        int shownHighest;
        const char* state;
    };
    // 10 standard and 4 extended symbols.
    const Case cases[] = {{10, 10, "Goed"}, {11, 11, "Niet goed"}, {20004, 14, "Goed"}, {20005, 15, "Niet goed"}};
    for (const Case& c : cases) {
        // The state is filled by hand, so the dialog is tested without a library.
        CBlissInfoDlg::State s;
        s.standardCount = 10;
        s.extendedCount = 4;
        s.highestNumber = c.highest;
        s.version = "0.0.0.0";
        s.date = "01/02/2026  10:00:00";
        s.position = "top";
        DialogRunner runner;
        runner.OnDialog(IDD_BLISS_INFO, [&](CDialog& d) {
            EXPECT_EQ(d.GetDlgItemText(IDC_INFO_STAAT), c.state) << c.highest;
            EXPECT_EQ(d.GetDlgItemText(IDC_INFO_HOOGSTE), CString::Format("%d", c.shownHighest));
            // The total is 10 + 4, whatever the highest number is.
            EXPECT_EQ(d.GetDlgItemText(IDC_INFO_TOTAAL), "14");
            // Without a version record the file's date stands for it.
            EXPECT_EQ(d.GetDlgItemText(IDC_INFO_VERSIE), "01/02/2026  10:00:00");
            // The stored word "top" is shown in Dutch.
            EXPECT_EQ(d.GetDlgItemText(IDC_INFO_POSITIE), "Boven");
            std::filesystem::create_directories(VESK_ARTEFACT_DIR);
            d.UpdateWindow();
            EXPECT_TRUE(d.SaveWindowImage(VESK_ARTEFACT_DIR "/bliss-info-dialog.png"));
            UserClicks(d, IDOK);
        });
        CBlissInfoDlg dlg(s);
        EXPECT_EQ(dlg.DoModal(), IDOK);
    }
}
