#pragma once
// One small result type for the whole suite: a value or an error.
// An error is a category plus a detail; at the edges where a fixed result code
// is required (link codes, COM-style results) it is translated once.

#include <cerrno>
#include <string>
#include <utility>
#include <variant>

namespace vesk {

enum class ErrorKind {
    BadArgument,   // the caller passed something that cannot be right
    OsFailure,     // a system call failed; errnoValue says why
    Unsupported,   // valid input we do not handle
    BadFormat,     // a file or answer does not follow its format
    EndOfData,     // the data ended before the record did
    NotFound,      // a named file, key or entry does not exist
    Cancelled,     // the user said no
};

struct Error {
    ErrorKind kind = ErrorKind::BadFormat;
    std::string detail;
    int errnoValue = 0;

    static Error badArgument(std::string d) { return {ErrorKind::BadArgument, std::move(d), 0}; }
    static Error badFormat(std::string d) { return {ErrorKind::BadFormat, std::move(d), 0}; }
    static Error endOfData(std::string d) { return {ErrorKind::EndOfData, std::move(d), 0}; }
    static Error unsupported(std::string d) { return {ErrorKind::Unsupported, std::move(d), 0}; }
    static Error notFound(std::string d) { return {ErrorKind::NotFound, std::move(d), 0}; }
    static Error cancelled(std::string d = {}) { return {ErrorKind::Cancelled, std::move(d), 0}; }
    // Names the failing call and keeps errno.
    static Error os(std::string call, int e = errno) { return {ErrorKind::OsFailure, std::move(call), e}; }

    // One line for logs and test output.
    std::string describe() const;
};

template <class T>
class [[nodiscard]] Result {
public:
    Result(T value) : v_(std::move(value)) {}
    Result(Error error) : v_(std::move(error)) {}

    bool ok() const { return v_.index() == 0; }
    explicit operator bool() const { return ok(); }

    T& value() & { return std::get<0>(v_); }
    const T& value() const& { return std::get<0>(v_); }
    T&& value() && { return std::get<0>(std::move(v_)); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }
    T& operator*() & { return value(); }
    const T& operator*() const& { return value(); }

    const Error& error() const { return std::get<1>(v_); }
    Error takeError() && { return std::get<1>(std::move(v_)); }

private:
    std::variant<T, Error> v_;
};

class [[nodiscard]] Status {
public:
    Status() = default;
    Status(Error error) : error_(std::move(error)), failed_(true) {}

    static Status success() { return {}; }
    bool ok() const { return !failed_; }
    explicit operator bool() const { return ok(); }
    const Error& error() const { return error_; }
    Error takeError() && { return std::move(error_); }

private:
    Error error_;
    bool failed_ = false;
};

}  // namespace vesk

// Early return on failure; works in functions returning Result<T> or Status.
#define VESK_TRY(expr)                                   \
    do {                                                 \
        auto vesk_try_r_ = (expr);                       \
        if (!vesk_try_r_.ok())                           \
            return std::move(vesk_try_r_).takeError();   \
    } while (0)
