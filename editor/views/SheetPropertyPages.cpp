/*
 * Implements the three property pages for a sheet's cell layout, colours and selection, together
 * with the dialog templates and question texts they use. Each page works on a data struct it holds
 * by reference: most clicks change the struct at once and then redraw the controls from it, while
 * plain check boxes and the grid radios are read in DoDataExchange. The layout page's OnApply
 * collects the fields of the other created pages first and then calls the function it was given,
 * which hands all three structs over together. The templates must be registered before a page gets
 * its window, so every constructor sees to that.
 */
#include "editor/views/SheetPropertyPages.h"

#include <algorithm>
#include <array>

#include "editor/adapters/CBlissKleurDlg.h"
#include "editor/document/BlissColours.h"
#include "editor/views/ColorStatic.h"
#include "platform/base/MessageBox.h"
#include "platform/base/StringTable.h"
#include "platform/ui/ColorDialog.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/PropertySheet.h"
#include "platform/ui/Resources.h"

using namespace vesk;

namespace {

enum : UINT { IDS_ALLE_KLEUREN = 109, IDS_ALLE_SELECTIE = 110, IDS_ALLE_INDELING = 111 };

// Each text is the yes/no question that confirmAll asks for one page before its settings go to all
// sheets.
const StringTableEntry kPageStrings[] = {
    {IDS_ALLE_KLEUREN, "Deze instellingen zullen op alle bladen worden toegepast.\n\nDoorgaan met aanpassen van de kleuren?"},
    {IDS_ALLE_SELECTIE,
     "Deze instellingen zullen op alle bladen worden toegepast.\n\nDoorgaan met aanpassen van de selectie methode?"},
    {IDS_ALLE_INDELING,
     "Deze instellingen zullen op alle bladen worden toegepast.\n\nDoorgaan met aanpassen van de vakindeling?"},
};

// Cell-layout page.
enum : int {
    // Ids need to be unique within one page only: 437, 438 and 551 are used again on the other
    // pages for different controls.
    IDC_KOLOMMEN = 110, IDC_RIJEN = 113, IDC_RIJEN_MIN = 158, IDC_RIJEN_MIN2 = 162, IDC_RIJEN_PLUS = 156,
    IDC_RIJEN_PLUS2 = 164, IDC_DISPLAY = 422, IDC_DISPLAY_MIN = 424, IDC_DISPLAY_PLUS = 426, IDC_GEEN_DISPLAY = 600,
    // The three display radios must stay consecutive and in this order, because refresh adds the
    // display type 0 to 2 to the first id.
    IDC_SYMBOOL_DISPLAY = 601, IDC_TEKST_DISPLAY = 602, IDC_DISPLAY_BOVEN = 279, IDC_LANGS_KADER = 436,
    IDC_ALLE_BLADEN_INDELING = 550, IDC_WISSEN = 551,
};
// The position in this list is the font size stored in the data. Id 436 is missing since it
// belongs to a check box on the same page, so the radios are set one by one and not as a range.
constexpr std::array<int, 6> kFontRadios = {432, 433, 434, 435, 437, 438};

// Colour page.
enum : int {
    IDC_KLEUR_BLAD = 411, IDC_KLEUR_RASTER = 413, IDC_KLEUR_DISPLAY = 416, IDC_KLEUR_TEKST = 437,
    // The grid radios must be consecutive: the stored choice is the checked id minus the first
    // one.
    IDC_RESET_KLEUR = 412, IDC_RASTER_GEEN = 180, IDC_RASTER_NORMAAL = 181, IDC_RASTER_DIK = 182,
    IDC_BLISS_KLEUREN = 547, IDC_ALLE_BLADEN_KLEUR = 552,
};
// Same order as the colour buttons: sheet, grid, display, text. The constructor, ChooseColour and
// showSwatches all count in this order.
constexpr std::array<int, 4> kSwatches = {452, 453, 454, 455};

// Selection page.
enum : int {
    IDC_BALK = 177, IDC_PUNT = 178, IDC_LINKS = 173, IDC_RECHTS = 174, IDC_BOVEN = 175, IDC_BENEDEN = 176,
    IDC_KLEUR_SELECTIE = 438, IDC_SWATCH_SELECTIE = 451, IDC_ALLE_BLADEN_SELECTIE = 551,
};
// The position in this list is the value kept as the corner, so the order may not change.
constexpr std::array<int, 4> kCornerRadios = {445, 446, 447, 448};
constexpr std::array<int, 5> kThicknessRadios = {183, 184, 185, 186, 193};
// Runs parallel to the radios above: index 3 is radio 186 and thickness 16. The index is what the
// page gives back.
constexpr std::array<int, 5> kThickness = {2, 4, 8, 16, 32};


DialogControl Ctl(int id, ControlKind kind, const char* text, int x, int y, int cx, int cy, DWORD style = 0)
{
    return {id, kind, text, x, y, cx, cy, style};
}

// Called from every page constructor as well as from outside, so the flag makes all calls after
// the first do nothing.
void registerTemplates()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    RegisterStringTable(kPageStrings);
    // The counts are read-only fields; they change through the arrow buttons beside them, which
    // keeps typed values out of the data.
    const DWORD number = WS_BORDER | ES_READONLY | SS_CENTER;
    DialogTemplate layout;
    layout.caption = "Vakindeling";
    layout.cx = 250;
    layout.cy = 180;
    // The kinds matter to the handlers. A plain CheckBox or RadioButton does not change its own
    // mark when clicked, so code has to set it; an AutoCheckBox toggles itself. The box for all
    // sheets is plain because it has to ask before it turns on.
    layout.controls = {
        Ctl(525, ControlKind::GroupBox, "Aantal vakken", 7, 4, 236, 62),
        Ctl(114, ControlKind::Static, "Vakken horizontaal:", 14, 18, 80, 10),
        Ctl(IDC_RIJEN_MIN, ControlKind::PushButton, "<", 100, 16, 14, 12),
        Ctl(IDC_KOLOMMEN, ControlKind::Edit, "", 116, 16, 22, 12, number),
        Ctl(IDC_RIJEN_PLUS, ControlKind::PushButton, ">", 140, 16, 14, 12),
        Ctl(117, ControlKind::Static, "Vakken vertikaal:", 14, 32, 80, 10),
        Ctl(IDC_RIJEN_MIN2, ControlKind::PushButton, "<", 100, 30, 14, 12),
        Ctl(IDC_RIJEN, ControlKind::Edit, "", 116, 30, 22, 12, number),
        Ctl(IDC_RIJEN_PLUS2, ControlKind::PushButton, ">", 140, 30, 14, 12),
        Ctl(420, ControlKind::Static, "Vakken display:", 14, 46, 80, 10),
        Ctl(IDC_DISPLAY_MIN, ControlKind::PushButton, "<", 100, 44, 14, 12),
        Ctl(IDC_DISPLAY, ControlKind::Edit, "", 116, 44, 22, 12, number),
        Ctl(IDC_DISPLAY_PLUS, ControlKind::PushButton, ">", 140, 44, 14, 12),
        Ctl(526, ControlKind::GroupBox, "Type display", 7, 68, 115, 70),
        Ctl(IDC_GEEN_DISPLAY, ControlKind::RadioButton, "Geen display", 14, 80, 100, 10),
        Ctl(IDC_SYMBOOL_DISPLAY, ControlKind::RadioButton, "Symbolen display", 14, 92, 100, 10),
        Ctl(IDC_TEKST_DISPLAY, ControlKind::RadioButton, "Tekst display", 14, 104, 100, 10),
        Ctl(IDC_DISPLAY_BOVEN, ControlKind::AutoCheckBox, "Display boven", 14, 116, 100, 10),
        Ctl(IDC_LANGS_KADER, ControlKind::AutoCheckBox, "Symbolen langs kader", 14, 126, 100, 10),
        Ctl(527, ControlKind::GroupBox, "Font", 128, 68, 115, 70),
        Ctl(432, ControlKind::RadioButton, "Klein", 135, 80, 50, 10),
        Ctl(433, ControlKind::RadioButton, "Normaal", 135, 92, 50, 10),
        Ctl(434, ControlKind::RadioButton, "Groot", 135, 104, 50, 10),
        Ctl(435, ControlKind::RadioButton, "X Groot", 188, 80, 50, 10),
        Ctl(437, ControlKind::RadioButton, "XX Groot", 188, 92, 50, 10),
        Ctl(438, ControlKind::RadioButton, "XXX Groot", 188, 104, 50, 10),
        Ctl(IDC_ALLE_BLADEN_INDELING, ControlKind::CheckBox, "Toepassen op alle bladen", 7, 146, 120, 10),
        Ctl(IDC_WISSEN, ControlKind::AutoCheckBox, "Niet zichtbare vakken wissen", 7, 160, 130, 10),
    };
    AppResources().AddDialog(IDD_VAKINDELING, layout);

