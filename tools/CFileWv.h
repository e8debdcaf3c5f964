#pragma once
// The text file through which Parvex reads the word lists it sends and writes
// the texts it reads from the device. Lines end at CR, LF or CR LF; empty
// lines never reach the caller. Writing protects the standard lists and the
// backups, and keeps the previous content of a file in its ".txtb" backup.

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/base/CString.h"

// How a word file's characters are stored. Lists come from Windows (one byte a
// character) or from a Linux editor (UTF-8); inside, text is Windows-1252.
enum class TextEncoding { Windows1252, Utf8 };

class CFileWv {
public:
    CFileWv() = default;
    ~CFileWv();
    CFileWv(const CFileWv&) = delete;
    CFileWv& operator=(const CFileWv&) = delete;

    // Opens a file for reading. A file that is UTF-8 (valid, with characters
    // beyond ASCII) is read as its Windows-1252 characters; any other file
    // byte for byte.
    bool OpenRead(const vesk::CString& path);
    void Close();
    // True when a line was read; false at the end of the file.
    bool ReadLine(vesk::CString& line);
    // The encoding of the file last opened.
    TextEncoding Encoding() const { return encoding_; }

    // UTF-8 when the bytes are valid UTF-8 and hold a character beyond ASCII;
    // else Windows-1252 (plain ASCII reads the same either way).
    static TextEncoding EncodingOf(std::string_view bytes);
    // Windows-1252 text in the encoding of the file it will replace: UTF-8
    // unless that file is a Windows-1252 file (bytes that are not UTF-8); a
    // new, empty or ASCII-only file takes UTF-8, as the system's editors do.
    static std::string EncodeLikeFile(const vesk::CString& path, const std::string& text);

    static constexpr const char* kLineEnd = "\r\n";

    // The part after the last path separator ('\\' or '/'), and the part of
    // that name after its last point; empty when there is none.
    static vesk::CString GetFileName(const vesk::CString& path);
    static vesk::CString GetExtension(const vesk::CString& path);
    // The backup beside a file: its extension replaced by "txtb" (appended
    // when it has none).
    static vesk::CString BackupPath(const vesk::CString& path, const char* backupExtension = "txtb");

    // 0 when the path may be written; -9 for a standard list, -10 for a backup.
    static int CheckWriteName(const vesk::CString& path);
    // Writes `text` as the file's new content: a non-empty old file goes to
    // its backup first (replacing an older backup). When the backup cannot be
    // made, or the new file cannot be written, the old content stays where it
    // was and the result is -1; else 0. The names are checked as by
    // CheckWriteName.
    static int WriteWithBackup(const vesk::CString& path, const std::string& text);

private:
    int ReadChar();

    // The file's characters, already in Windows-1252.
    std::string content_;
    std::size_t pos_ = 0;
    bool open_ = false;
    TextEncoding encoding_ = TextEncoding::Windows1252;
};

// A stored path as a path of this machine (the suite's paths are UTF-8 at
// the file system and Windows-1252 inside).
std::filesystem::path ToNativePath(const vesk::CString& path);
vesk::CString FromNativePath(const std::filesystem::path& path);
