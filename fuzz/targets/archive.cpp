// Links: editor_document
// The archive beneath sheet files and cell copies: the first byte picks the
// format version, the rest is a cell's object list as a copy through memory
// carries it, then strings and counts until the data ends.
#include "editor/document/CVeskDoc.h"
#include "editor/document/SheetApp.h"
#include "editor/document/SheetDrawObjHost.h"
#include "editor/document/SymbolObjectFactory.h"
#include "fuzz/FuzzSupport.h"
#include "platform/base/Archive.h"
#include "platform/base/MemFile.h"
#include "platform/base/MessageBox.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool registered = (RegisterSymbolObjectClasses(), true);
    (void)registered;
    if (size < 1)
        return 0;
    ScopedSheetApp app;
    SheetDrawObjHost host;
    ScopedDrawObjHost installHost(host);
    vesk::ScriptedMessageBoxes boxes;
    vesk::CMemFile mem(std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1));
    CDrawObjList list;
    try {
        vesk::CArchive ar(&mem, vesk::CArchive::load);
        ar.SetFileVersion(1 + data[0] % 7);
        list.Serialize(ar);
        while (ar.BytesLeft() > 0) {
            (void)ar.ReadCString(vesk::CArchive::WideStrings::Convert);
            (void)ar.ReadCount();
        }
    } catch (const vesk::CException&) {
    }
    // What was read is drawn, as a pasted cell is.
    fuzz::WithCellCanvas(
        [](vesk::gfx::DeviceContext& dc, void* arg) {
            for (CDrawObj* obj : *static_cast<CDrawObjList*>(arg))
                obj->Draw(dc);
        },
        &list);
    return 0;
}
