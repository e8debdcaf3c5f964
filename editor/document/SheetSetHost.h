#pragma once
// What the sheet-set operations need of the application: the sheet
// template's services, the frames, the display bar, the status text, the
// recent-file list and the two small dialogs. The application implements it;
// tests give a fake. Every hook but the template's has a quiet default.

#include <optional>
#include <utility>
#include <vector>

#include "platform/base/CString.h"

namespace vesk {
class CDocTemplate;
}
class CVeskDoc;

class SheetSetHost {
public:
    // Uses the given template for the sheet services (null: no sheets can be made).
    explicit SheetSetHost(vesk::CDocTemplate* sheetTemplate = nullptr) : template_(sheetTemplate) {}
    virtual ~SheetSetHost() = default;
    void SetSheetTemplate(vesk::CDocTemplate* t) { template_ = t; }

    // --- the sheet template
    // Opens a sheet file as a new document with its own frame; null on failure.
    virtual CVeskDoc* OpenSheet(const vesk::CString& path, bool visible);
    // A new empty sheet (the document numbers itself); null on failure.
    virtual CVeskDoc* NewSheet();
    // The open sheets in creation order (that order is their numbering).
    virtual std::vector<CVeskDoc*> Sheets() const;
    // Closes every sheet without saving.
    virtual void CloseAllSheets();
    // Closes one sheet without saving (a library sheet that failed to load).
    virtual void CloseSheet(CVeskDoc* doc);
    // Each sheet's SaveModified in order, stopping at the first that fails.
    virtual bool SaveAllSheets();

    // --- the rest of the application
    // The frames' shown count (made visible by open and add, lowered by the frames).
    virtual int& ShownSheets() { return shown_; }
    virtual void ShowStatusText(const vesk::CString& text) { (void)text; }
    virtual bool ShowAllChecked() { return false; }
    virtual bool SideBySide() { return false; }
    virtual void TileFrames() {}
    virtual void RepaintMainWindow() {}
    // The display bar's first selection field, and all four emptied.
    virtual void SetFirstSelection(const vesk::CString& text) { (void)text; }
    virtual void ClearSelections() {}
    // The sheet checks in the form used after opening.
    virtual void CheckSheetsAfterOpen() {}
    // The remembered sheet's frame: shown again (true when it had been hidden)
    // and forgotten; false when none is remembered.
    virtual bool ShowRememberedSheet() { return false; }
    virtual bool HasRememberedSheet() { return false; }
    virtual void ForgetRememberedSheet() {}
    // The rest of a close: drawings, library documents, symbol databases,
    // the library frame's place.
    virtual void CloseOtherDocuments() {}
    // The working fields of the other subsystems that a new set starts without.
    virtual void ResetWorkingState() {}
    virtual void AddToRecentFiles(const vesk::CString& baseName) { (void)baseName; }
    // The sheet-count dialog (preset with the current count) and the swap
    // dialog (highest number); nullopt on Cancel.
    virtual std::optional<int> AskSheetCount(int current) { (void)current; return std::nullopt; }
    virtual std::optional<std::pair<int, int>> AskSwap(int highest) { (void)highest; return std::nullopt; }
    // The initial folder of the set's file dialogs (empty: the toolkit's).
    virtual vesk::CString DialogFolder() { return {}; }
    virtual vesk::CString LibraryFolder() { return {}; }

private:
    vesk::CDocTemplate* template_;
    int shown_ = 0;
};
