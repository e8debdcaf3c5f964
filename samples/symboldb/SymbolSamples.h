#pragma once
// Sample symbol databases made by our own generator: a category tree, Dutch
// and English names, and pictures drawn here (vector pictures recorded as
// metafiles and a few bitmaps), with the Glarvin.ini that lists them.

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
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
    // False for a concept that only databases of other kinds show.
    bool pictogram = true;
};

// One more database section of Glarvin.ini: its key lines ("Class=TImgDB"), without the section line.
struct SampleDatabase {
    std::string section;
    std::vector<std::string> keys;  // UTF-8
};

struct SampleSpec {
    std::vector<SampleCategory> categories;
    std::vector<SampleConcept> concepts;
    std::vector<SampleDatabase> databases;  // listed after the five of every sample
    std::string dialect;                    // Dialect.dat in the base folder, written when not empty
    // Further files of the base folder: name and bytes (code page 1252).
    std::vector<std::pair<std::string, std::string>> files;
};

inline constexpr std::int32_t kSamplePictureDatabaseId = 2004120801;
inline constexpr std::int32_t kSampleDutchNamesId = 0x13;
inline constexpr std::int32_t kSampleEnglishNamesId = 9;
inline constexpr std::int32_t kSampleConceptNamesId = 1998102801;
inline constexpr std::int32_t kSampleCategoryId = 1998121101;

// Ids and concept codes of the databases of the other kinds in the standard sample.
inline constexpr std::int32_t kSamplePlaatjesId = 101;    // TImgDB
inline constexpr std::int32_t kSampleSymbolenId = 102;    // TPCSDB
inline constexpr std::int32_t kSampleGeluidenId = 103;    // TSoundDB
inline constexpr std::int32_t kSampleGlyphsId = 104;      // TGlyphDB, used by the signs
inline constexpr std::int32_t kSampleGebarenId = 105;     // TSignPSDB
inline constexpr std::int32_t kSampleBlissElementsId = 106;  // TBlissDBEx
inline constexpr std::int32_t kSampleBarcodesId = 107;    // TBarcodeDB
inline constexpr std::int32_t kSampleBlissBaseId = 108;   // TBlissDBEx, extended by the Bliss elements
inline constexpr std::int32_t kSamplePictoSymbolsId = 109;  // TPCScDB
inline constexpr std::int32_t kSampleTextsId = 110;         // TTextDB
inline constexpr std::int32_t kSampleFlemishNamesId = 0x0813;  // TNamesDBEx, the names of Dutch as spoken in Belgium
inline constexpr std::int32_t kSampleBlissId = 1998102802;  // TBlissDB, the Bliss data beside the programs
inline constexpr std::int32_t kCcZon = 1001, kCcHuis = 1002, kCcBoom = 1003, kCcBal = 1004, kCcPersoon = 1010,
                              kCcHallo = 1011, kCcJa = 1012, kCcHogeToon = 3001, kCcLageToon = 3002,
                              kCcDeurbel = 3003;

// The standard sample: more than 200 concepts in a tree of categories.
SampleSpec StandardSymbolSample();
// The standard sample with the databases of every other kind, whose files the
// other sample generators write into kinds (pictures, picture symbols, sounds)
// and signs (glyphs, signs, Bliss elements), two folders relative to the one
// Glarvin.ini is written to; the barcodes need no file.
SampleSpec StandardSymbolSampleWithKinds(const std::filesystem::path& kinds, const std::filesystem::path& signs);
// Writes the databases and Glarvin.ini into folder; false with a message when something failed.
bool WriteSymbolDatabases(const std::filesystem::path& folder, const SampleSpec& sample, std::string& error);

}  // namespace vesk::samples
