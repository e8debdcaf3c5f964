#include "tools/CFileWv.h"

#include <system_error>

#include "platform/base/FileSystem.h"

using vesk::CString;

std::filesystem::path ToNativePath(const CString& path) { return std::filesystem::path(path.ToUtf8()); }

CString FromNativePath(const std::filesystem::path& path) { return CString::FromUtf8(path.string()); }

CFileWv::~CFileWv() { Close(); }

bool CFileWv::OpenRead(const CString& path)
{
    Close();
    if (path.IsEmpty())
        return false;
    std::error_code ec;
    // A folder opens on Linux but cannot be read as a list.
    if (std::filesystem::is_directory(ToNativePath(path), ec))
        return false;
    file_ = std::fopen(ToNativePath(path).c_str(), "rb");
    pos_ = count_ = 0;
    return file_ != nullptr;
}

void CFileWv::Close()
{
    if (file_)
        std::fclose(file_);
    file_ = nullptr;
    pos_ = count_ = 0;
}

int CFileWv::ReadChar()
{
    if (!file_)
        return -1;
    if (pos_ >= count_) {
        count_ = std::fread(buffer_, 1, sizeof buffer_, file_);
        pos_ = 0;
        if (count_ == 0)
            return -1;
    }
    return buffer_[pos_++];
}

bool CFileWv::ReadLine(CString& line)
{
    line.Empty();
    int c = ReadChar();
    while (c == '\r' || c == '\n')
        c = ReadChar();
    if (c < 0)
        return false;
    while (c >= 0 && c != '\r' && c != '\n') {
        line += static_cast<char>(c);
        c = ReadChar();
    }
    return true;
}

CString CFileWv::GetFileName(const CString& path)
{
    int cut = std::max(path.ReverseFind('\\'), path.ReverseFind('/'));
    return cut < 0 ? path : path.Mid(cut + 1);
}

CString CFileWv::GetExtension(const CString& path)
{
    CString name = GetFileName(path);
    int dot = name.ReverseFind('.');
    return dot < 0 ? CString() : name.Mid(dot + 1);
}

CString CFileWv::BackupPath(const CString& path, const char* backupExtension)
{
    CString name = GetFileName(path);
    CString folder = path.Left(path.GetLength() - name.GetLength());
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
    if (int refused = CheckWriteName(path))
        return refused;
    const std::filesystem::path target = ToNativePath(path);
    const std::filesystem::path backup = ToNativePath(BackupPath(path));
    std::error_code ec;
    if (std::filesystem::is_regular_file(target, ec) && std::filesystem::file_size(target, ec) > 0 && !ec) {
        // The old content is copied to its backup, not moved: until the new
        // list stands the file keeps its old words, whatever happens between.
        auto old = vesk::ReadWholeFile(target);
        if (!old || !vesk::WriteFileAtomic(backup, *old))
            return -1;
    }
    if (!vesk::WriteFileAtomic(target, text))
        return -1;
    return 0;
}
