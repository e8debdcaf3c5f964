#pragma once
// CTramloDlg: the modeless dialog that shows a running transfer: bars for the
// image, the data block, the infrared table and the total, each with its
// percentage, and a status line. It has no buttons: a transfer cannot be
// cancelled from it.

#include "platform/ui/Dialog.h"

class CTramloDlg : public vesk::CDialog {
public:
    enum : vesk::UINT {
        IDD = 247,
        IDC_STATUS = 1004,
        IDC_BAR_BEELD = 1010,
        IDC_PCT_BEELD = 1011,
        IDC_BAR_DATA = 1005,
        IDC_PCT_DATA = 1003,
        IDC_BAR_IR = 1006,
        IDC_PCT_IR = 1007,
        IDC_BAR_TOTAAL = 1008,
        IDC_PCT_TOTAAL = 1009,
    };

    explicit CTramloDlg(vesk::CWnd* parent = nullptr);

    // Creates and shows the window, owned by owner (the main window when
    // none is given), so that it stays in front of the editor's windows and
    // comes back in front with them after the user was elsewhere.
    void Start(vesk::CWnd* owner = nullptr);
    // Closes the window (the object stays for the next transfer).
    void Stop();
    bool IsOpen() const { return GetSafeHwnd() != nullptr; }
    void SetStatusText(const vesk::CString& text);
    // Bar 0 resets the image, data and infrared bars; bars 1 to 4 set one.
    void SetProgress(int bar, int position, int maximum);

    // The texts shown (for the program's own diagnostics and tests).
    vesk::CString StatusText() const;
    vesk::CString PercentText(int bar) const;
    int BarPosition(int bar) const;
    int LastPercent() const { return lastPercent_; }

    // The percentage shown for position of maximum, and whether a SetProgress
    // for bar at that percentage changes anything after last was shown (the
    // last percentage is one for all bars). A transfer asks before it wakes
    // the window for an update that would be passed over anyway.
    static int Percent(int position, int maximum);
    static bool Changes(int bar, int percent, int last) { return bar == 0 || percent != last; }

    static void RegisterTemplate();

    // Only the transfer closes the window: Escape, Enter and the window
    // manager's close leave it showing the transfer that still runs.
    void OnOK() override;
    void OnCancel() override;

private:
    // The controls a step sets, found once per window: a send sets them many
    // times, and each search walks every control.
    struct Controls {
        vesk::CWnd* percent[4] = {};
        vesk::CProgressCtrl* bar[4] = {};
        vesk::CWnd* status = nullptr;
    };
    void findControls();

    int lastPercent_ = 0;
    Controls controls_;
};
