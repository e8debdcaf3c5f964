#pragma once
// CStatusBladenDlg: the checks run over all open sheets before a send, after
// opening a set and on "Status bladen...". Two give warnings (cell layout,
// fonts), four give errors (text display, sheet links, data in cells that
// cannot be seen, word-form cells). The findings go to the user in one
// message box; the checks change no sheet.

#include <functional>
#include <vector>

#include "platform/base/CString.h"

class CVeskDoc;
namespace vesk {
class CWnd;
class CDocTemplate;
}

class CStatusBladenDlg {
public:
    using SheetList = std::vector<const CVeskDoc*>;
    // Where the open sheets come from, in the sheet template's order; the
    // application installs it. Returns the previous source.
    using SheetSource = std::function<SheetList()>;
    static SheetSource SetSheetSource(SheetSource source);

    // The sheets of a template, in its order (a source for the application).
    static SheetList SheetsOf(const vesk::CDocTemplate& sheetTemplate);

    // Checks the sheets of the installed source.
    explicit CStatusBladenDlg(vesk::CWnd* parent = nullptr);
    // Checks the given sheets.
    explicit CStatusBladenDlg(SheetList sheets);

    // ask: a send is about to start, so errors end in a Yes/No question.
    // allClear: say so when nothing is found. True when the caller may go on.
    bool CheckBladen(bool ask, bool allClear);

    vesk::CString CheckBladIndeling(vesk::CString text) const;
    vesk::CString CheckTTFont(vesk::CString text) const;
    vesk::CString CheckTekstDisplay(vesk::CString text) const;
    vesk::CString CheckVerwijzingen(vesk::CString text) const;
    vesk::CString CheckOnzichtbaarVak(vesk::CString text) const;
    vesk::CString CheckWoordVervoeging(vesk::CString text) const;

    // "column,row", both from 1: cell 37 gives "6,3".
    static vesk::CString VakPositie(int cell);
    // A sheet number (from 1) as the report writes it. Sets read in the old
    // format name their sheets by one character; a number that character
    // cannot express is written as a plain number.
    static vesk::CString SheetNumberText(int number, int fileVersion);

    // The report of the last CheckBladen.
    vesk::CString m_strStatus;

private:
    SheetList sheets_;
};

// Installs a sheet source for a scope (tests, and the application's life).
class ScopedSheetSource {
public:
    explicit ScopedSheetSource(CStatusBladenDlg::SheetSource source)
        : previous_(CStatusBladenDlg::SetSheetSource(std::move(source)))
    {
    }
    ~ScopedSheetSource() { CStatusBladenDlg::SetSheetSource(std::move(previous_)); }
    ScopedSheetSource(const ScopedSheetSource&) = delete;
    ScopedSheetSource& operator=(const ScopedSheetSource&) = delete;

private:
    CStatusBladenDlg::SheetSource previous_;
};
