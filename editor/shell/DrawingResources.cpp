/*
 * Builds the menu bars of the drawing and library windows around menus the caller supplies, and
 * adds the drawing window's shortcut keys. The shared menus come in by value and are moved into
 * the result, so each window gets its own set and LibraryMenus can extend its File menu without
 * touching the caller's. Menu entries and keys use the same command numbers from the drawing view,
 * so a key and its entry lead to one command.
 */
#include "editor/shell/DrawingResources.h"

#include <algorithm>

#include "editor/shell/EditorIds.h"
#include "editor/views/CVeskVtek.h"

using namespace vesk;
using V = CVeskVtek;

std::vector<MenuItem> DrawingMenus(MenuItem file, MenuItem options, MenuItem view, MenuItem window, MenuItem help)
{
    // The part after the tab is merely text shown beside the entry. A key works through an
    // accelerator entry, and those for cut, copy and paste are not among the ones
    // AddDrawingAccelerators adds.
    MenuItem edit = MenuItem::Popup("Be&werken", {
        MenuItem::Command(V::kCmdCut, "K&nippen\tCtrl+X"),
        MenuItem::Command(V::kCmdCopy, "&Kopiëren\tCtrl+C"),
        MenuItem::Command(V::kCmdPaste, "&Plakken\tCtrl+V"),
        MenuItem::Command(V::kCmdDelete, "&Verwijderen\tDel"),
        MenuItem::Separator(),
        MenuItem::Command(V::kCmdSelectAll, "&Alles selecteren\tCtrl+A"),
        MenuItem::Separator(),
        MenuItem::Command(V::kCmdAllData, "Alle &Gegevens"),
    });
    MenuItem draw = MenuItem::Popup("&Tekenen", {
        MenuItem::Command(V::kCmdSelect, "&Selecteer"),
        MenuItem::Command(V::kCmdLine, "&Lijn"),
        MenuItem::Command(V::kCmdRect, "&Vierkant"),
        MenuItem::Command(V::kCmdRoundRect, "&Afgerond vierkant"),
        MenuItem::Command(V::kCmdEllipse, "&Ellips (cirkel)"),
        MenuItem::Command(V::kCmdPoly, "&Polygoon"),
        MenuItem::Separator(),
        MenuItem::Command(V::kCmdHelpLines, "&Hulp lijnen"),
        MenuItem::Separator(),
        MenuItem::Command(V::kCmdLineColour, "&Lijn kleur..."),
        MenuItem::Command(V::kCmdFillColour, "&Opvul kleur..."),
        MenuItem::Separator(),
        MenuItem::Command(V::kCmdToFront, "Verplaats naar de &voorgrond\tCtrl++"),
        MenuItem::Command(V::kCmdToBack, "Verplaats naar de &achtergrond\tCtrl+-"),
        MenuItem::Command(V::kCmdForward, "Verplaats naar vo&ren\tCtrl+*"),
        MenuItem::Command(V::kCmdBackward, "Verplaats naar ac&hteren\tCtrl+/"),
        MenuItem::Command(V::kCmdFreeMove, "Verplaats buiten &kader"),
        MenuItem::Separator(),
        MenuItem::Command(V::kCmdProperties, "&Eigenschappen..."),
    });
    MenuItem insert = MenuItem::Popup("&Invoegen", {
        MenuItem::Command(V::kCmdInsertText, "&Tekst..."),
        MenuItem::Command(V::kCmdInsertBliss, "&Bliss symbool..."),
        MenuItem::Command(V::kCmdInsertGlarvin, "&Glarvin symbool..."),
        MenuItem::Command(V::kCmdInsertPicture, "&Afbeelding uit een bestand..."),
    });
    MenuItem cell = MenuItem::Popup("Va&k", {
        MenuItem::Command(V::kCmdSoortVak, "Soort vak..."),
        MenuItem::Command(V::kCmdKleurVak, "&Kleur vak..."),
        MenuItem::Command(V::kCmdKleurBlissVak, "Kleur Blissvak..."),
        MenuItem::Command(V::kCmdResetKleurVak, "&Reset kleur vak"),
        MenuItem::Separator(),
        MenuItem::Command(V::kCmdCellInfo, "&Vakinformatie"),
        MenuItem::Command(V::kCmdTextWithSymbol, "&Tekst bij symbool"),
    });
    // The order of this list is the order of the bar: the four menus built here stand between File
    // and Options.
    return {std::move(file), std::move(edit), std::move(draw), std::move(insert), std::move(cell), std::move(options),
            std::move(view), std::move(window), std::move(help)};
}

void AddDrawingAccelerators(AcceleratorTable& table)
{
    table.push_back({FVIRTKEY, VK_DELETE, V::kCmdDelete});
    table.push_back({FVIRTKEY | FCONTROL, 'A', V::kCmdSelectAll});
    // VK_ADD and the three below are the keys of the numeric keypad; the plus and minus of the
    // main keyboard have other key codes.
    table.push_back({FVIRTKEY | FCONTROL, VK_ADD, V::kCmdToFront});
    table.push_back({FVIRTKEY | FCONTROL, VK_SUBTRACT, V::kCmdToBack});
    table.push_back({FVIRTKEY | FCONTROL, VK_MULTIPLY, V::kCmdForward});
    table.push_back({FVIRTKEY | FCONTROL, VK_DIVIDE, V::kCmdBackward});
}

std::vector<MenuItem> LibraryMenus(MenuItem file, MenuItem view, MenuItem window, MenuItem help)
{
    // The library sheet is printed from its own window, after the open commands.
    const auto at = std::min<std::size_t>(3, file.items.size());
    // The position is limited to the menu's length, so a short menu gets the entries at its end.
    // With five items, the separator and the print command take places 3 and 4 and the old item 3
    // moves to 5; with two items they follow at 2 and 3.
    file.items.insert(file.items.begin() + static_cast<std::ptrdiff_t>(at),
                      {MenuItem::Separator(), MenuItem::Command(57607, "Af&drukken...")});
    MenuItem edit = MenuItem::Popup("Be&werken", {
        MenuItem::Command(57634, "&Kopiëren\tCtrl+C"),
        MenuItem::Separator(),
        MenuItem::Command(249, "Alle &Gegevens"),
    });
    return {std::move(file), std::move(edit), std::move(view), std::move(window), std::move(help)};
}
