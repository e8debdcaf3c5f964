#pragma once
// Whole-file reads and the one way this suite saves: write a new file beside the
// old one, flush it, and rename it over the old one, so that a failed save
// leaves the old file whole.

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/base/Result.h"

namespace vesk {

Result<std::string> ReadWholeFile(const std::filesystem::path& path);
// Reads an open descriptor to its end (retrying interrupted reads); the
// descriptor stays open. The path only names the file in an error.
Result<std::string> ReadToEnd(int fd, const std::filesystem::path& path);
Status WriteFileAtomic(const std::filesystem::path& path, std::string_view bytes);

}  // namespace vesk
