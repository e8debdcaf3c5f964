#pragma once
// CVeskApp: the editor's one application object. It owns the three document
// templates, the main frame, the device-link objects, the transfer buffers,
// the log, the text font and the view and selection state, and it installs
// the state the documents read (SheetApp). InitInstance starts the editor in
// a fixed order; OnIdle runs the library combo and one transfer step.
//
// The work of neighbouring subsystems (sheet-set files, transfer, symbol
// libraries, word forms, view modes) is reached through the virtual hooks at
// the end; until those subsystems are built in, each hook says so plainly.

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "editor/document/SheetApp.h"
#include "editor/shell/LogFile.h"
#include "editor/shell/Settings.h"
#include "editor/shell/ViewModes.h"
#include "editor/shell/WinVersie.h"
#include "editor/views/SheetViewState.h"
#include "platform/gfx/GdiTypes.h"
#include "platform/ui/WinApp.h"
#include "platform/ui/WindowIcon.h"

namespace vesk {
class CDocTemplate;
class CMDIChildWnd;
class CInternetSession;
class CView;
class CComboBox;
class Profile;
}
class CComPort;
class CBliss;
class CGlarvin;
class CUsbFunctie;
class CMainFrame;
class CLibraryToolBar;
class EditorDrawObjHost;
class EditorCellDialogs;
class CWoordVvLijst;
class VennikWordForms;
class CVeskDoc;
class CVeskDtek;
class CVeskView;
struct SheetPages;
class ScopedSheetSource;
class ScopedSymbolObjectState;
class SymbolObjectFactory;
class SheetSet;
class EditorSheetSetHost;
class CTransfer;
class ITransferHost;
class IIrTable;

class CVeskApp : public vesk::CWinApp, private SettingsHooks {
    // First, so that the members below that name their fields can bind to them.
    SheetApp sheet_;
    SheetViewState viewState_;

public:
    // Sizes of the transfer buffers: image, data block, and three for the
    // transfer alone.
    static constexpr std::size_t kImageBufferSize = 0x96000;
    static constexpr std::size_t kDataBufferSize = 0x15000;
    static constexpr std::size_t kBuffer3Size = 0x40000;
    static constexpr std::size_t kBuffer4Size = 0x96000;
    static constexpr std::size_t kBuffer5Size = 0x15000;
    static constexpr int kBufferCount = 5;

    // The makers of the views of the three templates: the sheet view by
    // default; tests may give their own.
    struct ViewMakers {
        std::function<vesk::CView*()> sheet;
        std::function<vesk::CView*()> drawing;
        std::function<vesk::CView*()> library;
    };

    CVeskApp();
    ~CVeskApp() override;

    vesk::BOOL InitInstance() override;
    int ExitInstance() override;
    vesk::BOOL OnIdle(vesk::LONG lCount) override;
    vesk::BOOL PreTranslateMessage(vesk::MSG* pMsg) override;

    void SetViewMakers(ViewMakers makers) { viewMakers_ = std::move(makers); }
    // The icon of the main frame and of every child frame: one, made at start.
    const vesk::WindowIcon& ProgramIcon() const { return programIcon_; }

    // --- start-up and shut-down parts
    void AllocTransferBuffers();
    void FreeTransferBuffers();
    std::uint8_t* TransferBuffer(int index) const;  // 1..5; null when it could not be had
    void SetDefaultFontProfile();
    void ReadFontProfile();
    void WriteFontProfile();
    void LoadSettings();

    // --- helpers other parts call
    void ShowStatusText(const vesk::CString& text);
    void ShowStatusMessage(vesk::UINT stringId);
    void UpdateAllDocuments();
    void ClearDragInfo() { m_dragInfo = {}; }
    // What belonged to the set that went: the drag pointers, free moving of
    // objects and whether a Bliss symbol has been drawn.
    void ResetSetState();
    void InitFreeTexts();
    static vesk::CString GetFileVersion(const vesk::CString& path);
    static vesk::CString GetFileDate(const vesk::CString& path);
    // The library combo: the library sheets of the library folder under the title entry.
    void FillLibraryCombo();
    void SetLibraryComboTitle();
    // Creates the drawing window for the drawing document, or brings it back.
    void ShowDrawingWindow(CVeskDtek& doc);
    // The frames and the profile.
    CMainFrame* MainFrame() const { return m_pMainFrame; }
    const vesk::Profile& Profile();
    vesk::CDocTemplate* SheetTemplate() const { return sheetTemplate_.get(); }
    vesk::CDocTemplate* DrawingTemplate() const { return drawingTemplate_.get(); }
    vesk::CDocTemplate* LibraryTemplate() const { return libraryTemplate_.get(); }
    SheetApp& Sheet() { return sheet_; }
    SheetViewState& ViewState() { return viewState_; }
    CComPort* ComPort() const { return comPort_.get(); }
    CUsbFunctie* Usb() const { return usb_.get(); }
    CLogFile& Log() { return log_; }
    // The steps of the last start-up, in order (the editor's diagnostics).
    const std::vector<std::string>& StartupSteps() const { return steps_; }
    // The port pane asks here; the answer is cached by the main frame.
    bool FindSerialPort(unsigned& port) { return DetermineComPort(port); }

