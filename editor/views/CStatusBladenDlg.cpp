/*
 * Runs six checks over a list of sheets and reports the findings in one text. CheckBladen drives
 * them: it passes a warnings text and an errors text through the Check methods, and each hands
 * back what it got with its own findings appended, so the order of the calls is the order of the
 * report. The sheet list is filled at construction, from the argument or from the installed
 * source, and holds plain pointers, so the sheets must live as long as checks are run on it.
 */
#include "editor/views/CStatusBladenDlg.h"

#include <algorithm>

#include "editor/document/CVeskDoc.h"
#include "editor/document/ObjectKind.h"
#include "editor/document/SheetApp.h"
#include "editor/views/ViewStrings.h"
#include "platform/base/MessageBox.h"
#include "platform/base/StringTable.h"
#include "platform/ui/DocTemplate.h"

using vesk::CString;

namespace {

// The one source shared by all dialogs. As a local static it is built on first use, so it can be
// installed at any point of the program's start.
CStatusBladenDlg::SheetSource& source()
{
    static CStatusBladenDlg::SheetSource s;
    return s;
}

CString Text(unsigned id) { return vesk::LoadString(id); }
CString Decimal(int n) { return CString::Format("%d", n); }

// Counts from a file may be anything: the checks read them within the grid.
int Columns(const CVeskDoc& d) { return std::clamp<int>(d.m_blad.columns, 0, CVeskDoc::kMaxGrid); }
// The cell rows together with the display rows. CheckVerwijzingen uses this as its limit,
// CheckOnzichtbaarVak uses VisibleRows.
int AllRows(const CVeskDoc& d) { return std::clamp<int>(d.m_blad.rows, 0, CVeskDoc::kMaxGrid); }
int VisibleRows(const CVeskDoc& d)
{
    // The low byte of displayRows is the number of rows the display takes: 8 rows with a low byte
    // of 1 leave 7. More display rows than rows would give a negative count, which becomes 0.
    return std::clamp<int>(d.m_blad.rows - (d.m_blad.displayRows & 0xFF), 0, CVeskDoc::kMaxGrid);
}
// Counted from 0, so the report texts add 1.
int IndexOf(const CVeskDoc& d) { return d.m_blad.sheetNumber; }
std::int32_t TypeOf(const CVeskDoc& d, int cell) { return d.m_vak[cell].m_nType; }
bool IsType(const CVeskDoc& d, int cell, CellType t) { return TypeOf(d, cell) == ToRaw(t); }

int FileVersion() { return sheetApp().m_nFileVersion; }

}  // namespace

CStatusBladenDlg::SheetSource CStatusBladenDlg::SetSheetSource(SheetSource s)
{
    // The old source is moved out and the slot is assigned straight after, so the slot is not left
    // in its moved-from state. Handing the result back to this method restores the earlier source.
    SheetSource previous = std::move(source());
    source() = std::move(s);
    return previous;
}

CStatusBladenDlg::SheetList CStatusBladenDlg::SheetsOf(const vesk::CDocTemplate& sheetTemplate)
{
    SheetList list;
    // Documents of another class fail the cast and are left out; the rest keep the template's
    // order.
    for (const vesk::CDocument* d : sheetTemplate.Documents())
        if (const auto* sheet = dynamic_cast<const CVeskDoc*>(d))
            list.push_back(sheet);
    return list;
}

CStatusBladenDlg::CStatusBladenDlg(vesk::CWnd*)
{
    // Calling an empty std::function throws, so without a source the list stays empty and the
    // checks find nothing.
    if (source())
        sheets_ = source()();
}

CStatusBladenDlg::CStatusBladenDlg(SheetList sheets) : sheets_(std::move(sheets)) {}

CString CStatusBladenDlg::VakPositie(int cell)
{
    // Cells are numbered row by row, 16 to a row: the remainder gives the column and the quotient
    // the row.
    return CString::Format("%d,%d", cell % 16 + 1, cell / 16 + 1);
}

CString CStatusBladenDlg::SheetNumberText(int number, int fileVersion)
{
    if (fileVersion >= CVeskDoc::kFirstVersionWithColours)
        return Decimal(number);
    // The old naming: '1'..'9' for sheets 1 to 9, then 'A'.. for 10 on; read
    // back, 'A'..'J' are 10 to 19 and 'K'..'T' 20 to 29. Outside that the
    // character means nothing, so the number itself is written.
    const int index = number - 1;
    // Index 28 is number 29, whose character is 'T', the last one that can be read back.
    if (index < 0 || index > 28)
        return Decimal(number);
    const char c = index <= 8 ? static_cast<char>('1' + index) : static_cast<char>('A' + (index - 9));
    if (c < 'A')
        return CString(std::string(1, c).c_str());
    // The number goes to its character and back: 12 has index 11, which gives 'C', and 'C' reads
    // as 10 + 2 = 12. Number 20 has index 19, gives 'K' and reads as 20.
    if (c <= 'J')
        return Decimal(10 + (c - 'A'));
    return Decimal(20 + (c - 'K'));
}

