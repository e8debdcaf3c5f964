/*
 * Holds the numbers that tie the dialog's template and texts to the code that fills and shows
 * them.
 */
#pragma once
// The editor's symbol-database dialog and messages.

#include "platform/ui/UiTypes.h"

enum : vesk::UINT {
    IDD_GLARVIN_INFO = 168,
    IDC_GLARVIN_INFO_AANTAL = 350,
    IDC_GLARVIN_INFO_PAD_DLL = 373,
    IDC_GLARVIN_INFO_PAD_DATABASES = 378,
    IDC_GLARVIN_INFO_VERSIE = 390,
    IDC_GLARVIN_INFO_GROEP = 490,
    IDC_GLARVIN_INFO_KLEUR = 492,
    IDC_GLARVIN_INFO_DATABASES = 553,
    IDC_GLARVIN_INFO_STAAT = 554,
};

// Keys for LoadString, in use beside the Bliss strings such as IDS_JA, so a new number must not
// clash with those.
enum : vesk::UINT {
    IDS_GLARVIN_IN_GEBRUIK = 20,
    IDS_GLARVIN_OPEN = 22,
    IDS_GLARVIN_GESLOTEN = 23,
    IDS_GLARVIN_NIET_GEVONDEN = 27,
    IDS_GLARVIN_GEEN_DATABASES = 32,
    IDS_GLARVIN_ACTIEF = 124,
    IDS_GLARVIN_NIET_ACTIEF = 125,
    IDS_GLARVIN_LADEN = 61327,
};

// Registers the template and strings; again is harmless.
void RegisterGlarvinDialogTemplates();
