/*
 * Shows and changes drawn objects through dialogs, picking the handling by the object's runtime
 * type. Edits follow one path: refuse a symbol whose library is not in use, fill a dialog from the
 * object, and after acceptance write the fields back and ask for a redraw. Captions of all kinds
 * share EditTekst, which reaches the right string through CaptionOf. Bliss and Glarvin symbols
 * have their own choosers, and remaining shapes get the fill and line dialog. The last two methods
 * pass change notices and new objects on to the document that holds them.
 */
#include "editor/shell/EditorDrawObjHost.h"

#include <algorithm>

#include "editor/document/CDrawBliss.h"
#include "editor/document/CDrawFiguur.h"
#include "editor/document/CDrawGlarvin.h"
#include "editor/document/CDrawOleObj.h"
#include "editor/document/CDrawText.h"
#include "editor/document/SheetApp.h"
#include "editor/document/CVeskDoc.h"
#include "editor/document/CVeskDtek.h"
#include "editor/document/CellDialogs.h"
#include "editor/document/NeighbourServices.h"
#include "editor/document/SymbolObjectServices.h"
#include "editor/views/CFiguurEigenschappenDlg.h"
#include "editor/views/CVakInfoBlissDlg.h"
#include "editor/views/CVakInfoGlarvinDlg.h"
#include "editor/views/CTekstDlg.h"

using namespace vesk;

namespace {

// A symbol of a library that is not in use is not opened at all.
bool LibraryMissing(const CDrawObj& obj)
{
    // Just these two kinds depend on a library; every other kind falls through to false and can
    // always be opened.
    if (dynamic_cast<const CDrawBliss*>(&obj))
        return !sheetApp().m_bBlissInUse;
    if (dynamic_cast<const CDrawGlarvin*>(&obj))
        return !sheetApp().m_bGlarvinInUse;
    return false;
}

// The caption string each kind edits; null for kinds without one here.
// `original` is the string shown beside it.
CString* CaptionOf(CDrawObj& obj, std::int32_t*& place, CString& original)
{
    // The returned pointer and place point into the object itself, so writing through them changes
    // it. When null is returned, place and original are left as they were, so callers must test
    // the result first.
    if (auto* b = dynamic_cast<CDrawBliss*>(&obj)) {
        place = &b->m_nTextPlace;
        original = b->m_strWord;
        return &b->m_strDisplayText;
    }
    if (auto* g = dynamic_cast<CDrawGlarvin*>(&obj)) {
        place = &g->m_nTextPlace;
        original = g->m_strFirstText;
        return &g->m_strSecondText;
    }
    if (auto* t = dynamic_cast<CDrawText*>(&obj)) {
        place = &t->m_nTextPlace;
        original = t->m_text;
        return &t->m_captionText;
    }
    if (auto* f = dynamic_cast<CDrawFiguur*>(&obj)) {
        place = &f->m_nTextPlace;
        original = f->m_firstText;
        return &f->m_secondText;
    }
    if (auto* o = dynamic_cast<CDrawOleObj*>(&obj)) {
        place = &o->m_nTextPlace;
        original = o->m_strFirstText;
        return &o->m_strSecondText;
    }
    return nullptr;
}

// The colour of the cell that holds the object, as the sheet shows it.
std::uint32_t CellBackground(const CDrawObj& obj)
{
    // A drawing opened from a cell does not hold the colour itself; its owner is asked for the
    // colour of that cell number.
    if (auto* drawing = dynamic_cast<const CVeskDtek*>(obj.m_pDocument); drawing && drawing->HasCell())
        return drawing->Owner()->ShownColour(drawing->m_nCell);
    // An object directly on a sheet does not know its cell, so the cells are searched for its
    // pointer. If no cell has it, the sheet's own colour is used.
    if (auto* sheet = dynamic_cast<const CVeskDoc*>(obj.m_pDocument)) {
        for (int cell = 0; cell < CVeskDoc::kCells; ++cell)
            if (sheet->m_objects[static_cast<std::size_t>(cell)].Find(const_cast<CDrawObj*>(&obj)))
                return sheet->ShownColour(cell);
        return sheet->m_blad.sheetColour;
    }
    return 0xFFFFFF;
}

CString PlaceText(std::int32_t place)
{
    // Bits 6 and 7 alone decide, so 0x41 still gives "Onder". With neither or both of them set the
    // answer is "Geen tekst".
    switch (place & 0xC0) {
    case 0x40:
        return "Onder";
    case 0x80:
        return "Boven";
    default:
        return "Geen tekst";
    }
}

}  // namespace

