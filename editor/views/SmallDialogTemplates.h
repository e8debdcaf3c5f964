#pragma once
// Templates and control ids of the editor's small dialogs: number of sheets,
// figure properties, text, send range, swap sheets and the two kinds of
// cell information.

#include "platform/ui/UiTypes.h"

enum : vesk::UINT {
    IDD_AANTAL_BLADEN = 123,
    IDD_FIGUUR_EIGENSCHAPPEN = 104,
    IDD_TEKST = 169,
    IDD_ZEND_SELECTIEF = 167,
    IDD_BLADEN_VERWISSELEN = 171,
    IDD_VAKINFO_BLISS = 188,
    IDD_VAKINFO_GLARVIN = 189,
};

enum : int {
    IDC_AANTAL = 122,
    IDC_AANTAL_MIN = 124,
    IDC_AANTAL_PLUS = 125,
    IDC_LIJN_DIKTE = 106,
    IDC_UITVULLEN = 108,
    IDC_TEKST = 463,
    IDC_ORGINELE_TEKST = 529,
    IDC_TEKST_BOVEN = 313,
    IDC_TEKST_ONDER = 314,
    IDC_MEE_VERANDEREN = 406,
    IDC_LETTERTYPE = 312,
    IDC_FONT_NAAM = 494,
    IDC_ALLE_VAKKEN = 546,
    IDC_VAN = 288,
    IDC_TOT = 289,
    IDC_ALLES = 548,
    IDC_IR_ALTIJD = 549,
    IDC_WAARSCHUWING = 536,
    IDC_BLAD1 = 198,
    IDC_BLAD1_MIN = 201,
    IDC_BLAD1_PLUS = 202,
    IDC_BLAD2 = 199,
    IDC_BLAD2_MIN = 126,
    IDC_BLAD2_PLUS = 127,
    IDC_BLISS_ORIGINEEL = 317,
    IDC_BLISS_TEKST = 318,
    IDC_BLISS_NUMMER = 319,
    IDC_BLISS_SCHAAL = 320,
    IDC_BLISS_VET = 404,
    IDC_BLISS_POSITIE = 321,
    IDC_POSITIE_TEKST = 322,
    IDC_GLARVIN_ORIGINEEL = 335,
    IDC_GLARVIN_TEKST = 339,
    IDC_GLARVIN_CONCEPT = 340,
    IDC_GLARVIN_SYNONIEM = 341,
    IDC_GLARVIN_DATABASE = 342,
};

// The question before a text setting is applied to every cell.
inline constexpr vesk::UINT IDS_TEKST_ALLE_VAKKEN = 104;

// Registers the templates and their strings; again is harmless.
void RegisterSmallDialogTemplates();
