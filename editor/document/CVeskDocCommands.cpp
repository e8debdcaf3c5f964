// The cell commands of a sheet. They open their dialogs through the
// application's ICellDialogs; without one a command acts as if cancelled.
#include <array>

#include <cstdlib>

#include "editor/document/BlissColours.h"
#include "editor/document/CDrawFiguur.h"
#include "editor/document/CVeskDoc.h"
#include "editor/document/CVeskDtek.h"
#include "editor/document/CellDialogs.h"
#include "editor/document/DrawObjHost.h"
#include "editor/document/SymbolObjects.h"
#include "editor/document/DocumentStrings.h"
#include "editor/document/SheetApp.h"
#include "editor/document/NeighbourServices.h"
#include "platform/base/MessageBox.h"
#include "platform/base/Paths.h"
#include "platform/base/StringTable.h"
#include "platform/ui/CmdTarget.h"

using vesk::CString;

namespace {

// Runs the commands that act on a cell of a sheet. mapCommands ties menu ids to the On...
// handlers, which take the current cell; the ...At methods do the work for a given cell, so the
// drawing document can share them. An insert command opens the drawing window instead when the
// cell already holds an object of that kind. SheetApp holds what the commands share: the dialogs,
// the object counts, the text defaults and m_nLastCellCommand, whose numbers are the ones
// DoVakCommand runs.
enum CellCommand { cmdBliss = 1, cmdFiguur = 2, cmdGlarvin = 3, cmdTekst = 5, cmdKleur = 6, cmdBlissKleur = 7, cmdSoort = 8 };

// Entries go to the "tekst" section unless the caller names another, as the picture folder does.
void writeProfile(const char* entry, const char* value, const char* section = "tekst")
{
    sheetApp().WriteProfile(section, entry, value);
}

// The ids for sending, new, close and save serve only the enabling rule; mapCommands binds no
// handler to them.
enum CommandId : unsigned {
    ID_ZEND_BLADEN = 32797,
    ID_FILE_NEW = 57600,
    ID_FILE_CLOSE = 57602,
    ID_FILE_SAVE = 57603,
    ID_FILE_SAVE_AS = 57604,
    ID_SOORT_VAK = 32805,
    ID_SAVE_AS_LIBRARY = 32814,
    ID_INSERT_BLISS = 32820,
    ID_BLISS_SYMBOOL = 32821,
    ID_INSERT_GLARVIN = 32896,
    ID_GLARVIN_SYMBOOL = 32894,
    ID_INSERT_FIGUUR = 32954,
    ID_AFBEELDING = 32953,
    ID_INSERT_TEKST = 32920,
    ID_TEKST = 32803,
    ID_KLEUR_VAK = 32919,
    ID_KLEUR_BLISSVAK = 32942,
    ID_RESET_KLEUR_VAK = 32938,
};

// A word-form cell's proposal: the text before the separator, after its '!',
// without trailing spaces.
CString wordFormProposal(const CString& cellText)
{
    CString s = cellText;
    // Cut before looking for '!', so a '!' behind the separator is not taken for the word's
    // prefix.
    const int sep = s.Find(TextSeparator);
    if (sep >= 0)
        s = s.Left(sep);
    // The first '!' counts: "v!lopen  " gives "lopen". A text without one is kept from its start.
    const int bang = s.Find('!');
    if (bang >= 0)
        s = s.Mid(bang + 1);
    std::string& raw = s.str();
    while (!raw.empty() && raw.back() == ' ')
        raw.pop_back();
    return s;
}

}  // namespace

