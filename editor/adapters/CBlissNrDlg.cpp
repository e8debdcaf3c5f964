/*
 * Ties a word list, a scale field, three position buttons and a bold box to a live preview. The
 * handlers change the number, scale, position or boldness and then call redrawPreview; the repaint
 * goes through Preview::OnPaint and drawPreview to FitScale, which may lower the scale before the
 * symbol is drawn. m_nFlags carries position and boldness in and out: OnInitDialog unpacks it and
 * OnOK packs it again. m_nNumber at -1 means that no word is chosen.
 */
#include "editor/adapters/CBlissNrDlg.h"

#include <cstdlib>

#include "editor/adapters/BlissDialogTemplates.h"
#include "editor/adapters/CBliss.h"
#include "editor/document/SheetApp.h"
#include "editor/document/SymbolObjectServices.h"
#include "platform/gfx/Brush.h"
#include "platform/gfx/RecordingBackend.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/PaintDC.h"

using namespace vesk;

namespace {

// Drawing parameters of the three positions: centre flag and vertical alignment.
struct Placement {
    int radio, centre, alignV;
};
// The index is the position kept in the low two bits of m_nFlags: 0 top left, 1 bottom left, 2
// centred. The order must stay as it is, or stored flags change meaning.
constexpr Placement kPlacements[3] = {
    {IDC_BLISS_TOP_LINKS, 0, 0}, {IDC_BLISS_BODEM_LINKS, 0, 2}, {IDC_BLISS_CENTREREN, 1, 1}};

CString ReadProfile(const char* entry, const char* def)
{
    const SheetApp& app = sheetApp();
    // m_readProfile may be unset; the default is then the answer, so a new symbol starts centred.
    return app.m_readProfile ? app.m_readProfile("bliss", entry, CString(def)) : CString(def);
}

}  // namespace

// The preview area: a frame with the symbol drawn in it.
class CBlissNrDlg::Preview : public CWnd {
public:
    explicit Preview(CBlissNrDlg& dlg) : dlg_(dlg) {}
    void OnPaint() override
    {
        CPaintDC dc(this);
        dlg_.drawPreview(dc, dc.m_rcPaint.right, dc.m_rcPaint.bottom);
    }

private:
    CBlissNrDlg& dlg_;
};

CBlissNrDlg::CBlissNrDlg(CBliss* holder, bool loaded, CWnd* parent)
    : CDialog(IDD_BLISS_NR, parent), holder_(holder), loaded_(loaded), preview_(std::make_unique<Preview>(*this))
{
    RegisterBlissDialogTemplates();
    MapNotify(IDC_BLISS_WOORD, CBN_SELCHANGE, [this] { onWordPicked(); });
    MapNotify(IDC_BLISS_WOORD, CBN_EDITCHANGE, [this] { onWordTyped(); });
    MapNotify(IDC_BLISS_SCHAAL_EDIT, EN_CHANGE, [this] { onScaleTyped(); });
    MapNotify(IDC_BLISS_TOP_LINKS, BN_CLICKED, [this] { onPosition(0); });
    MapNotify(IDC_BLISS_BODEM_LINKS, BN_CLICKED, [this] { onPosition(1); });
    MapNotify(IDC_BLISS_CENTREREN, BN_CLICKED, [this] { onPosition(2); });
    MapNotify(IDC_BLISS_EXTRA_VET, BN_CLICKED, [this] { onExtraVet(); });
}

CBlissNrDlg::~CBlissNrDlg() = default;

