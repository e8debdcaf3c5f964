// The commands of the drawing view: the clipboard in the drawing record,
// delete, select all, the drawing order, colours, properties, inserting
// texts, symbols and pictures, and the program-wide switches.
#include <algorithm>
#include <cstdlib>
#include <memory>

#include "editor/document/CDrawFiguur.h"
#include "editor/document/CDrawObj.h"
#include "editor/document/CVeskDoc.h"
#include "editor/document/CVeskDtek.h"
#include "editor/document/CellDialogs.h"
#include "editor/document/DocumentStrings.h"
#include "editor/document/NeighbourServices.h"
#include "editor/document/SheetApp.h"
#include "editor/document/SymbolObjects.h"
#include "editor/views/CVeskView.h"
#include "editor/views/CVeskVtek.h"
#include "editor/views/CellClipboard.h"
#include "editor/views/DrawTool.h"
#include "editor/views/SheetViewState.h"
#include "editor/views/ViewStrings.h"
#include "platform/base/Archive.h"
#include "platform/base/Exceptions.h"
#include "platform/base/MemFile.h"
#include "platform/base/MessageBox.h"
#include "platform/base/Paths.h"
#include "platform/base/StringTable.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/CmdTarget.h"

using vesk::CString;
using vesk::UINT;
using vesk::gfx::Rect;

namespace {

// The same record as the sheet and library views: the platform compares
// format names without regard to case.
const UINT g_drawingFormat = vesk::RegisterClipboardFormat("VESK Drawing");

// Where inserted objects go: the whole cell less a margin.
constexpr Rect kTextRect{-310, -230, 310, 230};
// Covers the same area as kTextRect with the second and fourth values exchanged, so the height
// runs the other way: 230 down to -230 instead of -230 up to 230. Symbols from the Glarvin library
// and pictures are made with this one, texts and Bliss symbols with kTextRect.
constexpr Rect kPictureRect{-310, 230, 310, -230};

// Null when the current host is another kind of DrawObjHost; callers test the result before they
// touch freeMove.
BasicDrawObjHost* basicHost() { return dynamic_cast<BasicDrawObjHost*>(&GetDrawObjHost()); }

// Settings the menu shows beside the view's own.
enum Switch { CellInfo, TextWithSymbol, FreeMove, AllData };

// Read afresh at each menu update, so the check marks need no copy of these settings in the view.
// Without a basic host FreeMove reads as off.
bool switchOn(Switch s)
{
    switch (s) {
    case CellInfo:
        return sheetApp().m_bCellInfo;
    case TextWithSymbol:
        return sheetViewState().m_bTextWithSymbol;
    case FreeMove:
        return basicHost() && basicHost()->freeMove;
    case AllData:
        return sheetViewState().m_bAllData;
    }
    return false;
}

}  // namespace

// Tells only that the format is on offer. The record itself is read and checked in OnEditPaste,
// which can still refuse it.
bool CVeskVtek::CanPaste()
{
    vesk::COleDataObject data;
    return data.AttachClipboard() && data.IsDataAvailable(g_drawingFormat);
}

