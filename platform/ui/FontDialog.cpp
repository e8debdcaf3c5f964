#include "platform/ui/FontDialog.h"

#include <QFontDialog>

#include "platform/base/Helpers.h"
#include "platform/ui/DialogOwner.h"
#include "platform/ui/DialogRunner.h"
#include "platform/ui/DialogUnits.h"
#include "platform/ui/WidgetText.h"
#include "platform/ui/WinApp.h"

namespace vesk {

namespace {
int PixelHeightOfPoints(int points) { return MulDiv(points, 96, 72); }
}  // namespace


CFontDialog::CFontDialog(gfx::LOGFONT* lplfInitial, DWORD dwFlags, void*, CWnd* pParentWnd) : parent_(pParentWnd)
{
    m_cf.Flags = dwFlags;
    m_cf.lpLogFont = lplfInitial;
    if (lplfInitial) {
        m_lf = *lplfInitial;
        m_cf.Flags |= CF_INITTOLOGFONTSTRUCT;
    }
}

void CFontDialog::SetChosenFont(const gfx::LOGFONT& lf)
{
    m_lf = lf;
    // Tenths of a point from the character height at 96 pixels per inch.
    const int pixels = lf.lfHeight < 0 ? -lf.lfHeight : lf.lfHeight;
    m_cf.iPointSize = MulDiv(pixels, 720, 96);
    if (m_cf.lpLogFont)
        *m_cf.lpLogFont = lf;
}

void CFontDialog::GetCurrentFont(gfx::LOGFONT* lplf) const
{
    if (lplf)
        *lplf = m_lf;
}

int CFontDialog::DoModal()
{
    ModalLoopScope modal;
    if (DialogRunner* runner = DialogRunner::Active()) {
        const int answer = runner->RunFontDialog(*this);
        if (answer == IDOK)
            SetChosenFont(m_lf);
        return answer;
    }
    EnsureUiApplication();
    QFont initial(QString::fromStdString(SubstituteFace(CString(m_lf.lfFaceName).ToUtf8())));
    if (m_lf.lfHeight != 0)
        initial.setPixelSize(std::abs(m_lf.lfHeight));
    initial.setBold(m_lf.lfWeight >= 600);
    initial.setItalic(m_lf.lfItalic != 0);
    initial.setUnderline(m_lf.lfUnderline != 0);
    initial.setStrikeOut(m_lf.lfStrikeOut != 0);
    bool ok = false;
    QFont chosen = QFontDialog::getFont(&ok, initial, DialogOwnerWidget(parent_), QString(), QFontDialog::DontUseNativeDialog);
    if (!ok)
        return IDCANCEL;
    gfx::LOGFONT lf = m_lf;
    lf.lfFaceName = CString::FromUtf8(chosen.family().toStdString()).Left(31).str();
    const int points = chosen.pointSize() > 0 ? chosen.pointSize() : MulDiv(chosen.pixelSize(), 72, 96);
    lf.lfHeight = -PixelHeightOfPoints(points);
    lf.lfWeight = chosen.bold() ? 700 : 400;
    lf.lfItalic = chosen.italic() ? 1 : 0;
    lf.lfUnderline = chosen.underline() ? 1 : 0;
    lf.lfStrikeOut = chosen.strikeOut() ? 1 : 0;
    SetChosenFont(lf);
    return IDOK;
}


}  // namespace vesk
