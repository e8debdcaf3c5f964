// The cell commands of a sheet. The dialogs they open arrive with the editor's
// dialogs (ICellDialogs); without them a command acts as if cancelled.
#include <array>

#include "editor/document/CVeskDoc.h"
#include "editor/document/CVeskDtek.h"
#include "editor/document/DocumentStrings.h"
#include "editor/document/SheetApp.h"
#include "platform/base/MessageBox.h"

using vesk::CString;

namespace {

// The Bliss colours in the order of the Bliss colour dialog; index 5 is "none".
constexpr std::array<std::uint32_t, 5> kBlissColours = {0x4FA7FF, 0xFFBF39, 0x00F279, 0x2BFFFF, 0xFFFFFF};
constexpr int kNoBlissColour = 5;

enum CellCommand { cmdBliss = 1, cmdFiguur = 2, cmdGlarvin = 3, cmdTekst = 5, cmdKleur = 6, cmdBlissKleur = 7, cmdSoort = 8 };

void writeProfile(const char* entry, const char* value)
{
    SheetApp& app = sheetApp();
    if (app.m_writeProfile)
        app.m_writeProfile("tekst", entry, value);
}

// A word-form cell's proposal: the text before the separator, after its '!',
// without trailing spaces.
CString wordFormProposal(const CString& cellText)
{
    CString s = cellText;
    const int sep = s.Find(TextSeparator);
    if (sep >= 0)
        s = s.Left(sep);
    const int bang = s.Find('!');
    if (bang >= 0)
        s = s.Mid(bang + 1);
    std::string& raw = s.str();
    while (!raw.empty() && raw.back() == ' ')
        raw.pop_back();
    return s;
}

}  // namespace

bool CVeskDoc::holds(int cell, DrawKind kind) const
{
    if (!IsCell(cell))
        return false;
    for (CDrawObj* obj : m_objects[static_cast<std::size_t>(cell)])
        if (KindOf(obj) == kind)
            return true;
    return false;
}

void CVeskDoc::DoVakCommand(int n)
{
    switch (n) {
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
        // Bliss, database symbols and pictures arrive with their objects.
        break;
    }
}

void CVeskDoc::OnInsertTekst()
{
    const int cell = CurrentCell();
    if (!IsCell(cell))
        return;
    if (holds(cell, DrawKind::Text)) {
        OpenTekening();
        return;
    }
    runTekst(cell, CString(), false);
    sheetApp().m_nLastCellCommand = cmdTekst;
}

bool CVeskDoc::runTekst(int cell, const CString& proposed, bool replaceOld)
{
    SheetApp& app = sheetApp();
    if (app.m_nTextPlace == 0) {
        app.m_nTextPlace = 0x80;
        writeProfile("plaatsen", "TOP");
    }
    ICellDialogs::TekstResult out;
    if (!app.m_pDialogs || !app.m_pDialogs->RunTekstDlg(proposed, ShownColour(cell), out))
        return false;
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
    if (replaceOld) {
        // Only now, after OK: a cancelled dialog keeps the old texts.
        CDrawObjList& list = m_objects[static_cast<std::size_t>(cell)];
        for (vesk::POSITION pos = list.GetHeadPosition(); pos;) {
            CDrawObj* obj = list.GetNext(pos);
            if (KindOf(obj) == DrawKind::Text)
                DeleteObject(cell, obj);
        }
    }
    if (!out.text.IsEmpty())
        m_objects[static_cast<std::size_t>(cell)].AddTail(MakeText(out.text, app.m_nTextPlace).release());
    Changed();
    UpdateAllViews();
    return true;
}

bool CVeskDoc::KleurVakAt(int cell)
{
    SheetApp& app = sheetApp();
    if (!IsCell(cell))
        return false;
    std::uint32_t colour = 0;
    if (!app.m_pDialogs || !app.m_pDialogs->RunColorDlg(ShownColour(cell), colour))
        return false;
    m_kleur[static_cast<std::size_t>(cell)].m_crColour = colour;
    app.m_nLastCellCommand = cmdKleur;
    Changed();
    UpdateAllViews();
    return true;
}

void CVeskDoc::OnKleurVak() { KleurVakAt(CurrentCell()); }

bool CVeskDoc::KleurBlissVakAt(int cell)
{
    SheetApp& app = sheetApp();
    if (!IsCell(cell))
        return false;
    CVakInstellingen& kleur = m_kleur[static_cast<std::size_t>(cell)];
    int start = kNoBlissColour;
    for (std::size_t i = 0; i < kBlissColours.size(); ++i)
        if (kleur.m_crColour == kBlissColours[i])
            start = static_cast<int>(i);
    int chosen = start;
    const bool ok = app.m_pDialogs && app.m_pDialogs->RunBlissKleurDlg(start, chosen);
    if (ok) {
        if (chosen >= 0 && chosen < kNoBlissColour)
            kleur.m_crColour = kBlissColours[static_cast<std::size_t>(chosen)];
        app.m_nLastCellCommand = cmdBlissKleur;
    }
    Changed();
    UpdateAllViews();
    return ok;
}

void CVeskDoc::OnKleurBlissVak() { KleurBlissVakAt(CurrentCell()); }

bool CVeskDoc::CanResetKleurVak() const
{
    return IsCellSelected() && m_kleur[static_cast<std::size_t>(CurrentCell())].HasOwnColour();
}

void CVeskDoc::ResetKleurVakAt(int cell)
{
    if (!IsCell(cell))
        return;
    m_kleur[static_cast<std::size_t>(cell)].m_crColour = CVakInstellingen::NoOwnColour;
    Changed();
    UpdateAllViews();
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
    SetVakSpecial(cell, out.type, out.value, out.text);
    if (out.type == ToRaw(CellType::WordFormText) && app.m_bWordFormText)
        EditVakTekstAt(cell);
    Changed();
    app.m_nLastCellCommand = cmdSoort;
    return true;
}

void CVeskDoc::OnSoortVak() { SoortVakAt(CurrentCell()); }

bool CVeskDoc::EditVakTekstAt(int cell)
{
    if (!IsCell(cell))
        return false;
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
    if (!app.m_pDrawingDoc) {
        app.m_drawingDocStore = std::make_unique<CVeskDtek>();
        app.m_pDrawingDoc = app.m_drawingDocStore.get();
    }
    Changed();
    app.m_pDrawingDoc->SetCell(this, cell);
    app.m_bDrawingOpen = true;
    app.m_pDrawingOwner = this;
    if (app.m_showDrawingWindow)
        app.m_showDrawingWindow(*app.m_pDrawingDoc);
}