    DialogTemplate colour;
    colour.caption = "Kleur";
    colour.cx = 250;
    colour.cy = 180;
    colour.controls = {
        Ctl(518, ControlKind::GroupBox, "Algemeen", 7, 4, 236, 36),
        Ctl(IDC_KLEUR_BLAD, ControlKind::PushButton, "Kleur blad", 14, 18, 70, 14),
        Ctl(452, ControlKind::Static, "", 90, 18, 30, 14, WS_BORDER),
        Ctl(IDC_RESET_KLEUR, ControlKind::PushButton, "Reset kleur", 160, 18, 70, 14),
        Ctl(519, ControlKind::GroupBox, "Raster", 7, 44, 236, 44),
        Ctl(IDC_KLEUR_RASTER, ControlKind::PushButton, "Kleur raster", 14, 56, 70, 14),
        Ctl(453, ControlKind::Static, "", 90, 56, 30, 14, WS_BORDER),
        Ctl(IDC_RASTER_GEEN, ControlKind::RadioButton, "Geen ", 130, 54, 50, 10),
        Ctl(IDC_RASTER_NORMAAL, ControlKind::RadioButton, "Normaal", 130, 64, 50, 10),
        Ctl(IDC_RASTER_DIK, ControlKind::RadioButton, "Dik", 130, 74, 50, 10),
        Ctl(520, ControlKind::GroupBox, "Display", 7, 92, 236, 50),
        Ctl(IDC_KLEUR_DISPLAY, ControlKind::PushButton, "Kleur display", 14, 104, 70, 14),
        Ctl(454, ControlKind::Static, "", 90, 104, 30, 14, WS_BORDER),
        Ctl(IDC_KLEUR_TEKST, ControlKind::PushButton, "Kleur tekst", 14, 122, 70, 14),
        Ctl(455, ControlKind::Static, "", 90, 122, 30, 14, WS_BORDER),
        Ctl(IDC_BLISS_KLEUREN, ControlKind::AutoCheckBox, "Gebruik Bliss kleuren", 7, 148, 120, 10),
        Ctl(IDC_ALLE_BLADEN_KLEUR, ControlKind::CheckBox, "Toepassen op alle bladen", 7, 162, 120, 10),
    };
    AppResources().AddDialog(IDD_BLAD_KLEUR, colour);

