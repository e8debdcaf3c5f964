/*
 * Moves text between the program's strings and Qt widgets, and reads integers typed into dialogs.
 * Reading and writing both probe the widget's class with a chain of casts, fall back to the window
 * title, and pass the text through the same UTF-8 conversion pair. Line ends are CR LF on the
 * program's side and a bare LF inside multi-line edits. The integer parser works on the string's
 * bytes and touches no widget.
 */
#include "platform/ui/WidgetText.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QString>
#include <QWidget>

namespace vesk {

QString ToQt(const CString& text) { return QString::fromStdString(text.ToUtf8()); }
CString FromQt(const QString& text) { return CString::FromUtf8(text.toStdString()); }

CString WidgetText(const QWidget* w)
{
    if (auto* e = qobject_cast<const QLineEdit*>(w))
        return FromQt(e->text());
    if (auto* e = qobject_cast<const QPlainTextEdit*>(w)) {
        // Multi-line edits keep the platform's line ends.
        QString t = e->toPlainText();
        t.replace('\n', "\r\n");
        return FromQt(t);
    }
    if (auto* b = qobject_cast<const QAbstractButton*>(w))
        return FromQt(b->text());
    if (auto* l = qobject_cast<const QLabel*>(w))
        return FromQt(l->text());
    if (auto* g = qobject_cast<const QGroupBox*>(w))
        return FromQt(g->title());
    if (auto* c = qobject_cast<const QComboBox*>(w))
        return FromQt(c->currentText());
    return FromQt(w->windowTitle());
}

void SetWidgetText(QWidget* w, const CString& text)
{
    QString t = ToQt(text);
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
        // Setting a line edit's text moves its cursor to the end and drops its undo history, so an
        // equal text is left alone.
        if (e->text() != t)
            e->setText(t);
    } else if (auto* e = qobject_cast<QPlainTextEdit*>(w)) {
        t.replace("\r\n", "\n");
        e->setPlainText(t);
    } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
        b->setText(t);
    } else if (auto* l = qobject_cast<QLabel*>(w)) {
        l->setText(t);
    } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
        g->setTitle(t);
    } else if (auto* c = qobject_cast<QComboBox*>(w)) {
        if (c->isEditable())
            c->setEditText(t);
        else {
            // This match ignores case but needs the whole text; without one, the current choice
            // stays.
            int i = c->findText(t, Qt::MatchFixedString);
            if (i >= 0)
                c->setCurrentIndex(i);
        }
    } else {
        w->setWindowTitle(t);
    }
}

bool ParseDialogInteger(const CString& text, bool isSigned, long long& value)
{
    const std::string& s = text.str();
    size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) {
        if (s[i] == '-') {
            if (!isSigned)
                return false;
            negative = true;
        }
        ++i;
    }
    size_t digitsStart = i;
    long long v = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
        // The check below keeps v within 32 bits before each step, so this product cannot
        // overflow.
        v = v * 10 + (s[i] - '0');
        // Beyond any 32-bit field: not a number we could store.
        if (v > 0xFFFFFFFFLL)
            return false;
        ++i;
    }
    // A blank text or a lone sign ends here.
    if (i == digitsStart)
        return false;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t'))
        ++i;
    if (i != s.size())
        return false;
    // Written only on success: " -12 " gives -12, while "12a" leaves the caller's value untouched.
    value = negative ? -v : v;
    return true;
}

}  // namespace vesk
