#include "wordforms/CFileAv.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <new>

#include "platform/base/AtomicSaveFile.h"
#include "platform/base/File.h"
#include "platform/base/Folders.h"
#include "platform/base/Paths.h"
#include "platform/settings/Profile.h"
#include "wordforms/CVvData.h"
#include "wordforms/VennikProfile.h"

using vesk::CString;

namespace {
constexpr int kEnd = -1;
constexpr int kNotDigit = -2;
constexpr std::uint8_t CR = 0x0D, LF = 0x0A;
// All six lie in -18..-1: a byte of 0x20 or above never scrambles into a
// line end or the end marker 0xFF, so a file always reads back as written.
constexpr std::array<int, 6> kKey = {-3, -7, -11, -5, -13, -2};
// A word-form file of the largest count with long forms stays far below this;
// anything larger is not a word-form file.
constexpr std::uint64_t kMaxFileSize = 512u * 1024u * 1024u;
// Each of a record's nine fields takes at least one byte, its separator or a
// line end, so no file holds more records than its bytes divided by this.
constexpr size_t kMinRecordBytes = CVvData::kForms + 1;
// The most entries reserved ahead of reading; a file that really holds more
// grows the list as they are read.
constexpr size_t kMaxReserved = 1 << 16;
constexpr const char* kCannotRead = "[ReadFileVervoeg] Kan bestand niet openen";

// How many records to make room for: the lines before the end marker that
// hold more than line ends, and never more than those bytes can hold. The
// library writes one record a line, so for its files these are the records;
// blank lines and long fields add nothing, and a file that puts several
// records on one line grows the list as it is read.
size_t RecordsThatFit(const std::uint8_t* from, const std::uint8_t* to)
{
    if (from == to)
        return 0;
    if (const void* end = std::memchr(from, 0xFF, static_cast<size_t>(to - from)))
        to = static_cast<const std::uint8_t*>(end);
    const size_t n = static_cast<size_t>(to - from);
    const auto lineEnd = [](std::uint8_t b) { return static_cast<std::uint8_t>((b == CR) | (b == LF)); };
    // A line starts where a line end is followed by anything else. Counted
    // without branches, in runs short enough for a byte-wide sum: the count
    // adds next to nothing to a file's reading.
    size_t lines = n > 0 && !lineEnd(from[0]);
    for (size_t i = 0; i + 1 < n;) {
        const size_t stop = std::min(n - 1, i + 255);
        std::uint8_t run = 0;
        for (; i < stop; ++i)
            run += lineEnd(from[i]) & (lineEnd(from[i + 1]) ^ 1);
        lines += run;
    }
    return std::min(lines, n / kMinRecordBytes);
}
}  // namespace

namespace {

// The folder the user set in the profile, empty when none.
CString ProfileFolder()
{
    const vesk::Profile profile(kVennikProfile);
    CString folder = profile.GetProfileString("file", "path");
    if (folder.IsEmpty() && profile.GetProfileString("file", "path", "?") == "?") {
        // The entry is made (empty) where the user can find and set it.
        (void)profile.WriteProfileString("file", "path", CString());
    }
    return folder;
}

const std::filesystem::path kSubFolder = "vennik";

}  // namespace

CString CFileAv::ReadPath(const CString& fileName)
{
    const CString folder = ProfileFolder();
    if (!folder.IsEmpty())
        return folder + "/" + fileName;
    // The user's own copy first, else the list installed with the suite.
    return vesk::ToStoredPath(vesk::FindUserOrSharedFile(kSubFolder / fileName.ToUtf8()));
}

CString CFileAv::WritePath(const CString& fileName)
{
    const CString folder = ProfileFolder();
    if (!folder.IsEmpty())
        return folder + "/" + fileName;
    // The installed lists are read-only and shared: a changed list is the user's.
    return vesk::ToStoredPath(vesk::UserFolder(kSubFolder) / fileName.ToUtf8());
}

CString CFileAv::GetDataFolder()
{
    const CString folder = ProfileFolder();
    if (!folder.IsEmpty())
        return folder;
    // Where the main list is read from: the user's folder once the user changed it.
    return vesk::ToStoredPath(std::filesystem::path(ReadPath("vvMain.vennikinfo").ToUtf8()).parent_path());
}

void CFileAv::SetInput(std::vector<std::uint8_t> bytes)
{
    input_ = std::move(bytes);
    // The end marker ends the file wherever it stands: nothing behind it may
    // become a count or a record.
    input_.erase(std::find(input_.begin(), input_.end(), std::uint8_t{0xFF}), input_.end());
    pos_ = 0;
}

