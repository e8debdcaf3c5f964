/*
 * Wraps Qt's label, line edit, check box, button, box layouts and splitter as component controls.
 * Each constructor hands a new widget to TControl, and the methods cast Widget() back to the type
 * made there, so the two must stay in step. Texts pass through ToQt and FromQt. User actions
 * arrive as Qt signals, whose lambdas look up the handler when they fire, so OnChange and OnClick
 * may be set or replaced at any time.
 */
#include "platform/components/StdControls.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QStyle>
#include <QVBoxLayout>

#include "platform/ui/WidgetText.h"

namespace vesk {

namespace {

// Widgets are made before any form exists; the toolkit must be up first.
template <class W, class... A>
W* make(A&&... args)
{
    EnsureComponentToolkit();
    return new W(std::forward<A>(args)...);
}

// Qt itself reads '&' as the mark of a shortcut letter, so the caption needs no change beyond its
// conversion.
QString mnemonic(const CString& caption) { return ToQt(caption); }

}  // namespace

TLabel::TLabel(const CString& caption) : TControl(make<QLabel>(mnemonic(caption))) {}
CString TLabel::Caption() const { return FromQt(static_cast<QLabel*>(Widget())->text()); }
void TLabel::SetCaption(const CString& caption) { static_cast<QLabel*>(Widget())->setText(ToQt(caption)); }
void TLabel::SetFocusControl(TControl& control) { static_cast<QLabel*>(Widget())->setBuddy(control.Widget()); }
void TLabel::SetCentred() { static_cast<QLabel*>(Widget())->setAlignment(Qt::AlignCenter); }

TEdit::TEdit() : TControl(make<QLineEdit>())
{
    // textEdited fires for the user's edits only. textChanged would also fire for SetText and run
    // OnChange from code.
    QObject::connect(static_cast<QLineEdit*>(Widget()), &QLineEdit::textEdited, [this](const QString&) {
        if (OnChange)
            OnChange();
    });
}
CString TEdit::Text() const { return FromQt(static_cast<QLineEdit*>(Widget())->text()); }
void TEdit::SetText(const CString& text) { static_cast<QLineEdit*>(Widget())->setText(ToQt(text)); }
void TEdit::SelectAll() { static_cast<QLineEdit*>(Widget())->selectAll(); }
// false moves the caret without extending a selection.
void TEdit::SetCaretAtEnd() { static_cast<QLineEdit*>(Widget())->end(false); }
void TEdit::SetBoldFont(int pixelHeight)
{
    QFont f = Widget()->font();
    f.setBold(true);
    f.setPixelSize(pixelHeight);
    Widget()->setFont(f);
}

TCheckBox::TCheckBox(const CString& caption) : TControl(make<QCheckBox>(mnemonic(caption)))
{
    // clicked is not emitted by setChecked, whereas toggled would be and would run OnClick for
    // changes made by code.
    QObject::connect(static_cast<QCheckBox*>(Widget()), &QCheckBox::clicked, [this](bool) {
        if (OnClick)
            OnClick();
    });
}
bool TCheckBox::Checked() const { return static_cast<QCheckBox*>(Widget())->isChecked(); }
void TCheckBox::SetChecked(bool checked) { static_cast<QCheckBox*>(Widget())->setChecked(checked); }
CString TCheckBox::Caption() const { return FromQt(static_cast<QCheckBox*>(Widget())->text()); }

TButton::TButton(const CString& caption) : TControl(make<QPushButton>(mnemonic(caption)))
{
    // The user's click takes the same way as a call from code, so the test in Click covers both.
    QObject::connect(static_cast<QPushButton*>(Widget()), &QPushButton::clicked, [this](bool) { Click(); });
}
CString TButton::Caption() const { return FromQt(static_cast<QPushButton*>(Widget())->text()); }
void TButton::SetGlyph(TGlyph glyph)
{
    glyph_ = glyph;
    // SP_CustomBase stands for "no picture" here: None leaves it in place, and the button then
    // gets an empty icon, which removes an earlier one.
    QStyle::StandardPixmap pixmap = QStyle::SP_CustomBase;
    switch (glyph) {
    case TGlyph::Ok: pixmap = QStyle::SP_DialogOkButton; break;
    case TGlyph::Cancel: pixmap = QStyle::SP_DialogCancelButton; break;
    case TGlyph::Next: pixmap = QStyle::SP_ArrowRight; break;
    case TGlyph::Previous: pixmap = QStyle::SP_ArrowLeft; break;
    case TGlyph::Find: pixmap = QStyle::SP_FileDialogContentsView; break;
    case TGlyph::Play: pixmap = QStyle::SP_MediaPlay; break;
    case TGlyph::None: break;
    }
    auto* button = static_cast<QPushButton*>(Widget());
    button->setIcon(pixmap == QStyle::SP_CustomBase ? QIcon() : button->style()->standardIcon(pixmap));
}
void TButton::RemoveGlyph() { SetGlyph(TGlyph::None); }
void TButton::Click()
{
    // Unlike a mouse click, a call from code is not stopped by Qt on a disabled button, so it is
    // checked here.
    if (Enabled() && OnClick)
        OnClick();
}

TPanel::TPanel(TDirection direction, int margin) : TControl(make<QWidget>())
{
    // Giving the widget to the layout's constructor installs the layout on it. The casts give both
    // branches one type; the Add methods rely on the layout being a QBoxLayout.
    QBoxLayout* layout = direction == TDirection::Row ? static_cast<QBoxLayout*>(new QHBoxLayout(Widget()))
                                                      : static_cast<QBoxLayout*>(new QVBoxLayout(Widget()));
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->setSpacing(4);
}
void TPanel::Add(TControl& control, int stretch)
{
    // addWidget also makes the panel's widget the parent of the control's widget.
    static_cast<QBoxLayout*>(Widget()->layout())->addWidget(control.Widget(), stretch);
}
void TPanel::AddCentred(TControl& control)
{
    static_cast<QBoxLayout*>(Widget()->layout())->addWidget(control.Widget(), 0, Qt::AlignHCenter);
}
// The space takes room that controls with stretch 0 leave over: put before a button in a row, it
// pushes the button to the right.
void TPanel::AddSpace() { static_cast<QBoxLayout*>(Widget()->layout())->addStretch(1); }
void TPanel::SetWhite()
{
    // A plain child widget does not paint its background by default, so without this the white
    // would not show.
    Widget()->setAutoFillBackground(true);
    QPalette p = Widget()->palette();
    p.setColor(QPalette::Window, Qt::white);
    Widget()->setPalette(p);
}

TSplitter::TSplitter() : TControl(make<QSplitter>(Qt::Horizontal))
{
    // Keeps the user from dragging a panel down to nothing; it stops at its minimum size.
    static_cast<QSplitter*>(Widget())->setChildrenCollapsible(false);
}
void TSplitter::Add(TControl& control) { static_cast<QSplitter*>(Widget())->addWidget(control.Widget()); }
void TSplitter::SetWidths(const std::vector<int>& widths)
{
    // One width for each panel, in the order of Add. Qt fits them to the splitter's real width, so
    // Widths may return other numbers than were set here.
    static_cast<QSplitter*>(Widget())->setSizes(QList<int>(widths.begin(), widths.end()));
}
std::vector<int> TSplitter::Widths() const
{
    const QList<int> s = static_cast<QSplitter*>(Widget())->sizes();
    return {s.begin(), s.end()};
}

}  // namespace vesk
