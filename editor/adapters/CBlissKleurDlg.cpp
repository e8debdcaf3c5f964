/*
 * Offers five colours and a no-colour choice as radio buttons, with a painted swatch for each
 * colour. A click calls choose, which records the index in m_nChoice and checks the matching
 * button.
 */
#include "editor/adapters/CBlissKleurDlg.h"

#include "editor/adapters/BlissDialogTemplates.h"
#include "platform/gfx/Brush.h"
#include "platform/ui/PaintDC.h"

using namespace vesk;

namespace {
// The position in this array is the value of m_nChoice, 0 to 5, so the order must match
// kBlissColours and kNone.
constexpr int kRadios[6] = {IDC_BLISS_ORANJE, IDC_BLISS_BLAUW, IDC_BLISS_GROEN,
                            IDC_BLISS_GEEL,   IDC_BLISS_WIT,   IDC_BLISS_GEEN_KLEUR};
}  // namespace

// A colour field beside its radio button, outlined in black.
class CBlissKleurDlg::Swatch : public CWnd {
public:
    explicit Swatch(COLORREF colour) : colour_(colour) {}
    void OnPaint() override
    {
        CPaintDC dc(this);
        dc.SelectStockObject(gfx::BLACK_PEN);
        gfx::ScopedSelect<gfx::BrushPtr> brush(dc, gfx::CreateSolidBrush(colour_));
        dc.Rectangle(0, 0, dc.m_rcPaint.right, dc.m_rcPaint.bottom);
    }

private:
    COLORREF colour_;
};

CBlissKleurDlg::CBlissKleurDlg(CWnd* parent) : CDialog(IDD_BLISS_KLEUR, parent)
{
    RegisterBlissDialogTemplates();
    for (int i = 0; i < 6; ++i)
        MapNotify(kRadios[i], BN_CLICKED, [this, i] { choose(i); });
}

// Defined here because unique_ptr needs the complete Swatch to destroy it.
CBlissKleurDlg::~CBlissKleurDlg() = default;

BOOL CBlissKleurDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    for (std::size_t i = 0; i < swatches_.size(); ++i) {
        swatches_[i] = std::make_unique<Swatch>(kBlissColours[i]);
        if (SubclassDlgItem(*swatches_[i], IDC_BLISS_SWATCH1 + static_cast<int>(i), this))
            swatches_[i]->SetOwnerDraw();
    }
    // A preset outside 0 to 5, such as 9, falls back to kNone; choose itself does not check its
    // index.
    choose(m_nChoice >= 0 && m_nChoice <= kNone ? m_nChoice : kNone);
    return TRUE;
}

void CBlissKleurDlg::choose(int choice)
{
    m_nChoice = choice;
    CheckRadioButton(IDC_BLISS_ORANJE, IDC_BLISS_GEEN_KLEUR, kRadios[choice]);
}
