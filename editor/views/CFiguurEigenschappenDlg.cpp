/*
 * Exchanges the line width and the fill flag with their controls.
 */
#include "editor/views/CFiguurEigenschappenDlg.h"

#include "editor/views/SmallDialogTemplates.h"
#include "platform/ui/DataExchange.h"

using namespace vesk;

CFiguurEigenschappenDlg::CFiguurEigenschappenDlg(CWnd* parent) : CDialog(IDD_FIGUUR_EIGENSCHAPPEN, parent) {}

void CFiguurEigenschappenDlg::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, IDC_LIJN_DIKTE, m_nLijnDikte);
    // Follows its own DDX_Text directly, so a refused width concerns that field.
    DDV_MinMaxInt(pDX, m_nLijnDikte, 0, 32767);
    DDX_Check(pDX, IDC_UITVULLEN, m_bUitvullen);
}
