/*
 * Loads and saves one named file through registered handlers, while a lock file tells other users
 * who is editing it. Open records the edit flag and goes on to Load or LoadForEdit, which check
 * the name, the file and the lock before readFile runs the handler of the current mode. Save
 * writes only when modified_ is set, and over an existing file only while the lock still names
 * this user. The name and the handlers must be set before Open, or it answers false.
 */
#include "symboldb/framework/DwFileIO.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/base/FileSystem.h"
#include "platform/base/Clock.h"
#include "platform/base/LockFile.h"
#include "platform/base/MessageBox.h"
#include "platform/base/Paths.h"
#include "symboldb/framework/Utils.h"

namespace vesk::glarvin {

namespace {

CString& userNameOverride()
{
    static CString name;
    return name;
}

// True only for a regular file: a folder or device of that name counts as missing.
bool statOf(const CString& stored, struct stat& st)
{
    auto p = ResolvePath(stored);
    return p && ::stat(p->c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool removeStored(const CString& stored)
{
    auto p = ResolvePath(stored);
    return p && RemoveLockFile(*p);
}

}  // namespace

CString TDwFileIO::LockUserName()
{
    // The override is asked at every call, while the logged-on name is fetched once and kept for
    // the life of the process.
    if (!userNameOverride().IsEmpty())
        return userNameOverride();
    static const CString name = GetWindowsUserName();
    return name;
}

void TDwFileIO::SetLockUserName(const CString& name) { userNameOverride() = name; }

TDwFileIO::~TDwFileIO() { Unlock(); }

// The last of the three setters called decides the mode; handlers registered for another mode stay
// stored but are not used.
void TDwFileIO::SetTextHandlers(TextHandler reader, TextHandler writer)
{
    textReader_ = std::move(reader);
    textWriter_ = std::move(writer);
    mode_ = TIOMode::Text;
}

void TDwFileIO::SetFileHandlers(UntypedHandler reader, UntypedHandler writer)
{
    untypedReader_ = std::move(reader);
    untypedWriter_ = std::move(writer);
    mode_ = TIOMode::Untyped;
}

void TDwFileIO::SetStreamHandlers(StreamHandler reader, StreamHandler writer)
{
    streamReader_ = std::move(reader);
    streamWriter_ = std::move(writer);
    mode_ = TIOMode::Stream;
}

CString TDwFileIO::ReadLockOwner()
{
    if (fileName_.IsEmpty())
        return {};
    const CString lock = LockFileName();
    struct stat st {};
    if (!statOf(lock, st))
        return {};
    // A lock written 25 hours ago is 90000 seconds old, above the limit of 86400, and is removed;
    // one of exactly 86400 seconds still counts.
    if (clock().wallTime() - st.st_mtime > kLockMaxAgeSeconds) {
        // An abandoned lock: whoever held it has not touched it for a day.
        removeStored(lock);
        return {};
    }
    auto p = ResolvePath(lock);
    auto bytes = p ? ReadLockFile(*p) : Result<std::string>(Error::notFound("lock"));
    if (!bytes)
        return {};
    TTextFile text(std::move(*bytes));
    CString owner;
    text.ReadLn(owner);
    return owner;
}

bool TDwFileIO::writeLock(LockWrite how)
{
    auto p = ResolvePath(LockFileName());
    if (!p)
        return false;
    const std::string line = LockUserName().str() + "\r\n";
    // Taking a free lock must not overwrite one that another user wrote a moment ago.
    if (how == LockWrite::TakeFree)
        return CreateLockFile(*p, line).what == LockCreate::Created;
    return static_cast<bool>(ReplaceLockFile(*p, line));
}

// forEdit_ is tested first, so for an object opened read-only the lock file is neither read nor
// removed for its age.
bool TDwFileIO::HoldsLock() { return forEdit_ && ReadLockOwner() == LockUserName(); }

void TDwFileIO::Unlock()
{
    // Only a lock that still names this user is removed; one that somebody else has taken over
    // stays in place.
    if (!fileName_.IsEmpty() && HoldsLock())
        removeStored(LockFileName());
}

void TDwFileIO::warn(const CString& text, bool nameFile)
{
    // noWarnings_ silences this box only: error and the takeover question in LoadForEdit still
    // appear.
    if (noWarnings_)
        return;
    const CString shown = nameFile ? text + " \"" + fileName_ + "\"" : text;
    messageBoxService().Show(shown, "Warning: ", MB_OK | MB_ICONWARNING);
}

void TDwFileIO::error(const CString& text, bool nameFile)
{
    const CString shown = nameFile ? text + " \"" + fileName_ + "\"" : text;
    messageBoxService().Show(shown, "Error: ", MB_OK | MB_ICONERROR);
}

bool TDwFileIO::Load()
{
    if (fileName_.IsEmpty()) {
        lastMessage_ = "No Filename";
        return false;
    }
    if (!FileExists(fileName_)) {
        lastMessage_ = "File does not Exists:";
        return false;
    }
    // A lock brings only a warning here and the file is read all the same. lastMessage_ keeps the
    // warning text even when the read succeeds.
    const CString owner = ReadLockOwner();
    if (!owner.IsEmpty()) {
        lastMessage_ = owner + " is editing the file: ";
        warn(lastMessage_, true);
    }
    return readFile();
}

bool TDwFileIO::LoadForEdit()
{
    if (fileName_.IsEmpty()) {
        lastMessage_ = "No Filename";
        return false;
    }
    if (!FileExists(fileName_)) {
        lastMessage_ = "File does not Exists:";
        return false;
    }
    const CString owner = ReadLockOwner();
    if (!owner.IsEmpty()) {
        lastMessage_ = owner + " is editing the file: ";
        warn(lastMessage_, true);
        // No is the default: a box nobody answers must not take over someone else's file.
        const int answer = messageBoxService().Show("Open this file anyway? BE AWARE, THIS CAN DESTROY SOMONE'S DATA!",
                                                    "Error: ", MB_YESNO | MB_ICONERROR | MB_DEFBUTTON2);
        if (answer != IDYES)
            return false;
        // The takeover replaces the name in the lock, so the former owner's next Save finds
        // another user there and is refused.
        return writeLock(LockWrite::Overwrite) && readFile();
    }
    // The lock is taken before the file is read. If another user gets in after the check above,
    // the creation fails and the open answers false without reading.
    return writeLock(LockWrite::TakeFree) && readFile();
}

bool TDwFileIO::Open(bool forEdit)
{
    // LoadForEdit does not set this flag itself; without it HoldsLock answers false and Save
    // refuses an existing file.
    forEdit_ = forEdit;
    return forEdit ? LoadForEdit() : Load();
}

bool TDwFileIO::OpenFile(bool forEdit, const CString& name)
{
    if (!name.IsEmpty())
        SetFileName(name);
    return Open(forEdit);
}

bool TDwFileIO::readFile()
{
    auto path = ResolvePath(fileName_);
    if (!path)
        return false;
    bool ok = false;
    switch (mode_) {
    case TIOMode::Text: {
        if (!textReader_)
            return false;
        auto bytes = ReadWholeFile(*path);
        if (!bytes)
            return false;
        TTextFile text(std::move(*bytes));
        ok = textReader_(text);
        break;
    }
    case TIOMode::Untyped: {
        if (!untypedReader_)
            return false;
        auto bytes = ReadWholeFile(*path);
        if (!bytes)
            return false;
        TMemoryStream stream(std::move(*bytes));
        ok = untypedReader_(stream);
        break;
    }
    case TIOMode::Stream: {
        if (!streamReader_)
            return false;
        try {
            ok = streamReader_(std::make_unique<TFileStream>(*path, fmOpenRead | fmShareDenyNone));
        } catch (const std::exception&) {
            ok = false;
        }
        break;
    }
    }
    // The state changes only after a successful read; a failure leaves modified_, fileState_ and
    // fileTime_ as they were.
    if (ok) {
        modified_ = false;
        fileState_ = TFileState::Read;
        struct stat st {};
        if (::stat(path->c_str(), &st) == 0)
            fileTime_ = st.st_mtime;
    }
    return ok;
}

bool TDwFileIO::written(const Status& saved)
{
    // The caller shows the last message when a save fails.
    if (!saved.ok())
        lastMessage_ = CString("Cannot write file: ") + saved.error().describe();
    return saved.ok();
}

bool TDwFileIO::writeFile()
{
    auto path = ResolvePath(fileName_);
    if (!path)
        return false;
    bool ok = false;
    switch (mode_) {
    case TIOMode::Text: {
        if (!textWriter_)
            return false;
        // Written beside the old file and renamed over it, so a failed write keeps the old list.
        TTextFile text;
        // The writer fills a text in memory, so when it answers false nothing has touched the file
        // on disk.
        ok = textWriter_(text) && written(WriteFileAtomic(*path, text.Content()));
        break;
    }
    case TIOMode::Untyped: {
        if (!untypedWriter_)
            return false;
        TMemoryStream stream;
        ok = untypedWriter_(stream) && written(WriteFileAtomic(*path, stream.Data()));
        break;
    }
    case TIOMode::Stream: {
        if (!streamWriter_)
            return false;
        // The writer gets the file as it is (empty when there is none yet) to
        // take its records from, and writes the new file beside it.
        try {
            std::unique_ptr<TStream> stream;
            if (std::filesystem::exists(*path))
                stream = std::make_unique<TFileStream>(*path, fmOpenRead | fmShareDenyWrite);
            else
                stream = std::make_unique<TMemoryStream>();
            ok = streamWriter_(std::move(stream));
        } catch (const std::exception& e) {
            lastMessage_ = CString("Cannot write file: ") + e.what();
            ok = false;
        }
        break;
    }
    }
    // After a failed write modified_ stays set, so a later Save tries again instead of answering
    // true at once.
    if (ok)
        modified_ = false;
    return ok;
}

bool TDwFileIO::Save()
{
    // With nothing to write, Save answers true without looking at the name or the lock.
    if (!modified_)
        return true;
    if (FileExists(fileName_)) {
        if (!forEdit_) {
            lastMessage_ = "File opened in read-only mode.";
            return false;
        }
        // The lock is read again at each save: since the file was opened another user may have
        // taken it over, or it may have been removed for its age, which leaves the owner empty.
        const CString owner = ReadLockOwner();
        if (owner == LockUserName())
            return writeFile();
        lastMessage_ = owner.IsEmpty() ? CString("File was not locked") : owner + " is editing the file: ";
        error(lastMessage_, true);
        return false;
    }
    // The file does not exist yet, so this user becomes its editor. The flag lets later saves and
    // Unlock recognize the lock as their own.
    forEdit_ = true;
    return writeLock(LockWrite::Overwrite) && writeFile();
}

bool TDwFileIO::SaveAs(const CString& name)
{
    if (!name.IsEmpty())
        SetFileName(name);
    return Save();
}

void TDwFileIO::SetFileName(const CString& name)
{
    if (name.IsEmpty() || name == fileName_)
        return;
    bool held = false;
    // Changing an existing name marks the object modified, so Save writes the content under the
    // new name even without other edits. Setting the first name leaves both fields alone.
    if (!fileName_.IsEmpty()) {
        fileState_ = TFileState::NameChanged;
        modified_ = true;
        // HoldsLock and Unlock find the lock through fileName_, so the old lock must be tested and
        // removed before the name changes below. After that it could no longer be reached.
        held = HoldsLock();
        Unlock();
    }
    fileName_ = name;
    if (!held)
        return;
    // Another user's lock on the new name is theirs: taking it would let our save overwrite their work.
    const CString owner = ReadLockOwner();
    if (!owner.IsEmpty() && owner != LockUserName()) {
        forEdit_ = false;
        lastMessage_ = owner + " is editing the file: ";
        return;
    }
    // Without a lock on the new name edit mode ends, and Save then refuses to write over an
    // existing file.
    if (!writeLock(LockWrite::Overwrite))
        forEdit_ = false;
}

void TDwFileIO::EnterEditMode()
{
    if (forEdit_)
        return;
    // If someone else creates a lock after this check, TakeFree fails and the object stays out of
    // edit mode.
    if (ReadLockOwner().IsEmpty())
        forEdit_ = writeLock(LockWrite::TakeFree);
}

}  // namespace vesk::glarvin
