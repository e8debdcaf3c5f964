// The drawing window with the symbol libraries in use, end to end: texts in
// the font and colour chosen in the text dialog, the properties of Bliss and
// database symbols, the switches that change how symbols are drawn, and the
// status line while the sheets are saved. Every step goes through the menus'
// command ids; the dialogs are answered through their own controls; the set
// is saved, closed, opened again and checked.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDialog>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QWidget>
#include <filesystem>
#include <vector>

#include "editor/adapters/BlissDialogTemplates.h"
#include "editor/adapters/CBliss.h"
#include "editor/document/CDrawBliss.h"
#include "editor/document/CDrawGlarvin.h"
#include "editor/document/CDrawText.h"
#include "editor/document/CVeskDoc.h"
#include "editor/document/CVeskDtek.h"
#include "editor/document/SheetApp.h"
#include "editor/document/SymbolObjectServices.h"
#include "editor/shell/EditorIds.h"
#include "editor/shell/tests/ConceptDialogUser.h"
#include "editor/shell/tests/EditorAppTest.h"
#include "editor/views/CVeskVtek.h"
#include "editor/views/SmallDialogTemplates.h"
#include "platform/components/Form.h"
#include "platform/settings/IniFile.h"
#include "platform/settings/RegKey.h"
#include "platform/settings/SettingsPaths.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/DialogRunner.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/FontDialog.h"
#include "platform/ui/MDIFrameWnd.h"
#include "platform/ui/StatusBar.h"

using namespace vesk;
using namespace editor_ids;
using V = CVeskVtek;

namespace {

class DrawingWindowSymbolsTest : public EditorAppTest<> {
protected:
    DrawingWindowSymbolsTest() : EditorAppTest("vesk-drawing-symbols") {}
    void ClearSettings() override
    {
        Profile profile(Profile::kEditorProfileName);
        for (const char* section : {"bliss", "glarvin", "tekst", "Font", "picture"})
            (void)profile.DeleteProfileSection(section);
        (void)IniFile(WinIni()).EraseSection("bliss");
        RegKey::DeleteTree(RegRoot::CurrentUser, "SOFTWARE\\Tolvanic").ok();
    }
    bool Run(UINT id)
    {
        const bool ran = app.MainFrame()->ExecuteCommand(id) != 0;
        Settle();
        return ran;
    }
    void Settle()
    {
        for (int i = 0; i < 3; ++i) {
            app.OnIdle(0);
            app.MainFrame()->OnIdleUpdateCmdUI();
            QCoreApplication::processEvents();
        }
    }
    // A new set of one sheet with cell (2, 1) selected.
    CVeskDoc* NewSheet()
    {
        EXPECT_TRUE(Run(ID_FILE_NEW));
        CVeskDoc* doc = Sheet(1);
        doc->m_nCurCol = 2;
        doc->m_nCurRow = 1;
        doc->m_nSelectionState = 1;
        return doc;
    }
    static constexpr int kCell = 2 + 16 * 1;
    CDrawObjList& Cell() { return Sheet(1)->m_objects[kCell]; }
    V* Drawing()
    {
        CVeskDtek* doc = app.Sheet().m_pDrawingDoc;
        return doc ? dynamic_cast<V*>(doc->GetFirstView()) : nullptr;
    }
    // "Tekening bewerken" on the selected cell; the drawing window comes to the front.
    V* OpenDrawing()
    {
        app.MainFrame()->MDIActivate(Sheet(1)->GetFirstView()->GetParentFrame());
        Settle();
        EXPECT_TRUE(Run(ID_TEKENING_BEWERKEN));
        V* v = Drawing();
        if (!v)
            return nullptr;
        CFrameWnd* frame = v->GetParentFrame();
        frame->ActivateFrame(SW_SHOW);
        frame->MoveWindow(0, 0, 700, 560);
        app.MainFrame()->MDIActivate(frame);
        Settle();
        EXPECT_TRUE(v->IsActiveView());
        return v;
    }
    void LibrariesOn()
    {
        ASSERT_TRUE(Run(ID_BLISS_GEBRUIKEN));
        ASSERT_TRUE(app.Sheet().m_bBlissInUse) << boxes.lastText().ToUtf8();
        ASSERT_TRUE(Run(ID_GLARVIN_GEBRUIKEN));
        ASSERT_TRUE(app.Sheet().m_bGlarvinInUse) << boxes.lastText().ToUtf8();
    }
    // "Opslaan" of the new set under a chosen name, closed, and opened again.
    void SaveCloseReopen()
    {
        app.MainFrame()->MDIActivate(Sheet(1)->GetFirstView()->GetParentFrame());
        Settle();
        const std::filesystem::path base = folder_ / "tekening";
        {
            DialogRunner runner;
            runner.OnFileDialog([&](CFileDialog& d) {
                d.SetChosenPath(ToStoredPath(base) + ".K01");
                return IDOK;
            });
            ASSERT_TRUE(Run(ID_FILE_SAVE));
        }
        ASSERT_TRUE(std::filesystem::exists(folder_ / "tekening.K01"));
        ASSERT_TRUE(Run(ID_FILE_CLOSE));
        ASSERT_EQ(app.Sheet().m_nAantalBladen, 0);
        ASSERT_TRUE(app.OpenBladen(ToStoredPath(base)));
        Settle();
    }
    template <class T>
    T* Find()
    {
        for (CDrawObj* obj : Cell())
            if (auto* t = dynamic_cast<T*>(obj))
                return t;
        return nullptr;
    }
    QImage SheetPicture()
    {
        CView* view = Sheet(1)->GetFirstView();
        view->Invalidate(FALSE);
        Settle();
        return view->GetWidget()->grab().toImage();
    }
    static int Coloured(const QImage& image)
    {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c(image.pixel(x, y));
                n += c.saturation() > 80 && c.value() > 60 ? 1 : 0;
            }
        return n;
    }
    static int Dark(const QImage& image)
    {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                n += qGray(image.pixel(x, y)) < 80 ? 1 : 0;
        return n;
    }
};

