/*
 * Drives the common dialogs and message boxes with nobody at the screen. Scripted tests queue
 * answers on a DialogRunner; on-screen tests start a timer before the modal call, because that
 * call returns only when the dialog has ended. The timer's callback runs inside the dialog's own
 * event loop, finds the dialog as the active modal widget, reads it and ends it. What it saw goes
 * out through captured locals, which are checked after the call. The file-filter tests are plain
 * function calls and need no application.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFontDialog>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <cctype>
#include <functional>

#include "platform/ui/CommonDialogs.h"
#include "platform/ui/DialogRunner.h"
#include "platform/ui/MessageBoxes.h"
#include "platform/ui/WinApp.h"
#include "testing/EventLoopWait.h"
#include "testing/ScopedTempDir.h"

namespace vesk {
namespace {

TEST(FileFilter, ParsesTextPatternPairsUpToTheEmptyPair)
{
    // The empty text between the two bars ends the list, so the pair after it is not counted and
    // two filters remain. Blanks after a semicolon are dropped, while the case of a pattern is
    // kept as written.
    const auto filters = ParseFileFilter("Bladen (*.zv1)|*.zv1|Plaatjes|*.bmp; *.JPG;*.wmf||Rest|*.*|");
    ASSERT_EQ(filters.size(), 2u);
    EXPECT_EQ(filters[0].text, "Bladen (*.zv1)");
    EXPECT_EQ(filters[0].patterns, (std::vector<CString>{"*.zv1"}));
    EXPECT_EQ(filters[1].patterns, (std::vector<CString>{"*.bmp", "*.JPG", "*.wmf"}));
    EXPECT_TRUE(ParseFileFilter("").empty());
}

TEST(FileFilter, PatternsMatchWithoutRegardToCase)
{
    struct Case {
        const char* name;
        const char* pattern;
        bool match;
    } cases[] = {
        {"BLAD1.ZV1", "*.zv1", true},   {"blad1.zv1", "*.ZV1", true},  {"blad1.zv10", "*.zv1", false},
        {"Foto.Jpg", "*.jpg", true},    {"a.zvl", "?.zvl", true},      {"ab.zvl", "?.zvl", false},
        {"LEESMIJ", "*.*", true},       {"x.tar.gz", "*.gz", true},    {"bibliotheek.zvl", "bib*.ZVL", true},
    };
    // A pattern has to cover the whole name: "*.zv1" refuses "blad1.zv10". A question mark takes
    // exactly one character, a star may run across dots ("x.tar" in "x.tar.gz"), and "*.*" also
    // takes a name without a dot.
    for (const Case& c : cases)
        EXPECT_EQ(MatchesFilePattern(c.name, c.pattern), c.match) << c.name << " " << c.pattern;
}

TEST(FileDialog, ScriptedAnswerGetsTheDefaultExtensionWhenSaving)
{
    EnsureUiApplication();
    DialogRunner runner;
    // Answers are used up in the order they were queued: this one serves the save dialog, the next
    // one the open dialog.
    runner.OnFileDialog([](CFileDialog& d) {
        EXPECT_FALSE(d.IsOpenDialog());
        EXPECT_EQ(d.Filters().size(), 1u);
        EXPECT_EQ(d.m_ofn.lpstrInitialDir, "/tmp/bladen");
        // The chosen path has no extension; the dialog adds its default "zv1" after the script has
        // answered, which gives "nieuw.zv1" below.
        d.SetChosenPath("/tmp/bladen/nieuw");
        return IDOK;
    });
    runner.OnFileDialog([](CFileDialog&) { return IDCANCEL; });
    CFileDialog save(FALSE, "zv1", "nieuw", OFN_OVERWRITEPROMPT, "Bladen|*.zv1||");
    // Has to be set before DoModal, as the script reads it while the dialog runs.
    save.m_ofn.lpstrInitialDir = "/tmp/bladen";
    ASSERT_EQ(save.DoModal(), IDOK);
    EXPECT_EQ(save.GetPathName(), "/tmp/bladen/nieuw.zv1");
    EXPECT_EQ(save.GetFileName(), "nieuw.zv1");
    EXPECT_EQ(save.GetFileTitle(), "nieuw");
    EXPECT_EQ(save.GetFileExt(), "zv1");
    EXPECT_EQ(save.GetFolderPath(), "/tmp/bladen");
    CFileDialog open(TRUE, nullptr, nullptr, OFN_FILEMUSTEXIST, "Alles|*.*||");
    EXPECT_EQ(open.DoModal(), IDCANCEL);
    EXPECT_TRUE(runner.problems().empty());
}

TEST(ColorDialog, CustomColoursGoInAndComeBack)
{
    EnsureUiApplication();
    // Sixteen different greys, 0x000000 to 0x0F0F0F, so that a lost or swapped entry shows. The
    // same array serves as input and output and must outlive the dialog's run.
    COLORREF custom[16];
    for (int i = 0; i < 16; ++i)
        custom[i] = static_cast<COLORREF>(0x010101 * i);
    // A COLORREF is 0x00BBGGRR, so 0x0000FF is pure red; were red and blue exchanged on the way
    // through the toolkit, 0xFF0000 would come back.
    CColorDialog dlg(0x0000FF, CC_FULLOPEN | CC_RGBINIT);
    dlg.m_cc.lpCustColors = custom;
    // The on-screen dialog, accepted at once: colours survive the round trip.
    QTimer::singleShot(0, [] {
        if (QWidget* w = QApplication::activeModalWidget())
            static_cast<QDialog*>(w)->accept();
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.GetColor(), 0x0000FFu);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(custom[i], static_cast<COLORREF>(0x010101 * i));
}

TEST(FontDialog, ScriptedChoiceFillsTheCallersLogicalFont)
{
    EnsureUiApplication();
    gfx::LOGFONT lf;
    lf.lfFaceName = "Arial";
    lf.lfHeight = -16;
    DialogRunner runner;
    runner.OnFontDialog([](CFontDialog& d) {
        EXPECT_EQ(d.GetFaceName(), "Arial");
        // The script changes a copy; the choice counts only through SetChosenFont, and reaches the
        // caller's lf because the dialog was built on its address.
        gfx::LOGFONT chosen = d.m_lf;
        chosen.lfHeight = -32;
        chosen.lfWeight = 700;
        d.SetChosenFont(chosen);
        d.m_cf.rgbColors = 0x00FF00;
        return IDOK;
    });
    CFontDialog dlg(&lf);
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(lf.lfHeight, -32);
    EXPECT_TRUE(dlg.IsBold());
    // GetSize counts in tenths of a point: 32 * 72 / 96 = 24 points, so 240.
    EXPECT_EQ(dlg.GetSize(), 240);  // 32 pixels at 96 per inch: 24 points
    EXPECT_EQ(dlg.GetColor(), 0x00FF00u);
    // The record survives its 60-byte form.
    auto back = gfx::LOGFONT::FromBytes(lf.ToBytes());
    // An assertion rather than an expectation, since the next line reads the value.
    ASSERT_TRUE(back.ok());
    EXPECT_EQ(*back, lf);
}

// Acts on the on-screen font dialog once it shows.
class WhenFontDialogShows {
public:
    // Must be created before DoModal and stay in scope until it returns: the timer first fires
    // inside the dialog's loop, and the connection ends with the timer, a member of this object.
    explicit WhenFontDialogShows(std::function<void(QFontDialog&)> act)
    {
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, [this, act] {
            // The cast gives null for another kind of modal window, and then the next tick simply
            // tries again.
            auto* dlg = qobject_cast<QFontDialog*>(QApplication::activeModalWidget());
            if (!dlg || !dlg->isVisible())
                return;
            // Stopped before acting, so that act runs once even if it turns an event loop itself.
            timer_.stop();
            act(*dlg);
        });
        timer_.start();
    }

private:
    QTimer timer_;
};

// Finds the colour list by what it holds, since a font dialog has other combo boxes too. Gives
// null when no combo offers "Zwart"; the caller then collects no names and its comparison fails.
QComboBox* ColourList(QFontDialog& dlg)
{
    for (QComboBox* combo : dlg.findChildren<QComboBox*>())
        if (combo->findText("Zwart") >= 0)
            return combo;
    return nullptr;
}

// With effects the dialog offers the text colour beside underline and
// strike-out: the list starts at the caller's colour and its choice comes back.
TEST(FontDialog, OnScreenColourListStartsAtTheCallersColourAndGivesTheChoice)
{
    EnsureUiApplication();
    struct Case {
        const char* what;
        COLORREF start;
        const char* shown;   // the list's choice as the dialog opens
        const char* pick;    // the user's choice, or none
        bool accept;
        int answer;
        COLORREF colour;     // GetColor() afterwards
    } cases[] = {
        {"a colour picked", gfx::RGB(128, 0, 0), "Kastanjebruin", "Rood", true, IDOK, gfx::RGB(255, 0, 0)},
        {"the last of the list", gfx::RGB(0, 0, 0), "Zwart", "Wit", true, IDOK, gfx::RGB(255, 255, 255)},
        {"OK keeps the colour", gfx::RGB(0, 128, 128), "Groenblauw", nullptr, true, IDOK, gfx::RGB(0, 128, 128)},
        {"cancel keeps the colour", gfx::RGB(0, 0, 128), "Marineblauw", "Geel", false, IDCANCEL, gfx::RGB(0, 0, 128)},
        {"a colour the list lacks stays offered", gfx::RGB(10, 20, 30), "Aangepast", nullptr, true, IDOK, gfx::RGB(10, 20, 30)},
    };
    // The order counts as well as the names: the vectors are compared entry by entry.
    const std::vector<std::string> names = {"Zwart", "Kastanjebruin", "Groen", "Olijfgroen", "Marineblauw", "Paars", "Groenblauw", "Grijs",
                                            "Zilver", "Rood", "Limoengroen", "Geel", "Blauw", "Fuchsia", "Aqua", "Wit"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gfx::LOGFONT lf;
        lf.lfFaceName = "Liberation Sans";
        lf.lfHeight = -16;
        CFontDialog dlg(&lf, CF_EFFECTS | CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT);
        // The start colour goes in before DoModal; the same field's colour is what GetColor is
        // checked against after a cancel.
        dlg.m_cf.rgbColors = c.start;
        std::vector<std::string> offered;
        QString shown;
        WhenFontDialogShows act([&](QFontDialog& fd) {
            QComboBox* list = ColourList(fd);
            if (list) {
                // Reads no further than sixteen entries, so the extra "Aangepast" for a colour
                // outside the list does not upset the comparison with the names.
                for (int i = 0; i < 16 && i < list->count(); ++i)
                    offered.push_back(list->itemText(i).toStdString());
                shown = list->currentText();
                // Rows without a pick leave the selection alone. The cancel row does pick "Geel"
                // and then rejects, which shows that a dismissed choice is dropped.
                if (c.pick)
                    list->setCurrentIndex(list->findText(c.pick));
            }
            if (c.accept)
                fd.accept();
            else
                fd.reject();
        });
        EXPECT_EQ(dlg.DoModal(), c.answer);
        // Stops the whole test at the first row without the right list, as the checks after it
        // would say nothing then.
        ASSERT_EQ(offered, names) << "the colour list of the effects";
        EXPECT_EQ(shown.toStdString(), c.shown);
        EXPECT_EQ(dlg.GetColor(), c.colour);
        if (c.answer == IDOK) {
            EXPECT_EQ(lf.lfHeight, -16) << "the font comes back with the colour";
        }
    }
}

TEST(QtMessageBox, ButtonSetsDefaultsAndEscape)
{
    EnsureUiApplication();
    QtMessageBoxService service;
    struct Case {
        unsigned type;
        const char* defaultText;
        int escapeAnswer;
    } cases[] = {
        {MB_OK, "OK", IDOK},
        {MB_OKCANCEL | MB_ICONEXCLAMATION, "OK", IDCANCEL},
        {MB_YESNO | MB_DEFBUTTON2, "Nee", IDNO},
        {MB_YESNOCANCEL | MB_ICONQUESTION, "Ja", IDCANCEL},
    };
    // Dismissing gives the cancel answer where the set has one, "no" for a plain yes/no box, and
    // OK for a box with nothing else. MB_DEFBUTTON2 moves the default to the second button, here
    // "Nee".
    for (const Case& c : cases) {
        std::string seenDefault;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            // Button texts may carry an '&' before their shortcut letter; without it "&Nee"
            // compares equal to "Nee".
            if (box->defaultButton())
                seenDefault = box->defaultButton()->text().remove('&').toStdString();
            // reject() takes the same way out as the Escape key.
            box->reject();
        });
        EXPECT_EQ(service.Show("Doorgaan?", "Vesk", c.type), c.escapeAnswer) << c.type;
        EXPECT_EQ(seenDefault, c.defaultText) << c.type;
    }
}

// A box answers by the letter of a button, with or without Alt, as the
// platform's boxes do; Enter gives the default button and Escape the
// dismissing answer.
TEST(QtMessageBox, AnswersByKey)
{
    EnsureUiApplication();
    QtMessageBoxService service;
    // What a letter answers depends on the button set: N is IDNO in a yes/no box but IDIGNORE in
    // abort/retry/ignore. The rows with MB_DEFBUTTON2 and a letter show that the letter wins over
    // the default button.
    struct Case {
        unsigned type;
        int key;
        Qt::KeyboardModifiers modifiers;
        int answer;
    } cases[] = {
        {MB_YESNO, Qt::Key_J, Qt::NoModifier, IDYES},
        {MB_YESNO | MB_DEFBUTTON2, Qt::Key_J, Qt::NoModifier, IDYES},
        {MB_YESNO, Qt::Key_N, Qt::NoModifier, IDNO},
        {MB_YESNO | MB_DEFBUTTON2, Qt::Key_J, Qt::AltModifier, IDYES},
        {MB_YESNO, Qt::Key_N, Qt::AltModifier, IDNO},
        {MB_YESNOCANCEL, Qt::Key_N, Qt::NoModifier, IDNO},
        {MB_YESNO | MB_DEFBUTTON2, Qt::Key_Return, Qt::NoModifier, IDNO},
        {MB_YESNOCANCEL, Qt::Key_Escape, Qt::NoModifier, IDCANCEL},
        {MB_OKCANCEL, Qt::Key_Return, Qt::NoModifier, IDOK},
        {MB_OKCANCEL, Qt::Key_Escape, Qt::NoModifier, IDCANCEL},
        {MB_ABORTRETRYIGNORE, Qt::Key_O, Qt::NoModifier, IDRETRY},
        {MB_ABORTRETRYIGNORE, Qt::Key_N, Qt::AltModifier, IDIGNORE},
        {MB_ABORTRETRYIGNORE | MB_DEFBUTTON2, Qt::Key_A, Qt::NoModifier, IDABORT},
        {MB_RETRYCANCEL, Qt::Key_O, Qt::NoModifier, IDRETRY},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " key " << c.key << " modifiers " << c.modifiers);
        bool pressed = false;
        // The box goes after the key, or after the test gave up on it.
        std::function<void()> press = [&] {
            // The box may not be up at the first call, so press queues itself again every
            // millisecond until it is. It is a named std::function for that reason, and has to
            // live until Show returns.
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible()) {
                QTimer::singleShot(1, press);
                return;
            }
            // Key input goes to the focus widget, which the box has only once it is active;
            // failing that, the key goes to the box itself.
            box->activateWindow();
            QApplication::setActiveWindow(box);
            QTest::keyClick(box->focusWidget() ? box->focusWidget() : box, static_cast<Qt::Key>(c.key), c.modifiers);
            pressed = true;
            // Ends a box that ignored its key, so that the row fails on its answer instead of
            // hanging. With the box as context the timer dies with it, and so cannot touch a box
            // that the key has closed.
            QTimer::singleShot(2000, box, [box] { box->done(-1); });
        };
        QTimer::singleShot(0, press);
        EXPECT_EQ(service.Show("Doorgaan?", "Vesk", c.type), c.answer);
        EXPECT_TRUE(pressed);
    }
}

// A box opens over the middle of its owner window, or of the screen when the
// program has no window in sight.
TEST(QtMessageBox, OpensCentredOnItsOwner)
{
    EnsureUiApplication();
    QtMessageBoxService service;
    QScreen* screen = QApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    const QRect area = screen->availableGeometry();
    QWidget owner;
    // Off the middle on purpose: on an 800 x 600 area the owner's centre lies near (240, 180) and
    // the screen's near (400, 300), so a box centred on the wrong one is far outside the
    // tolerance.
    owner.setGeometry(area.left() + 40, area.top() + 30, area.width() / 2, area.height() / 2);
    // The owner is shown in the first round and hidden in the second, which leaves the program
    // without a visible window.
    for (QWidget* shownOwner : {static_cast<QWidget*>(&owner), static_cast<QWidget*>(nullptr)}) {
        SCOPED_TRACE(shownOwner ? "owner" : "screen");
        if (shownOwner) {
            owner.show();
            owner.activateWindow();
            QApplication::setActiveWindow(&owner);
        } else {
            owner.hide();
        }
        QPoint boxCentre, ownerCentre;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            // Both centres are taken while the box is up; its geometry is out of reach once Show
            // has returned.
            boxCentre = box->frameGeometry().center();
            ownerCentre = shownOwner ? owner.frameGeometry().center() : area.center();
            box->accept();
        });
        (void)service.Show("Het programma wordt nu afgesloten.", "Vesk", MB_OKCANCEL);
        // manhattanLength adds the distances across and down, so 2 allows one pixel of rounding on
        // each axis.
        EXPECT_LE((boxCentre - ownerCentre).manhattanLength(), 2) << boxCentre.x() << "," << boxCentre.y() << " vs "
                                                                   << ownerCentre.x() << "," << ownerCentre.y();
    }
}

// An owner that goes while the box is up takes the box with it, which then
// answers as dismissed; a window that was closed (hidden, deleted later) is
// no owner at all, so that its deletion inside the box's loop leaves the box.
TEST(QtMessageBox, AnOwnerThatGoesWhileTheBoxIsUp)
{
    EnsureUiApplication();
    QtMessageBoxService service;
    auto* owner = new QWidget;
    owner->show();
    QApplication::setActiveWindow(owner);
    QWidget* ownerSeen = nullptr;
    QTimer::singleShot(0, [&] {
        // Read before the delete below, which destroys the box as a child of its owner.
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
            ownerSeen = box->parentWidget();
        // Destroys the box from within its own event loop; Show has to notice that and still
        // answer, with the dismissing IDNO.
        delete owner;
    });
    EXPECT_EQ(service.Show("Doorgaan?", "Vesk", MB_YESNO), IDNO);
    // Compares addresses only; the owner no longer exists here and must not be read.
    EXPECT_EQ(ownerSeen, owner);

    auto* closed = new QWidget;
    closed->show();
    QApplication::setActiveWindow(closed);
    closed->hide();
    // Only queues the deletion, which the box's event loop may then carry out while the box is
    // open.
    closed->deleteLater();
    QPointer<QWidget> gone = closed;
    // Starts as the closed window, so that null afterwards can only mean that the box was found
    // and had no parent.
    ownerSeen = closed;
    QTimer::singleShot(0, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            ownerSeen = box->parentWidget();
            // Clicking OK tells the outcomes apart: had the box gone with the closed window, the
            // answer would be IDCANCEL.
            if (box->defaultButton())
                box->defaultButton()->click();
        }
    });
    EXPECT_EQ(service.Show("Doorgaan?", "Vesk", MB_OKCANCEL), IDOK);
    EXPECT_EQ(ownerSeen, nullptr);
    // Carries out the deletion if the box's loop has not done so already; the QPointer turns null
    // either way.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(gone.isNull());
}

// A report longer than the screen is tall scrolls inside its box: the box
// and its OK button stay on the screen.
TEST(QtMessageBox, LongTextStaysOnTheScreen)
{
    EnsureUiApplication();
    QtMessageBoxService service;
    CString text;
    // Two hundred lines outgrow an ordinary screen: at 15 pixels each they would take 3000.
    for (int i = 1; i <= 200; ++i)
        text += CString::Format("Blad %d: de indeling 16 x 16 past niet op het apparaat.\n", i);
    int boxHeight = 0, screenHeight = 0;
    bool buttonInside = false;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        boxHeight = box->frameGeometry().height();
        screenHeight = box->screen()->availableGeometry().height();
        // value(0) gives null for an empty list, where indexing would be an error.
        QAbstractButton* ok = box->buttons().value(0);
        // A button's geometry is relative to its parent, so it is moved into the box's coordinates
        // first: with the parent at (10, 200), a button at (5, 5) lies at (15, 205) in the box.
        buttonInside = ok && ok->isVisible() && box->rect().contains(ok->geometry().translated(ok->parentWidget()->mapTo(box, QPoint(0, 0))));
        box->accept();
    });
    (void)service.Show(text, "Vesk", MB_OK | MB_ICONEXCLAMATION);
    // Shows that the callback met the box; otherwise both heights would still be 0 and the next
    // check would pass on nothing.
    ASSERT_GT(screenHeight, 0);
    EXPECT_LE(boxHeight, screenHeight);
    EXPECT_TRUE(buttonInside);
}

}  // namespace
}  // namespace vesk

#include <QFileDialog>
#include <QHeaderView>
#include <QTreeView>
#include <filesystem>
#include <fstream>
#include <map>

#include "platform/gfx/DeviceContext.h"

namespace vesk {
namespace {

TEST(FileDialog, OpenDialogShowsTheProgramsPreviewArea)
{
    EnsureUiApplication();
    namespace fs = std::filesystem;
    const vesk::test::ScopedTempDir scratch("vesk-preview");
    // A reference into scratch, which therefore has to outlive its use.
    const fs::path& dir = scratch.path();
    std::ofstream(dir / "PLAATJE.BMP") << "x";
    CFileDialog dlg(TRUE, nullptr, nullptr, OFN_FILEMUSTEXIST, "Plaatjes|*.bmp||");
    dlg.m_ofn.lpstrInitialDir = dir.c_str();
    dlg.m_onPaintPreview = [](gfx::DeviceContext& dc, const gfx::Rect& area) { dc.FillSolidRect(area, gfx::RGB(255, 0, 0)); };
    // Starts as black, so a preview that is missing or never painted fails the check for red.
    QRgb previewPixel = 0;
    QTimer::singleShot(0, [&] {
        auto* fd = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!fd)
            return;
        // Looked up by object name: the preview widget has to keep this name for the test to find
        // it.
        if (auto* preview = fd->findChild<QWidget*>("veskPreview"))
            previewPixel = preview->grab().toImage().pixel(5, 5);
        fd->reject();
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    // The mask drops the alpha byte. A QRgb has red in its high colour byte, so the red painted as
    // COLORREF 0x0000FF reads 0xFF0000 here.
    EXPECT_EQ(previewPixel & 0xFFFFFFu, 0xFF0000u);
}

// The list names types in Dutch, gives sizes and dates in Dutch forms, and
// shows every column whole.
TEST(FileDialog, ListShowsDutchTypesAndWholeColumns)
{
    EnsureUiApplication();
    namespace fs = std::filesystem;
    const vesk::test::ScopedTempDir scratch("vesk-columns");
    const fs::path& dir = scratch.path();
    fs::create_directories(dir / "submap");
    // Sizes round up: 2000 bytes show as 2 kB and the single byte of foto.png as 1 kB, where
    // rounding down by 1024 would give 1 and 0.
    std::ofstream(dir / "blad.K01") << std::string(2000, 'x');
    std::ofstream(dir / "foto.png") << "x";
    CFileDialog dlg(TRUE, nullptr, nullptr, OFN_FILEMUSTEXIST, "Alle bestanden|*.*||");
    dlg.m_ofn.lpstrInitialDir = dir.c_str();
    std::map<std::string, std::vector<std::string>> rows;
    std::vector<std::string> cut;
    std::function<void()> look = [&] {
        auto* fd = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        auto* view = fd ? fd->findChild<QTreeView*>(QStringLiteral("treeView")) : nullptr;
        // The toolkit's file model reads a folder in the background, so the rows come in later;
        // look tries again every 5 ms until the folder and both files are listed.
        if (!view || !view->model() || view->model()->rowCount(view->rootIndex()) < 3) {
            QTimer::singleShot(5, look);
            return;
        }
        QAbstractItemModel* m = view->model();
        for (int r = 0; r < m->rowCount(view->rootIndex()); ++r) {
            std::vector<std::string> texts;
            // Column 0 is the name, which becomes the key; 1 is the size, 2 the type and 3 the
            // date.
            for (int c = 0; c < 4; ++c)
                texts.push_back(m->index(r, c, view->rootIndex()).data().toString().toStdString());
            rows[texts[0]] = texts;
        }
        // Names the columns from 1 to 3 that are too narrow. A column needs the larger of its
        // header's width and its widest cell: with a header of 60 and cells of 75 and 90, a width
        // of 80 counts as cut.
        auto cutColumns = [&] {
            std::vector<std::string> names;
            for (int c = 1; c < 4; ++c) {
                int needed = view->header()->sectionSizeHint(c);
                for (int r = 0; r < m->rowCount(view->rootIndex()); ++r)
                    needed = std::max(needed, view->sizeHintForIndex(m->index(r, c, view->rootIndex())).width());
                if (view->columnWidth(c) < needed)
                    names.push_back(m->headerData(c, Qt::Horizontal).toString().toStdString());
            }
            return names;
        };
        fd->show();
        // The header sizes its columns in later turns of the event loop.
        vesk::test::ProcessEventsUntil([&] { return cutColumns().empty(); });
        // Measured again after the wait, so that a column still too narrow is known by name in the
        // failure message.
        cut = cutColumns();
        fd->reject();
    };
    QTimer::singleShot(0, look);
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    // Asserted before the look-ups: operator[] on a missing name would add an empty vector, and
    // reading its element 2 would be out of range.
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows["submap"][2], "Bestandsmap");
    EXPECT_EQ(rows["submap"][1], "");
    EXPECT_EQ(rows["blad.K01"][2], "K01-bestand");
    EXPECT_EQ(rows["blad.K01"][1], "2 kB");
    EXPECT_EQ(rows["foto.png"][1], "1 kB");
    // The system's type database names a picture in Dutch where it has the name.
    if (fs::exists("/usr/share/mime/image/png.xml")) {
        EXPECT_EQ(rows["foto.png"][2], "PNG-afbeelding");
    }
    // dd-mm-jjjj uu:mm: '9' stands for any digit.
    const auto dated = [](const std::string& text) {
        const std::string form = "99-99-9999 99:99";
        // Equal lengths first, so that text[i] stays in range below. "05-03-2024 14:07" has the 16
        // characters of the form; "5-3-2024 14:07" has 14 and is refused.
        if (text.size() != form.size())
            return false;
        for (std::size_t i = 0; i < form.size(); ++i)
            if (form[i] == '9' ? !std::isdigit(static_cast<unsigned char>(text[i])) : text[i] != form[i])
                return false;
        return true;
    };
    for (const auto& [name, texts] : rows)
        EXPECT_TRUE(dated(texts[3])) << name << ": " << texts[3];
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // vector.
    EXPECT_TRUE(cut.empty()) << cut.front();
}

}  // namespace
}  // namespace vesk
