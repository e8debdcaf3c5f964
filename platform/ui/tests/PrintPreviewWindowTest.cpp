// The print preview's window from the keyboard: Alt and each button's
// letter, PageUp and PageDown for the pages, + and - for the zoom; the page
// buttons greyed where there is no page to turn to.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QPageSize>
#include <QPainter>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/PrintPreviewWindow.h"
#include "platform/ui/tests/UiTestSupport.h"

namespace vesk {
namespace {

using testing::PumpUntil;

// A preview of `pages` numbered pages, shown and active.
class ShownPreview {
public:
    explicit ShownPreview(int pages) : window_(printer_, nullptr)
    {
        printer_.setPageSize(QPageSize(QPageSize::A4));
        printer_.setFullPage(true);
        QObject::connect(&window_.Preview(), &QPrintPreviewWidget::paintRequested, [pages](QPrinter* target) {
            QPainter painter(target);
            for (int n = 1; n <= pages; ++n) {
                if (n > 1)
                    target->newPage();
                painter.drawText(100, 100, QString::number(n));
            }
        });
        window_.resize(760, 900);
        window_.show();
        window_.activateWindow();
        shown_ = PumpUntil([&] { return window_.isActiveWindow() && window_.Preview().pageCount() == pages; });
    }
    ~ShownPreview()
    {
        window_.hide();
        testing::PumpEvents();
    }

    bool Shown() const { return shown_; }
    PrintPreviewWindow& Window() { return window_; }
    QPrintPreviewWidget& Preview() { return window_.Preview(); }

    // A key as the user types it, to the widget that has the keyboard.
    void Type(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : &window_, key, modifiers);
    }

