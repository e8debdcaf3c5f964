#pragma once
// Dialog templates and control ids of the two transfer programs. Both
// programs' templates live in one process in the tests, so Tramlo's carry
// numbers of their own.

#include "platform/ui/UiTypes.h"

namespace tools_ids {

// Parvex
inline constexpr vesk::UINT IDD_PARVEX = 102;
inline constexpr vesk::UINT IDD_PARVEX_ABOUT = 100;
inline constexpr vesk::UINT IDD_PARVEX_COMPOORT = 129;
inline constexpr int IDC_TYPE_GROUP = 1000;
inline constexpr int IDC_WOORDVOORSPELLING = 1009;
inline constexpr int IDC_SYNTHESIZER = 1010;
inline constexpr int IDC_PAGINA = 1014;
inline constexpr int IDC_VERKORT = 1015;
inline constexpr int IDC_TYPE_GEEN = 1005;
inline constexpr int IDC_TYPE_NEW = 1029;
inline constexpr int IDC_STANDAARD = 1011;
inline constexpr int IDC_FILENAME = 1004;
inline constexpr int IDC_BROWSE = 1012;
inline constexpr int IDC_KLADBLOK = 1013;
inline constexpr int IDC_LEZEN = 1002;
inline constexpr int IDC_SCHRIJVEN = 1003;
inline constexpr int IDC_COMPOORT = 1001;
inline constexpr int IDC_PROGRESS = 1016;
inline constexpr int IDC_STATUS = 1008;
// The about box's button (the system menu item of the Windows program).
inline constexpr int IDC_OVER = 1090;

// Tramlo
inline constexpr vesk::UINT IDD_TRAMLO = 2102;
inline constexpr vesk::UINT IDD_TRAMLO_ABOUT = 2100;
inline constexpr vesk::UINT IDD_TRAMLO_COMPOORT = 2129;
inline constexpr int IDC_UPDATE_GROUP = 1013;
inline constexpr int IDC_UPDATE = 1000;
inline constexpr int IDC_UPDATE_FILE = 1004;
inline constexpr int IDC_UPDATE_BROWSE = 1012;
inline constexpr int IDC_SPRAAK_GROUP = 1011;
// IDC_LEZEN, IDC_SCHRIJVEN, IDC_COMPOORT, IDC_PROGRESS, IDC_STATUS as Parvex.

// The port dialog
inline constexpr int IDC_PORT_GROUP_PARVEX = 1030;
inline constexpr int IDC_PORT_GROUP_TRAMLO = 1011;
inline constexpr int IDC_PORT_LIST_PARVEX = 1005;
inline constexpr int IDC_PORT_LIST_TRAMLO = 1006;
inline constexpr int IDC_PORT_STATE = 1010;
inline constexpr int IDC_TRIES_GROUP = 457;
inline constexpr int IDC_TRIES = 458;
inline constexpr int IDC_TRIES_LABEL = 459;

}  // namespace tools_ids

// Registers the templates of a program (once per process).
void RegisterParvexResources();
void RegisterTramloResources();
