/*
 * Keeps the current SymbolObjectState behind a pointer that can be swapped, and closes the
 * databases listed in it.
 */
#include "editor/document/SymbolObjectServices.h"

#include "editor/document/CDrawGlarvin.h"
#include "editor/document/NeighbourServices.h"
#include "editor/document/SheetApp.h"

namespace {

SymbolObjectState g_defaultState;
SymbolObjectState* g_state = &g_defaultState;

}  // namespace

SymbolObjectState& symbolObjectState()
{
    return *g_state;
}

SymbolObjectState* SetSymbolObjectState(SymbolObjectState* state)
{
    SymbolObjectState* previous = g_state;
    // Null selects the default state, so g_state always points at a state.
    g_state = state ? state : &g_defaultState;
    return previous;
}

void CloseSymbolDatabases()
{
    CDrawGlarvin::ReleaseAllCachedData();
    SheetApp& app = sheetApp();
    for (GlarvinSlot& slot : symbolObjectState().slots) {
        if (slot.handle && app.m_pGlarvin)
            (void)app.m_pGlarvin->CloseDatabase(slot.handle);
        // The slot is emptied even when closing fails or no holder is installed.
        slot = GlarvinSlot{};
    }
}
