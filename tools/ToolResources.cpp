/*
 * Builds the dialogs of Parvex and Tramlo as data and adds them to one shared resource set, under
 * the template ids from the header. Each program has a register function that puts in three
 * templates: main dialog, about box and port dialog. The last two come from shared builders that
 * differ only in the texts or ids passed in, while the main dialogs are written out in full.
 * Registration has to run before a dialog is looked up. Each function keeps its own flag, so a
 * second call adds nothing and both programs can register in one process.
 */
#include "tools/ToolResources.h"

#include "platform/ui/Resources.h"

using namespace vesk;
using namespace tools_ids;

namespace {

DialogTemplate Make(const char* caption, int cx, int cy, std::vector<DialogControl> controls)
{
    DialogTemplate t;
    t.caption = caption;
    t.cx = cx;
    t.cy = cy;
    t.controls = std::move(controls);
    return t;
}

// The group box and the list take their ids from the caller because the two programs number them
// differently: 1030 and 1005 for Parvex, 1011 and 1006 for Tramlo. The other controls have one id
// in both, so code for the port dialog can find them without knowing the program.
DialogTemplate PortDialog(int groupId, int listId)
{
    return Make("Communicatiepoort instellen", 186, 96, {
        {groupId, ControlKind::GroupBox, "Communicatiepoort", 7, 7, 172, 36},
        {listId, ControlKind::ComboBox, "", 14, 20, 80, 80, CBS_DROPDOWNLIST | WS_TABSTOP | WS_VSCROLL},
        {IDC_PORT_STATE, ControlKind::Static, "", 100, 22, 72, 10},
        {IDC_TRIES_GROUP, ControlKind::GroupBox, "Verbinding", 7, 48, 172, 28},
        {IDC_TRIES, ControlKind::Edit, "", 14, 58, 20, 12, ES_NUMBER | WS_BORDER | WS_TABSTOP},
        {IDC_TRIES_LABEL, ControlKind::Static, "poging", 40, 60, 60, 10},
        {IDOK, ControlKind::DefPushButton, "OK", 129, 78, 50, 14, WS_TABSTOP},
    });
}

// The two texts carry id -1, as static text in Windows templates does when nothing looks it up.
DialogTemplate About(const char* caption, const char* version)
{
    return Make(caption, 180, 58, {
        {-1, ControlKind::Static, version, 14, 12, 150, 10},
        {-1, ControlKind::Static, "Copyright (C) Hollarin", 14, 26, 150, 10},
        {IDOK, ControlKind::DefPushButton, "OK", 123, 38, 50, 14, WS_TABSTOP | WS_GROUP},
    });
}

}  // namespace

void RegisterParvexResources()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    ResourceSet& r = AppResources();
    const DWORD button = WS_TABSTOP;
    // Order matters in this list. WS_GROUP on the first radio button opens a group that runs to
    // the next control with WS_GROUP, the check box, so a radio button added after the check box
    // would fall outside the choice of type.
    r.AddDialog(IDD_PARVEX, Make("Parvex", 262, 156, {
        {IDC_TYPE_GROUP, ControlKind::GroupBox, "Type", 7, 7, 112, 74},
        {IDC_WOORDVOORSPELLING, ControlKind::RadioButton, "Woordvoorspelling", 14, 19, 96, 10, WS_GROUP | WS_TABSTOP},
        {IDC_SYNTHESIZER, ControlKind::RadioButton, "Synthesizer", 14, 32, 96, 10},
        {IDC_PAGINA, ControlKind::RadioButton, "Pagina", 14, 45, 96, 10},
        {IDC_VERKORT, ControlKind::RadioButton, "Verkort", 14, 58, 96, 10},
        // Hidden: they close the group, 1005 standing for no type.
        {IDC_TYPE_GEEN, ControlKind::RadioButton, "", 0, 0, 0, 0},
        {IDC_TYPE_NEW, ControlKind::RadioButton, "new", 0, 0, 0, 0},
        {IDC_STANDAARD, ControlKind::CheckBox, "Standaardwoordenlijst", 128, 9, 120, 10, WS_GROUP | WS_TABSTOP},
        {IDC_FILENAME, ControlKind::Edit, "", 128, 25, 106, 13, WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL},
        {IDC_BROWSE, ControlKind::PushButton, "...", 238, 25, 17, 13, button},
        {IDC_KLADBLOK, ControlKind::PushButton, "Kladblok", 128, 44, 60, 14, button},
        {IDC_LEZEN, ControlKind::PushButton, "Lezen", 128, 64, 60, 14, button},
        {IDC_SCHRIJVEN, ControlKind::PushButton, "Schrijven", 195, 64, 60, 14, button},
        {IDC_COMPOORT, ControlKind::PushButton, "Compoort", 7, 88, 60, 14, button},
        {IDC_OVER, ControlKind::PushButton, "&Over Parvex...", 72, 88, 70, 14, button},
        {IDC_PROGRESS, ControlKind::Frame, "", 7, 108, 248, 12},
        {IDC_STATUS, ControlKind::Static, "", 7, 124, 248, 10},
        {IDCANCEL, ControlKind::PushButton, "Annuleren", 195, 136, 60, 14, button},
    }));
    r.AddDialog(IDD_PARVEX_ABOUT, About("Over Parvex", "Parvex Version 2.1.0"));
    r.AddDialog(IDD_PARVEX_COMPOORT, PortDialog(IDC_PORT_GROUP_PARVEX, IDC_PORT_LIST_PARVEX));
}

void RegisterTramloResources()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    ResourceSet& r = AppResources();
    const DWORD button = WS_TABSTOP;
    // Control ids need to be unique only within one template: 1000 is the Update button here and
    // the type group box in Parvex. Template ids share one set, hence 2102 here against 102.
    r.AddDialog(IDD_TRAMLO, Make("Tramlo", 262, 136, {
        {IDC_UPDATE_GROUP, ControlKind::GroupBox, "Update", 7, 7, 140, 48},
        {IDC_UPDATE, ControlKind::PushButton, "Update", 14, 19, 60, 14, button},
        {IDC_UPDATE_BROWSE, ControlKind::PushButton, "...", 80, 19, 17, 14, button},
        {IDC_UPDATE_FILE, ControlKind::Static, "", 14, 38, 128, 10},
        {IDC_SPRAAK_GROUP, ControlKind::GroupBox, "Spraak", 154, 7, 101, 48},
        {tools_ids::IDC_LEZEN, ControlKind::PushButton, "Lezen", 161, 19, 40, 14, button},
        {tools_ids::IDC_SCHRIJVEN, ControlKind::PushButton, "Schrijven", 207, 19, 42, 14, button},
        {tools_ids::IDC_COMPOORT, ControlKind::PushButton, "Compoort", 7, 62, 60, 14, button},
        {tools_ids::IDC_OVER, ControlKind::PushButton, "&Over Tramlo...", 72, 62, 70, 14, button},
        {tools_ids::IDC_PROGRESS, ControlKind::Frame, "", 7, 82, 248, 12},
        {tools_ids::IDC_STATUS, ControlKind::Static, "", 7, 98, 248, 10},
        {IDCANCEL, ControlKind::PushButton, "Annuleren", 195, 116, 60, 14, button},
    }));
    r.AddDialog(IDD_TRAMLO_ABOUT, About("Over Tramlo", "Tramlo Versie 3.1.5"));
    r.AddDialog(IDD_TRAMLO_COMPOORT, PortDialog(IDC_PORT_GROUP_TRAMLO, IDC_PORT_LIST_TRAMLO));
}
