#pragma once
// String ids of the sheet documents. RegisterDocumentStrings adds their texts
// to the program's string table; calling it again is harmless.

enum : unsigned {
    // A file opened as a sheet or a library sheet that is none.
    IDS_GEEN_BLAD_INFO = 10,
    IDS_GEEN_SYMBOOL = 21,
    IDS_FILTER_AFBEELDING = 53,
    IDS_NIEUWERE_VERSIE = 63,
    IDS_GLARVINZAV_OMGEZET = 64,
    IDS_GLARVINZAV_TOON_ALLES = 67,
    IDS_IS_VRIJ = 106,
    IDS_IN_GEBRUIK = 107,
    IDS_TEKENING_BEWERKEN = 61232,
    IDS_NIEUW = 61235,
    IDS_FILTER_BIBLIOTHEEK = 61236,
    IDS_VOLGENDE_FLOPPY = 61315,
    IDS_EERSTE_FLOPPY = 61316,
    IDS_BEWAAR_BLAD = 61320,
    IDS_FLOPPY_BEVEILIGD = 61322,
    IDS_FLOPPY_VOL = 61323,
    IDS_NAAR_BLAD_1 = 61329,
    // A chosen picture file that cannot be read (%1: the file).
    IDS_AFBEELDING_NIET_GELADEN = 0xF122,
};

void RegisterDocumentStrings();