    // The button of the toolbar whose label reads `label` without its '&'.
    QToolButton* Button(const QString& label)
    {
        for (auto* button : window_.findChildren<QToolButton*>())
            if (QString(button->text()).remove(QLatin1Char('&')) == label)
                return button;
        return nullptr;
    }
    bool Enabled(const QString& label)
    {
        QToolButton* button = Button(label);
        return button && button->isEnabled();
    }

private:
    QPrinter printer_{QPrinter::HighResolution};
    PrintPreviewWindow window_;
    bool shown_ = false;
};

// PageDown and PageUp turn the pages one at a time and stop at the ends; the
// page buttons are greyed where there is nothing to turn to, on one page both.
TEST(PrintPreviewWindow, PageUpAndPageDownTurnThePagesAndThePageButtonsGreyAtTheEnds)
{
    EnsureUiApplication();
    struct Step {
        Qt::Key key;  // Qt::Key_unknown: the preview as it comes up
        int page;
        bool previous, next;
    };
    const struct {
        int pages;
        std::vector<Step> steps;
    } cases[] = {
        {1,
         {{Qt::Key_unknown, 1, false, false},
          {Qt::Key_PageDown, 1, false, false},
          {Qt::Key_PageUp, 1, false, false}}},
        {3,
         {{Qt::Key_unknown, 1, false, true},
          {Qt::Key_PageUp, 1, false, true},
          {Qt::Key_PageDown, 2, true, true},
          {Qt::Key_PageDown, 3, true, false},
          {Qt::Key_PageDown, 3, true, false},
          {Qt::Key_PageUp, 2, true, true},
          {Qt::Key_PageUp, 1, false, true}}},
    };
    for (const auto& c : cases) {
        ShownPreview preview(c.pages);
        ASSERT_TRUE(preview.Shown());
        int n = 0;
        for (const Step& step : c.steps) {
            SCOPED_TRACE(std::to_string(c.pages) + " pages, step " + std::to_string(n++));
            if (step.key != Qt::Key_unknown)
                preview.Type(step.key);
            EXPECT_TRUE(PumpUntil([&] { return preview.Preview().currentPage() == step.page; }))
                << "page " << preview.Preview().currentPage();
            EXPECT_EQ(preview.Enabled(QStringLiteral("Vorige pagina")), step.previous);
            EXPECT_EQ(preview.Enabled(QStringLiteral("Volgende pagina")), step.next);
        }
    }
}

// A page the preview shows by scrolling, not by a button, greys the buttons too.
TEST(PrintPreviewWindow, ThePageButtonsFollowThePageScrolledTo)
{
    EnsureUiApplication();
    ShownPreview preview(2);
    ASSERT_TRUE(preview.Shown());
    QScrollBar* scroll = nullptr;
    for (auto* bar : preview.Preview().findChildren<QScrollBar*>())
        if (bar->orientation() == Qt::Vertical && bar->maximum() > bar->minimum())
            scroll = bar;
    ASSERT_NE(scroll, nullptr) << "the pages scroll";
    scroll->setValue(scroll->maximum());
    EXPECT_TRUE(PumpUntil([&] {
        return preview.Enabled(QStringLiteral("Vorige pagina")) && !preview.Enabled(QStringLiteral("Volgende pagina"));
    }));
}

// + and - zoom in and out, on the main keyboard and the keypad.
TEST(PrintPreviewWindow, PlusAndMinusZoom)
{
    EnsureUiApplication();
    ShownPreview preview(1);
    ASSERT_TRUE(preview.Shown());
    for (Qt::KeyboardModifiers keypad : {Qt::KeyboardModifiers(Qt::NoModifier), Qt::KeyboardModifiers(Qt::KeypadModifier)}) {
        SCOPED_TRACE(keypad == Qt::NoModifier ? "main keyboard" : "keypad");
        const qreal before = preview.Preview().zoomFactor();
        preview.Type(Qt::Key_Plus, keypad);
        EXPECT_TRUE(PumpUntil([&] { return preview.Preview().zoomFactor() > before; })) << "+ zooms in";
        const qreal in = preview.Preview().zoomFactor();
        preview.Type(Qt::Key_Minus, keypad);
        EXPECT_TRUE(PumpUntil([&] { return preview.Preview().zoomFactor() < in; })) << "- zooms out";
    }
}

// Each button by Alt and the letter marked in its label: the letters are
// all different, and each does what its button does.
TEST(PrintPreviewWindow, EachButtonGoesByAltAndItsLetter)
{
    EnsureUiApplication();
    ShownPreview preview(3);
    ASSERT_TRUE(preview.Shown());
    QPrintPreviewWidget& widget = preview.Preview();
    int printed = 0;
    QObject::connect(&preview.Window().Print(), &QAction::triggered, [&] { ++printed; });
    qreal zoom = 0;
    const struct {
        const char* label;
        Qt::Key letter;
        std::function<void()> before;  // sets up what the button changes
        std::function<bool()> done;
    } buttons[] = {
        {"Afdrukken", Qt::Key_A, [] {}, [&] { return printed == 1; }},
        {"Volgende pagina", Qt::Key_V, [] {}, [&] { return widget.currentPage() == 2; }},
        {"Vorige pagina", Qt::Key_O, [] {}, [&] { return widget.currentPage() == 1; }},
        {"Paginabreedte", Qt::Key_P, [] {}, [&] { return widget.zoomMode() == QPrintPreviewWidget::FitToWidth; }},
        {"Hele pagina", Qt::Key_H, [] {}, [&] { return widget.zoomMode() == QPrintPreviewWidget::FitInView; }},
        {"Inzoomen", Qt::Key_I, [&] { zoom = widget.zoomFactor(); }, [&] { return widget.zoomFactor() > zoom; }},
        {"Uitzoomen", Qt::Key_U, [&] { zoom = widget.zoomFactor(); }, [&] { return widget.zoomFactor() < zoom; }},
        {"Sluiten", Qt::Key_S, [] {}, [&] { return !preview.Window().isVisible(); }},
    };
    QString letters;
    for (const auto& b : buttons) {
        SCOPED_TRACE(b.label);
        QToolButton* button = preview.Button(QString::fromUtf8(b.label));
        ASSERT_NE(button, nullptr);
        const qsizetype amp = button->text().indexOf(QLatin1Char('&'));
        ASSERT_GE(amp, 0) << "a letter in " << button->text().toStdString();
        const QChar letter = button->text().at(amp + 1).toUpper();
        EXPECT_EQ(letter, QChar(b.letter));
        EXPECT_FALSE(letters.contains(letter)) << "the letter is another button's";
        letters += letter;
        b.before();
        preview.Type(b.letter, Qt::AltModifier);
        EXPECT_TRUE(PumpUntil(b.done));
    }
}

}  // namespace
}  // namespace vesk
