/*
 * Builds one line from an Error: the category text, then the detail after a colon if there is one.
 */
#include "Result.h"

#include <cstring>

namespace vesk {

std::string Error::describe() const
{
    const char* kindText = "";
    switch (kind) {
    case ErrorKind::BadArgument: kindText = "bad argument"; break;
    case ErrorKind::OsFailure: kindText = "system error"; break;
    case ErrorKind::Unsupported: kindText = "unsupported"; break;
    case ErrorKind::BadFormat: kindText = "bad format"; break;
    case ErrorKind::EndOfData: kindText = "end of data"; break;
    case ErrorKind::NotFound: kindText = "not found"; break;
    case ErrorKind::Cancelled: kindText = "cancelled"; break;
    }
    std::string s = kindText;
    if (!detail.empty())
        s += ": " + detail;
    // Zero means no errno was kept. OsFailure with detail "open" and ENOENT ends as "system error:
    // open (No such file or directory)".
    if (kind == ErrorKind::OsFailure && errnoValue != 0)
        s += std::string(" (") + std::strerror(errnoValue) + ")";
    return s;
}

}  // namespace vesk
