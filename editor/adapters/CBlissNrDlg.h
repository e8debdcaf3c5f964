#pragma once
// "Bliss symbool": the user picks a Bliss word (or types it) and sees its
// symbol drawn at the chosen scale and position; OK needs a listed word.

#include <memory>

#include "platform/gfx/DeviceContext.h"
#include "platform/ui/Dialog.h"

class CBliss;

class CBlissNrDlg : public vesk::CDialog {
public:
    static constexpr int kMaxScale = 140;

    CBlissNrDlg(CBliss* holder, bool loaded, vesk::CWnd* parent = nullptr);
    ~CBlissNrDlg() override;

    vesk::BOOL OnInitDialog() override;
    void DoDataExchange(vesk::CDataExchange* pDX) override;
    void OnOK() override;

    // The symbol as the preview would draw it: the scale lowered in steps of
    // 10 until the symbol is narrower than `boxWidth` (not below 10); -1
    // when nothing is to be drawn.
    int FitScale(int boxWidth, int boxHeight);

    vesk::CString m_strWord;
    vesk::CString m_strScale;
    int m_bExtraVet = 0;
    int m_nScale = 100;
    int m_nCentre = 0;
    int m_nAlignV = 0;
    int m_nNumber = -1;
    int m_nFlags = 0;
    int m_nPosition = 0;

private:
    class Preview;
    friend class Preview;
    void onWordPicked();
    void onWordTyped();
    void onScaleTyped();
    void onPosition(int position);
    void onExtraVet();
    void setPosition(int position);
    void showScale();
    void redrawPreview();
    void drawPreview(vesk::gfx::DeviceContext& dc, int width, int height);
    void applyPen();

    CBliss* holder_;
    bool loaded_;
    bool showingScale_ = false;
    std::unique_ptr<Preview> preview_;
};
