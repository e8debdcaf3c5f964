/*
 * Turns the texts of four fields into sheet numbers and back, and finds and runs outside programs.
 * The field functions go through ParseSheetNumber, where 0 stands for no number, and NumberText
 * writes 0 as an empty text, so both directions agree on what an empty field means. Nothing is
 * kept between calls: texts and selection belong to the caller and are changed in place.
 */
#include "editor/shell/ViewModes.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <system_error>

extern char** environ;

using vesk::CString;

namespace view_modes {

namespace {
// Above any number of sheets; a longer number stops growing here.
constexpr int kNumberCap = 1000000;

// Two fields name the same sheet.
bool Same(const CString& a, const CString& b)
{
    if (a.IsEmpty() || b.IsEmpty())
        return false;
    // Comparing numbers makes "7" and " 07" the same sheet; when the first field has no number,
    // the texts themselves must match.
    const int na = ParseSheetNumber(a);
    return na != 0 ? na == ParseSheetNumber(b) : a == b;
}
}  // namespace

int ParseSheetNumber(const CString& text)
{
    const std::string& s = text.str();
    std::size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t'))
        ++i;
    int n = 0;
    // Digits past the cap are still consumed but no longer added, so n stays below 10000000 and
    // fits an int.
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i)
        if (n < kNumberCap)
            n = n * 10 + (s[i] - '0');
    return n;
}

CString NumberText(int number) { return number == 0 ? CString() : CString::Format("%d", number); }

void ReadSelectionFields(FieldTexts& texts, Selection& selected, bool direct, int count)
{
    // The later field gives way; field 2 may repeat field 1 in direct mode.
    if (!direct && Same(texts[1], texts[0]))
        texts[1].Empty();
    static constexpr std::pair<int, int> kLaterEarlier[] = {{2, 0}, {3, 0}, {2, 1}, {3, 1}, {3, 2}};
    for (const auto& [later, earlier] : kLaterEarlier)
        if (Same(texts[static_cast<size_t>(later)], texts[static_cast<size_t>(earlier)]))
            texts[static_cast<size_t>(later)].Empty();
    // An empty field clears its selection, while a refused one restores it: with count 10 and old
    // selection 4, "12" turns back into "4".
    for (size_t i = 0; i < 4; ++i) {
        if (texts[i].IsEmpty()) {
            selected[i] = 0;
            continue;
        }
        const int n = ParseSheetNumber(texts[i]);
        if (n >= 1 && n <= count)
            selected[i] = n;
        else
            texts[i] = NumberText(selected[i]);
    }
}

void StepSelectedSheet(FieldTexts& texts, bool direct, int count, bool next)
{
    const int old = ParseSheetNumber(texts[0]);
    int n = old;
    if (next && n < count)
        ++n;
    else if (!next && n > 1)
        --n;
    if (n == old)
        return;
    // Kept for the swap below: fields "3" and "4" stepped forward become "4" and "3", so no
    // duplicate arises.
    const CString oldText = texts[0];
    for (size_t i = 1; i < 4; ++i) {
        if (i == 1 && direct)
            continue;
        if (!texts[i].IsEmpty() && ParseSheetNumber(texts[i]) == n)
            texts[i] = oldText;
    }
    texts[0] = NumberText(n);
}

std::filesystem::path FindTool(const std::filesystem::path& programFolder, const std::filesystem::path& currentFolder,
                               std::string_view name)
{
    for (const std::filesystem::path& folder : {programFolder, currentFolder}) {
        if (folder.empty())
            continue;
        // With an error code, a folder that cannot be read counts as a miss instead of throwing.
        std::error_code ec;
        const std::filesystem::path candidate = folder / name;
        if (std::filesystem::is_regular_file(candidate, ec))
            return candidate;
    }
    return {};
}

vesk::Status RunAndWait(const std::filesystem::path& program, const std::vector<std::string>& args)
{
    std::vector<std::string> owned;
    owned.reserve(args.size() + 1);
    owned.push_back(program.string());
    owned.insert(owned.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // The pointers are taken after the list is complete, because growing it could move the strings
    // they point into.
    for (std::string& a : owned)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, owned.front().c_str(), nullptr, nullptr, argv.data(), environ);
    // posix_spawn returns its error code directly, so rc is reported rather than errno.
    if (rc != 0)
        return vesk::Error::os("posix_spawn " + owned.front(), rc);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR)
            return vesk::Error::os("waitpid");
    }
    return vesk::Status::success();
}

}  // namespace view_modes
