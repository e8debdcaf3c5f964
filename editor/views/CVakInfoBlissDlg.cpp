/*
 * Shows the details of a Bliss symbol object in a dialog. The caller fills the public members
 * before opening it; DoDataExchange copies them to the controls and takes nothing back, so the
 * members keep their values when it closes.
 */
#include "editor/views/CVakInfoBlissDlg.h"

#include "editor/views/SmallDialogTemplates.h"
#include "platform/ui/DataExchange.h"

using namespace vesk;

CVakInfoBlissDlg::CVakInfoBlissDlg(CWnd* parent) : CDialog(IDD_VAKINFO_BLISS, parent) {}

void CVakInfoBlissDlg::DoDataExchange(CDataExchange* pDX)
{
    // The fields are read only: only showing them matters.
    if (pDX->m_bSaveAndValidate)
        return;
    DDX_Text(pDX, IDC_BLISS_ORIGINEEL, m_strOrigineel);
    DDX_Text(pDX, IDC_BLISS_TEKST, m_strTekst);
    DDX_Text(pDX, IDC_BLISS_NUMMER, m_nNummer);
    DDX_Text(pDX, IDC_BLISS_SCHAAL, m_nSchaal);
    DDX_Text(pDX, IDC_BLISS_VET, m_strVet);
    DDX_Text(pDX, IDC_BLISS_POSITIE, m_strPositieSymbool);
    DDX_Text(pDX, IDC_POSITIE_TEKST, m_strPositieTekst);
}
