/*
 * Edits a text with its place, font and colour, either for one cell or, in all-cells mode, for the
 * settings alone. The caller fills the public members first; OnInitDialog carries them to the
 * controls and OnOK reads them back. The font button is the exception, since it changes the font
 * and colour members at once.
 */
#include "editor/views/CTekstDlg.h"

#include "editor/views/SmallDialogTemplates.h"
#include "platform/base/MessageBox.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/SystemInfo.h"

using namespace vesk;

CTekstDlg::CTekstDlg(bool allCellsMode, CWnd* parent)
    : CDialog(IDD_TEKST, parent), allCells_(allCellsMode), textField_(std::make_unique<CColorStatic>()),
      fontField_(std::make_unique<CStaticColor>())
{
    MapNotify(IDC_TEKST_BOVEN, BN_CLICKED, [this] { OnBoven(); });
    MapNotify(IDC_TEKST_ONDER, BN_CLICKED, [this] { OnOnder(); });
    MapNotify(IDC_ALLE_VAKKEN, BN_CLICKED, [this] { OnAlleVakken(); });
    MapNotify(IDC_LETTERTYPE, BN_CLICKED, [this] { OnLettertype(); });
    MapNotify(IDC_ORGINELE_TEKST, BN_CLICKED, [this] { SetDlgItemText(IDC_TEKST, m_strOrigineel); });
    MapNotify(IDC_TEKST, EN_CHANGE, [this] { OnTextChange(); });
}

CTekstDlg::~CTekstDlg() = default;

BOOL CTekstDlg::OnInitDialog()
{
    // Each opening starts unticked, so the user has to agree again.
    m_bAlleVakken = 0;
    if (allCells_) {
        m_strTekst.Empty();
        m_strOrigineel.Empty();
    } else {
        m_strOrigineel = m_strTekst;
    }
    // The place bits are split into the two flags before the base class starts the dialog, so that
    // the check boxes have values to show.
    m_bBoven = (m_nPlace & 0x80) ? 1 : 0;
    m_bOnder = (m_nPlace & 0x40) ? 1 : 0;
    CDialog::OnInitDialog();
    if (CWnd* all = GetDlgItem(IDC_ALLE_VAKKEN))
        all->ShowWindow(allCells_ ? SW_SHOW : SW_HIDE);
    if (SubclassDlgItem(*textField_, IDC_TEKST, this))
        textField_->SetColours(m_crText, m_crBackground);
    if (SubclassDlgItem(*fontField_, IDC_FONT_NAAM, this))
        fontField_->SetColours(m_crText, GetSysColor(COLOR_BTNFACE));
    SetDlgItemText(IDC_TEKST, m_strTekst);
    ShowFontName();
    if (CWnd* text = GetDlgItem(IDC_TEKST))
        text->SetFocus();
    // FALSE says that the focus was set here; TRUE would let the dialog move it to its first
    // control.
    return FALSE;
}

void CTekstDlg::DoDataExchange(CDataExchange* pDX)
{
    DDX_Check(pDX, IDC_TEKST_BOVEN, m_bBoven);
    DDX_Check(pDX, IDC_TEKST_ONDER, m_bOnder);
    DDX_Check(pDX, IDC_MEE_VERANDEREN, m_bMeeVeranderen);
    DDX_Check(pDX, IDC_ALLE_VAKKEN, m_bAlleVakken);
}

void CTekstDlg::OnOK()
{
    // In all-cells mode the text stays empty, as OnInitDialog left it.
    if (!allCells_)
        m_strTekst = GetDlgItemText(IDC_TEKST);
    // When the exchange fails the dialog stays open and m_nPlace keeps its old value.
    if (!UpdateData(TRUE))
        return;
    m_nPlace = (m_bBoven ? 0x80 : 0) | (m_bOnder ? 0x40 : 0);
    EndDialog(IDOK);
}

void CTekstDlg::OnBoven()
{
    // Top and bottom exclude each other, but both may be off, which OnOK stores as 0.
    if (IsDlgButtonChecked(IDC_TEKST_BOVEN) == BST_CHECKED)
        CheckDlgButton(IDC_TEKST_ONDER, BST_UNCHECKED);
}

void CTekstDlg::OnOnder()
{
    if (IsDlgButtonChecked(IDC_TEKST_ONDER) == BST_CHECKED)
        CheckDlgButton(IDC_TEKST_BOVEN, BST_UNCHECKED);
}

void CTekstDlg::OnAlleVakken()
{
    // The handler sets the tick itself: a ticked box is cleared without a question, an unticked
    // one gets its tick after a Yes.
    if (IsDlgButtonChecked(IDC_ALLE_VAKKEN) == BST_CHECKED) {
        CheckDlgButton(IDC_ALLE_VAKKEN, BST_UNCHECKED);
        return;
    }
    if (AfxMessageBox(IDS_TEKST_ALLE_VAKKEN, MB_YESNO | MB_ICONSTOP) == IDYES)
        CheckDlgButton(IDC_ALLE_VAKKEN, BST_CHECKED);
}

void CTekstDlg::OnLettertype()
{
    // The font dialog works on a copy, so cancelling it leaves m_lf as it was.
    gfx::LOGFONT start = m_lf;
    if (start.lfHeight == 0) {
        // No font chosen yet: the desktop's plain font.
        start = gfx::LOGFONT{};
        start.lfHeight = -13;
        start.lfWeight = 400;
        start.lfFaceName = "System";
    }
    CFontDialog dlg(&start, CF_EFFECTS | CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT, nullptr, this);
    dlg.m_cf.rgbColors = m_crText;
    if (dlg.DoModal() != IDOK)
        return;
    // The text typed so far stays.
    m_strTekst = GetDlgItemText(IDC_TEKST);
    dlg.GetCurrentFont(&m_lf);
    m_crText = dlg.GetColor();
    textField_->SetTextColour(m_crText);
    fontField_->SetTextColour(m_crText);
    ShowFontName();
}

// The test for a non-empty field also ends the chain if clearing the field raises another change.
void CTekstDlg::OnTextChange()
{
    // In all-cells mode there is no text of one cell to type.
    if (allCells_ && !GetDlgItemText(IDC_TEKST).IsEmpty())
        SetDlgItemText(IDC_TEKST, CString());
}

void CTekstDlg::ShowFontName() { SetDlgItemText(IDC_FONT_NAAM, CString(m_lf.lfFaceName)); }