    DialogTemplate selection;
    selection.caption = "Selectie methode";
    selection.cx = 250;
    selection.cy = 180;
    selection.controls = {
        Ctl(521, ControlKind::GroupBox, "Soort selectie", 7, 4, 80, 40),
        Ctl(IDC_BALK, ControlKind::RadioButton, "Balk", 14, 16, 60, 10),
        Ctl(IDC_PUNT, ControlKind::RadioButton, "Punt", 14, 28, 60, 10),
        Ctl(522, ControlKind::GroupBox, "Plaats selectie", 92, 4, 151, 64),
        Ctl(IDC_LINKS, ControlKind::AutoCheckBox, "links", 98, 16, 50, 10),
        Ctl(IDC_RECHTS, ControlKind::AutoCheckBox, "rechts", 98, 28, 50, 10),
        Ctl(IDC_BOVEN, ControlKind::AutoCheckBox, "boven", 98, 40, 50, 10),
        Ctl(IDC_BENEDEN, ControlKind::AutoCheckBox, "beneden", 98, 52, 50, 10),
        Ctl(445, ControlKind::RadioButton, "Links boven", 160, 16, 75, 10),
        Ctl(446, ControlKind::RadioButton, "Links onder", 160, 28, 75, 10),
        Ctl(447, ControlKind::RadioButton, "Rechts boven", 160, 40, 75, 10),
        Ctl(448, ControlKind::RadioButton, "Rechts onder", 160, 52, 75, 10),
        Ctl(523, ControlKind::GroupBox, "Dikte selectie", 7, 72, 236, 40),
        Ctl(183, ControlKind::RadioButton, "Dun", 14, 84, 45, 10),
        Ctl(184, ControlKind::RadioButton, "Normaal", 60, 84, 45, 10),
        Ctl(185, ControlKind::RadioButton, "Dik", 106, 84, 45, 10),
        Ctl(186, ControlKind::RadioButton, "Extra dik", 14, 96, 45, 10),
        Ctl(193, ControlKind::RadioButton, "Zeer dik", 60, 96, 45, 10),
        Ctl(524, ControlKind::GroupBox, "Kleur selectie", 7, 116, 236, 30),
        Ctl(IDC_KLEUR_SELECTIE, ControlKind::PushButton, "Kleur selectie", 14, 128, 70, 14),
        Ctl(IDC_SWATCH_SELECTIE, ControlKind::Static, "", 90, 128, 30, 14, WS_BORDER),
        Ctl(IDC_ALLE_BLADEN_SELECTIE, ControlKind::CheckBox, "Toepassen op alle bladen", 7, 152, 120, 10),
    };
    AppResources().AddDialog(IDD_BLAD_SELECTIE, selection);
}