CString CStatusBladenDlg::CheckBladIndeling(CString text) const
{
    bool any = false;
    for (const CVeskDoc* d : sheets_) {
        const int h = d->m_blad.columns;
        // Tests the raw count, not the clamped one, so a value beyond the grid is reported as it
        // stands. Up to 8, 10 and 12 columns pass.
        if (h == 9 || h == 11 || h > 12) {
            text += Text(IDS_BLAD) + Decimal(IndexOf(*d) + 1) + Text(IDS_VERKEERDE_INDELING);
            text += CString::Format("%dx%d.\n", h, h);
            any = true;
        }
    }
    if (any)
        text += Text(IDS_CORRIGEER_INDELING) + "\n";
    return text;
}

CString CStatusBladenDlg::CheckTTFont(CString text) const
{
    bool any = false;
    for (const CVeskDoc* d : sheets_) {
        int foundCell = -1;
        CString foundText;
        // The search does not stop at a hit, so the last matching object of the last matching cell
        // is the one named, and a sheet gets at most one line.
        for (int cell = 0; cell < CVeskDoc::kCells; ++cell) {
            for (const CDrawObj* obj : d->m_objects[cell]) {
                const DrawKind kind = KindOf(obj);
                if ((kind == DrawKind::Text || kind == DrawKind::Bliss) &&
                    obj->m_logfont.lfOutPrecision == vesk::gfx::OUT_STRING_PRECIS) {
                    foundCell = cell;
                    foundText = obj->m_text;
                }
            }
        }
        if (foundCell < 0)
            continue;
        text += Text(IDS_BLAD) + SheetNumberText(IndexOf(*d) + 1, FileVersion()) + Text(IDS_GEEN_TT_FONT);
        text += foundText + Text(IDS_IN_VAK) + VakPositie(foundCell) + "\n";
        any = true;
    }
    if (any)
        text += "\n";
    return text;
}

CString CStatusBladenDlg::CheckTekstDisplay(CString text) const
{
    bool any = false;
    for (const CVeskDoc* d : sheets_) {
        int found = -1;
        for (int cell = 0; cell < CVeskDoc::kCells; ++cell) {
            // A TextFunction cell with value 14 does not ask for a text display; the other values
            // do.
            const bool textFunction = IsType(*d, cell, CellType::TextFunction) && d->m_vak[cell].m_nValue != 14;
            if (IsType(*d, cell, CellType::Character) || textFunction)
                found = cell;
        }
        // One line per sheet, naming the last cell found. Sheets with display type 2 pass whatever
        // their cells hold.
        if (found < 0 || d->m_blad.displayType == 2)
            continue;
        text += Text(IDS_BLAD) + SheetNumberText(IndexOf(*d) + 1, FileVersion()) + Text(IDS_GEEN_TEKSTDISPLAY);
        text += Text(IDS_IN_VAK) + VakPositie(found) + "\n";
        any = true;
    }
    if (any)
        text += "\n";
    return text;
}

CString CStatusBladenDlg::CheckVerwijzingen(CString text) const
{
    const int count = sheetApp().m_nAantalBladen;
    const int version = FileVersion();
    bool any = false;
    for (const CVeskDoc* d : sheets_) {
        const int index = IndexOf(*d);
        // A sheet whose number lies beyond the set's count is skipped entirely, so its links are
        // not reported either.
        if (index >= count)
            continue;
        const CString sheet = SheetNumberText(index + 1, version);
        bool hasLink = false;
        for (int cell = 0; cell < CVeskDoc::kCells; ++cell) {
            const bool forward = IsType(*d, cell, CellType::SheetReference);
            if (!forward && !IsType(*d, cell, CellType::GoBack))
                continue;
            hasLink = true;
            // Display rows count as visible here: a link there still works.
            const bool visible = cell / 16 < AllRows(*d) && cell % 16 < Columns(*d);
            // GoBack names no sheet of its own. The 0 passes the target test, so such a cell is
            // reported for being out of sight, and the line then ends in 0.
            const int target = forward ? d->m_vak[cell].m_nValue : 0;
            if (visible && target <= count)
                continue;
            text += Text(IDS_OP_BLAD) + sheet + Text(IDS_IN_VAK) + VakPositie(cell) + Text(IDS_VAKNUMMER);
            text += Decimal(cell);
            text += Text(visible ? IDS_REFERENTIE_NIET_BESTAAND : IDS_REFERENTIE_ONZICHTBAAR);
            text += SheetNumberText(target, version) + "\n";
            any = true;
        }
        // The first sheet needs no link. On the others a GoBack cell counts as one too, and so
        // does a link that was just reported.
        if (!hasLink && index > 0) {
            text += Text(IDS_OP_BLAD) + sheet + Text(IDS_GEEN_VERWIJZING) + "\n";
            any = true;
        }
    }
    if (any)
        text += "\n";
    return text;
}

