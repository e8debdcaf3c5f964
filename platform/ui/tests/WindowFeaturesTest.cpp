/*
 * Runs the window classes against real toolkit widgets, with neither a user nor real waiting
 * involved. Painting is checked by grabbing a widget into an image, which makes the window
 * object's OnPaint run, and reading single pixels back. Drops are sent as toolkit events straight
 * to the widget, menu picks come from callbacks queued on a DialogRunner, and the timer runs on a
 * fake clock.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDropEvent>
#include <QImage>
#include <filesystem>
#include <unistd.h>
#include <QLabel>
#include <QMimeData>
#include <QUrl>

#include "platform/ui/CursorShapes.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/DialogRunner.h"
#include "platform/ui/PaintDC.h"
#include "platform/ui/PopupMenu.h"
#include "platform/ui/WinApp.h"
#include "testing/ScopedTempDir.h"

namespace vesk {
namespace {

constexpr UINT kSwatchDialog = 9201;
constexpr int kSwatch = 300;

// A control taken over and painted by its window object, like a colour swatch.
class Swatch : public CWnd {
public:
    // Counts its runs, so that the test can tell that the grab reached this override.
    void OnPaint() override
    {
        CPaintDC dc(this);
        dc.FillSolidRect(dc.m_rcPaint, color);
        ++paints;
    }
    COLORREF color = gfx::RGB(0, 128, 255);
    int paints = 0;
};

TEST(OwnerDraw, ATakenOverControlShowsWhatItsOnPaintDraws)
{
    EnsureUiApplication();
    DialogTemplate t;
    t.cx = 80;
    t.cy = 40;
    t.controls = {{kSwatch, ControlKind::Frame, "", 4, 4, 30, 20, 0}};
    AppResources().AddDialog(kSwatchDialog, t);
    CDialog dlg(kSwatchDialog);
    ASSERT_TRUE(dlg.Create(kSwatchDialog));
    // The swatch takes over a control that the dialog has already made from its template, so
    // Create has to come first.
    Swatch swatch;
    ASSERT_TRUE(CDialog::SubclassDlgItem(swatch, kSwatch, &dlg));
    EXPECT_EQ(dlg.GetDlgItem(kSwatch), &swatch);
    swatch.SetOwnerDraw();
    const QImage shot = swatch.GetWidget()->grab().toImage();
    EXPECT_GT(swatch.paints, 0);
    // The mask drops the alpha byte. QImage gives red in the highest of the three colour bytes, so
    // RGB(0, 128, 255) reads back as 0x0080FF.
    EXPECT_EQ(shot.pixel(2, 2) & 0xFFFFFFu, 0x0080FFu);
    // Destroyed while the swatch still exists; at the end of the scope the swatch, declared later,
    // would go before the dialog.
    dlg.DestroyWindow();
}

TEST(OwnerDraw, ControlColoursReachThePalette)
{
    EnsureUiApplication();
    QLabel label("Rood");
    CWnd* w = CWnd::FromHandle(&label);
    // The first colour is the text, the second the background. The background also needs
    // autoFillBackground, or the toolkit would not fill the label with it.
    w->SetControlColors(gfx::RGB(255, 0, 0), gfx::RGB(0, 0, 0));
    EXPECT_EQ(label.palette().color(QPalette::WindowText), QColor(255, 0, 0));
    EXPECT_EQ(label.palette().color(QPalette::Window), QColor(0, 0, 0));
    EXPECT_TRUE(label.autoFillBackground());
}

TEST(DroppedFiles, ArriveAsPathsWhenAccepted)
{
    EnsureUiApplication();
    struct Target : CWnd {
        void OnDropFiles(const std::vector<GivenFile>& f) override { files = f; }
        std::vector<GivenFile> files;
    } target;
    QWidget widget;
    target.Attach(&widget);
    target.DragAcceptFiles(TRUE);
    EXPECT_TRUE(widget.acceptDrops());
    QMimeData data;
    // A folder name the code page cannot hold arrives marked, never as another name.
    data.setUrls({QUrl::fromLocalFile("/tmp/bladen/set.zv1"), QUrl("http://example.invalid/x"),
                  QUrl::fromLocalFile(QString::fromUtf8("/tmp/\xc5\x81\xc3\xb3\x64\xc5\xba/set.K01"))});
    // The toolkit offers a drop only to a widget that accepted the drag on entering, so the enter
    // event goes first.
    QDragEnterEvent enter(QPoint(1, 1), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&widget, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(1, 1), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&widget, &drop);
    // Three URLs go in and two files come out: the http one is no local file and is left out,
    // while the unusable name keeps its entry.
    ASSERT_EQ(target.files.size(), 2u);
    EXPECT_EQ(target.files[0], (GivenFile{"/tmp/bladen/set.zv1", GivenFile::Trouble::None}));
    EXPECT_EQ(target.files[1].trouble, GivenFile::Trouble::NameUnusable);
    // The widget, declared after the target, is destroyed first, so the link between them ends
    // here.
    target.Detach();
}

TEST(Cursors, PlatformIdsMapToShapes)
{
    EXPECT_EQ(CursorShapeOf(IDC_ARROW), Qt::ArrowCursor);
    EXPECT_EQ(CursorShapeOf(IDC_CROSS), Qt::CrossCursor);
    EXPECT_EQ(CursorShapeOf(32640), Qt::SizeAllCursor);
    EXPECT_EQ(CursorShapeOf(32642), Qt::SizeFDiagCursor);
    EXPECT_EQ(CursorShapeOf(32643), Qt::SizeBDiagCursor);
    EXPECT_EQ(CursorShapeOf(32644), Qt::SizeHorCursor);
    EXPECT_EQ(CursorShapeOf(32645), Qt::SizeVerCursor);
    // An id without a shape of its own gives the arrow.
    EXPECT_EQ(CursorShapeOf(12345), Qt::ArrowCursor);
}

TEST(PopupMenu, ItemsFollowUpdateHandlersAndOnlyEnabledOnesRun)
{
    constexpr UINT kMenu = 20, kCut = 57635, kPaste = 57637, kGrid = 41000;
    AppResources().AddMenu(kMenu, {{MenuItem::Popup("", {MenuItem::Command(kCut, "&Knippen"), MenuItem::Separator(),
                                                          MenuItem::Command(kPaste, "&Plakken"), MenuItem::Command(kGrid, "Raster")})}});
    CCmdTarget target;
    int cuts = 0, pastes = 0;
    // Cut has a command handler and no update handler, which is enough to enable it; paste has
    // both, and its update handler turns it off.
    target.MapCommand(kCut, [&] { ++cuts; });
    target.MapCommand(kPaste, [&] { ++pastes; });
    target.MapUpdate(kPaste, [](CCmdUI* ui) { ui->Enable(FALSE); });
    // The two callbacks answer the first two TrackPopupMenu calls in the order they are queued.
    DialogRunner runner;
    runner.OnPopupMenu([](const std::vector<PopupItemState>& items) {
        EXPECT_EQ(items.size(), 4u);
        EXPECT_TRUE(items[0].enabled);
        EXPECT_TRUE(items[1].separator);
        EXPECT_FALSE(items[2].enabled);
        EXPECT_FALSE(items[3].enabled);  // no handler: grey
        return kCut;
    });
    runner.OnPopupMenu([](const std::vector<PopupItemState>&) { return kPaste; });
    EXPECT_EQ(TrackPopupMenu(kMenu, 0, {10, 10}, &target), kCut);
    // The callback picks paste, but a disabled item counts as no choice: the result is 0 and
    // pastes stays 0.
    EXPECT_EQ(TrackPopupMenu(kMenu, 0, {10, 10}, &target), 0u);
    EXPECT_EQ(cuts, 1);
    EXPECT_EQ(pastes, 0);
    // The menu holds one popup, at index 0, so index 5 finds none.
    EXPECT_EQ(TrackPopupMenu(kMenu, 5, {10, 10}, &target), 0u);
}

}  // namespace
}  // namespace vesk

#include "platform/base/Clock.h"

namespace vesk {
namespace {

// A window like a splash screen: a frameless top window that paints itself
// and goes away on its timer.
class Splash : public CWnd {
public:
    void OnPaint() override
    {
        CPaintDC dc(this);
        dc.FillSolidRect(dc.m_rcPaint, gfx::RGB(0, 0, 128));
    }
    // The window goes away while its own timer is being handled; the Splash object itself lives
    // on, without a window.
    void OnTimer(UINT_PTR) override { DestroyWindow(); }
};

TEST(OwnWindow, PopupPaintsItselfAndClosesOnItsTimer)
{
    EnsureUiApplication();
    FakeClock clock;
    // Installed before SetTimer, so that the timer's start and its due check go by the same fake
    // time.
    ScopedClock scoped(clock);
    Splash splash;
    ASSERT_TRUE(splash.CreateEx(0, "Vesk", WS_VISIBLE | WS_POPUP, 10, 10, 40, 30, nullptr));
    EXPECT_TRUE(splash.IsWindowVisible());
    EXPECT_EQ(splash.GetWidget()->grab().toImage().pixel(20, 15) & 0xFFFFFFu, 0x000080u);
    gfx::Rect client;
    splash.GetClientRect(&client);
    EXPECT_EQ(client, (gfx::Rect{0, 0, 40, 30}));
    gfx::Point p{3, 4};
    splash.ClientToScreen(&p);
    gfx::Rect window;
    splash.GetWindowRect(&window);
    // Without a frame the client area starts at the window's own corner: for a window at (10, 10),
    // client point (3, 4) is (13, 14) on the screen.
    EXPECT_EQ(p, (gfx::Point{window.left + 3, window.top + 4}));
    splash.ScreenToClient(&p);
    EXPECT_EQ(p, (gfx::Point{3, 4}));
    const vesk::test::ScopedTempDir scratch("vesk-splash");
    const std::string shot = (scratch / "splash.png").string();
    ASSERT_TRUE(splash.SaveWindowImage(shot));
    EXPECT_EQ(QImage(QString::fromStdString(shot)).size(), QSize(40, 30));
    splash.SetTimer(1, 5000);
    clock.advanceMs(5000);
    // The timer is due once exactly 5000 ms have passed, and the result counts the timers that
    // fired.
    EXPECT_EQ(CWnd::FireDueTimers(), 1);
    EXPECT_FALSE(splash.IsWindow());
    // A child needs a parent.
    CWnd orphan;
    EXPECT_FALSE(orphan.CreateEx(0, "", WS_CHILD, 0, 0, 5, 5, nullptr));
}

}  // namespace
}  // namespace vesk
