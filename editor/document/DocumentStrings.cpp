/*
 * Holds the Dutch texts of the sheet documents, keyed by the ids in the header, and adds them to
 * the program's string table. Code such as the floppy save then fetches them by id, so
 * registration has to come before the first lookup.
 */
#include "editor/document/DocumentStrings.h"

#include "platform/base/StringTable.h"

namespace {

// Placeholders are part of the contract with the callers: %d is filled by CString::Format with an
// int, so sheet number 0 shows as "Bewaar nu blad: 1" because the caller adds one. The file
// filters alternate label and pattern, separated by a bar and closed by two; a translation must
// keep both the pairs and the patterns.
constexpr vesk::StringTableEntry kDocumentStrings[] = {
    {IDS_GEEN_BLAD_INFO, "Dit bestand bevat geen geldige blad informatie."},
    {IDS_GEEN_SYMBOOL, "Er is geen symbool geselecteerd !"},
    {IDS_FILTER_AFBEELDING,
     "Alle grafische bestanden|*.bmp;*.emf;*.jpg;*.wmf|Bitmap-afbeeldingen (*.bmp)|*.bmp|Enhanced Windows "
     "metabestanden (*.emf)|*.emf|JPG-bestanden (*.jpg)|*.jpg|Windows-metabestanden (*.wmf)|*.wmf||"},
    {IDS_NIEUWERE_VERSIE,
     "Deze bladen zijn opgeslagen in een nieuwere versie van het Vesk Color programma.\nDe bladen kunnen niet met "
     "deze versie van het Vesk Color programma worden geopend!"},
    {IDS_GLARVINZAV_OMGEZET,
     "De GlarvinZav Vijfhoek symbolen zijn omgezet naar een andere bibliotheek!\n\nSla de bladen opnieuw op."},
    {IDS_GLARVINZAV_TOON_ALLES,
     "De GlarvinZav Vijfhoek symbolen zijn omgezet naar een andere bibliotheek!\n\nOpen alle bladen met Toon Alles "
     "en sla de bladen op."},
    {IDS_IS_VRIJ, " is vrij"},
    {IDS_IN_GEBRUIK, " is in gebruik"},
    {IDS_TEKENING_BEWERKEN, "Tekening Bewerken"},
    {IDS_NIEUW, "nieuw"},
    {IDS_FILTER_BIBLIOTHEEK, "Bibliotheek(*.zvl) | *.zvl ||"},
    {IDS_VOLGENDE_FLOPPY, "Verwijder de floppy en plaats floppy nummer: %d  in de drive."},
    {IDS_EERSTE_FLOPPY, "De bladen worden nu op floppy bewaard, plaats de eerste floppy in de drive."},
    {IDS_BEWAAR_BLAD, "Bewaar nu blad: %d"},
    {IDS_FLOPPY_BEVEILIGD, "De floppy is beveiligd tegen schrijven."},
    {IDS_FLOPPY_VOL, "Er is onvoldoende ruimte op deze floppy om de blad(en) op te slaan, gebruik lege floppies."},
    {IDS_NAAR_BLAD_1, "Naar Blad 1"},
    {IDS_AFBEELDING_NIET_GELADEN, "De afbeelding %1 kon niet worden geladen."},
};

}  // namespace

void RegisterDocumentStrings()
{
    // Registering again replaces each text with itself, so every SheetApp can
    // make sure its texts are there (tests clear the table between cases).
    vesk::RegisterStringTable(kDocumentStrings);
}
