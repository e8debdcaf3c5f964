// The sheet checks: each check against the exact report it writes, and what
// the user is shown and asked for every combination of findings and callers.
#include <memory>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "editor/document/CDrawFiguur.h"
#include "editor/document/CDrawRect.h"
#include "editor/document/CDrawText.h"
#include "editor/document/CVeskDoc.h"
#include "editor/document/SheetApp.h"
#include "editor/views/CStatusBladenDlg.h"
#include "editor/views/ViewStrings.h"
#include "platform/base/MessageBox.h"
#include "platform/ui/DocTemplate.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/View.h"

using vesk::CString;
using Rect = CDrawObj::Rect;

namespace {

// Drawn objects known only by their stored class names.
class NamedObject : public CDrawObj {
public:
    // Only the pointer to the class record is kept; the records used here are static and outlive
    // every object.
    explicit NamedObject(const vesk::CRuntimeClass* cls) : CDrawObj(Rect{-10, 10, 10, -10}), cls_(cls) {}
    // Answers the record given at construction, so the checks take the object for a Bliss, Glarvin
    // or OLE object without its real class being used.
    const vesk::CRuntimeClass* GetRuntimeClass() const override { return cls_; }
    static const vesk::CRuntimeClass kBliss, kGlarvin, kGlarvinZav, kOle;

private:
    const vesk::CRuntimeClass* cls_;
};
const vesk::CRuntimeClass NamedObject::kBliss = {"CDrawBliss", 0, nullptr, RUNTIME_CLASS(CDrawObj)};
const vesk::CRuntimeClass NamedObject::kGlarvin = {"CDrawGlarvin", 0, nullptr, RUNTIME_CLASS(CDrawObj)};
const vesk::CRuntimeClass NamedObject::kGlarvinZav = {"CDrawGlarvinZav", 0, nullptr, RUNTIME_CLASS(CDrawObj)};
const vesk::CRuntimeClass NamedObject::kOle = {"CDrawOleObj", 0, nullptr, RUNTIME_CLASS(CDrawObj)};

// Builds a set of sheets in memory. `docs` owns them, sheet() adds one and keeps the app's sheet
// count in step, and dlg() makes a dialog over the sheets present at that moment. Tests that
// change the count or file version must do so after their last call to sheet(), at least for the
// count, which it overwrites.
class SheetChecks : public ::testing::Test {
protected:
    // The expected reports contain the real texts, so these must be in the string table before a
    // check runs.
    void SetUp() override { RegisterViewStrings(); }

    // A sheet of the open set with a link to sheet 1, so that check 4 only
    // reports what a test adds.
    CVeskDoc& sheet(int columns = 8, int rows = 8)
    {
        auto d = std::make_unique<CVeskDoc>();
        d->m_blad.columns = columns;
        d->m_blad.rows = rows;
        // Taken before the push, so the stored number counts from 0 while the reports count from
        // 1: the first sheet has 0 and is named "Blad: 1".
        d->m_blad.sheetNumber = static_cast<int>(docs.size());
        docs.push_back(std::move(d));
        app->m_nAantalBladen = static_cast<int>(docs.size());
        setType(*docs.back(), 0, CellType::GoBack, 0);
        // The reference survives later calls to sheet(), because a growing vector moves the
        // pointers and not the documents. It ends with docs.clear().
        return *docs.back();
    }
    static void setType(CVeskDoc& d, int cell, CellType type, int value)
    {
        d.m_vak[cell].m_nType = ToRaw(type);
        d.m_vak[cell].m_nValue = value;
    }
    static void addText(CVeskDoc& d, int cell, const char* text, int precision)
    {
        auto* t = new CDrawText(Rect{-100, 100, 100, -100});
        t->m_text = text;
        t->m_logfont.lfOutPrecision = static_cast<std::uint8_t>(precision);
        // Added at the tail, so the objects of a cell keep the order of the calls; the font test
        // depends on which text comes last.
        d.m_objects[cell].AddTail(t);
    }
    CStatusBladenDlg dlg()
    {
        CStatusBladenDlg::SheetList list;
        for (auto& d : docs)
            list.push_back(d.get());
        return CStatusBladenDlg(list);
    }