// Connects command ids to handlers and to the code that sets their menu state. The handlers look
// up document, selection and settings when they run, so nothing here depends on a cell being open
// yet.
void CVeskVtek::mapCommands()
{
    // The position in this array is the tool code stored in currentShape, so the order matters:
    // kCmdSelect gives 0 and kCmdPoly gives 5, whatever their command ids. OnProperties relies on
    // 0 being the select tool.
    static constexpr UINT kTools[] = {kCmdSelect, kCmdLine, kCmdRect, kCmdRoundRect, kCmdEllipse, kCmdPoly};
    for (int code = 0; code < 6; ++code) {
        MapCommand(kTools[code], [code] {
            // A polygon half drawn ends where it is when another tool is taken.
            polyTool().OnCancel();
            drawToolState().currentShape = code;
        });
        MapUpdate(kTools[code], [code](vesk::CCmdUI* ui) {
            ui->Enable(TRUE);
            ui->SetRadio(drawToolState().currentShape == code);
        });
    }
    MapCommand(kCmdHelpLines, [this] {
        m_bHelpLines = !m_bHelpLines;
        Invalidate(FALSE);
    });
    MapUpdate(kCmdHelpLines, [this](vesk::CCmdUI* ui) { ui->SetCheck(m_bHelpLines ? 1 : 0); });
    for (UINT id : {kCmdLineColour, kCmdFillColour}) {
        MapCommand(id, [this, id] { OnColour(id == kCmdFillColour); });
        MapUpdate(id, [this](vesk::CCmdUI* ui) { ui->Enable(!m_selection.empty()); });
    }
    // Changing the order is offered for exactly one object; OnOrder tests the same condition
    // again.
    for (UINT id : {kCmdToFront, kCmdToBack, kCmdForward, kCmdBackward}) {
        MapCommand(id, [this, id] { OnOrder(id); });
        MapUpdate(id, [this](vesk::CCmdUI* ui) { ui->Enable(m_selection.size() == 1); });
    }
    MapCommand(kCmdProperties, [this] { OnProperties(); });
    // Properties run through the select tool's double click, hence the demand that tool 0 is the
    // current one.
    MapUpdate(kCmdProperties, [this](vesk::CCmdUI* ui) {
        ui->Enable(m_selection.size() == 1 && drawToolState().currentShape == 0);
    });
    MapCommand(kCmdInsertText, [this] { OnInsertText(); });
    MapCommand(kCmdInsertPicture, [this] { OnInsertPicture(); });
    MapCommand(kCmdInsertBliss, [this] { OnInsertBliss(); });
    MapUpdate(kCmdInsertBliss, [](vesk::CCmdUI* ui) { ui->Enable(sheetApp().m_bBlissInUse); });
    MapCommand(kCmdInsertGlarvin, [this] { OnInsertGlarvin(); });
    MapUpdate(kCmdInsertGlarvin, [](vesk::CCmdUI* ui) { ui->Enable(sheetApp().m_bGlarvinInUse); });

    // A program-wide switch: it is flipped, stored in the profile, and then shown both here and,
    // if the callback is set, in the other documents.
    MapCommand(kCmdCellInfo, [this] {
        SheetApp& app = sheetApp();
        app.m_bCellInfo = !app.m_bCellInfo;
        sheetApp().WriteProfile("flags", "info", app.m_bCellInfo ? "Y" : "N");
        Invalidate(FALSE);
        if (auto& update = sheetViewState().m_updateAllDocuments)
            update();
    });
    MapCommand(kCmdTextWithSymbol, [this] {
        bool& on = sheetViewState().m_bTextWithSymbol;
        on = !on;
        sheetApp().WriteProfile("tekst", "active", on ? "YES" : "NO");
        // The host gets the new value as well, because it holds its own setting for captions; the
        // flag in the view state alone would not reach it.
        GetDrawObjHost().SetCaptionsActive(on);
        Invalidate(FALSE);
    });
    // Unlike the neighbouring switches this one lives in the drawing host and is not written to
    // the profile. With another kind of host the command leaves the setting alone.
    MapCommand(kCmdFreeMove, [this] {
        if (BasicDrawObjHost* host = basicHost())
            host->freeMove = !host->freeMove;
        Invalidate(FALSE);
    });
    // Besides the sheet views this changes the edit commands here: cellHasContent, copy, clear and
    // paste all read the flag to decide whether colour and function belong to the cell's data.
    MapCommand(kCmdAllData, [] {
        bool& on = sheetViewState().m_bAllData;
        on = !on;
        sheetApp().WriteProfile("flags", "allegegevens", on ? "Y" : "N");
        CVeskView::OnAllDataChanged();
    });
    // These three can be switched at any time. FreeMove has its own update below, since it is
    // enabled only with one object selected.
    for (auto [id, s] : {std::pair{kCmdCellInfo, CellInfo}, std::pair{kCmdTextWithSymbol, TextWithSymbol},
                         std::pair{kCmdAllData, AllData}})
        MapUpdate(id, [s](vesk::CCmdUI* ui) {
            ui->Enable(TRUE);
            ui->SetCheck(switchOn(s) ? 1 : 0);
        });
    MapUpdate(kCmdFreeMove, [this](vesk::CCmdUI* ui) {
        ui->Enable(m_selection.size() == 1);
        ui->SetCheck(switchOn(FreeMove) ? 1 : 0);
    });
    MapUpdate(kCmdPrint, [](vesk::CCmdUI* ui) { ui->Enable(FALSE); });

    // The edited cell's own commands.
    MapCommand(kCmdKleurVak, [this] {
        if (CVeskDtek* doc = GetDocument()) {
            doc->OnKleurVak();
            Invalidate(FALSE);
        }
    });
    MapCommand(kCmdKleurBlissVak, [this] {
        if (CVeskDtek* doc = GetDocument()) {
            doc->OnKleurBlissVak();
            Invalidate(FALSE);
        }
    });
    MapCommand(kCmdResetKleurVak, [this] {
        if (CVeskDtek* doc = GetDocument())
            doc->OnResetKleurVak();
    });
    MapCommand(kCmdSoortVak, [this] {
        if (CVeskDtek* doc = GetDocument()) {
            doc->OnSoortVak();
            Invalidate(FALSE);
        }
    });
    // One updater serves four commands: the id in the CCmdUI tells the document which of them is
    // being asked about.
    for (UINT id : {kCmdKleurVak, kCmdKleurBlissVak, kCmdResetKleurVak, kCmdSoortVak})
        MapUpdate(id, [this](vesk::CCmdUI* ui) {
            const CVeskDtek* doc = GetDocument();
            ui->Enable(doc && doc->IsCommandEnabled(ui->m_nID));
        });
    for (UINT id : {57600u, 57601u, 57603u, 57604u})
        MapUpdate(id, [](vesk::CCmdUI* ui) { ui->Enable(FALSE); });
}