    // --- view modes and the selection fields of the display bar
    void OnShowAll();
    void OnShowDirect();
    void OnShowSideBySide();
    // Shows the frames of the selected sheets (or all), selection 1 last.
    void ApplyViewMode();
    void ReadSelectionFields();
    void StepSelectedSheet(bool next);
    void OnPreviousSheet() { StepSelectedSheet(false); }
    void OnNextSheet() { StepSelectedSheet(true); }
    // Empties fields 3 and 4, and 1 and 2 as well with all.
    void ClearDisplayBarTexts(bool all);
    // The four field texts (kept here when there is no display bar).
    view_modes::FieldTexts FieldTexts() const;
    void SetFieldTexts(const view_modes::FieldTexts& texts);
    // Writes the selection into the fields (after the sheet view moved it).
    void ShowSelectionInFields();
    // Shows exactly the sheet frames numbered from..to.
    void ArrangeForPrint(int from, int to);
    // The sheet view's print command, for the sheet with 0-based index `sheet`.
    // False when nothing printed: cancelled, or the job failed, which a
    // message box has told.
    virtual bool PrintSheets(int sheet, CVeskView& view);
    // The frame that the commands acting on a sheet or a cell go to: the
    // active frame while it is in sight; none while it is only an icon (every
    // frame minimised included) or nothing is open. Such a command finds its
    // document here, and its cell is the one chosen there; every command of
    // the application and the main frame that acts on a sheet or a cell goes
    // through this, as the frames' own routing does.
    vesk::CMDIChildWnd* CommandFrame() const;
    // The sheet or drawing of that frame, or none.
    CVeskDoc* CommandSheet() const;
    CVeskDtek* CommandDrawing() const;
    // The sheet view that print and print preview work on: the one in the
    // active frame, an icon or not; else the sheet view last active, else the
    // first sheet's (CVeskAppPrint.cpp).
    CVeskView* PrintingView() const;
    void OnFilePrintPreview();
    // "Rapport bladen...": the report of every open sheet to read, save or print.
    void OnRapportBladen();
    // "Controleren op nieuwe versie...": the version on the update server
    // compared with this program's, and the download offered when it is newer.
    void OnNieuweVersie();
    // Where the update check looks (profile "Update"/"server"; a fixed host
    // otherwise) and the version it compares with (this program's).
    virtual vesk::CString UpdateServer();
    virtual std::filesystem::path ProgramFile();
    int m_nUpdateTimeoutMs = 15000;
    // A version check is under way (its waits keep the menus going).
    bool m_bUpdateChecking = false;
    void checkForNewVersion();
    // The server's session while it is asked, so that closing the editor stops the question.
    vesk::CInternetSession* m_pUpdateSession = nullptr;

    // --- further commands
    void OnToggleFileVersion();
    void OnStatusBladen();
    void OnWordForms();
    void OnEditWordForms();
    void OpenWordFormEditor();
    void OnStartTramlo();
    void OnStartParvex();
    // Starts a transfer tool and waits until it ends; false when it was not
    // found or could not start (logged).
    bool StartTool(const char* name, const std::vector<std::string>& args);
    // Where the tools are looked for first: the editor's own program folder.
    virtual std::filesystem::path ToolFolder();
    // Every open sheet takes the text font, a page of the shared settings, or
    // drops its cells outside its layout; then its views are redrawn.
    void ApplyFontToAllDocs();
    // "Tekst instellingen": the text dialog in all-cells mode; on OK the
    // settings are kept and, when asked, applied to every sheet.
    void OnTextSettings();
    // "Eigenschappen van het blad instellen": the three pages of the sheet
    // shown in `view`; OK or Apply writes them into that sheet (and, when
    // asked, into every sheet).
    void RunSheetProperties(CVeskView& view, const vesk::CString& title, SheetPages& pages);
    void ApplySheetPropertiesToAllDocs(int page, bool resetCellColours = false);
    void ApplySheetChangesAllDocs();

