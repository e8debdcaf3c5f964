#pragma once
// The file open and save dialog, with the "text|pattern||" filters matched
// without regard to case, and an optional preview area.

#include <functional>
#include <vector>

#include "platform/base/CString.h"
#include "platform/gfx/GdiTypes.h"
#include "platform/ui/UiTypes.h"

namespace vesk {

namespace gfx {
class DeviceContext;
}

class CWnd;

// File dialog flags.
inline constexpr DWORD OFN_READONLY = 0x00000001;
inline constexpr DWORD OFN_OVERWRITEPROMPT = 0x00000002;
inline constexpr DWORD OFN_HIDEREADONLY = 0x00000004;
inline constexpr DWORD OFN_NOCHANGEDIR = 0x00000008;
inline constexpr DWORD OFN_PATHMUSTEXIST = 0x00000800;
inline constexpr DWORD OFN_FILEMUSTEXIST = 0x00001000;
inline constexpr DWORD OFN_EXPLORER = 0x00080000;

// One entry of a "text|pattern;pattern|text|pattern||" filter string.
struct FileFilter {
    CString text;
    std::vector<CString> patterns;
};
std::vector<FileFilter> ParseFileFilter(const CString& filter);
// A file name against a pattern with * and ?, without regard to case.
bool MatchesFilePattern(const CString& name, const CString& pattern);

// The file dialog record's fields that callers set before DoModal.
struct OPENFILENAME {
    DWORD lStructSize = 88;
    CString lpstrInitialDir;
    CString lpstrTitle;
    DWORD Flags = 0;
    DWORD nFilterIndex = 1;  // 1-based
};

class CFileDialog {
public:
    CFileDialog(BOOL bOpenFileDialog, const char* lpszDefExt = nullptr, const char* lpszFileName = nullptr,
                DWORD dwFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, const char* lpszFilter = nullptr,
                CWnd* pParentWnd = nullptr);

    int DoModal();

    CString GetPathName() const { return path_; }
    CString GetFileName() const;
    CString GetFileExt() const;
    CString GetFileTitle() const;
    CString GetFolderPath() const;

    BOOL IsOpenDialog() const { return open_; }
    const CString& DefaultExtension() const { return defExt_; }
    const CString& InitialFileName() const { return fileName_; }
    const std::vector<FileFilter>& Filters() const { return filters_; }
    // Scripts set the chosen path here. The default extension is added to a
    // saved name that has none.
    void SetChosenPath(const CString& path);

    // Called with the highlighted file while an open dialog is up (previews).
    std::function<void(const CString& path)> m_onSelectionChanged;
    // A preview area beside the file list, painted by the program after each
    // selection change: the context covers the area (m_previewSize pixels).
    std::function<void(gfx::DeviceContext& dc, const gfx::Rect& area)> m_onPaintPreview;
    gfx::Size m_previewSize{160, 160};

    OPENFILENAME m_ofn;

private:
    BOOL open_;
    CString defExt_;
    CString fileName_;
    std::vector<FileFilter> filters_;
    CWnd* parent_;
    CString path_;
};

}  // namespace vesk
