/*
 * Builds the "Glarvin informatie" dialog in code and registers it with the Dutch texts that are
 * looked up by number. The controls are collected in one vector, from top to bottom, and moved
 * into the template at the end. The ids given here are the ones CGlarvinInfoDlg uses to fill the
 * fields.
 */
#include "editor/adapters/GlarvinDialogTemplates.h"

#include "editor/adapters/BlissDialogTemplates.h"
#include "platform/base/StringTable.h"
#include "platform/ui/Resources.h"

using namespace vesk;

namespace {

// The two "niet gevonden" style messages hold one %s for the folder, so whoever shows them must
// format them with exactly one string.
const StringTableEntry kGlarvinDialogStrings[] = {
    {IDS_GLARVIN_IN_GEBRUIK, "Glarvin gebruik kan niet worden uitgezet.\n\nGlarvin wordt gebruikt !"},
    {IDS_GLARVIN_OPEN, "Open"},
    {IDS_GLARVIN_GESLOTEN, "Gesloten"},
    {IDS_GLARVIN_NIET_GEVONDEN,
     "Geen (of verkeerde) Glarvin bestanden gevonden in map:\n%s\n\n- Installeer het programma opnieuw.\n- Het "
     "gebruik van de Glarvin bibliotheek is uitgezet,\n  zet deze aan in:  Glarvin->Glarvin gebruiken."},
    {IDS_GLARVIN_GEEN_DATABASES,
     "Geen (of verkeerde) Glarvin database bestanden gevonden in map:\n%s\n\n- Installeer de databases opnieuw.\n- "
     "Het gebruik van de Glarvin bibliotheek is uitgezet,\n  zet deze aan in:  Glarvin->Glarvin gebruiken."},
    {IDS_GLARVIN_ACTIEF, "Glarvin PLV actief"},
    {IDS_GLARVIN_NIET_ACTIEF, "Glarvin PLV niet actief"},
    {IDS_GLARVIN_LADEN, "Glarvin bibliotheek wordt nu geladen."},
};

// Adds a label and its read-only field. The label sits 2 lower to line up with the field's text,
// and the field starts 72 to the right: a row at 12, 18 puts the label at 12, 20 and the field at
// 84, 18. Labels share id -1 because nothing looks them up.
void Row(std::vector<DialogControl>& c, int id, const char* label, int x, int y, int width)
{
    c.push_back({-1, ControlKind::Static, label, x, y + 2, 70, 8});
    c.push_back({id, ControlKind::Edit, "", x + 72, y, width, 12, ES_READONLY | ES_AUTOHSCROLL | WS_BORDER});
}

}  // namespace

void RegisterGlarvinDialogTemplates()
{
    // "Ja" and "Nee" come with the Bliss strings.
    RegisterBlissDialogTemplates();
    RegisterStringTable(kGlarvinDialogStrings);
    std::vector<DialogControl> c;
    c.push_back({IDC_GLARVIN_INFO_GROEP, ControlKind::GroupBox, "", 5, 4, 370, 156});
    Row(c, IDC_GLARVIN_INFO_VERSIE, "Versie DLL", 12, 18, 120);
    Row(c, IDC_GLARVIN_INFO_PAD_DLL, "Path DLL", 12, 34, 280);
    Row(c, IDC_GLARVIN_INFO_PAD_DATABASES, "Path Databases", 12, 50, 280);
    // Not a Row, since it needs a combo box, but on the same columns: 12 and 12 + 72 = 84. The
    // height of 120 includes the dropped list.
    c.push_back({-1, ControlKind::Static, "Databases", 12, 70, 70, 8});
    c.push_back({IDC_GLARVIN_INFO_DATABASES, ControlKind::ComboBox, "", 84, 68, 200, 120,
                 CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP});
    c.push_back({IDC_GLARVIN_INFO_STAAT, ControlKind::Static, "", 292, 70, 70, 8});
    Row(c, IDC_GLARVIN_INFO_AANTAL, "Aantal symbolen", 12, 90, 60);
    Row(c, IDC_GLARVIN_INFO_KLEUR, "Kleur", 12, 106, 60);
    // Centred: 165 + 50 / 2 = 190, half the dialog's width of 380.
    c.push_back({IDOK, ControlKind::DefPushButton, "OK", 165, 166, 50, 14});
    DialogTemplate t;
    t.caption = "Glarvin informatie";
    t.cx = 380;
    t.cy = 185;
    t.controls = std::move(c);
    AppResources().AddDialog(IDD_GLARVIN_INFO, std::move(t));
}
