#pragma once
// Property sheets: pages (dialog templates) on tabs with OK, Cancel and
// Apply. A page is created when first shown; leaving a page validates it
// (OnKillActive); Apply is enabled while a page is marked modified and
// applies the modified pages; OK validates the active page and applies every
// created page; Cancel asks every created page first.

#include <vector>

#include "platform/ui/PropertyPage.h"

class QTabWidget;
class QPushButton;

namespace vesk {

inline constexpr int PSBTN_OK = 1;
inline constexpr int PSBTN_CANCEL = 2;
inline constexpr int PSBTN_APPLYNOW = 3;
inline constexpr DWORD PSH_NOAPPLYNOW = 0x00000080;
inline constexpr int ID_APPLY_NOW = 0x3021;

struct PROPSHEETHEADER {
    DWORD dwFlags = 0;
};

class CPropertySheet : public CWnd {
public:
    explicit CPropertySheet(const CString& caption, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);
    ~CPropertySheet() override;

    void AddPage(CPropertyPage* page);
    int GetPageCount() const { return static_cast<int>(pages_.size()); }
    CPropertyPage* GetPage(int index) const;
    CPropertyPage* GetActivePage() const { return GetPage(active_); }
    int GetActiveIndex() const { return active_; }
    // Leaves the current page (which may refuse) and shows the new one.
    BOOL SetActivePage(int index);
    BOOL SetActivePage(CPropertyPage* page);

    int DoModal();
    virtual BOOL OnInitDialog() { return TRUE; }
    BOOL PressButton(int button);
    void EndDialog(int result);
    bool HasEnded() const { return ended_; }
    int GetResult() const { return result_; }
    BOOL IsApplyEnabled() const;

    // A button of the program's own in the sheet's button row; clicks go to
    // MapNotify(id, BN_CLICKED) of the sheet.
    CButton* AddButton(UINT id, const CString& text);
    // A control of the program's own beside the pages, on their right, in
    // the sheet's font (while the sheet runs, from OnInitDialog on);
    // notifications go to the sheet's MapNotify / OnControlNotify.
    CWnd* AddSideControl(const DialogControl& control, int widthPixels);

    BOOL OnControlNotify(int id, int code) override;
    void OnClose() override { PressButton(PSBTN_CANCEL); }

    PROPSHEETHEADER m_psh;

private:
    friend class CPropertyPage;
    void PageModified();
    bool CreatePage(int index);
    BOOL ApplyPages(bool onlyModified);

    CString caption_;
    CWnd* parent_;
    std::vector<CPropertyPage*> pages_;
    int active_ = 0;
    int selectAtStart_ = 0;
    QTabWidget* tabs_ = nullptr;
    QPushButton* apply_ = nullptr;
    bool ended_ = false;
    bool switching_ = false;
    int result_ = IDCANCEL;
};

}  // namespace vesk
