/*
 * Runs the colour dialog modally, through the active DialogRunner or else Qt's own dialog. Colours
 * pass between COLORREF and QColor on the way in and out, and in the Qt path only an accepted
 * dialog changes m_cc.rgbResult.
 */
#include "platform/ui/ColorDialog.h"

#include <QColorDialog>

#include "platform/base/Helpers.h"
#include "platform/ui/DialogOwner.h"
#include "platform/ui/DialogRunner.h"
#include "platform/ui/DialogUnits.h"
#include "platform/ui/WidgetText.h"
#include "platform/ui/WinApp.h"

namespace vesk {


CColorDialog::CColorDialog(COLORREF clrInit, DWORD dwFlags, CWnd* pParentWnd) : parent_(pParentWnd)
{
    m_cc.rgbResult = clrInit;
    m_cc.Flags = dwFlags;
}

int CColorDialog::DoModal()
{
    ModalLoopScope modal;
    if (DialogRunner* runner = DialogRunner::Active())
        return runner->RunColorDialog(*this);
    EnsureUiApplication();
    // A COLORREF keeps red in the low byte: 0x00FF8000 gives red 0, green 128, blue 255.
    auto toQ = [](COLORREF c) { return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF), static_cast<int>((c >> 16) & 0xFF)); };
    auto fromQ = [](const QColor& q) {
        return static_cast<COLORREF>(q.red() | (q.green() << 8) | (q.blue() << 16));
    };
    // Qt's custom colours are shared by the whole program, so the caller's are loaded before the
    // dialog is built; the array must hold 16 entries.
    if (m_cc.lpCustColors)
        for (int i = 0; i < 16; ++i)
            QColorDialog::setCustomColor(i, toQ(m_cc.lpCustColors[i]));
    QColorDialog dlg(toQ(m_cc.rgbResult), DialogOwnerWidget(parent_));
    dlg.setOption(QColorDialog::DontUseNativeDialog, true);
    const bool ok = dlg.exec() == QDialog::Accepted;
    // The custom colours come back whatever the answer, as the user edited them.
    if (m_cc.lpCustColors)
        for (int i = 0; i < 16; ++i)
            m_cc.lpCustColors[i] = fromQ(QColorDialog::customColor(i));
    if (!ok)
        return IDCANCEL;
    m_cc.rgbResult = fromQ(dlg.selectedColor());
    return IDOK;
}


}  // namespace vesk