// "Tekst..." in the drawing window: the text takes the font and colour
// chosen with "Lettertype"; OK without a text adds nothing, writes nothing
// and leaves the sheet as it was.
TEST_F(DrawingWindowSymbolsTest, DrawingTextTakesTheChosenFontAndColourAndAnEmptyTextChangesNothing)
{
    Start();
    CVeskDoc* doc = NewSheet();
    V* v = OpenDrawing();
    ASSERT_NE(v, nullptr);

    // OK with nothing typed.
    Profile profile(Profile::kEditorProfileName);
    ASSERT_TRUE(profile.WriteProfileString("tekst", "schalen", "YES").ok());
    doc->SetModifiedFlag(FALSE);
    const int counter = doc->m_blad.changeCounter;
    DialogRunner runner;
    runner.OnDialog(IDD_TEKST, [](CDialog& d) {
        UserClicks(d, IDC_TEKST_ONDER);
        UserClicks(d, IDOK);
    });
    ASSERT_TRUE(Run(V::kCmdInsertText));
    EXPECT_TRUE(Cell().IsEmpty());
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(doc->m_blad.changeCounter, counter);
    EXPECT_EQ(profile.GetProfileString("tekst", "plaatsen", "").ToUtf8(), "TOP") << "only the preset before the dialog";
    EXPECT_EQ(profile.GetProfileString("tekst", "schalen", "").ToUtf8(), "YES");

    // A text in a font and colour of its own.
    runner.OnDialog(IDD_TEKST, [](CDialog& d) {
        UserTypes(d, IDC_TEKST, CString("Zon"));
        UserClicks(d, IDC_LETTERTYPE);
        UserClicks(d, IDOK);
    });
    runner.OnFontDialog([](CFontDialog& f) {
        gfx::LOGFONT lf;
        lf.lfHeight = -48;
        lf.lfWeight = 700;
        lf.lfItalic = 1;
        lf.lfFaceName = "Liberation Serif";
        f.SetChosenFont(lf);
        f.m_cf.rgbColors = gfx::RGB(0, 128, 255);
        return IDOK;
    });
    ASSERT_TRUE(Run(V::kCmdInsertText));
    EXPECT_TRUE(runner.problems().empty());
    ASSERT_EQ(Cell().GetCount(), 1);
    EXPECT_TRUE(doc->IsModified());
    // The program's own text font stays as it was.
    EXPECT_NE(CString(app.Sheet().m_lfFont.lfFaceName), "Liberation Serif");

    // "Invoegen tekst..." on another cell of the sheet goes the same way.
    app.MainFrame()->MDIActivate(doc->GetFirstView()->GetParentFrame());
    Settle();
    doc->m_nCurCol = 3;
    doc->m_nCurRow = 1;
    doc->m_nSelectionState = 1;
    // There too OK without a text leaves the sheet and the settings as they were.
    doc->SetModifiedFlag(FALSE);
    const int counterBefore = doc->m_blad.changeCounter;
    const std::string placeBefore = profile.GetProfileString("tekst", "plaatsen", "").ToUtf8();
    const std::string scaleBefore = profile.GetProfileString("tekst", "schalen", "").ToUtf8();
    runner.OnDialog(IDD_TEKST, [](CDialog& d) {
        UserClicks(d, IDC_TEKST_ONDER);
        UserClicks(d, IDC_MEE_VERANDEREN);
        UserClicks(d, IDOK);
    });
    ASSERT_TRUE(Run(ID_MENU_INSERT_TEXT));
    EXPECT_TRUE(doc->m_objects[3 + 16].IsEmpty());
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(doc->m_blad.changeCounter, counterBefore);
    EXPECT_EQ(profile.GetProfileString("tekst", "plaatsen", "").ToUtf8(), placeBefore);
    EXPECT_EQ(profile.GetProfileString("tekst", "schalen", "").ToUtf8(), scaleBefore);
    runner.OnDialog(IDD_TEKST, [](CDialog& d) {
        UserTypes(d, IDC_TEKST, CString("Maan"));
        UserClicks(d, IDC_LETTERTYPE);
        UserClicks(d, IDOK);
    });
    runner.OnFontDialog([](CFontDialog& f) {
        gfx::LOGFONT lf;
        lf.lfHeight = -30;
        lf.lfWeight = 400;
        lf.lfFaceName = "Liberation Mono";
        f.SetChosenFont(lf);
        f.m_cf.rgbColors = gfx::RGB(200, 0, 0);
        return IDOK;
    });
    ASSERT_TRUE(Run(ID_MENU_INSERT_TEXT));
    EXPECT_TRUE(runner.problems().empty());
    ASSERT_EQ(doc->m_objects[3 + 16].GetCount(), 1);
    doc->m_nCurCol = 2;

    SaveCloseReopen();
    auto* text = Find<CDrawText>();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->m_captionText, "Zon");
    EXPECT_EQ(CString(text->m_logfont.lfFaceName), "Liberation Serif");
    EXPECT_EQ(text->m_logfont.lfHeight, -48);
    EXPECT_EQ(text->m_logfont.lfWeight, 700);
    EXPECT_EQ(text->m_logfont.lfItalic, 1);
    EXPECT_EQ(text->m_textColor, gfx::RGB(0, 128, 255));
    auto* other = dynamic_cast<CDrawText*>(Sheet(1)->m_objects[3 + 16].GetHead());
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->m_captionText, "Maan");
    EXPECT_EQ(CString(other->m_logfont.lfFaceName), "Liberation Mono");
    EXPECT_EQ(other->m_logfont.lfHeight, -30);
    EXPECT_EQ(other->m_textColor, gfx::RGB(200, 0, 0));
}

