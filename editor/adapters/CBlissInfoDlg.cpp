/*
 * Turns a snapshot of the Bliss state into the values of an information dialog. OnInitDialog
 * computes the members from state_, and the base call at its end runs DoDataExchange, which copies
 * them into the controls; a member set after that call would not show.
 */
#include "editor/adapters/CBlissInfoDlg.h"

#include "editor/adapters/BlissDialogTemplates.h"
#include "platform/base/StringTable.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/WinApp.h"

using namespace vesk;

CBlissInfoDlg::CBlissInfoDlg(const State& state, CWnd* parent) : CDialog(IDD_BLISS_INFO, parent), state_(state)
{
    RegisterBlissDialogTemplates();
}

// With 3000 standard symbols, highest number 20005 is shown as 3005, and it counts as missing when
// the library has fewer than 5 extended symbols. Number 2500 is shown as it is.
BOOL CBlissInfoDlg::OnInitDialog()
{
    CWaitCursor wait;
    const State& s = state_;
    m_nStandaard = s.standardCount;
    m_nUitgebreid = s.extendedCount;
    m_nTotaal = s.standardCount + s.extendedCount;
    m_nInBladen = s.symbolsInSheets;
    // The largest number in use, counted as the library counts its symbols.
    m_nHoogste = s.highestNumber < 20001 ? s.highestNumber : s.standardCount + (s.highestNumber - 20000);
    // A number the library does not hold, in either range, means the sheets
    // need another database than the one loaded.
    const bool missing = s.highestNumber < 20001 ? s.highestNumber > s.standardCount
                                                 : s.extendedCount < s.highestNumber - 20000;
    m_strStaat = LoadString(missing ? IDS_NIET_GOED : IDS_GOED);
    m_strVersie = s.version;
    if (s.version == "0.0.0.0" && s.date != "00/00/0000  00:00:00")
        m_strVersie = s.date;
    m_strMap = s.folder;
    m_strVet = LoadString(s.thickPen ? IDS_JA : IDS_NEE);
    // A position other than top or bottom, an empty one included, shows as the middle.
    m_strPositie = LoadString(s.position == "top" ? IDS_BOVEN : s.position == "bottom" ? IDS_ONDER : IDS_MIDDEN);
    m_nSchaal = s.scale;
    return CDialog::OnInitDialog();
}

void CBlissInfoDlg::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, IDC_INFO_STANDAARD, m_nStandaard);
    DDX_Text(pDX, IDC_INFO_UITGEBREID, m_nUitgebreid);
    DDX_Text(pDX, IDC_INFO_TOTAAL, m_nTotaal);
    DDX_Text(pDX, IDC_INFO_IN_BLADEN, m_nInBladen);
    DDX_Text(pDX, IDC_INFO_HOOGSTE, m_nHoogste);
    DDX_Text(pDX, IDC_INFO_STAAT, m_strStaat);
    DDX_Text(pDX, IDC_INFO_VERSIE, m_strVersie);
    DDX_Text(pDX, IDC_INFO_MAP, m_strMap);
    DDX_Text(pDX, IDC_INFO_VET, m_strVet);
    DDX_Text(pDX, IDC_INFO_POSITIE, m_strPositie);
    DDX_Text(pDX, IDC_INFO_SCHAAL, m_nSchaal);
}
