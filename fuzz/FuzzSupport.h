#pragma once
// Shared by the fuzz targets, the replay main and the seed writer: the
// environment every target runs in and a scratch folder for targets whose
// parser reads from a file.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>

namespace vesk::gfx {
class DeviceContext;
}

namespace fuzz {

// Runs fn with a context over a small bitmap that shows a cell of 640 x 480
// logical units (y upward, as the sheet views map a cell).
void WithCellCanvas(void (*fn)(vesk::gfx::DeviceContext&, void*), void* arg);

// A private settings home (VESK_HOME) and temporary directory (TMPDIR), and
// Qt's offscreen platform, set once before anything reads them.
void SetUpEnvironment();

// A folder of this process for files a target writes; on a memory file system
// when there is one, so that saving and syncing cost little.
const std::filesystem::path& Scratch();

// Empties Scratch(), for targets whose parser leaves files behind (a damaged
// settings file is set aside under a new name, for one).
void ClearScratch();

// Writes the bytes to Scratch()/name, replacing what was there.
std::filesystem::path WriteScratch(const char* name, std::span<const uint8_t> bytes);

}  // namespace fuzz