// "Eigenschappen..." on a Bliss symbol and a double click on a database
// symbol open their choosers on the symbol; another choice changes the
// symbol and, being another symbol, its caption.
TEST_F(DrawingWindowSymbolsTest, PropertiesOfBlissAndDatabaseSymbolsChooseAnotherSymbol)
{
    Start();
    NewSheet();
    LibrariesOn();
    CBliss* bliss = app.BlissHolder();
    ASSERT_NE(bliss, nullptr);
    const int huis = bliss->GetBlissNr("huis");
    const int zon = bliss->GetBlissNr("zon");
    ASSERT_GT(huis, 0);
    ASSERT_GT(zon, 0);

    V* v = OpenDrawing();
    ASSERT_NE(v, nullptr);
    {
        DialogRunner runner;
        runner.OnDialog(IDD_BLISS_NR, [](CDialog& d) {
            UserTypes(d, IDC_BLISS_WOORD, "Huis");
            UserClicks(d, IDOK);
        });
        ASSERT_TRUE(Run(V::kCmdInsertBliss));
    }
    {
        TFormRunner runner;
        runner.OnForm("DlgChooseConcept", TypeAndChoose("peer"));
        ASSERT_TRUE(Run(V::kCmdInsertGlarvin));
    }
    auto* b = Find<CDrawBliss>();
    auto* g = Find<CDrawGlarvin>();
    ASSERT_NE(b, nullptr);
    ASSERT_NE(g, nullptr);
    ASSERT_EQ(b->m_nBlissNr, huis);
    ASSERT_EQ(g->m_strFirstText, "peer");
    b->m_strDisplayText = "mijn huis";  // a caption of the user's own

    // The Bliss symbol through "Eigenschappen...": the dialog starts on it.
    v->Select(b);
    Settle();
    ASSERT_TRUE(Enabled(V::kCmdProperties));
    {
        DialogRunner runner;
        runner.OnDialog(IDD_BLISS_NR, [&](CDialog& d) {
            EXPECT_EQ(d.GetDlgItemText(IDC_BLISS_WOORD), "huis");
            // The beginning of a word: the box completes it, and the preview shows the symbol at once.
            UserTypes(d, IDC_BLISS_WOORD, "Zo");
            CWnd* preview = d.GetDlgItem(IDC_BLISS_PREVIEW);
            ASSERT_NE(preview, nullptr);
            preview->RedrawWindow();
            EXPECT_GT(Dark(preview->GetWidget()->grab().toImage()), 20);
            UserClicks(d, IDOK);
        });
        ASSERT_TRUE(Run(V::kCmdProperties));
        EXPECT_EQ(runner.ranTemplates(), std::vector<UINT>{IDD_BLISS_NR});
        EXPECT_TRUE(runner.problems().empty());
    }
    EXPECT_EQ(b->m_nBlissNr, zon);
    EXPECT_EQ(b->m_strWord, "zon");
    EXPECT_EQ(b->m_strDisplayText, "zon") << "another symbol brings its own word";
    EXPECT_EQ(b->m_nSize, 100);
    EXPECT_EQ(b->m_nFlags & 3, 2);

    // The same symbol chosen again keeps the caption the user gave it.
    b->m_strDisplayText = "de zon";
    {
        DialogRunner runner;
        runner.OnDialog(IDD_BLISS_NR, [](CDialog& d) { UserClicks(d, IDOK); });
        ASSERT_TRUE(Run(V::kCmdProperties));
    }
    EXPECT_EQ(b->m_nBlissNr, zon);
    EXPECT_EQ(b->m_strDisplayText, "de zon");

    // The database symbol by a double click on it.
    v->Select(g);
    Settle();
    const gfx::Rect r = g->m_position;
    const gfx::Point at = v->DocToClientPoint({(r.left + r.right) / 2, (r.top + r.bottom) / 2});
    {
        TFormRunner runner;
        runner.OnForm("DlgChooseConcept", TypeAndChoose("appel"));
        v->OnLButtonDblClk(MK_LBUTTON, at);
        v->OnLButtonUp(0, at);
        Settle();
        EXPECT_EQ(runner.ran(), std::vector<std::string>{"DlgChooseConcept"});
        EXPECT_TRUE(runner.problems().empty());
    }
    EXPECT_EQ(g->m_strFirstText, "appel");
    EXPECT_EQ(g->m_strSecondText, "appel") << "another concept brings its own caption";
    EXPECT_EQ(g->m_nDatabaseId, 2004120801);
    EXPECT_NE(g->m_nConceptCode, 2);
    const int appel = g->m_nConceptCode;

    SaveCloseReopen();
    b = Find<CDrawBliss>();
    g = Find<CDrawGlarvin>();
    ASSERT_NE(b, nullptr);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(b->m_nBlissNr, zon);
    EXPECT_EQ(b->m_strWord, "zon");
    EXPECT_EQ(b->m_strDisplayText, "de zon");
    EXPECT_EQ(g->m_nConceptCode, appel);
    EXPECT_EQ(g->m_strFirstText, "appel");
    EXPECT_EQ(g->m_strSecondText, "appel");
}

