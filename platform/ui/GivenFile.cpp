#include "platform/ui/GivenFile.h"

namespace vesk {

GivenFile GivenFileOf(std::string_view systemPath)
{
    GivenFile f;
    f.path = CString::FromUtf8(systemPath);
    // Every character must survive the way into the code page and back.
    if (f.path.ToUtf8() != systemPath)
        f.trouble = GivenFile::Trouble::NameUnusable;
    return f;
}

}  // namespace vesk
