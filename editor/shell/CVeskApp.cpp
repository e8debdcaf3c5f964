/*
 * Holds the editor together as its application object. The constructor builds the helpers and
 * hangs callbacks into sheet_ and viewState_, the shared state through which documents and views
 * reach the application. InitInstance then brings the program up in a fixed order: hand-over to a
 * running editor, resources, templates, main frame, start values, settings, transfer buffers and
 * last the given file. While the program runs, OnIdle keeps the fields current and moves transfers
 * along, and the update handlers set up in MapCommands enable commands by the number of sheets and
 * the transfer state. ExitInstance and the destructor release the lock, buffers and shared
 * pointers.
 */
#include "editor/shell/CVeskApp.h"

#include <new>

#include "devicelink/CComPort.h"
#include "devicelink/CUsbFunctie.h"
#include "editor/adapters/CWoordVvLijst.h"
#include "editor/adapters/LumioIrCodeLibrary.h"
#include "editor/adapters/VennikWordForms.h"
#include "editor/document/CDrawFiguur.h"
#include "editor/document/CDrawPoly.h"
#include "editor/document/CDrawRect.h"
#include "editor/document/CDrawText.h"
#include "editor/document/CFiguur.h"
#include "editor/document/CVakInstellingen.h"
#include "editor/document/VakFunctie.h"
#include "editor/document/CVeskDlib.h"
#include "editor/document/CVeskDoc.h"
#include "editor/document/CVeskDtek.h"
#include "editor/document/DocumentStrings.h"
#include "editor/document/DrawObjHost.h"
#include "editor/document/FloppyDrive.h"
#include "editor/document/SheetSet.h"
#include "editor/document/SymbolObjectFactory.h"
#include "editor/document/SymbolObjectServices.h"
#include "editor/shell/CCommandline.h"
#include "editor/shell/CInfoDlg.h"
#include "editor/shell/CMainFrame.h"
#include "editor/shell/CSplashWnd.h"
#include "editor/shell/CVeskFWnd.h"
#include "editor/shell/CVeskLWnd.h"
#include "editor/shell/EditorCellDialogs.h"
#include "editor/shell/EditorDrawObjHost.h"
#include "editor/shell/EditorSheetSetHost.h"
#include "editor/shell/EditorArt.h"
#include "editor/shell/EditorIds.h"
#include "editor/transfer/CTransfer.h"
#include "editor/transfer/ITransferHost.h"
#include "editor/shell/EditorResources.h"
#include "editor/shell/FileInfo.h"
#include "editor/views/CVeskVlib.h"
#include "editor/views/CVeskVtek.h"
#include "editor/views/CStatusBladenDlg.h"
#include "editor/views/CVeskView.h"
#include "platform/base/MessageBox.h"
#include "platform/base/Paths.h"
#include "platform/base/StringTable.h"
#include "platform/gfx/metafile/MetafileObjects.h"
#include "platform/settings/Profile.h"
#include "platform/ui/DocTemplate.h"
#include "platform/ui/MdiFrames.h"
#include "platform/ui/SystemInfo.h"
#include "platform/ui/View.h"

using namespace vesk;
using namespace editor_ids;

// Gives null when there is no application object or when it is of another class, so the result
// needs a test wherever that can happen.
CVeskApp* VeskApp() { return dynamic_cast<CVeskApp*>(AfxGetApp()); }

namespace {
// A sheet file names the classes of its objects; a class nobody in the
// program refers to would be left out of the link and its sheets refused.
void RegisterSheetObjectClasses()
{
    static const CRuntimeClass* const classes[] = {
        RUNTIME_CLASS(CDrawRect), RUNTIME_CLASS(CDrawText), RUNTIME_CLASS(CDrawPoly), RUNTIME_CLASS(CDrawFiguur),
        RUNTIME_CLASS(CFiguur),   RUNTIME_CLASS(CVakSpecial), RUNTIME_CLASS(CVakInstellingen),
    };
    for (const CRuntimeClass* c : classes)
        if (!CRuntimeClass::FromName(c->m_lpszClassName))
            CRuntimeClass::Register(c);
}
}  // namespace

