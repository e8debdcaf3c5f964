/*
 * Turns a dialog template into child widgets of a page, scaling the template's dialog units to
 * pixels by the base units of its font. BuildDialogControls prepares the page, then walks the
 * controls once in template order: it numbers the radio groups, has CreateControlWidget make each
 * widget, and then places it, applies its disabled or hidden state and connects it to the owner.
 * Widgets belong to their Qt parent, so deleting the page deletes them. Two dynamic properties tie
 * the parts together: the control id, by which the dialog recognises its widgets, and the radio
 * group number, by which buttons find their partners.
 */
#include "platform/ui/DialogBuilder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <algorithm>

#include "platform/base/Helpers.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Wnd.h"

namespace vesk {

namespace {
// Check boxes and radio buttons that only their program checks: a click
// notifies but changes nothing.
class ManualCheckBox : public QCheckBox {
public:
    using QCheckBox::QCheckBox;

protected:
    // Qt calls this on a click before it emits clicked, so the empty body keeps the state while
    // the signal still goes out. setChecked does not pass through here and still works.
    void nextCheckState() override {}
};

// The same for a check box drawn as a push button.
class ManualPushButton : public QPushButton {
public:
    using QPushButton::QPushButton;

protected:
    void nextCheckState() override {}
};

// The same for radio buttons: the program has to move the check mark itself.
class ManualRadioButton : public QRadioButton {
public:
    using QRadioButton::QRadioButton;

protected:
    void nextCheckState() override {}
};

// A group box as the platform draws it: the frame line runs through the
// middle of the caption, so controls placed just below the caption sit inside
// the frame (the toolkit's own styles put the caption above the line).
class GroupFrame : public QGroupBox {
public:
    using QGroupBox::QGroupBox;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        const QFontMetrics fm(font());
        const int lineY = fm.height() / 2;
        // The right and bottom edges give up two pixels: drawRect with a thin pen reaches one
        // pixel past the rectangle, and the light copy drawn below is shifted by one more. In a
        // box 100 wide the dark line ends at column 98 and the light one at 99, the last visible
        // column.
        const QRect frame = rect().adjusted(0, lineY, -2, -2);
        p.setPen(palette().color(QPalette::Mid));
        p.drawRect(frame);
        p.setPen(palette().color(QPalette::Light));
        p.drawRect(frame.translated(1, 1));
        const QString caption = title();
        if (caption.isEmpty())
            return;
        const int gap = fm.horizontalAdvance(QLatin1Char(' ')) / 2 + 1;
        QRect text(fm.averageCharWidth() + gap, 0, 0, fm.height());
        // The caption gets its natural width, mnemonic marks not counted, but is cut short where
        // it would run past the right edge.
        text.setWidth(std::min(width() - text.left() - gap, style()->itemTextRect(fm, QRect(0, 0, width(), fm.height()),
                                                                                   Qt::AlignLeft, isEnabled(), caption)
                                                                  .width()));
        // Erases the frame line behind the caption, with a small gap on both sides. This has to
        // come after the frame and before the text.
        p.fillRect(text.adjusted(-gap, 0, gap, 0), palette().window());
        style()->drawItemText(&p, text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic, palette(), isEnabled(),
                              caption, QPalette::WindowText);
    }
};

// Enter in an editable combo box of a dialog takes the word the box completed
// and goes on to the dialog's default button, as one key press (the toolkit
// would spend the first Enter on the completion alone).
class EnterTakesCompletion : public QObject {
public:
    // The combo box is the parent and so owns this filter; combo_ stays valid as long as the
    // filter lives. The line edit exists only in an editable box, so setEditable must have been
    // called before.
    explicit EnterTakesCompletion(QComboBox* combo) : QObject(combo), combo_(combo)
    {
        combo->installEventFilter(this);
        if (combo->lineEdit())
            combo->lineEdit()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const int key = static_cast<QKeyEvent*>(event)->key();
        QLineEdit* edit = combo_->lineEdit();
        // A completed word shows as a selection that reaches the end of the text. With "Am" typed
        // and "Amsterdam" completed, the selection starts at 2 and is 7 long, which makes 9, the
        // length of the text. Dropping the selection and moving the cursor to the end keeps the
        // whole word.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && edit && edit->hasSelectedText() &&
            edit->selectionStart() + edit->selectedText().size() == edit->text().size()) {
            edit->deselect();
            edit->end(false);
        }
        // The key is not consumed, so it travels on to the box and the dialog.
        return false;
    }

private:
    QComboBox* combo_;
};

const char* const kGroupProperty = "veskRadioGroup";

