/*
 * Adds a picture preview to the file dialog through two callbacks of the base class. A selection
 * change loads the file into a fresh CFiguur and swaps it in; a paint draws whatever picture is
 * held then. m_figuur joins the two and is filled from construction on, so painting needs no null
 * check.
 */
#include "editor/views/CFilePictureDlg.h"

#include <filesystem>

#include "platform/base/Paths.h"
#include "platform/ui/DialogUnits.h"

using vesk::CString;

CFilePictureDlg::CFilePictureDlg(vesk::BOOL bOpenFileDialog, const char* lpszDefExt, const char* lpszFileName,
                                 vesk::DWORD dwFlags, const char* lpszFilter, vesk::CWnd* pParentWnd, vesk::DWORD dwSize)
    : vesk::CFileDialog(bOpenFileDialog, lpszDefExt, lpszFileName, dwFlags, lpszFilter, pParentWnd)
{
    m_ofn.lStructSize = dwSize;
    m_ofn.Flags |= kAddedFlags;
    const vesk::DialogBaseUnits units = vesk::BaseUnitsOfFont("MS Sans Serif", 8);
    // Without usable font measures the preview size stays as the base class left it.
    if (units.avgCharWidth > 0 && units.charHeight > 0)
        m_previewSize = {vesk::DluToPixelsX(kFrameWidthDlu, units), vesk::DluToPixelsY(kFrameHeightDlu, units)};
    // Both callbacks capture this, so they hold only while the dialog lives at this address.
    m_onSelectionChanged = [this](const CString& path) { OnFileNameChange(path); };
    m_onPaintPreview = [this](vesk::gfx::DeviceContext& dc, const vesk::gfx::Rect& area) { OnPaint(dc, area); };
}

void CFilePictureDlg::OnFileNameChange(const CString& path)
{
    const CString ext = vesk::ExtensionWordOfPath(path);
    if (ext.IsEmpty())
        return;
    auto resolved = vesk::ResolvePath(path);
    std::error_code ec;
    // The error code form makes an unreadable path count as no file instead of throwing.
    if (!resolved || !std::filesystem::is_regular_file(*resolved, ec))
        return;
    auto next = std::make_unique<CFiguur>();
    if (!next->LoadPreview(path, ext))
        return;
    m_figuur = std::move(next);
    RefreshPreview();
}

vesk::gfx::Rect CFilePictureDlg::PreviewRect(const vesk::gfx::Rect& frame)
{
    // A frame of 0, 0, 210, 200 gives 2, 2, 207, 197.
    return {frame.left + 2, frame.top + 2, frame.right - 3, frame.bottom - 3};
}

void CFilePictureDlg::OnPaint(vesk::gfx::DeviceContext& dc, const vesk::gfx::Rect& frame)
{
    if (!m_figuur->IsLoaded())
        return;
    const vesk::gfx::Rect r = PreviewRect(frame);
    m_figuur->DrawPicture(dc, r.left, r.top, r.right, r.bottom);
}