// The apply-to-all box: turning it on asks first; No leaves it off.
bool confirmAll(CDialog& page, int id, UINT question)
{
    // The box has not toggled itself, so an unchecked state at this moment means the user wants it
    // on. Turning it off needs no question.
    const bool on = page.IsDlgButtonChecked(id) == 0;
    if (on && AfxMessageBox(question, MB_YESNO | MB_ICONSTOP) == IDNO) {
        page.CheckDlgButton(id, 0);
        return false;
    }
    page.CheckDlgButton(id, on ? 1 : 0);
    return on;
}

// Changes the pushed look and nothing else: neither the check mark nor the enabled state. The
// pages show options that do not apply this way, so clicks on them still arrive and the handlers
// must cope with them.
void setPushed(CDialog& page, int id, bool pushed)
{
    if (CButton* b = page.GetButton(id))
        b->SetState(pushed ? TRUE : FALSE);
}

// Chooses a colour with the standard dialog or, with Bliss colours, the Bliss
// colour dialog; false when the colour stays.
bool pickColour(CWnd* parent, bool bliss, std::uint32_t& colour, std::array<std::uint32_t, 16>& custom)
{
    if (bliss) {
        CBlissKleurDlg dlg(parent);
        dlg.m_nChoice = CBlissKleurDlg::kNone;
        // Preselects the palette entry equal to the present colour; a colour outside the palette
        // leaves the choice at kNone.
        for (std::size_t i = 0; i < kBlissColours.size(); ++i)
            if (kBlissColours[i] == colour)
                dlg.m_nChoice = static_cast<int>(i);
        // The range test guards the index below as well: OK without a choice counts as no change.
        if (dlg.DoModal() != IDOK || dlg.m_nChoice < 0 || dlg.m_nChoice > 4)
            return false;
        colour = kBlissColours[static_cast<std::size_t>(dlg.m_nChoice)];
        return true;
    }
    CColorDialog dlg(colour, CC_FULLOPEN | CC_ANYCOLOR, parent);
    // The dialog works directly on the caller's 16 entries, so the array must live until DoModal
    // returns.
    dlg.m_cc.lpCustColors = custom.data();
    if (dlg.DoModal() != IDOK)
        return false;
    colour = dlg.GetColor();
    return true;
}

}  // namespace

// Makes the templates available before any page exists; calling it is optional, as the
// constructors do the same.
void RegisterSheetPropertyPages() { registerTemplates(); }

// --- cell layout -------------------------------------------------------------------

CPropPageVakIndeling::CPropPageVakIndeling(LayoutPageData& data, std::function<void()> apply)
    : CPropertyPage(IDD_VAKINDELING), d_(data), apply_(std::move(apply))
{
    registerTemplates();
    // The horizontal and the vertical arrows share one handler, because StepRows keeps columns and
    // rows equal.
    MapNotify(IDC_RIJEN_MIN, BN_CLICKED, [this] { StepRows(-1); });
    MapNotify(IDC_RIJEN_MIN2, BN_CLICKED, [this] { StepRows(-1); });
    MapNotify(IDC_RIJEN_PLUS, BN_CLICKED, [this] { StepRows(+1); });
    MapNotify(IDC_RIJEN_PLUS2, BN_CLICKED, [this] { StepRows(+1); });
    MapNotify(IDC_DISPLAY_MIN, BN_CLICKED, [this] { StepDisplayRows(-1); });
    MapNotify(IDC_DISPLAY_PLUS, BN_CLICKED, [this] { StepDisplayRows(+1); });
    MapNotify(IDC_GEEN_DISPLAY, BN_CLICKED, [this] { SetDisplayType(0); });
    MapNotify(IDC_SYMBOOL_DISPLAY, BN_CLICKED, [this] { SetDisplayType(1); });
    MapNotify(IDC_TEKST_DISPLAY, BN_CLICKED, [this] { SetDisplayType(2); });
    for (int i = 0; i < static_cast<int>(kFontRadios.size()); ++i)
        MapNotify(kFontRadios[static_cast<std::size_t>(i)], BN_CLICKED, [this, i] { SetFontSize(i); });
    // This box asks a question first. The three after it need no more than the modified mark, as
    // their state is read in DoDataExchange.
    MapNotify(IDC_ALLE_BLADEN_INDELING, BN_CLICKED, [this] { onApplyToAll(); });
    MapNotify(IDC_DISPLAY_BOVEN, BN_CLICKED, [this] { SetModified(); });
    MapNotify(IDC_LANGS_KADER, BN_CLICKED, [this] { SetModified(); });
    MapNotify(IDC_WISSEN, BN_CLICKED, [this] { SetModified(); });
}

