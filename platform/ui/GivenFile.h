#pragma once
// A file given to the program from outside (the command line, a later start,
// a drop), as far as the program can name it.

#include <string_view>

#include "platform/base/CString.h"

namespace vesk {

struct GivenFile {
    enum class Trouble {
        None,
        NameUnusable,  // not UTF-8, or characters the program's code page lacks
        TooLong,       // longer than a hand-over carries: only its start is known
    };
    CString path;  // in the program's code page; '?' stands for what it lacks
    Trouble trouble = Trouble::None;
    bool operator==(const GivenFile&) const = default;
};

// The file the system names with these bytes.
GivenFile GivenFileOf(std::string_view systemPath);

}  // namespace vesk
