/*
 * Takes documents and views through drawing, printing, saving, opening and scrolling. A template
 * creates document, frame and view together, and the tests reach the view through the document.
 * Drawing is checked by grabbing the widget into an image and reading pixels, printing by the
 * order of the logged hooks and the PDF on disk, and saving by the files in a scratch directory.
 * Dialogs are answered by callbacks that must be set on a runner before the call that opens them.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QTest>
#include <QWidget>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/base/Archive.h"
#include "platform/base/MessageBox.h"
#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/RasterSurface.h"
#include "platform/ui/DialogRunner.h"
#include "platform/ui/DocTemplate.h"
#include "platform/ui/Document.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/View.h"
#include "platform/ui/WinApp.h"
#include "platform/ui/tests/UiTestSupport.h"
#include "testing/ScopedTempDir.h"
#include "testing/TempSettingsHome.h"

namespace vesk {
namespace {

namespace fs = std::filesystem;

// Shared by the PaintView instances, so it must be cleared before a run whose hook order is
// compared.
std::vector<std::string> g_hooks;

class NoteDoc : public CDocument {
public:
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring()) {
            ar << text;
            // Thrown after the text has gone into the archive, so the save breaks halfway and not
            // before it has begun.
            if (failWhileSaving)
                throw CArchiveException(CArchiveException::genericException);
            ar << static_cast<std::int32_t>(42);
        } else {
            std::int32_t check = 0;
            ar >> text >> check;
        }
    }
    CString text;
    bool failWhileSaving = false;
};

class PaintView : public CView {
public:
    void OnDraw(CDC* dc) override
    {
        // Right and bottom edges are left out: the red covers x 10 to 29 and y 10 to 19.
        dc->FillSolidRect({10, 10, 30, 20}, gfx::RGB(255, 0, 0));
    }
    void OnBeginPrinting(CDC*, CPrintInfo*) override { g_hooks.push_back("begin"); }
    void OnPrepareDC(CDC* dc, CPrintInfo* info) override
    {
        // Drawing without a print job brings no print info, and only printed pages belong in the
        // log.
        if (info)
            g_hooks.push_back("prepare " + std::to_string(info->m_nCurPage));
    }
    void OnPrint(CDC* dc, CPrintInfo* info) override
    {
        g_hooks.push_back("print " + std::to_string(info->m_nCurPage));
        EXPECT_TRUE(dc->IsPrinting());
        EXPECT_GT(info->m_rectDraw.Width(), 1000);
        CView::OnPrint(dc, info);
    }
    void OnEndPrinting(CDC*, CPrintInfo*) override { g_hooks.push_back("end"); }
};

class ViewDocumentTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsureUiApplication();
        g_hooks.clear();
        notes = CDocTemplate::Make<NoteDoc, CFrameWnd, PaintView>(7000);
        app.AddDocTemplate(notes.get());
    }
    void TearDown() override
    {
        // Documents close while the template and app still exist; the pump then carries out the
        // deletions their windows left pending, so none reach the next test.
        app.CloseAllDocuments(TRUE);
        testing::PumpEvents();
    }
    std::string Path(const char* name) const { return (dir / name).string(); }

    CWinApp app{"Proef"};
    std::unique_ptr<CDocTemplate> notes;
    const vesk::sim::TempSettingsHome home;
    const vesk::test::ScopedTempDir scratch{"vesk-ui"};
    // Must stay below scratch: members are initialised in the order they are declared, and this
    // one reads scratch.
    const fs::path dir = scratch.path();
    ScriptedMessageBoxes boxes;
};

TEST_F(ViewDocumentTest, ViewDrawsThroughTheDeviceContextOntoItsWindow)
{
    auto* doc = notes->OpenDocumentFile(nullptr);
    ASSERT_NE(doc, nullptr);
    QWidget* w = doc->GetFirstView()->GetWidget();
    w->resize(64, 48);
    const QImage shot = w->grab().toImage();
    // The mask drops the alpha byte, so the values compare as plain RGB.
    auto rgb = [&](int x, int y) { return shot.pixel(x, y) & 0xFFFFFFu; };
    EXPECT_EQ(rgb(15, 15), 0xFF0000u);
    EXPECT_EQ(rgb(30, 15), 0xFFFFFFu);  // right edge left out
    EXPECT_EQ(rgb(5, 5), 0xFFFFFFu);
}

TEST_F(ViewDocumentTest, CaretLiesOverThePictureAndTabReachesTheView)
{
    struct KeyView : PaintView {
        void OnKeyDown(UINT key, UINT, UINT) override { keys.push_back(key); }
        std::vector<UINT> keys;
    };
    auto keyTemplate = CDocTemplate::Make<NoteDoc, CFrameWnd, KeyView>(7001);
    auto* doc = keyTemplate->OpenDocumentFile(nullptr);
    auto* view = static_cast<KeyView*>(doc->GetFirstView());
    view->GetWidget()->resize(64, 48);
    view->CreateSolidCaret(4, 4);
    view->SetCaretPos({40, 30});
    // The caret covers x 40 to 43 and y 30 to 33, so this pixel lies inside it. It is still white
    // because a created caret stays hidden until ShowCaret.
    EXPECT_EQ(view->GetWidget()->grab().toImage().pixel(41, 31) & 0xFFFFFFu, 0xFFFFFFu);
    view->ShowCaret();
    EXPECT_EQ(view->GetWidget()->grab().toImage().pixel(41, 31) & 0xFFFFFFu, 0x808080u);
    view->HideCaret();
    EXPECT_EQ(view->GetWidget()->grab().toImage().pixel(41, 31) & 0xFFFFFFu, 0xFFFFFFu);
    // Qt normally uses Tab to move the focus to another widget; here the view has to receive it as
    // a key, like the arrow.
    QTest::keyClick(view->GetWidget(), Qt::Key_Tab);
    QTest::keyClick(view->GetWidget(), Qt::Key_Left);
    EXPECT_EQ(view->keys, (std::vector<UINT>{VK_TAB, VK_LEFT}));
    // The template is a local that was not added to app, so its document is closed here, before
    // the template goes out of scope.
    doc->OnCloseDocument();
}

TEST_F(ViewDocumentTest, PartOfTheWindowIsDrawnWithItsRegionAsTheClip)
{
    // Draws a shape crossing every region below and notes the clip it got.
    struct ClipView : PaintView {
        void OnDraw(CDC* dc) override
        {
            clipped = dc->state().clip.has_value();
            dc->GetClipBox(&box);
            dc->FillSolidRect({5, 5, 60, 40}, gfx::RGB(0, 0, 255));
            // The curve runs through the window, so a part drawn with a shifted origin or a
            // rescaled shape would show different pixels.
            dc->Ellipse(0, 0, 64, 48);
        }
        bool clipped = false;
        gfx::Rect box;
    };
    auto clipTemplate = CDocTemplate::Make<NoteDoc, CFrameWnd, ClipView>(7003);
    auto* doc = clipTemplate->OpenDocumentFile(nullptr);
    auto* view = static_cast<ClipView*>(doc->GetFirstView());
    QWidget* w = view->GetWidget();
    w->resize(64, 48);
    view->CreateSolidCaret(4, 4);
    // The caret covers x 20 to 23 and y 12 to 15, which lies inside the first two parts below, so
    // they also check that it is painted over a partial picture.
    view->SetCaretPos({20, 12});
    view->ShowCaret();
    const QImage full = w->grab().toImage();
    EXPECT_FALSE(view->clipped);
    for (const QRect& part : {QRect(0, 0, 24, 16), QRect(18, 10, 30, 20), QRect(63, 47, 1, 1)}) {
        const QImage shot = w->grab(part).toImage();
        EXPECT_TRUE(view->clipped);
        // QRect's right() and bottom() name the last pixel inside, while gfx::Rect ends one past
        // it. For the second part right() is 47 and bottom() is 29, so the box is 18, 10, 48, 30.
        EXPECT_EQ(view->box, (gfx::Rect{part.left(), part.top(), part.right() + 1, part.bottom() + 1}));
        ASSERT_EQ(shot.size(), part.size());
        // The partial image starts at its own 0,0, so the full picture is read at the part's
        // offset.
        for (int y = 0; y < part.height(); ++y)
            for (int x = 0; x < part.width(); ++x)
                ASSERT_EQ(shot.pixel(x, y) & 0xFFFFFFu, full.pixel(part.left() + x, part.top() + y) & 0xFFFFFFu)
                    << part.left() + x << "," << part.top() + y;
    }
    doc->OnCloseDocument();
}

TEST_F(ViewDocumentTest, PrintJobRunsTheHooksPerPageIntoAPdfFile)
{
    auto* doc = notes->OpenDocumentFile(nullptr);
    CView* view = doc->GetFirstView();
    DialogRunner runner;
    runner.OnPrintDialog([&](CPrintInfo& info) {
        info.m_nFromPage = 2;
        info.m_nToPage = 3;
        info.m_strOutputPath = Path("afdruk.pdf").c_str();
        return IDOK;
    });
    CPrintInfo info;
    info.SetMaxPage(5);
    ASSERT_TRUE(view->DoPrint(info));
    // The range chosen in the dialog wins over the five pages on offer: begin and end come once,
    // with prepare before print for pages 2 and 3.
    EXPECT_EQ(g_hooks, (std::vector<std::string>{"begin", "prepare 2", "print 2", "prepare 3", "print 3", "end"}));
    std::ifstream pdf(Path("afdruk.pdf"), std::ios::binary);
    std::string head(4, '\0');
    pdf.read(head.data(), 4);
    EXPECT_EQ(head, "%PDF");
    // Cancelled in the dialog: nothing runs.
    g_hooks.clear();
    runner.OnPrintDialog([](CPrintInfo&) { return IDCANCEL; });
    CPrintInfo again;
    EXPECT_FALSE(view->DoPrint(again));
    EXPECT_TRUE(g_hooks.empty());
}

// A print that names neither a printer nor a file asks for a PDF file in the
// save dialog, whether it comes without a print dialog or the print dialog
// left both empty; cancelled there, nothing is printed and nothing written.
// A preview needs no file and asks nothing.
TEST_F(ViewDocumentTest, APrintWithoutPrinterOrFileAsksForTheFile)
{
    struct DirectView : PaintView {
        BOOL OnPreparePrinting(CPrintInfo* info) override
        {
            // Set before DoPreparePrinting, which then goes on without a print dialog.
            info->m_bDirect = true;
            return DoPreparePrinting(info);
        }
    };
    auto directTemplate = CDocTemplate::Make<NoteDoc, CFrameWnd, DirectView>(7004);
    CView* direct = directTemplate->OpenDocumentFile(nullptr)->GetFirstView();
    CView* dialog = notes->OpenDocumentFile(nullptr)->GetFirstView();
    const struct {
        const char* what;
        CView* view;
        bool chosen;  // the file dialog answers OK with a file
    } cases[] = {
        {"without a print dialog", direct, true},
        {"without a print dialog, file dialog cancelled", direct, false},
        {"print dialog left both empty", dialog, true},
        {"print dialog left both empty, file dialog cancelled", dialog, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        g_hooks.clear();
        // Each case has its own file name, so a PDF from an earlier case cannot satisfy the check
        // that the file exists.
        const fs::path pdf = dir / (std::string(c.what) + ".pdf");
        DialogRunner runner;
        // The direct view gets no handler, as no print dialog should open for it.
        if (c.view == dialog)
            runner.OnPrintDialog([](CPrintInfo& info) {
                info.m_strOutputPath.Empty();
                info.m_strPrinterName.Empty();
                return IDOK;
            });
        int asked = 0;
        runner.OnFileDialog([&](CFileDialog& dlg) {
            ++asked;
            EXPECT_FALSE(dlg.IsOpenDialog());
            EXPECT_EQ(dlg.DefaultExtension(), "pdf");
            EXPECT_EQ(dlg.Filters().size(), 1u);
            // The size is tested again because the expectation above does not stop the test, and
            // indexing an empty list would be undefined.
            EXPECT_TRUE(dlg.Filters().size() == 1 && dlg.Filters()[0].patterns == std::vector<CString>{"*.pdf"});
            if (!c.chosen)
                return IDCANCEL;
            dlg.SetChosenPath(CString::FromUtf8(pdf.string()));
            return IDOK;
        });
        CPrintInfo info;
        info.SetMaxPage(1);
        EXPECT_EQ(c.view->DoPrint(info), c.chosen ? TRUE : FALSE);
        EXPECT_EQ(asked, 1);
        EXPECT_TRUE(runner.problems().empty());
        EXPECT_EQ(fs::exists(pdf), c.chosen);
        EXPECT_EQ(g_hooks.empty(), !c.chosen) << "the pages are drawn only for a file";
        if (c.chosen) {
            EXPECT_EQ(info.m_strOutputPath, CString::FromUtf8(pdf.string()));
        }
    }

    // A fresh runner with only a preview handler: neither a print nor a file dialog is expected
    // from here on.
    DialogRunner runner;
    int pages = 0;
    runner.OnPrintPreview([&](const std::vector<gfx::RasterSurface>& shown) { pages = static_cast<int>(shown.size()); });
    CPrintInfo info;
    info.SetMaxPage(1);
    EXPECT_TRUE(dialog->DoPrintPreview(info));
    EXPECT_EQ(pages, 1);
    EXPECT_TRUE(runner.problems().empty()) << "a preview asks for no file";
    EXPECT_TRUE(info.m_strOutputPath.IsEmpty());
}

TEST_F(ViewDocumentTest, DocumentSavesAndOpensThroughItsArchive)
{
    auto* doc = static_cast<NoteDoc*>(notes->OpenDocumentFile(nullptr));
    doc->text = CString::FromUtf8("één blad");
    doc->SetModifiedFlag();
    // A successful save also clears the modified flag and takes the title from the file name.
    ASSERT_TRUE(doc->DoSave(Path("blad.zv1").c_str()));
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(doc->GetTitle(), "blad.zv1");
    auto* again = static_cast<NoteDoc*>(notes->OpenDocumentFile(Path("blad.zv1").c_str()));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->text, CString::FromUtf8("één blad"));
    EXPECT_EQ(again->GetPathName(), Path("blad.zv1").c_str());
    EXPECT_EQ(boxes.count(), 0u);
}

TEST_F(ViewDocumentTest, FailedSaveKeepsTheOldFileAndSaysSo)
{
    auto* doc = static_cast<NoteDoc*>(notes->OpenDocumentFile(nullptr));
    doc->text = "oud";
    ASSERT_TRUE(doc->DoSave(Path("blad.zv1").c_str()));
    const auto before = fs::file_size(Path("blad.zv1"));
    // Longer than the old text on purpose, so a file that had been overwritten would show it in
    // its size.
    doc->text = "nieuw en langer";
    doc->failWhileSaving = true;
    EXPECT_FALSE(doc->DoSave(Path("blad.zv1").c_str()));
    EXPECT_EQ(fs::file_size(Path("blad.zv1")), before);
    EXPECT_EQ(boxes.lastText(), CString("Kan ") + Path("blad.zv1").c_str() + " niet opslaan.");
    // No stray temporary file is left beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

TEST_F(ViewDocumentTest, BrokenOrMissingFileOpensNothing)
{
    {
        // The literal is split because a and b are hex digits and would otherwise join the escape;
        // the file holds three bytes. The unnamed stream closes it at the end of the statement,
        // before it is opened below.
        std::ofstream(Path("kapot.zv1"), std::ios::binary) << "\x05" "ab";
    }
    EXPECT_EQ(notes->OpenDocumentFile(Path("kapot.zv1").c_str()), nullptr);
    EXPECT_EQ(notes->OpenDocumentFile(Path("weg.zv1").c_str()), nullptr);
    EXPECT_TRUE(notes->Documents().empty());
    // Stops the test here if a box is missing, since the next lines index both.
    ASSERT_EQ(boxes.count(), 2u);
    EXPECT_NE(boxes.shown()[0].text.Find("beschadigd"), -1);
    EXPECT_NE(boxes.shown()[1].text.Find("niet vinden"), -1);
}

TEST_F(ViewDocumentTest, RecentFilesKeepFourNewestFirstInTheProfile)
{
    app.SetRegistryKey("Hollarin");
    app.LoadStdProfileSettings(4);
    // After five files the limit of four has dropped "een". The sixth differs from "twee" only in
    // case, so it replaces that entry and moves to the front with its new spelling.
    for (const char* p : {"/a/een.zv1", "/a/twee.zv1", "/a/drie.zv1", "/a/vier.zv1", "/a/vijf.zv1", "/A/TWEE.ZV1"})
        app.AddToRecentFileList(p);
    const std::vector<CString> expected{"/A/TWEE.ZV1", "/a/vijf.zv1", "/a/vier.zv1", "/a/drie.zv1"};
    EXPECT_EQ(app.RecentFiles(), expected);
    // No save is asked for and app is still alive, so the list can only match if adding a file
    // already stored it.
    CWinApp other("Proef");
    other.SetRegistryKey("Hollarin");
    other.LoadStdProfileSettings(4);
    EXPECT_EQ(other.RecentFiles(), expected);
}

}  // namespace
}  // namespace vesk

#include "platform/ui/PrintDialog.h"
#include "platform/ui/ScrollView.h"

namespace vesk {
namespace {

TEST(PrintDialog, PagesCopiesAndFileComeBackAndABackwardRangeIsRefused)
{
    EnsureUiApplication();
    CPrintInfo info;
    info.SetMaxPage(5);
    info.m_strOutputPath = "/tmp/blad.pdf";
    ScriptedMessageBoxes boxes;
    DialogRunner runner;
    runner.OnDialog(0, [&](CDialog& d) {
        EXPECT_EQ(d.GetDlgItemText(CPrintDialog::kFile), "/tmp/blad.pdf");
        EXPECT_FALSE(d.GetDlgItem(CPrintDialog::kSelection)->IsWindowEnabled());
        UserClicks(d, CPrintDialog::kRange);
        UserTypes(d, CPrintDialog::kFrom, "3");
        UserTypes(d, CPrintDialog::kTo, "2");
        UserClicks(d, IDOK);
        // The lower bound is the first page just typed and the upper one the maximum page, so the
        // range 3 to 2 is refused. The dialog stays open for the corrected entry.
        EXPECT_EQ(boxes.lastText(), "Geef een geheel getal tussen 3 en 5.");
        UserTypes(d, CPrintDialog::kTo, "4");
        UserTypes(d, CPrintDialog::kCopies, "2");
        UserClicks(d, IDOK);
    });
    CPrintDialog dlg(info, FALSE);
    ASSERT_EQ(dlg.DoModal(), IDOK);
    // The dialog writes into the info it was given, so the caller reads the answers there.
    EXPECT_EQ(info.m_nFromPage, 3u);
    EXPECT_EQ(info.m_nToPage, 4u);
    EXPECT_EQ(info.m_nCopies, 2u);
    EXPECT_FALSE(info.m_bSelection);
    EXPECT_TRUE(runner.problems().empty());
}

}  // namespace
}  // namespace vesk

namespace vesk {
namespace {

// Draws a 4 by 4 green square at 60,70 and records the clip box of each paint, so a test can see
// both where the picture lands and which part was asked for.
class BigView : public CScrollView {
public:
    void OnDraw(CDC* dc) override
    {
        gfx::Rect box;
        dc->GetClipBox(&box);
        clipBoxes.push_back(box);
        dc->FillSolidRect({60, 70, 64, 74}, gfx::RGB(0, 160, 0));
    }
    std::vector<gfx::Rect> clipBoxes;
};

TEST(ScrollView, ScrollsInDeviceUnitsAndMovesThePicture)
{
    EnsureUiApplication();
    CWinApp app("Proef");
    auto tmpl = CDocTemplate::Make<CDocument, CFrameWnd, BigView>(7002);
    app.AddDocTemplate(tmpl.get());
    CDocument* doc = tmpl->OpenDocumentFile(nullptr);
    auto* view = static_cast<BigView*>(doc->GetFirstView());
    view->GetWidget()->resize(220, 220);
    view->SetScrollSizes(gfx::MM_TEXT, {1000, 1000}, {100, 100}, {10, 10});
    EXPECT_EQ(view->GetTotalSize(), (gfx::Size{1000, 1000}));
    EXPECT_TRUE(view->OnScrollBy({50, 60}));
    EXPECT_EQ(view->GetScrollPosition(), (gfx::Point{50, 60}));
    // Nothing to scroll before the start.
    view->ScrollToPosition({0, 0});
    // Already at the start, so a negative step moves nothing and reports that.
    EXPECT_FALSE(view->OnScrollBy({-5, -5}));
    view->ScrollToPosition({50, 60});
    // Qt gives a scroll area's viewport this object name; the picture is painted there and not on
    // the outer widget.
    QWidget* viewport = view->GetWidget()->findChild<QWidget*>("qt_scrollarea_viewport");
    ASSERT_NE(viewport, nullptr);
    const QImage shot = viewport->grab().toImage();
    // Scrolled by 50,60, the square at 60,70 appears at 10,10 and covers this pixel. The next one,
    // at the square's unscrolled place, must be white.
    EXPECT_EQ(shot.pixel(11, 11) & 0xFFFFFFu, 0x00A000u);
    EXPECT_EQ(shot.pixel(61, 71) & 0xFFFFFFu, 0xFFFFFFu);
    // A part of the viewport: the clip goes in viewport pixels, past the
    // scroll position in the view's own units.
    view->clipBoxes.clear();
    const QImage part = viewport->grab(QRect(8, 9, 6, 5)).toImage();
    ASSERT_EQ(view->clipBoxes.size(), 1u);
    // The grabbed part starts at 8,9, and adding the scroll position 50,60 gives 58,69; its 6 by 5
    // pixels end at 64,74.
    EXPECT_EQ(view->clipBoxes[0], (gfx::Rect{58, 69, 64, 74}));
    // The part holds white pixels as well as the square, so a picture shifted by even one pixel
    // would differ.
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(part.pixel(x, y) & 0xFFFFFFu, shot.pixel(8 + x, 9 + y) & 0xFFFFFFu) << x << "," << y;
    // Closed while the template and app are still in scope, as both are locals of this test.
    doc->OnCloseDocument();
}

}  // namespace
}  // namespace vesk