BOOL CBlissNrDlg::OnInitDialog()
{
    // The first exchange fills the scale field; that is no typing.
    showingScale_ = true;
    CDialog::OnInitDialog();
    showingScale_ = false;
    // A new symbol takes the position the user chose last.
    if (m_strWord.IsEmpty() && m_nNumber < 0 && ReadProfile("position", "center") == "center")
        m_nFlags += 2;
    // 0x1002 is a bold, centred symbol: 0x1000 for bold, 2 for the position. Low bits of 3 name no
    // position and are read as 0 below.
    m_bExtraVet = (m_nFlags & 0xF000) == 0x1000 ? 1 : 0;
    CheckDlgButton(IDC_BLISS_EXTRA_VET, m_bExtraVet ? BST_CHECKED : BST_UNCHECKED);
    setPosition((m_nFlags & 3) == 3 ? 0 : m_nFlags & 3);
    showScale();
    if (CComboBox* combo = GetComboBox(IDC_BLISS_WOORD)) {
        // The list must keep the order of m_words, because the handlers use the selected index to
        // look up m_numbers.
        combo->ResetContent();
        if (holder_ && loaded_)
            for (const CString& word : holder_->m_words)
                combo->AddString(word);
        const int found = m_strWord.IsEmpty() ? -1 : combo->FindStringExact(-1, m_strWord);
        if (found >= 0)
            combo->SetCurSel(found);
        else
            combo->SetWindowText(m_strWord);
    }
    if (SubclassDlgItem(*preview_, IDC_BLISS_PREVIEW, this))
        preview_->SetOwnerDraw();
    return TRUE;
}

void CBlissNrDlg::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, IDC_BLISS_SCHAAL_EDIT, m_strScale);
    DDX_Check(pDX, IDC_BLISS_EXTRA_VET, m_bExtraVet);
}

void CBlissNrDlg::setPosition(int position)
{
    m_nPosition = position;
    m_nCentre = kPlacements[position].centre;
    m_nAlignV = kPlacements[position].alignV;
    CheckRadioButton(IDC_BLISS_CENTREREN, IDC_BLISS_BODEM_LINKS, kPlacements[position].radio);
}

void CBlissNrDlg::showScale()
{
    m_strScale = CString::Format("%d", m_nScale);
    // Setting the text sends EN_CHANGE; the flag keeps onScaleTyped from treating that as typing.
    showingScale_ = true;
    SetDlgItemText(IDC_BLISS_SCHAAL_EDIT, m_strScale);
    showingScale_ = false;
}

void CBlissNrDlg::onWordPicked()
{
    CComboBox* combo = GetComboBox(IDC_BLISS_WOORD);
    const int index = combo ? combo->GetCurSel() : -1;
    if (!holder_ || index < 0 || static_cast<std::size_t>(index) >= holder_->m_numbers.size())
        return;
    m_nNumber = static_cast<int>(holder_->m_numbers[static_cast<std::size_t>(index)]);
    // FitScale may have lowered the scale for the previous word and does not raise it again, so a
    // new word starts at 100.
    if (m_nScale != 100) {
        m_nScale = 100;
        showScale();
    }
    m_strWord = combo->GetLBText(index);
    redrawPreview();
}

void CBlissNrDlg::onWordTyped()
{
    CComboBox* combo = GetComboBox(IDC_BLISS_WOORD);
    if (!combo)
        return;
    m_strWord = combo->GetWindowText();
    // An exact match goes first, so that a complete word is not replaced by a longer one that
    // merely begins with it.
    int index = combo->FindStringExact(-1, m_strWord);
    // The box completes a beginning to the first word of the list that starts
    // so: that word is the one shown and the one OK takes.
    if (index < 0 && !m_strWord.IsEmpty()) {
        index = combo->FindString(-1, m_strWord);
        if (index >= 0)
            m_strWord = combo->GetLBText(index);
    }
    // Text that begins no listed word gives -1, which empties the preview and makes OnOK refuse.
    m_nNumber = holder_ && index >= 0 && static_cast<std::size_t>(index) < holder_->m_numbers.size()
                    ? static_cast<int>(holder_->m_numbers[static_cast<std::size_t>(index)])
                    : -1;
    if (m_nScale != 100) {
        m_nScale = 100;
        showScale();
    }
    redrawPreview();
}