void EditorDrawObjHost::ShowVakInfo(CDrawObj& obj)
{
    // The information dialogs read the symbol libraries; without them in use
    // there is nothing to show.
    if (LibraryMissing(obj))
        return;
    const SheetApp& app = sheetApp();
    if (auto* b = dynamic_cast<CDrawBliss*>(&obj)) {
        const int standard = symbolObjectState().blissStandardCount;
        const int extended = symbolObjectState().blissExtendedCount;
        CVakInfoBlissDlg dlg;
        dlg.m_strOrigineel = b->m_strWord;
        // Numbers above 20000 count into the extended set: 20005 is its fifth symbol. With an
        // extended count of 4 that symbol does not exist, and the message replaces the text.
        dlg.m_strTekst = b->m_nBlissNr > 20000 && b->m_nBlissNr - 20000 > extended ? CString("Symbool niet in de database")
                                                                                  : b->m_strDisplayText;
        // Extended symbols are shown as numbered on after the standard ones. With a standard count
        // of 3000, 20005 is shown as 3005, while 20000 and lower are shown unchanged.
        dlg.m_nNummer = b->m_nBlissNr <= 20000 ? b->m_nBlissNr : b->m_nBlissNr - 20000 + standard;
        dlg.m_nSchaal = b->m_nSize;
        static const char* const kPlaces[] = {"Links boven", "Links onder", "Midden", "Midden"};
        // The mask keeps the index within the four entries; values 2 and 3 both mean the middle.
        dlg.m_strPositieSymbool = kPlaces[b->m_nFlags & 3];
        // Bits 12 to 15 are read as one number and must equal 1: 0x1000 gives "Ja", 0x2000 gives
        // "Nee".
        dlg.m_strVet = ((b->m_nFlags >> 12) & 0xF) == 1 ? "Ja" : "Nee";
        dlg.m_strPositieTekst = PlaceText(b->m_nTextPlace);
        dlg.DoModal();
        return;
    }
    if (auto* g = dynamic_cast<CDrawGlarvin*>(&obj)) {
        CVakInfoGlarvinDlg dlg;
        dlg.m_strOrigineel = g->m_strFirstText;
        dlg.m_strTekst = g->m_strSecondText;
        dlg.m_nConcept = g->m_nConceptCode;
        dlg.m_nSynoniem = g->m_nSynonym;
        CString name;
        // GetDBInfoByID answers 0 on success. Without the library object, or on another answer,
        // the database number stands in for its name.
        if (app.m_pGlarvin && app.m_pGlarvin->GetDBInfoByID(g->m_nDatabaseId, &name) == 0)
            dlg.m_strDatabase = name;
        else
            dlg.m_strDatabase = CString::Format("%d", g->m_nDatabaseId);
        dlg.m_strPositieTekst = PlaceText(g->m_nTextPlace);
        dlg.DoModal();
    }
}

void EditorDrawObjHost::EditTekst(CDrawObj& obj, DrawObjView* view)
{
    if (LibraryMissing(obj))
        return;
    std::int32_t* place = nullptr;
    CString original;
    CString* caption = CaptionOf(obj, place, original);
    if (!caption)
        return;
    CTekstDlg dlg;
    dlg.m_strTekst = *caption;
    dlg.m_strOrigineel = original;
    dlg.m_nPlace = *place;
    dlg.m_bMeeVeranderen = Captions().scaled ? 1 : 0;
    dlg.m_lf = obj.m_logfont;
    dlg.m_crText = obj.m_textColor;
    dlg.m_crBackground = CellBackground(obj) & 0xFFFFFF;
    // Up to here the object is untouched, so leaving now needs no undo. After OK the whole place
    // value is replaced, and below wins when both boxes are ticked.
    if (dlg.DoModal() != IDOK)
        return;
    *place = dlg.m_bOnder ? TextPlaceBelow : dlg.m_bBoven ? TextPlaceAbove : 0;
    // Scaling is one setting for all captions, not a field of this object. It is changed at once
    // and then handed to m_writeScaling, which is tested first because calling an empty
    // std::function throws.
    SetCaptionsScaled(dlg.m_bMeeVeranderen != 0);
    if (m_writeScaling)
        m_writeScaling(dlg.m_bMeeVeranderen != 0);
    *caption = dlg.m_strTekst;
    // A text object keeps its string twice, as m_text and as m_captionText. CaptionOf gave the
    // second, so the first is set here to keep both equal.
    if (auto* t = dynamic_cast<CDrawText*>(&obj))
        t->m_text = dlg.m_strTekst;
    obj.m_logfont = dlg.m_lf;
    obj.m_textColor = dlg.m_crText;
    if (view)
        view->InvalObj(&obj);
    else
        obj.Invalidate();
}

