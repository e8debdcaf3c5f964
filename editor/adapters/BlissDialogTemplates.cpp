/*
 * Builds the Dutch texts and four dialog layouts for working with Bliss symbols, and adds them to
 * the application's shared string table and resource set. One registration call does it all: the
 * strings go in first, then each dialog is assembled from a list of controls and filed under its
 * id. Small helpers supply the parts that recur, such as the buttons and the label-and-field rows.
 * Until that call has run, these dialogs and texts have not been added, so it belongs before their
 * first use.
 */
#include "editor/adapters/BlissDialogTemplates.h"

#include "platform/base/StringTable.h"
#include "platform/ui/Resources.h"

using namespace vesk;

namespace {

// Callers must supply the %s arguments in the order of the text: the missing-files message takes
// the folder, the version message takes the required version first and the found one second.
const StringTableEntry kBlissDialogStrings[] = {
    {IDS_BLISS_NIET_GEVONDEN,
     "Geen (of verkeerde) Bliss bestanden gevonden in map:\n%s\n\n- Installeer programma opnieuw.\n- Het gebruik van de "
     "Bliss bibliotheek is uitgezet,\n  zet deze aan in:  Bliss->Bliss gebruiken."},
    {IDS_BLISS_VERSIE, "De versie van het bliss programma is niet correct.\n\n\nVersie moet zijn: %s , versie is: %s."},
    {IDS_BLISS_IN_GEBRUIK, "Bliss gebruik kan niet worden uitgezet.\n\nBliss wordt gebruikt !"},
    {IDS_NEE, "Nee"},
    {IDS_JA, "Ja"},
    {IDS_ONDER, "Onder"},
    {IDS_BOVEN, "Boven"},
    {IDS_MIDDEN, "Midden"},
    {IDS_GOED, "Goed"},
    {IDS_NIET_GOED, "Niet goed"},
    {IDS_BLISS_LADEN, "Bliss bibliotheek wordt nu geladen"},
};

DialogControl Ok(int x, int y) { return {IDOK, ControlKind::DefPushButton, "OK", x, y, 50, 14}; }
DialogControl Cancel(int x, int y) { return {IDCANCEL, ControlKind::PushButton, "Annuleren", x, y, 50, 14}; }

// Takes the control list by value, so a caller can pass a braced list or move in a vector it has
// built up.
DialogTemplate Make(const char* caption, int cx, int cy, std::vector<DialogControl> controls)
{
    DialogTemplate t;
    t.caption = caption;
    t.cx = cx;
    t.cy = cy;
    t.controls = std::move(controls);
    return t;
}

// Appends two controls per call. The label sits 2 units lower because it is 8 high against the
// field's 12, which puts both centres at y + 6. The field ends at x + 172, so a row at x = 10
// reaches 182, inside a group box that ends at 190.
void InfoRow(std::vector<DialogControl>& c, int id, const char* label, int x, int y)
{
    // The labels all share id -1, so they can't be told apart by id; only the value field has its
    // own.
    c.push_back({-1, ControlKind::Static, label, x, y + 2, 80, 8});
    c.push_back({id, ControlKind::Edit, "", x + 82, y, 90, 12, ES_READONLY | ES_AUTOHSCROLL | WS_BORDER});
}

}  // namespace