void CVeskDoc::mapCommands()
{
    // Two ids may share one handler: each insert command has a second id that runs the same
    // method.
    const std::pair<unsigned, void (CVeskDoc::*)()> commands[] = {
        {ID_SOORT_VAK, &CVeskDoc::OnSoortVak},         {ID_SAVE_AS_LIBRARY, &CVeskDoc::OnSaveAsLibrary},
        {ID_INSERT_BLISS, &CVeskDoc::OnInsertBliss},   {ID_BLISS_SYMBOOL, &CVeskDoc::OnInsertBliss},
        {ID_INSERT_GLARVIN, &CVeskDoc::OnInsertGlarvin}, {ID_GLARVIN_SYMBOOL, &CVeskDoc::OnInsertGlarvin},
        {ID_INSERT_FIGUUR, &CVeskDoc::OnInsertFiguur}, {ID_AFBEELDING, &CVeskDoc::OnInsertFiguur},
        {ID_INSERT_TEKST, &CVeskDoc::OnInsertTekst},   {ID_TEKST, &CVeskDoc::OnInsertTekst},
        {ID_KLEUR_VAK, &CVeskDoc::OnKleurVak},         {ID_KLEUR_BLISSVAK, &CVeskDoc::OnKleurBlissVak},
        {ID_RESET_KLEUR_VAK, &CVeskDoc::OnResetKleurVak},
    };
    for (const auto& [id, handler] : commands) {
        // Plain copies, because a lambda cannot capture structured bindings before C++20. Captured
        // by value, they stay valid after the loop and its table are gone.
        const auto run = handler;
        const unsigned cmd = id;
        MapCommand(id, [this, run, cmd] {
            // A command reached while its rule says no (a stale toolbar) does nothing.
            if (IsCommandEnabled(cmd))
                (this->*run)();
        });
        // The same rule that guards the command sets the look of its menu item or button, so the
        // two cannot disagree about an id.
        MapUpdate(id, [this](vesk::CCmdUI* ui) { ui->Enable(IsCommandEnabled(ui->m_nID)); });
    }
}

// Walks the cell's list until the first object of the kind; a number outside the sheet holds
// nothing.
bool CVeskDoc::holds(int cell, DrawKind kind) const
{
    if (!IsCell(cell))
        return false;
    for (CDrawObj* obj : m_objects[static_cast<std::size_t>(cell)])
        if (KindOf(obj) == kind)
            return true;
    return false;
}

// Runs a command by its short number. The handlers are called directly, without the
// IsCommandEnabled test a mapped id goes through. A number without a case, such as 4, does
// nothing.
void CVeskDoc::DoVakCommand(int n)
{
    switch (n) {
    case cmdBliss:
        OnInsertBliss();
        break;
    case cmdFiguur:
        OnInsertFiguur();
        break;
    case cmdGlarvin:
        OnInsertGlarvin();
        break;
    case cmdTekst:
        OnInsertTekst();
        break;
    case cmdKleur:
        OnKleurVak();
        break;
    case cmdBlissKleur:
        OnKleurBlissVak();
        break;
    case cmdSoort:
        OnSoortVak();
        break;
    default:
        break;
    }
}

void CVeskDoc::OnInsertTekst()
{
    const int cell = CurrentCell();
    if (!IsCell(cell))
        return;
    // A cell with a text is edited in the drawing window, and the last command then stays what it
    // was.
    if (holds(cell, DrawKind::Text)) {
        OpenTekening();
        return;
    }
    // An empty proposal and no replacing: there is no old text here, since holds has just ruled it
    // out.
    runTekst(cell, CString(), false);
    sheetApp().m_nLastCellCommand = cmdTekst;
}

bool CVeskDoc::runTekst(int cell, const CString& proposed, bool replaceOld)
{
    SheetApp& app = sheetApp();
    // Place 0 is turned into top and stored before the dialog opens, so this change remains even
    // after a cancel.
    if (app.m_nTextPlace == 0) {
        app.m_nTextPlace = 0x80;
        writeProfile("plaatsen", "TOP");
    }
    ICellDialogs::TekstResult out;
    if (!app.m_pDialogs || !app.m_pDialogs->RunTekstDlg(proposed, ShownColour(cell), out))
        return false;
    CDrawObjList& list = m_objects[static_cast<std::size_t>(cell)];
    bool removed = false;
    if (replaceOld) {
        // Only now, after OK: a cancelled dialog keeps the old texts.
        for (vesk::POSITION pos = list.GetHeadPosition(); pos;) {
            // GetNext moves pos on before DeleteObject takes the entry out of the list; the other
            // way round the walk would continue from a removed position.
            CDrawObj* obj = list.GetNext(pos);
            if (KindOf(obj) == DrawKind::Text) {
                DeleteObject(cell, obj);
                removed = true;
            }
        }
    }
    // OK without a text adds nothing and keeps the settings as they were.
    if (out.text.IsEmpty()) {
        // With no new text the views need telling only when an old one has gone. The answer is
        // still true, because it reports OK and not whether a text was added.
        if (removed) {
            Changed();
            NotifyViews();
        }
        return true;
    }
    // Top wins if both top and bottom are set. The choice becomes the application's default, which
    // later symbols and pictures take as well.
    if (out.top) {
        app.m_nTextPlace = 0x80;
        writeProfile("plaatsen", "TOP");
    } else if (out.bottom) {
        app.m_nTextPlace = 0x40;
        writeProfile("plaatsen", "BOTTOM");
    } else {
        app.m_nTextPlace = 0;
        writeProfile("plaatsen", "NO");
    }
    app.m_bScaleText = out.scale;
    writeProfile("schalen", out.scale ? "YES" : "NO");
    GetDrawObjHost().SetCaptionsScaled(out.scale);
    // The list stores plain pointers, so release hands the new object over to the cell.
    list.AddTail(MakeText(out.text, app.m_nTextPlace, out.font, out.colour).release());
    Changed();
    NotifyViews();
    return true;
}

