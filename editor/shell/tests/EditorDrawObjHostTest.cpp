/*
 * Drives the property, caption, colour and cell dialogs through the calls the editor itself makes,
 * with no user present. A test queues a handler for a dialog template, then calls an edit method
 * of a drawing object or a run method of EditorCellDialogs; the handler types and clicks while
 * that call is still running. Afterwards the test reads the result from the object, the host or
 * the output argument. The handler must be queued before the call, since the dialog opens and
 * closes inside it.
 */
#include <gtest/gtest.h>

#include "editor/document/CDrawFiguur.h"
#include "editor/document/CDrawRect.h"
#include "editor/document/CDrawText.h"
#include "editor/document/CellType.h"
#include "editor/document/CDrawGlarvin.h"
#include "editor/document/CVeskDoc.h"
#include "editor/document/SheetApp.h"
#include "editor/views/CVakInfoGlarvinDlg.h"
#include "editor/shell/EditorDrawObjHost.h"
#include "editor/views/CSoortVakDlg.h"
#include "editor/views/CTekstDlg.h"
#include "editor/views/SmallDialogTemplates.h"
#include "platform/base/MessageBox.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/DialogRunner.h"
#include "platform/ui/WinApp.h"

using namespace vesk;

namespace {

// The order of the members matters: scoped takes a reference to host, so host is declared first
// and is destroyed after it.
class EditorDrawObjHostTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsureUiApplication();
        RegisterSmallDialogTemplates();
        // Changes to the caption scaling arrive at this callback, so a test can see both the value
        // and how many times it was written.
        host.m_writeScaling = [this](bool on) { written.push_back(on); };
    }
    EditorDrawObjHost host;
    ScopedDrawObjHost scoped{host};
    ScriptedMessageBoxes boxes;
    DialogRunner runner;
    std::vector<bool> written;
};

TEST_F(EditorDrawObjHostTest, ShapePropertiesSetFillAndPenWidth)
{
    CDrawRect rect({-100, 100, 100, -100});
    rect.m_bPen = true;
    rect.m_logpen.lopnWidth = {5, 5};
    rect.m_bBrush = false;
    CString shownWidth;
    runner.OnDialog(IDD_FIGUUR_EIGENSCHAPPEN, [&](CDialog& d) {
        shownWidth = d.GetDlgItemText(IDC_LIJN_DIKTE);
        UserTypes(d, IDC_LIJN_DIKTE, "7");
        UserClicks(d, IDC_UITVULLEN);
        UserClicks(d, IDOK);
    });
    rect.EditProperties(nullptr);
    EXPECT_EQ(shownWidth, "5");
    EXPECT_TRUE(rect.m_bBrush);
    EXPECT_TRUE(rect.m_bPen);
    // The one width typed goes into both parts of the pen's point: "7" gives {7, 7}.
    EXPECT_EQ(rect.m_logpen.lopnWidth, (gfx::Point{7, 7}));

    // Width 0 takes the pen away; Cancel changes nothing.
    runner.OnDialog(IDD_FIGUUR_EIGENSCHAPPEN, [&](CDialog& d) {
        UserTypes(d, IDC_LIJN_DIKTE, "0");
        UserClicks(d, IDOK);
    });
    rect.EditProperties(nullptr);
    EXPECT_FALSE(rect.m_bPen);
    // The pen is off by now, so a 9 that slipped through Cancel would show as a pen switched on
    // again.
    runner.OnDialog(IDD_FIGUUR_EIGENSCHAPPEN, [&](CDialog& d) {
        UserTypes(d, IDC_LIJN_DIKTE, "9");
        UserClicks(d, IDCANCEL);
    });
    rect.EditProperties(nullptr);
    EXPECT_FALSE(rect.m_bPen);
    EXPECT_TRUE(runner.problems().empty());
}

