#pragma once
// TDwFileIO: the base of every file-backed object of the library. It owns one
// file name and reads and writes the file through handler pairs that a
// descendant (or an object working for it) registers: text, untyped or stream.
// A file opened for editing is marked by a cooperative lock file, the file's
// name with ".Locked" appended, that holds the editing user's name; other users
// are warned, asked before they take it over, and cannot save.

#include <ctime>
#include <functional>
#include <memory>

#include "platform/base/CString.h"
#include "platform/base/LockFile.h"
#include "platform/base/Result.h"
#include "platform/components/Streams.h"
#include "symboldb/framework/TextFile.h"

namespace vesk::glarvin {

class TDwFileIO {
public:
    enum class TIOMode : std::uint8_t { Text = 0, Untyped = 1, Stream = 2 };
    enum class TFileState : std::uint8_t { New = 0, NameChanged = 1, Read = 2 };

    // Text and untyped handlers: a failure they raise passes on to the caller.
    using TextHandler = std::function<bool(TTextFile&)>;
    using UntypedHandler = std::function<bool(TStream&)>;
    // A stream handler owns the stream it gets; a failure it raises makes the read or write answer false.
    // A stream writer gets the file as it is, for reading, and saves the new one itself.
    using StreamHandler = std::function<bool(std::unique_ptr<TStream>)>;

    TDwFileIO() = default;
    virtual ~TDwFileIO();
    TDwFileIO(const TDwFileIO&) = delete;
    TDwFileIO& operator=(const TDwFileIO&) = delete;

    virtual bool Load();
    virtual bool LoadForEdit();
    // Moves this user's lock along to the new name.
    virtual void SetFileName(const CString& name);
    // Descendants register their handler pairs here.
    virtual void InitIOHandlers() {}

    bool Open(bool forEdit);
    bool OpenFile(bool forEdit, const CString& name);
    // Writes the file when it is modified.
    virtual bool Save();
    bool SaveAs(const CString& name);

    void SetTextHandlers(TextHandler reader, TextHandler writer);
    void SetFileHandlers(UntypedHandler reader, UntypedHandler writer);
    void SetStreamHandlers(StreamHandler reader, StreamHandler writer);

    void SetModified(bool value) { modified_ = value; }
    void Unlock();
    // Switches an object that is already read to editing when nobody holds the lock.
    void EnterEditMode();

    // This user holds the lock: opened for editing and the lock file names this user.
    bool HoldsLock();
    // The user named in the lock file; empty when there is none (an aged lock is removed).
    CString ReadLockOwner();
    CString LockFileName() const { return LockFileNameOf(fileName_); }

    const CString& FileName() const { return fileName_; }
    TIOMode Mode() const { return mode_; }
    bool ForEdit() const { return forEdit_; }
    bool Modified() const { return modified_; }
    std::time_t FileTime() const { return fileTime_; }
    const CString& LastMessage() const { return lastMessage_; }
    bool NoWarnings() const { return noWarnings_; }
    void SetNoWarnings(bool value) { noWarnings_ = value; }
    TFileState FileState() const { return fileState_; }

    // The name written into lock files; the logged-on user's unless a test set another.
    static CString LockUserName();
    static void SetLockUserName(const CString& name);

    // How old a lock may grow before the next reader counts it as abandoned.
    static constexpr std::time_t kLockMaxAgeSeconds = 24 * 60 * 60;

private:
    enum class LockWrite { TakeFree, Overwrite };
    bool writeLock(LockWrite how);
    bool readFile();
    bool writeFile();
    bool written(const Status& saved);
    void warn(const CString& text, bool nameFile);
    void error(const CString& text, bool nameFile);

    TIOMode mode_ = TIOMode::Text;
    CString fileName_;
    bool forEdit_ = false;
    TextHandler textReader_, textWriter_;
    UntypedHandler untypedReader_, untypedWriter_;
    StreamHandler streamReader_, streamWriter_;
    bool modified_ = false;
    std::time_t fileTime_ = 0;
    CString lastMessage_;
    bool noWarnings_ = false;
    TFileState fileState_ = TFileState::New;
};

}  // namespace vesk::glarvin
