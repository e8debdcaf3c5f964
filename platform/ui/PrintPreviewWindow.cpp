#include "platform/ui/PrintPreviewWindow.h"

#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QPrintPreviewWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace vesk {

namespace {
// A button whose label keeps its letter: the toolkit puts an action's text on
// its tool button with the '&' escaped, unless the action has an icon text
// of its own.
QAction* AddButton(QToolBar& bar, const char* label)
{
    QAction* action = bar.addAction(QString::fromUtf8(label));
    action->setIconText(action->text());
    return action;
}
}  // namespace

PrintPreviewWindow::PrintPreviewWindow(QPrinter& printer, QWidget* parent)
    : QDialog(parent), preview_(new QPrintPreviewWidget(&printer, this))
{
    setWindowTitle(QStringLiteral("Afdrukvoorbeeld"));
    auto* bar = new QToolBar(this);
    print_ = AddButton(*bar, "&Afdrukken");
    bar->addSeparator();
    previous_ = AddButton(*bar, "V&orige pagina");
    next_ = AddButton(*bar, "&Volgende pagina");
    bar->addSeparator();
    QAction* whole = AddButton(*bar, "&Hele pagina");
    QAction* width = AddButton(*bar, "&Paginabreedte");
    QAction* in = AddButton(*bar, "&Inzoomen");
    QAction* out = AddButton(*bar, "&Uitzoomen");
    bar->addSeparator();
    QAction* close = AddButton(*bar, "&Sluiten");
    previous_->setShortcut(QKeySequence(Qt::Key_PageUp));
    next_->setShortcut(QKeySequence(Qt::Key_PageDown));
    // The keypad's + and - as well: the toolkit tries a keypad key as the
    // same key of the main keyboard when no shortcut names the keypad.
    in->setShortcut(QKeySequence(Qt::Key_Plus));
    out->setShortcut(QKeySequence(Qt::Key_Minus));
    connect(previous_, &QAction::triggered, preview_, [this] { TurnPage(-1); });
    connect(next_, &QAction::triggered, preview_, [this] { TurnPage(+1); });
    connect(whole, &QAction::triggered, preview_, &QPrintPreviewWidget::fitInView);
    connect(width, &QAction::triggered, preview_, &QPrintPreviewWidget::fitToWidth);
    connect(in, &QAction::triggered, preview_, [this] { preview_->zoomIn(); });
    connect(out, &QAction::triggered, preview_, [this] { preview_->zoomOut(); });
    connect(close, &QAction::triggered, this, &QDialog::reject);
    // Made again or scrolled: the page shown may have changed.
    connect(preview_, &QPrintPreviewWidget::previewChanged, this, [this] { UpdatePageButtons(); });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(preview_, 1);
    preview_->fitInView();
    UpdatePageButtons();
}

void PrintPreviewWindow::showEvent(QShowEvent* event)
{
    if (!from_) {
        QWidget* active = QApplication::activeWindow();
        from_ = active && active != this ? active : parentWidget() ? parentWidget()->window() : nullptr;
    }
    QDialog::showEvent(event);
}

void PrintPreviewWindow::done(int result)
{
    QDialog::done(result);
    // A box that ended the preview (a print's notice) closes just before it:
    // the window manager hands the focus back to the preview, which has gone
    // by then, and gives it to no other window. Asked once both have gone,
    // it goes back where the user was.
    if (from_ && from_->isVisible() && !from_->isMinimized())
        from_->activateWindow();
}

void PrintPreviewWindow::TurnPage(int by)
{
    preview_->setCurrentPage(preview_->currentPage() + by);
    // The widget tells of a page scrolled to, not of one it was set to.
    UpdatePageButtons();
}

void PrintPreviewWindow::UpdatePageButtons()
{
    const int page = preview_->currentPage();
    previous_->setEnabled(page > 1);
    next_->setEnabled(page < preview_->pageCount());
}

}  // namespace vesk
