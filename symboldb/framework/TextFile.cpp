/*
 * Cuts lines out of the loaded text from a moving position; a last line without an ending still
 * counts, and a final ending adds no empty line.
 */
#include "symboldb/framework/TextFile.h"

namespace vesk::glarvin {

bool TTextFile::ReadLn(CString& line)
{
    if (Eof())
        return false;
    size_t end = data_.find_first_of("\r\n", pos_);
    size_t next = end == std::string::npos ? data_.size() : end + 1;
    if (end == std::string::npos)
        end = data_.size();
    else if (data_[end] == '\r' && next < data_.size() && data_[next] == '\n')
        ++next;
    line = CString(std::string_view(data_).substr(pos_, end - pos_));
    pos_ = next;
    return true;
}

}  // namespace vesk::glarvin