BOOL CPropPageVakIndeling::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    d_.opened = true;
    // The choice for all sheets does not carry over: it has to be made again each time the page is
    // created.
    d_.applyToAll = false;
    CheckDlgButton(IDC_LANGS_KADER, d_.symbolsAlongFrame ? 1 : 0);
    CheckDlgButton(IDC_DISPLAY_BOVEN, d_.displayOnTop ? 1 : 0);
    CheckDlgButton(IDC_ALLE_BLADEN_INDELING, 0);
    // Comes after the boxes are set, because refresh clears the ones that do not suit the display
    // type.
    refresh();
    return TRUE;
}

void CPropPageVakIndeling::DoDataExchange(CDataExchange* pDX)
{
    // DDX_Check works with int variables, so the fields pass through locals and are written back
    // only when saving. Rows, columns, display type and font size are absent here because their
    // handlers keep the data up to date.
    int onTop = d_.displayOnTop, frame = d_.symbolsAlongFrame, clear = d_.clearInvisibleCells ? 1 : 0;
    DDX_Check(pDX, IDC_DISPLAY_BOVEN, onTop);
    DDX_Check(pDX, IDC_LANGS_KADER, frame);
    DDX_Check(pDX, IDC_WISSEN, clear);
    if (pDX->m_bSaveAndValidate) {
        d_.displayOnTop = onTop;
        d_.symbolsAlongFrame = frame;
        d_.clearInvisibleCells = clear != 0;
        d_.applyToAll = IsDlgButtonChecked(IDC_ALLE_BLADEN_INDELING) != 0;
    }
}

BOOL CPropPageVakIndeling::OnApply()
{
    // Every page that was shown gives its fields first: the sheet takes all three.
    if (CPropertySheet* sheet = GetSheet())
        for (int i = 0; i < sheet->GetPageCount(); ++i)
            if (CPropertyPage* page = sheet->GetPage(i); page && page != this && page->IsCreated())
                page->UpdateData(TRUE);
    // A failure on this page stops the apply before anything is handed over; the results of the
    // other pages' exchanges are not looked at.
    if (!UpdateData(TRUE))
        return FALSE;
    if (apply_)
        apply_();
    // Shows the flag as the apply function left it, since both sides may work on the same struct.
    CheckDlgButton(IDC_ALLE_BLADEN_INDELING, d_.applyToAll ? 1 : 0);
    SetModified(FALSE);
    return TRUE;
}

// Steps the total number of rows, display rows included, and passes over 9 and 11: from 8 up is
// 10, from 12 down is 10. Going up ends at 12; going down is refused once two or fewer rows remain
// beside the display rows.
void CPropPageVakIndeling::StepRows(int delta)
{
    int rows = d_.rows;
    if (delta < 0) {
        if (rows - d_.displayRows <= 2)
            return;
        --rows;
        if (rows == 9 || rows == 11)
            --rows;
    } else {
        if (rows >= 12)
            return;
        ++rows;
        if (rows == 9 || rows == 11)
            ++rows;
    }
    d_.rows = rows;
    // A sheet that had different numbers of columns and rows becomes square at the first step.
    d_.columns = rows;
    refresh();
}

// The total stays the same, so each display row is taken from the cells: 8 rows with 1 display row
// show 7 cell rows, and after a step up 6. At least one display row stays while there is a
// display, and at least one row stays for the cells when stepping up. Display type 0 ignores both
// arrows.
void CPropPageVakIndeling::StepDisplayRows(int delta)
{
    if (delta < 0 && (d_.displayType == 1 || d_.displayType == 2) && d_.displayRows > 1)
        --d_.displayRows;
    else if (delta > 0 && d_.displayType != 0 && d_.displayRows < d_.rows - 1)
        ++d_.displayRows;
    else
        return;
    d_.columns = d_.rows;
    refresh();
}

void CPropPageVakIndeling::SetDisplayType(int type)
{
    d_.displayType = type;
    if (type == 0) {
        // Without a display the size returns to 1, the one value SetFontSize accepts for every
        // display type.
        d_.displayFontSize = 1;
        d_.displayRows = 0;
    } else {
        // An existing count is kept: 3 stays 3, while 0 becomes 1, so that a display never starts
        // without a row.
        d_.displayRows = std::max(d_.displayRows, 1);
    }
    d_.columns = d_.rows;
    refresh();
}

