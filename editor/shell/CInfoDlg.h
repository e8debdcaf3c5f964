#pragma once
// The about box: the program's icon and picture, the notices, and a button
// that starts the desktop's system-information program. The button carries
// the cancel id, so Escape runs it too; the box closes only through
// "Ik heb alles gelezen". Without a system-information program the button
// is hidden and Escape closes the box.

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Dialog.h"

class CInfoDlg : public vesk::CDialog {
public:
    CInfoDlg();
    ~CInfoDlg() override;

    vesk::BOOL OnInitDialog() override;
    void OnCancel() override;

    // The system-information program to start, or empty when none is
    // installed. VESK_SYSINFO names one explicitly.
    static std::string SystemInfoProgram();
    // The programs tried, in order.
    static const std::vector<std::string>& SystemInfoCandidates();

    // What the button did last: whether a program was started.
    bool m_bStarted = false;

private:
    class Picture;
    std::unique_ptr<Picture> picture_;
    std::unique_ptr<Picture> icon_;
};
