/*
 * Reads text files by character or line and writes them back with a backup of the previous
 * content. OpenRead loads the whole file and, if it is UTF-8, converts it to the code page, so
 * ReadChar and ReadLine work on single-byte text in memory and share one position. For writing,
 * EncodeLikeFile picks the encoding from the file still on disk, so it has to run before
 * WriteWithBackup replaces that file. WriteWithBackup refuses certain names, copies the old
 * content aside and then writes the bytes it was given unchanged.
 */
#include "tools/CFileWv.h"

#include <algorithm>
#include <system_error>

#include "platform/base/FileSystem.h"

using vesk::CString;

std::filesystem::path ToNativePath(const CString& path) { return std::filesystem::path(path.ToUtf8()); }

CString FromNativePath(const std::filesystem::path& path) { return CString::FromUtf8(path.string()); }

namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool IsValidUtf8(std::string_view s)
{
    std::size_t i = 0;
    while (i < s.size()) {
        const unsigned char b = static_cast<unsigned char>(s[i]);
        if (b < 0x80) {
            ++i;
            continue;
        }
        // The lead byte gives the number of bytes to follow, its own payload bits and the smallest
        // code point allowed for that length. For C3 A9 that is one more byte, payload 3 and least
        // 0x80; the loop below then makes (3 << 6) | 0x29 = 0xE9.
        int extra = 0;
        char32_t cp = 0, least = 0;
        if ((b & 0xE0) == 0xC0)
            extra = 1, cp = b & 0x1F, least = 0x80;
        else if ((b & 0xF0) == 0xE0)
            extra = 2, cp = b & 0x0F, least = 0x800;
        else if ((b & 0xF8) == 0xF0)
            extra = 3, cp = b & 0x07, least = 0x10000;
        else
            return false;
        // A sequence cut off by the end of the text fails here, before the loop could read past
        // it.
        if (s.size() - i <= static_cast<std::size_t>(extra))
            return false;
        for (int k = 1; k <= extra; ++k) {
            const unsigned char c = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
            if ((c & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (c & 0x3F);
        }
        // The bytes C0 80 decode to 0, which is below the least value 0x80 for two bytes, so this
        // overlong form is refused.
        if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += static_cast<std::size_t>(extra) + 1;
    }
    return true;
}

bool HasNonAscii(std::string_view s)
{
    return std::any_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

}  // namespace

CFileWv::~CFileWv() { Close(); }

bool CFileWv::OpenRead(const CString& path)
{
    // Closing first means that a failed open leaves the object closed and empty, not still holding
    // the previous file.
    Close();
    if (path.IsEmpty())
        return false;
    std::error_code ec;
    // A folder opens on Linux but cannot be read as a list.
    if (std::filesystem::is_directory(ToNativePath(path), ec))
        return false;
    auto bytes = vesk::ReadWholeFile(ToNativePath(path));
    if (!bytes)
        return false;
    encoding_ = EncodingOf(*bytes);
    if (encoding_ == TextEncoding::Utf8) {
        std::string_view text = *bytes;
        if (text.substr(0, kUtf8Bom.size()) == kUtf8Bom)
            text.remove_prefix(kUtf8Bom.size());
        // Characters the code page lacks become '?', as the device would
        // show any letter it cannot hold.
        content_ = CString::FromUtf8(text).str();
    } else {
        content_ = std::move(*bytes);
    }
    open_ = true;
    return true;
}

void CFileWv::Close()
{
    content_.clear();
    pos_ = 0;
    open_ = false;
}

TextEncoding CFileWv::EncodingOf(std::string_view bytes)
{
    // Pure ASCII is reported as Windows1252; its bytes are the same in both encodings, so OpenRead
    // can take them without conversion.
    return HasNonAscii(bytes) && IsValidUtf8(bytes) ? TextEncoding::Utf8 : TextEncoding::Windows1252;
}

std::string CFileWv::EncodeLikeFile(const CString& path, const std::string& text)
{
    std::error_code ec;
    const std::filesystem::path target = ToNativePath(path);
    std::string old;
    if (std::filesystem::is_regular_file(target, ec))
        if (auto bytes = vesk::ReadWholeFile(target))
            old = std::move(*bytes);
    // Only an old file with non-ASCII bytes that are not valid UTF-8 keeps the code page. A
    // missing, empty, unreadable or pure ASCII file gets UTF-8.
    if (HasNonAscii(old) && EncodingOf(old) == TextEncoding::Windows1252)
        return text;
    std::string out = CString(text).ToUtf8();
    // The byte order mark is carried over only if the old file began with one.
    if (std::string_view(old).substr(0, kUtf8Bom.size()) == kUtf8Bom)
        out.insert(0, kUtf8Bom);
    return out;
}

int CFileWv::ReadChar()
{
    if (!open_ || pos_ >= content_.size())
        return -1;
    // The cast keeps byte 0xFF at 255; as a signed char it would become -1 and look like the end
    // of the file.
    return static_cast<unsigned char>(content_[pos_++]);
}

bool CFileWv::ReadLine(CString& line)
{
    line.Empty();
    int c = ReadChar();
    // Skipping every leading line end handles both \r\n and \n, and also drops blank lines:
    // "a\r\n\r\nb" yields "a" and then "b".
    while (c == '\r' || c == '\n')
        c = ReadChar();
    if (c < 0)
        return false;
    // The end of the file also ends a line, so a last line without a line break is still returned.
    while (c >= 0 && c != '\r' && c != '\n') {
        line += static_cast<char>(c);
        c = ReadChar();
    }
    return true;
}

CString CFileWv::GetFileName(const CString& path)
{
    // Either separator counts and the later one wins; without any, both searches give -1 and the
    // whole path is the name.
    int cut = std::max(path.ReverseFind('\\'), path.ReverseFind('/'));
    return cut < 0 ? path : path.Mid(cut + 1);
}

CString CFileWv::GetExtension(const CString& path)
{
    // The folder is cut off first so that a dot in a folder name is not taken for the start of an
    // extension.
    CString name = GetFileName(path);
    int dot = name.ReverseFind('.');
    return dot < 0 ? CString() : name.Mid(dot + 1);
}

CString CFileWv::BackupPath(const CString& path, const char* backupExtension)
{
    CString name = GetFileName(path);
    CString folder = path.Left(path.GetLength() - name.GetLength());
    // Only the last dot is cut at: "map/lijst.oud.txt" with extension "bak" becomes
    // "map/lijst.oud.bak". A name without a dot just gets the extension added.
    int dot = name.ReverseFind('.');
    CString stem = dot < 0 ? name : name.Left(dot);
    return folder + stem + "." + backupExtension;
}

int CFileWv::CheckWriteName(const CString& path)
{
    // Compared without case; the path itself is never lower-cased for I/O.
    const CString name = GetFileName(path).Lower();
    if (name == "standaardwoorden.txt" || name == "standaardsynthesizer.txt")
        return -9;
    if (GetExtension(path).Lower() == "txtb")
        return -10;
    return 0;
}

int CFileWv::WriteWithBackup(const CString& path, const std::string& text)
{
    // Any nonzero code from the name check is passed on before anything on disk is touched.
    if (int refused = CheckWriteName(path))
        return refused;
    const std::filesystem::path target = ToNativePath(path);
    const std::filesystem::path backup = ToNativePath(BackupPath(path));
    std::error_code ec;
    // A missing or empty file has nothing worth keeping, so an earlier backup is not overwritten
    // with nothing.
    if (std::filesystem::is_regular_file(target, ec) && std::filesystem::file_size(target, ec) > 0 && !ec) {
        // The old content is copied to its backup, not moved: until the new
        // list stands the file keeps its old words, whatever happens between.
        auto old = vesk::ReadWholeFile(target);
        // If the old content cannot be read or its copy cannot be written, the save stops here
        // with the target unchanged.
        if (!old || !vesk::WriteFileAtomic(backup, *old))
            return -1;
    }
    if (!vesk::WriteFileAtomic(target, text))
        return -1;
    return 0;
}