TEST_F(EditorDrawObjHostTest, TextDialogEditsTheCaptionItsPlaceAndTheScaling)
{
    CDrawText text({-100, 100, 100, -100});
    text.m_captionText = "oud";
    text.m_nTextPlace = TextPlaceAbove;
    runner.OnDialog(IDD_TEKST, [&](CDialog& d) {
        EXPECT_EQ(d.GetDlgItemText(IDC_TEKST), "oud");
        UserTypes(d, IDC_TEKST, "nieuw");
        UserClicks(d, IDC_TEKST_ONDER);
        UserClicks(d, IDC_MEE_VERANDEREN);
        UserClicks(d, IDOK);
    });
    // A text's properties are its text.
    text.EditProperties(nullptr);
    EXPECT_EQ(text.m_captionText, "nieuw");
    // The typed text lands in both m_captionText and m_text, and a change that updates just one of
    // them fails here.
    EXPECT_EQ(text.m_text, "nieuw");
    EXPECT_EQ(text.m_nTextPlace, TextPlaceBelow);
    EXPECT_TRUE(host.Captions().scaled);
    // Exactly one write is expected: a second call of the callback, even with the same value,
    // would make the vector longer and fail.
    EXPECT_EQ(written, std::vector<bool>{true});
}

TEST_F(EditorDrawObjHostTest, APictureHasNoPropertiesButItsCaption)
{
    CDrawFiguur picture({-100, 100, 100, -100});
    picture.m_secondText = "foto";
    picture.EditProperties(nullptr);
    // No handler is queued yet, and the empty list of run templates shows that EditProperties
    // opened no dialog at all for a picture.
    EXPECT_TRUE(runner.ranTemplates().empty());
    runner.OnDialog(IDD_TEKST, [&](CDialog& d) {
        UserTypes(d, IDC_TEKST, "vakantie");
        UserClicks(d, IDOK);
    });
    picture.EditTekst(nullptr);
    EXPECT_EQ(picture.m_secondText, "vakantie");
    // The dialog was closed with OK without a place being clicked, and the place stays 0.
    EXPECT_EQ(picture.m_nTextPlace, 0);
}

}  // namespace

#include "editor/document/SheetApp.h"
#include "editor/shell/EditorCellDialogs.h"
#include "platform/ui/ColorDialog.h"

namespace {

TEST_F(EditorDrawObjHostTest, CellCommandsGetTheTextAndColourDialogs)
{
    ScopedSheetApp app;
    // The dialog takes its starting place and scaling from the sheet application, not from the
    // arguments of RunTekstDlg, so both are set before it runs.
    app->m_nTextPlace = TextPlaceBelow;
    app->m_bScaleText = true;
    EditorCellDialogs dialogs;

    vesk::COLORREF background = 0;
    runner.OnDialog(IDD_TEKST, [&](CDialog& d) {
        EXPECT_EQ(d.GetDlgItemText(IDC_TEKST), "voorstel");
        EXPECT_EQ(d.IsDlgButtonChecked(IDC_TEKST_ONDER), UINT(BST_CHECKED));
        background = static_cast<CTekstDlg&>(d).TextField().m_crBkgnd;
        // Place above replaces place below, which was checked when the dialog opened; that is why
        // out.top is true and out.bottom false further on.
        UserClicks(d, IDC_TEKST_BOVEN);
        UserClicks(d, IDOK);
    });
    ICellDialogs::TekstResult out;
    ASSERT_TRUE(dialogs.RunTekstDlg("voorstel", 0xFF00FF00u, out));
    EXPECT_EQ(out.text, "voorstel");
    EXPECT_TRUE(out.top);
    EXPECT_FALSE(out.bottom);
    // Nobody touched the scaling in the dialog, so this true is the m_bScaleText set at the start,
    // passed through.
    EXPECT_TRUE(out.scale);
    // The top byte of the colour passed in is dropped: 0xFF00FF00 reaches the text field as
    // 0x00FF00.
    EXPECT_EQ(background, 0x00FF00u);

    runner.OnColorDialog([](CColorDialog& c) {
        c.SetCurrentColor(gfx::RGB(1, 2, 3));
        return IDOK;
    });
    std::uint32_t colour = 0;
    ASSERT_TRUE(dialogs.RunColorDlg(0, colour));
    EXPECT_EQ(colour, gfx::RGB(1, 2, 3));

    // The cell-type dialog starts from the cell's record; Cancel gives nothing back.
    ICellDialogs::SoortVak soort{ToRaw(CellType::Speak), 32, CString("\xFE") + "algemeen"};
    runner.OnDialog(IDD_SOORT_VAK, [](CDialog& d) {
        EXPECT_EQ(d.IsDlgButtonChecked(403), UINT(BST_CHECKED));
        // The record's text begins with the byte 0xFE, which the dialog leaves out of what it
        // shows.
        EXPECT_EQ(d.GetDlgItemText(269), "algemeen");
        UserClicks(d, IDCANCEL);
    });
    ICellDialogs::SoortVak chosen;
    EXPECT_FALSE(dialogs.RunSoortVakDlg(soort, chosen));
}

}  // namespace