// "Glarvin kleur" and "Tekst bij symbool" show at the next paint, without a
// restart of the program.
TEST_F(DrawingWindowSymbolsTest, SymbolColourAndTextWithSymbolChangeTheNextPaint)
{
    Start();
    CVeskDoc* doc = NewSheet();
    LibrariesOn();
    // Captions on (their settings answered with OK), so the symbol gets one above.
    {
        DialogRunner runner;
        runner.OnDialog(IDD_TEKST, [](CDialog& d) { UserClicks(d, IDOK); });
        ASSERT_TRUE(Run(ID_TEKST_BIJ_SYMBOOL));
    }
    ASSERT_EQ(app.MainFrame()->QueryCommandState(ID_TEKST_BIJ_SYMBOOL).m_nCheck, 1);
    {
        TFormRunner runner;
        runner.OnForm("DlgChooseConcept", TypeAndChoose("peer"));
        ASSERT_TRUE(Run(ID_INVOEGEN_GLARVIN));
    }
    ASSERT_NE(Find<CDrawGlarvin>(), nullptr);
    doc->m_nSelectionState = 0;  // no selection frame to tell apart

    const QImage monochrome = SheetPicture();
    ASSERT_TRUE(Run(ID_GLARVIN_KLEUR));
    EXPECT_EQ(app.MainFrame()->QueryCommandState(ID_GLARVIN_KLEUR).m_nCheck, 1);
    EXPECT_EQ(app.Profile().GetProfileString("glarvin", "kleurCW", ""), "YES");
    const QImage colour = SheetPicture();
    EXPECT_GT(Coloured(colour), Coloured(monochrome) + 50) << "the symbol is drawn in colour at once";
    ASSERT_TRUE(Run(ID_GLARVIN_KLEUR));
    EXPECT_EQ(SheetPicture(), monochrome) << "and in black and white again";

    const QImage withCaption = SheetPicture();
    ASSERT_TRUE(Run(ID_TEKST_BIJ_SYMBOOL));
    EXPECT_EQ(app.Profile().GetProfileString("tekst", "active", ""), "NO");
    const QImage without = SheetPicture();
    EXPECT_NE(without, withCaption) << "the caption goes at once";
    EXPECT_LT(Dark(without), Dark(withCaption));
    {
        DialogRunner runner;
        runner.OnDialog(IDD_TEKST, [](CDialog& d) { UserClicks(d, IDOK); });
        ASSERT_TRUE(Run(ID_TEKST_BIJ_SYMBOOL));
    }
    EXPECT_EQ(SheetPicture(), withCaption) << "and comes back at once";
}

