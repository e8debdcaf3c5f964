// Links: editor_views
// The "VESK drawing" clipboard record as the sheet view's paste reads it.
// Byte 0 sets the all-data switch (the record's layout follows it); the rest
// is the record, offered on the clipboard and pasted into the selected cell of
// a new sheet. A record that pastes is drawn, the sheet saved, and it must
// open again with the cell's objects and type.
#include <cstdlib>

#include <QCoreApplication>
#include <QEvent>

#include "editor/document/CDrawFiguur.h"
#include "editor/document/CDrawPoly.h"
#include "editor/document/CDrawRect.h"
#include "editor/document/CDrawText.h"
#include "editor/document/CVeskDoc.h"
#include "editor/document/SheetApp.h"
#include "editor/document/SheetDrawObjHost.h"
#include "editor/document/SymbolObjectFactory.h"
#include "editor/views/CVeskView.h"
#include "editor/views/SheetViewState.h"
#include "fuzz/FuzzSupport.h"
#include "platform/base/MessageBox.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/CmdTarget.h"
#include "platform/ui/WinApp.h"

namespace {

// Every class a record may name, as the editor registers them at start.
void RegisterClasses()
{
    RegisterSymbolObjectClasses();
    static const vesk::CRuntimeClass* const classes[] = {
        RUNTIME_CLASS(CDrawRect), RUNTIME_CLASS(CDrawText),    RUNTIME_CLASS(CDrawPoly),        RUNTIME_CLASS(CDrawFiguur),
        RUNTIME_CLASS(CFiguur),   RUNTIME_CLASS(CVakSpecial), RUNTIME_CLASS(CVakInstellingen),
    };
    for (const vesk::CRuntimeClass* c : classes)
        if (!vesk::CRuntimeClass::FromName(c->m_lpszClassName))
            vesk::CRuntimeClass::Register(c);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool ready = (vesk::EnsureUiApplication(), RegisterClasses(), true);
    (void)ready;
    if (size < 1)
        return 0;
    ScopedSheetApp app;
    ScopedSheetViewState state;
    sheetViewState().m_bAllData = (data[0] & 1) != 0;
    SheetDrawObjHost host;
    ScopedDrawObjHost installHost(host);
    vesk::ScriptedMessageBoxes boxes;

    vesk::COleDataSource source;
    source.CacheGlobalData(CVeskView::ClipboardFormat(), std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
    source.SetClipboard();

    CVeskDoc doc;
    doc.m_bAutoDelete = FALSE;
    doc.OnNewDocument();
    doc.m_blad.columns = 2;
    doc.m_blad.rows = 2;
    auto* view = new CVeskView;
    view->CreateView(nullptr, &doc);
    doc.m_nSelectionState = 1;
    doc.m_nCurCol = 1;
    doc.m_nCurRow = 0;
    const int cell = doc.CurrentCell();
    (void)vesk::ExecuteCommandChecked(view, vesk::ID_EDIT_PASTE);
    const bool pasted = boxes.count() == 0;
    view->DestroyWindow();
    // What this run made goes with it (the view's window is deleted from the
    // queue, the record is taken off the clipboard): a run that keeps
    // allocations looks like a leak and is checked at great cost.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    vesk::EmptyClipboard();
    if (!pasted)
        return 0;

    fuzz::WithCellCanvas(
        [](vesk::gfx::DeviceContext& dc, void* arg) {
            auto* d = static_cast<CVeskDoc*>(arg);
            for (CDrawObj* obj : d->m_objects[size_t(d->CurrentCell())])
                obj->Draw(dc);
        },
        &doc);
    const auto file = fuzz::Scratch() / "geplakt.K01";
    if (!doc.OnSaveDocument(vesk::CString(file.string()).c_str()))
        std::abort();
    CVeskDoc again;
    if (!again.OnOpenDocument(vesk::CString(file.string())) ||
        again.m_objects[size_t(cell)].GetCount() != doc.m_objects[size_t(cell)].GetCount() ||
        again.m_vak[size_t(cell)].m_nType != doc.m_vak[size_t(cell)].m_nType)
        std::abort();
    return 0;
}
