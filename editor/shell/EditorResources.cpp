/*
 * Builds the editor's user interface data in code and hands it to the application-wide resource
 * set. Small builder functions return one popup menu each by value, and RegisterEditorResources
 * combines them into menu bars, so a popup such as the view menu is written once and shared by
 * several bars. The string, menu bar and accelerators of a frame or document kind are registered
 * under the same id, which ties them together. Command ids are the link between a menu item, a
 * toolbar button, a shortcut and a prompt text, so a changed id has to be changed in those places
 * together.
 */
#include "editor/shell/EditorResources.h"

#include "editor/document/DocumentStrings.h"
#include "editor/shell/DrawingResources.h"
#include "editor/shell/EditorArt.h"
#include "editor/shell/EditorIds.h"
#include "editor/views/SmallDialogTemplates.h"
#include "editor/views/ViewStrings.h"
#include "platform/base/StringTable.h"
#include "platform/ui/Resources.h"

using namespace vesk;
using namespace editor_ids;

namespace {

// The texts for the document kinds hold fields split by line breaks, in the fixed order that an
// MFC document template reads; a field may be empty, but its line break has to stay or the later
// fields shift. In the button entries the part before the break is the prompt and the part after
// it the tooltip. %1 marks where a value is filled in, so keep it when rewording. Leading and
// trailing blanks belong to the text: " is vrij" starts with one so that it can directly follow
// another text.
const StringTableEntry kStrings[] = {
    {IDR_MAINFRAME, "Vesk Color"},
    {IDR_SHEETTYPE, "\nnieuwx.zav\nnieuwy.zav Document\n*zv? Files (*.zv1)\n.zv1\nnieuwb.Document\nVesk Color Document"},
    {IDR_DRAWINGTYPE, "\nnieuwx.zav\nnieuwy.zav Document\n*zvl Files (*.zvl)\n.zvl\nnieuwb.Document\nnieuwc.zav Document"},
    {IDR_LIBRARYTYPE, "Bibliotheek blad"},
    {IDS_IR_NOT_INSTALLED, "IR bibliotheek niet goed geïnstalleerd!"},
    {IDS_SCREEN_8_BITS,
     "De monitor staat ingesteld op een kleurdiepte van 8 bits, 256 kleuren.\nDit heeft tot gevolg dat de kleuren niet "
     "optimaal worden weergegeven.\n\nVoor optimale kleur weergave is een kleurdiepte van 24 bits nodig.\nDit kan bij "
     "eigenschappen voor het beeldscherm worden aangepast."},
    {IDS_BUFFER_FAILED, "Fout bij het reserven geheugen voor het tekenen!"},
    {IDS_OLE_INIT_FAILED, "OLE 2.0 initialisatie mislukt."},
    {IDS_PLACE_FREE, " is vrij"},
    {IDS_PLACE_USED, " is in gebruik"},
    {IDS_PROFILE_NAME, "Vesk Windows Grafische Interface"},
    {IDS_LIBRARY_TITLE, "= Bibliotheek ="},
    {IDS_CLOSE_PROGRAM, "Het programma wordt nu afgesloten alle bladen worden nu automatisch opgeslagen."},
    {IDS_TOON_ALLES, "Toon alles"},
    {IDS_TOON, " Toon "},
    {IDS_TOON_DIRECT, "Toon direct"},
    {IDS_TOON_NAAST, "Toon naast elkaar"},
    {IDS_VERSIE_BLADEN, "De versie van de bladen is nu voor\n\n%1"},
    {IDS_VERSIE_6, "V4.10 - V5.27"},
    {IDS_VERSIE_7, "V5.30 -"},
    {IDS_WOORDVV_NIET, "Woordvervoeging niet geïnstalleerd!"},
    {IDS_WOORDVV_INLEZEN, "De Woordvervoeging lijst wordt ingelezen"},
    {IDS_WOORDVV_DIALOOG, "Woordvervoeg dialoog wordt geopend"},
    {IDS_BUSY_TRANSFER, "Er worden nog bladen verzonden.\n\nHet verzenden afbreken en het programma afsluiten?"},
    {IDS_SAVE_NEW_SET,
     "De bladen heten nog \"nieuw\" en zijn nog niet onder een eigen naam opgeslagen.\n\nNu onder een eigen naam "
     "opslaan?\n(Nee: afsluiten zonder op te slaan.)"},
    {IDS_TOOL_MISSING, "%1 is niet gevonden of kon niet worden gestart.\n\nHet programma hoort in dezelfde map als Vesk Color te staan."},
    {IDS_GIVEN_SET_OPEN,
     "Het bestand %1 is niet geopend.\n\nEr zijn al bladen geopend. Sluit eerst de geopende bladen en open het bestand daarna "
     "opnieuw."},
    {IDS_GIVEN_NOT_FOUND, "Het bestand %1 is niet gevonden."},
    {IDS_GIVEN_NOT_SHEET, "Het bestand %1 is geen blad en geen bibliotheek blad van Vesk Color en kan niet worden geopend."},
    {IDS_GIVEN_NO_FIRST_SHEET, "De bladen van %1 zijn niet geopend: blad 1 van deze bladen is niet gevonden."},
    {IDS_GIVEN_NAME_UNUSABLE,
     "Het bestand %1 is niet geopend: de naam van het bestand of van een map bevat tekens die Vesk Color niet kan "
     "gebruiken.\n\nGeef het bestand en zijn map een naam zonder deze tekens."},
    {IDS_GIVEN_TOO_LONG, "Het bestand %1 is niet geopend: de naam van het bestand is te lang."},
    {IDS_GIVEN_MORE, "Nog %1 bestanden zijn niet geopend."},
    {IDS_GIVEN_NO_ANSWER,
     "Het bestand %1 is niet geopend.\n\nVesk Color is al gestart, maar reageert niet. Wacht tot Vesk Color weer "
     "reageert en open het bestand daarna opnieuw."},
    {ID_PANE_STATUS, "Wacht bezig met opstarten programma.........................................."},
    {ID_PANE_BLANK, "            "},
    {ID_PANE_SHOWN, "0  "},
    {ID_PANE_PORT, "Geen  "},
    // Prompts and tooltips of the buttons.
    {ID_FILE_NEW, "Een nieuw blad maken\nNieuw blad"},
    {ID_FILE_OPEN, "Bladen openen\nOpenen"},
    {ID_FILE_SAVE, "Bladen opslaan\nOpslaan"},
    {ID_FILE_PRINT, "Bladen afdrukken\nAfdrukken"},
    {ID_FILE_PRINT_PREVIEW, "Het blad tonen zoals het wordt afgedrukt\nAfdrukvoorbeeld"},
    {ID_EDIT_CUT, "Knippen\nKnippen"},
    {ID_EDIT_COPY, "Kopiëren\nKopiëren"},
    {ID_EDIT_PASTE, "Plakken\nPlakken"},
    {ID_EDIT_CLEAR, "De inhoud van het vak verwijderen\nWissen"},
    {ID_EDIT_CLEAR_ALL, "De inhoud van het vak verwijderen\nAlles wissen"},
    {ID_SOORT_VAK, "De functie van het vak kiezen\nSoort vak"},
    {ID_SAVE_AS_LIBRARY, "Het blad als bibliotheek blad opslaan\nOpslaan als bibliotheek blad"},
    {ID_FILE_CLOSE, "Alle bladen sluiten\nSluiten"},
    {ID_FILE_SAVE_AS, "De bladen onder een nieuwe naam opslaan\nOpslaan als"},
    {ID_TOOL_SELECT, "Selecteren\nSelecteren"},
    {ID_TOOL_LINE, "Lijn tekenen\nLijn"},
    {ID_TOOL_RECT, "Rechthoek tekenen\nRechthoek"},
    {ID_TOOL_ROUNDRECT, "Afgeronde rechthoek tekenen\nAfgeronde rechthoek"},
    {ID_TOOL_ELLIPSE, "Ellips tekenen\nEllips"},
    {ID_TOOL_FREEHAND, "Vrij tekenen\nVrij tekenen"},
    {ID_INSERT_TEXT, "Tekst invoegen\nTekst"},
    {ID_INSERT_PICTURE, "Figuur invoegen\nFiguur"},
    {ID_INSERT_BLISS, "Bliss symbool invoegen\nBliss symbool"},
    {ID_MENU_INSERT_BLISS, "Een Bliss symbool in het vak zetten\nBliss symbool"},
    {ID_KLEUR_BLISSVAK, "De Bliss kleur van het vak kiezen\nKleur Blissvak"},
    {ID_BLISS_INFO, "Algemene Bliss informatie\nBliss informatie"},
    {ID_BLISS_GEBRUIKEN, "Bliss gebruik aan- of uitzetten\nBliss gebruiken"},
    {ID_BLISS_INSTELLINGEN, "Eigenschappen van Bliss instellen\nBliss instellingen"},
    {ID_INSERT_GLARVIN, "Glarvin symbool invoegen\nGlarvin symbool"},
    {ID_INVOEGEN_GLARVIN, "Een Glarvin symbool in het vak zetten\nGlarvin symbool"},
    {ID_GLARVIN_GEBRUIKEN, "Glarvin gebruik aan- of uitzetten\nGlarvin gebruiken"},
    {ID_GLARVIN_INFORMATIE, "Algemene Glarvin informatie\nGlarvin informatie"},
    {ID_PREV_SHEET, "Vorig blad\nVorig blad"},
    {ID_RAPPORT_BLADEN, "Een rapport van alle bladen tonen, opslaan of afdrukken\nRapport bladen"},
    {ID_NIEUWE_VERSIE, "Nagaan of er een nieuwe versie van het programma is\nNieuwe versie"},
    {ID_NEXT_SHEET, "Volgend blad\nVolgend blad"},
};

// Serves all four menu bars. With sheetCommands false the popup holds new, open, open library
// sheet, the recent file and exit; with true it also gets the commands for closing, saving,
// counting, swapping and printing sheets. The list is filled step by step because the extra items
// stand both before and after the library command, which the two variants share.
MenuItem FileMenu(bool sheetCommands)
{
    // The part after the tab is only shown beside the label. The key itself works through the
    // accelerator tables in RegisterEditorResources, so a new shortcut has to be entered in both
    // places.
    std::vector<MenuItem> items = {MenuItem::Command(ID_FILE_NEW, "&Nieuw\tCtrl+N"), MenuItem::Command(ID_FILE_OPEN, "&Openen...\tCtrl+O")};
    if (sheetCommands) {
        // The letter after & is the access key, and within this popup no letter is used twice: S
        // belongs to Sluiten, so Opslaan takes P and Opslaan als takes L. Look through both
        // variants before giving a new item a letter.
        items.push_back(MenuItem::Command(ID_FILE_CLOSE, "&Sluiten"));
        items.push_back(MenuItem::Command(ID_FILE_SAVE, "O&pslaan\tCtrl+S"));
        items.push_back(MenuItem::Command(ID_FILE_SAVE_AS, "Ops&laan als..."));
        // This separator belongs to the sheet commands and is added under the same condition;
        // outside it, the short variant would show a line between Openen and the library command
        // with nothing to divide.
        items.push_back(MenuItem::Separator());
        items.push_back(MenuItem::Command(ID_AANTAL_BLADEN, "&Aantal bladen instellen..."));
        items.push_back(MenuItem::Command(ID_BLADEN_VERWISSELEN, "Bladen ve&rwisselen..."));
    }
    items.push_back(MenuItem::Command(ID_OPEN_BIBLIOTHEEK, "Openen &van bibliotheek blad..."));
    if (sheetCommands) {
        items.push_back(MenuItem::Command(ID_SAVE_AS_LIBRARY, "Opslaan als &bibliotheek blad..."));
        items.push_back(MenuItem::Separator());
        items.push_back(MenuItem::Command(ID_FILE_PRINT, "Af&drukken..."));
        items.push_back(MenuItem::Command(ID_FILE_PRINT_PREVIEW, "Afdru&kvoorbeeld"));
    }
    items.push_back(MenuItem::Separator());
    // Placeholder with the first recent-file id. In MFC the recent file list puts its names at the
    // position of this item, so it has to keep this id and its place between the two separators.
    items.push_back(MenuItem::Command(ID_FILE_MRU_FILE1, "Recent bestand"));
    items.push_back(MenuItem::Separator());
    items.push_back(MenuItem::Command(ID_APP_EXIT, "A&fsluiten"));
    // The vector is not used after this point, so its items are moved into the popup instead of
    // copied.
    return MenuItem::Popup("&Bestand", std::move(items));
}

// The clipboard commands use the same ids as the main toolbar and the cell context menu, so one
// command handler covers the three places. Ctrl+X, Ctrl+C and Ctrl+V are bound in the common
// accelerator table, while Del is added for the sheet kind separately. ID_EDIT_CLEAR and
// ID_EDIT_CLEAR_ALL are two distinct commands.
MenuItem EditMenu()
{
    return MenuItem::Popup("Be&werken", {
        MenuItem::Command(ID_EDIT_CUT, "K&nippen\tCtrl+X"),
        MenuItem::Command(ID_EDIT_COPY, "&Kopiëren\tCtrl+C"),
        MenuItem::Command(ID_EDIT_PASTE, "&Plakken\tCtrl+V"),
        MenuItem::Command(ID_EDIT_CLEAR, "&Verwijder de selectie\tDel"),
        MenuItem::Command(ID_EDIT_CLEAR_ALL, "Alles &wissen"),
        MenuItem::Separator(),
        MenuItem::Command(ID_ALLE_GEGEVENS, "Alle &Gegevens"),
        MenuItem::Separator(),
        MenuItem::Command(ID_TEKENING_BEWERKEN, "&Tekening bewerken"),
    });
}

// The insert commands carry ID_MENU_INSERT_ ids, while the toolbar buttons for the same subjects
// carry ID_INSERT_ ids. They are separate commands: handling or disabling one does not by itself
// affect the other.
MenuItem CellMenu()
{
    return MenuItem::Popup("Va&k", {
        MenuItem::Command(ID_SOORT_VAK, "&Soort vak..."),
        MenuItem::Separator(),
        MenuItem::Command(ID_MENU_INSERT_TEXT, "Invoegen &tekst..."),
        MenuItem::Command(ID_MENU_INSERT_PICTURE, "Invoegen &Afbeelding vanuit bestand..."),
        MenuItem::Command(ID_MENU_INSERT_BLISS, "Invoegen &Bliss symbool..."),
        MenuItem::Command(ID_MENU_INSERT_GLARVIN, "Invoegen &Glarvin symbool..."),
        MenuItem::Separator(),
        MenuItem::Command(ID_KLEUR_VAK, "&Kleur vak..."),
        MenuItem::Command(ID_KLEUR_BLISSVAK, "Kleur B&lissvak..."),
        MenuItem::Command(ID_RESET_KLEUR_VAK, "&Reset kleur vak"),
    });
}

// Goes into the sheet menu bar only; it is not among the popups handed to DrawingMenus and
// LibraryMenus, so an item added here does not reach those bars.
MenuItem LayoutMenu()
{
    return MenuItem::Popup("Indelin&g", {
        MenuItem::Command(ID_BLAD_EIGENSCHAPPEN, "&Eigenschappen van het blad instellen..."),
        MenuItem::Separator(),
        MenuItem::Command(ID_TEKST_INSTELLINGEN, "&Tekst instellingen..."),
        MenuItem::Command(ID_TEKST_BIJ_SYMBOOL, "Tekst &bij symbool"),
        MenuItem::Command(ID_STANDAARD_LETTERTYPE, "&Standaard lettertype veranderen..."),
        MenuItem::Command(ID_VAKINFO, "&Vakinformatie laten zien of verwijderen"),
        MenuItem::Command(ID_GLARVIN_KLEUR, "Glarvin &kleur"),
        MenuItem::Separator(),
        MenuItem::Command(ID_MAP_BIBLIOTHEEK, "&Map bibliotheek bestanden..."),
        MenuItem::Separator(),
        MenuItem::Command(ID_STATUS_BLADEN, "Status b&laden..."),
    });
}

// The context menu of a selected cell.
MenuItem CellContextMenu()
{
    // The labels leave out the shortcut texts, though the ids are those of the menu bar. Access
    // keys are chosen for this list alone: Kleur vak answers to V here and to K in the Vak popup
    // of the bar, because K is taken by Kopiëren here.
    return MenuItem::Popup("Vak", {
        MenuItem::Command(ID_SOORT_VAK, "&Soort vak..."),
        MenuItem::Command(ID_KLEUR_VAK, "Kleur &vak..."),
        MenuItem::Command(ID_KLEUR_BLISSVAK, "Kleur B&lissvak..."),
        MenuItem::Command(ID_RESET_KLEUR_VAK, "&Reset kleur vak"),
        MenuItem::Separator(),
        MenuItem::Command(ID_MENU_INSERT_BLISS, "Invoegen &Bliss symbool..."),
        MenuItem::Command(ID_MENU_INSERT_GLARVIN, "Invoegen &Glarvin symbool..."),
        MenuItem::Command(ID_MENU_INSERT_PICTURE, "Invoegen &Afbeelding vanuit bestand..."),
        MenuItem::Command(ID_MENU_INSERT_TEXT, "Invoegen &tekst..."),
        MenuItem::Separator(),
        MenuItem::Command(ID_EDIT_CUT, "K&nippen"),
        MenuItem::Command(ID_EDIT_COPY, "&Kopiëren"),
        MenuItem::Command(ID_EDIT_PASTE, "&Plakken"),
        MenuItem::Command(ID_EDIT_CLEAR, "&Wissen"),
        MenuItem::Separator(),
        MenuItem::Command(ID_TEKENING_BEWERKEN, "Tekening b&ewerken"),
    });
}

MenuItem CommunicationMenu()
{
    return MenuItem::Popup("&Communicatie", {
        MenuItem::Command(ID_ZEND_BLADEN, "&Zend blad(en) "),
        MenuItem::Command(ID_ZEND_SELECTIEF, "Z&end blad(en) selectief..."),
        MenuItem::Command(ID_OPSLAAN_IR, "Opslaan &IR omgevingsbediening"),
        MenuItem::Separator(),
        MenuItem::Command(ID_POORT_INSTELLEN, "Communicatie &poort instellen..."),
        MenuItem::Command(ID_INFORMATIE, "&Informatie"),
        MenuItem::Command(ID_IR_BIBLIOTHEKEN, "&Geïnstalleerde IR bibiotheken"),
        MenuItem::Separator(),
        MenuItem::Command(ID_START_TRAMLO, "&Tramlo..."),
        MenuItem::Command(ID_START_PARVEX, "P&arvex..."),
    });
}

// A popup may contain other popups; access keys are then counted per level, which is why G can be
// used inside both the Bliss and the Glarvin list. The Bliss insert item repeats the id from the
// Vak popup, but the Glarvin one uses ID_INVOEGEN_GLARVIN instead of ID_MENU_INSERT_GLARVIN and so
// needs its own handling.
MenuItem DiversMenu()
{
    return MenuItem::Popup("&Divers", {
        MenuItem::Popup("&Bliss", {
            MenuItem::Command(ID_BLISS_GEBRUIKEN, "Bliss &gebruiken"),
            MenuItem::Command(ID_BLISS_INSTELLINGEN, "Bliss &instellingen..."),
            MenuItem::Command(ID_MENU_INSERT_BLISS, "Invoegen Bliss symbool..."),
            MenuItem::Command(ID_KLEUR_BLISSVAK, "Kleur Blissvak..."),
            MenuItem::Command(ID_BLISS_INFO, "&Bliss informatie"),
        }),
        MenuItem::Popup("&Glarvin", {
            MenuItem::Command(ID_GLARVIN_GEBRUIKEN, "Glarvin &gebruiken"),
            MenuItem::Command(ID_INVOEGEN_GLARVIN, "Invoegen Glarvin symbool..."),
            MenuItem::Command(ID_GLARVIN_INFORMATIE, "Glarvin &informatie"),
        }),
        MenuItem::Popup("&Woordvervoeging", {
            MenuItem::Command(ID_WOORDVV_GEBRUIKEN, "Woordvervoeging &gebruiken"),
            MenuItem::Command(ID_WOORDVV_BEWERKEN, "Woordvervoeging &bewerken"),
        }),
        MenuItem::Separator(),
        MenuItem::Command(ID_RAPPORT_BLADEN, "&Rapport bladen..."),
    });
}

// Shared by the main frame and the three document kinds, so the bars can be switched on and off
// with or without an open document.
MenuItem ViewMenu()
{
    return MenuItem::Popup("Be&eld", {
        MenuItem::Command(ID_VIEW_TOOLBAR, "&Werkbalk"),
        MenuItem::Command(ID_TOGGLE_DISPLAYBAR, "&Toonbalk"),
        MenuItem::Command(ID_VIEW_STATUS_BAR, "&Statusbalk"),
    });
}

// Handed to the three document kinds but not to the main frame's own bar.
MenuItem WindowMenu()
{
    return MenuItem::Popup("&Venster", {MenuItem::Command(ID_WINDOW_TILE_VERT, "&Naast elkaar")});
}

MenuItem HelpMenu()
{
    return MenuItem::Popup("&Help", {MenuItem::Command(ID_NIEUWE_VERSIE, "Controleren op &nieuwe versie..."),
                                     MenuItem::Command(ID_APP_ABOUT, "&Info")});
}

// The position in this list is the slot number, counted from 0: ID_FILE_NEW is slot 0,
// ID_TOOL_SELECT slot 9 and the last separator slot 23. The combo box is tied to its slot, so a
// button inserted earlier in the list moves it, and the code that places the box has to follow.
// The same list also drives the drawing of the button strip.
const std::vector<UINT> kMainToolbarButtons = {
    ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_SAVE, ID_FILE_PRINT, ID_SEPARATOR, ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_PASTE,
    ID_SEPARATOR, ID_TOOL_SELECT, ID_TOOL_LINE, ID_TOOL_RECT, ID_TOOL_ROUNDRECT, ID_TOOL_ELLIPSE, ID_TOOL_FREEHAND,
    ID_SEPARATOR, ID_INSERT_TEXT, ID_INSERT_PICTURE, ID_INSERT_BLISS, ID_INSERT_GLARVIN, ID_SEPARATOR, ID_SEPARATOR,
    ID_SEPARATOR,
    ID_SEPARATOR,  // slot 23: the library combo box
};

// Twenty slots; the controls sit in the separators 0, 4, 8, 10, 12, 14, 16 and 18.
const std::vector<UINT> kDisplayBarButtons = {
    ID_SEPARATOR, ID_SEPARATOR, ID_PREV_SHEET, ID_SEPARATOR, ID_SEPARATOR, ID_SEPARATOR, ID_NEXT_SHEET,
    ID_SEPARATOR, ID_SEPARATOR, ID_SEPARATOR, ID_SEPARATOR, ID_SEPARATOR, ID_SEPARATOR, ID_SEPARATOR,
    ID_SEPARATOR, ID_SEPARATOR, ID_SEPARATOR, ID_SEPARATOR, ID_SEPARATOR, ID_SEPARATOR,
};

// Returns only the description of the dialog; the controls come into being when a dialog is made
// from it. A control is given as id, kind, text, left, top, width and height.
DialogTemplate AboutBox()
{
    DialogTemplate t;
    t.caption = "Vesk Color info";
    t.cx = 291;
    t.cy = 246;
    // The rows are laid out by hand against the 291 by 246 size. The text blocks start at 5 and
    // are 280 wide, so they end at 285; the first runs from 35 to 70 and the next starts at 75. A
    // longer text needs a taller block and a shift of the rows below it. The group box from 85 to
    // 215 surrounds the OK button, which runs from 100 to 202.
    t.controls = {
        {499, ControlKind::Frame, "", 5, 4, 20, 20},
        {500, ControlKind::Static, "Vesk Color, bladen voor de spraakcomputer.\nVersie 6.00", 42, 4, 243, 21},
        {501, ControlKind::Static,
         "Dit programma en de meegeleverde symboolbibliotheken zijn eigendom van Hollarin. De symbolen zijn "
         "opgenomen met toestemming van hun makers.",
         5, 35, 280, 35},
        {502, ControlKind::Static, "Hollarin\nVragen en opmerkingen via uw leverancier.", 5, 75, 280, 30},
        {503, ControlKind::Static, "Niets uit dit programma mag zonder schriftelijke toestemming van Hollarin worden "
                                   "gekopieerd of verspreid.",
         5, 120, 280, 30},
        {504, ControlKind::Static, "Op de levering van dit programma zijn de leveringsvoorwaarden van Hollarin van "
                                   "toepassing.",
         5, 155, 280, 30},
        {505, ControlKind::Frame, "", 10, 195, 64, 44},
        {-1, ControlKind::GroupBox, "", 85, 200, 130, 34},
        {IDOK, ControlKind::DefPushButton, "Ik heb alles gelezen", 100, 210, 102, 14},
        {IDCANCEL, ControlKind::PushButton, "Systeem info", 230, 210, 51, 14},
    };
    return t;
}

}  // namespace

