#pragma once
// The three pages of a sheet's properties: cell layout and device display
// ("Vakindeling"), colours ("Kleur") and the selection mark ("Selectie
// methode"). Each works on its part of SheetPages; the cell-layout page's
// OK or Apply has the sheet take all three (the apply callback).

#include <functional>
#include <memory>

#include "editor/views/SheetPages.h"
#include "platform/ui/PropertyPage.h"

class CColorStatic;

enum : vesk::UINT { IDD_VAKINDELING = 219, IDD_BLAD_KLEUR = 220, IDD_BLAD_SELECTIE = 221 };

class CPropPageVakIndeling : public vesk::CPropertyPage {
public:
    CPropPageVakIndeling(LayoutPageData& data, std::function<void()> apply);

    vesk::BOOL OnInitDialog() override;
    void DoDataExchange(vesk::CDataExchange* pDX) override;
    vesk::BOOL OnApply() override;

    void StepRows(int delta);
    void StepDisplayRows(int delta);
    void SetDisplayType(int type);
    void SetFontSize(int size);

private:
    void refresh();
    void onApplyToAll();

    LayoutPageData& d_;
    std::function<void()> apply_;
};

class CPropPageBladKleur : public vesk::CPropertyPage {
public:
    explicit CPropPageBladKleur(ColourPageData& data);
    ~CPropPageBladKleur() override;

    vesk::BOOL OnInitDialog() override;
    void DoDataExchange(vesk::CDataExchange* pDX) override;

    // Chooses one of the four colours (0 sheet, 1 grid, 2 display, 3 text).
    void ChooseColour(int which);
    void Reset();

private:
    void showSwatches();
    void onApplyToAll();

    ColourPageData& d_;
    std::unique_ptr<CColorStatic> swatches_[4];
    int useBliss_ = 0;
};

class CPropPageBladSelectie : public vesk::CPropertyPage {
public:
    explicit CPropPageBladSelectie(SelectionPageData& data);
    ~CPropPageBladSelectie() override;

    vesk::BOOL OnInitDialog() override;
    void DoDataExchange(vesk::CDataExchange* pDX) override;

private:
    void refresh();
    void setKind(int kind);
    void chooseColour();
    void onApplyToAll();

    SelectionPageData& d_;
    std::unique_ptr<CColorStatic> swatch_;
};

// Registers the three page templates and their questions; again is harmless.
void RegisterSheetPropertyPages();
