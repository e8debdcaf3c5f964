#pragma once
// "Rapport bladen": the report of every sheet of the set shown as text, with
// "Opslaan" (each sheet's report to its own .txt file beside the set) and
// "Afdrukken..." (the report on paper or in a PDF file).

#include <memory>
#include <vector>

#include "editor/views/CRapportBlad.h"
#include "platform/ui/Dialog.h"

class CVeskDoc;

class CRapportBladenDlg : public vesk::CDialog {
public:
    enum : vesk::UINT { IDD = 290, IDC_RAPPORT = 1001, IDC_OPSLAAN = 1002, IDC_AFDRUKKEN = 1003 };

    // One report per sheet, in the order given.
    CRapportBladenDlg(const std::vector<const CVeskDoc*>& sheets, const vesk::CString& setPath, vesk::CWnd* parent = nullptr);
    ~CRapportBladenDlg() override;

    vesk::BOOL OnInitDialog() override;

    // What the two buttons do; true when everything was written.
    bool Opslaan();
    bool Afdrukken();

    const std::vector<std::unique_ptr<CRapportBlad>>& Reports() const { return reports_; }
    // All reports, one after the other.
    vesk::CString WholeText() const;

private:
    std::vector<std::unique_ptr<CRapportBlad>> reports_;
};
