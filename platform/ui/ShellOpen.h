#pragma once
// The shell's open command: a later start of a program with a file hands the
// file to the copy of the program already running for the same user and
// settings folder, over a local socket, and ends; the running one opens it.
//
// A message is "VSKO", the length of the path (4 bytes, big-endian) and the
// absolute path in UTF-8; the listener answers one byte once it took it.

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace vesk {

// The largest path a message may carry.
inline constexpr std::size_t kShellOpenMaxPath = 4096;
// A socket path must fit the system's address (108 bytes with its end).
inline constexpr std::size_t kShellOpenMaxSocketPath = 100;

// The socket of `program` for this user and settings folder (SettingsFolder):
// in $XDG_RUNTIME_DIR, or in /tmp when that is unset or too long, named after
// the program, the user and a hash of the folder.
std::string ShellOpenChannel(std::string_view program);

std::string EncodeShellOpenMessage(std::string_view utf8Path);
enum class ShellOpenMessage { Incomplete, Complete, Broken };
// What has arrived so far of one message; `path` is set when it is complete.
// Broken: a wrong start, a length of 0 or above the cap, bytes after the
// path, a path that is not absolute, holds a zero or is not UTF-8.
ShellOpenMessage DecodeShellOpenMessage(std::string_view bytes, std::string& path);

// Hands an absolute UTF-8 path to the program listening on `channel`. True
// once it answered that it took it; false at once when nobody listens (or the
// socket is another user's), and false after `wait` without an answer.
bool HandFileToRunningProgram(const std::string& channel, const std::string& utf8Path,
                              std::chrono::milliseconds wait = std::chrono::seconds(10));

// Listens on a channel and gives each path handed over to `onFile`. While
// `accept` says no (too many files waiting), a message is not answered, so
// that its sender starts by itself.
class ShellOpenListener {
public:
    ShellOpenListener(std::function<void(const std::string& utf8Path)> onFile, std::function<bool()> accept = {});
    ~ShellOpenListener();
    ShellOpenListener(const ShellOpenListener&) = delete;
    ShellOpenListener& operator=(const ShellOpenListener&) = delete;

    // False when another program listens there already or the socket cannot
    // be made; a socket left by a program that ended is replaced.
    bool Listen(const std::string& channel);
    bool Listening() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace vesk