// Saving shows "Bewaar nu blad: n" in the status line before each sheet is written.
TEST_F(DrawingWindowSymbolsTest, TheStatusLineNamesEachSheetBeforeItIsSaved)
{
    Start();
    NewSheet();
    ASSERT_TRUE(Run(ID_FILE_NEW));
    ASSERT_TRUE(Run(ID_FILE_NEW));
    ASSERT_EQ(app.Sheet().m_nAantalBladen, 3);
    CStatusBar& bar = app.MainFrame()->m_wndStatusBar;
    const int pane = bar.CommandToIndex(ID_PANE_STATUS);
    ASSERT_GE(pane, 0);
    // What the status line shows as each text arrives, and which sheet files exist by then.
    struct Seen {
        std::string shown;
        int files;
    };
    std::vector<Seen> seen;
    auto show = app.Sheet().m_showStatusText;
    ASSERT_TRUE(show);
    app.Sheet().m_showStatusText = [&](const CString& text) {
        show(text);
        int files = 0;
        for (int n = 1; n <= 3; ++n)
            files += std::filesystem::exists(folder_ / ("status.K0" + std::to_string(n))) ? 1 : 0;
        seen.push_back({bar.GetPaneText(pane).ToUtf8(), files});
    };
    DialogRunner runner;
    runner.OnFileDialog([&](CFileDialog& d) {
        d.SetChosenPath(ToStoredPath(folder_ / "status.K01"));
        return IDOK;
    });
    ASSERT_TRUE(Run(ID_FILE_SAVE));
    ASSERT_EQ(seen.size(), 3u);
    for (int n = 1; n <= 3; ++n) {
        EXPECT_EQ(seen[n - 1].shown, "Bewaar nu blad: " + std::to_string(n));
        EXPECT_EQ(seen[n - 1].files, n - 1) << "shown before sheet " << n << " is written";
    }
}

}  // namespace