// Call this once the program's static objects exist, not from the constructor of another static
// object: the two toolbar lists are vectors that are themselves filled during static
// initialization. It has to run before a frame or dialog looks up its resources.
void RegisterEditorResources()
{
    RegisterDocumentStrings();
    RegisterViewStrings();
    RegisterStringTable(kStrings);
    // Taken by reference, because the entries have to land in the application's own set and not in
    // a copy.
    ResourceSet& r = AppResources();
    // The bar of the main frame gets the short file menu, without commands that need a sheet.
    r.AddMenu(IDR_MAINFRAME, {{FileMenu(false), ViewMenu(), HelpMenu()}});
    // The order of the popups is their order from left to right. Their access keys B, W, K, G, C,
    // D, E, V and H are all different, so Alt with a letter opens one popup directly; a new popup
    // needs a free letter.
    r.AddMenu(IDR_SHEETTYPE, {{FileMenu(true), EditMenu(), CellMenu(), LayoutMenu(), CommunicationMenu(), DiversMenu(),
                               ViewMenu(), WindowMenu(), HelpMenu()}});
    // The context menu is registered in the same form as a menu bar, with one popup in it, so
    // whoever shows it has to take that first popup.
    r.AddMenu(IDR_CONTEXTMENU, {{CellContextMenu()}});
    // DrawingMenus and LibraryMenus receive the shared popups ready-made and return the complete
    // bar. The drawing gets the long file menu, the library sheet the short one.
    r.AddMenu(IDR_DRAWINGTYPE, {DrawingMenus(FileMenu(true), DiversMenu(), ViewMenu(), WindowMenu(), HelpMenu())});
    r.AddMenu(IDR_LIBRARYTYPE, {LibraryMenus(FileMenu(false), ViewMenu(), WindowMenu(), HelpMenu())});
    // With FVIRTKEY the letter is a virtual key code, equal to the capital letter, so Caps Lock
    // makes no difference. FCONTROL requires Ctrl to be held down.
    const AcceleratorTable common = {
        {FVIRTKEY | FCONTROL, 'N', ID_FILE_NEW},
        {FVIRTKEY | FCONTROL, 'O', ID_FILE_OPEN},
        {FVIRTKEY | FCONTROL, 'C', ID_EDIT_COPY},
        {FVIRTKEY | FCONTROL, 'X', ID_EDIT_CUT},
        {FVIRTKEY | FCONTROL, 'V', ID_EDIT_PASTE},
    };
    r.AddAccelerators(IDR_MAINFRAME, common);
    // A copy, so the keys added below stay limited to the sheet kind; the main frame and library
    // sheets keep just the five common ones.
    AcceleratorTable sheet = common;
    sheet.push_back({FVIRTKEY | FCONTROL, 'S', ID_FILE_SAVE});
    // No FCONTROL here: the plain Delete key clears the cell. It is left out of the common table
    // so that it does not fire this command where another kind of document is active.
    sheet.push_back({FVIRTKEY, VK_DELETE, ID_EDIT_CLEAR});
    // Ctrl+P switches the sheet file version that saving writes.
    sheet.push_back({FVIRTKEY | FCONTROL, 'P', ID_SWITCH_VERSION});
    r.AddAccelerators(IDR_SHEETTYPE, sheet);
    AcceleratorTable drawing = common;
    AddDrawingAccelerators(drawing);
    r.AddAccelerators(IDR_DRAWINGTYPE, drawing);
    r.AddAccelerators(IDR_LIBRARYTYPE, common);

    ToolBarResource main;
    main.buttons = kMainToolbarButtons;
    // The strip is drawn when the function is called, not during registration. It uses the same
    // list as the buttons above, which keeps the pictures in step with the slots. The lambda needs
    // no capture because the list has static lifetime.
    main.drawBitmap = [] { return editor_art::ToolbarStrip(kMainToolbarButtons); };
    r.AddToolBar(IDR_MAINTOOLBAR, main);
    ToolBarResource display;
    // This list holds just two real buttons, in slots 2 and 6; the other slots are separators,
    // eight of which make room for controls.
    display.buttons = kDisplayBarButtons;
    display.drawBitmap = [] { return editor_art::ToolbarStrip(kDisplayBarButtons); };
    r.AddToolBar(IDR_DISPLAYBAR, display);

    r.AddDialog(IDD_ABOUTBOX, AboutBox());
    RegisterSmallDialogTemplates();
}