void CVeskVtek::mapEditCommands()
{
    // Shared by copy, cut and both delete commands. It looks at the cell and not at the selection,
    // so these are enabled as soon as the cell holds something.
    const auto hasContent = [this](vesk::CCmdUI* ui) { ui->Enable(cellHasContent()); };
    MapCommand(kCmdCopy, [this] { OnEditCopy(); });
    MapUpdate(kCmdCopy, hasContent);
    MapCommand(kCmdCut, [this] { OnEditCut(); });
    MapUpdate(kCmdCut, hasContent);
    MapCommand(kCmdDelete, [this] { OnEditClear(); });
    MapUpdate(kCmdDelete, hasContent);
    MapCommand(kCmdDeleteAll, [this] { OnEditClear(); });
    MapUpdate(kCmdDeleteAll, hasContent);
    MapCommand(kCmdPaste, [this] { OnEditPaste(); });
    MapUpdate(kCmdPaste, [this](vesk::CCmdUI* ui) { ui->Enable(GetDocument() && GetDocument()->HasCell() && CanPaste()); });
    MapCommand(kCmdSelectAll, [this] { OnSelectAll(); });
    MapUpdate(kCmdSelectAll, [this](vesk::CCmdUI* ui) {
        const CVeskDtek* doc = GetDocument();
        ui->Enable(doc && doc->List() && !doc->List()->IsEmpty());
    });
}

// --- clipboard ------------------------------------------------------------------

// Judged from the edited cell itself: the sheet's own flag follows only the
// sheet view's selection, so it is stale for what was drawn or deleted here.
bool CVeskVtek::cellHasContent() const
{
    const CVeskDtek* doc = GetDocument();
    if (!doc || !doc->HasCell())
        return false;
    // Objects alone are enough, whatever the all-data switch says.
    if (doc->List() && !doc->List()->IsEmpty())
        return true;
    const CVeskDoc* owner = doc->Owner();
    const auto cell = static_cast<std::size_t>(doc->m_nCell);
    // For a cell without objects, an own colour or a function type other than 0 counts only while
    // all data is on. A coloured but otherwise empty cell is therefore empty with the switch off
    // and filled with it on.
    return sheetViewState().m_bAllData && (owner->m_kleur[cell].HasOwnColour() || owner->m_vak[cell].m_nType != 0);
}

