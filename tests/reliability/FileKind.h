#pragma once
// One kind of file the suite writes, for the crash-injected saves: how its
// older version is made, the save under test, and how the suite's own reader
// takes a file of that kind. Each runs in the test's own folder.

#include <filesystem>
#include <functional>
#include <vector>

struct FileKind {
    const char* name;
    const char* fileName;
    std::function<void(const std::filesystem::path&)> writeOld;
    std::function<bool(const std::filesystem::path&)> saveNew;
    std::function<bool(const std::filesystem::path&)> readable;
};

// The files of the libraries and tools: word forms, the symbol database,
// the infrared table read back, word lists and speech.
std::vector<FileKind> libraryFileKinds();
