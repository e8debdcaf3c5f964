#pragma once
// Running the desktop's own command-line tools from a test: the command's
// exit code and everything it wrote (standard output and error together).

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

namespace install_test {

struct CommandResult {
    int code = -1;
    std::string output;
};

inline CommandResult RunCommand(const std::string& command)
{
    CommandResult result;
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (!pipe)
        return result;
    std::array<char, 4096> buffer{};
    size_t n = 0;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
        result.output.append(buffer.data(), n);
    const int status = ::pclose(pipe);
    result.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

// A path as one shell word, whatever it holds: inside single quotes, each
// quote of its own closed, escaped and opened again (TMPDIR is the user's).
inline std::string Quoted(const std::filesystem::path& p)
{
    std::string word = "'";
    for (const char c : p.string())
        word += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return word + "'";
}

// The output without its last line break.
inline std::string Trimmed(std::string s)
{
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r'))
        s.pop_back();
    return s;
}

// What is wrong with an installed manual page, empty when nothing: it is
// compressed at the highest level without a name or time in the gzip header
// (as Debian wants it), its name line is one whatis reads, and man renders it
// without a warning from the formatter.
inline std::string ManualPageProblems(const std::filesystem::path& page, const std::string& program)
{
    std::string problems;
    std::FILE* f = std::fopen(page.c_str(), "rb");
    std::array<unsigned char, 10> header{};
    const size_t got = f ? std::fread(header.data(), 1, header.size(), f) : 0;
    if (f)
        std::fclose(f);
    if (got != header.size() || header[0] != 0x1f || header[1] != 0x8b)
        return page.string() + " is no gzip file\n";
    if (header[3] & 0x08)
        problems += "the gzip header names the file\n";
    if (header[4] || header[5] || header[6] || header[7])
        problems += "the gzip header holds a time\n";
    if (header[8] != 2)
        problems += "not compressed at the highest level\n";
    const CommandResult whatis = RunCommand("lexgrog " + Quoted(page));
    if (whatis.code != 0 || whatis.output.find(": \"" + program + " - ") == std::string::npos)
        problems += "whatis line: " + whatis.output;
    // The page itself to nowhere, what the formatter says to the result.
    const CommandResult render = RunCommand("(LC_ALL=C MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z " +
                                            Quoted(page) + " >/dev/null)");
    if (render.code != 0 || !render.output.empty())
        problems += "man: " + render.output;
    return problems;
}

}  // namespace install_test