// Writes the selected objects as one record to memory and puts it on the clipboard. With all data
// on, the cell's function and colour follow the objects; OnEditPaste reads the parts back in the
// same order.
void CVeskVtek::OnEditCopy()
{
    CVeskDtek* doc = GetDocument();
    if (!doc || !doc->HasCell())
        return;
    if (sheetViewState().m_bAllData) {
        m_heldVak.m_nType = doc->m_nType;
        m_heldVak.m_nValue = doc->m_nValue;
        m_heldVak.m_strText = doc->m_strText;
        // A cell in the sheet's colour is recorded as having no own colour, so that after pasting
        // it takes the colour of the sheet it lands in.
        m_heldKleur.m_crColour = doc->m_crCell == doc->m_crSheet ? CVakInstellingen::NoOwnColour : doc->m_crCell;
    }
    vesk::CMemFile file(4096);
    {
        vesk::CArchive ar(&file, vesk::CArchive::store, 4096);
        ar.m_pDocument = doc;
        ar.SetFileVersion(kClipboardVersion);
        // The count followed by the objects is the layout that CDrawObjList::Serialize reads in
        // OnEditPaste; the two must stay in step.
        ar.WriteCount(static_cast<std::uint32_t>(m_selection.size()));
        for (CDrawObj* obj : m_selection)
            ar.WriteObject(obj);
        // Nothing in the record says whether this part is present; the reader goes by its own
        // all-data switch. A record written with the switch on has bytes left when read with it
        // off, and is refused.
        if (sheetViewState().m_bAllData) {
            m_heldVak.Serialize(ar, kClipboardVersion);
            m_heldKleur.Serialize(ar);
        }
        // Closing writes out what the archive still buffers. This has to happen before Detach
        // takes the memory from the file, or the end of the record would be lost.
        ar.Close();
    }
    vesk::COleDataSource source;
    source.CacheGlobalData(g_drawingFormat, file.Detach());
    source.SetClipboard();
}

void CVeskVtek::OnEditCut()
{
    // Copy comes first, because clearing deletes the objects that the record is written from.
    OnEditCopy();
    OnEditClear();
}

void CVeskVtek::OnEditClear()
{
    CVeskDtek* doc = GetDocument();
    // The edited cell itself, not whichever cell the sheet has selected since.
    if (!doc || !doc->HasCell())
        return;
    CVeskDoc* owner = doc->Owner();
    const int cell = doc->m_nCell;
    // Runs over a copy of the selection: DeleteObject takes the object out of m_selection too,
    // which would upset a loop over the vector itself. InvalObj comes before the delete because it
    // needs the object to find its rectangle.
    for (CDrawObj* obj : std::vector<CDrawObj*>(m_selection)) {
        InvalObj(obj);
        owner->DeleteObject(cell, obj);  // counts it out and leaves every selection
    }
    m_selection.clear();
    // With all data on, the cell loses its colour and function as well as the selected objects.
    if (sheetViewState().m_bAllData) {
        owner->m_kleur[static_cast<std::size_t>(cell)].m_crColour = CVakInstellingen::NoOwnColour;
        if (owner->m_vak[static_cast<std::size_t>(cell)].m_nType != 0)
            owner->SetVakSpecial(cell, 0, CVakSpecial::ClearedValue, CString());
        // The document keeps its own copies of the cell's function and colour, and OnEditCopy
        // reads those. They are reset together with the owner's values, otherwise a later copy
        // would bring the old ones back.
        doc->m_nType = 0;
        doc->m_nValue = CVakSpecial::ClearedValue;
        doc->m_strText.Empty();
        doc->m_crCell = doc->m_crSheet;
    }
    owner->Changed();
    owner->NotifyViews();
    Invalidate(FALSE);
}

