/*
 * Describes the colour dialog in code and ties its six radio buttons to m_nKleur by their order.
 */
#include "editor/views/CBlissKleurDlg.h"

#include "platform/ui/DataExchange.h"
#include "platform/ui/Resources.h"

using namespace vesk;

namespace {
constexpr int kFirstChoice = 560;

void registerTemplate()
{
    // The template is added to the application's resources once; later dialogs find it there.
    static bool done = false;
    if (done)
        return;
    done = true;
    DialogTemplate t;
    t.caption = "Bliss kleur";
    t.cx = 150;
    t.cy = 112;
    const char* names[] = {"Oranje", "Blauw", "Groen", "Geel", "Wit", "Geen"};
    t.controls.push_back({-1, ControlKind::GroupBox, "Achtergrond van het vak", 7, 4, 136, 82});
    // The ids run from 560 to 565 and the rows from 16 down to 71. Only the first button opens a
    // group, so all six exclude one another.
    for (int i = 0; i < 6; ++i)
        t.controls.push_back({kFirstChoice + i, ControlKind::AutoRadioButton, names[i], 16, 16 + 11 * i, 100, 10,
                              static_cast<DWORD>(i == 0 ? WS_GROUP | WS_TABSTOP : 0)});
    t.controls.push_back({IDOK, ControlKind::DefPushButton, "OK", 36, 92, 50, 14, WS_TABSTOP});
    t.controls.push_back({IDCANCEL, ControlKind::PushButton, "Annuleren", 93, 92, 50, 14, WS_TABSTOP});
    AppResources().AddDialog(IDD_BLISS_KLEUR, t);
}
}  // namespace

CBlissKleurDlg::CBlissKleurDlg(CWnd* parent) : CDialog(IDD_BLISS_KLEUR, parent) { registerTemplate(); }

// The index counts from the first button: 3 stands for id 563, "Geel".
void CBlissKleurDlg::DoDataExchange(CDataExchange* pDX) { DDX_Radio(pDX, kFirstChoice, m_nKleur); }
