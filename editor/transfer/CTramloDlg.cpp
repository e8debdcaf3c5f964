/*
 * Draws the progress of a transfer in a window that is created once per run. Start creates it and
 * looks up its controls, SetStatusText and SetProgress write to those kept pointers, and Stop
 * destroys the window and drops them. One last percentage, shared by the bars, decides whether an
 * update is drawn.
 */
#include "CTramloDlg.h"

#include <algorithm>

#include "platform/ui/ProgressCtrl.h"
#include "platform/ui/Resources.h"
#include "platform/ui/WinApp.h"

using namespace vesk;

namespace {

struct BarIds {
    UINT bar, percent;
};
// Callers number the bars from 1, so bar n is entry n - 1; bar 0 has no entry and means a reset.
constexpr BarIds kBars[] = {
    {CTramloDlg::IDC_BAR_BEELD, CTramloDlg::IDC_PCT_BEELD},
    {CTramloDlg::IDC_BAR_DATA, CTramloDlg::IDC_PCT_DATA},
    {CTramloDlg::IDC_BAR_IR, CTramloDlg::IDC_PCT_IR},
    {CTramloDlg::IDC_BAR_TOTAAL, CTramloDlg::IDC_PCT_TOTAAL},
};

}  // namespace

void CTramloDlg::RegisterTemplate()
{
    DialogTemplate t;
    t.caption = "Wacht........";
    t.cx = 220;
    t.cy = 112;
    const char* captions[] = {"Beeld", "Data", "IR", "Totaal"};
    const UINT captionIds[] = {1012, 1013, 1014, 1015};
    for (int i = 0; i < 4; ++i) {
        const int y = 8 + 20 * i;
        t.controls.push_back({static_cast<int>(captionIds[i]), ControlKind::Static, captions[i], 7, y + 2, 30, 8});
        t.controls.push_back({static_cast<int>(kBars[i].bar), ControlKind::Progress, "", 40, y, 140, 12});
        t.controls.push_back({static_cast<int>(kBars[i].percent), ControlKind::Static, "0%", 184, y + 2, 30, 8});
    }
    t.controls.push_back({IDC_STATUS, ControlKind::Static, "Wacht........", 7, 92, 206, 10});
    AppResources().AddDialog(IDD, t);
}

CTramloDlg::CTramloDlg(CWnd* parent) : CDialog(IDD, parent) {}

void CTramloDlg::Start(CWnd* owner)
{
    // Matches the "0%" in the template: a first update at 0 percent has nothing to change and is
    // passed over.
    lastPercent_ = 0;
    RegisterTemplate();
    if (!owner)
        owner = AfxGetMainWnd();
    if (!IsOpen())
        Create(IDD, owner);
    findControls();
    ShowWindow(SW_SHOW);
}

void CTramloDlg::OnOK() {}

void CTramloDlg::OnCancel() {}

void CTramloDlg::findControls()
{
    // Emptied first, so a closed window leaves null pointers, which the setters test for.
    controls_ = {};
    if (!IsOpen())
        return;
    for (int i = 0; i < 4; ++i) {
        controls_.percent[i] = GetDlgItem(kBars[i].percent);
        controls_.bar[i] = GetProgress(kBars[i].bar);
    }
    controls_.status = GetDlgItem(IDC_STATUS);
}

void CTramloDlg::Stop()
{
    if (IsOpen())
        DestroyWindow();
    controls_ = {};
}

void CTramloDlg::SetStatusText(const CString& text)
{
    if (IsOpen() && controls_.status)
        controls_.status->SetWindowText(text);
}

// The product is made in 64 bits: position 30,000,000 times 100 would overflow an int. Results are
// held between 0 and 100, so 150 of 100 gives 100.
int CTramloDlg::Percent(int position, int maximum)
{
    // A stream shorter than one bar step has nothing left to show: full.
    return maximum <= 0 ? 100 : std::clamp(static_cast<int>(static_cast<long long>(position) * 100 / maximum), 0, 100);
}

void CTramloDlg::SetProgress(int bar, int position, int maximum)
{
    const int percent = Percent(position, maximum);
    // With bar 1 last shown at 50, a call for bar 4 at 50 stops here, while bar 0 always passes.
    if (!Changes(bar, percent, lastPercent_))
        return;
    // Kept even when no window is open, so the next comparison uses the latest value.
    lastPercent_ = percent;
    if (!IsOpen())
        return;
    const int range = std::clamp(maximum, 0, 0xFFFF);
    // The fourth bar, the total, is left alone, as it runs on across the sheets.
    if (bar == 0) {
        for (int i = 0; i < 3; ++i) {
            if (CWnd* label = controls_.percent[i])
                label->SetWindowText("0%");
            if (CProgressCtrl* p = controls_.bar[i]) {
                p->SetRange32(0, range);
                p->SetPos(0);
            }
        }
        return;
    }
    if (bar < 1 || bar > 4)
        return;
    if (CWnd* label = controls_.percent[bar - 1])
        label->SetWindowText(CString::Format("%d%%", percent));
    if (CProgressCtrl* p = controls_.bar[bar - 1]) {
        // With nothing to measure, a range of 1 at position 1 draws a full bar, in line with the
        // 100 that Percent returns.
        p->SetRange32(0, maximum <= 0 ? 1 : range);
        p->SetPos(maximum <= 0 ? 1 : std::clamp(position, 0, range));
    }
}

CString CTramloDlg::StatusText() const { return IsOpen() ? GetDlgItemText(IDC_STATUS) : CString(); }

CString CTramloDlg::PercentText(int bar) const
{
    return IsOpen() && bar >= 1 && bar <= 4 ? GetDlgItemText(kBars[bar - 1].percent) : CString();
}

// Gives -1 for a closed window or an unknown bar, which keeps those apart from a bar standing at
// 0.
int CTramloDlg::BarPosition(int bar) const
{
    if (!IsOpen() || bar < 1 || bar > 4)
        return -1;
    const CProgressCtrl* p = GetProgress(kBars[bar - 1].bar);
    return p ? p->GetPos() : -1;
}
