#include <gtest/gtest.h>

#include "editor/views/CharacterCodes.h"

using vesk::CString;

TEST(CharacterCodes, CodeToText)
{
    const std::pair<std::int32_t, const char*> cases[] = {
        {38, "&&"}, {65, "A"}, {200, "ei"}, {201, "ij"}, {180, "aa"}, {187, "UU"},
        {194, "sc"}, {192, "au"},
        {195, "\xC3"},          // between the group codes: its own character
        {0x80, "\x80"},         // the euro sign
        {0x100 + 65, "A"},      // only the low byte counts
        {5, " "},               // a control code shows as a space
    };
    for (const auto& [code, text] : cases) {
        SCOPED_TRACE(code);
        EXPECT_EQ(CharacterText(code).str(), text);
    }
}

TEST(CharacterCodes, TextToCode)
{
    const std::pair<const char*, int> cases[] = {
        {"&", 38}, {"&&", 38}, {"ij", 201}, {"au", 192}, {"EE", 185}, {"A", 65},
        {"\xEB", 0xEB}, {"\x05", 32}, {"", 32},
    };
    for (const auto& [text, code] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(CharacterCode(CString(text)), code);
    }
    for (const char* none : {"xy", "ijs", "Ij"})
        EXPECT_EQ(CharacterCode(CString(none)), std::nullopt) << none;
}

TEST(CharacterCodes, EveryCodeOfAPrintableTextReadsBack)
{
    // Text -> code -> text is stable for every printable code, so that the
    // dialog shows what it stores.
    for (int code = 32; code < 256; ++code) {
        SCOPED_TRACE(code);
        const CString text = CharacterText(code);
        ASSERT_EQ(CharacterCode(text), code);
    }
}