void CPropPageVakIndeling::SetFontSize(int size)
{
    // Only a text display has a choice of size.
    if (size == 1 || d_.displayType == 2)
        d_.displayFontSize = size;
    // Also runs after a refused size, which puts the radios back in line with the stored one.
    refresh();
}

// Redraws the page's controls from the data; the handlers that change the data call it last. It is
// the one place that decides which options look available for each display type.
void CPropPageVakIndeling::refresh()
{
    SetDlgItemInt(IDC_KOLOMMEN, d_.columns);
    // Shows the rows left for cells and not the stored total: 8 rows with 2 display rows appear as
    // 6.
    SetDlgItemInt(IDC_RIJEN, d_.rows - d_.displayRows);
    SetDlgItemInt(IDC_DISPLAY, d_.displayRows);
    // The clamp keeps the id inside the three radios if the sheet holds another display type.
    CheckRadioButton(IDC_GEEN_DISPLAY, IDC_TEKST_DISPLAY, IDC_GEEN_DISPLAY + std::clamp(d_.displayType, 0, 2));
    const bool none = d_.displayType == 0, symbols = d_.displayType == 1;
    // Clears the mark on the control; the data follows at the next DoDataExchange. Going back to a
    // display therefore does not bring the old mark back.
    if (none)
        CheckDlgButton(IDC_DISPLAY_BOVEN, 0);
    if (none || !symbols)
        CheckDlgButton(IDC_LANGS_KADER, 0);
    setPushed(*this, IDC_DISPLAY_BOVEN, none);
    setPushed(*this, IDC_LANGS_KADER, !symbols);
    for (std::size_t i = 0; i < kFontRadios.size(); ++i) {
        // Sizes belong to the text display, so the radios look pushed for the other types,
        // although the stored size stays marked.
        setPushed(*this, kFontRadios[i], d_.displayType != 2);
        CheckDlgButton(kFontRadios[i], static_cast<int>(i) == d_.displayFontSize ? 1 : 0);
    }
    // As OnInitDialog ends in refresh too, the page counts as modified from the moment it is
    // shown.
    SetModified();
}

void CPropPageVakIndeling::onApplyToAll()
{
    // The data takes the answer and not the click: after No the flag is false and the box is off.
    d_.applyToAll = confirmAll(*this, IDC_ALLE_BLADEN_INDELING, IDS_ALLE_INDELING);
    SetModified();
}

// --- colours -------------------------------------------------------------------------

CPropPageBladKleur::CPropPageBladKleur(ColourPageData& data) : CPropertyPage(IDD_BLAD_KLEUR), d_(data)
{
    registerTemplates();
    // The index i that goes into ChooseColour stands for the position in this list, which matches
    // the colour list there.
    const int buttons[4] = {IDC_KLEUR_BLAD, IDC_KLEUR_RASTER, IDC_KLEUR_DISPLAY, IDC_KLEUR_TEKST};
    for (int i = 0; i < 4; ++i) {
        MapNotify(buttons[i], BN_CLICKED, [this, i] { ChooseColour(i); });
        // These objects have no window yet; OnInitDialog attaches them to the controls of the
        // template.
        swatches_[i] = std::make_unique<CColorStatic>();
    }
    MapNotify(IDC_RESET_KLEUR, BN_CLICKED, [this] { Reset(); });
    for (int id : {IDC_RASTER_GEEN, IDC_RASTER_NORMAAL, IDC_RASTER_DIK})
        MapNotify(id, BN_CLICKED, [this, id] {
            // Moves the mark by hand, as these radios do not do so themselves. The choice reaches
            // the data in DoDataExchange.
            CheckRadioButton(IDC_RASTER_GEEN, IDC_RASTER_DIK, id);
            SetModified();
        });
    // Decides which dialog ChooseColour opens and changes nothing on the sheet, hence no modified
    // mark.
    MapNotify(IDC_BLISS_KLEUREN, BN_CLICKED, [this] { useBliss_ = IsDlgButtonChecked(IDC_BLISS_KLEUREN) ? 1 : 0; });
    MapNotify(IDC_ALLE_BLADEN_KLEUR, BN_CLICKED, [this] { onApplyToAll(); });
}

// Defined here, where CColorStatic is a complete type, as the unique pointers need when they
// delete their objects.
CPropPageBladKleur::~CPropPageBladKleur() = default;

