#pragma once
// A text file as the file-access layer hands it to text readers and writers:
// lines of Windows-1252 bytes. A line read ends at CR, at LF or at CR LF, so a
// file from any system reads the same; writing ends every line with CR LF, as
// Windows peers on a shared folder expect.

#include <string>

#include "platform/base/CString.h"

namespace vesk::glarvin {

class TTextFile {
public:
    TTextFile() = default;
    explicit TTextFile(std::string content) : data_(std::move(content)) {}

    bool Eof() const { return pos_ >= data_.size(); }
    // False at the end of the file.
    bool ReadLn(CString& line);

    void Write(const CString& text) { data_ += text.str(); }
    void WriteLn(const CString& line) { data_ += line.str(); data_ += "\r\n"; }
    const std::string& Content() const { return data_; }

private:
    std::string data_;
    size_t pos_ = 0;
};

}  // namespace vesk::glarvin
