#pragma once
// CFileIr: the small text reader of the infrared library files. It reads a
// file in blocks of at most 100 bytes and can always put one character back.
// A byte 0xFF reads as the end of the file.

#include "platform/base/CString.h"
#include "platform/base/File.h"

class CFileIr {
public:
    static constexpr int kEnd = -1;

    bool Open(const vesk::CString& path);
    void Close();

    // The next byte, or kEnd.
    int GetChar();
    void UngetChar(int ch);
    // Reads up to the first `first` or `second` character (second 0: a NUL
    // also counts), then the rest of that line into text. Returns the line end
    // (13 or 10) or kEnd; *which is 1 when `first` was found.
    int ReadToken(vesk::CString* text, char first, char second, int* which);
    // A decimal number; with skip, blanks, TAB, line ends, ',' and ';'
    // comments before it are passed over. Returns the character that ended it
    // (consumed), 0 when skip met another character, kEnd at the end.
    int ReadNumber(int* value, bool skip);
    // Shows the next 100 characters of the file, then " Error: " and text.
    void ReportError(const vesk::CString& text);

private:
    vesk::CFile file_;
    int count_ = 0;
    int index_ = 101;
    unsigned char buffer_[101] = {};
};
