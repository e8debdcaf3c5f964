#pragma once
// SheetSet: the open sheet set as one thing on disk. Opens a whole set
// (converting sets with old names, reading sets that span floppy disks),
// saves, saves under a new name, closes, adds sheets, changes the number of
// sheets, swaps two sheets and adds a library sheet. The application object
// owns one and routes its file commands here; what it needs of the
// application goes through SheetSetHost. The set's base name, its number of
// sheets and the file versions live in SheetApp, where the documents read them.

#include <functional>

#include "editor/document/SetLock.h"
#include "editor/document/SheetSetHost.h"
#include "platform/base/Result.h"
#include "platform/base/CString.h"

struct SheetApp;

class SheetSet {
public:
    static constexpr int kMaxBladen = 120;
    // Old names are recognised for the first 21 sheets ('1'..'L').
    static constexpr int kMaxOldBladen = 21;

    explicit SheetSet(SheetSetHost& host);

    // --- commands
    void OnFileNew();
    void OnFileOpen();
    // The recent-file entry's base name; true when the set was opened.
    bool OnOpenRecentFile(const vesk::CString& entry);
    void OnAantalBladen();
    void OnBladenVerwisselen();
    void OnOpenBibliotheekBlad();
    // Whether a command of the set is enabled now (57600, 57601, 57616..57619,
    // 32802, 32815, 32816); true for other ids.
    bool IsCommandEnabled(unsigned id) const;

    // --- operations
    // Opens the set of the base name (any extension is cut off).
    bool OpenBladen(const vesk::CString& baseName);
    bool OpenBladen();
    // The reading loop; converted is set when old names were met.
    bool ReadBladen(bool& converted);
    // Writes an opened old set under the current names; false when stopped.
    bool ConvertBladen();
    // True only when every sheet that had to be written was written.
    bool SaveBladen();
    bool SaveBladenAs();
    // Save As with the name already chosen (the dialog's part left out).
    bool SaveBladenAs(const vesk::CString& chosenPath);
    // True when the set is closed (saved, unmodified, or the user chose not to
    // save); false when the user stopped it or the save failed.
    bool CloseBladen();
    // Sets the number of sheets (the count dialog's part left out).
    void SetAantalBladen(int count);
    // Exchanges the files of sheets a and b (1-based) and reopens the set.
    void SwapBladen(int a, int b);
    // Adds the library sheet file as a new last sheet; false when it was not added.
    bool AddLibrarySheet(const vesk::CString& path);
    // False after message 57 when a sheet file 1..number of sheets of the base
    // name exists and is read-only.
    bool CheckReadOnly(const vesk::CString& baseName);
    bool AnyBladModified() const;
    void ResetBladenState();
    // The framework's recent-file hook: only the first sheet's name adds its set.
    void AddToRecentFileList(const vesk::CString& name);
    static bool CopyFileBytes(const vesk::CString& from, const vesk::CString& to);

    // The name of sheet n's file as it is on disk (any case of its
    // extension), or the current name when there is none.
    static vesk::CString ExistingSheetFile(const vesk::CString& base, int n);
    const vesk::CString& BaseName() const;
    int Count() const;

    // The lock that keeps the open set to this editor.
    const SetLock& Lock() const { return lock_; }
    // Before anything of the set is written: false, after one message, when
    // another editor holds the set now.
    bool CheckLockBeforeSave() { return lock_.CheckBeforeSave(); }
    // The same without a message, for each sheet's own save.
    bool MayWriteSet() { return lock_.MayWrite(); }
    // The program ends: whatever it holds is given up.
    void ReleaseLock() { lock_.Release(); }

    // Renames a file without replacing an existing one; tests make it fail.
    std::function<vesk::Status(const vesk::CString&, const vesk::CString&)> m_renameFile;

private:
    enum class Floppy { Next, Done, Stop };
    // Moves a floppy open on to the next disk when the current one is read.
    Floppy nextDisk(const vesk::CString& idFile, int& sheetsLeft, bool& more);
    // The sheet template's save-all, the set's folder synced once at its end.
    bool saveAllSynced();
    bool readIdRecord(const vesk::CString& idFile, int& sheetsLeft, bool& more, bool first);
    bool openSheetFile(const vesk::CString& path, int index);
    // Deletes the base name's sheet files from number `from` on after one
    // question (message 8); false when the user said Cancel.
    bool clearTarget(const vesk::CString& base, int from);
    void reopenAfterClose(const vesk::CString& base);
    // CloseBladen, keeping the lock when the set is to be reopened at once.
    bool closeBladen(bool keepLock);
    void setFirstSelectionAfterOpen();
    void status(const vesk::CString& text) { host_.ShowStatusText(text); }
    SheetApp& app() const;

    SheetSetHost& host_;
    // The user stopped an open at a floppy prompt: no further message.
    bool userStopped_ = false;
    // A sheet file of the set is being read: a file the reader refuses
    // gets its name all the same, but is no opened set for the recent list.
    bool readingSheet_ = false;
    SetLock lock_;
};
