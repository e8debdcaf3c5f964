#pragma once
// HTTP as the framework's internet session offered it: a URL opened for
// reading, its announced length, and reads in pieces. Every wait keeps the
// user interface alive (a nested event loop), ends after a time without any
// answer from the server, and can be cancelled from a button handler.

#include <cstddef>
#include <memory>

#include "platform/base/CString.h"

namespace vesk {

// Why a request or read failed.
struct HttpFailure {
    enum Kind {
        None,
        NoConnection,  // the server could not be reached (no network, no such host, refused)
        HttpStatus,    // the server answered with an error status (404 ...)
        TimedOut,      // nothing came from the server within the time-out
        Cancelled,     // the user stopped it
        Broken,        // the connection broke off during the transfer
    };
    Kind kind = None;
    int status = 0;  // the HTTP status, when the server sent one
    CString detail;  // the system's own words, for the log

    explicit operator bool() const { return kind != None; }
};

class CInternetSession;

class CHttpFile {
public:
    ~CHttpFile();
    CHttpFile(const CHttpFile&) = delete;
    CHttpFile& operator=(const CHttpFile&) = delete;

    int StatusCode() const;
    // The length the server announced; -1 when it gave none.
    long long GetLength() const;
    // The last part of the address's path ("veskcolor.zip").
    CString GetFileName() const;
    // Up to count bytes: the number read, 0 at the end of the file, -1 on a
    // failure (GetFailure says which).
    long long Read(char* buffer, std::size_t count);
    // One line without its CR LF; false at the end or on a failure.
    bool ReadString(CString& line);
    const HttpFailure& GetFailure() const;
    void Close();

private:
    friend class CInternetSession;
    struct Impl;
    explicit CHttpFile(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

class CInternetSession {
public:
    CInternetSession();
    ~CInternetSession();
    CInternetSession(const CInternetSession&) = delete;
    CInternetSession& operator=(const CInternetSession&) = delete;

    // How long a wait for the server may last without any answer.
    void SetTimeout(int milliseconds);
    int GetTimeout() const;
    // Opens an http:// address for reading, always from the server (no
    // cache); null on failure, with the reason in GetFailure.
    std::unique_ptr<CHttpFile> OpenURL(const CString& url);
    const HttpFailure& GetFailure() const;
    // Stops the open or read that is waiting now (and any later one).
    void Cancel();
    bool IsCancelled() const;

private:
    friend class CHttpFile;
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace vesk