CString CStatusBladenDlg::CheckOnzichtbaarVak(CString text) const
{
    bool any = false;
    for (const CVeskDoc* d : sheets_) {
        const int visibleRows = VisibleRows(*d);
        const int columns = Columns(*d);
        // Reports one hidden cell if it holds data: a nonzero type, or an object of one of the
        // kinds listed below. A cell with nothing but a text object is not reported.
        auto check = [&](int cell) {
            bool data = TypeOf(*d, cell) != 0;
            for (const CDrawObj* obj : d->m_objects[cell]) {
                switch (KindOf(obj)) {
                case DrawKind::Bliss:
                case DrawKind::DatabaseSymbol:
                case DrawKind::Embedded:
                case DrawKind::Picture:
                    data = true;
                    break;
                default:
                    break;
                }
            }
            if (!data)
                return;
            text += Text(IDS_OP_BLAD) + Decimal(IndexOf(*d) + 1) + Text(IDS_IN_VAK) + VakPositie(cell);
            text += Text(IDS_VAKNUMMER) + Decimal(cell) + Text(IDS_ONZICHTBARE_GEGEVENS) + "\n";
            any = true;
        };
        // The two loops split the hidden cells without overlap. With 8 columns and 7 visible rows,
        // this one takes columns 8 to 15 of rows 0 to 6, and the next takes rows 7 to 15 in full.
        for (int row = 0; row < visibleRows; ++row)
            for (int col = columns; col < CVeskDoc::kMaxGrid; ++col)
                check(col + row * CVeskDoc::kMaxGrid);
        for (int row = visibleRows; row < CVeskDoc::kMaxGrid; ++row)
            for (int col = 0; col < CVeskDoc::kMaxGrid; ++col)
                check(col + row * CVeskDoc::kMaxGrid);
    }
    if (any)
        text += "\n";
    return text;
}

CString CStatusBladenDlg::CheckWoordVervoeging(CString text) const
{
    if (sheetApp().m_bWordFormsInUse)
        return text;
    for (const CVeskDoc* d : sheets_) {
        for (int cell = 0; cell < CVeskDoc::kCells; ++cell) {
            if (IsType(*d, cell, CellType::WordFormText) || IsType(*d, cell, CellType::WordFormFunction)) {
                // The message is about the whole set and names no cell, so the first hit ends the
                // search.
                text += Text(IDS_WOORDVERVOEGING_UIT) + "\n\n";
                return text;
            }
        }
    }
    return text;
}

bool CStatusBladenDlg::CheckBladen(bool ask, bool allClear)
{
    // Registers the view strings before the first LoadString of the report.
    RegisterViewStrings();
    m_strStatus.Empty();
    CString warnings;
    CString errors;
    warnings = CheckBladIndeling(warnings);
    warnings = CheckTTFont(warnings);
    errors = CheckTekstDisplay(errors);
    errors = CheckVerwijzingen(errors);
    errors = CheckOnzichtbaarVak(errors);
    errors = CheckWoordVervoeging(errors);

    if (!warnings.IsEmpty())
        m_strStatus = Text(IDS_WAARSCHUWING) + warnings;
    if (!errors.IsEmpty()) {
        m_strStatus += Text(IDS_FOUT) + errors + Text(IDS_ERNSTIGE_FOUTEN);
        // The question belongs to the Yes/No box below, so it is added just when that box will be
        // shown. There an answer other than Yes stops the caller.
        if (ask)
            m_strStatus += Text(IDS_JA_VERZENDEN);
    }

    // The report boxes carry no icon.
    if (!errors.IsEmpty() && ask)
        return vesk::PlainMessageBox(m_strStatus, vesk::MB_YESNO) == vesk::IDYES;
    if (!warnings.IsEmpty() || !errors.IsEmpty()) {
        vesk::PlainMessageBox(m_strStatus, vesk::MB_OK);
        // Warnings alone let the caller go on; errors do not, even though no question was asked.
        return errors.IsEmpty();
    }
    if (allClear) {
        m_strStatus = Text(IDS_GEEN_FOUTEN);
        vesk::PlainMessageBox(m_strStatus, vesk::MB_OK);
    }
    return true;
}