void CVeskVtek::OnEditPaste()
{
    CVeskDtek* doc = GetDocument();
    if (!doc || !doc->HasCell() || !CanPaste())
        return;
    CVeskDoc* owner = doc->Owner();
    const int cell = doc->m_nCell;
    // Taken once, so that the question asked, the parts read and the parts applied follow the same
    // setting.
    const bool allData = sheetViewState().m_bAllData;
    bool withCell = allData;
    if (cellHasContent()) {
        // Without all data the only choice is to add the objects to those already there, or to
        // stop.
        if (!allData) {
            if (vesk::AfxMessageBox(IDS_VAK_NIET_LEEG_TOEVOEGEN, vesk::MB_YESNO | vesk::MB_ICONQUESTION) != vesk::IDYES)
                return;
        } else {
            // Yes empties the cell first, No adds the objects but keeps the cell's present colour
            // and function, and Cancel or closing the box stops the paste.
            switch (vesk::AfxMessageBox(IDS_VAK_NIET_LEEG_VERVANGEN, vesk::MB_YESNOCANCEL | vesk::MB_ICONQUESTION)) {
            case vesk::IDYES:
                // OnEditClear deletes only selected objects, so the whole cell has to be selected
                // first.
                OnSelectAll();
                OnEditClear();
                break;
            case vesk::IDNO:
                withCell = false;
                break;
            default:
                return;
            }
        }
    }
    // Read completely before anything is added: a record that cannot be read
    // leaves the cell as it was.
    vesk::COleDataObject data;
    // Null when the clipboard cannot be attached or no longer offers the format; the paste then
    // ends silently.
    std::unique_ptr<vesk::CMemFile> file = data.AttachClipboard() ? data.GetFileData(g_drawingFormat) : nullptr;
    if (!file)
        return;
    SheetApp& app = sheetApp();
    // Reading can change the program's object counts, so they are saved here for the case that the
    // record is refused.
    const SheetApp::Counts before = app.SaveCounts();
    // Owns the objects while the record is being read; they reach the document only after the
    // whole record has been accepted.
    CDrawObjList read;
    CVakSpecial vak;
    CVakInstellingen kleur;
    try {
        vesk::CArchive ar(file.get(), vesk::CArchive::load, 4096);
        ar.m_pDocument = doc;
        ar.SetFileVersion(kClipboardVersion);
        read.Serialize(ar);
        // Depends on allData and not on withCell: after the answer No these parts are still in the
        // record and must be read, or the test for remaining bytes below would refuse it.
        if (allData) {
            vak.Serialize(ar, kClipboardVersion);
            kleur.Serialize(ar);
        }
        // The record must be used up exactly and the function type must lie in 0 to 31. A type of
        // 32 or one leftover byte goes the same way as a failed read.
        if (ar.BytesLeft() != 0 || vak.m_nType < 0 || vak.m_nType > 31)
            throw vesk::CArchiveException(vesk::CArchiveException::badSchema, "foreign clipboard record");
    } catch (const vesk::CException&) {
        read.RemoveAll();
        // Restored after RemoveAll, so the saved counts stand whatever removing the objects does
        // to them.
        app.RestoreCounts(before);
        vesk::AfxMessageBox(IDS_KLEMBORD_ONLEESBAAR, vesk::MB_OK | vesk::MB_ICONEXCLAMATION);
        return;
    }
    // The old selection is invalidated while it is still known, then dropped, so that just the
    // pasted objects end up selected.
    invalidateSelection();
    m_selection.clear();
    while (!read.IsEmpty()) {
        // Ownership passes from the list to the document: release gives up the pointer and Add
        // takes it. Taking from the head keeps the order in which the objects were written.
        CDrawObj* obj = read.RemoveHead().release();
        doc->Add(obj);
        m_selection.push_back(obj);
    }
    if (withCell) {
        // Function and colour go to the owner's arrays and to the document's copies below, the
        // same pairs that OnEditClear resets.
        owner->SetVakSpecial(cell, vak.m_nType, vak.m_nValue, vak.m_strText);
        owner->m_kleur[static_cast<std::size_t>(cell)] = kleur;
        doc->m_nType = vak.m_nType;
        doc->m_nValue = vak.m_nValue;
        doc->m_strText = vak.m_strText;
        // Without an own colour the cell shows the sheet's colour, the reverse of what OnEditCopy
        // recorded.
        doc->m_crCell = kleur.HasOwnColour() ? kleur.m_crColour : doc->m_crSheet;
    }
    owner->Changed();
    owner->NotifyViews();
    Invalidate(FALSE);
}

// --- selection and order --------------------------------------------------------

void CVeskVtek::OnSelectAll()
{
    CVeskDtek* doc = GetDocument();
    if (!doc || !doc->List())
        return;
    for (CDrawObj* obj : *doc->List())
        Select(obj, true);
}

