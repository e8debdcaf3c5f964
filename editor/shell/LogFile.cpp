/*
 * Collects log entries as text in memory and appends them to a file that holds one day. WriteEntry
 * is the main path: it adds the entry to text_, has WriteToFile store the whole text, and clears
 * it only on success, so a failed entry goes along with the next write. Text added with the Append
 * methods waits in the same buffer. While writing keeps failing, KeepBounded limits what is kept.
 */
#include "editor/shell/LogFile.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/base/Clock.h"
#include "platform/base/Folders.h"
#include "platform/base/MessageBox.h"

using vesk::CString;

IMPLEMENT_DYNAMIC(CLogFile, vesk::CObject)

namespace {

constexpr const char* kNewLine = "\r\n";
// Has to match the length of the short date from GetDateTimeText, as this many bytes at the start
// of the file decide whether it is from today.
constexpr std::size_t kDateLength = 8;  // "dd-mm-yy"

bool WriteAll(int fd, const char* data, std::size_t size)
{
    while (size > 0) {
        // A write may take only part of the data, so the loop goes on with the rest. An
        // interrupted call is repeated.
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// Reads up to `size` bytes from the start; fewer bytes count as a different day.
std::size_t ReadStart(int fd, char* out, std::size_t size)
{
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::pread(fd, out + done, size - done, static_cast<off_t>(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    return done;
}

std::string EnvOrEmpty(const char* name)
{
    const char* v = std::getenv(name);
    return v ? v : "";
}

}  // namespace

// For kInformation the source arguments are not used and a zero code is still written; for the
// other kinds zero ends the call before anything is added to the buffer.
void CLogFile::WriteEntry(int kind, std::uint32_t code, const CString& information, const CString& fileName,
                          const CString& function, int line)
{
    if (kind == kInformation) {
        AppendLine(information);
    } else {
        // A zero code means there is nothing to report.
        if (code == 0)
            return;
        AppendHeader();
        AppendSource(fileName, function, line);
        AppendMessage(kind, code, information);
    }
    if (WriteToFile(kind, code))
        ClearText();
}

void CLogFile::AppendText(const CString& text) { text_ += text; }

void CLogFile::AppendLine(const CString& text)
{
    text_ += text;
    text_ += kNewLine;
}

void CLogFile::AppendNewLine() { text_ += kNewLine; }

void CLogFile::AppendChar(char ch) { text_ += ch; }

void CLogFile::AppendTabs(int count)
{
    if (count > 0)
        text_ += CString('\t', count);
}

void CLogFile::AppendNumber(int n) { text_.AppendFormat("%d", n); }

void CLogFile::AppendNumberLine(int n)
{
    AppendNumber(n);
    AppendNewLine();
}

void CLogFile::AppendHeader()
{
    AppendText("Log made:");
    AppendTabs(1);
    AppendLine(GetDateTimeText(true));
}

void CLogFile::AppendSource(const CString& fileName, const CString& function, int line)
{
    AppendText("Filename:");
    AppendTabs(1);
    AppendLine(fileName);
    AppendText("Function:");
    AppendTabs(2);
    AppendLine(function);
    AppendText("Line:");
    AppendTabs(2);
    AppendNumberLine(line);
}

void CLogFile::AppendMessage(int kind, std::uint32_t code, const CString& information)
{
    // Both texts end with their own line break.
    if (kind == kError) {
        AppendText("Errormessage:");
        AppendTabs(1);
        AppendText(GetErrorText(code));
    } else if (kind == kEvent) {
        AppendText("Eventmessage:");
        AppendTabs(1);
        AppendText(GetEventText());
    }
    if (!information.IsEmpty()) {
        AppendText("Information:");
        AppendTabs(1);
        AppendLine(information);
        AppendNewLine();
    }
}

CString CLogFile::GetDateTimeText(bool withTime)
{
    const std::tm tm = vesk::localTime(vesk::clock().wallTime());
    char buf[64];
    const std::size_t n = std::strftime(buf, sizeof buf, withTime ? "%d-%m-%y  %H:%M:%S" : "%d-%m-%y", &tm);
    return CString(buf, static_cast<int>(n));
}

CString CLogFile::GetErrorText(std::uint32_t code)
{
    // Only numbers the system knows have a text; the rest are unknown, not
    // "Unknown error 1234".
    const char* text = code <= INT_MAX ? ::strerrordesc_np(static_cast<int>(code)) : nullptr;
    // A missing and an empty description are treated alike. The code is compared with INT_MAX
    // first, so a large value cannot turn negative in the cast.
    if (!text || !*text)
        return CString("Unknown Error") + kNewLine;
    return CString::FromUtf8(text) + kNewLine;
}

CString CLogFile::GetEventText() { return CString("Unknown Event") + kNewLine; }

// Takes the first candidate that exists as a folder; an unset environment variable arrives as an
// empty text and is skipped. Whether the folder can be written to shows only when the file is
// opened.
std::string CLogFile::ChooseFolder(const std::vector<std::string>& candidates)
{
    for (const std::string& c : candidates) {
        struct stat st {};
        if (!c.empty() && ::stat(c.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
            return c;
    }
    char cwd[PATH_MAX];
    if (::getcwd(cwd, sizeof cwd))
        return cwd;
    return ".";
}

std::string CLogFile::LogFileName(int kind) const
{
    // The user's own folder: the system's temporary folder is shared by every
    // user, so another user's log could stand in the way or be added to.
    std::string path = ChooseFolder({vesk::UserFolder("log").string(), EnvOrEmpty("TMPDIR"), EnvOrEmpty("TMP"), "/tmp"});
    if (path.empty() || path.back() != '/')
        path += '/';
    // Information entries have their own file, so restarting that one leaves errors and events
    // alone.
    path += kind == kInformation ? "ZavInfo" : "Zav";
    path += ".log";
    return path;
}

CString CLogFile::GetLogPath(int kind) const { return CString::FromUtf8(LogFileName(kind)); }

bool CLogFile::WriteToFile(int kind, std::uint32_t code)
{
    const std::string path = LogFileName(kind);
    // Fetched once, so the comparison and the new date line use the same day even around midnight.
    const CString today = GetDateTimeText(false);
    const CString dateLine = today + kNewLine;

    // Appending keeps entries whole when several programs log at once.
    bool ok = true;
    // Opened without O_CREAT, so failure leads to the branch that creates the file and writes its
    // first date line.
    int fd = ::open(path.c_str(), O_RDWR | O_APPEND | O_CLOEXEC);
    if (fd >= 0) {
        char first[kDateLength];
        const bool sameDay = ReadStart(fd, first, kDateLength) == kDateLength &&
                             std::memcmp(first, today.c_str(), kDateLength) == 0;
        // An information entry with code 1 starts the file afresh, even on the same day.
        const bool restart = kind == kInformation && code == 1;
        if (!sameDay || restart)
            ok = ::ftruncate(fd, 0) == 0 && WriteAll(fd, dateLine.c_str(), static_cast<std::size_t>(dateLine.GetLength()));
    } else {
        fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        ok = fd >= 0 && WriteAll(fd, dateLine.c_str(), static_cast<std::size_t>(dateLine.GetLength()));
    }
    // Skipped if the date line failed. A failed close also counts as a failed write, since errors
    // can surface that late.
    ok = ok && WriteAll(fd, text_.c_str(), static_cast<std::size_t>(text_.GetLength()));
    if (fd >= 0 && ::close(fd) != 0)
        ok = false;
    if (ok)
        return true;

    // The entry stays for the next write; say so once per run, not per entry.
    if (!failureShown_) {
        failureShown_ = true;
        vesk::AfxMessageBox(CString("Could not write to ") + GetLogPath(kind), vesk::MB_OK);
    }
    KeepBounded();
    return false;
}

void CLogFile::KeepBounded()
{
    if (text_.GetLength() <= kMaxKeptBytes)
        return;
    // Drop the oldest text so the newest entries survive: from the first whole
    // entry after the cut, or at least from the start of a line.
    const int cut = text_.GetLength() - kMaxKeptBytes;
    // Starts two bytes early to catch an entry that begins exactly at the cut. With cut 100 its
    // line break is at 98 and 99; the search finds 98, the line feed at 99 follows, and the kept
    // text starts at 100.
    int from = text_.Find("\r\nLog made:", cut > 2 ? cut - 2 : 0);
    if (from < 0)
        from = text_.Find('\n', cut > 0 ? cut - 1 : 0);
    if (from >= 0) {
        from = text_.Find('\n', from) + 1;
        // If the line feed was the last character, nothing would remain, so the plain cut below is
        // used instead.
        if (from > 0 && from < text_.GetLength()) {
            text_ = text_.Mid(from);
            return;
        }
    }
    text_ = text_.Mid(cut);
}