// Auto radio buttons uncheck the others of their group when the user picks one.
void LinkRadio(QRadioButton* radio, int group)
{
    // Qt's own exclusion would treat all radio buttons of one parent as a single group, but a page
    // can hold several groups side by side.
    radio->setAutoExclusive(false);
    radio->setProperty(kGroupProperty, group);
    // setChecked emits toggled, not clicked, so clearing the others does not come back here. For
    // the same reason a check set by the program leaves the rest of the group as it was.
    QObject::connect(radio, &QRadioButton::clicked, radio, [radio, group] {
        if (!radio->isChecked())
            return;
        for (QRadioButton* other : radio->parentWidget()->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly))
            if (other != radio && other->property(kGroupProperty).toInt() == group)
                other->setChecked(false);
    });
}
}  // namespace

// A pair of marks gives one '&' and a single mark is dropped, also at the end of the text: "Save
// && &Quit" becomes "Save & Quit". Labels need this because a QLabel without a buddy shows the
// marks as they stand.
QString LabelText(const std::string& utf8)
{
    QString in = QString::fromStdString(utf8);
    QString out;
    for (qsizetype i = 0; i < in.size(); ++i) {
        if (in[i] == '&') {
            if (i + 1 < in.size() && in[i + 1] == '&') {
                out += '&';
                ++i;
            }
            continue;
        }
        out += in[i];
    }
    return out;
}

// The group also ends at the first control that is not a radio button. With radio buttons 10, 11
// and 12, and WS_GROUP on 12, asking for 10 gives 10 and 11. The result is empty when firstId
// names no radio button.
std::vector<int> RadioGroupOf(const DialogTemplate& tmpl, int firstId)
{
    std::vector<int> ids;
    bool inGroup = false;
    for (const DialogControl& c : tmpl.controls) {
        const bool radio = c.kind == ControlKind::RadioButton || c.kind == ControlKind::AutoRadioButton;
        if (!inGroup) {
            if (c.id == firstId && radio) {
                inGroup = true;
                ids.push_back(c.id);
            }
            continue;
        }
        if (!radio || (c.style & WS_GROUP))
            break;
        ids.push_back(c.id);
    }
    return ids;
}

QWidget* CreateControlWidget(const DialogControl& c, QWidget* parent, int radioGroup)
{
    QWidget* w = nullptr;
    const QString text = QString::fromStdString(c.text);
    switch (c.kind) {
    case ControlKind::Static: {
        auto* l = new QLabel(LabelText(c.text), parent);
        l->setWordWrap(true);
        Qt::Alignment a = Qt::AlignTop;
        // The low two bits hold one value, not separate flags, so they are compared as a whole;
        // other values align left.
        a |= (c.style & 0x3) == SS_CENTER ? Qt::AlignHCenter : (c.style & 0x3) == SS_RIGHT ? Qt::AlignRight : Qt::AlignLeft;
        l->setAlignment(a);
        if (c.style & SS_SUNKEN)
            l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        w = l;
        break;
    }
    case ControlKind::Frame: {
        auto* f = new QLabel(parent);
        f->setFrameStyle(QFrame::NoFrame);
        w = f;
        break;
    }
    case ControlKind::GroupBox:
        w = new GroupFrame(text, parent);
        break;
    case ControlKind::PushButton:
    case ControlKind::DefPushButton: {
        auto* b = new QPushButton(text, parent);
        // An auto-default button would become the default as soon as it got the focus, and Enter
        // would then no longer press the template's default button.
        b->setAutoDefault(false);
        b->setDefault(c.kind == ControlKind::DefPushButton);
        if (c.style & BS_PUSHLIKE)
            b->setCheckable(true);
        w = b;
        break;
    }
    case ControlKind::CheckBox:
    case ControlKind::AutoCheckBox:
        if (c.style & BS_PUSHLIKE) {
            // A check box that looks like a button: pushed in while checked.
            auto* b = c.kind == ControlKind::AutoCheckBox ? new QPushButton(text, parent) : new ManualPushButton(text, parent);
            b->setCheckable(true);
            b->setAutoDefault(false);
            w = b;
        } else if (c.kind == ControlKind::AutoCheckBox) {
            w = new QCheckBox(text, parent);
        } else {
            w = new ManualCheckBox(text, parent);
        }
        break;
    case ControlKind::RadioButton: {
        auto* r = new ManualRadioButton(text, parent);
        r->setAutoExclusive(false);
        // A manual button carries the group number too, so a click on an automatic button of its
        // group clears it.
        r->setProperty(kGroupProperty, radioGroup);
        w = r;
        break;
    }
    case ControlKind::AutoRadioButton: {
        auto* r = new QRadioButton(text, parent);
        LinkRadio(r, radioGroup);
        w = r;
        break;
    }
    case ControlKind::Edit:
        if (c.style & ES_MULTILINE) {
            auto* e = new QPlainTextEdit(parent);
            e->setPlainText(text);
            e->setReadOnly(c.style & ES_READONLY);
            w = e;
        } else {
            auto* e = new QLineEdit(text, parent);
            e->setReadOnly(c.style & ES_READONLY);
            // The pattern accepts an empty field but no sign or separator. The edit owns the
            // validator.
            if (c.style & ES_NUMBER)
                e->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), e));
            if (c.style & ES_PASSWORD)
                e->setEchoMode(QLineEdit::Password);
            w = e;
        }
        break;
    case ControlKind::ComboBox: {
        QComboBox* cb = MakeComboBoxWidget(parent);
        const DWORD kind = c.style & 0x3;
        cb->setEditable(kind == CBS_SIMPLE || kind == CBS_DROPDOWN);
        cb->setProperty("veskSorted", (c.style & CBS_SORT) != 0);
        // Without this, Enter in an editable box would add the typed text to the list.
        cb->setInsertPolicy(QComboBox::NoInsert);
        if (cb->isEditable())
            new EnterTakesCompletion(cb);
        w = cb;
        break;
    }
    case ControlKind::ListBox: {
        auto* l = new QListWidget(parent);
        l->setProperty("veskSorted", (c.style & LBS_SORT) != 0);
        // Extended selection is tested first and wins when a template sets both styles.
        if (c.style & LBS_EXTENDEDSEL)
            l->setSelectionMode(QAbstractItemView::ExtendedSelection);
        else if (c.style & LBS_MULTIPLESEL)
            l->setSelectionMode(QAbstractItemView::MultiSelection);
        else
            l->setSelectionMode(QAbstractItemView::SingleSelection);
        w = l;
        break;
    }
    case ControlKind::Progress: {
        auto* p = new QProgressBar(parent);
        p->setTextVisible(false);
        p->setRange(0, 100);
        p->setValue(0);
        w = p;
        break;
    }
    }
    // The widget is used here without a check, so a new control kind needs a case that sets it.
    w->setProperty("veskCtrlId", c.id);
    return w;
}