BOOL CPropPageBladKleur::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    d_.opened = true;
    d_.applyToAll = false;
    useBliss_ = 0;
    // Widths 0, 1 and 3 become choices 0, 1 and 2. Another width, such as 2, leaves the choice
    // already in the data.
    d_.gridRadio = d_.gridWidth == 0 ? 0 : d_.gridWidth == 3 ? 2 : d_.gridWidth == 1 ? 1 : d_.gridRadio;
    CheckRadioButton(IDC_RASTER_GEEN, IDC_RASTER_DIK, IDC_RASTER_GEEN + std::clamp(d_.gridRadio, 0, 2));
    // The controls must be attached before showSwatches, which skips a swatch without a window.
    for (std::size_t i = 0; i < kSwatches.size(); ++i)
        SubclassDlgItem(*swatches_[i], kSwatches[i], this);
    showSwatches();
    return TRUE;
}

void CPropPageBladKleur::DoDataExchange(CDataExchange* pDX)
{
    if (!pDX->m_bSaveAndValidate)
        return;
    // Returns 0 when no radio is checked, and then the earlier choice stands. Id 182 gives 182 -
    // 180 = 2.
    const int checked = GetCheckedRadioButton(IDC_RASTER_GEEN, IDC_RASTER_DIK);
    if (checked)
        d_.gridRadio = checked - IDC_RASTER_GEEN;
    d_.applyToAll = IsDlgButtonChecked(IDC_ALLE_BLADEN_KLEUR) != 0;
}

void CPropPageBladKleur::ChooseColour(int which)
{
    // A colour chosen after "Reset kleur" cancels the reset of the cells.
    d_.resetCellColours = false;
    std::uint32_t* colours[4] = {&d_.sheetColour, &d_.gridColour, &d_.displayColour, &d_.textColour};
    // The result is not needed: on Cancel the colour keeps its value, so the swatches are redrawn
    // unchanged. The page is marked modified either way.
    pickColour(this, useBliss_ != 0, *colours[which], d_.customColours);
    showSwatches();
    SetModified();
}

// Sets the four colours to the defaults of ColourPageData and leaves the grid width alone. The
// cells' own colours are out of reach here, so a flag passes that request on.
void CPropPageBladKleur::Reset()
{
    d_.sheetColour = 0xFFFFFF;
    d_.gridColour = 0;
    d_.displayColour = 0xFFFFFF;
    d_.textColour = 0;
    d_.resetCellColours = true;
    showSwatches();
    SetModified();
}

void CPropPageBladKleur::showSwatches()
{
    const std::uint32_t colours[4] = {d_.sheetColour, d_.gridColour, d_.displayColour, d_.textColour};
    // May be called while a swatch has no window, and then leaves it alone.
    for (int i = 0; i < 4; ++i)
        if (swatches_[i]->IsWindow())
            swatches_[i]->SetColours(colours[i], colours[i]);
}

void CPropPageBladKleur::onApplyToAll()
{
    d_.applyToAll = confirmAll(*this, IDC_ALLE_BLADEN_KLEUR, IDS_ALLE_KLEUREN);
    SetModified();
}

// --- selection -------------------------------------------------------------------------

CPropPageBladSelectie::CPropPageBladSelectie(SelectionPageData& data)
    : CPropertyPage(IDD_BLAD_SELECTIE), d_(data), swatch_(std::make_unique<CColorStatic>())
{
    registerTemplates();
    MapNotify(IDC_BALK, BN_CLICKED, [this] { setKind(0); });
    MapNotify(IDC_PUNT, BN_CLICKED, [this] { setKind(1); });
    // Corner and thickness go into the data at once and the radios are redrawn from it. The index
    // is captured by value, since the loop variable is gone by the time of the click.
    for (int i = 0; i < 4; ++i)
        MapNotify(kCornerRadios[static_cast<std::size_t>(i)], BN_CLICKED, [this, i] {
            d_.corner = i;
            refresh();
        });
    for (int i = 0; i < 5; ++i)
        MapNotify(kThicknessRadios[static_cast<std::size_t>(i)], BN_CLICKED, [this, i] {
            d_.thicknessIndex = i;
            refresh();
        });
    // The side boxes toggle themselves and are read in DoDataExchange, so their click just marks
    // the page.
    for (int id : {IDC_LINKS, IDC_RECHTS, IDC_BOVEN, IDC_BENEDEN})
        MapNotify(id, BN_CLICKED, [this] { SetModified(); });
    MapNotify(IDC_KLEUR_SELECTIE, BN_CLICKED, [this] { chooseColour(); });
    MapNotify(IDC_ALLE_BLADEN_SELECTIE, BN_CLICKED, [this] { onApplyToAll(); });
}

CPropPageBladSelectie::~CPropPageBladSelectie() = default;

