/*
 * Shows two pictures in static areas of a dialog and runs an outside program from the button with
 * the cancel id. OnInitDialog puts the art into Picture windows that the dialog owns, and hides
 * the button when SystemInfoProgram finds nothing. OnCancel asks SystemInfoProgram again at each
 * press, so it follows what is found at that moment, not what was found at opening.
 */
#include "editor/shell/CInfoDlg.h"

#include <cstdlib>

#include "editor/shell/EditorArt.h"
#include "editor/shell/EditorIds.h"
#include "platform/ui/PaintDC.h"
#include "platform/ui/Process.h"

using namespace vesk;

namespace {
constexpr int kIconId = 499;
constexpr int kPictureId = 505;
}  // namespace

// A static area of the template that shows one of the editor's pictures.
class CInfoDlg::Picture : public CWnd {
public:
    explicit Picture(gfx::RasterSurface surface) : surface_(std::move(surface)) {}
    void OnPaint() override
    {
        CPaintDC dc(this);
        gfx::RasterBackend backend(surface_);
        gfx::DeviceContext memory(backend);
        dc.StretchBlt(0, 0, dc.m_rcPaint.right, dc.m_rcPaint.bottom, memory, 0, 0, surface_.width(), surface_.height(),
                      gfx::SRCCOPY);
    }

private:
    gfx::RasterSurface surface_;
};

CInfoDlg::CInfoDlg() : CDialog(editor_ids::IDD_ABOUTBOX) {}
CInfoDlg::~CInfoDlg() = default;

const std::vector<std::string>& CInfoDlg::SystemInfoCandidates()
{
    static const std::vector<std::string> kPrograms = {"hardinfo", "hardinfo2", "kinfocenter", "gnome-system-monitor",
                                                       "mate-system-monitor", "xfce4-taskmanager"};
    return kPrograms;
}

std::string CInfoDlg::SystemInfoProgram()
{
    // A set VESK_SYSINFO replaces the list altogether: the answer of FindProgram is returned as it
    // is, and the candidates are not tried.
    if (const char* chosen = std::getenv("VESK_SYSINFO"))
        return FindProgram(chosen);
    for (const std::string& name : SystemInfoCandidates()) {
        std::string path = FindProgram(name);
        if (!path.empty())
            return path;
    }
    return {};
}

BOOL CInfoDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    picture_ = std::make_unique<Picture>(editor_art::AboutPicture());
    if (SubclassDlgItem(*picture_, kPictureId, this))
        picture_->SetOwnerDraw();
    {
        const RasterImage iconImage = editor_art::ProgramIcon();
        gfx::RasterSurface surface(iconImage.width, iconImage.height);
        // Pixels are stored row by row: with a width of 32, x = 3 in row 2 is index 2 * 32 + 3 =
        // 67. The mask clears the top byte, so 0xFF102030 becomes 0x102030.
        for (int y = 0; y < iconImage.height; ++y)
            for (int x = 0; x < iconImage.width; ++x)
                surface.row(y)[x] = iconImage.pixels[static_cast<size_t>(y * iconImage.width + x)] & 0xFFFFFFu;
        icon_ = std::make_unique<Picture>(std::move(surface));
        if (SubclassDlgItem(*icon_, kIconId, this))
            icon_->SetOwnerDraw();
    }
    if (SystemInfoProgram().empty())
        if (CWnd* button = GetDlgItem(IDCANCEL))
            button->ShowWindow(SW_HIDE);
    return TRUE;
}

// The base OnCancel is not called, since it would end the dialog.
void CInfoDlg::OnCancel()
{
    // "Systeem info": starts the program and waits for it; the box stays.
    m_bStarted = false;
    const std::string program = SystemInfoProgram();
    if (program.empty()) {
        // Without the program there is no button for Escape to press: Escape
        // closes the box, as it closes every other dialog.
        EndDialog(IDOK);
        return;
    }
    // Cleared at the top, m_bStarted stays false after the early return and turns true only when
    // the run reports ok.
    m_bStarted = RunProcessAndWait(program, {}).ok();
}