// The list order is the drawing order, with the front at the tail. The object is taken out and put
// back elsewhere in the list, and the document is marked changed.
void CVeskVtek::OnOrder(UINT id)
{
    CVeskDtek* doc = GetDocument();
    if (!doc || !doc->List() || m_selection.size() != 1)
        return;
    CDrawObjList& list = *doc->List();
    CDrawObj* obj = m_selection.front();
    vesk::POSITION pos = list.Find(obj);
    if (!pos)
        return;
    switch (id) {
    case kCmdToFront:
        // RemoveAt hands back ownership; release keeps the object from being deleted before the
        // list takes it again. The other cases do the same.
        list.RemoveAt(pos).release();
        list.AddTail(obj);
        break;
    case kCmdToBack:
        list.RemoveAt(pos).release();
        list.AddHead(obj);
        break;
    case kCmdForward: {
        // The neighbour is looked up before the removal, after which pos can no longer be used.
        // With A, B, C and A selected, next is B and the result is B, A, C.
        vesk::POSITION next = pos;
        list.GetNext(next);
        // Already at the front: leaves before anything is marked as changed.
        if (!next)
            return;
        list.RemoveAt(pos).release();
        list.InsertAfter(next, obj);
        break;
    }
    case kCmdBackward: {
        // Mirror of the forward case: with A, B, C and C selected, prev is B and the result is A,
        // C, B. An object already at the back stays put.
        vesk::POSITION prev = pos;
        list.GetPrev(prev);
        if (!prev)
            return;
        list.RemoveAt(pos).release();
        list.InsertBefore(prev, obj);
        break;
    }
    default:
        return;
    }
    if (doc->Owner())
        doc->Owner()->Changed();
    InvalObj(obj);
}

void CVeskVtek::OnColour(bool fill)
{
    SheetApp& app = sheetApp();
    if (m_selection.empty() || !app.m_pDialogs)
        return;
    std::uint32_t colour = 0;
    // A cancelled dialog leaves object and document untouched.
    if (!app.m_pDialogs->RunColorDlg(0, colour))
        return;
    CDrawObj* obj = m_selection.front();
    if (fill)
        obj->SetFillColor(colour);
    else
        obj->SetLineColor(colour);
    if (CVeskDtek* doc = GetDocument(); doc && doc->Owner())
        doc->Owner()->Changed();
    InvalObj(obj);
}

void CVeskVtek::OnProperties()
{
    // Reuses the select tool's double click instead of opening the properties here. No mouse is
    // involved, so a fixed point and no flags are passed.
    if (m_selection.size() == 1 && drawToolState().currentShape == 0)
        if (CDrawTool* select = CDrawTool::FindTool(0))
            select->OnLButtonDblClk(this, 0, {0, 0});
    if (CVeskDtek* doc = GetDocument(); doc && doc->Owner())
        doc->Owner()->Changed();
    Invalidate(FALSE);
}

// --- inserts --------------------------------------------------------------------

void CVeskVtek::addInserted(CDrawObj* obj)
{
    // Callers have checked that there is a document with a cell and pass a released pointer, which
    // Add takes over. Select without its add argument makes the new object the whole selection.
    CVeskDtek* doc = GetDocument();
    doc->Add(obj);
    Select(obj);
    if (doc->Owner()) {
        doc->Owner()->Changed();
        doc->Owner()->NotifyViews();
    }
    Invalidate(FALSE);
}

void CVeskVtek::OnInsertText()
{
    SheetApp& app = sheetApp();
    CVeskDtek* doc = GetDocument();
    // Set before any check, so the last insert command is remembered even when the user cancels.
    // Each insert command has its own number.
    app.m_nLastCellCommand = 5;
    if (!doc || !doc->HasCell() || !app.m_pDialogs)
        return;
    // The dialog is never entered with place 0: it becomes 0x80 and is stored as TOP. A choice of
    // neither top nor bottom gives 0 afterwards, which the next insert turns into 0x80 again.
    if (app.m_nTextPlace == 0) {
        app.m_nTextPlace = 0x80;
        sheetApp().WriteProfile("tekst", "plaatsen", "TOP");
    }
    ICellDialogs::TekstResult out;
    // Cancelling or leaving the text empty inserts nothing and keeps the stored choices.
    if (!app.m_pDialogs->RunTekstDlg(CString(), doc->m_crCell, out) || out.text.IsEmpty())
        return;
    // Top wins if both are set; the profile line below tests in the same order, so the stored word
    // and the number agree.
    app.m_nTextPlace = out.top ? 0x80 : out.bottom ? 0x40 : 0;
    sheetApp().WriteProfile("tekst", "plaatsen", out.top ? "TOP" : out.bottom ? "BOTTOM" : "NO");
    app.m_bScaleText = out.scale;
    sheetApp().WriteProfile("tekst", "schalen", out.scale ? "YES" : "NO");
    GetDrawObjHost().SetCaptionsScaled(out.scale);
    std::unique_ptr<CDrawObj> obj = doc->Owner()->MakeText(out.text, app.m_nTextPlace, out.font, out.colour);
    obj->m_position = kTextRect;
    addInserted(obj.release());
}