int CFileAv::ReadByte()
{
    if (pos_ >= input_.size())
        return kEnd;
    const std::uint8_t b = input_[pos_++];
    return b == 0xFF ? kEnd : b;
}

void CFileAv::WriteBackByte(int byte)
{
    // Only a byte just read is put back, so there is always room for it.
    if (pos_ == 0 || byte < 0)
        return;
    input_[--pos_] = static_cast<std::uint8_t>(byte);
}

std::uint8_t CFileAv::Unscramble(std::uint8_t raw)
{
    const int k = kKey[static_cast<size_t>(keyIndex_)];
    keyIndex_ = (keyIndex_ + 1) % static_cast<int>(kKey.size());
    return static_cast<std::uint8_t>(raw - k);
}

std::uint8_t CFileAv::Scramble(std::uint8_t plain)
{
    const int k = kKey[static_cast<size_t>(keyIndex_)];
    keyIndex_ = (keyIndex_ + 1) % static_cast<int>(kKey.size());
    return static_cast<std::uint8_t>(plain + k);
}

int CFileAv::SkipLineEnds()
{
    for (;;) {
        const int b = ReadByte();
        if (b == kEnd)
            return kEnd;
        if (b != CR && b != LF) {
            WriteBackByte(b);
            return 0;
        }
    }
}

int CFileAv::ReadNumber(int digits, bool scrambled)
{
    int value = 0;
    for (int taken = 0; taken < digits;) {
        const int raw = ReadByte();
        if (raw == kEnd)
            return kEnd;
        if (raw == CR || raw == LF)
            continue;
        const std::uint8_t b = scrambled ? Unscramble(static_cast<std::uint8_t>(raw)) : static_cast<std::uint8_t>(raw);
        // A damaged count must not become millions of empty entries.
        if (b < '0' || b > '9')
            return kNotDigit;
        value = value * 10 + (b - '0');
        ++taken;
    }
    return value;
}

int CFileAv::ReadField(char separator, bool scrambled, CString* text)
{
    text->Empty();
    int raw = ReadByte();
    if (raw == kEnd)
        return kEnd;
    if (raw == CR)
        return CR;
    while (raw != LF) {
        if (raw == kEnd)
            return kEnd;
        const std::uint8_t b = scrambled ? Unscramble(static_cast<std::uint8_t>(raw)) : static_cast<std::uint8_t>(raw);
        if (b == static_cast<std::uint8_t>(separator))
            return b;
        // Version-1 files may end a field by setting the high bit of its last
        // character instead of writing the separator.
        if (version1_ && b > 0x80) {
            // Its low bits may be the separator itself: kept, it would split
            // the field in two when the record is written back.
            const std::uint8_t last = b & 0x7F;
            if (last >= 0x20 && last != static_cast<std::uint8_t>(separator))
                *text += static_cast<char>(last);
            return b;
        }
        // A control byte (damage, or another key) is left out: written back
        // it could scramble into a line end or the end marker and cut the file.
        if (b >= 0x20)
            *text += static_cast<char>(b);
        raw = ReadByte();
        if (raw == CR)
            return CR;
    }
    return LF;
}

bool CFileAv::ParseInto(int origin, CString* error)
{
    cutShort_.Empty();
    const int v = ReadNumber(8, false);
    // The table takes the header value before it is checked.
    table_->SetVersion(v);
    if (v < 0 || ((v & kVersionMask) != 1 && (v & kVersionMask) != 2)) {
        *error = "[ReadFileVervoeg] Bestand header fout (!00x)";
        return false;
    }
    scrambled_ = (v & kScrambledMask) == kScrambledFlag;
    ResetKey();
    version1_ = (v & kVersionMask) == 1;
    (void)SkipLineEnds();
    const int n = ReadNumber(6, scrambled_);
    if (n < 0) {
        *error = "[ReadFileVervoeg] Bestand aantal fout (<0)";
        return false;
    }
    const int before = table_->GetCount();
    try {
        // The list is sized once, from the count, but never beyond the lines
        // that can hold a record: a count that lies, or a file of blank lines
        // or long fields, must not reserve room for a million entries.
        const size_t fit = RecordsThatFit(input_.data() + pos_, input_.data() + input_.size());
        table_->Reserve(static_cast<int>(std::min({static_cast<size_t>(n), fit, kMaxReserved})));
        for (int i = 0; i < n; ++i) {
            // A file that ends before its count of records was cut short: the
            // records before the cut are kept, and nothing stands in for the
            // missing ones, so a later save writes only real words.
            CString type;
            CVvData::Forms forms;
            int end = SkipLineEnds();
            if (end != kEnd)
                end = ReadField('%', scrambled_, &type);
            for (int j = 0; j < CVvData::kForms && end != kEnd; ++j)
                end = ReadField('%', scrambled_, &forms[static_cast<size_t>(j)]);
            if (end == kEnd) {
                cutShort_ = CString::Format("[ReadFileVervoeg] Bestand te kort (%d van %d)", i, n);
                break;
            }
            table_->AppendRead(origin, std::move(type), std::move(forms));
        }
    } catch (const std::bad_alloc&) {
        // More words than this process has room for: the file cannot be read,
        // and none of it stays, so that no save writes back a part of it.
        table_->DropFrom(before);
        cutShort_.Empty();
        *error = kCannotRead;
        return false;
    }
    return true;
}

