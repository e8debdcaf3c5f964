#pragma once
// The print preview's window: the toolkit's preview widget under a toolbar of
// our own, so that Print runs our own job (the toolkit's would send the job
// to the queue without learning whether the queue took it). Every button has
// a letter (Alt and the letter); PageUp and PageDown turn the pages, + and -
// zoom, Escape closes.

#include <QDialog>
#include <QPointer>

class QAction;
class QPrinter;
class QPrintPreviewWidget;

namespace vesk {

class PrintPreviewWindow : public QDialog {
public:
    PrintPreviewWindow(QPrinter& printer, QWidget* parent);

    QPrintPreviewWidget& Preview() { return *preview_; }
    QAction& Print() { return *print_; }

    // However the preview ends, the window the user came from gets the
    // keyboard back.
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void TurnPage(int by);
    // A page turn where there is no page to turn to does nothing, so its
    // button is greyed; the pages are counted once the preview made them.
    void UpdatePageButtons();

    QPrintPreviewWidget* preview_;
    QAction* print_ = nullptr;
    QAction* previous_ = nullptr;
    QAction* next_ = nullptr;
    QPointer<QWidget> from_;
};

}  // namespace vesk