void CVeskVtek::OnInsertBliss()
{
    SheetApp& app = sheetApp();
    CVeskDtek* doc = GetDocument();
    app.m_nLastCellCommand = 1;
    if (!doc || !doc->HasCell())
        return;
    ICellDialogs::BlissNr choice;
    if (!app.m_pDialogs || !app.m_pDialogs->RunBlissNrDlg(choice)) {
        SheetApp::NoSymbolChosen();
        return;
    }
    // The number -1 also means no insert, but without the call to NoSymbolChosen.
    if (choice.number == -1 || !app.m_pSymbols)
        return;
    std::unique_ptr<CDrawObj> obj =
        app.m_pSymbols->MakeBliss(kTextRect, choice.number, choice.sizePercent, choice.position, choice.word);
    if (!obj)
        return;
    obj->m_textColor = app.m_crFontColour;
    if (app.m_setTextPlace)
        app.m_setTextPlace(*obj, app.m_nTextPlace);
    // Counted only when an object was made, so that the count matches the drawing.
    ++app.m_nBlissCount;
    // Only ever rises: after symbol 300, inserting 120 leaves it at 300.
    app.m_nHighestBliss = std::max(app.m_nHighestBliss, choice.number);
    addInserted(obj.release());
}

void CVeskVtek::OnInsertGlarvin()
{
    SheetApp& app = sheetApp();
    CVeskDtek* doc = GetDocument();
    app.m_nLastCellCommand = 3;
    if (!doc || !doc->HasCell())
        return;
    int database = 0, conceptCode = 0, synonym = 1;
    CString text;
    std::unique_ptr<CDrawObj> obj;
    // The conditions are tested in turn, so SelectSymbol runs only when both services exist, and 0
    // is its result for success. In the other cases obj stays empty and the single test below
    // handles them.
    if (app.m_pGlarvin && app.m_pSymbols &&
        app.m_pGlarvin->SelectSymbol(&database, &conceptCode, &synonym, &text, 100) == 0)
        obj = app.m_pSymbols->MakeGlarvin(kPictureRect, database, conceptCode, synonym, text.Left(99));
    if (!obj) {
        SheetApp::NoSymbolChosen();
        return;
    }
    obj->m_textColor = app.m_crFontColour;
    if (app.m_setTextPlace)
        app.m_setTextPlace(*obj, app.m_nTextPlace);
    ++app.m_nSymbolCount;
    addInserted(obj.release());
}

void CVeskVtek::OnInsertPicture()
{
    SheetApp& app = sheetApp();
    CVeskDtek* doc = GetDocument();
    app.m_nLastCellCommand = 2;
    if (!doc || !doc->HasCell())
        return;
    // The dialog starts in the program's picture folder each time, not in the folder remembered
    // from the last insert.
    m_strLastPicturePath = app.PictureFolder();
    CString chosen;
    if (!app.m_pDialogs ||
        !app.m_pDialogs->RunPictureDlg(m_strLastPicturePath, vesk::LoadString(IDS_FILTER_AFBEELDING), chosen) ||
        chosen.IsEmpty()) {
        SheetApp::NoSymbolChosen();
        return;
    }
    // Folder and name are kept, and the folder stored, before the file is loaded, so the choice is
    // remembered even if loading fails.
    m_strLastPicturePath = vesk::FolderOfPath(chosen);
    m_strLastPictureName = vesk::NameOfPath(chosen);
    sheetApp().WriteProfile("picture", "path", m_strLastPicturePath.c_str());
    auto obj = std::make_unique<CDrawFiguur>(kPictureRect);
    // The kind of picture is taken from the file's extension. If loading fails, the object is
    // freed on return and nothing has been counted or added.
    if (!obj->m_figuur.LoadFile(chosen, vesk::ExtensionWordOfPath(chosen)))
        return;
    // Both texts start out as the file name.
    obj->m_firstText = m_strLastPictureName;
    obj->m_secondText = m_strLastPictureName;
    obj->m_nTextPlace = app.m_nTextPlace;
    obj->m_textColor = app.m_crFontColour;
    ++app.m_nPictureCount;
    addInserted(obj.release());
}