BOOL CPropPageBladSelectie::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    d_.opened = true;
    d_.applyToAll = false;
    // Turns the thickness into its radio index: 8 gives 2. A thickness that is not in the list
    // leaves the index as it was.
    for (std::size_t i = 0; i < kThickness.size(); ++i)
        if (kThickness[i] == d_.thickness)
            d_.thicknessIndex = static_cast<int>(i);
    // Places are bottom, top, left, right.
    CheckDlgButton(IDC_BENEDEN, d_.places[0]);
    CheckDlgButton(IDC_BOVEN, d_.places[1]);
    CheckDlgButton(IDC_LINKS, d_.places[2]);
    CheckDlgButton(IDC_RECHTS, d_.places[3]);
    // A point keeps its position in the same four places as a bar. The tests run left, right, top,
    // bottom and a later match replaces an earlier one, so with all four set the result is 3.
    if (d_.kind == 1) {
        // The corner a point stands in; bottom-right when no side says otherwise.
        d_.corner = 3;
        if (d_.places[2])
            d_.corner = 0;
        if (d_.places[3])
            d_.corner = 1;
        if (d_.places[1])
            d_.corner = 2;
        if (d_.places[0])
            d_.corner = 3;
        // From here on the corner carries the choice, and the side boxes are cleared by refresh.
        d_.places = {0, 0, 0, 0};
    }
    // The swatch has to be attached to its control before it is given a colour.
    SubclassDlgItem(*swatch_, IDC_SWATCH_SELECTIE, this);
    swatch_->SetColours(d_.colour, d_.colour);
    refresh();
    return TRUE;
}

void CPropPageBladSelectie::DoDataExchange(CDataExchange* pDX)
{
    if (!pDX->m_bSaveAndValidate)
        return;
    // The order must match the one in OnInitDialog: bottom, top, left, right. Kind, corner and
    // thickness need no reading, as their handlers store them directly.
    d_.places = {IsDlgButtonChecked(IDC_BENEDEN) ? 1 : 0, IsDlgButtonChecked(IDC_BOVEN) ? 1 : 0,
                 IsDlgButtonChecked(IDC_LINKS) ? 1 : 0, IsDlgButtonChecked(IDC_RECHTS) ? 1 : 0};
    d_.applyToAll = IsDlgButtonChecked(IDC_ALLE_BLADEN_SELECTIE) != 0;
}

// Every click starts the chosen kind afresh: a bar gets all four sides ticked and a point gets
// corner 3. Clicking the kind that is already chosen therefore discards changes to its sides or
// corner.
void CPropPageBladSelectie::setKind(int kind)
{
    d_.kind = kind;
    if (kind == 0)
        for (int id : {IDC_LINKS, IDC_RECHTS, IDC_BOVEN, IDC_BENEDEN})
            CheckDlgButton(id, 1);
    else
        d_.corner = 3;
    refresh();
}

// Shows one group as usable and the other as pushed in, depending on the kind; any kind other than
// 1 is shown as a bar.
void CPropPageBladSelectie::refresh()
{
    CheckRadioButton(IDC_BALK, IDC_PUNT, d_.kind == 1 ? IDC_PUNT : IDC_BALK);
    const bool point = d_.kind == 1;
    for (int id : {IDC_LINKS, IDC_RECHTS, IDC_BOVEN, IDC_BENEDEN}) {
        // Sides mean nothing for a point, so their marks are removed, which makes DoDataExchange
        // read them as 0.
        if (point)
            CheckDlgButton(id, 0);
        setPushed(*this, id, point);
    }
    for (std::size_t i = 0; i < kCornerRadios.size(); ++i) {
        // A corner clicked while the kind is bar is stored but not marked, and setKind replaces it
        // when the user changes to a point.
        CheckDlgButton(kCornerRadios[i], point && static_cast<int>(i) == d_.corner ? 1 : 0);
        setPushed(*this, kCornerRadios[i], !point);
    }
    for (std::size_t i = 0; i < kThicknessRadios.size(); ++i)
        CheckDlgButton(kThicknessRadios[i], static_cast<int>(i) == d_.thicknessIndex ? 1 : 0);
    SetModified();
}

void CPropPageBladSelectie::chooseColour()
{
    CColorDialog dlg(d_.colour, CC_FULLOPEN | CC_ANYCOLOR, this);
    if (dlg.DoModal() == IDOK) {
        d_.colour = dlg.GetColor();
        swatch_->SetColours(d_.colour, d_.colour);
    }
    // Runs after Cancel too, so opening the dialog is enough to mark the page as modified.
    SetModified();
}

void CPropPageBladSelectie::onApplyToAll()
{
    // Asks with the selection text, and the flag holds what the box shows after the answer.
    d_.applyToAll = confirmAll(*this, IDC_ALLE_BLADEN_SELECTIE, IDS_ALLE_SELECTIE);
    SetModified();
}