void RegisterBlissDialogTemplates()
{
    RegisterStringTable(kBlissDialogStrings);
    ResourceSet& r = AppResources();
    const DWORD scaleField = WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL;

    // WS_GROUP on the first radio button and again on the check box bounds the three placement
    // choices as one group. The combo box height of 161 includes its dropped-down list.
    r.AddDialog(IDD_BLISS_NR, Make("Bliss symbool", 389, 175, {
        {IDC_BLISS_WOORD, ControlKind::ComboBox, "", 7, 7, 150, 161, CBS_DROPDOWN | WS_VSCROLL | WS_TABSTOP},
        {IDC_BLISS_TOP_LINKS, ControlKind::RadioButton, "Top links", 165, 10, 64, 10, WS_GROUP | WS_TABSTOP},
        {IDC_BLISS_BODEM_LINKS, ControlKind::RadioButton, "Bodem links", 165, 23, 64, 10, WS_DISABLED},
        {IDC_BLISS_CENTREREN, ControlKind::RadioButton, "Centreren", 165, 36, 64, 10},
        {IDC_BLISS_EXTRA_VET, ControlKind::AutoCheckBox, "Extra vet", 165, 56, 64, 10, WS_GROUP | WS_TABSTOP},
        {509, ControlKind::Static, "Schaal", 165, 78, 26, 8},
        {IDC_BLISS_SCHAAL_EDIT, ControlKind::Edit, "", 193, 76, 28, 12, scaleField},
        {511, ControlKind::Static, "%", 224, 78, 10, 8},
        {IDC_BLISS_PREVIEW, ControlKind::Frame, "", 238, 7, 144, 140},
        Ok(270, 154), Cancel(330, 154),
    }));

    // Reuses the control ids of the symbol dialog for the same settings; ids need to be unique
    // only within one dialog.
    r.AddDialog(IDD_BLISS_INST, Make("Bliss instellingen", 150, 70, {
        {IDC_BLISS_EXTRA_VET, ControlKind::AutoCheckBox, "Extra vet", 10, 10, 64, 10, WS_TABSTOP},
        {509, ControlKind::Static, "Schaal", 10, 30, 26, 8},
        {IDC_BLISS_SCHAAL_EDIT, ControlKind::Edit, "", 40, 28, 28, 12, scaleField},
        {511, ControlKind::Static, "%", 71, 30, 10, 8},
        Ok(15, 50), Cancel(80, 50),
    }));

    // Swatch ids run on from IDC_BLISS_SWATCH1 in the order of the colour buttons, so keep the
    // next four ids free and both orders equal. Offset 3 lies at y = 57, beside yellow at 58. The
    // no-colour choice has no swatch.
    r.AddDialog(IDD_BLISS_KLEUR, Make("Bliss kleur", 150, 130, {
        {IDC_BLISS_ORANJE, ControlKind::RadioButton, "Bliss oranje", 10, 10, 70, 10, WS_GROUP | WS_TABSTOP},
        {IDC_BLISS_BLAUW, ControlKind::RadioButton, "Bliss blauw", 10, 26, 70, 10},
        {IDC_BLISS_GROEN, ControlKind::RadioButton, "Bliss groen", 10, 42, 70, 10},
        {IDC_BLISS_GEEL, ControlKind::RadioButton, "Bliss geel", 10, 58, 70, 10},
        {IDC_BLISS_WIT, ControlKind::RadioButton, "Bliss wit", 10, 74, 70, 10},
        {IDC_BLISS_GEEN_KLEUR, ControlKind::RadioButton, "Geen Bliss kleur", 10, 90, 80, 10},
        {IDC_BLISS_SWATCH1, ControlKind::Frame, "", 95, 9, 40, 11},
        {IDC_BLISS_SWATCH1 + 1, ControlKind::Frame, "", 95, 25, 40, 11},
        {IDC_BLISS_SWATCH1 + 2, ControlKind::Frame, "", 95, 41, 40, 11},
        {IDC_BLISS_SWATCH1 + 3, ControlKind::Frame, "", 95, 57, 40, 11},
        {IDC_BLISS_SWATCH1 + 4, ControlKind::Frame, "", 95, 73, 40, 11},
        Ok(15, 110), Cancel(80, 110),
    }));

    // Built step by step because each row adds two controls. Rows are 15 apart, leaving 3 units
    // between fields.
    std::vector<DialogControl> info;
    info.push_back({385, ControlKind::GroupBox, "Bliss database", 5, 4, 185, 142});
    InfoRow(info, IDC_INFO_STANDAARD, "Standaard symbolen", 10, 16);
    InfoRow(info, IDC_INFO_UITGEBREID, "Uitgebreide symbolen", 10, 31);
    InfoRow(info, IDC_INFO_TOTAAL, "Totaal", 10, 46);
    InfoRow(info, IDC_INFO_STAAT, "Database", 10, 61);
    InfoRow(info, IDC_INFO_VERSIE, "Versie", 10, 76);
    InfoRow(info, IDC_INFO_MAP, "Map", 10, 91);
    InfoRow(info, IDC_INFO_VET, "Extra vet", 10, 106);
    InfoRow(info, IDC_INFO_SCHAAL, "Schaal", 10, 121);
    info.push_back({386, ControlKind::GroupBox, "Bliss symbolen in blad(en)", 195, 4, 185, 67});
    InfoRow(info, IDC_INFO_IN_BLADEN, "Aantal", 200, 16);
    InfoRow(info, IDC_INFO_HOOGSTE, "Hoogste nummer", 200, 31);
    InfoRow(info, IDC_INFO_POSITIE, "Positie", 200, 46);
    info.push_back(Ok(165, 152));
    // The move hands the list over, so add further controls before this point.
    r.AddDialog(IDD_BLISS_INFO, Make("Bliss informatie", 385, 172, std::move(info)));
}