    // Declared before `docs`, so the app is destroyed after the documents.
    ScopedSheetApp app;
    std::vector<std::unique_ptr<CVeskDoc>> docs;
    vesk::ScriptedMessageBoxes boxes;
};

TEST_F(SheetChecks, CellPositionAndSheetNumbers)
{
    // A cell number counts along rows of 16 and the position counts from 1: 37 % 16 + 1 = 6 is the
    // column, 37 / 16 + 1 = 3 the row.
    EXPECT_EQ(CStatusBladenDlg::VakPositie(37), "6,3");
    EXPECT_EQ(CStatusBladenDlg::VakPositie(0), "1,1");
    EXPECT_EQ(CStatusBladenDlg::VakPositie(255), "16,16");
    // number, file version, text: the old naming reads back as the same
    // number where it can name the sheet, and numbers it cannot name are
    // written as they are.
    const struct {
        int number, version;
        const char* text;
    } cases[] = {
        {1, 7, "1"}, {120, 7, "120"}, {1, 3, "1"}, {9, 3, "9"}, {10, 3, "10"}, {19, 3, "19"},
        {20, 3, "20"}, {29, 3, "29"}, {30, 3, "30"}, {0, 3, "0"}, {-4, 3, "-4"}, {120, 1, "120"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CStatusBladenDlg::SheetNumberText(c.number, c.version), c.text) << c.number << " v" << c.version;
}

TEST_F(SheetChecks, LayoutWarnsForNineElevenAndAboveTwelveColumns)
{
    // The sheets have 8 rows each, yet the report says "9x9": it prints the column count twice.
    // The "x" passed in shows that the check adds to the text it is given.
    for (int columns : {1, 8, 9, 10, 11, 12, 13, 16})
        sheet(columns);
    EXPECT_EQ(dlg().CheckBladIndeling("x"),
              "x"
              "Blad: 3, dit blad heeft een verkeerde bladindeling: 9x9.\n"
              "Blad: 5, dit blad heeft een verkeerde bladindeling: 11x11.\n"
              "Blad: 7, dit blad heeft een verkeerde bladindeling: 13x13.\n"
              "Blad: 8, dit blad heeft een verkeerde bladindeling: 16x16.\n"
              "Corrigeer de vakindeling voor het verzenden van de bladen!\n");
    // Emptying the list restarts the numbering. Ten and twelve columns are accepted, so the text
    // comes back unchanged.
    docs.clear();
    sheet(10);
    sheet(12);
    EXPECT_EQ(dlg().CheckBladIndeling(""), "");
}

TEST_F(SheetChecks, FontWarningNamesTheLastStringFontTextOfEachSheet)
{
    CVeskDoc& a = sheet();
    // Precision 1 is the setting that is reported, 0 passes. Of the two wrong texts only the
    // later, "tweede", is named, and the good text after it in the same cell does not take its
    // place. Cell 40 is position 9,3.
    addText(a, 3, "eerste", 1);
    addText(a, 40, "tweede", 1);
    addText(a, 40, "goed", 0);
    addText(sheet(), 5, "goed", 0);
    CVeskDoc& c = sheet();
    auto* bliss = new NamedObject(&NamedObject::kBliss);
    // Recognised by its class name alone; cell 17 is position 2,2.
    bliss->m_text = "bliss";
    bliss->m_logfont.lfOutPrecision = 1;
    c.m_objects[17].AddTail(bliss);
    // A shape with the same font is no text.
    auto* rect = new CDrawRect(Rect{-1, 1, 1, -1});
    rect->m_logfont.lfOutPrecision = 1;
    c.m_objects[18].AddTail(rect);
    EXPECT_EQ(dlg().CheckTTFont(""),
              "Blad: 1 Voor een vak met tekst of Bliss met tekst, is  geen TT font gebruikt (geeft slecht leesbare "
              "tekst). Tekst met verkeerde font: tweede in vak (horzontaal,vertikaal): 9,3\n"
              "Blad: 3 Voor een vak met tekst of Bliss met tekst, is  geen TT font gebruikt (geeft slecht leesbare "
              "tekst). Tekst met verkeerde font: bliss in vak (horzontaal,vertikaal): 2,2\n"
              "\n");
}

TEST_F(SheetChecks, TextCellsNeedATextDisplay)
{
    // One line per sheet, naming the last cell that needs a display: cell 20, which is 5,2. Cell
    // 30 comes later but only prints, so it neither counts nor replaces it.
    CVeskDoc& a = sheet();
    setType(a, 2, CellType::Character, 'a');
    setType(a, 20, CellType::TextFunction, 3);
    setType(a, 30, CellType::TextFunction, 14);  // printing needs no display
    CVeskDoc& b = sheet();
    setType(b, 4, CellType::Character, 'b');
    // A sheet with a display type set is left out of the report, although it has a text cell.
    b.m_blad.displayType = 2;
    CVeskDoc& c = sheet();
    setType(c, 30, CellType::TextFunction, 14);
    EXPECT_EQ(dlg().CheckTekstDisplay(""),
              "Blad: 1 Dit blad mist een tekst display, (tekst of tekst functies vakken gevonden),  in vak "
              "(horzontaal,vertikaal): 5,2\n"
              "\n");
}

TEST_F(SheetChecks, SheetLinks)
{
    // Four columns and four rows, the last of which is the display row. The cells below each try
    // one kind of link; the link that sheet() put in cell 0 is valid and visible.
    CVeskDoc& a = sheet(4, 4);
    a.m_blad.displayRows = 1;
    setType(a, 1, CellType::SheetReference, 3);    // fine
    setType(a, 2, CellType::SheetReference, 4);    // no sheet 4
    setType(a, 3, CellType::SheetReference, 0);    // target 0 never fails
    setType(a, 5 + 16, CellType::SheetReference, 2);  // column 5 of 4: not visible
    setType(a, 3 * 16, CellType::SheetReference, 2);  // a display row counts as visible
    setType(a, 4 * 16, CellType::GoBack, 0);          // row 4 of 4: not visible
    CVeskDoc& b = sheet();
    b.m_vak[0].Clear();  // the second sheet without a link
    CVeskDoc& c = sheet();
    (void)c;
    CVeskDoc& beyond = sheet();
    beyond.m_vak[0].Clear();
    // Lowers the count that sheet() had set to 4. That makes the link to sheet 4 a link to
    // nothing, and keeps the fourth sheet, which has no link, out of the report.
    app->m_nAantalBladen = 3;  // the fourth is not part of the set
    EXPECT_EQ(dlg().CheckVerwijzingen(""),
              "Op Blad: 1 in vak (horzontaal,vertikaal): 3,1 vaknummer: 2\n"
              "staat een verwijzing naar een niet bestaand blad,\nde verwijzing is naar blad:  4\n"
              "Op Blad: 1 in vak (horzontaal,vertikaal): 6,2 vaknummer: 21\n"
              "staat een verwijzing die niet zichtbaar is,\nde verwijzing is naar blad:  2\n"
              "Op Blad: 1 in vak (horzontaal,vertikaal): 1,5 vaknummer: 64\n"
              "staat een verwijzing die niet zichtbaar is,\nde verwijzing is naar blad:  0\n"
              "Op Blad: 2\nstaat geen verwijzing naar een ander blad! \n"
              "\n");
    // The first sheet needs no link.
    a.m_vak[0].Clear();
    // With these and cell 0 cleared the first sheet has no link at all, and the report still stays
    // empty. The second sheet gets its link back below, so it is no longer named.
    for (int cell : {1, 2, 3, 21, 48, 64})
        a.m_vak[cell].Clear();
    b.m_vak[0].m_nType = ToRaw(CellType::GoBack);
    EXPECT_EQ(dlg().CheckVerwijzingen(""), "");
}

TEST_F(SheetChecks, OldSetsNameSheetsAndTargetsTheOldWay)
{
    // Twelve sheets bring the numbers above 9 into the report. With file version 3 both the sheet
    // 12 and the target 40 must still come out as plain numbers.
    for (int i = 0; i < 12; ++i)
        sheet();
    app->m_nFileVersion = 3;
    setType(*docs[11], 1, CellType::SheetReference, 40);
    EXPECT_EQ(dlg().CheckVerwijzingen(""),
              "Op Blad: 12 in vak (horzontaal,vertikaal): 2,1 vaknummer: 1\n"
              "staat een verwijzing naar een niet bestaand blad,\nde verwijzing is naar blad:  40\n\n");
}

TEST_F(SheetChecks, DataOutsideTheLayout)
{
    CVeskDoc& a = sheet(6, 5);
    a.m_blad.displayRows = 1;  // cell rows 0..3, display row 4
    a.m_vak[0].Clear();
    // Columns 0 to 5 are visible, so this cell and the next are outside. Neither appears in the
    // report: a text object or a CDrawGlarvinZav alone does not count as data.
    addText(a, 7, "alleen tekst", 0);
    a.m_objects[8].AddTail(new NamedObject(&NamedObject::kGlarvinZav));
    // From here on the objects outside the layout are reported: a figure, a Glarvin, an OLE object
    // and a Bliss, in cells 9, 26, 47 and 60.
    a.m_objects[9].AddTail(new CDrawFiguur(Rect{-1, 1, 1, -1}));
    a.m_objects[16 + 10].AddTail(new NamedObject(&NamedObject::kGlarvin));
    a.m_objects[2 * 16 + 15].AddTail(new NamedObject(&NamedObject::kOle));
    a.m_objects[3 * 16 + 12].AddTail(new NamedObject(&NamedObject::kBliss));
    // Row 4 is the display row. This check treats it as outside, unlike the link check, where a
    // link in a display row is accepted.
    setType(a, 4 * 16 + 1, CellType::SheetReference, 1);  // a display row is not visible
    setType(a, 15 * 16 + 15, CellType::Speak, 0);
    setType(a, 2, CellType::Speak, 0);  // inside: fine
    EXPECT_EQ(dlg().CheckOnzichtbaarVak(""),
              "Op Blad: 1 in vak (horzontaal,vertikaal): 10,1 vaknummer: 9 staan gegevens en is niet zichtbaar!\n"
              "Op Blad: 1 in vak (horzontaal,vertikaal): 11,2 vaknummer: 26 staan gegevens en is niet zichtbaar!\n"
              "Op Blad: 1 in vak (horzontaal,vertikaal): 16,3 vaknummer: 47 staan gegevens en is niet zichtbaar!\n"
              "Op Blad: 1 in vak (horzontaal,vertikaal): 13,4 vaknummer: 60 staan gegevens en is niet zichtbaar!\n"
              "Op Blad: 1 in vak (horzontaal,vertikaal): 2,5 vaknummer: 65 staan gegevens en is niet zichtbaar!\n"
              "Op Blad: 1 in vak (horzontaal,vertikaal): 16,16 vaknummer: 255 staan gegevens en is niet "
              "zichtbaar!\n"
              "\n");
}

TEST_F(SheetChecks, BrokenCountsNeverReachOutsideTheCells)
{
    CVeskDoc& a = sheet();
    a.m_vak[0].Clear();
    // The grid is 16 by 16, so 40 columns is too many; the negative row count and the 9 display
    // rows leave no visible row. The check must still walk cells 0 to 255 and report both ends.
    a.m_blad.columns = 40;
    a.m_blad.rows = -3;
    a.m_blad.displayRows = 9;
    setType(a, 255, CellType::Speak, 0);
    setType(a, 0, CellType::Speak, 0);
    const CString report = dlg().CheckOnzichtbaarVak("");
    EXPECT_NE(report.Find("vaknummer: 255 "), -1);
    EXPECT_NE(report.Find("vaknummer: 0 "), -1) << "with no visible rows every cell is outside";
}

TEST_F(SheetChecks, WordFormCellsNeedWordForms)
{
    // Both sheets have such a cell, but the message appears once, because it concerns a setting of
    // the program and not one sheet.
    setType(sheet(), 9, CellType::WordFormText, 0);
    setType(sheet(), 10, CellType::WordFormFunction, 0);
    EXPECT_EQ(dlg().CheckWoordVervoeging("x"),
              "xEr zijn vakken die een woordvervoeg functie hebben.\nZet woordvervoegen gebruiken aan!\n\n");
    // With word forms in use the same cells are fine, and the text passed in returns unchanged.
    app->m_bWordFormsInUse = true;
    EXPECT_EQ(dlg().CheckWoordVervoeging("x"), "x");
}

TEST_F(SheetChecks, WarningsStandAboveErrorsInOneReport)
{
    // Nine columns give a layout warning, and the character cell without a display gives an error,
    // so both headings must appear in one box.
    sheet(9);
    setType(*docs[0], 3, CellType::Character, 'q');
    // Kept in a variable because the report is read from m_strStatus after the check; it must
    // equal what the user saw.
    CStatusBladenDlg d = dlg();
    EXPECT_FALSE(d.CheckBladen(false, false));
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.lastText(),
              "Waarschuwing: \n-----------------------\n\n"
              "Blad: 1, dit blad heeft een verkeerde bladindeling: 9x9.\n"
              "Corrigeer de vakindeling voor het verzenden van de bladen!\n"
              "\nFout:\n--------\n\n"
              "Blad: 1 Dit blad mist een tekst display, (tekst of tekst functies vakken gevonden),  in vak "
              "(horzontaal,vertikaal): 4,1\n\n"
              "\n\nErnstige fouten in blad(en) gevonden.");
    EXPECT_EQ(d.m_strStatus, boxes.lastText());
}

// Every caller's flags against clean sheets, warnings only and errors, with
// the answer the user gives where a question is asked.
TEST_F(SheetChecks, Outcomes)
{
    // Warnings alone never make the check fail. Errors fail it unless the caller lets the user
    // decide and the answer is Yes. The box for clean sheets appears only when allClear is set.
    enum Findings { None, Warnings, Errors };
    const struct {
        bool ask, allClear;
        Findings findings;
        int answer;  // 0: no question expected
        unsigned boxType;  // ~0u: no box
        bool result;
        const char* ending;
    } cases[] = {
        {true, false, None, 0, ~0u, true, ""},
        {false, true, None, 0, vesk::MB_OK, true, "De bladen bevatten geen fouten."},
        {false, false, None, 0, ~0u, true, ""},
        {true, false, Warnings, 0, vesk::MB_OK, true, "van de bladen!\n"},
        {false, true, Warnings, 0, vesk::MB_OK, true, "van de bladen!\n"},
        {false, false, Warnings, 0, vesk::MB_OK, true, "van de bladen!\n"},
        {true, false, Errors, vesk::IDYES, vesk::MB_YESNO, true, "of Nee om te stoppen."},
        {true, false, Errors, vesk::IDNO, vesk::MB_YESNO, false, "of Nee om te stoppen."},
        {false, true, Errors, 0, vesk::MB_OK, false, "fouten in blad(en) gevonden."},
        {false, false, Errors, 0, vesk::MB_OK, false, "fouten in blad(en) gevonden."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "ask " << c.ask << " allClear " << c.allClear << " findings "
                                        << c.findings << " answer " << c.answer);
        docs.clear();
        // Eleven columns is a layout warning and nothing more; eight columns is clean.
        CVeskDoc& d = sheet(c.findings == Warnings ? 11 : 8);
        // Cell 100 + 128 = 228 lies in column 4, row 14, counted from 0, so it is below the 8 rows
        // and gives an error.
        if (c.findings == Errors)
            setType(d, 100 + 16 * 8, CellType::Speak, 0);
        // A new script for each case, so its count starts at 0 and answers cannot carry over from
        // the case before.
        vesk::ScriptedMessageBoxes script;
        if (c.answer)
            script.Answer(c.answer);
        EXPECT_EQ(dlg().CheckBladen(c.ask, c.allClear), c.result);
        // Leaves before shown()[0] is read, as there is no box to look at.
        if (c.boxType == ~0u) {
            EXPECT_EQ(script.count(), 0u);
            continue;
        }
        ASSERT_EQ(script.count(), 1u);
        EXPECT_EQ(script.shown()[0].type, c.boxType);
        // The ending tells the outcomes apart; the full layout of the report is tested above.
        EXPECT_TRUE(std::string_view(script.lastText().c_str()).ends_with(c.ending)) << script.lastText().c_str();
        // Fails if an answer was prepared but the question was never asked.
        EXPECT_EQ(script.unusedAnswers(), 0u);
        EXPECT_EQ(script.impossibleAnswers(), 0);
    }
}

TEST_F(SheetChecks, SheetsComeFromTheInstalledSource)
{
    setType(sheet(), 5, CellType::WordFormText, 0);
    ScopedSheetSource source([this] { return CStatusBladenDlg::SheetList{docs[0].get()}; });
    // Built without a list, so the dialog takes its sheets from the source installed above.
    CStatusBladenDlg d;
    EXPECT_FALSE(d.CheckBladen(false, false));
    EXPECT_NE(d.m_strStatus.Find("woordvervoeg"), -1);
    // No open sheet: nothing to find.
    ScopedSheetSource none([] { return CStatusBladenDlg::SheetList{}; });
    CStatusBladenDlg empty;
    // Passing true for the question is harmless here: without findings none is asked, so no answer
    // needs preparing.
    EXPECT_TRUE(empty.CheckBladen(true, false));
}

TEST_F(SheetChecks, SheetsOfATemplateInItsOrder)
{
    // The three factories only complete the constructor's arguments; the documents below are added
    // by hand.
    vesk::CDocTemplate tmpl(
        1, [] { return static_cast<vesk::CDocument*>(new CVeskDoc); }, [] { return new vesk::CFrameWnd; },
        [] { return new vesk::CView; });
    CVeskDoc& a = sheet();
    CVeskDoc& b = sheet();
    // Not a sheet, so it must be left out of the list without disturbing the order of the others.
    vesk::CDocument other;
    tmpl.AddDocument(&b);
    tmpl.AddDocument(&other);
    tmpl.AddDocument(&a);
    // The order is that of adding, b before a, and not that of the sheet numbers, where a comes
    // first.
    EXPECT_EQ(CStatusBladenDlg::SheetsOf(tmpl), (CStatusBladenDlg::SheetList{&b, &a}));
    // The documents belong to `docs` and to this function, not to the template, so they are taken
    // out before any of them is destroyed.
    tmpl.RemoveDocument(&b);
    tmpl.RemoveDocument(&other);
    tmpl.RemoveDocument(&a);
}

}  // namespace