namespace {

// A symbol's caption is edited on the colour of the cell that holds it, and
// its information dialog shows what the object holds; without its library
// in use neither opens.
TEST_F(EditorDrawObjHostTest, SymbolCaptionsAndCellInformation)
{
    ScopedSheetApp app;
    CVeskDoc sheet;
    // The colour and the object list use the same index, 5, and that is what ties the symbol to
    // its cell. The caption dialog has to find this colour by way of the symbol's document.
    sheet.m_kleur[5].m_crColour = 0x00FF00;
    auto* symbol = new CDrawGlarvin({-100, 100, 100, -100});
    symbol->m_strFirstText = "hond";
    symbol->m_strSecondText = "mijn hond";
    symbol->m_nConceptCode = 1234;
    symbol->m_nSynonym = 2;
    symbol->m_nDatabaseId = 77;
    symbol->m_nTextPlace = TextPlaceBelow;
    symbol->m_pDocument = &sheet;
    sheet.m_objects[5].AddTail(symbol);

    symbol->EditTekst(nullptr);
    symbol->ShowVakInfo();
    EXPECT_TRUE(runner.ranTemplates().empty()) << "the symbol library is not in use";

    // The same two calls that did nothing above open their dialogs from here on, so this flag
    // alone makes the difference.
    app->m_bGlarvinInUse = true;
    vesk::COLORREF background = 0;
    runner.OnDialog(IDD_TEKST, [&](CDialog& d) {
        background = static_cast<CTekstDlg&>(d).TextField().m_crBkgnd;
        EXPECT_EQ(d.GetDlgItemText(IDC_TEKST), "mijn hond");
        UserTypes(d, IDC_TEKST, "onze hond");
        UserClicks(d, IDOK);
    });
    symbol->EditTekst(nullptr);
    EXPECT_EQ(background, 0x00FF00u);
    EXPECT_EQ(symbol->m_strSecondText, "onze hond");
    // Editing the caption changes the second text and leaves the first as it was.
    EXPECT_EQ(symbol->m_strFirstText, "hond");

    runner.OnDialog(IDD_VAKINFO_GLARVIN, [](CDialog& d) {
        auto& info = static_cast<CVakInfoGlarvinDlg&>(d);
        EXPECT_EQ(info.m_nConcept, 1234);
        EXPECT_EQ(info.m_nSynoniem, 2);
        // The information dialog reads the object when it opens, so it shows the caption typed in
        // the dialog before it. The place and the database number appear as text: TextPlaceBelow
        // as "Onder" and 77 as "77".
        EXPECT_EQ(info.m_strTekst, "onze hond");
        EXPECT_EQ(info.m_strPositieTekst, "Onder");
        EXPECT_EQ(info.m_strDatabase, "77");
        UserClicks(d, IDOK);
    });
    symbol->ShowVakInfo();
    EXPECT_TRUE(runner.problems().empty());
}

}  // namespace
