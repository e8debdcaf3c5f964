#pragma once
// String ids of the sheet view and the sheet checks. RegisterViewStrings adds
// their texts to the program's string table; calling it again is harmless.

enum : unsigned {
    IDS_REFERENTIE_ONZICHTBAAR = 5,
    IDS_GEEN_VERWIJZING = 6,
    IDS_MAP_BIBLIOTHEEK = 9,
    IDS_WOORDVERVOEGING_UIT = 25,
    IDS_GEEN_FOUTEN = 29,
    IDS_ONZICHTBARE_GEGEVENS = 47,
    IDS_BLAD_TITEL = 252,
    IDS_BLAD = 61234,
    IDS_WAARSCHUWING = 61259,
    IDS_FOUT = 61260,
    IDS_ERNSTIGE_FOUTEN = 61261,
    IDS_REFERENTIE_NIET_BESTAAND = 61263,
    IDS_OP_BLAD = 61264,
    IDS_GEEN_TEKSTDISPLAY = 61265,
    IDS_GEEN_TT_FONT = 61267,
    IDS_IN_VAK = 61268,
    IDS_JA_VERZENDEN = 61269,
    IDS_VERKEERDE_INDELING = 61295,
    IDS_CORRIGEER_INDELING = 61296,
    IDS_VAKNUMMER = 61328,
    // Editing of the selected cell.
    IDS_OBJECT_MISLUKT = 105,
    IDS_VAK_NIET_LEEG_TOEVOEGEN = 61401,
    IDS_VAK_NIET_LEEG_VERVANGEN = 61402,
    IDS_KLEMBORD_ONLEESBAAR = 61403,
    // The cell-type dialog.
    IDS_WOORDVV_NIET_GEINSTALLEERD = 54,
    IDS_IR_NIET_BESCHIKBAAR = 61404,
};

void RegisterViewStrings();
