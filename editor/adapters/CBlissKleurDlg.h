#pragma once
// "Bliss kleur": one of the five Bliss background colours of a cell, or none.

#include <array>
#include <memory>

#include "editor/document/BlissColours.h"
#include "platform/ui/Dialog.h"

class CBlissKleurDlg : public vesk::CDialog {
public:
    static constexpr int kNone = kNoBlissColour;

    explicit CBlissKleurDlg(vesk::CWnd* parent = nullptr);
    ~CBlissKleurDlg() override;

    vesk::BOOL OnInitDialog() override;

    // 0..4 a colour, 5 none; set before running, read after OK.
    int m_nChoice = kNone;

private:
    class Swatch;
    void choose(int choice);
    std::array<std::unique_ptr<Swatch>, 5> swatches_;
};
