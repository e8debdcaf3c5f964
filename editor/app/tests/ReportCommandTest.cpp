// "Rapport bladen..." in the running editor on a copy of the sample set:
// through the menu's command routing to the report dialog, its "Opslaan"
// (one text file per sheet, checked against the golden text below) and its
// "Afdrukken..." (a PDF file).
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "editor/app/tests/SampleSetApp.h"
#include "editor/shell/EditorIds.h"
#include "editor/views/CRapportBladenDlg.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/DialogRunner.h"
#include "platform/ui/View.h"
#include "testing/SheetSetCopy.h"

using namespace vesk;

namespace {

// The report of the sample set, "<SET>" standing for the set's path.
const char* const kGolden[3] = {
    "\t\tHollarin B.V. Marsk - Rapport Bladen\n"
    "\n"
    "\n"
    "Path Bestand:  <SET>\n"
    "\n"
    "\n"
    "BladNummer: \t1\n"
    "\n"
    "Kolommen:\t4\n"
    "Rijen:\t5\n"
    "Displayrijen:\t1\n"
    "Display:\ttekst display\n"
    "Display boven:\tNee\n"
    "Bladkleur:\t00FFFFFF\n"
    "Rasterkleur:\t00000000\n"
    "Displaykleur:\t00FFFFFF\n"
    "Wijzigingen:\t1\n"
    "\n"
    "Vak 0\tSymbool vak\n"
    "\tObjecten:\t1\n"
    "\tTekst:\tHallo\n"
    "\tEigen kleur:\tJa\t00C0FFFF\n"
    "Vak 1\tSymbool vak\n"
    "\tObjecten:\t1\n"
    "\tEigen kleur:\tNee\n"
    "Vak 2\tSymbool vak\n"
    "\tObjecten:\t1\n"
    "\tEigen kleur:\tNee\n"
    "Vak 3\tSymbool vak\n"
    "\tObjecten:\t1\n"
    "\tEigen kleur:\tNee\n"
    "Vak 16\tSpreek\n"
    "\tObjecten:\t1\n"
    "\tWaarde:\t32\n"
    "\tTekst:\tIk wil iets zeggen\n"
    "\tEigen kleur:\tJa\t00C0FFC0\n"
    "Vak 17\tVolume hoger\n"
    "\tObjecten:\t1\n"
    "\tWaarde:\t32\n"
    "\tEigen kleur:\tJa\t00A0E0FF\n"
    "Vak 18\tVolume lager\n"
    "\tObjecten:\t1\n"
    "\tWaarde:\t32\n"
    "\tEigen kleur:\tJa\t00A0E0FF\n"
    "Vak 19\tBladverwijzer\n"
    "\tObjecten:\t1\n"
    "\tWaarde:\t2\n"
    "\tEigen kleur:\tJa\t00C0C0C0\n"
    "Vak 32\tLetter/cijfer/teken\n"
    "\tObjecten:\t1\n"
    "\tWaarde:\t65\n"
    "\tEigen kleur:\tJa\t00FFF0E0\n"
    "Vak 33\tCorrectie\n"
    "\tObjecten:\t1\n"
    "\tWaarde:\t32\n"
    "\tEigen kleur:\tJa\t00C8C8FF\n"
    "Vak 34\tBladverwijzer\n"
    "\tObjecten:\t1\n"
    "\tWaarde:\t3\n"
    "\tEigen kleur:\tJa\t00C0C0C0\n"
    "Vak 35\tOmgeving bibliotheek\n"
    "\tObjecten:\t1\n"
    "\tWaarde:\t0\n"
    "\tEigen kleur:\tJa\t00FFDCFF\n"
    "Vak 48\tSymbool vak\n"
    "\tObjecten:\t1\n"
    "\tEigen kleur:\tNee\n"
    "Vak 49\tSymbool vak\n"
    "\tObjecten:\t1\n"
    "\tEigen kleur:\tNee\n"
    "Vak 50\tSymbool vak\n"
    "\tObjecten:\t1\n"
    "\tEigen kleur:\tNee\n"
    "Vak 51\tSymbool vak\n"
    "\tObjecten:\t1\n"
    "\tEigen kleur:\tNee\n"
    "\n"
    "Vakken met inhoud:\t16\n",
    "\t\tHollarin B.V. Marsk - Rapport Bladen\n"
    "\n"
    "\n"
    "Path Bestand:  <SET>\n"
    "\n"
    "\n"
    "BladNummer: \t2\n"
    "\n"
    "Kolommen:\t3\n"
    "Rijen:\t2\n"
    "Displayrijen:\t0\n"
    "Display:\tgeen\n"
    "Display boven:\tNee\n"
    "Bladkleur:\t00FFF8F0\n"
    "Rasterkleur:\t00000000\n"
    "Displaykleur:\t00FFFFFF\n"
    "Wijzigingen:\t1\n"
    "\n"
    "Vak 0\tBladverwijzer\n"
    "\tObjecten:\t1\n"
    "\tWaarde:\t1\n"
    "\tEigen kleur:\tJa\t00C0C0C0\n"
    "Vak 1\tSymbool vak\n"
    "\tObjecten:\t1\n"
    "\tEigen kleur:\tNee\n"
    "Vak 2\tSymbool vak\n"
    "\tObjecten:\t1\n"
    "\tEigen kleur:\tNee\n"
    "Vak 16\tSymbool vak\n"
    "\tObjecten:\t1\n"
    "\tTekst:\tIk wil eten\n"
    "\tEigen kleur:\tJa\t00C0FFFF\n"
    "Vak 17\tSymbool vak\n"
    "\tObjecten:\t1\n"
    "\tTekst:\tIk wil drinken\n"
    "\tEigen kleur:\tJa\t00C0FFFF\n"
    "Vak 18\tSpreek\n"
    "\tObjecten:\t1\n"
    "\tWaarde:\t32\n"
    "\tEigen kleur:\tJa\t00C0FFC0\n"
    "\n"
    "Vakken met inhoud:\t6\n",
    "\t\tHollarin B.V. Marsk - Rapport Bladen\n"
    "\n"
    "\n"
    "Path Bestand:  <SET>\n"
    "\n"
    "\n"
    "BladNummer: \t3\n"
    "\n"
    "Kolommen:\t5\n"
    "Rijen:\t3\n"
    "Displayrijen:\t1\n"
    "Display:\ttekst display\n"
    "Display boven:\tJa\n"
    "Bladkleur:\t00FFFFFF\n"
    "Rasterkleur:\t00000000\n"
    "Displaykleur:\t00FFFFFF\n"
    "Wijzigingen:\t1\n"
    "\n"
    "Vak 0\tBladverwijzer\n"
    "\tObjecten:\t1\n"
    "\tWaarde:\t1\n"
    "\tEigen kleur:\tJa\t00C0C0C0\n"
    "Vak 1\tLetter/cijfer/teken\n"
    "\tObjecten:\t1\n"
    "\tWaarde:\t233\n"
    "\tEigen kleur:\tJa\t00FFF0E0\n"
    "Vak 2\tLetter/cijfer/teken\n"
    "\tObjecten:\t1\n"
    "\tWaarde:\t235\n"
    "\tEigen kleur:\tJa\t00FFF0E0\n"
    "Vak 3\tLetter/cijfer/teken\n"
    "\tObjecten:\t1\n"
    "\tWaarde:\t252\n"
    "\tEigen kleur:\tJa\t00FFF0E0\n"
    "Vak 4\tLetter/cijfer/teken\n"
    "\tObjecten:\t1\n"
    "\tWaarde:\t231\n"
    "\tEigen kleur:\tJa\t00FFF0E0\n"
    "Vak 16\tSpreek\n"
    "\tObjecten:\t1\n"
    "\tWaarde:\t32\n"
    "\tEigen kleur:\tJa\t00C0FFC0\n"
    "Vak 17\tCorrectie\n"
    "\tObjecten:\t1\n"
    "\tWaarde:\t32\n"
    "\tEigen kleur:\tJa\t00C8C8FF\n"
    "Vak 18\tSymbool vak\n"
    "\tObjecten:\t1\n"
    "\tEigen kleur:\tJa\t004FA7FF\n"
    "Vak 19\tSymbool vak\n"
    "\tObjecten:\t1\n"
    "\tEigen kleur:\tJa\t00FFBF39\n"
    "Vak 20\tSymbool vak\n"
    "\tObjecten:\t1\n"
    "\tEigen kleur:\tJa\t0000F279\n"
    "\n"
    "Vakken met inhoud:\t10\n",
};

// Reads in binary so that CR LF stays as saved, which the comparison with the dialog's text relies
// on. A file that cannot be opened gives an empty string.
std::string ReadText(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// CR LF as LF, and the set's path as "<SET>", for comparing with the golden text.
std::string Normalised(std::string text, const std::string& set)
{
    // Each pass searches from the start again and makes the text one character shorter, so the
    // loop ends when no CR LF is left.
    for (std::size_t at; (at = text.find("\r\n")) != std::string::npos;)
        text.replace(at, 2, "\n");
    // The set's path must not be empty: an empty string is found at position 0 every time, and the
    // loop would never end. It must not occur within "<SET>" either.
    for (std::size_t at; (at = text.find(set)) != std::string::npos;)
        text.replace(at, set.size(), "<SET>");
    return text;
}

// The editor on a copy of the sample set: saving the report writes beside it.
class ReportCommandTest : public SampleSetApp {
protected:
    ReportCommandTest() : SampleSetApp("vesk-report-command") {}
    void SetUp() override
    {
        SampleSetApp::SetUp();
        // The copy has to be in place before Start opens it. The report files then land in the
        // test folder and the sample set itself stays as it was.
        vesk::test::CopySheetSet(VESK_SAMPLE_SET, folder / "voorbeeld");
        ASSERT_NO_FATAL_FAILURE(Start((folder / "voorbeeld").string(), Window::AsOpened, Idle::OnePass));
        // The golden texts and the loop over the saved files both count on exactly three sheets.
        ASSERT_EQ(app.Sheet().m_nAantalBladen, 3);
    }

    DialogRunner runner;
};

TEST_F(ReportCommandTest, RapportBladenShowsSavesAndPrintsTheReportOfEverySheet)
{
    const std::string set = (folder / "voorbeeld").string();
    const std::filesystem::path pdf = folder / "rapport.pdf";
    // Declared outside the script because the dialog is gone by the time its text is compared.
    CString shown;
    // Both scripts are registered before the command is run, because the dialogs open and close
    // while ExecuteCommand is still busy. The click on "Afdrukken..." opens the print dialog from
    // within this script, so the second script runs inside the first.
    runner.OnDialog(CRapportBladenDlg::IDD, [&](CDialog& d) {
        shown = d.GetDlgItemText(CRapportBladenDlg::IDC_RAPPORT);
        UserClicks(d, CRapportBladenDlg::IDC_OPSLAAN);
        UserClicks(d, CRapportBladenDlg::IDC_AFDRUKKEN);
        // OK comes last: it closes the dialog, and the two other buttons can only be clicked while
        // it is open.
        UserClicks(d, IDOK);
    });
    runner.OnPrintDialog([&](CPrintInfo& info) {
        EXPECT_EQ(info.m_strOutputPath, CString(set) + " rapport.pdf") << "proposed beside the set";
        // The proposal is checked first and then replaced, so the PDF goes to a known path for the
        // page count below.
        info.m_strOutputPath = CString::FromUtf8(pdf.string());
        return IDOK;
    });
    ASSERT_TRUE(app.MainFrame()->ExecuteCommand(editor_ids::ID_RAPPORT_BLADEN));
    EXPECT_TRUE(runner.problems().empty());
    // Shows that both the report dialog and the print dialog really opened.
    EXPECT_EQ(runner.unusedScripts(), 0u);

    std::string all;
    for (int n = 1; n <= 3; ++n) {
        // The sheet number follows the set's name after a space: "voorbeeld 1.txt" to "voorbeeld
        // 3.txt".
        const std::filesystem::path file = set + " " + std::to_string(n) + ".txt";
        ASSERT_TRUE(std::filesystem::exists(file)) << file;
        const std::string text = ReadText(file);
        // The text is collected as it was saved, before normalising, so the dialog has to match it
        // down to the line ends and the full path.
        all += text;
        // Sheet 1 is kGolden[0]. Cells in the golden text are numbered by 16 per row whatever the
        // number of columns: sheet 2, with 3 columns and 2 rows, has cells 0 to 2 and 16 to 18,
        // six in all. Display rows hold no cells, so sheet 1 has (5 - 1) * 4 = 16. Colours are
        // written blue, green, red: 00C0FFFF is the pale yellow with red 255, green 255 and blue
        // 192.
        EXPECT_EQ(Normalised(text, set), kGolden[n - 1]) << "sheet " << n;
    }
    EXPECT_EQ(shown.str(), all) << "the dialog shows what is saved";
    // One box for the whole save, not one for each file, and printing adds none.
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_NE(boxes.shown()[0].text.Find(" 3.txt"), -1) << "the message names the files";
    ASSERT_TRUE(std::filesystem::exists(pdf));
    std::array<char, 128> buf{};
    // The single quotes keep a path with spaces together in the shell; a path that holds a single
    // quote itself would break the command. Only the line with the page count comes through grep.
    FILE* p = popen(("pdfinfo '" + pdf.string() + "' | grep Pages").c_str(), "r");
    ASSERT_NE(p, nullptr);
    // With no output fgets returns null and pages stays empty. The search for ':' then gives npos,
    // npos + 1 wraps to 0, and atoi of the empty text is 0, so the check on the count fails
    // cleanly.
    std::string pages = fgets(buf.data(), buf.size(), p) ? buf.data() : "";
    pclose(p);
    // Every sheet starts a page of its own; a long report runs on.
    const int count = std::atoi(pages.c_str() + pages.find(':') + 1);
    // A lower bound, because the number of pages a long report needs depends on how its lines are
    // laid out.
    EXPECT_GE(count, 3) << pages;
}

TEST_F(ReportCommandTest, IsOffWithoutSheets)
{
    app.CloseAllDocuments(TRUE);
    // Closing the documents is followed by setting the sheet count to zero by hand, so that
    // neither an open sheet nor the count can keep the command on.
    app.Sheet().m_nAantalBladen = 0;
    // A command that is switched off is not carried out and returns false. No dialog script is
    // registered here, as no dialog should open.
    EXPECT_FALSE(app.MainFrame()->ExecuteCommand(editor_ids::ID_RAPPORT_BLADEN));
}

}  // namespace
