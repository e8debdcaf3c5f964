/*
 * Adapts the SheetSetHost interface to CVeskApp, so that the sheet-set operations need not know
 * the application class. The class adds no state besides the reference to the application.
 */
#pragma once
// What the sheet-set operations need of the running editor: its sheet
// template, frames, display bar, status bar, recent files and dialogs.

#include "editor/document/SheetSetHost.h"

class CVeskApp;

class EditorSheetSetHost : public SheetSetHost {
public:
    explicit EditorSheetSetHost(CVeskApp& app);

    int& ShownSheets() override;
    void ShowStatusText(const vesk::CString& text) override;
    bool ShowAllChecked() override;
    bool SideBySide() override;
    void TileFrames() override;
    void RepaintMainWindow() override;
    void SetFirstSelection(const vesk::CString& text) override;
    void ClearSelections() override;
    void CheckSheetsAfterOpen() override;
    // True only when a hidden sheet was brought up; false also covers having no sheet to show.
    bool ShowRememberedSheet() override;
    bool HasRememberedSheet() override;
    void ForgetRememberedSheet() override;
    void CloseOtherDocuments() override;
    void ResetWorkingState() override;
    void AddToRecentFiles(const vesk::CString& baseName) override;
    // This and AskSwap wait for a modal dialog and return nullopt when the user cancels.
    std::optional<int> AskSheetCount(int current) override;
    std::optional<std::pair<int, int>> AskSwap(int highest) override;
    vesk::CString DialogFolder() override;
    vesk::CString LibraryFolder() override;

private:
    // Not owned; the application has to outlive this object.
    CVeskApp& app_;
};
