/*
 * Gives names to the numbers by which the editor's resources, strings, panes, controls, commands
 * and timers are found. The constants are compile-time values, so they can serve as case labels,
 * and being inline they can be included in many source files without clashing. Every id fits in 16
 * bits, the room a Windows command message has for one. Many lie above 32767 and would turn
 * negative in a signed 16-bit variable. Apart from two Glarvin pairs near the end, no two ids are
 * equal.
 */
#pragma once
// Resource, command and control ids of the editor. Stored settings and the
// menus of the other subsystems rely on these numbers, so they never change.

#include "platform/ui/UiTypes.h"

namespace editor_ids {
using vesk::UINT;

// Resources.
inline constexpr UINT IDR_MAINFRAME = 3;
inline constexpr UINT IDR_DRAWINGTYPE = 112;
inline constexpr UINT IDR_SHEETTYPE = 213;
inline constexpr UINT IDR_LIBRARYTYPE = 216;
inline constexpr UINT IDR_MAINTOOLBAR = 155;
inline constexpr UINT IDR_DISPLAYBAR = 227;
inline constexpr UINT IDD_ABOUTBOX = 101;
inline constexpr UINT IDB_SPLASH = 119;
inline constexpr UINT IDB_ABOUT = 243;

// Strings.
inline constexpr UINT IDS_OLE_INIT_FAILED = 103;
inline constexpr UINT IDS_SCREEN_8_BITS = 65;
inline constexpr UINT IDS_BUFFER_FAILED = 66;
inline constexpr UINT IDS_IR_NOT_INSTALLED = 51;
inline constexpr UINT IDS_PLACE_FREE = 106;
inline constexpr UINT IDS_PLACE_USED = 107;
inline constexpr UINT IDS_PROFILE_NAME = 57344;
inline constexpr UINT IDS_LIBRARY_TITLE = 61256;
inline constexpr UINT IDS_CLOSE_PROGRAM = 61326;
// These four strings are not in the order of the IDC_TOON controls: here "direct" comes before
// "naast", there it comes after. No fixed offset leads from control to string, so pair them by
// name.
inline constexpr UINT IDS_TOON_ALLES = 61354;
inline constexpr UINT IDS_TOON = 61355;
inline constexpr UINT IDS_TOON_DIRECT = 61356;
inline constexpr UINT IDS_TOON_NAAST = 61357;
inline constexpr UINT IDS_VERSIE_BLADEN = 26;
inline constexpr UINT IDS_VERSIE_6 = 45;
inline constexpr UINT IDS_VERSIE_7 = 50;
inline constexpr UINT IDS_WOORDVV_NIET = 54;
inline constexpr UINT IDS_WOORDVV_INLEZEN = 56;
inline constexpr UINT IDS_WOORDVV_DIALOOG = 113;
inline constexpr UINT IDS_BUSY_TRANSFER = 61901;
inline constexpr UINT IDS_SAVE_NEW_SET = 61902;
inline constexpr UINT IDS_TOOL_MISSING = 61903;
inline constexpr UINT IDS_GIVEN_SET_OPEN = 61904;
inline constexpr UINT IDS_GIVEN_NOT_FOUND = 61905;
inline constexpr UINT IDS_GIVEN_NOT_SHEET = 61906;
inline constexpr UINT IDS_GIVEN_NO_FIRST_SHEET = 61907;
// The IDS_GIVEN numbers run in two blocks, 61904 to 61907 and 61930 to 61933. A loop from first to
// last would ask for numbers that have no name here.
inline constexpr UINT IDS_GIVEN_NAME_UNUSABLE = 61930;
inline constexpr UINT IDS_GIVEN_TOO_LONG = 61931;
inline constexpr UINT IDS_GIVEN_MORE = 61932;
inline constexpr UINT IDS_GIVEN_NO_ANSWER = 61933;

// Status panes.
inline constexpr UINT ID_PANE_STATUS = 1000;
inline constexpr UINT ID_PANE_BLANK = 139;
inline constexpr UINT ID_PANE_SHOWN = 138;
inline constexpr UINT ID_PANE_PORT = 123;

// Controls of the bars.
inline constexpr UINT IDC_LIBRARY_COMBO = 170;
inline constexpr UINT IDC_TOON_ALLES = 129;
inline constexpr UINT IDC_TOON_NAAST = 130;
inline constexpr UINT IDC_TOON_DIRECT = 131;
inline constexpr UINT IDC_TOON = 128;
// The four select buttons are consecutive, 124 to 127, so a button's index is its id minus
// IDC_SELECT1: 126 gives 2. IDC_TOON follows directly at 128, so a range check must stop at
// IDC_SELECT4.
inline constexpr UINT IDC_SELECT1 = 124;
inline constexpr UINT IDC_SELECT2 = 125;
inline constexpr UINT IDC_SELECT3 = 126;
inline constexpr UINT IDC_SELECT4 = 127;
// Previous and next are two apart, so one cannot be reached from the other by adding 1.
inline constexpr UINT ID_PREV_SHEET = 32948;
inline constexpr UINT ID_NEXT_SHEET = 32950;
// The display bar's own bar id, so that the toolbar command and the display
// bar command each find their own bar.
inline constexpr UINT AFX_IDW_DISPLAYBAR = 0xE803;

// Commands.
inline constexpr UINT ID_TOGGLE_DISPLAYBAR = 32952;
inline constexpr UINT ID_AANTAL_BLADEN = 32802;
inline constexpr UINT ID_BLADEN_VERWISSELEN = 32816;
inline constexpr UINT ID_OPEN_BIBLIOTHEEK = 32815;
inline constexpr UINT ID_ZEND_BLADEN = 32797;
inline constexpr UINT ID_ZEND_SELECTIEF = 32889;
inline constexpr UINT ID_OPSLAAN_IR = 32827;
inline constexpr UINT ID_POORT_INSTELLEN = 32823;
inline constexpr UINT ID_INFORMATIE = 32883;
inline constexpr UINT ID_IR_BIBLIOTHEKEN = 32961;
inline constexpr UINT ID_BLISS_GEBRUIKEN = 32839;
inline constexpr UINT ID_BLISS_INSTELLINGEN = 32888;
inline constexpr UINT ID_BLISS_510 = 510;
inline constexpr UINT ID_GLARVIN_GEBRUIKEN = 32893;
// This command and a few others, such as 249 and 255, have small numbers that lie among the
// resource and control ids. Check those groups as well before giving out a new low number.
inline constexpr UINT ID_WOORDVV_GEBRUIKEN = 233;
inline constexpr UINT ID_WOORDVV_BEWERKEN = 234;
inline constexpr UINT ID_START_TRAMLO = 236;
inline constexpr UINT ID_START_PARVEX = 255;
inline constexpr UINT ID_STATUS_BLADEN = 250;
inline constexpr UINT ID_SWITCH_VERSION = 32962;
inline constexpr UINT ID_RAPPORT_BLADEN = 32970;
inline constexpr UINT ID_NIEUWE_VERSIE = 32971;

// Editing of the sheet view and the cell commands of the sheet.
inline constexpr UINT ID_EDIT_CLEAR = 57632;
inline constexpr UINT ID_EDIT_CLEAR_ALL = 57633;
inline constexpr UINT ID_ALLE_GEGEVENS = 249;
inline constexpr UINT ID_TEKENING_BEWERKEN = 32822;
inline constexpr UINT ID_SOORT_VAK = 32805;
inline constexpr UINT ID_SAVE_AS_LIBRARY = 32814;
inline constexpr UINT ID_MENU_INSERT_BLISS = 32820;
// The same value as ID_INVOEGEN_GLARVIN, so both names mean one command and cannot both be case
// labels in one switch. The toolbar's ID_INSERT_GLARVIN, 32894, is a different command.
inline constexpr UINT ID_MENU_INSERT_GLARVIN = 32896;
inline constexpr UINT ID_MENU_INSERT_PICTURE = 32954;
inline constexpr UINT ID_MENU_INSERT_TEXT = 32920;
inline constexpr UINT ID_KLEUR_VAK = 32919;
inline constexpr UINT ID_KLEUR_BLISSVAK = 32942;
inline constexpr UINT ID_RESET_KLEUR_VAK = 32938;
inline constexpr UINT ID_VAKINFO = 32880;
inline constexpr UINT ID_TEKST_BIJ_SYMBOOL = 32904;
inline constexpr UINT ID_TEKST_INSTELLINGEN = 32917;
inline constexpr UINT ID_GLARVIN_KLEUR = 32910;
// Equal to ID_GLARVIN_INFORMATIE; a handler for one name also receives the other.
inline constexpr UINT ID_GLARVIN_INFO = 32898;
inline constexpr UINT ID_BLISS_INFO = 32911;
inline constexpr UINT ID_MAP_BIBLIOTHEEK = 32810;
inline constexpr UINT ID_STANDAARD_LETTERTYPE = 32804;
inline constexpr UINT ID_BLAD_EIGENSCHAPPEN = 32921;
inline constexpr UINT IDR_CONTEXTMENU = 20;

// Drawing tools and inserts of the main toolbar.
inline constexpr UINT ID_TOOL_SELECT = 32770;
inline constexpr UINT ID_TOOL_LINE = 32771;
inline constexpr UINT ID_TOOL_RECT = 32772;
inline constexpr UINT ID_TOOL_ROUNDRECT = 32773;
inline constexpr UINT ID_TOOL_ELLIPSE = 32774;
// Freehand stands apart from the other tools, which run from 32770 to 32774. A range check up to
// ID_TOOL_ELLIPSE misses it, and one stretched to 32782 also takes in seven numbers that are no
// tool here.
inline constexpr UINT ID_TOOL_FREEHAND = 32782;
inline constexpr UINT ID_INSERT_TEXT = 32803;
inline constexpr UINT ID_INSERT_PICTURE = 32953;
inline constexpr UINT ID_INSERT_BLISS = 32821;
inline constexpr UINT ID_INSERT_GLARVIN = 32894;
inline constexpr UINT ID_INVOEGEN_GLARVIN = 32896;
inline constexpr UINT ID_GLARVIN_INFORMATIE = 32898;

// Timers.
inline constexpr UINT kStartupTimer = 1;
inline constexpr UINT kStartupTimerMs = 3000;
// Timer ids must differ within one window, since setting a timer with an id already in use
// replaces the running one.
inline constexpr UINT kSplashTimer = 2;
// In milliseconds, so 5 seconds; started together, the startup timer at 3000 fires 2 seconds
// earlier.
inline constexpr UINT kSplashTimerMs = 5000;

}  // namespace editor_ids
