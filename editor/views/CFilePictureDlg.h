#pragma once
// CFilePictureDlg: the open-file dialog for a picture (bitmap, metafile, JPEG)
// with a preview beside the file list. Each selection change loads the file
// into the preview picture; the preview is drawn inside its frame.

#include <memory>

#include "editor/document/CFiguur.h"
#include "platform/gfx/GdiTypes.h"
#include "platform/ui/CommonDialogs.h"

namespace vesk::gfx {
class DeviceContext;
}

class CFilePictureDlg : public vesk::CFileDialog {
public:
    // The frame of the preview, in dialog units of the child template.
    static constexpr int kFrameWidthDlu = 140;
    static constexpr int kFrameHeightDlu = 132;
    // Explorer form, hook, template and hidden read-only box.
    static constexpr vesk::DWORD kAddedFlags = 0x80064;

    CFilePictureDlg(vesk::BOOL bOpenFileDialog, const char* lpszDefExt = nullptr, const char* lpszFileName = nullptr,
                    vesk::DWORD dwFlags = 0, const char* lpszFilter = nullptr, vesk::CWnd* pParentWnd = nullptr,
                    vesk::DWORD dwSize = 88);

    // The selection changed: a file with an extension that loads becomes the
    // preview. Anything else leaves the preview as it was.
    void OnFileNameChange(const vesk::CString& path);
    // Draws the preview into the frame whose client area is given.
    void OnPaint(vesk::gfx::DeviceContext& dc, const vesk::gfx::Rect& frame);
    // Asks for the preview to be drawn again.
    void RefreshPreview() { ++m_nRefreshes; }

    // The frame's client area less 2 pixels left and top, 3 right and bottom.
    static vesk::gfx::Rect PreviewRect(const vesk::gfx::Rect& frame);
    CFiguur& Preview() { return *m_figuur; }
    int RefreshCount() const { return m_nRefreshes; }

private:
    // Replaced only by a picture that loaded, so a bad file keeps the last one shown.
    std::unique_ptr<CFiguur> m_figuur = std::make_unique<CFiguur>();
    int m_nRefreshes = 0;
};
