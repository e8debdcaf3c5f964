/*
 * Builds the application's small dialogs in code and adds them to its resource set, each under its
 * own ID, together with the question text one of them needs. Control lists pass through a common
 * helper that wraps them in a template; the two cell information dialogs first gather their rows
 * in a vector, because each row adds two controls. Positions and sizes are fixed numbers, so a
 * changed control may mean moving its neighbours and enlarging the dialog by hand.
 */
#include "editor/views/SmallDialogTemplates.h"

#include "platform/base/StringTable.h"
#include "platform/ui/Resources.h"

using namespace vesk;

namespace {

// Adjacent literals join into one string, so only the written \n marks break the question's lines.
const StringTableEntry kSmallDialogStrings[] = {
    {IDS_TEKST_ALLE_VAKKEN,
     "Deze instellingen zullen op alle tekst, in alle vakken op alle bladen\nworden toegepast.\n\nDoorgaan met aanpassen "
     "van de tekst?"},
};

// Both buttons are 50 wide and 14 high, so a caller that sets them side by side places the second
// at least 50 further along.
DialogControl Ok(int x, int y) { return {IDOK, ControlKind::DefPushButton, "OK", x, y, 50, 14}; }
DialogControl Cancel(int x, int y) { return {IDCANCEL, ControlKind::PushButton, "Annuleren", x, y, 50, 14}; }

// The list is taken by value and moved into the template, so a vector handed over with std::move
// is not copied on the way.
DialogTemplate Make(const char* caption, int cx, int cy, std::vector<DialogControl> controls)
{
    DialogTemplate t;
    t.caption = caption;
    t.cx = cx;
    t.cy = cy;
    t.controls = std::move(controls);
    return t;
}

// A label with a read-only field beside it, one row of the information dialogs.
void InfoRow(std::vector<DialogControl>& c, int id, const char* label, int y)
{
    // The label sits 2 lower because it is 8 high beside a field of 12: with y = 7 it spans 9 to
    // 17 and the field 7 to 19, both centred on 13. The field has an ID of its own so that its
    // text can be filled in; the label needs none and takes -1.
    c.push_back({-1, ControlKind::Static, label, 7, y + 2, 70, 8});
    c.push_back({id, ControlKind::Edit, "", 80, y, 100, 12, ES_READONLY | ES_AUTOHSCROLL | WS_BORDER});
}

}  // namespace