void CBlissNrDlg::onScaleTyped()
{
    if (showingScale_)
        return;
    m_strScale = GetDlgItemText(IDC_BLISS_SCHAAL_EDIT);
    // An empty field gives 0; FitScale then answers -1 and the preview shows just its frame until
    // a usable scale is typed.
    m_nScale = std::atoi(m_strScale.c_str());
    if (m_nScale > kMaxScale) {
        m_nScale = kMaxScale;
        showScale();
    }
    redrawPreview();
}

void CBlissNrDlg::onPosition(int position)
{
    setPosition(position);
    redrawPreview();
}

void CBlissNrDlg::onExtraVet()
{
    m_bExtraVet = IsDlgButtonChecked(IDC_BLISS_EXTRA_VET) == BST_CHECKED ? 1 : 0;
    redrawPreview();
}

void CBlissNrDlg::redrawPreview() { preview_->RedrawWindow(); }

// Passes -1 without boldness, 2 with one of the two bold settings and 3 with both. holder_ must
// not be null, which FitScale checks before calling.
void CBlissNrDlg::applyPen()
{
    int pen = m_bExtraVet ? 1 : 0;
    if (symbolObjectState().blissThickPen)
        ++pen;
    (void)holder_->SetMinPenWidth(pen == 0 ? -1 : pen + 1);
}

int CBlissNrDlg::FitScale(int width, int height)
{
    if (!holder_ || !loaded_ || m_nNumber == -1 || m_nScale > kMaxScale || m_nScale <= 0 || width <= 0 || height <= 0)
        return -1;
    applyPen();
    // Measured on a context that keeps nothing: only the width matters here.
    gfx::RecordingBackend nowhere({width, height});
    gfx::DeviceContext dc(nowhere);
    const int start = m_nScale;
    // If the symbol is too wide at 100 and 90 but fits at 80, m_nScale ends at 80. A missing
    // export answers -1, which ends the loop at once.
    while (holder_->DrawBlissSymbol(&dc, m_nNumber, 0, 0, width, height, m_nScale, m_nCentre, m_nAlignV, 0) >= width &&
           m_nScale > 10)
        m_nScale -= 10;
    // The field and m_strScale must follow, since OnOK reads the scale back from the text.
    if (m_nScale != start)
        showScale();
    return m_nScale;
}

void CBlissNrDlg::drawPreview(gfx::DeviceContext& dc, int width, int height)
{
    {
        gfx::ScopedSelect<gfx::BrushPtr> brush(dc, gfx::DeviceContext::GetStockBrush(gfx::WHITE_BRUSH));
        dc.Rectangle(0, 0, width, height);
    }
    // FitScale has also set the pen width, so it must run before the real drawing.
    if (FitScale(width, height) < 0)
        return;
    (void)holder_->DrawBlissSymbol(&dc, m_nNumber, 0, 0, width, height, m_nScale, m_nCentre, m_nAlignV, 0);
}

void CBlissNrDlg::OnOK()
{
    if (m_nNumber == -1)
        return;
    UpdateData(TRUE);
    m_nScale = std::atoi(m_strScale.c_str());
    // A scale outside 1..140 would draw nothing or too large: the usual size.
    if (m_nScale > kMaxScale || m_nScale <= 0)
        m_nScale = 100;
    m_nFlags = m_nPosition;
    SheetApp& app = sheetApp();
    if (app.m_writeProfile)
        app.m_writeProfile("bliss", "position", m_nPosition == 2 ? "center" : "top");
    if (m_bExtraVet)
        m_nFlags += 0x1000;
    // The word as the list spells it, whatever case it was typed in.
    if (holder_) {
        // FindWord returns the first match. If the same word is listed under two numbers and the
        // second was picked, the numbers differ and m_strWord stays as it is.
        const int index = holder_->FindWord(m_strWord);
        if (index >= 0 && static_cast<int>(holder_->m_numbers[static_cast<std::size_t>(index)]) == m_nNumber)
            m_strWord = holder_->m_words[static_cast<std::size_t>(index)];
    }
    EndDialog(IDOK);
}
