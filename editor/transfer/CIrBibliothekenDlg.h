#pragma once
// "IR bibliotheken": which of the five known infrared code libraries are
// installed in the folder the infrared library's setting names. The boxes
// only show presence: a click puts a box back.

#include <array>

#include "platform/ui/Dialog.h"

class CIrBibliothekenDlg : public vesk::CDialog {
public:
    enum : vesk::UINT { IDD = 231, IDC_AANWEZIG = 513, IDC_AKAI = 468 };
    static constexpr int kLibraries = 5;

    explicit CIrBibliothekenDlg(vesk::CWnd* parent = nullptr);

    // Sets the five flags; true when at least one library file is there.
    bool CheckInstalled();
    void DoDataExchange(vesk::CDataExchange* pDX) override;

    static void RegisterTemplate();
    // The file names, in the order of the boxes.
    static const char* FileName(int i);

    std::array<int, kLibraries> m_bPresent{};

private:
    void onClick(int i);
};