bool CFileAv::ReadFileVervoeg(const CString& fileName, int origin, CString* error)
{
    cutShort_.Empty();
    const CString path = ReadPath(fileName);
    if (origin == 0)
        table_->ClearAll();
    vesk::CFile file;
    if (!file.Open(path, vesk::CFile::modeRead | vesk::CFile::typeBinary)) {
        // A user file that is not there is no error; one that is there but
        // cannot be read is, or the next save would replace the user's words.
        if (origin != 0 && !vesk::FileExists(path))
            return true;
        *error = kCannotRead;
        return false;
    }
    std::vector<std::uint8_t> bytes;
    try {
        const std::uint64_t length = file.GetLength();
        if (length > kMaxFileSize) {
            *error = "[ReadFileVervoeg] Bestand header fout (!00x)";
            return false;
        }
        bytes.resize(static_cast<size_t>(length));
        bytes.resize(file.Read(bytes.data(), static_cast<unsigned>(bytes.size())));
        file.Close();
    } catch (const vesk::CFileException&) {
        *error = kCannotRead;
        return false;
    } catch (const std::bad_alloc&) {
        *error = kCannotRead;
        return false;
    }
    SetInput(std::move(bytes));
    return ParseInto(origin, error);
}

void CFileAv::PutNumber(std::vector<std::uint8_t>& out, int value, int digits, bool scrambled)
{
    PutText(out, CString::Format("%0*d", digits, value), scrambled);
}

void CFileAv::PutText(std::vector<std::uint8_t>& out, const CString& text, bool scrambled)
{
    for (int i = 0; i < text.GetLength(); ++i)
        out.push_back(scrambled ? Scramble(text.ByteAt(i)) : text.ByteAt(i));
}

bool CFileAv::IsEmptyEntry(int index) const
{
    if (!table_->GetType(index).IsEmpty())
        return false;
    for (int j = 0; j < CVvData::kForms; ++j)
        if (!table_->GetForm(index, j).IsEmpty())
            return false;
    return true;
}

std::vector<std::uint8_t> CFileAv::Encode(int origin)
{
    std::vector<std::uint8_t> out;
    table_->SetVersion(kWrittenVersion);
    ResetKey();
    PutNumber(out, kWrittenVersion, 8, false);
    out.push_back(CR), out.push_back(LF);
    int count = 0;
    for (int i = 0; i < table_->GetCount(); ++i)
        count += table_->GetOrigin(i) == origin && !IsEmptyEntry(i);
    PutNumber(out, count, 6, true);
    out.push_back(CR), out.push_back(LF);
    for (int i = 0; i < table_->GetCount(); ++i) {
        if (table_->GetOrigin(i) != origin || IsEmptyEntry(i))
            continue;
        // An entry without a type gets its line too, so that the count and
        // the lines agree; one without anything is no word and is left out.
        CString record = table_->GetType(i) + "%";
        for (int j = 0; j < CVvData::kForms; ++j)
            record += table_->GetForm(i, j) + "%";
        PutText(out, record, true);
        out.push_back(CR), out.push_back(LF);
    }
    return out;
}

bool CFileAv::WriteFileVervoeg(const CString& fileName, int origin)
{
    if (!table_->IsChanged(origin))
        return true;
    const std::vector<std::uint8_t> bytes = Encode(origin);
    // A new file renamed over the old one: a failed save keeps the old words.
    std::error_code ec;
    const CString target = WritePath(fileName);
    if (auto resolved = vesk::ResolvePath(target))
        std::filesystem::create_directories(resolved->parent_path(), ec);
    vesk::CAtomicSaveFile file;
    if (!file.Open(target, vesk::CFile::modeWrite | vesk::CFile::typeBinary))
        return false;
    try {
        file.Write(bytes.data(), static_cast<unsigned>(bytes.size()));
        file.Close();
    } catch (const vesk::CFileException&) {
        file.Abort();
        return false;
    }
    return true;
}
