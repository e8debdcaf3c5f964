/*
 * Holds the Dutch texts of the transfer's messages, status lines, titles and log entries, and
 * looks them up by id. The texts reach callers through the program's string table:
 * RegisterTransferStrings adds them there, and TransferString does so by itself when a first
 * lookup comes back empty. No start-up call is therefore needed before the first text is asked
 * for.
 */
#include "TransferStrings.h"

#include "platform/base/StringTable.h"

using namespace transfer_ids;

namespace {

// The number, type and order of the % fields belong to each text: a lookup happens at run time, so
// the compiler cannot check the arguments against them. The version texts with two lines take four
// ints, the wanted version before the one present; %02d pads the second part, so 2 and 5 show as
// 2.05. The log line takes sheet, image and data in that order. Texts that begin or end with a
// space are pieces to be joined to others, so the space has to stay.
constexpr vesk::StringTableEntry kStrings[] = {
    {IDS_LAYOUT_VERSCHILT,
     "Alle bladen met een symbolen display moeten een zelfde vakindeling hebben. Dus het aantal horizontale en "
     "verticale vakken moet gelijk zijn. Pas de bladen aan en probeer het opnieuw."},
    {IDS_POORT_NIET_GEVONDEN, "Communicatie poort niet gevonden"},
    {IDS_GEEN_VERBINDING,
     "Geen verbinding kunnen maken!\n\n1)Staat het apparaat aan?\n2)Is het apparaat verbonden met de computer?\n"
     "3)Controleer of de kabel op de juiste seriële poort is aangesloten.\n4)Controleer onder Diversen "
     "(Communicatie poort instellen) of de juiste seriële poort is gekozen"},
    {IDS_ONTVANGST_FOUT, "Ontvangst fout\nProbeer het opnieuw"},
    {IDS_NIET_SCHRIJVEN, "Kan niet schrijven naar disk"},
    {IDS_IR_GELEZEN, "Omgevings bediening Ir informatie uit het apparaat gelezen en in bestand geplaatst"},
    {IDS_BLADEN_NIET_VERZONDEN, "Bladen niet (kompleet) verzonden"},
    {IDS_FRAME1, "Verzend fout: Frame 1\nProbeer het opnieuw"},
    {IDS_FRAME3, "Verzend fout: Frame 3\nProbeer het opnieuw"},
    {IDS_FRAME4, "Verzend fout: Frame 4\nProbeer het opnieuw"},
    {IDS_VERKEERD_APPARAAT, "Verkeerd apparaat aangesloten!"},
    {IDS_TE_LANG, "Verzend fout: Te lang moeten wachten\nProbeer het opnieuw"},
    {IDS_SYNC_FOUT, "Verzend fout: G, synchonisatie fout\nProbeer het opnieuw"},
    {IDS_IR_LENGTE, "Bestand *.ir niet de goede lengte!, Alle bladen goed verzonden, ir inlezen gestopt"},
    {IDS_IR_NIET_VERZONDEN, "Ir omgeving niet verzonden, bladen wel goed verzonden"},
    {IDS_ONBEKENDE_FOUT, "Onbekende fout bij verzenden!"},
    {IDS_MAAK_VERBINDING, "Maak verbinding"},
    {IDS_VERZEND_BEELD, "Verzend beeld blad: "},
    {IDS_VERZEND_DATA, "Verzend data blad: "},
    {IDS_BLAD_VERZONDEN, "Blad geheel verzonden"},
    {IDS_LEES_IR_BESTAND, "Lees IR omgeving bestand"},
    {IDS_IR_BEDIENING_1, "Verzend IR omgevingsbediening blok 1"},
    {IDS_OPSLAAN_IR_TITEL, "Opslaan IR omgevingsbediening"},
    {IDS_SCHRIJF_DISK, "Schrijf naar disk"},
    {IDS_BLADEN_TITEL, "Blad(en) naar het apparaat"},
    {IDS_OPSLAAN_IR_1, "Opslaan IR omgevingsbediening blok 1"},
    {IDS_IR_BEDIENING_2, "Verzend IR omgevingsbediening blok 2"},
    {IDS_OPSLAAN_IR_2, "Opslaan IR omgevingsbediening blok 2"},
    {IDS_IR_AANWEZIG, "IR is al compleet aanwezig"},
    {IDS_BLAD_VERWERKT, "Het blad wordt verwerkt"},
    {IDS_INFORMATIE,
     "Informatie over het aangesloten apparaat:\n\nVersie gewenst:\t\t%d.%02d\nVersie aanwezig:\t\t%d.%02d"},
    {IDS_INFORMATIE_ANDER, "Informatie over het aangesloten apparaat:\n\nVersie aanwezig:\t\t%d.%02d"},
    {IDS_LOG_BLAD, "Blad: %d\tBeeld: %d\tData: %d\tbytes"},
    {IDS_LOG_TOTAAL, "Totaal:\tBeeld: %d\tData: %d\tbytes"},
    {IDS_FIRMWARE,
     "Alle bladen zijn goed verzonden.\nVersie Info:\n\nVersie gewenst:\t%d.%02d\nVersie aanwezig:\t%d.%02d"},
    {IDS_ALLES_VERZONDEN, "Alles is verzonden."},
    {IDS_POORT_BEZET, "De geselecteerde Compoort is niet vrij!\n\nSelecteer een andere Compoort."},
    {IDS_LEES_IR_BIBLIOTHEEK, "Lees IR omgeving bibliotheek"},
    {IDS_IR_BIBLIOTHEEK_1, "Verzend IR omgevingsbibliotheek blok 1"},
    {IDS_IR_BIBLIOTHEEK_2, "Verzend IR omgevingsbibiotheek blok 2"},
    {IDS_IR_CODES_FOUT,
     "Niet alle IR codes van de bladen konden in de IR omgevingsbibliotheek worden opgenomen.\nControleer de IR "
     "vakken en de IR bibliotheek."},
    {IDS_PORT_VRIJ, " vrij"},
    {IDS_PORT_AFWEZIG, " niet aanwezig"},
    {IDS_PORT_BEZET, " bezet"},
    {IDS_IR_NIET_GEINSTALLEERD, "IR bibliotheek niet goed geïnstalleerd!"},
};

}  // namespace

// The table has static storage, so its entries stay valid for as long as the program runs.
void RegisterTransferStrings() { vesk::RegisterStringTable(kStrings); }

// Returns the text of an id, or an empty string when the id is still unknown after registering.
vesk::CString TransferString(unsigned id)
{
    vesk::CString s = vesk::LoadString(id);
    // An empty result is the only sign that the table is not registered yet. An id without a text
    // looks the same, so each lookup of one registers the table again before it gives up.
    if (s.IsEmpty()) {
        RegisterTransferStrings();
        s = vesk::LoadString(id);
    }
    return s;
}