bool CVeskDoc::KleurVakAt(int cell)
{
    SheetApp& app = sheetApp();
    if (!IsCell(cell))
        return false;
    std::uint32_t colour = 0;
    // The dialog starts with the colour on show, so a cell without its own colour opens with the
    // sheet's. OK stores the answer as the cell's own colour, even if it equals the sheet's.
    if (!app.m_pDialogs || !app.m_pDialogs->RunColorDlg(ShownColour(cell), colour))
        return false;
    m_kleur[static_cast<std::size_t>(cell)].m_crColour = colour;
    app.m_nLastCellCommand = cmdKleur;
    Changed();
    NotifyViews();
    return true;
}

void CVeskDoc::OnKleurVak() { KleurVakAt(CurrentCell()); }

bool CVeskDoc::KleurBlissVakAt(int cell)
{
    SheetApp& app = sheetApp();
    if (!IsCell(cell))
        return false;
    CVakInstellingen& kleur = m_kleur[static_cast<std::size_t>(cell)];
    // Finds the palette index of the cell's colour. kNoBlissColour stays when nothing matches, for
    // instance when the cell has a free colour.
    int start = kNoBlissColour;
    for (std::size_t i = 0; i < kBlissColours.size(); ++i)
        if (kleur.m_crColour == kBlissColours[i])
            start = static_cast<int>(i);
    int chosen = start;
    const bool ok = app.m_pDialogs && app.m_pDialogs->RunBlissKleurDlg(start, chosen);
    if (ok) {
        // An index outside 0 to kNoBlissColour - 1 means no palette colour: the cell keeps what it
        // has, and the command still counts as done.
        if (chosen >= 0 && chosen < kNoBlissColour)
            kleur.m_crColour = kBlissColours[static_cast<std::size_t>(chosen)];
        app.m_nLastCellCommand = cmdBlissKleur;
    }
    Changed();
    NotifyViews();
    return ok;
}

void CVeskDoc::OnKleurBlissVak() { KleurBlissVakAt(CurrentCell()); }

bool CVeskDoc::CanResetKleurVak() const
{
    // The order matters: IsCellSelected also checks the cell number, so the array is indexed only
    // with a valid one.
    return IsCellSelected() && m_kleur[static_cast<std::size_t>(CurrentCell())].HasOwnColour();
}

void CVeskDoc::ResetKleurVakAt(int cell)
{
    if (!IsCell(cell))
        return;
    // Resetting stores the marker for "no own colour" rather than a copy of the sheet's colour, so
    // the cell follows later changes of the sheet.
    m_kleur[static_cast<std::size_t>(cell)].m_crColour = CVakInstellingen::NoOwnColour;
    Changed();
    NotifyViews();
}

void CVeskDoc::OnResetKleurVak() { ResetKleurVakAt(CurrentCell()); }

bool CVeskDoc::SoortVakAt(int cell)
{
    SheetApp& app = sheetApp();
    if (!IsCell(cell))
        return false;
    const CVakSpecial& vak = m_vak[static_cast<std::size_t>(cell)];
    const ICellDialogs::SoortVak start{vak.m_nType, vak.m_nValue, vak.m_strText};
    ICellDialogs::SoortVak out;
    if (!app.m_pDialogs || !app.m_pDialogs->RunSoortVakDlg(start, out))
        return false;
    // Goes through SetVakSpecial and not straight into m_vak, because that method keeps the
    // type-10 bookkeeping.
    SetVakSpecial(cell, out.type, out.value, out.text);
    // Must follow SetVakSpecial: EditVakTekstAt builds its proposal from the text just stored in
    // the cell.
    if (out.type == ToRaw(CellType::WordFormText) && app.m_bWordFormText)
        EditVakTekstAt(cell);
    Changed();
    // Set after EditVakTekstAt, which leaves cmdTekst behind; set earlier, the last command would
    // be the text and not the cell's function.
    app.m_nLastCellCommand = cmdSoort;
    return true;
}

