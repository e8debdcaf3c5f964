/*
 * Edits an ini file as a list of lines and keeps the last parse until the file's stamp changes.
 * Reads lock the mutex in State, take the cached text from Latest, then search for a header and
 * for a key up to the next header. Changes pass a lambda to Modify, which runs it on a fresh parse
 * under both the mutex and the file lock and saves only if the lambda returns true. Copies of an
 * IniFile share one State, and so one cache and one mutex.
 */
#include "IniFile.h"

#include <mutex>
#include <optional>
#include <string_view>

#include "platform/base/FileSystem.h"
#include "platform/settings/Profile.h"
#include "platform/settings/SharedFile.h"

namespace vesk {

namespace {

// No line can have this index, so it means "not found" for sections and keys alike.
constexpr size_t kNone = static_cast<size_t>(-1);

std::string_view Trim(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

bool SameName(std::string_view a, const CString& b)
{
    return CString(a).EqualsNoCase(b);
}

// The file as lines, so that a change touches only the lines it must.
struct IniText {
    std::vector<std::string> lines;
    bool crlf = false;

    // Splits at '\n' and drops one '\r' before it. A single CRLF line sets crlf, and Format then
    // ends every line that way. "a\r\nb" gives "a" and "b" with crlf set; a final '\n' adds no
    // empty line, because the loop stops once start reaches the size.
    static IniText Parse(std::string_view bytes)
    {
        IniText t;
        size_t start = 0;
        while (start < bytes.size()) {
            size_t end = bytes.find('\n', start);
            if (end == std::string_view::npos)
                end = bytes.size();
            std::string_view line = bytes.substr(start, end - start);
            if (!line.empty() && line.back() == '\r') {
                line.remove_suffix(1);
                t.crlf = true;
            }
            t.lines.emplace_back(line);
            start = end + 1;
        }
        return t;
    }

    // Every line gets a break, the last one included, even if the file that was read had none
    // there.
    std::string Format() const
    {
        std::string out;
        for (const std::string& line : lines) {
            out += line;
            out += crlf ? "\r\n" : "\n";
        }
        return out;
    }

    // Text after the first ']' is ignored, so "[ Main ] x" gives "Main", and "[]" is a header with
    // an empty name. A '[' line without ']' gives nullopt and so does not end the section above
    // it; KeyLine rejects it too.
    static std::optional<std::string_view> SectionName(std::string_view line)
    {
        line = Trim(line);
        if (line.empty() || line.front() != '[')
            return std::nullopt;
        const size_t close = line.find(']');
        if (close == std::string_view::npos)
            return std::nullopt;
        return Trim(line.substr(1, close - 1));
    }

    // A key line is "key=value" that is neither a comment nor a header.
    static bool KeyLine(std::string_view line, std::string_view& key, std::string_view& value)
    {
        const std::string_view t = Trim(line);
        if (t.empty() || t.front() == ';' || t.front() == '[')
            return false;
        // Only the first '=' splits: "path = a=b" gives key "path" and value "a=b". Both results
        // are views into the line, so they must be used before that line is changed.
        const size_t eq = t.find('=');
        if (eq == std::string_view::npos)
            return false;
        key = Trim(t.substr(0, eq));
        value = Trim(t.substr(eq + 1));
        return !key.empty();
    }

    // The first section of that name; a repeated section is ignored, as the platform did.
    size_t FindSection(const CString& section) const
    {
        for (size_t i = 0; i < lines.size(); ++i)
            if (auto name = SectionName(lines[i]); name && SameName(*name, section))
                return i;
        return kNone;
    }

    // Gives the index of the next header, or lines.size() for the last section. Comments and blank
    // lines before that point belong to this section.
    size_t SectionEnd(size_t header) const
    {
        size_t i = header + 1;
        while (i < lines.size() && !SectionName(lines[i]))
            ++i;
        return i;
    }

    // The header must be a real index. Callers test for kNone first, since kNone + 1 wraps to 0
    // and would search from the top of the file.
    size_t FindKey(size_t header, const CString& key) const
    {
        const size_t end = SectionEnd(header);
        std::string_view k, v;
        for (size_t i = header + 1; i < end; ++i)
            if (KeyLine(lines[i], k, v) && SameName(k, key))
                return i;
        return kNone;
    }
};

// Refuses names that would not parse back as written: a key "a=b" would read as key "a" with a
// value starting with "b".
Status CheckNames(const CString& section, const CString& key)
{
    for (char c : section.view())
        if (c == '\r' || c == '\n' || c == ']')
            return Error::badArgument("an ini section name with ']' or a line break");
    if (Trim(key.view()).empty())
        return Error::badArgument("an empty ini key");
    // Tested after trimming because KeyLine trims too: "  ;x" would read back as a comment.
    const std::string_view k = Trim(key.view());
    if (k.front() == ';' || k.front() == '[')
        return Error::badArgument("an ini key that would read as a comment or a section");
    for (char c : key.view())
        if (c == '\r' || c == '\n' || c == '=')
            return Error::badArgument("an ini key with '=' or a line break");
    return {};
}

}  // namespace

// Held through a pointer so that const methods of IniFile can still lock the mutex and refresh the
// cache. The text and stamp describe the same read or save and change together.
struct IniFile::State {
    std::filesystem::path path;
    std::mutex mutex;
    IniText text;
    FileStamp stamp;
    bool loaded = false;