// The order matters here: the shared states are installed before the helpers that fill them, and
// the former pointers are kept so that the destructor can put them back. The callbacks capture
// this, so they are valid only as long as this object lives.
CVeskApp::CVeskApp()
    : CWinApp(nullptr), comPort_(std::make_unique<CComPort>()), usb_(std::make_unique<CUsbFunctie>())
{
    // The documents read the application's state through SheetApp; objects
    // drawn anywhere take this program's text font and caption settings.
    previousSheet_ = SetSheetApp(&sheet_);
    previousViewState_ = SetSheetViewState(&viewState_);
    viewState_.m_updateAllDocuments = [this] { UpdateAllDocuments(); };
    viewState_.m_clearDragInfo = [this] { ClearDragInfo(); };
    viewState_.m_writeFontProfile = [this] { WriteFontProfile(); };
    // The sheet view moved the selection itself: the fields show it, then the frames.
    viewState_.m_applyViewMode = [this] {
        ShowSelectionInFields();
        ApplyViewMode();
    };
    viewState_.m_applyToAllSheets = [this](int page, const BladInstellingen& shared, bool reset) {
        // The caller may pass the shared settings object itself. The address test then skips a
        // copy onto itself; a different object replaces the stored settings before the documents
        // are updated.
        if (&shared != &viewState_.m_sharedBlad)
            viewState_.m_sharedBlad = shared;
        ApplySheetPropertiesToAllDocs(page, reset);
    };
    viewState_.m_clearUnusedAllSheets = [this] { ApplySheetChangesAllDocs(); };
    viewState_.m_textSettings = [this] { OnTextSettings(); };
    viewState_.m_printSheets = [this](CVeskView& view) {
        if (CVeskDoc* doc = view.GetDocument())
            PrintSheets(doc->m_blad.sheetNumber, view);
    };
    viewState_.m_runSheetProperties = [this](CVeskView& view, const CString& title, SheetPages& pages) {
        RunSheetProperties(view, title, pages);
    };
    // The templates are made later, in RegisterTemplates. The test runs at each call, so a request
    // before that time gets an empty list.
    sheetSource_ = std::make_unique<ScopedSheetSource>([this] {
        return sheetTemplate_ ? CStatusBladenDlg::SheetsOf(*sheetTemplate_) : CStatusBladenDlg::SheetList{};
    });
    symbolState_ = std::make_unique<ScopedSymbolObjectState>();
    symbolFactory_ = std::make_unique<SymbolObjectFactory>();
    InstallSymbolObjects(sheet_, *symbolFactory_);
    RegisterSheetObjectClasses();
    // The host must exist before the sheet set, which is constructed with a reference to it.
    setHost_ = std::make_unique<EditorSheetSetHost>(*this);
    sheetSet_ = std::make_unique<SheetSet>(*setHost_);
    drawHost_ = std::make_unique<EditorDrawObjHost>();
    // The value goes to the running state and to the profile together, since nothing is written at
    // exit.
    drawHost_->m_writeScaling = [this](bool on) {
        sheet_.m_bScaleText = on;
        settings::WriteOnOff(Profile(), "tekst", "schalen", on);
    };
    SetDrawObjHost(drawHost_.get());
    cellDialogs_ = std::make_unique<EditorCellDialogs>();
    sheet_.m_pDialogs = cellDialogs_.get();
    wordList_ = std::make_unique<CWoordVvLijst>();
    wordList_->m_status = [this](const CString& text) { ShowStatusText(text); };
    sheet_.m_pWordList = wordList_.get();
    wordForms_ = std::make_unique<VennikWordForms>();
    sheet_.m_pWordForms = wordForms_.get();
    // The cell-type dialog offers the infrared codes of the installed library.
    irCodes_ = std::make_unique<LumioIrCodeLibrary>();
    // The pointer is handed to the sheets only after a successful load; otherwise m_pIrLibrary is
    // left as it was.
    if (irCodes_->Load())
        sheet_.m_pIrLibrary = irCodes_.get();
    sheet_.m_readProfile = [this](const char* section, const char* entry, const CString& def) {
        return Profile().GetProfileString(section, entry, def);
    };
    sheet_.m_writeProfile = [this](const char* section, const char* entry, const char* value) {
        (void)Profile().WriteProfileString(section, entry, value);
    };
    sheet_.m_showDrawingWindow = [this](CVeskDtek& doc) { ShowDrawingWindow(doc); };
    sheet_.m_showStatusText = [this](const CString& text) { ShowStatusText(text); };
    sheet_.m_libraryListChanged = [this](const CString&) {
        // Filling empties the combo box, title included, so the title has to be put back
        // afterwards.
        FillLibraryCombo();
        SetLibraryComboTitle();
    };
    sheet_.m_mayWriteSet = [this] { return sheetSet_->MayWriteSet(); };
    sheet_.m_log = [this](const CString& text) { log_.WriteEntry(CLogFile::kInformation, 0, text, __FILE__, __func__, __LINE__); };
    // A picture stopped for costing more than it shows is an event worth a line in the log.
    vesk::gfx::SetPictureLog([this](const std::string& line) {
        log_.WriteEntry(CLogFile::kEvent, 0, CString(line.c_str()), __FILE__, __func__, __LINE__);
    });
    InitFreeTexts();
    MapCommands();
}

// The hooks and shared pointers are taken down in the body, while the members they refer to still
// exist: members are destroyed only after the body ends. The picture log goes first because its
// callback writes to log_.
CVeskApp::~CVeskApp()
{
    vesk::gfx::SetPictureLog(nullptr);
    FreeTransferBuffers();
    SetDrawObjHost(nullptr);
    symbolState_.reset();
    sheetSource_.reset();
    SetSheetViewState(previousViewState_);
    SetSheetApp(previousSheet_);
}

