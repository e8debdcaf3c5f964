/*
 * Holds the numbers that tie the Bliss dialogs to their templates, controls and texts. A dialog
 * passes its template id to CDialog, calls RegisterBlissDialogTemplates in its constructor, and
 * then reaches its controls through these ids.
 */
#pragma once
// Templates, control ids and texts of the Bliss dialogs.

#include "platform/ui/UiTypes.h"

enum : vesk::UINT {
    IDD_BLISS_NR = 141,
    IDD_BLISS_INST = 166,
    IDD_BLISS_INFO = 192,
    IDD_BLISS_KLEUR = 226,
};

enum : int {
    IDC_BLISS_WOORD = 218,
    IDC_BLISS_PREVIEW = 220,
    IDC_BLISS_SCHAAL_EDIT = 221,
    IDC_BLISS_CENTREREN = 222,
    IDC_BLISS_TOP_LINKS = 223,
    IDC_BLISS_BODEM_LINKS = 224,
    IDC_BLISS_EXTRA_VET = 510,
    IDC_BLISS_ORANJE = 456,
    IDC_BLISS_BLAUW = 457,
    IDC_BLISS_GROEN = 458,
    IDC_BLISS_GEEL = 459,
    IDC_BLISS_WIT = 460,
    // First of five consecutive ids: swatch i is IDC_BLISS_SWATCH1 + i, so 461 to 465 are taken
    // and must stay free of other controls.
    IDC_BLISS_SWATCH1 = 461,
    IDC_BLISS_GEEN_KLEUR = 466,
    IDC_INFO_STANDAARD = 352,
    IDC_INFO_UITGEBREID = 353,
    IDC_INFO_TOTAAL = 360,
    IDC_INFO_IN_BLADEN = 349,
    IDC_INFO_HOOGSTE = 354,
    IDC_INFO_STAAT = 355,
    IDC_INFO_VERSIE = 389,
    IDC_INFO_MAP = 367,
    IDC_INFO_VET = 403,
    IDC_INFO_POSITIE = 365,
    IDC_INFO_SCHAAL = 493,
};

// The editor's Bliss messages.
enum : vesk::UINT {
    IDS_BLISS_NIET_GEVONDEN = 14,
    IDS_BLISS_VERSIE = 15,
    IDS_BLISS_IN_GEBRUIK = 18,
    IDS_NEE = 35,
    IDS_JA = 36,
    IDS_ONDER = 37,
    IDS_BOVEN = 38,
    IDS_MIDDEN = 40,
    IDS_GOED = 58,
    IDS_NIET_GOED = 59,
    IDS_BLISS_LADEN = 61324,
};

// Registers the templates and strings; again is harmless.
void RegisterBlissDialogTemplates();