void CVeskDoc::OnSoortVak() { SoortVakAt(CurrentCell()); }

bool CVeskDoc::EditVakTekstAt(int cell)
{
    if (!IsCell(cell))
        return false;
    // Replaces the old texts, so a changed word does not end up beside the previous one. That
    // happens only after OK, inside runTekst.
    const bool ok = runTekst(cell, wordFormProposal(m_vak[static_cast<std::size_t>(cell)].m_strText), true);
    sheetApp().m_nLastCellCommand = cmdTekst;
    return ok;
}

void CVeskDoc::EditVakTekst() { EditVakTekstAt(CurrentCell()); }

void CVeskDoc::OpenTekening()
{
    SheetApp& app = sheetApp();
    const int cell = CurrentCell();
    if (!IsCell(cell))
        return;
    // The drawing document is made on first use and then reused. m_drawingDocStore owns it;
    // m_pDrawingDoc is the pointer the code works with.
    if (!app.m_pDrawingDoc) {
        app.m_drawingDocStore = std::make_unique<CVeskDtek>();
        app.m_pDrawingDoc = app.m_drawingDocStore.get();
    }
    Changed();
    // The document must point at its sheet and cell before the window is shown, or the window
    // would open on the previous cell.
    app.m_pDrawingDoc->SetCell(this, cell);
    app.m_bDrawingOpen = true;
    app.m_pDrawingOwner = this;
    if (app.m_showDrawingWindow)
        app.m_showDrawingWindow(*app.m_pDrawingDoc);
}

bool CVeskDoc::IsCommandEnabled(unsigned id) const
{
    const SheetApp& app = sheetApp();
    switch (id) {
    case ID_ZEND_BLADEN:
        return app.m_nTransferState == 0;
    case ID_FILE_NEW:
        // False once the set has reached kMaxBladen sheets.
        return app.m_nAantalBladen < SheetApp::kMaxBladen;
    case ID_FILE_CLOSE:
    case ID_FILE_SAVE:
    case ID_FILE_SAVE_AS:
    case ID_SAVE_AS_LIBRARY:
        return true;
    case ID_SOORT_VAK:
    case ID_INSERT_FIGUUR:
    case ID_AFBEELDING:
    case ID_INSERT_TEKST:
    case ID_TEKST:
    case ID_KLEUR_VAK:
    case ID_KLEUR_BLISSVAK:
        return IsCellSelected();
    case ID_INSERT_BLISS:
    case ID_BLISS_SYMBOOL:
        return IsCellSelected() && app.m_bBlissInUse;
    case ID_INSERT_GLARVIN:
    case ID_GLARVIN_SYMBOOL:
        return IsCellSelected() && app.m_bGlarvinInUse;
    case ID_RESET_KLEUR_VAK:
        return CanResetKleurVak();
    default:
        return false;
    }
}

// Expects an existing cell and a non-null object, which the callers have checked. Counting the
// symbol is left to them, since each kind has its own counter.
void CVeskDoc::appendSymbol(int cell, std::unique_ptr<CDrawObj> obj)
{
    SheetApp& app = sheetApp();
    obj->m_textColor = app.m_crFontColour;
    if (app.m_setTextPlace)
        app.m_setTextPlace(*obj, app.m_nTextPlace);
    m_objects[static_cast<std::size_t>(cell)].AddTail(obj.release());
    Changed();
    NotifyViews();
}

// Only the count of the kind added changes: the other objects of the cell
// stay where they are, so their counts stay too.
void CVeskDoc::OnInsertBliss()
{
    SheetApp& app = sheetApp();
    const int cell = CurrentCell();
    if (!IsCell(cell))
        return;
    if (holds(cell, DrawKind::Bliss)) {
        OpenTekening();
        return;
    }
    ICellDialogs::BlissNr choice;
    if (!app.m_pDialogs || !app.m_pDialogs->RunBlissNrDlg(choice)) {
        SheetApp::NoSymbolChosen();
    } else if (choice.number != -1 && app.m_pSymbols) {
        // The box is 620 by 460 units around the origin (-310 to 310 and -230 to 230).
        std::unique_ptr<CDrawObj> obj = app.m_pSymbols->MakeBliss(CDrawObj::Rect{-310, -230, 310, 230}, choice.number,
                                                                  choice.sizePercent, choice.position, choice.word);
        // Counts rise only when an object was really made and added; a cancel or a null result
        // leaves them alone.
        if (obj) {
            appendSymbol(cell, std::move(obj));
            ++app.m_nBlissCount;
            app.m_nHighestBliss = std::max(app.m_nHighestBliss, choice.number);
        }
    }
    app.m_nLastCellCommand = cmdBliss;
}

