#pragma once
// The typed exceptions of the archive and of files.
//
// Record readers are written as plain sequences of reads (`ar >> a >> b`), so a
// failure in the middle of a record cannot be returned; it is thrown instead,
// and the open and save paths turn it into a Status once with CaptureExceptions.
// Nothing else in the platform throws these.

#include <exception>
#include <string>
#include <utility>

#include "platform/base/CString.h"
#include "platform/base/Result.h"

namespace vesk {

class CException : public std::exception {
public:
    // A short English line for logs; user-facing texts come from string tables.
    virtual CString GetErrorMessage() const = 0;
    const char* what() const noexcept override;

private:
    mutable std::string what_;
};

class CArchiveException : public CException {
public:
    enum Cause {
        none,
        genericException,
        readOnly,       // a write to a loading archive
        endOfFile,      // the data ended inside a record, or a length exceeds what is left
        writeOnly,      // a read from a storing archive
        badIndex,       // an object or class tag names no entry read so far
        badClass,       // an unknown, unexpected or non-serialisable class
        badSchema,      // the stored schema differs from the class's
        badFormat,      // a value that cannot be right (for example a wide string in a narrow field)
    };

    explicit CArchiveException(Cause cause, CString detail = {}) : m_cause(cause), m_strDetail(std::move(detail)) {}
    CString GetErrorMessage() const override;

    Cause m_cause;
    CString m_strDetail;
};

class CFileException : public CException {
public:
    enum Cause {
        none,
        genericException,
        fileNotFound,
        badPath,
        tooManyOpenFiles,
        accessDenied,     // also a read-only medium: how write protection shows
        invalidFile,
        removeCurrentDir,
        directoryFull,
        badSeek,
        hardIO,
        sharingViolation,
        lockViolation,
        diskFull,
        endOfFile,
    };

    CFileException(Cause cause = none, int osError = 0, CString fileName = {})
        : m_cause(cause), m_lOsError(osError), m_strFileName(std::move(fileName)) {}
    // Maps errno to the cause (ENOSPC gives diskFull, EROFS accessDenied, ...).
    static Cause OsErrorToCause(int errnoValue);
    static CFileException FromErrno(int errnoValue, const CString& fileName)
    {
        return CFileException(OsErrorToCause(errnoValue), errnoValue, fileName);
    }
    CString GetErrorMessage() const override;

    Cause m_cause;
    int m_lOsError;  // errno, 0 when none
    CString m_strFileName;
};

// The Error that an exception stands for: end of file as EndOfData, other archive
// faults as BadFormat, file faults as OsFailure with errno kept (or NotFound).
Error ToError(const CArchiveException& e);
Error ToError(const CFileException& e);

// Runs body and turns the archive's and files' exceptions into a Status.
template <class F>
Status CaptureExceptions(F&& body)
{
    try {
        body();
    } catch (const CArchiveException& e) {
        return ToError(e);
    } catch (const CFileException& e) {
        return ToError(e);
    }
    return {};
}

}  // namespace vesk
