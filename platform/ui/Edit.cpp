/*
 * Gives Qt's one-line and multi-line edit widgets a common interface. Each method looks up the
 * widget type behind the control and does nothing, or returns FALSE or 0, when it does not fit;
 * selection, text limit and width work on one-line fields only.
 */
#include "platform/ui/Edit.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionFrame>
#include <cmath>

#include "platform/ui/ControlHelpers.h"
#include "platform/ui/WidgetText.h"

namespace vesk {

using namespace controls;

void CEdit::SetReadOnly(BOOL readOnly)
{
    if (auto* e = as<QLineEdit>(this))
        e->setReadOnly(readOnly != 0);
    else if (auto* p = as<QPlainTextEdit>(this))
        p->setReadOnly(readOnly != 0);
}

BOOL CEdit::IsReadOnly() const
{
    if (auto* e = as<QLineEdit>(this))
        return e->isReadOnly();
    if (auto* p = as<QPlainTextEdit>(this))
        return p->isReadOnly();
    return FALSE;
}

int CEdit::WidthForText(const CString& text) const
{
    const auto* e = as<QLineEdit>(this);
    if (!e)
        return 0;
    // The frame as the style draws it: the field's width less its contents.
    QStyleOptionFrame opt;
    opt.initFrom(e);
    opt.rect = QRect(0, 0, 1000, std::max(e->height(), 1));
    opt.lineWidth = e->hasFrame() ? e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, e) : 0;
    // The 1000 is only a trial width and drops out of the difference: contents 996 wide mean a
    // frame of 4.
    const int frame = opt.rect.width() - e->style()->subElementRect(QStyle::SE_LineEditContents, &opt, e).width();
    const QMargins margins = e->textMargins();
    // The toolkit keeps two pixels on each side of the text, and one for the cursor after it.
    constexpr int kInnerMargins = 2 * 2 + 1;
    // Rounded up, since losing a fraction of a pixel could make the field scroll.
    const int textWidth = static_cast<int>(std::ceil(QFontMetricsF(e->font()).horizontalAdvance(ToQt(text))));
    return frame + margins.left() + margins.right() + kInnerMargins + textWidth;
}

void CEdit::SetSel(int start, int end)
{
    if (auto* e = as<QLineEdit>(this)) {
        int len = static_cast<int>(e->text().size());
        if (start == -1) {
            e->deselect();
            return;
        }
        // A negative end means the end of the text: with 5 characters, (0, -1) selects all 5,
        // while a start of -1 has already cleared the selection above.
        if (end < 0 || end > len)
            end = len;
        start = std::clamp(start, 0, len);
        e->setSelection(start, end - start);
    }
}

void CEdit::LimitText(int maxChars)
{
    // Zero or less restores QLineEdit's default limit. Qt cuts text that is already longer than
    // the new limit.
    if (auto* e = as<QLineEdit>(this))
        e->setMaxLength(maxChars > 0 ? maxChars : 32767);
}

// Both Qt calls replace the selected text, or insert at the cursor when nothing is selected.
void CEdit::ReplaceSel(const CString& text)
{
    if (auto* e = as<QLineEdit>(this))
        e->insert(ToQt(text));
    else if (auto* p = as<QPlainTextEdit>(this))
        p->insertPlainText(ToQt(text));
}

}  // namespace vesk