void CVeskDoc::OnInsertGlarvin()
{
    SheetApp& app = sheetApp();
    const int cell = CurrentCell();
    if (!IsCell(cell))
        return;
    if (holds(cell, DrawKind::DatabaseSymbol)) {
        OpenTekening();
        return;
    }
    int database = 0, conceptCode = 0, synonym = 1;
    CString text;
    std::unique_ptr<CDrawObj> obj;
    // A result of 0 is a pick. At most 99 characters of the text are passed on. A missing library,
    // a cancel or a symbol that cannot be made all end with obj null.
    if (app.m_pGlarvin && app.m_pSymbols &&
        app.m_pGlarvin->SelectSymbol(&database, &conceptCode, &synonym, &text, 100) == 0)
        obj = app.m_pSymbols->MakeGlarvin(CDrawObj::Rect{-310, 230, 310, -230}, database, conceptCode, synonym,
                                          text.Left(99));
    if (obj) {
        appendSymbol(cell, std::move(obj));
        ++app.m_nSymbolCount;
    } else {
        SheetApp::NoSymbolChosen();
    }
    app.m_nLastCellCommand = cmdGlarvin;
}

void CVeskDoc::OnInsertFiguur()
{
    SheetApp& app = sheetApp();
    const int cell = CurrentCell();
    if (!IsCell(cell))
        return;
    if (holds(cell, DrawKind::Picture)) {
        OpenTekening();
        return;
    }
    const CString folder = app.PictureFolder();
    CString chosen;
    if (!app.m_pDialogs ||
        !app.m_pDialogs->RunPictureDlg(folder, vesk::LoadString(IDS_FILTER_AFBEELDING), chosen) || chosen.IsEmpty()) {
        SheetApp::NoSymbolChosen();
        app.m_nLastCellCommand = cmdFiguur;
        return;
    }
    // Folder and name are remembered before loading, so a picture that fails to load still sets
    // the folder.
    m_strLastPicturePath = vesk::FolderOfPath(chosen);
    m_strLastPictureName = vesk::NameOfPath(chosen);
    writeProfile("path", m_strLastPicturePath.c_str(), "picture");
    auto obj = std::make_unique<CDrawFiguur>(CDrawObj::Rect{-310, 230, 310, -230});
    // On failure the unique_ptr frees the object, and neither the cell nor the last command
    // changes.
    if (!obj->m_figuur.LoadFile(chosen, vesk::ExtensionWordOfPath(chosen))) {
        CString text;
        vesk::AfxFormatString1(text, IDS_AFBEELDING_NIET_GELADEN, chosen);
        vesk::AfxMessageBox(text, vesk::MB_OK | vesk::MB_ICONEXCLAMATION);
        return;
    }
    obj->m_firstText = m_strLastPictureName;
    obj->m_secondText = m_strLastPictureName;
    obj->m_nTextPlace = app.m_nTextPlace;
    obj->m_textColor = app.m_crFontColour;
    obj->m_logfont = app.m_lfFont;
    // A picture added to a cell that holds an Embedded object does not raise the picture count.
    const bool embedded = holds(cell, DrawKind::Embedded);
    m_objects[static_cast<std::size_t>(cell)].AddTail(obj.release());
    Changed();
    NotifyViews();
    if (!embedded)
        ++app.m_nPictureCount;
    app.m_nLastCellCommand = cmdFiguur;
}

void CVeskDoc::OnSaveAsLibrary()
{
    SheetApp& app = sheetApp();
    CString chosen;
    if (!app.m_pDialogs ||
        !app.m_pDialogs->RunSaveLibraryDlg(app.m_strLibraryFolder, vesk::LoadString(IDS_FILTER_BIBLIOTHEEK), chosen))
        return;
    // A failed write has been reported by the save itself.
    vesk::Result<CString> written = SaveAsLibrary(chosen);
    // Passes the path really written, not the chosen one: "dieren.oud.zvb" is saved as
    // "dieren.ZVL".
    if (written.ok() && app.m_libraryListChanged)
        app.m_libraryListChanged(*written);
}