DialogBaseUnits BuildDialogControls(QWidget* page, const DialogTemplate& tmpl, CWnd* owner)
{
    const DialogBaseUnits units = BaseUnitsOfFont(tmpl.fontFace, tmpl.fontPoints);
    QFont font(QString::fromStdString(SubstituteFace(tmpl.fontFace)));
    // Points become pixels at 96 per inch, so 9 points give 12 pixels. The lower bound of 1 is
    // there because Qt refuses a pixel size of zero. The font is set before the controls are made,
    // as the size hints used below depend on it.
    font.setPixelSize(std::max(1, MulDiv(tmpl.fontPoints, 96, 72)));
    page->setFont(font);
    page->resize(DluToPixelsX(tmpl.cx, units), DluToPixelsY(tmpl.cy, units));

    int radioGroup = 0;
    bool previousWasRadio = false;
    for (const DialogControl& c : tmpl.controls) {
        const bool isRadio = c.kind == ControlKind::RadioButton || c.kind == ControlKind::AutoRadioButton;
        // A new group starts at WS_GROUP or at a radio button that follows another kind of
        // control. Two radio buttons, a label and a third radio button get the numbers 1, 1 and 2.
        // Numbers start at 1, so they differ from the 0 read from a button without the property.
        if (isRadio && (!previousWasRadio || (c.style & WS_GROUP)))
            ++radioGroup;
        previousWasRadio = isRadio;
        QWidget* w = CreateControlWidget(c, page, radioGroup);
        w->setProperty("veskCtrlId", c.id);
        const int x = DluToPixelsX(c.x, units), y = DluToPixelsY(c.y, units);
        const int cx = DluToPixelsX(c.cx, units);
        int cy = DluToPixelsY(c.cy, units);
        // A drop-down's template height includes its open list.
        if (c.kind == ControlKind::ComboBox && (c.style & 0x3) != CBS_SIMPLE)
            cy = std::min(cy, w->sizeHint().height());
        w->setGeometry(x, y, cx, cy);
        if (c.style & WS_DISABLED)
            w->setEnabled(false);
        // An explicit hide lasts when the page is shown later; without it the control would appear
        // together with its parent.
        if (c.hidden)
            w->hide();
        // Connected last, so the setup above does not reach the owner as notifications.
        if (owner)
            ConnectControlNotifications(w, owner);
    }
    return units;
}

}  // namespace vesk