    // --- members by role
    CMainFrame* m_pMainFrame = nullptr;
    CLibraryToolBar* m_pLibraryBar = nullptr;
    CWinVersie m_winVersie;
    int m_nLinkKind = 0;          // non-zero: the start-up USB probe found the device
    unsigned m_nComPort = 0;      // the serial port of the transfer
    int m_nMaxBladen = SheetApp::kMaxBladen;
    int m_nShownSheets = 0;
    // The view state is kept once: these name the fields the documents and
    // the sheet view read.
    std::array<int, 4>& m_nSelected = viewState_.m_fields;
    bool& m_bShowAll = sheet_.m_bShowAll;
    bool& m_bDirect = viewState_.m_bDirect;
    bool m_bSideBySide = false;
    int m_nSheetShowCmd = 5;
    bool& m_bSheetJump = viewState_.m_bSheetJump;
    bool& m_bSelectFollowsActivation = viewState_.m_bSelectionFollowsActivation;
    vesk::gfx::Size m_embeddedSize{40, 40};
    vesk::gfx::Rect m_libraryRect{};  // left, top = x, y; right, bottom = width, height
    bool m_bNoLibraryRect = true;
    std::array<std::int32_t, 6> m_dragInfo{};
    int m_nFileDialogSize = 88;
    vesk::CString m_strDialogFolder;
    EditorSettings m_settings;
    bool m_bThickPen = false;
    int m_nConnectAttempts = 0;
    int m_nTransferField = 0;
    vesk::CString m_strCommandLineFile;
    // The sheet whose frame was the last shown one when it was closed.
    CVeskDoc* m_pLastClosedSheet = nullptr;
    // Library versions the symbol-library loaders compare and report.
    vesk::CString m_strBlissVersion;
    vesk::CString m_strBlissWanted;
    vesk::CString m_strBlissDate;
    vesk::CString m_strGlarvinVersion;
    vesk::CString m_strGlarvinDate;

    // --- neighbours (virtual so that a test can stand in for them)
    virtual bool InitOle() { return true; }
    virtual int ProbeUsb();
    virtual std::uint8_t* AllocateBuffer(std::size_t size);
    virtual int ScreenBitsPerPixel();
    bool LoadBliss() override;
    bool LoadGlarvin() override;
    virtual void UnloadBliss();
    virtual void UnloadGlarvin();
    virtual void CloseGlarvinDatabases();
    bool CheckIrInstalled() override;
    bool SwitchWordFormsOn() override;
    virtual bool DetermineComPort(unsigned& port);
    // Sheet sets: open by base name, close (asks whether to save), save, save under a new name.
    virtual bool OpenBladen(const vesk::CString& baseName);
    virtual bool CloseBladen();
    virtual bool SaveBladen();
    virtual bool SaveBladenAs();
    virtual void OnFileNew();
    virtual void OnFileOpen();
    virtual void OpenLibrarySheet(const vesk::CString& path);
    // One step of the transfer state machine (state 0 is idle).
    virtual void TransferStep();
    // Ends a running transfer through its clean-up.
    virtual void AbortTransfer();
    // A transfer or the device information runs.
    bool TransferBusy() const;
    // Bliss: the library's holder while Bliss is on, the two commands, and
    // where the library and its folder are looked for.
    static constexpr int kMinBlissWords = 1000;
    CBliss* BlissHolder() const;
    void OnBlissGebruiken();
    void OnBlissInstellingen();
    void OnBlissInformatie();
    vesk::CString DefaultBlissFolder() const;
    void StoreBlissFolder(const vesk::CString& folder, bool withProfile);
    virtual std::filesystem::path BlissLibraryIn(const vesk::CString& folder) const;
    // The symbol-database library: its holder (kept from the first load), the
    // two commands, and where the library is looked for.
    CGlarvin* GlarvinHolder() const;
    void OnGlarvinGebruiken();
    void OnGlarvinInformatie();
    vesk::CString DefaultGlarvinFolder() const;
    virtual std::filesystem::path GlarvinLibraryIn(const vesk::CString& folder) const;
    // The folders the library was loaded from and reads its databases from.
    vesk::CString GlarvinLibraryFolder();
    vesk::CString GlarvinDatabasesFolder() const;

