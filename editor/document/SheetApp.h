#pragma once
// SheetApp: what the application object holds that the sheet documents read
// and write: the open set, the shared text settings, the running object counts,
// the file versions, the free/used table of type-10 cells, the transfer state
// they look at, and the neighbours (NeighbourServices.h). The application
// installs its one instance; tests install their own with ScopedSheetApp.

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>

#include "platform/base/CString.h"
#include "platform/gfx/GdiTypes.h"
#include "platform/gfx/LogFont.h"

class CVeskDoc;
class CVeskDtek;
class CDrawObj;
class IBlissHolder;
class IGlarvinHolder;
class IWordFormLibrary;
class IWoordVvLijst;
class IIrTable;
class IIrCodeLibrary;

class IOldSymbolConverter;
class ICellDialogs;
class ISymbolObjects;

struct SheetApp {
    static constexpr int kMaxBladen = 120;
    static constexpr int kPlaceCount = 123;
    static constexpr int kCurrentFileVersion = 7;

    // The open set.
    int m_nAantalBladen = 0;
    vesk::CString m_strBaseName;
    vesk::CString m_strLibraryFolder;
    // Shared text settings.
    vesk::gfx::LOGFONT m_lfFont;
    std::uint32_t m_crFontColour = 0;
    int m_nTextPlace = 0x80;  // 0x80 top, 0x40 bottom, 0 none
    bool m_bScaleText = false;
    // Free/used text of each type-10 value (" is vrij" / " is in gebruik").
    std::array<vesk::CString, kPlaceCount> m_strPlaceState;
    // Symbol libraries and word forms.
    bool m_bBlissInUse = false;
    bool m_bGlarvinInUse = false;
    bool m_bWordFormsInUse = false;
    bool m_bWordFormText = false;
    int m_nHighestBliss = 0;
    // Running object counts, never below 0.
    int m_nBlissCount = 0;
    int m_nSymbolCount = 0;
    int m_nPictureCount = 0;
    int m_nLastCellCommand = 0;
    // Drag source, drawing document and its owner.
    CVeskDoc* m_pDragSource = nullptr;
    CVeskDtek* m_pDrawingDoc = nullptr;
    CVeskDoc* m_pDrawingOwner = nullptr;
    bool m_bDrawingOpen = false;
    // Versions and loading.
    int m_nFileVersion = kCurrentFileVersion;
    int m_nWriteVersion = kCurrentFileVersion;
    int m_nLibraryFileVersion = kCurrentFileVersion;
    bool m_bLibrarySwitch = false;
    bool m_bLoadSucceeded = true;
    int m_nBlissScale = 100;
    vesk::CString m_strLastReadText;
    // Conversion of old database symbols.
    bool m_bConversionReported = false;
    bool m_bShowAll = false;
    // View settings the documents' drawing reads.
    bool m_bCornerMarks = false;
    bool m_bCellInfo = false;
    int m_nLibCellWidth = 1280;
    int m_nLibCellHeight = 960;
    vesk::CString m_strLibraryViewText;
    // Transfer state.
    int m_nTransferState = 0;
    int m_nDeviceType = 0;
    int m_nFirmware = 0;
    bool m_bIrError = false;
    // Floppy save: disk state 0 none, 1 writing, 2 disk full; expected disk '1'...
    int m_nDiskState = 0;
    char m_cExpectedDisk = '1';
    // Status-bar text of the save in progress.
    vesk::CString m_strStatusText;
    // Shows a text in the main frame's status bar at once.
    std::function<void(const vesk::CString&)> m_showStatusText;

    // Neighbours; null when absent.
    IBlissHolder* m_pBliss = nullptr;
    IGlarvinHolder* m_pGlarvin = nullptr;
    IWordFormLibrary* m_pWordForms = nullptr;
    IWoordVvLijst* m_pWordList = nullptr;
    IIrTable* m_pIrTable = nullptr;
    IIrCodeLibrary* m_pIrLibrary = nullptr;
    IOldSymbolConverter* m_pOldSymbols = nullptr;
    ICellDialogs* m_pDialogs = nullptr;
    ISymbolObjects* m_pSymbols = nullptr;
    // Sets the text place of a symbol object; installed with the symbol objects.
    std::function<void(CDrawObj&, int)> m_setTextPlace;
    // Whether the open set may be written now (its lock is still this
    // editor's); every sheet asks before it writes its file.
    std::function<bool()> m_mayWriteSet;
    // The log of the program (sheets whose grid had to be corrected, errors).
    std::function<void(const vesk::CString&)> m_log;
    // Writes a profile value (section, entry, value).
    std::function<void(const char*, const char*, const char*)> m_writeProfile;
    // Writes through m_writeProfile; nothing before the program installs it.
    void WriteProfile(const char* section, const char* entry, const char* value) const
    {
        if (m_writeProfile)
            m_writeProfile(section, entry, value);
    }
    std::function<vesk::CString(const char*, const char*, const vesk::CString&)> m_readProfile;
    // The folder the picture dialog starts in: the one stored last, else the
    // user's home folder (there is no drive A: here).
    vesk::CString PictureFolder() const;
    // The message of a symbol or picture command that ends without one.
    static void NoSymbolChosen();
    // The main frame fills its library list again after a library sheet is saved.
    std::function<void(const vesk::CString&)> m_libraryListChanged;
    // Creates or activates the drawing window's frame ("Tekening Bewerken").
    std::function<void(CVeskDtek&)> m_showDrawingWindow;
    // The drawing document, made on the first opening and kept.
    std::unique_ptr<CVeskDtek> m_drawingDocStore;

    SheetApp();
    ~SheetApp();
    // The running counts that reading objects raises, kept aside so that a
    // file that fails half-way leaves them as they were.
    struct Counts {
        int bliss, symbols, pictures, highestBliss;
    };
    Counts SaveCounts() const { return {m_nBlissCount, m_nSymbolCount, m_nPictureCount, m_nHighestBliss}; }
    void RestoreCounts(const Counts& c)
    {
        m_nBlissCount = c.bliss;
        m_nSymbolCount = c.symbols;
        m_nPictureCount = c.pictures;
        m_nHighestBliss = c.highestBliss;
    }
    // Marks a type-10 value used or free; values outside 0..122 mark nothing.
    void MarkPlace(std::int32_t value, bool used);
    // Counts go down only to 0: a count that drifted must not block a command.
    static void Decrement(int& count) { count = count > 0 ? count - 1 : 0; }
};

// The installed application state (a default one until something is installed).
SheetApp& sheetApp();
SheetApp* SetSheetApp(SheetApp* app);

// Installs a fresh SheetApp for a scope (tests).
class ScopedSheetApp {
public:
    ScopedSheetApp() : previous_(SetSheetApp(&app_)) {}
    ~ScopedSheetApp() { SetSheetApp(previous_); }
    ScopedSheetApp(const ScopedSheetApp&) = delete;
    ScopedSheetApp& operator=(const ScopedSheetApp&) = delete;
    SheetApp& operator*() { return app_; }
    SheetApp* operator->() { return &app_; }

private:
    SheetApp app_;
    SheetApp* previous_;
};