    // The latest text; an unreadable file reads as empty.
    const IniText& Latest()
    {
        // The caller must hold the mutex, and keep it while using the returned reference, because
        // a later call may replace the text.
        const FileStamp now = StampOf(path);
        if (loaded && now == stamp)
            return text;
        auto snap = ReadSnapshot(path);
        text = snap ? IniText::Parse(snap->bytes) : IniText{};
        // The stamp comes from the snapshot rather than from now, so it belongs to the parsed
        // bytes even if the file changed between the two calls.
        stamp = snap ? snap->stamp : FileStamp{};
        loaded = true;
        return text;
    }

    // Applies `change` to a fresh read of the file under the lock; saves only when it changed something.
    template <class F>
    Status Modify(F&& change)
    {
        // The mutex guards the cache against other threads here; the file lock keeps other
        // processes that use it from saving between this read and this write.
        std::lock_guard lock(mutex);
        auto fileLock = FileLock::Acquire(path);
        if (!fileLock)
            return std::move(fileLock).takeError();
        auto snap = ReadSnapshot(path);
        // Unlike in Latest, a failed read is an error: going on with an empty text would save a
        // file stripped of its contents.
        if (!snap)
            return std::move(snap).takeError();
        // The change runs on a separate text, so the cache stays as it was when nothing changes or
        // the write fails.
        IniText work = IniText::Parse(snap->bytes);
        if (!change(work))
            return {};
        VESK_TRY(WriteFileAtomic(path, work.Format()));
        text = std::move(work);
        // Taken while the file lock is still held, so that no other holder's save can be mistaken
        // for this one.
        stamp = StampOf(path);
        loaded = true;
        return {};
    }
};

IniFile::IniFile(std::filesystem::path path) : state_(std::make_shared<State>())
{
    state_->path = std::move(path);
}

const std::filesystem::path& IniFile::path() const
{
    return state_->path;
}

CString IniFile::ReadString(const CString& section, const CString& key, const CString& def) const
{
    std::lock_guard lock(state_->mutex);
    const IniText& t = state_->Latest();
    const size_t header = t.FindSection(section);
    const size_t line = header == kNone ? kNone : t.FindKey(header, key);
    if (line == kNone)
        return def;
    std::string_view k, v;
    // FindKey has already matched this line, so the result needs no check.
    IniText::KeyLine(t.lines[line], k, v);
    // Strips one matching pair: "'a'" gives "a", while a value with two different quotes stays
    // whole. The size test keeps a lone quote character from counting as a pair.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.substr(1, v.size() - 2);
    return CString(v);
}

int IniFile::ReadInt(const CString& section, const CString& key, int def) const
{
    // Holds no lock here, because both calls take the mutex and it is not recursive. If the key
    // vanishes between them, ReadString gives "" and the parser still returns def.
    if (!ValueExists(section, key))
        return def;
    return ParseProfileInt(ReadString(section, key), def);
}

std::vector<CString> IniFile::ReadSections() const
{
    std::lock_guard lock(state_->mutex);
    std::vector<CString> names;
    for (const std::string& line : state_->Latest().lines) {
        auto name = IniText::SectionName(line);
        if (!name)
            continue;
        // The first spelling wins: "[Main]" followed by "[MAIN]" gives the single entry "Main".
        bool seen = false;
        for (const CString& n : names)
            seen = seen || SameName(*name, n);
        if (!seen)
            names.emplace_back(*name);
    }
    return names;
}

std::vector<CString> IniFile::ReadSection(const CString& section) const
{
    std::lock_guard lock(state_->mutex);
    const IniText& t = state_->Latest();
    std::vector<CString> keys;
    const size_t header = t.FindSection(section);
    if (header == kNone)
        return keys;
    const size_t end = t.SectionEnd(header);
    std::string_view k, v;
    for (size_t i = header + 1; i < end; ++i) {
        if (!IniText::KeyLine(t.lines[i], k, v))
            continue;
        // A key repeated in one section reads as its first line only.
        bool seen = false;
        for (const CString& n : keys)
            seen = seen || SameName(k, n);
        if (!seen)
            keys.emplace_back(k);
    }
    return keys;
}

bool IniFile::SectionExists(const CString& section) const
{
    std::lock_guard lock(state_->mutex);
    return state_->Latest().FindSection(section) != kNone;
}

bool IniFile::ValueExists(const CString& section, const CString& key) const
{
    std::lock_guard lock(state_->mutex);
    const IniText& t = state_->Latest();
    const size_t header = t.FindSection(section);
    return header != kNone && t.FindKey(header, key) != kNone;
}

Status IniFile::WriteString(const CString& section, const CString& key, const CString& value)
{
    // Names and value are checked before Modify, so bad input takes no lock and leaves the file
    // alone.
    VESK_TRY(CheckNames(section, key));
    for (char c : value.view())
        if (c == '\r' || c == '\n')
            return Error::badArgument("an ini value with a line break");
    return state_->Modify([&](IniText& t) {
        size_t header = t.FindSection(section);
        if (header == kNone) {
            // Sets the new section off with one blank line, unless the file is empty or already
            // ends in a blank line.
            if (!t.lines.empty() && !Trim(t.lines.back()).empty())
                t.lines.emplace_back();
            t.lines.push_back("[" + std::string(Trim(section.view())) + "]");
            t.lines.push_back(std::string(Trim(key.view())) + "=" + value.str());
            return true;
        }
        if (const size_t line = t.FindKey(header, key); line != kNone) {
            std::string_view k, v;
            IniText::KeyLine(t.lines[line], k, v);
            // Keep the key as the file spells it.
            std::string replacement = std::string(k) + "=" + value.str();
            // Compared with the raw line, so "a = 1" is saved as "a=1" even when the value is the
            // same; only an identical line skips the save.
            if (t.lines[line] == replacement)
                return false;
            t.lines[line] = std::move(replacement);
            return true;
        }
        // New keys go after the section's last line that is not blank.
        size_t at = t.SectionEnd(header);
        // With the header at 4, keys at 5 and 6, a blank at 7 and the next header at 8, this moves
        // from 8 to 7, which keeps the blank before the next header. Stopping at header + 1 keeps
        // the key below its own header.
        while (at > header + 1 && Trim(t.lines[at - 1]).empty())
            --at;
        t.lines.insert(t.lines.begin() + static_cast<std::ptrdiff_t>(at),
                       std::string(Trim(key.view())) + "=" + value.str());
        return true;
    });
}

Status IniFile::WriteInt(const CString& section, const CString& key, int value)
{
    return WriteString(section, key, CString::Format("%d", value));
}

Status IniFile::DeleteKey(const CString& section, const CString& key)
{
    return state_->Modify([&](IniText& t) {
        const size_t header = t.FindSection(section);
        const size_t line = header == kNone ? kNone : t.FindKey(header, key);
        // Returning false makes Modify report success without writing the file.
        if (line == kNone)
            return false;
        t.lines.erase(t.lines.begin() + static_cast<std::ptrdiff_t>(line));
        return true;
    });
}

Status IniFile::EraseSection(const CString& section)
{
    return state_->Modify([&](IniText& t) {
        const size_t header = t.FindSection(section);
        if (header == kNone)
            return false;
        // The end is exclusive, so the next section's header stays. Comments and blank lines up to
        // it go as well.
        t.lines.erase(t.lines.begin() + static_cast<std::ptrdiff_t>(header),
                      t.lines.begin() + static_cast<std::ptrdiff_t>(t.SectionEnd(header)));
        return true;
    });
}

}  // namespace vesk
