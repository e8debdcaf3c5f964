#pragma once
// The shell's open command: a later start of a program with a file hands the
// file to the copy of the program already running for the same user and
// settings folder, over a local socket, and ends; the running one opens it.
//
// The first start holds a lock beside the socket for its whole life, so that
// two starts at once never both become the running program, and a later
// start knows that someone runs even before that one listens.
//
// A message is "VSKO", its kind ('O' open, 'L' a path too long to carry, of
// which the first part follows), the length of the path (4 bytes,
// big-endian), the absolute path as the file system names it, the length of
// the launcher's start-up id (2 bytes) and that id. The listener answers one
// byte once it took the message; the sender confirms with one byte, and only
// a confirmed message is acted on: a sender that gave up is gone.

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace vesk {

// The largest path a message may carry.
inline constexpr std::size_t kShellOpenMaxPath = 4096;
// The longest start-up id a message may carry.
inline constexpr std::size_t kShellOpenMaxStartupId = 255;
// A socket path must fit the system's address (108 bytes with its end).
inline constexpr std::size_t kShellOpenMaxSocketPath = 100;

// The socket of `program` for this user and settings folder (SettingsFolder),
// in a folder only this user can reach: $XDG_RUNTIME_DIR when it is this
// user's own and short enough, else "vesk-<uid>" in $TMPDIR (or /tmp), made
// 0700 and checked for its owner and mode, else the same in the user's cache
// folder. Empty when no such folder can be had.
std::string ShellOpenChannel(std::string_view program);

struct ShellOpenRequest {
    enum class Kind : char { Open = 'O', TooLong = 'L' };
    Kind kind = Kind::Open;
    // Absolute, without a zero byte; any other bytes (a name need not be UTF-8).
    // For TooLong: the first kShellOpenMaxPath bytes of the path.
    std::string path;
    // The launcher's start-up notification id, printable ASCII; may be empty.
    std::string startupId;
    bool operator==(const ShellOpenRequest&) const = default;
};

// A request for `path` as a start was given it: a path too long to carry
// becomes a TooLong request with its first part.
ShellOpenRequest ShellOpenRequestFor(std::string path, std::string startupId = {});

std::string EncodeShellOpenMessage(const ShellOpenRequest& request);
std::string EncodeShellOpenMessage(std::string_view path);
enum class ShellOpenMessage { Incomplete, Complete, Broken };
// What has arrived so far of one message; `request` is set when it is
// complete. Broken: a wrong start or kind, a path length of 0 or above the
// cap, a path that is not absolute or holds a zero, a start-up id too long or
// not printable, bytes after the message.
ShellOpenMessage DecodeShellOpenMessage(std::string_view bytes, ShellOpenRequest& request);
ShellOpenMessage DecodeShellOpenMessage(std::string_view bytes, std::string& path);

enum class HandOver {
    Taken,          // the running program took it
    NobodyRuns,     // no running program holds the channel
    NoAnswer,       // one runs but did not answer in time (or is not this user's)
};
// Hands a request to the program running on `channel`. While a program holds
// the channel but does not listen yet, it is tried again until `wait` ends.
HandOver HandOverToChannel(const std::string& channel, const ShellOpenRequest& request,
                           std::chrono::milliseconds wait = std::chrono::seconds(10));
// The same for an absolute path; true when it was taken.
bool HandFileToRunningProgram(const std::string& channel, const std::string& path,
                              std::chrono::milliseconds wait = std::chrono::seconds(10));

// Holds a channel and gives each request handed over and confirmed to `onFile`.
class ShellOpenListener {
public:
    explicit ShellOpenListener(std::function<void(const ShellOpenRequest&)> onRequest);
    explicit ShellOpenListener(std::function<void(const std::string& path)> onFile);
    ~ShellOpenListener();
    ShellOpenListener(const ShellOpenListener&) = delete;
    ShellOpenListener& operator=(const ShellOpenListener&) = delete;

    // Takes the channel's lock and listens. False when another program holds
    // it or the socket cannot be made; a socket left by a program that ended
    // is replaced.
    bool Listen(const std::string& channel);
    bool Listening() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace vesk
