/*
 * Turns archive and file exceptions into readable text and into Error values. System errno values
 * are grouped into causes by OsErrorToCause, each cause has a fixed wording, and GetErrorMessage
 * adds the details at hand. The same message serves handlers of standard exceptions through
 * what(), while ToError sorts the exceptions into kinds of Error.
 */
#include "Exceptions.h"

#include <cerrno>
#include <cstring>

namespace vesk {

// The message is rebuilt on each call and kept in what_, so the returned pointer holds only until
// the next call or the end of the object. Building it can throw, for instance when memory runs
// out, and an exception leaving a noexcept function ends the program; hence the fixed text.
const char* CException::what() const noexcept
{
    try {
        what_ = GetErrorMessage().str();
    } catch (...) {
        return "exception";
    }
    return what_.c_str();
}

namespace {

const char* archiveCauseText(CArchiveException::Cause c)
{
    // Without a default label a compiler can warn about a newly added cause that has no text; the
    // return after the switch covers values outside the enum.
    switch (c) {
    case CArchiveException::none: return "no error";
    case CArchiveException::genericException: return "archive error";
    case CArchiveException::readOnly: return "write to a loading archive";
    case CArchiveException::endOfFile: return "unexpected end of data";
    case CArchiveException::writeOnly: return "read from a storing archive";
    case CArchiveException::badIndex: return "bad object or class index";
    case CArchiveException::badClass: return "bad class";
    case CArchiveException::badSchema: return "wrong schema";
    case CArchiveException::badFormat: return "bad format";
    }
    return "archive error";
}

const char* fileCauseText(CFileException::Cause c)
{
    switch (c) {
    case CFileException::none: return "no error";
    case CFileException::genericException: return "file error";
    case CFileException::fileNotFound: return "file not found";
    case CFileException::badPath: return "bad path";
    case CFileException::tooManyOpenFiles: return "too many open files";
    case CFileException::accessDenied: return "access denied";
    case CFileException::invalidFile: return "invalid file";
    case CFileException::removeCurrentDir: return "cannot remove the current folder";
    case CFileException::directoryFull: return "folder full";
    case CFileException::badSeek: return "bad seek";
    case CFileException::hardIO: return "hardware I/O error";
    case CFileException::sharingViolation: return "sharing violation";
    case CFileException::lockViolation: return "lock violation";
    case CFileException::diskFull: return "disk full";
    case CFileException::endOfFile: return "end of file";
    }
    return "file error";
}

}  // namespace

CString CArchiveException::GetErrorMessage() const
{
    CString s(archiveCauseText(m_cause));
    if (!m_strDetail.IsEmpty())
        s += ": " + m_strDetail;
    return s;
}

// Several errno values share one cause, so the exact one cannot be recovered from it; an existing
// target, for example, counts as accessDenied, and an exceeded quota as diskFull.
CFileException::Cause CFileException::OsErrorToCause(int e)
{
    switch (e) {
    case 0: return none;
    case ENOENT: return fileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP: return badPath;
    case EMFILE:
    case ENFILE: return tooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case EEXIST: return accessDenied;
    case EBADF: return invalidFile;
    case EBUSY:
    case ETXTBSY: return sharingViolation;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return diskFull;
    case ESPIPE:
    case EINVAL: return badSeek;
    case EIO: return hardIO;
    default: return genericException;
    }
}

CString CFileException::GetErrorMessage() const
{
    CString s(fileCauseText(m_cause));
    if (!m_strFileName.IsEmpty())
        s += ": " + m_strFileName;
    // With ENOENT and the name a.txt the full message reads "file not found: a.txt (No such file
    // or directory)" in an English locale.
    if (m_lOsError != 0)
        s += CString(" (") + CString::FromUtf8(std::strerror(m_lOsError)) + ")";
    return s;
}

Error ToError(const CArchiveException& e)
{
    std::string detail = e.GetErrorMessage().ToUtf8();
    // Only a premature end keeps a kind of its own. All other causes become badFormat, and just
    // the detail text tells them apart.
    if (e.m_cause == CArchiveException::endOfFile)
        return Error::endOfData(std::move(detail));
    return Error::badFormat(std::move(detail));
}

Error ToError(const CFileException& e)
{
    // Here and for endOfFile the kind already says what happened, so the name alone is passed on.
    if (e.m_cause == CFileException::fileNotFound)
        return Error::notFound(e.m_strFileName.ToUtf8());
    if (e.m_cause == CFileException::endOfFile)
        return Error::endOfData(e.m_strFileName.ToUtf8());
    // The remaining causes share one kind, so the cause's wording goes into the text and the errno
    // is kept beside it.
    Error err{ErrorKind::OsFailure, std::string(fileCauseText(e.m_cause)) + " " + e.m_strFileName.ToUtf8(), e.m_lOsError};
    return err;
}

}  // namespace vesk