const vesk::Profile& CVeskApp::Profile()
{
    return *GetProfile();
}

// --- start-up

BOOL CVeskApp::InitInstance()
{
    steps_.clear();
    // First of all, before a window shows or a file is read: the first start
    // holds the hand-over channel, a later start with a file gives that file
    // to the editor running and ends. Never two editors on one set.
    const std::string given = CCommandline::LastFileArgument(Arguments());
    // First and Alone go on with the start. The other two return FALSE before a window is made;
    // m_bHandedOver marks the case in which the running editor took over, so it can be told from a
    // start that failed.
    switch (StartShellOpen(kShellOpenName, given)) {
    case ShellStart::HandedOver:
        m_bHandedOver = true;
        return FALSE;
    case ShellStart::NoAnswer:
        // The running editor may have the set open: this start leaves it alone.
        RegisterEditorResources();
        // The text comes from the string table, which is why this branch registers the resources
        // itself: the normal registration comes only after the switch.
        AfxMessageBox(FormatString(LoadString(IDS_GIVEN_NO_ANSWER), GivenFileOf(given).path), MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    case ShellStart::First:
    case ShellStart::Alone:
        break;
    }
    RegisterEditorResources();
    // The toolkit's own dialogs and menus speak the users' language too.
    (void)InstallToolkitTranslations("nl");
    // Common controls and the framework's base start-up: nothing to do here.
    Trace("common controls");
    Trace("ole");
    if (!InitOle()) {
        AfxMessageBox(IDS_OLE_INIT_FAILED);
        return FALSE;
    }
    Trace("control container");
    // The profile name and registry key are set before the first use of Profile() in this
    // start-up, the floppy mapping just below.
    m_pszProfileName = LoadString(IDS_PROFILE_NAME);
    SetRegistryKey(Profile::kRegistryKey);
    Trace("registry key");
    // Drive A of the sets: the removable-media folder of the settings.
    MapFloppyDrive(Profile());
    LoadStdProfileSettings(4);
    Trace("recent files");
    CSplashWnd::Enable(true);
    Trace("splash enabled");
    m_nFileDialogSize = m_winVersie.GetMajorVersion() < 5 ? 76 : 88;
    sheet_.m_strLibraryFolder = settings::ReadLibraryFolder(Profile());
    Trace("library folder");
    // The templates have to exist before the given file is opened at the end of the start-up, and
    // the sheet set's host receives its template here.
    RegisterTemplates();
    Trace("templates");

    auto* frame = new CMainFrame;
    m_pMainWnd = frame;
    m_pMainFrame = frame;
    if (!frame->LoadFrame(IDR_MAINFRAME, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE)) {
        // Both pointers are cleared because other methods, such as ShowStatusText and
        // SetDisplayCheck, take a non-null m_pMainFrame as a usable frame.
        m_pMainWnd = nullptr;
        m_pMainFrame = nullptr;
        return FALSE;
    }
    programIcon_ = WindowIcon(editor_art::ProgramIcon());
    frame->SetIcon(programIcon_);
    Trace("main frame");
    frame->DragAcceptFiles();
    Trace("dropped files");

    CCommandline cmdInfo;
    cmdInfo.ParseArguments(Arguments());
    // The name is only remembered here. Opening waits until the font, settings and transfer
    // buffers are in place.
    m_strCommandLineFile = cmdInfo.m_strFileName;
    Trace("command line");
    // Later starts hand their files to this editor since start-up began; the
    // desktop entry and file types are installed with the program.
    Trace("shell open");
    // One pass by hand before the frame shows gives the library box and the selection fields their
    // first update.
    OnIdle(0);
    Trace("idle pass");
    frame->ShowWindow(m_nCmdShow);
    frame->ShowWindow(SW_SHOWMAXIMIZED);
    frame->UpdateWindow();
    // The frame came up over the splash window: the splash goes in front again.
    if (CSplashWnd* splash = CSplashWnd::Current())
        splash->ShowWindow(SW_SHOW);
    Trace("main frame shown");

    SetDefaultFontProfile();
    ReadFontProfile();
    Trace("font");

    // With zero sheets, commands such as saving, closing and stepping stay disabled until a set is
    // opened.
    sheet_.m_nAantalBladen = 0;
    m_nShownSheets = 0;
    m_nMaxBladen = SheetApp::kMaxBladen;
    sheet_.m_nTransferState = 0;
    // Reading, writing and the library start out on the same file version; the Ctrl+P command is
    // what later changes the version for saving.
    sheet_.m_nFileVersion = sheet_.m_nWriteVersion = sheet_.m_nLibraryFileVersion = SheetApp::kCurrentFileVersion;
    m_bNoLibraryRect = true;
    m_libraryRect.right = m_libraryRect.bottom = 0;
    m_nSheetShowCmd = SW_SHOW;
    m_bSelectFollowsActivation = true;
    m_nSelected = {};
    m_bSheetJump = false;
    Trace("start values");

    LoadSettings();
    Trace("settings");

    if (ScreenBitsPerPixel() == 8)
        AfxMessageBox(IDS_SCREEN_8_BITS, MB_ICONINFORMATION);
    Trace("screen depth");

    // The link kind is 1 only for a positive answer from the probe; zero and negative results both
    // give 0.
    m_nLinkKind = ProbeUsb() > 0 ? 1 : 0;
    Trace("usb");
    AllocTransferBuffers();
    Trace("transfer buffers");

    if (!m_strCommandLineFile.IsEmpty()) {
        // The name as the system gave it: one the editor cannot hold is told so.
        GivenFile file = GivenFileOf(given);
        // The parsed name goes in only when the file is usable. With trouble, the entry keeps its
        // own path and reaches OpenGivenFiles with the trouble still marked.
        if (file.trouble == GivenFile::Trouble::None)
            file.path = m_strCommandLineFile;
        OpenGivenFiles({file});
        Trace("command-line set");
    }
    m_nTransferField = 0;
    return TRUE;
}

void CVeskApp::RegisterTemplates()
{
    // A maker that was set beforehand stays in force; only an empty one gets the standard view.
    // Any replacement must therefore be set before this method runs, because the templates take
    // the makers below.
    if (!viewMakers_.sheet)
        viewMakers_.sheet = [] { return static_cast<CView*>(new CVeskView); };
    if (!viewMakers_.drawing)
        viewMakers_.drawing = [] { return static_cast<CView*>(new CVeskVtek); };
    if (!viewMakers_.library)
        viewMakers_.library = [] { return static_cast<CView*>(new CVeskVlib); };
    sheetTemplate_ = std::make_unique<CDocTemplate>(
        IDR_SHEETTYPE, [] { return static_cast<CDocument*>(new CVeskDoc); },
        [] { return static_cast<CFrameWnd*>(new CVeskFWnd); }, viewMakers_.sheet);
    drawingTemplate_ = std::make_unique<CDocTemplate>(
        IDR_DRAWINGTYPE, [] { return static_cast<CDocument*>(new CVeskDtek); },
        [] { return static_cast<CFrameWnd*>(new CVeskFWnd); }, viewMakers_.drawing);
    libraryTemplate_ = std::make_unique<CDocTemplate>(
        IDR_LIBRARYTYPE, [] { return static_cast<CDocument*>(new CVeskDlib); },
        [] { return static_cast<CFrameWnd*>(new CVeskLWnd); }, viewMakers_.library);
    // The application's list gets plain pointers while the unique_ptr members keep ownership, so
    // the templates must stay alive as long as the list is used.
    AddDocTemplate(sheetTemplate_.get());
    AddDocTemplate(drawingTemplate_.get());
    AddDocTemplate(libraryTemplate_.get());
    // The host was made in the constructor, before there were templates, so it gets the sheet
    // template now.
    setHost_->SetSheetTemplate(sheetTemplate_.get());
}

int CVeskApp::ExitInstance()
{
    // The set this editor held is free for the next one.
    sheetSet_->ReleaseLock();
    // The destructor frees the buffers again. Resetting an empty pointer does nothing, so both
    // calls may run.
    FreeTransferBuffers();
    UnloadBliss();
    UnloadGlarvin();
    // Nothing is written to the profile here: each setting was written by
    // the command that changed it.
    return CWinApp::ExitInstance();
}

// --- transfer buffers

void CVeskApp::AllocTransferBuffers()
{
    // Old buffers go first, so a repeated call doesn't hold two sets in memory at the same time.
    FreeTransferBuffers();
    // In the order 1, 2, 4, 5, 3; a buffer that cannot be had stays null and
    // its users refuse their work.
    static const std::pair<int, std::size_t> kOrder[] = {
        {1, kImageBufferSize}, {2, kDataBufferSize}, {4, kBuffer4Size}, {5, kBuffer5Size}, {3, kBuffer3Size}};
    for (const auto& [index, size] : kOrder) {
        std::uint8_t* p = AllocateBuffer(size);
        // Buffer numbers start at 1 and slots at 0: buffer 4 lies in slot 3.
        buffers_[static_cast<size_t>(index - 1)].reset(p);
        // A failure gives a message for that buffer and the loop goes on, so the remaining buffers
        // are still tried.
        if (!p)
            AfxMessageBox(IDS_BUFFER_FAILED, MB_ICONHAND);
    }
}

void CVeskApp::FreeTransferBuffers()
{
    for (auto& b : buffers_)
        b.reset();
}

// Null stands both for a number out of range, such as 0, and for a buffer that could not be had,
// so one test covers both. The application keeps ownership, and the pointer is no longer valid
// after FreeTransferBuffers.
std::uint8_t* CVeskApp::TransferBuffer(int index) const
{
    return index >= 1 && index <= kBufferCount ? buffers_[static_cast<size_t>(index - 1)].get() : nullptr;
}

// The nothrow form reports lack of memory as null, which AllocTransferBuffers tests for. The bytes
// are not cleared, so a reader must not count on zeros.
std::uint8_t* CVeskApp::AllocateBuffer(std::size_t size) { return new (std::nothrow) std::uint8_t[size]; }

// --- settings and font

void CVeskApp::SetDefaultFontProfile() { settings::SetDefaultFontProfile(Profile(), "Font"); }

void CVeskApp::ReadFontProfile() { settings::ReadFontProfile(Profile(), "Font", sheet_.m_lfFont, sheet_.m_crFontColour); }

// Views reach this through viewState_.m_writeFontProfile; font and colour are written from sheet_,
// so a change must be stored there first.
void CVeskApp::WriteFontProfile() { settings::WriteFontProfile(Profile(), "Font", sheet_.m_lfFont, sheet_.m_crFontColour); }

// Reads the settings once and spreads them over the objects that use them. Several values end up
// in more than one place: thickPen here and in the symbol state, textPlace and textScaled in
// sheet_ and in the captions. Code that changes such a setting later has to keep the copies equal.
void CVeskApp::LoadSettings()
{
    m_settings = settings::LoadSettings(Profile(), *this);
    const EditorSettings& s = m_settings;
    m_strDialogFolder = s.dialogFolder;
    sheet_.m_bCellInfo = s.cellInfo;
    sheet_.m_bCornerMarks = s.cornerMarks;
    m_bShowAll = s.showAll;
    m_bDirect = s.direct;
    viewState_.m_bAllData = s.allData;
    viewState_.m_bTextWithSymbol = s.textActive;
    viewState_.m_bSymbolColour = s.glarvinColour;
    m_bSideBySide = s.sideBySide;
    sheet_.m_bBlissInUse = s.blissActive;
    m_bThickPen = s.thickPen;
    (**symbolState_).blissThickPen = s.thickPen;
    (**symbolState_).glarvinColour = s.glarvinColour;
    sheet_.m_bGlarvinInUse = s.glarvinActive;
    sheet_.m_nTextPlace = s.textPlace;
    sheet_.m_bScaleText = s.textScaled;
    m_nConnectAttempts = s.connectAttempts;
    sheet_.m_bWordFormsInUse = s.wordFormsOn;
    sheet_.m_bWordFormText = s.wordFormText;
    // Caption drawing reads its own copy from the host, so without this block it would not follow
    // the values just loaded.
    if (auto* host = drawHost_.get()) {
        host->captions.active = s.textActive;
        host->captions.place = s.textPlace;
        host->captions.scaled = s.textScaled;
    }
}

void CVeskApp::SetDisplayCheck(UINT id, bool on)
{
    if (m_pMainFrame)
        m_pMainFrame->m_wndDisplayBar.SetCheck(id, on);
}

void CVeskApp::ResetBlissState()
{
    sheet_.m_nBlissScale = 100;
    // The same text GetFileVersion gives for a file without a version, so an absent library and an
    // unversioned one read alike.
    m_strBlissVersion = "0.0.0.0";
    m_strBlissWanted = "1.0.2.0";
    sheet_.m_nHighestBliss = 0;
    sheet_.m_bBlissInUse = false;
}

void CVeskApp::ResetGlarvinState()
{
    m_strGlarvinVersion = "0.0.0.0";
    m_strGlarvinDate = "00/00/0000  00:00:00";
    // Only forgets the pointer and clears the flag that goes with it; nothing is unloaded here.
    sheet_.m_pGlarvin = nullptr;
    sheet_.m_bGlarvinInUse = false;
}

// --- idle, messages and status

BOOL CVeskApp::OnIdle(LONG lCount)
{
    // The framework's answer is the starting point, and the transfer below can only raise it to
    // TRUE, so a request for more idle time from the base class is not lost.
    BOOL more = CWinApp::OnIdle(lCount);
    KeepLibraryBox();
    // Compared with what was last shown, so the fields are refilled only when the selection
    // differs.
    if (viewState_.m_fields != shownSelection_)
        ShowSelectionInFields();
    // A transfer started by a command gets its worker here; from then on the
    // worker wakes the window itself when it hands it something, and idle
    // time is not asked for (the loop sleeps while the send waits).
    const auto onWorker = [this] { return transfer_ && transfer_->OnWorker(); };
    // A pass with a negative count does no transfer work. The worker test is made again after the
    // step, because the step may have created the worker: if it did, no further pass is asked for;
    // if not, and the state is still non-zero, more becomes TRUE and the next pass takes the next
    // step.
    if (lCount >= 0 && (sheet_.m_nTransferState != 0 || TransferBusy()) && !onWorker()) {
        TransferStep();
        if (sheet_.m_nTransferState != 0 && !onWorker())
            more = TRUE;
    }
    return more;
}

BOOL CVeskApp::PreTranslateMessage(MSG* pMsg)
{
    // The splash window sees the message before the framework handles it, and the message is
    // passed on whatever the splash does with it.
    CSplashWnd::FilterInput(pMsg);
    return CWinApp::PreTranslateMessage(pMsg);
}

void CVeskApp::ShowStatusText(const CString& text)
{
    if (!m_pMainFrame)
        return;
    // Without a main frame the text is dropped. With one, it is stored in the frame before the
    // idle pass, so that pass already finds the new text.
    m_pMainFrame->m_strStatusText = text;
    // Only the framework's pass: the application's own idle work (the
    // transfer step) must not run from inside a transfer's status report.
    CWinApp::OnIdle(0);
    const int index = m_pMainFrame->m_wndStatusBar.CommandToIndex(ID_PANE_STATUS);
    // A negative index means the bar has no such pane; the text then remains only in the frame's
    // own field.
    if (index >= 0)
        m_pMainFrame->m_wndStatusBar.SetPaneText(index, text, TRUE);
}

void CVeskApp::ShowStatusMessage(UINT stringId) { ShowStatusText(LoadString(stringId)); }

void CVeskApp::UpdateAllDocuments()
{
    for (CDocTemplate* t : {sheetTemplate_.get(), drawingTemplate_.get(), libraryTemplate_.get()}) {
        // The templates are null until RegisterTemplates has run, and this method can be called
        // earlier through the view state.
        if (!t)
            continue;
        for (CDocument* doc : t->Documents())
            doc->UpdateAllViews(nullptr, 0, nullptr);
    }
}

// Clears what belongs to the set rather than to the program: drag information, the free-move mode
// and the mark that a symbol was drawn. Settings are left as they are. The destructor empties
// symbolState_, hence the test before it is used.
void CVeskApp::ResetSetState()
{
    ClearDragInfo();
    if (drawHost_)
        drawHost_->freeMove = false;
    if (symbolState_)
        (**symbolState_).blissDrawn = false;
}

void CVeskApp::InitFreeTexts()
{
    // The constructor calls this before InitInstance registers the resources, so the string may
    // not be there yet; the built-in text then takes its place.
    const CString free = HasString(IDS_PLACE_FREE) ? LoadString(IDS_PLACE_FREE) : CString(" is vrij");
    for (auto& s : sheet_.m_strPlaceState)
        s = free;
}

CString CVeskApp::GetFileVersion(const CString& path)
{
    const CString v = CFileInfo().GetVersionText(path, CFileInfo::kFileVersion);
    // Callers get a text in the form of a version even when none could be read, so they need no
    // separate case for an empty one.
    return v.IsEmpty() ? CString("0.0.0.0") : v;
}

CString CVeskApp::GetFileDate(const CString& path)
{
    const CString d = CFileInfo().GetDateText(path, CFileInfo::kWriteTime);
    return d.IsEmpty() ? CString("00/00/0000  00:00:00") : d;
}

void CVeskApp::FillLibraryCombo()
{
    CComboBox* combo = m_pLibraryBar ? m_pLibraryBar->Combo() : nullptr;
    if (!combo)
        return;
    combo->ResetContent();
    // The list has been emptied by now, so without a folder no names of a previous folder stay
    // behind.
    if (sheet_.m_strLibraryFolder.IsEmpty())
        return;
    // The 4 is the length of the extension: "DIER.ZVL" has 8 characters and is listed as "DIER". A
    // file named just ".ZVL" would give an empty row and is skipped.
    for (const CString& file : FindFiles(settings::JoinFolder(sheet_.m_strLibraryFolder, "*.ZVL")))
        if (file.GetLength() > 4)
            combo->AddString(file.Left(file.GetLength() - 4));
}

void CVeskApp::SetLibraryComboTitle()
{
    CComboBox* combo = m_pLibraryBar ? m_pLibraryBar->Combo() : nullptr;
    if (!combo)
        return;
    const CString title = LoadString(IDS_LIBRARY_TITLE);
    // The title occupies row 0 as a heading. Comparing first keeps repeated calls from stacking it
    // up, and selecting row 0 makes the box show the title instead of a library name.
    if (combo->GetCount() == 0 || combo->GetLBText(0) != title)
        combo->InsertString(0, title);
    combo->SetCurSel(0);
}

// Opens the drawing's window, or brings the existing one forward. The document belongs to the
// sheet set and outlives its window, so each call has to work out whether it is listed in the
// template and whether it has a frame.
void CVeskApp::ShowDrawingWindow(CVeskDtek& doc)
{
    CDocTemplate* t = drawingTemplate_.get();
    if (!t)
        return;
    // The sheet set keeps the one drawing document for the whole run; the
    // template only lists it while its window exists.
    doc.m_bAutoDelete = FALSE;
    // A document that already has a template is not added again, so it is listed once however
    // often its window is shown.
    if (!doc.GetDocTemplate())
        t->AddDocument(&doc);
    // The drawing is a cell of its sheet: the main title keeps naming the sheet.
    doc.SetTitle(doc.Owner() ? doc.Owner()->GetTitle().c_str() : "");
    const CString title = LoadString(IDS_TEKENING_BEWERKEN);
    CView* view = doc.GetFirstView();
    CFrameWnd* frame = view ? view->GetParentFrame() : nullptr;
    // Without a view there is no frame either, so a closed window and one never opened take the
    // same path: a new frame is made and given its first update.
    if (!frame) {
        frame = t->CreateNewFrame(&doc, nullptr);
        if (!frame)
            return;
        t->InitialUpdateFrame(frame, &doc, TRUE);
        // The frame carries this fixed caption, while the document's title is that of its sheet.
        // Both paths set it once the frame is up.
        frame->SetWindowText(title);
        if (m_bSideBySide && m_pMainFrame)
            m_pMainFrame->MDITile(MDITILE_VERTICAL);
        return;
    }
    frame->ActivateFrame(m_nSheetShowCmd);
    frame->SetWindowText(title);
    // A minimised frame is left out of this: tiling is done only when the drawing stands open
    // beside the sheet.
    if (!frame->IsIconic() && m_bSideBySide && m_pMainFrame)
        m_pMainFrame->MDITile(MDITILE_VERTICAL);
}

// --- commands

CMDIChildWnd* CVeskApp::CommandFrame() const { return m_pMainFrame ? m_pMainFrame->MDIGetCommandChild() : nullptr; }

// Null covers no main frame, no child window and an active document of another kind, so a command
// for sheets needs to test just this one pointer.
CVeskDoc* CVeskApp::CommandSheet() const
{
    const CMDIChildWnd* frame = CommandFrame();
    return frame ? dynamic_cast<CVeskDoc*>(frame->GetActiveDocument()) : nullptr;
}

CVeskDtek* CVeskApp::CommandDrawing() const
{
    const CMDIChildWnd* frame = CommandFrame();
    return frame ? dynamic_cast<CVeskDtek*>(frame->GetActiveDocument()) : nullptr;
}

void CVeskApp::OnAppAbout()
{
    CInfoDlg dlg;
    dlg.DoModal();
}

// Binds command ids to handlers and, separately, to update functions that decide whether they are
// enabled. The lambdas read the state when they are called, not now, so mapping once in the
// constructor is enough. They must not be called after this object is gone.
void CVeskApp::MapCommands()
{
    // The set stays as it is while a transfer sends its sheets.
    const auto bySet = [this](CCmdUI* ui) {
        ui->Enable(sheet_.m_nTransferState == 0 && sheetSet_->IsCommandEnabled(ui->m_nID));
    };
    // Used for saving, which unlike the set commands stays possible during a transfer.
    const auto sheetsOpen = [this](CCmdUI* ui) { ui->Enable(sheet_.m_nAantalBladen != 0); };
    const auto always = [](CCmdUI* ui) { ui->Enable(); };

    MapCommand(ID_APP_ABOUT, [this] { OnAppAbout(); });
    MapUpdate(ID_APP_ABOUT, always);
    MapCommand(ID_FILE_NEW, [this] { OnFileNew(); });
    MapUpdate(ID_FILE_NEW, bySet);
    MapCommand(ID_FILE_OPEN, [this] { OnFileOpen(); });
    MapUpdate(ID_FILE_OPEN, bySet);
    MapUpdateRange(ID_FILE_MRU_FILE1, ID_FILE_MRU_FILE1 + 3, [this](CCmdUI* ui) {
        // The difference is the entry's place in the recent list, counted from 0: the third entry
        // gives 2 and is enabled only with at least three files listed. Four ids are mapped,
        // matching the 4 passed to LoadStdProfileSettings.
        ui->Enable(sheetSet_->IsCommandEnabled(ui->m_nID) && ui->m_nID - ID_FILE_MRU_FILE1 < RecentFiles().size());
    });
    MapCommand(ID_FILE_SAVE, [this] { (void)SaveBladen(); });
    MapCommand(ID_FILE_SAVE_AS, [this] { (void)SaveBladenAs(); });
    MapCommand(ID_FILE_CLOSE, [this] {
        // The handler repeats the transfer test of its update function, so a call that doesn't
        // pass through the disabled menu item is refused too.
        if (sheet_.m_nTransferState == 0)
            (void)CloseBladen();
    });
    for (UINT id : {ID_FILE_SAVE, ID_FILE_SAVE_AS})
        MapUpdate(id, sheetsOpen);
    MapUpdate(ID_FILE_CLOSE, [this](CCmdUI* ui) { ui->Enable(sheet_.m_nAantalBladen != 0 && sheet_.m_nTransferState == 0); });
    MapTransferCommands();
    MapCommand(ID_AANTAL_BLADEN, [this] { sheetSet_->OnAantalBladen(); });
    MapUpdate(ID_AANTAL_BLADEN, bySet);
    MapCommand(ID_BLADEN_VERWISSELEN, [this] { sheetSet_->OnBladenVerwisselen(); });
    MapUpdate(ID_BLADEN_VERWISSELEN, bySet);
    MapCommand(ID_OPEN_BIBLIOTHEEK, [this] { sheetSet_->OnOpenBibliotheekBlad(); });
    MapUpdate(ID_OPEN_BIBLIOTHEEK, bySet);

    // Ctrl+P: saving writes the other of the two sheet file versions.
    MapCommand(ID_SWITCH_VERSION, [this] { OnToggleFileVersion(); });
    MapUpdate(ID_SWITCH_VERSION, always);


    MapBlissCommands();
    MapGlarvinCommands();

    MapCommand(ID_WOORDVV_GEBRUIKEN, [this] { OnWordForms(); });
    MapUpdate(ID_WOORDVV_GEBRUIKEN, [this](CCmdUI* ui) {
        ui->Enable();
        ui->SetCheck(sheet_.m_bWordFormsInUse ? 1 : 0);
    });
    MapCommand(ID_WOORDVV_BEWERKEN, [this] { OnEditWordForms(); });
    // Editing the word forms is offered only while their use is switched on; the command above
    // switches it and shows the state as a check mark.
    MapUpdate(ID_WOORDVV_BEWERKEN, [this](CCmdUI* ui) { ui->Enable(sheet_.m_bWordFormsInUse); });
    MapCommand(ID_STATUS_BLADEN, [this] { OnStatusBladen(); });
    MapUpdate(ID_STATUS_BLADEN, always);
    // A tool started during a transfer would wait for the link the editor holds.
    const auto noTransfer = [this](CCmdUI* ui) { ui->Enable(sheet_.m_nTransferState == 0); };
    MapCommand(ID_START_TRAMLO, [this] {
        // Tested here as well as in the update function, so the tool doesn't start when the
        // command arrives by another way.
        if (sheet_.m_nTransferState == 0)
            OnStartTramlo();
    });
    MapUpdate(ID_START_TRAMLO, noTransfer);
    MapCommand(ID_START_PARVEX, [this] {
        if (sheet_.m_nTransferState == 0)
            OnStartParvex();
    });
    MapUpdate(ID_START_PARVEX, noTransfer);

    MapCommand(IDC_TOON_ALLES, [this] { OnShowAll(); });
    MapCommand(IDC_TOON_DIRECT, [this] { OnShowDirect(); });
    MapCommand(IDC_TOON_NAAST, [this] { OnShowSideBySide(); });
    for (UINT id : {IDC_TOON_ALLES, IDC_TOON_DIRECT, IDC_TOON_NAAST})
        MapUpdate(id, always);
    // When all sheets are shown there is nothing to step through, so these commands need open
    // sheets and the show-all mode off.
    const auto stepping = [this](CCmdUI* ui) { ui->Enable(sheet_.m_nAantalBladen != 0 && !m_bShowAll); };
    MapCommand(IDC_TOON, [this] { ApplyViewMode(); });
    MapCommand(ID_PREV_SHEET, [this] { OnPreviousSheet(); });
    MapCommand(ID_NEXT_SHEET, [this] { OnNextSheet(); });
    for (UINT id : {IDC_TOON, ID_PREV_SHEET, ID_NEXT_SHEET})
        MapUpdate(id, stepping);
    // Field i needs i sheets; fields 3 and 4 are not used in direct mode.
    for (int i = 1; i <= 4; ++i)
        MapUpdate(IDC_SELECT1 + static_cast<UINT>(i - 1), [this, i](CCmdUI* ui) {
            // With three sheets open, fields 1 to 3 are enabled, or only 1 and 2 in direct mode.
            // The number i is captured by value because the lambda runs long after the loop has
            // ended.
            ui->Enable(sheet_.m_nAantalBladen >= i && !m_bShowAll && (i <= 2 || !m_bDirect));
        });
    MapPrintCommands();

    // "Venster - Naast elkaar": the shown frames side by side.
    MapCommand(ID_WINDOW_TILE_VERT, [this] {
        if (m_pMainFrame)
            m_pMainFrame->MDITile(MDITILE_VERTICAL);
    });
    MapUpdate(ID_WINDOW_TILE_VERT, [this](CCmdUI* ui) {
        // One visible child is enough. Without a main frame, or with all children hidden, shown
        // stays false and the command is disabled.
        bool shown = false;
        if (m_pMainFrame)
            for (CMDIChildWnd* child : m_pMainFrame->MDIChildren())
                shown = shown || child->IsWindowVisible();
        ui->Enable(shown);
    });
}
