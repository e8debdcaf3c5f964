// Links: editor_document
// A sheet file opened as the editor opens it (pictures in it are rebuilt on
// the way) and its objects drawn. A file that opens is saved and must open again.
#include <cstdlib>

#include "editor/document/CVeskDoc.h"
#include "editor/document/SheetApp.h"
#include "editor/document/SheetDrawObjHost.h"
#include "editor/document/SymbolObjectFactory.h"
#include "fuzz/FuzzSupport.h"
#include "platform/base/MessageBox.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool registered = (RegisterSymbolObjectClasses(), true);
    (void)registered;
    ScopedSheetApp app;
    SheetDrawObjHost host;
    ScopedDrawObjHost installHost(host);
    vesk::ScriptedMessageBoxes boxes;
    const auto file = fuzz::WriteScratch("blad.K01", {data, size});
    const vesk::CString path(file.string());
    CVeskDoc doc;
    if (!doc.OnOpenDocument(path))
        return 0;
    // Every cell's objects drawn, pictures and captions included.
    fuzz::WithCellCanvas(
        [](vesk::gfx::DeviceContext& dc, void* arg) {
            for (auto& cell : static_cast<CVeskDoc*>(arg)->m_objects)
                for (CDrawObj* obj : cell)
                    obj->Draw(dc);
        },
        &doc);
    const auto copy = fuzz::Scratch() / "kopie.K01";
    if (!doc.OnSaveDocument(vesk::CString(copy.string()).c_str()))
        std::abort();
    CVeskDoc again;
    if (!again.OnOpenDocument(vesk::CString(copy.string())))
        std::abort();
    return 0;
}
