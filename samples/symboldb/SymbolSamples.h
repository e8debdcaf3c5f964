#pragma once
// Sample symbol databases made by our own generator: a category tree, Dutch
// and English names, and pictures drawn here (vector pictures recorded as
// metafiles and a few bitmaps), with the Glarvin.ini that lists them.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace vesk::samples {

struct SampleCategory {
    std::string keyText;  // key characters as numbers joined by '.', "1.2"
    std::string dutch;    // UTF-8
    std::string english;
};

struct SampleConcept {
    std::int32_t cc = 0;
    std::vector<std::string> dutch;  // one name per synonym, UTF-8
    std::vector<std::string> english;
    std::vector<std::string> categories;  // key texts
    int shape = 0;
    std::uint32_t colour = 0;  // 0x00RRGGBB
    bool bitmap = false;
    // Stored bytes that are no picture at all, as a damaged database holds them.
    bool broken = false;
};

struct SampleSpec {
    std::vector<SampleCategory> categories;
    std::vector<SampleConcept> concepts;
};

inline constexpr std::int32_t kSamplePictureDatabaseId = 2004120801;
inline constexpr std::int32_t kSampleDutchNamesId = 0x13;
inline constexpr std::int32_t kSampleEnglishNamesId = 9;
inline constexpr std::int32_t kSampleConceptNamesId = 1998102801;
inline constexpr std::int32_t kSampleCategoryId = 1998121101;

// The standard sample: more than 200 concepts in a tree of categories.
SampleSpec StandardSymbolSample();
// Writes the databases and Glarvin.ini into folder; false with a message when something failed.
bool WriteSymbolDatabases(const std::filesystem::path& folder, const SampleSpec& sample, std::string& error);

}  // namespace vesk::samples