void EditorDrawObjHost::EditProperties(CDrawObj& obj, DrawObjView* view)
{
    // These kinds must be turned away here, because the shape dialog at the end accepts any object
    // that gets that far.
    if (LibraryMissing(obj) || dynamic_cast<CDrawFiguur*>(&obj) || dynamic_cast<CDrawOleObj*>(&obj))
        return;
    if (dynamic_cast<CDrawText*>(&obj)) {
        EditTekst(obj, view);
        return;
    }
    if (auto* b = dynamic_cast<CDrawBliss*>(&obj)) {
        // editBliss does not report whether anything changed, so the redraw is asked for after a
        // cancel too.
        editBliss(*b);
        obj.Invalidate();
        return;
    }
    if (auto* g = dynamic_cast<CDrawGlarvin*>(&obj)) {
        editGlarvin(*g);
        obj.Invalidate();
        return;
    }
    CFiguurEigenschappenDlg dlg;
    dlg.m_bUitvullen = obj.m_bBrush ? 1 : 0;
    // Width 0 stands for no line, in both directions. Choosing 0 switches the pen off but leaves
    // the old width in m_logpen; choosing 3 switches it on and stores 3 for both x and y.
    dlg.m_nLijnDikte = obj.m_bPen ? obj.m_logpen.lopnWidth.x : 0;
    if (dlg.DoModal() != IDOK)
        return;
    obj.m_bBrush = dlg.m_bUitvullen != 0;
    obj.m_bPen = dlg.m_nLijnDikte != 0;
    if (obj.m_bPen)
        obj.m_logpen.lopnWidth = {dlg.m_nLijnDikte, dlg.m_nLijnDikte};
    if (view)
        view->InvalObj(&obj);
    else
        obj.Invalidate();
}

// The Bliss number dialog on the symbol: another symbol brings its own word as the text shown.
void EditorDrawObjHost::editBliss(CDrawBliss& b)
{
    ICellDialogs* dialogs = sheetApp().m_pDialogs;
    if (!dialogs)
        return;
    ICellDialogs::BlissNr choice;
    choice.word = b.m_strWord;
    choice.sizePercent = b.m_nSize;
    choice.number = b.m_nBlissNr;
    choice.position = b.m_nFlags;
    if (!dialogs->RunBlissNrDlg(choice))
        return;
    // Must be compared before m_nBlissNr is overwritten below, or a new symbol would never be
    // noticed. With the same number, a caption the user typed earlier survives a change of size or
    // position.
    if (choice.number != b.m_nBlissNr)
        b.m_strDisplayText = choice.word;
    b.m_nSize = choice.sizePercent;
    b.m_nBlissNr = choice.number;
    b.m_strWord = choice.word;
    b.m_nFlags = choice.position;
    SheetApp& app = sheetApp();
    // The highest number only rises: with 1200 stored, choosing 900 leaves 1200 and choosing 1500
    // makes it 1500.
    app.m_nHighestBliss = std::max(app.m_nHighestBliss, choice.number);
}

// The database's chooser starts on the symbol; another concept brings its own text as the caption.
void EditorDrawObjHost::editGlarvin(CDrawGlarvin& g)
{
    IGlarvinHolder* glarvin = sheetApp().m_pGlarvin;
    if (!glarvin)
        return;
    // The chooser works on copies, so when it returns anything but 0 the symbol keeps its old
    // entry.
    int database = g.m_nDatabaseId, conceptCode = g.m_nConceptCode, synonym = g.m_nSynonym;
    // The chooser's buffer holds 100 characters; a longer text is not offered.
    CString text = g.m_strFirstText.GetLength() < 100 ? g.m_strFirstText : CString();
    if (glarvin->SelectSymbol(&database, &conceptCode, &synonym, &text, 100) != 0)
        return;
    // 99 characters and the closing zero fill the buffer of 100, so a text kept here can be
    // offered again next time.
    text = text.Left(99);
    // Compared before the new concept is stored. Another synonym of the same concept keeps the
    // caption.
    if (conceptCode != g.m_nConceptCode)
        g.m_strSecondText = text;
    g.m_nDatabaseId = database;
    g.m_nConceptCode = conceptCode;
    g.m_nSynonym = synonym;
    g.m_strFirstText = text;
    // The data of the old entry is not what is drawn any more.
    g.ReleaseCachedData();
}

// A drawing gets the hint and the object, so its views can tell what changed; a sheet gets a plain
// notice. Null or another kind of document is ignored.
void EditorDrawObjHost::UpdateAllViews(vesk::CDocument* doc, int hint, CDrawObj* obj)
{
    if (auto* drawing = dynamic_cast<CVeskDtek*>(doc))
        drawing->NotifyViews(hint, obj);
    else if (auto* sheet = dynamic_cast<CVeskDoc*>(doc))
        sheet->NotifyViews();
}

// Accepts just a drawing that belongs to a cell. On false the object has not been passed on, so
// the caller still has to deal with it.
bool EditorDrawObjHost::AddToDrawing(vesk::CDocument* doc, CDrawObj* obj)
{
    auto* drawing = dynamic_cast<CVeskDtek*>(doc);
    if (!drawing || !drawing->HasCell())
        return false;
    drawing->Add(obj);
    return true;
}
