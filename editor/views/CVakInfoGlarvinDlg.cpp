/*
 * Shows the details of a symbol-database object in a dialog. The caller fills the public members
 * before opening it; the data exchange runs towards the controls alone, so closing leaves those
 * members unchanged.
 */
#include "editor/views/CVakInfoGlarvinDlg.h"

#include "editor/views/SmallDialogTemplates.h"
#include "platform/ui/DataExchange.h"

using namespace vesk;

CVakInfoGlarvinDlg::CVakInfoGlarvinDlg(CWnd* parent) : CDialog(IDD_VAKINFO_GLARVIN, parent) {}

void CVakInfoGlarvinDlg::DoDataExchange(CDataExchange* pDX)
{
    if (pDX->m_bSaveAndValidate)
        return;
    DDX_Text(pDX, IDC_GLARVIN_ORIGINEEL, m_strOrigineel);
    DDX_Text(pDX, IDC_GLARVIN_TEKST, m_strTekst);
    DDX_Text(pDX, IDC_GLARVIN_CONCEPT, m_nConcept);
    DDX_Text(pDX, IDC_GLARVIN_SYNONIEM, m_nSynoniem);
    DDX_Text(pDX, IDC_GLARVIN_DATABASE, m_strDatabase);
    DDX_Text(pDX, IDC_POSITIE_TEKST, m_strPositieTekst);
}
