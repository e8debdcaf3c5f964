/*
 * Turns a file into a stream of bytes by way of a 100-byte block and parses lines and numbers from
 * that stream. GetChar does the refilling; ReadToken, ReadNumber and ReportError draw on it, so
 * each one carries on where the last stopped. Open has to come first, as it also resets the block.
 */
#include "infrared/CFileIr.h"

#include <climits>

#include "platform/base/MessageBox.h"

using vesk::CString;

bool CFileIr::Open(const CString& path)
{
    count_ = 0;
    // With the count at 0, an index of 101 makes the first GetChar fetch a block.
    index_ = 101;
    return file_.Open(path, vesk::CFile::modeRead | vesk::CFile::shareDenyWrite | vesk::CFile::typeBinary);
}

void CFileIr::Close() { file_.Abort(); }

int CFileIr::GetChar()
{
    if (index_ > count_) {
        unsigned n = 0;
        try {
            // Bytes go to slots 1 to n; slot 0 stays free for a character put back after a refill
            // that found nothing.
            n = file_.IsOpen() ? file_.Read(buffer_ + 1, 100) : 0;
        } catch (const vesk::CFileException&) {
            // A file that cannot be read (a folder, a vanished disk) ends here.
            n = 0;
        }
        count_ = static_cast<int>(n);
        index_ = 1;
        if (n == 0)
            return kEnd;
    }
    const unsigned char b = buffer_[index_++];
    return b == 0xFF ? kEnd : b;
}

void CFileIr::UngetChar(int ch)
{
    if (index_ <= 0) {
        ReportError("WriteByte pointer index < 0");
        return;
    }
    buffer_[--index_] = static_cast<unsigned char>(ch);
}

int CFileIr::ReadToken(CString* text, char first, char second, int* which)
{
    if (which)
        *which = 0;
    text->Empty();
    // GetChar gives bytes as 0..254, so a separator above 127 would not match as a signed char.
    const int a = static_cast<unsigned char>(first), b = static_cast<unsigned char>(second);
    for (;;) {
        const int c = GetChar();
        if (c == kEnd)
            return kEnd;
        if (c == a || c == b) {
            if (c == a && which)
                *which = 1;
            break;
        }
    }
    for (;;) {
        const int c = GetChar();
        if (c == kEnd)
            return kEnd;
        // In a CR LF pair the CR ends the token and the LF stays in the stream, where the next
        // search for a separator passes over it.
        if (c == '\r' || c == '\n')
            return c;
        *text += static_cast<char>(c);
    }
}

int CFileIr::ReadNumber(int* value, bool skip)
{
    *value = 0;
    int c = GetChar();
    if (skip) {
        for (;; c = GetChar()) {
            if (c == kEnd)
                return kEnd;
            if (c == ';') {
                while (c != '\n') {
                    c = GetChar();
                    if (c == kEnd)
                        return kEnd;
                }
                continue;
            }
            if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == ',')
                continue;
            if (c >= '0' && c <= '9')
                break;
            // Put back, so that a following ReadToken can still find this character.
            UngetChar(c);
            return 0;
        }
    } else {
        if (c == kEnd)
            return kEnd;
        if (c < '0' || c > '9')
            return c;
    }
    int v = 0;
    for (; c >= '0' && c <= '9'; c = GetChar())
        v = v > (INT_MAX - 9) / 10 ? INT_MAX : v * 10 + (c - '0');  // saturates: counts are checked later
    // Digits that run into the end of the file are not reported as a number: "7" alone gives kEnd
    // and leaves the value 0.
    if (c == kEnd)
        return kEnd;
    *value = v;
    return c;
}

// Consumes the characters it shows, so parsing cannot resume at the place of the error.
void CFileIr::ReportError(const CString& text)
{
    CString context;
    for (int i = 0; i < 100; ++i) {
        const int c = GetChar();
        if (c == kEnd) {
            context += "-EOF";
            break;
        }
        context += static_cast<char>(c);
    }
    vesk::AfxMessageBox(context + " Error: " + text, vesk::MB_OK);
}