    // --- files from outside the editor (CVeskAppShellOpen.cpp)
    // The name later starts hand their files over by.
    static constexpr const char* kShellOpenName = "VeskColor";
    // A file named on the command line, dropped on the main window or handed
    // over by a later start: a sheet file opens its whole set while no set is
    // open, a library sheet opens in its own window; anything else is told.
    void OpenGivenFile(const vesk::CString& path);
    // Several at once (a drop, the files handed over while the editor was
    // busy): each is judged as a single one is, and what did not open is
    // told in one box. `notKept`: files handed over beyond what was kept.
    void OpenGivenFiles(const std::vector<vesk::GivenFile>& files, std::size_t notKept = 0);
    void OnShellOpenFiles(const std::vector<vesk::GivenFile>& files, std::size_t notKept) override
    {
        OpenGivenFiles(files, notKept);
    }
    void OnShellOpenFile(const vesk::CString& path) override { OpenGivenFile(path); }
    // This start handed its file to the editor already running.
    bool m_bHandedOver = false;

private:
    // Opens one given file; the text that tells why it did not open, or empty.
    vesk::CString OpenOneGivenFile(const vesk::GivenFile& file);

public:
    // --- the library box in idle time (CVeskAppLibraryBox.cpp)
    void KeepLibraryBox();
    void keepLibraryCombo();
    // Closes every library sheet, without asking (they are never changed).
    void CloseLibraryDocuments();
    // Opens the library sheet of that name from the library folder, if it is there.
    void OpenLibrary(const vesk::CString& name);
    bool m_bLibraryDropped = false;  // the box's list was down at the last idle call
    vesk::CString m_strChosenLibrary;

    // --- the device transfer (CVeskAppTransfer.cpp)
    void OnZendBladen();
    void OnZendBladenSelectief();
    void OnOpslaanIrOmgeving();
    void OnInformatie();
    void OnComPoort();
    void OnIrBibliotheken();
    // True when the sheets with a symbol display do not all share one layout.
    bool CheckSymbolDisplayLayout();
    CTransfer& Transfer();
    // The infrared table a send collects the sheets' codes in.
    virtual std::unique_ptr<IIrTable> CreateIrTable();

    // The open sheet set on disk.
    SheetSet& Bladen() { return *sheetSet_; }
    // The framework's list: only a set's first sheet adds the set's base name.
    void AddToRecentFileList(const vesk::CString& path) override;
    vesk::BOOL OnOpenRecentFile(vesk::UINT nID) override;
    void AddSetToRecentFiles(const vesk::CString& baseName) { CWinApp::AddToRecentFileList(baseName); }

    // Notes one step of the start-up (also from a stand-in of a neighbour).
    void Trace(std::string step) { steps_.push_back(std::move(step)); }

private:
    // SettingsHooks.
    void SetDisplayCheck(vesk::UINT id, bool on) override;
    void ResetBlissState() override;
    void ResetGlarvinState() override;

    void MapCommands();
    void MapPrintCommands();
    void MapUpdateCommands();
    void MapBlissCommands();
    void MapTransferCommands();
    void MapGlarvinCommands();
    void OnAppAbout();
    void RegisterTemplates();

    SheetApp* previousSheet_ = nullptr;
    SheetViewState* previousViewState_ = nullptr;
    std::unique_ptr<EditorDrawObjHost> drawHost_;
    std::unique_ptr<EditorCellDialogs> cellDialogs_;
    std::unique_ptr<CWoordVvLijst> wordList_;
    std::unique_ptr<VennikWordForms> wordForms_;
    std::unique_ptr<class LumioIrCodeLibrary> irCodes_;
    std::unique_ptr<CComPort> comPort_;
    std::unique_ptr<CUsbFunctie> usb_;
    CLogFile log_;
    std::array<std::unique_ptr<std::uint8_t[]>, kBufferCount> buffers_;
    std::unique_ptr<vesk::CDocTemplate> sheetTemplate_;
    std::unique_ptr<vesk::CDocTemplate> drawingTemplate_;
    std::unique_ptr<vesk::CDocTemplate> libraryTemplate_;
    ViewMakers viewMakers_;
    vesk::WindowIcon programIcon_;
    // The selection fields when there is no display bar.
    view_modes::FieldTexts fieldTexts_;
    // The selection as the fields last showed it.
    std::array<int, 4> shownSelection_{};
    std::unique_ptr<ScopedSheetSource> sheetSource_;
    std::unique_ptr<SymbolObjectFactory> symbolFactory_;
    std::unique_ptr<EditorSheetSetHost> setHost_;
    std::unique_ptr<SheetSet> sheetSet_;
    std::unique_ptr<ScopedSymbolObjectState> symbolState_;
    std::vector<std::string> steps_;
    struct BlissDeleter {
        void operator()(CBliss* bliss) const;
    };
    std::unique_ptr<CBliss, BlissDeleter> bliss_;
    std::unique_ptr<ITransferHost> transferHost_;
    std::unique_ptr<CTransfer> transfer_;
    struct GlarvinDeleter {
        void operator()(CGlarvin* glarvin) const;
    };
    std::unique_ptr<CGlarvin, GlarvinDeleter> glarvin_;
};

// The running editor's application object (null when none is running).
CVeskApp* VeskApp();