void RegisterSmallDialogTemplates()
{
    RegisterStringTable(kSmallDialogStrings);
    ResourceSet& r = AppResources();
    // These flags give a border, a tab stop and sideways scrolling; none of them limits typing to
    // digits.
    const DWORD numberField = WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL;

    // The button pair is centred: OK spans 41 to 91 and Annuleren 99 to 149, which leaves 41 on
    // either side of the width of 190.
    r.AddDialog(IDD_AANTAL_BLADEN, Make("Aantal bladen instellen", 190, 66, {
        {-1, ControlKind::Static, "Aantal bladen", 7, 12, 50, 8},
        {IDC_AANTAL_MIN, ControlKind::PushButton, "< ", 60, 9, 14, 13},
        {IDC_AANTAL, ControlKind::Edit, "", 76, 9, 26, 13, numberField},
        {IDC_AANTAL_PLUS, ControlKind::PushButton, ">", 104, 9, 14, 13},
        Ok(41, 42), Cancel(99, 42),
    }));

    r.AddDialog(IDD_FIGUUR_EIGENSCHAPPEN, Make("Figuur Eigenschappen", 175, 66, {
        {528, ControlKind::Static, "Lijn dikte", 7, 10, 40, 8},
        {IDC_LIJN_DIKTE, ControlKind::Edit, "", 50, 8, 40, 12, numberField},
        {IDC_UITVULLEN, ControlKind::AutoCheckBox, "Uitvullen", 7, 26, 70, 10, WS_TABSTOP},
        Ok(33, 44), Cancel(91, 44),
    }));

    // "Toepassen op alle vakken" is a plain CheckBox where the other three are AutoCheckBox: as in
    // Windows, a plain one does not change its mark on a click by itself, so the dialog's code has
    // to set it. The four boxes stand 12 apart and end at 128, inside the group box that ends at
    // 132.
    r.AddDialog(IDD_TEKST, Make("Tekst", 232, 137, {
        {IDC_TEKST, ControlKind::Edit, "", 7, 7, 218, 40, WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL},
        {IDC_ORGINELE_TEKST, ControlKind::PushButton, "Orginele tekst", 7, 52, 64, 14},
        {530, ControlKind::GroupBox, "Tekst instellingen", 7, 70, 150, 62},
        {IDC_TEKST_BOVEN, ControlKind::AutoCheckBox, "Tekst boven", 14, 82, 80, 10, WS_TABSTOP},
        {IDC_TEKST_ONDER, ControlKind::AutoCheckBox, "Tekst onder", 14, 94, 80, 10, WS_TABSTOP},
        {IDC_MEE_VERANDEREN, ControlKind::AutoCheckBox, "Tekst mee veranderen", 14, 106, 100, 10, WS_TABSTOP},
        {IDC_ALLE_VAKKEN, ControlKind::CheckBox, "Toepassen op alle vakken", 14, 118, 110, 10, WS_TABSTOP, true},
        {IDC_LETTERTYPE, ControlKind::PushButton, "Lettertype", 165, 52, 60, 14},
        {IDC_FONT_NAAM, ControlKind::Static, "", 165, 72, 60, 14, SS_SUNKEN | SS_CENTER},
        Ok(170, 96), Cancel(170, 116),
    }));

    // The group box without a caption is only a frame for the warning: it spans 54 to 114 and the
    // text 62 to 110, so a longer warning needs both made higher and the buttons at 118 moved
    // down.
    r.AddDialog(IDD_ZEND_SELECTIEF, Make("Zend blad(en) selectief", 224, 138, {
        {534, ControlKind::Static, "Begin bij blad", 7, 10, 56, 8},
        {IDC_VAN, ControlKind::Edit, "", 66, 8, 30, 12, numberField},
        {535, ControlKind::Static, "tot en met blad", 110, 10, 56, 8},
        {IDC_TOT, ControlKind::Edit, "", 170, 8, 30, 12, numberField},
        {IDC_ALLES, ControlKind::AutoCheckBox, "Verzend alle bladen en IR bibliotheek altijd", 7, 26, 210, 10, WS_TABSTOP},
        {IDC_IR_ALTIJD, ControlKind::AutoCheckBox, "Verzend IR omgevingsbediening altijd", 7, 40, 210, 10, WS_TABSTOP},
        {-1, ControlKind::GroupBox, "", 7, 54, 210, 60},
        {IDC_WAARSCHUWING, ControlKind::Static,
         "WAARSCHUWING!\n\nBladen die op deze manier verzonden worden kunnen verwijzen naar een blad dat niet bestaat. "
         "Omgevingsbediening vakken kunnen verkeerd werken.\nGebruik bij voorkeur de optie: verzend bladen.",
         12, 62, 200, 48},
        Ok(50, 118), Cancel(120, 118),
    }));

    // The two rows are the same but for their IDs and label text, the second 20 lower; a change to
    // one row's layout belongs in the other too.
    r.AddDialog(IDD_BLADEN_VERWISSELEN, Make("Bladen verwisselen", 165, 82, {
        {506, ControlKind::Static, "Verwissel blad", 7, 12, 52, 8},
        {IDC_BLAD1_MIN, ControlKind::PushButton, "< ", 62, 9, 14, 13},
        {IDC_BLAD1, ControlKind::Edit, "", 78, 9, 26, 13, numberField},
        {IDC_BLAD1_PLUS, ControlKind::PushButton, ">", 106, 9, 14, 13},
        {507, ControlKind::Static, "Met blad", 7, 32, 52, 8},
        {IDC_BLAD2_MIN, ControlKind::PushButton, "< ", 62, 29, 14, 13},
        {IDC_BLAD2, ControlKind::Edit, "", 78, 29, 26, 13, numberField},
        {IDC_BLAD2_PLUS, ControlKind::PushButton, ">", 106, 29, 14, 13},
        Ok(28, 60), Cancel(86, 60),
    }));

    // Rows stand 15 apart, which leaves 3 between fields 12 high. The seventh ends at 109, above
    // the OK button at 116, so an eighth at 112 would run into it unless the button and the
    // dialog's height of 135 change as well.
    std::vector<DialogControl> bliss;
    InfoRow(bliss, IDC_BLISS_ORIGINEEL, "Orginele tekst", 7);
    InfoRow(bliss, IDC_BLISS_TEKST, "Tekst", 22);
    InfoRow(bliss, IDC_BLISS_NUMMER, "Nummer", 37);
    InfoRow(bliss, IDC_BLISS_SCHAAL, "Schaal", 52);
    InfoRow(bliss, IDC_BLISS_VET, "Vet", 67);
    InfoRow(bliss, IDC_BLISS_POSITIE, "Positie symbool", 82);
    InfoRow(bliss, IDC_POSITIE_TEKST, "Positie tekst", 97);
    // The fields are read-only, so there is nothing to cancel and OK stands alone, centred in the
    // width of 190.
    bliss.push_back(Ok(70, 116));
    r.AddDialog(IDD_VAKINFO_BLISS, Make("Vak informatie Bliss symbool", 190, 135, std::move(bliss)));

    // A second vector, since the first has been moved from. IDC_POSITIE_TEKST appears in both
    // dialogs, once in each, so it still names a single field within either one.
    std::vector<DialogControl> glarvin;
    InfoRow(glarvin, IDC_GLARVIN_ORIGINEEL, "Orginele tekst", 7);
    InfoRow(glarvin, IDC_GLARVIN_TEKST, "Tekst", 22);
    InfoRow(glarvin, IDC_GLARVIN_CONCEPT, "Concept code", 37);
    InfoRow(glarvin, IDC_GLARVIN_SYNONIEM, "Synoniem no.", 52);
    InfoRow(glarvin, IDC_GLARVIN_DATABASE, "Database", 67);
    InfoRow(glarvin, IDC_POSITIE_TEKST, "Positie tekst", 82);
    glarvin.push_back(Ok(70, 116));
    r.AddDialog(IDD_VAKINFO_GLARVIN, Make("Vak informatie Glarvin Symbool", 191, 135, std::move(glarvin)));
}
