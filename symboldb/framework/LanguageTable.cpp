/*
 * Looks up a fixed language table by index or by language id. The order of the entries matters:
 * the first one is the fallback for a bad index, and the first match wins in a search.
 */
#include "symboldb/framework/LanguageTable.h"

#include <array>

namespace vesk::glarvin {

namespace {

// The translation repeats the two numbers beside it: "080904E4" is 0x0809 followed by 0x04E4,
// which is 1252.
constexpr std::array<RLanguageData, 17> kLanguages{{
    {"uk", "080904E4", 0x0809, 1252}, {"us", "040904E4", 0x0409, 1252}, {"dk", "040604E4", 0x0406, 1252},
    {"de", "040704E4", 0x0407, 1252}, {"fi", "040B04E4", 0x040B, 1252}, {"fr", "040C04E4", 0x040C, 1252},
    {"it", "041004E4", 0x0410, 1252}, {"nl", "041304E4", 0x0413, 1252}, {"no", "081404E4", 0x0814, 1252},
    {"se", "041D04E4", 0x041D, 1252}, {"bf", "080C04E4", 0x080C, 1252}, {"be", "081304E4", 0x0813, 1252},
    {"pl", "041504E2", 0x0415, 1250}, {"es", "040A04E4", 0x040A, 1252}, {"pt", "081604E4", 0x0816, 1252},
    {"br", "041604E4", 0x0416, 1252}, {"ru", "041904E3", 0x0419, 1251},
}};

}  // namespace

int LanguageCount() { return static_cast<int>(kLanguages.size()); }

const RLanguageData& LanguageAt(int index)
{
    return kLanguages[static_cast<size_t>(index >= 0 && index < LanguageCount() ? index : 0)];
}

std::uint16_t LanguageIdAt(int index) { return index >= 0 && index < LanguageCount() ? kLanguages[static_cast<size_t>(index)].languageId : 0; }

CString LanguageCodeOf(std::uint16_t languageId)
{
    for (const auto& l : kLanguages)
        if (l.languageId == languageId)
            return l.code;
    // Runs only after no exact id matched: 0x080C gives "bf" above, while 0x0C0C gives "fr" here
    // because that entry comes first.
    for (const auto& l : kLanguages)
        if ((l.languageId & 0xFF) == (languageId & 0xFF))
            return l.code;
    return {};
}

}  // namespace vesk::glarvin
