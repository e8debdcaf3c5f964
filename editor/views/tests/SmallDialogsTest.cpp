/*
 * Drives the small modal dialogs as a user would and checks what they hand back. A test puts the
 * caller's values in a dialog's members, gives the runner a handler for the dialog's id, and calls
 * DoModal. The handler types and clicks while the dialog is up, and the members are read again
 * once DoModal has returned. Handlers and message box answers therefore have to be in place before
 * DoModal. The colour test at the end shows no dialog and asks the controls directly.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QLineEdit>
#include <QWidget>

#include "editor/views/CAantalBladenDlg.h"
#include "editor/views/CBladenVerwisselenDlg.h"
#include "editor/views/CFiguurEigenschappenDlg.h"
#include "editor/views/CTekstDlg.h"
#include "editor/views/CVakInfoBlissDlg.h"
#include "editor/views/CVakInfoGlarvinDlg.h"
#include "editor/views/CZendSelectiefDlg.h"
#include "editor/views/ColorStatic.h"
#include "editor/views/SmallDialogTemplates.h"
#include "platform/base/MessageBox.h"
#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/RasterSurface.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DialogRunner.h"
#include "platform/ui/WinApp.h"

using namespace vesk;

namespace {

class SmallDialogsTest : public ::testing::Test {
protected:
    // Runs before each test, so both calls are repeated when several tests share a process. The
    // templates have to be registered before a test shows a dialog by its id.
    void SetUp() override
    {
        EnsureUiApplication();
        RegisterSmallDialogTemplates();
    }
    // Takes the message boxes a dialog raises. Tests queue replies with Answer and afterwards read
    // how many boxes came and what they said.
    ScriptedMessageBoxes boxes;
    DialogRunner runner;
};

TEST_F(SmallDialogsTest, NumberOfSheetsOutsideItsRangeGoesBackToTheOpeningValue)
{
    CAantalBladenDlg dlg;
    dlg.m_nAantal = 7;
    std::vector<CString> seen;
    // The field is read right after each entry, so the correction is seen before OK is clicked. 0,
    // 121 and -3 each give 7 again, while 12 stays.
    runner.OnDialog(IDD_AANTAL_BLADEN, [&](CDialog& d) {
        for (const char* typed : {"0", "121", "-3", "12"}) {
            UserTypes(d, IDC_AANTAL, typed);
            seen.push_back(d.GetDlgItemText(IDC_AANTAL));
        }
        // The step counts from what the field holds now: 12 becomes 11, not the opening 7 less
        // one.
        UserClicks(d, IDC_AANTAL_MIN);
        seen.push_back(d.GetDlgItemText(IDC_AANTAL));
        UserClicks(d, IDOK);
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(seen, (std::vector<CString>{"7", "7", "7", "12", "11"}));
    EXPECT_EQ(dlg.m_nAantal, 11);
    // A number out of range is put right silently, unlike the line width, which is refused with a
    // message.
    EXPECT_EQ(boxes.count(), 0u);
}

// The number of sheets is what the dialog is for: its field has the focus,
// the number selected, so typing replaces it.
TEST_F(SmallDialogsTest, NumberOfSheetsOpensWithItsFieldInFocus)
{
    CAantalBladenDlg dlg;
    dlg.m_nAantal = 4;
    bool focused = false;
    QString selected;
    runner.OnDialog(IDD_AANTAL_BLADEN, [&](CDialog& d) {
        auto* field = qobject_cast<QLineEdit*>(d.GetDlgItem(IDC_AANTAL)->GetWidget());
        ASSERT_NE(field, nullptr);
        // focusWidget of the window names the child that gets the focus when the window is
        // activated, so the check does not need the window to be active.
        focused = d.GetWidget()->focusWidget() == field;
        selected = field->selectedText();
        UserClicks(d, IDCANCEL);
    });
    dlg.DoModal();
    EXPECT_TRUE(focused);
    EXPECT_EQ(selected, QStringLiteral("4"));
}

// A dialog is wide enough for its title beside the icon and the close box.
TEST_F(SmallDialogsTest, TheTitlesOfTheSmallDialogsFitTheirWindows)
{
    const struct {
        UINT id;
        const char* title;
    } dialogs[] = {
        {IDD_AANTAL_BLADEN, "Aantal bladen instellen"},
        {IDD_BLADEN_VERWISSELEN, "Bladen verwisselen"},
        {IDD_FIGUUR_EIGENSCHAPPEN, "Figuur Eigenschappen"},
    };
    for (const auto& d : dialogs) {
        // The base class with just an id is enough here, because the title, width and frame are
        // looked at and no dialog data is exchanged.
        CDialog dlg(d.id);
        int width = 0;
        QString title;
        Qt::WindowFlags flags;
        runner.OnDialog(d.id, [&](CDialog& shown) {
            width = shown.GetWidget()->width();
            title = shown.GetWidget()->windowTitle();
            flags = shown.GetWidget()->windowFlags();
            UserClicks(shown, IDCANCEL);
        });
        dlg.DoModal();
        EXPECT_EQ(title, QString::fromUtf8(d.title));
        // Measured on a bold copy of the application font. A title 150 pixels wide, for example,
        // asks for a window of at least 260.
        QFont bold = QApplication::font();
        bold.setBold(true);
        // The title in a bold caption font, with room for the icon and the buttons of the frame.
        EXPECT_GE(width, QFontMetrics(bold).horizontalAdvance(title) + 110) << d.title;
        EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint) << d.title;
        EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint) << d.title;
    }
}

TEST_F(SmallDialogsTest, NumberOfSheetsStepsStopAtOneAndAtTheMaximum)
{
    CAantalBladenDlg dlg;
    dlg.m_nAantal = 119;
    runner.OnDialog(IDD_AANTAL_BLADEN, [&](CDialog& d) {
        // The first click goes from 119 to 120 and the other two leave it there.
        for (int i = 0; i < 3; ++i)
            UserClicks(d, IDC_AANTAL_PLUS);
        UserClicks(d, IDOK);
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_nAantal, 120);

    dlg.m_nAantal = 2;
    // The same dialog object is shown again, with a new handler for its id. Three steps down from
    // 2 reach 1 and stay there.
    runner.OnDialog(IDD_AANTAL_BLADEN, [&](CDialog& d) {
        for (int i = 0; i < 3; ++i)
            UserClicks(d, IDC_AANTAL_MIN);
        UserClicks(d, IDOK);
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_nAantal, 1);

    // Cancel hands back what the caller gave.
    dlg.m_nAantal = 5;
    runner.OnDialog(IDD_AANTAL_BLADEN, [&](CDialog& d) {
        // 9 lies within the range, so getting 5 back is the work of Cancel and not of the range
        // correction.
        UserTypes(d, IDC_AANTAL, "9");
        UserClicks(d, IDCANCEL);
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(dlg.m_nAantal, 5);
}

TEST_F(SmallDialogsTest, LineWidthOutsideItsRangeIsRefusedAndTheDialogStaysOpen)
{
    CFiguurEigenschappenDlg dlg;
    dlg.m_nLijnDikte = 3;
    struct Step {
        const char* typed;
        bool accepted;
    };
    // One number above the range, one below it, a word, and the upper bound itself. The accepted
    // entry has to come last, since it ends the dialog.
    const Step steps[] = {{"40000", false}, {"-1", false}, {"dik", false}, {"32767", true}};
    std::vector<bool> ended;
    runner.OnDialog(IDD_FIGUUR_EIGENSCHAPPEN, [&](CDialog& d) {
        EXPECT_EQ(d.GetDlgItemText(IDC_LIJN_DIKTE), "3");
        // Clicked once, before the refused attempts. The 1 expected at the end shows that a
        // refusal does not undo the other choices.
        UserClicks(d, IDC_UITVULLEN);
        for (const Step& s : steps) {
            UserTypes(d, IDC_LIJN_DIKTE, s.typed);
            UserClicks(d, IDOK);
            // Asked after every OK, because DoModal returns only once and could not tell the
            // refusals apart.
            ended.push_back(d.HasEnded());
        }
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(ended, (std::vector<bool>{false, false, false, true}));
    EXPECT_EQ(dlg.m_nLijnDikte, 32767);
    EXPECT_EQ(dlg.m_bUitvullen, 1);
    // One box for each refused entry and none for 32767.
    ASSERT_EQ(boxes.count(), 3u);
    EXPECT_EQ(boxes.shown()[0].text, "Geef een geheel getal tussen 0 en 32767.");
}

TEST_F(SmallDialogsTest, SendRangeIsClampedToTheCallersRangeAndTurnedRound)
{
    struct Case {
        const char* van;
        const char* tot;
        int expectVan, expectTot;
    };
    // The caller's range is 1 to 10. 7 and 3 change places, 0 and 15 are pulled in to 1 and 10,
    // and a pair wholly outside collapses onto the nearest end: -4 and -2 give 1 and 1, 12 and 11
    // give 10 and 10.
    const Case cases[] = {{"7", "3", 3, 7}, {"2", "6", 2, 6}, {"0", "15", 1, 10}, {"-4", "-2", 1, 1}, {"12", "11", 10, 10}};
    for (const Case& c : cases) {
        CZendSelectiefDlg dlg;
        // These members carry the allowed range in and the choice out, so each case sets them
        // anew. Values left from the first case would narrow the range to 3 to 7.
        dlg.m_nVan = 1;
        dlg.m_nTot = 10;
        runner.OnDialog(IDD_ZEND_SELECTIEF, [&](CDialog& d) {
            UserTypes(d, IDC_VAN, c.van);
            UserTypes(d, IDC_TOT, c.tot);
            UserClicks(d, IDOK);
        });
        ASSERT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(dlg.m_nVan, c.expectVan) << c.van << ".." << c.tot;
        EXPECT_EQ(dlg.m_nTot, c.expectTot) << c.van << ".." << c.tot;
    }
}

TEST_F(SmallDialogsTest, SendingEverythingPutsTheWholeRangeBackReadOnly)
{
    CZendSelectiefDlg dlg;
    dlg.m_nVan = 1;
    dlg.m_nTot = 10;
    bool readOnly = false, editableAgain = false;
    runner.OnDialog(IDD_ZEND_SELECTIEF, [&](CDialog& d) {
        UserTypes(d, IDC_VAN, "4");
        // Switching everything on drops the typed 4 and puts the caller's 1 back.
        UserClicks(d, IDC_ALLES);
        readOnly = d.GetEdit(IDC_VAN)->IsReadOnly() && d.GetEdit(IDC_TOT)->IsReadOnly();
        EXPECT_EQ(d.GetDlgItemText(IDC_VAN), "1");
        UserClicks(d, IDC_IR_ALTIJD);
        UserClicks(d, IDC_ALLES);
        editableAgain = !d.GetEdit(IDC_VAN)->IsReadOnly();
        // The third click, so the choice is on again when OK is clicked and m_bAlles comes back as
        // 1.
        UserClicks(d, IDC_ALLES);
        UserClicks(d, IDOK);
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(readOnly);
    EXPECT_TRUE(editableAgain);
    EXPECT_EQ(dlg.m_bAlles, 1);
    EXPECT_EQ(dlg.m_bIr, 1);
    EXPECT_EQ(dlg.m_nVan, 1);
    EXPECT_EQ(dlg.m_nTot, 10);
}

TEST_F(SmallDialogsTest, SwapFieldsOutsideTheSheetsBecomeOneAndTwo)
{
    CBladenVerwisselenDlg dlg;
    dlg.m_nBlad1 = 3;
    dlg.m_nBlad2 = 4;
    // The upper limit for both fields, in typing as well as in stepping.
    dlg.m_nHoogste = 5;
    std::vector<CString> seen;
    runner.OnDialog(IDD_BLADEN_VERWISSELEN, [&](CDialog& d) {
        // A bad entry falls back to a fixed number for its field, 1 for the first and 2 for the
        // second, not to the opening 3 and 4.
        UserTypes(d, IDC_BLAD1, "9");
        seen.push_back(d.GetDlgItemText(IDC_BLAD1));
        UserTypes(d, IDC_BLAD2, "9");
        seen.push_back(d.GetDlgItemText(IDC_BLAD2));
        UserTypes(d, IDC_BLAD2, "-2");
        seen.push_back(d.GetDlgItemText(IDC_BLAD2));
        // Up from the corrected 2: three clicks reach 5, the highest sheet, and the other three
        // change nothing.
        for (int i = 0; i < 6; ++i)
            UserClicks(d, IDC_BLAD2_PLUS);
        seen.push_back(d.GetDlgItemText(IDC_BLAD2));
        UserClicks(d, IDC_BLAD1_MIN);
        seen.push_back(d.GetDlgItemText(IDC_BLAD1));
        UserClicks(d, IDOK);
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(seen, (std::vector<CString>{"1", "2", "2", "5", "1"}));
    EXPECT_EQ(dlg.m_nBlad1, 1);
    EXPECT_EQ(dlg.m_nBlad2, 5);
}

TEST_F(SmallDialogsTest, TextTopAndBottomExcludeEachOther)
{
    CTekstDlg dlg;
    dlg.m_strTekst = "appel";
    // 0x80 opens with the top box checked. Choosing the bottom hands back 0x40, and the two flags
    // follow the same choice.
    dlg.m_nPlace = 0x80;
    dlg.m_bMeeVeranderen = 1;
    runner.OnDialog(IDD_TEKST, [&](CDialog& d) {
        EXPECT_FALSE(d.GetDlgItem(IDC_ALLE_VAKKEN)->IsWindowVisible());
        EXPECT_EQ(d.IsDlgButtonChecked(IDC_TEKST_BOVEN), UINT(BST_CHECKED));
        EXPECT_EQ(d.IsDlgButtonChecked(IDC_MEE_VERANDEREN), UINT(BST_CHECKED));
        UserClicks(d, IDC_TEKST_ONDER);
        EXPECT_EQ(d.IsDlgButtonChecked(IDC_TEKST_BOVEN), UINT(BST_UNCHECKED));
        UserTypes(d, IDC_TEKST, "peer");
        // Brings back the text the dialog opened with, over the typed one. The field can still be
        // edited afterwards, and OK returns the later text.
        UserClicks(d, IDC_ORGINELE_TEKST);
        EXPECT_EQ(d.GetDlgItemText(IDC_TEKST), "appel");
        UserTypes(d, IDC_TEKST, "banaan");
        UserClicks(d, IDOK);
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_strTekst, "banaan");
    EXPECT_EQ(dlg.m_nPlace, 0x40);
    EXPECT_EQ(dlg.m_bBoven, 0);
    EXPECT_EQ(dlg.m_bOnder, 1);
}

TEST_F(SmallDialogsTest, TextFontAndColourComeFromTheFontDialog)
{
    CTekstDlg dlg;
    dlg.m_strTekst = "zon";
    dlg.m_crText = gfx::RGB(0, 0, 0);
    dlg.m_crBackground = gfx::RGB(255, 255, 0);
    // Answers the font dialog that the click on the font button opens inside the text dialog's own
    // handler, so it is registered before either is shown. Font and colour travel separately, in
    // the LOGFONT and in m_cf.
    runner.OnFontDialog([](CFontDialog& f) {
        gfx::LOGFONT lf;
        lf.lfHeight = -24;
        lf.lfWeight = 700;
        lf.lfFaceName = "Liberation Serif";
        f.SetChosenFont(lf);
        f.m_cf.rgbColors = gfx::RGB(200, 0, 0);
        return IDOK;
    });
    CString fontName;
    runner.OnDialog(IDD_TEKST, [&](CDialog& d) {
        // The dialog shown is the dlg above, so the cast holds. It gives access to the fields'
        // colours.
        auto& t = static_cast<CTekstDlg&>(d);
        EXPECT_EQ(t.TextField().m_crBkgnd, gfx::RGB(255, 255, 0));
        UserTypes(d, IDC_TEKST, "maan");
        UserClicks(d, IDC_LETTERTYPE);
        // The text typed so far stays.
        EXPECT_EQ(d.GetDlgItemText(IDC_TEKST), "maan");
        EXPECT_EQ(t.TextField().m_crText, gfx::RGB(200, 0, 0));
        EXPECT_EQ(t.FontField().m_crText, gfx::RGB(200, 0, 0));
        fontName = d.GetDlgItemText(IDC_FONT_NAAM);
        UserClicks(d, IDOK);
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(fontName, "Liberation Serif");
    EXPECT_EQ(dlg.m_lf.lfFaceName, "Liberation Serif");
    EXPECT_EQ(dlg.m_lf.lfWeight, 700);
    EXPECT_EQ(dlg.m_crText, gfx::RGB(200, 0, 0));
    EXPECT_EQ(dlg.m_strTekst, "maan");
}

TEST_F(SmallDialogsTest, AllCellsModeAsksBeforeApplyingToEveryText)
{
    CTekstDlg dlg(true);
    dlg.m_strTekst = "blijft leeg";
    // Replies are used in order: the first click is refused, the second granted. The third
    // switches off without a question.
    boxes.Answer(IDNO).Answer(IDYES);
    std::vector<UINT> states;
    runner.OnDialog(IDD_TEKST, [&](CDialog& d) {
        EXPECT_TRUE(d.GetDlgItem(IDC_ALLE_VAKKEN)->IsWindowVisible());
        EXPECT_EQ(d.GetDlgItemText(IDC_TEKST), "");
        // In this mode the field starts empty despite the caller's text and takes no typing, so OK
        // hands back an empty text.
        UserTypes(d, IDC_TEKST, "x");
        EXPECT_EQ(d.GetDlgItemText(IDC_TEKST), "");
        for (int i = 0; i < 3; ++i) {
            UserClicks(d, IDC_ALLE_VAKKEN);
            states.push_back(d.IsDlgButtonChecked(IDC_ALLE_VAKKEN));
        }
        // Asks a third time, with both queued replies used up. The mode still ends switched on, so
        // the reply given then counts as consent.
        UserClicks(d, IDC_ALLE_VAKKEN);
        UserClicks(d, IDOK);
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    // No: stays off; Yes: on; a click while on: off without asking.
    EXPECT_EQ(states, (std::vector<UINT>{BST_UNCHECKED, BST_CHECKED, BST_UNCHECKED}));
    EXPECT_EQ(boxes.count(), 3u);
    // The type also holds the button bits, so the mask leaves just the icon to compare.
    EXPECT_EQ(boxes.shown()[0].type & MB_ICONMASK, unsigned(MB_ICONSTOP));
    EXPECT_EQ(dlg.m_bAlleVakken, 1);
    EXPECT_EQ(dlg.m_strTekst, "");
}

TEST_F(SmallDialogsTest, CellInformationIsShownReadOnlyAndOnlyOkCloses)
{
    CVakInfoBlissDlg bliss;
    bliss.m_strOrigineel = "huis";
    bliss.m_nNummer = 1234;
    bliss.m_strVet = "Nee";
    bliss.m_strPositieTekst = "Boven";
    runner.OnDialog(IDD_VAKINFO_BLISS, [&](CDialog& d) {
        EXPECT_EQ(d.GetDlgItemText(IDC_BLISS_ORIGINEEL), "huis");
        EXPECT_EQ(d.GetDlgItemText(IDC_BLISS_NUMMER), "1234");
        EXPECT_EQ(d.GetDlgItemText(IDC_POSITIE_TEKST), "Boven");
        EXPECT_TRUE(d.GetEdit(IDC_BLISS_VET)->IsReadOnly());
        // Called directly to show that cancelling leaves the dialog open; the OK click after it is
        // what ends it.
        d.OnCancel();
        EXPECT_FALSE(d.HasEnded());
        UserClicks(d, IDOK);
    });
    EXPECT_EQ(bliss.DoModal(), IDOK);

    CVakInfoGlarvinDlg glarvin;
    glarvin.m_nConcept = 77;
    glarvin.m_strDatabase = "Pictogrammen";
    runner.OnDialog(IDD_VAKINFO_GLARVIN, [&](CDialog& d) {
        EXPECT_EQ(d.GetDlgItemText(IDC_GLARVIN_CONCEPT), "77");
        EXPECT_EQ(d.GetDlgItemText(IDC_GLARVIN_DATABASE), "Pictogrammen");
        UserClicks(d, IDOK);
    });
    EXPECT_EQ(glarvin.DoModal(), IDOK);
}

TEST(ColorStatic, AnswersTheColourRequestWithItsBrushOrNone)
{
    // A tiny surface will do, because nothing is drawn: the test reads only the colours set on the
    // device context.
    gfx::RasterSurface surface(4, 4);
    gfx::RasterBackend backend(surface);
    gfx::DeviceContext dc(backend);
    CColorStatic plain;
    // Without colours of its own the control returns no brush.
    EXPECT_EQ(plain.CtlColor(dc), nullptr);

    CStaticColor coloured;
    coloured.SetColours(gfx::RGB(10, 20, 30), gfx::RGB(200, 210, 220));
    EXPECT_NE(coloured.CtlColor(dc), nullptr);
    EXPECT_EQ(dc.GetTextColor(), gfx::RGB(10, 20, 30));
    EXPECT_EQ(dc.GetBkColor(), gfx::RGB(200, 210, 220));
    // Changes the text colour alone. The device context gets it at the next CtlColor call, and the
    // background set earlier is kept.
    coloured.SetTextColour(gfx::RGB(1, 2, 3));
    (void)coloured.CtlColor(dc);
    EXPECT_EQ(dc.GetTextColor(), gfx::RGB(1, 2, 3));
    EXPECT_EQ(dc.GetBkColor(), gfx::RGB(200, 210, 220));
}

}  // namespace
