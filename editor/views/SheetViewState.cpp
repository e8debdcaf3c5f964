/*
 * Keeps a non-owning pointer to the installed state; null reinstalls the built-in default, so the
 * accessor always has a target.
 */
#include "editor/views/SheetViewState.h"

namespace {
SheetViewState g_default;
SheetViewState* g_installed = &g_default;
}  // namespace

SheetViewState& sheetViewState() { return *g_installed; }

SheetViewState* SetSheetViewState(SheetViewState* state)
{
    SheetViewState* previous = g_installed;
    g_installed = state ? state : &g_default;
    return previous;
}
