#include "symboldb/framework/TextFile.h"

namespace vesk::glarvin {

bool TTextFile::ReadLn(CString& line)
{
    if (Eof())
        return false;
    size_t end = data_.find('\n', pos_);
    const size_t next = end == std::string::npos ? data_.size() : end + 1;
    if (end == std::string::npos)
        end = data_.size();
    if (end > pos_ && data_[end - 1] == '\r')
        --end;
    line = CString(std::string_view(data_).substr(pos_, end - pos_));
    pos_ = next;
    return true;
}

}  // namespace vesk::glarvin
