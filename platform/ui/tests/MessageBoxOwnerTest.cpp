// A box shown right after a dialog closed (a file dialog taken with Enter,
// before the window manager has given the focus back) belongs to the dialog
// the user works in, and comes up centred on it: not on the closed dialog's
// window, nor on the screen.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <memory>

#include "platform/ui/MessageBoxes.h"
#include "platform/ui/WinApp.h"
#include "platform/ui/tests/UiTestSupport.h"

namespace vesk {
namespace {

TEST(MessageBoxOwner, ABoxAfterAClosedDialogIsCentredOnTheDialogUnderIt)
{
    EnsureUiApplication();
    // The program's main dialog, modal, away from the screen's centre.
    auto mainDialog = std::make_unique<QDialog>();
    mainDialog->setWindowModality(Qt::ApplicationModal);
    mainDialog->setGeometry(60, 40, 420, 260);
    mainDialog->show();
    mainDialog->activateWindow();
    ASSERT_TRUE(testing::PumpUntil([&] { return QApplication::activeWindow() == mainDialog.get(); }));
    // A file dialog over it, elsewhere, active, then closed: the toolkit may
    // still report it as the active window for a moment.
    auto fileDialog = std::make_unique<QDialog>(mainDialog.get());
    fileDialog->setWindowModality(Qt::ApplicationModal);
    fileDialog->setGeometry(500, 400, 600, 400);
    fileDialog->show();
    fileDialog->activateWindow();
    ASSERT_TRUE(testing::PumpUntil([&] { return QApplication::activeWindow() == fileDialog.get(); }));
    fileDialog->hide();

    QRect boxPlace;
    QPointer<QWidget> boxParent;
    QTimer::singleShot(0, [&] {
        // Once the box has settled its size and place.
        testing::PumpUntil([&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            return box && box->isVisible() && box->geometry().center() == mainDialog->geometry().center();
        }, std::chrono::seconds(5));
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            boxPlace = box->geometry();
            boxParent = box->parentWidget();
            box->accept();
        }
    });
    QtMessageBoxService service;
    (void)service.Show("Selecteer op het apparaat Link", "Tramlo", 0x30);
    EXPECT_EQ(boxParent.data(), mainDialog.get()) << "the box belongs to another window than the dialog under it";
    EXPECT_EQ(boxPlace.center(), mainDialog->geometry().center())
        << "box at " << boxPlace.x() << "," << boxPlace.y() << ", dialog at " << mainDialog->x() << "," << mainDialog->y();
    fileDialog.reset();
    mainDialog.reset();
    testing::PumpEvents();
}

}  // namespace
}  // namespace vesk
