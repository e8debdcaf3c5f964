// Links: vesk_ui
// A message handed over by a later start, as the running program reads it:
// whole, and in two pieces split where the input's first byte says. A request
// is taken only when the message holds exactly it: an absolute path without a
// zero, capped, and a printable start-up id.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/ui/ShellOpen.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    vesk::ShellOpenRequest request;
    const vesk::ShellOpenMessage whole = vesk::DecodeShellOpenMessage(bytes, request);
    if (whole == vesk::ShellOpenMessage::Complete) {
        const std::string& path = request.path;
        if (path.empty() || path.size() > vesk::kShellOpenMaxPath || path.front() != '/' ||
            path.find('\0') != std::string::npos || request.startupId.size() > vesk::kShellOpenMaxStartupId ||
            vesk::EncodeShellOpenMessage(request) != bytes)
            std::abort();
    }
    // A message arrives in pieces: a part of a whole message is never taken
    // for a message, and a broken start stays broken as more arrives.
    const std::size_t split = bytes.empty() ? 0 : data[0] % (bytes.size() + 1);
    std::string partPath;
    const vesk::ShellOpenMessage part = vesk::DecodeShellOpenMessage(bytes.substr(0, split), partPath);
    if (split < bytes.size() && part == vesk::ShellOpenMessage::Complete && whole != vesk::ShellOpenMessage::Broken)
        std::abort();
    if (part == vesk::ShellOpenMessage::Broken && whole != vesk::ShellOpenMessage::Broken)
        std::abort();
    return 0;
}
