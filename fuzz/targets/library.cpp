// Links: editor_document
// A library sheet opened as the library bar opens it.
#include "editor/document/CVeskDlib.h"
#include "editor/document/SheetApp.h"
#include "editor/document/SheetDrawObjHost.h"
#include "editor/document/SymbolObjectFactory.h"
#include "fuzz/FuzzSupport.h"
#include "platform/base/MessageBox.h"

// Each input goes through a scratch file because the document opens by path; a refused sheet ends
// the run normally.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool registered = (RegisterSymbolObjectClasses(), true);
    (void)registered;
    ScopedSheetApp app;
    SheetDrawObjHost host;
    ScopedDrawObjHost installHost(host);
    vesk::ScriptedMessageBoxes boxes;
    const auto file = fuzz::WriteScratch("dieren.ZVL", {data, size});
    // Declared last, so it is destroyed first, while the app, host and message boxes above still
    // exist.
    CVeskDlib lib;
    (void)lib.OnOpenDocument(vesk::CString(file.string()));
    return 0;
}
