#pragma once
// "Download": fetches the program archive from the update server into a
// folder (the current folder unless told otherwise) and shows the progress
// with a bar, the percentage and the elapsed time. While it runs, the
// "Download" button stops it, and closing the dialog stops it first.

#include <filesystem>
#include <memory>

#include "editor/shell/CUpdate.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/InternetSession.h"

class CDownloadDlg : public vesk::CDialog {
public:
    enum : vesk::UINT { IDD = 254, IDC_PROGRESS = 557, IDC_DOWNLOAD = 558 };

    explicit CDownloadDlg(const vesk::CString& server, vesk::CWnd* parent = nullptr);
    ~CDownloadDlg() override;

    vesk::BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

    // Runs the download (button 558) and says how it ended.
    void Download();

    // What the user is told about a failed exchange with the server.
    static vesk::CString FailureText(const vesk::HttpFailure& failure);
    // What the user is told after a download.
    static vesk::CString OutcomeText(const CUpdate::Outcome& outcome);

    CUpdate& Progress() { return m_update; }
    vesk::CInternetSession& Session() { return *session_; }
    const CUpdate::Outcome& LastOutcome() const { return outcome_; }
    bool IsDownloading() const { return downloading_; }

    std::filesystem::path m_folder;
    int m_nTimeoutMs = 15000;

private:
    void onDownloadButton();

    CUpdate m_update;
    vesk::CString server_;
    std::unique_ptr<vesk::CInternetSession> session_;
    CUpdate::Outcome outcome_;
    bool downloading_ = false;
    bool closeAfter_ = false;
};

// The dialog's template, also for tests that look at it.
void RegisterDownloadDialog();
