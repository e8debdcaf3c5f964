/*
 * Keeps a pointer to one installed SheetApp, which the document code reaches through sheetApp(); a
 * function-local default answers while none is installed. The pointer does not own its object: the
 * caller of SetSheetApp keeps it alive and gets the previous one back to restore later.
 */
#include "editor/document/SheetApp.h"

#include <cstdlib>

#include "editor/document/CVeskDtek.h"
#include "editor/document/DocumentStrings.h"
#include "platform/base/MessageBox.h"
#include "platform/base/StringTable.h"

namespace {
SheetApp* g_installed = nullptr;
}

SheetApp::SheetApp()
{
    // The texts must be registered before the loop below loads one for each place.
    RegisterDocumentStrings();
    for (auto& s : m_strPlaceState)
        s = vesk::LoadString(IDS_IS_VRIJ);
}

SheetApp::~SheetApp() = default;

void SheetApp::MarkPlace(std::int32_t value, bool used)
{
    if (value < 0 || value >= kPlaceCount)
        return;
    m_strPlaceState[static_cast<std::size_t>(value)] = vesk::LoadString(used ? IDS_IN_GEBRUIK : IDS_IS_VRIJ);
}

vesk::CString SheetApp::PictureFolder() const
{
    const char* home = std::getenv("HOME");
    const vesk::CString fallback = home ? vesk::CString(home) + "/" : vesk::CString();
    return m_readProfile ? m_readProfile("picture", "path", fallback) : fallback;
}

void SheetApp::NoSymbolChosen() { vesk::AfxMessageBox(IDS_GEEN_SYMBOOL, vesk::MB_OK | vesk::MB_ICONEXCLAMATION); }

SheetApp& sheetApp()
{
    static SheetApp fallback;
    return g_installed ? *g_installed : fallback;
}

SheetApp* SetSheetApp(SheetApp* app)
{
    SheetApp* previous = g_installed;
    g_installed = app;
    return previous;
}
