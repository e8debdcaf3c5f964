/*
 * Holds the Dutch texts that the sheet view, the sheet checks and the cell-type dialog look up by
 * id, and hands them to the program's string table in one call. Many entries are fragments, not
 * whole messages: callers join them with sheet numbers, cell positions and each other.
 * Registration therefore has to run before the first text is composed.
 */
#include "editor/views/ViewStrings.h"

#include "platform/base/StringTable.h"

namespace {

// Leading and trailing spaces, line breaks and commas belong to the texts, and the sheet-check
// tests compare the joined result character by character. For example IDS_BLAD, the number 3,
// IDS_VERKEERDE_INDELING and the layout give "Blad: 3, dit blad heeft een verkeerde bladindeling:
// 9x9."
constexpr vesk::StringTableEntry kViewStrings[] = {
    {IDS_REFERENTIE_ONZICHTBAAR, "\nstaat een verwijzing die niet zichtbaar is,\nde verwijzing is naar blad:  "},
    {IDS_GEEN_VERWIJZING, "\nstaat geen verwijzing naar een ander blad! "},
    {IDS_MAP_BIBLIOTHEEK, "Map bibliotheek bestanden"},
    {IDS_WOORDVERVOEGING_UIT,
     "Er zijn vakken die een woordvervoeg functie hebben.\nZet woordvervoegen gebruiken aan!"},
    {IDS_GEEN_FOUTEN, "De bladen bevatten geen fouten."},
    {IDS_ONZICHTBARE_GEGEVENS, " staan gegevens en is niet zichtbaar!"},
    {IDS_BLAD_TITEL, "Vesk Color - Blad: %1"},
    {IDS_BLAD, "Blad: "},
    {IDS_WAARSCHUWING, "Waarschuwing: \n-----------------------\n\n"},
    {IDS_FOUT, "\nFout:\n--------\n\n"},
    {IDS_ERNSTIGE_FOUTEN, "\n\nErnstige fouten in blad(en) gevonden."},
    {IDS_REFERENTIE_NIET_BESTAAND,
     "\nstaat een verwijzing naar een niet bestaand blad,\nde verwijzing is naar blad:  "},
    {IDS_OP_BLAD, "Op Blad: "},
    {IDS_GEEN_TEKSTDISPLAY, " Dit blad mist een tekst display, (tekst of tekst functies vakken gevonden), "},
    {IDS_GEEN_TT_FONT,
     " Voor een vak met tekst of Bliss met tekst, is  geen TT font gebruikt (geeft slecht leesbare tekst). Tekst "
     "met verkeerde font: "},
    {IDS_IN_VAK, " in vak (horzontaal,vertikaal): "},
    {IDS_JA_VERZENDEN, "\nKies Ja om deze bladen te verzenden of Nee om te stoppen."},
    {IDS_VERKEERDE_INDELING, ", dit blad heeft een verkeerde bladindeling: "},
    {IDS_CORRIGEER_INDELING, "Corrigeer de vakindeling voor het verzenden van de bladen!"},
    {IDS_VAKNUMMER, " vaknummer: "},
    {IDS_OBJECT_MISLUKT, "Creëren van het object is mislukt."},
    {IDS_VAK_NIET_LEEG_TOEVOEGEN, "Dit vak is niet leeg!\n\nMoet het figuur worden toegevoegd"},
    {IDS_VAK_NIET_LEEG_VERVANGEN,
     "Dit vak is niet leeg!\n\nMoet het vak compleet worden vervangen, kies Ja\nMoet alleen het figuur worden "
     "toegevoegd, kies Nee"},
    {IDS_KLEMBORD_ONLEESBAAR,
     "De gegevens op het klembord zijn geen volledig vak van Vesk Color (of zijn gekopieerd met een andere keuze "
     "van \"Alle Gegevens\").\n\nEr is niets geplakt."},
    {IDS_WOORDVV_NIET_GEINSTALLEERD, "Woordvervoeging niet geïnstalleerd!"},
    {IDS_IR_NIET_BESCHIKBAAR, "Er is geen IR bibliotheek geïnstalleerd: omgevingsbediening kan niet worden gekozen."},
};

}  // namespace

void RegisterViewStrings()
{
    // The array has static storage, so its entries outlive this call and stay valid for as long as
    // the program runs.
    vesk::RegisterStringTable(kViewStrings);
}
